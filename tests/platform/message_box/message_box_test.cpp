/*
 * Drives MessageBoxIndirectA against a recording display to check how texts and captions, given as
 * pointers or as resource ids, come out in UTF-8. A resource table built by hand holds the one
 * string that an id can find; it is opened as a module, passed as hInstance and freed after the
 * last call.
 */
#include "platform/message_box/message_box.h"

#include <gtest/gtest.h>

#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "platform/loader/loader.h"
#include "tests/support/scoped_env.h"

namespace {

// One string, id 7, in Polish only.
std::vector<std::uint8_t> Table() {
    // In code page 1250 these three bytes are the letters that the test expects back as C5 82, C3
    // B3 and C5 9B.
    const std::string text = "Uwaga: \xB3\xF3\x9C";
    const char* type = "#6";
    const char* name = "#7";
    std::vector<std::uint8_t> out(kResourceHeaderSize + kResourceEntrySize, 0);
    // Writes v low byte first, so 0x0415 at offset 24 becomes 15 04 00 00.
    auto put32 = [&](std::size_t at, std::size_t v) {
        for (int i = 0; i < 4; ++i) out[at + i] = static_cast<std::uint8_t>(v >> (8 * i));
    };
    std::memcpy(out.data(), kResourceMagic, sizeof kResourceMagic);
    put32(12, 1);
    // Returns where the string begins, an offset and not a pointer, because a later insert may
    // move the buffer.
    auto append = [&](const std::string& s) {
        const std::size_t at = out.size();
        out.insert(out.end(), s.begin(), s.end());
        return at;
    };
    put32(16, append(std::string(type) + '\0'));
    put32(20, append(std::string(name) + '\0'));
    put32(24, 0x0415);
    put32(28, append(text));
    put32(32, text.size());
    // The total size goes in last, once the strings have all been appended.
    put32(8, out.size());
    return out;
}

TEST(MessageBox, TextsAndIdsReachTheDisplayInUtf8) {
    const std::vector<std::uint8_t> table = Table();
    HMODULE instance = OpenResourceModule(table);
    ASSERT_NE(instance, nullptr);
    const ScopedEnv lang("LC_ALL", std::string("C"));
    struct Case {
        // MAKEINTRESOURCEA puts a number in the pointer itself, so these fields must not be read
        // as strings here.
        LPCSTR text, caption;
        const char* shown_text;
        const char* shown_caption;
    } cases[] = {
        {"Zak\xB3"
         "adka",
         MAKEINTRESOURCEA(7),
         "Zak\xC5\x82"
         "adka",
         "Uwaga: \xC5\x82\xC3\xB3\xC5\x9B"},
        {MAKEINTRESOURCEA(7), "plain", "Uwaga: \xC5\x82\xC3\xB3\xC5\x9B", "plain"},
        {MAKEINTRESOURCEA(8), "missing id", "", "missing id"},
        {nullptr, nullptr, "", "Error"},
    };
    for (const Case& c : cases) {
        RecordingMessageBoxDisplay display;
        const ScopedMessageBoxDisplay scoped(&display);
        MSGBOXPARAMSA params{};
        params.cbSize = sizeof params;
        params.hInstance = instance;
        params.lpszText = c.text;
        params.lpszCaption = c.caption;
        params.dwStyle = MB_ICONEXCLAMATION | MB_OK;
        EXPECT_EQ(MessageBoxIndirectA(&params), IDOK);
        ASSERT_EQ(display.boxes.size(), 1u);
        EXPECT_EQ(display.boxes[0].text, c.shown_text);
        EXPECT_EQ(display.boxes[0].caption, c.shown_caption);
        EXPECT_EQ(display.boxes[0].style, MB_ICONEXCLAMATION | MB_OK);
    }
    EXPECT_EQ(MessageBoxIndirectA(nullptr), 0);
    FreeLibrary(instance);
}

}  // namespace
