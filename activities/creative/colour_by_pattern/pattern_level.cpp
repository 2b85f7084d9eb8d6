/*
 * Turns the text of a level file into a list of picture areas and prints an area back in the same
 * form. A small reader walks the text once, and each step either consumes what it expected or
 * fails the whole parse, so a caller gets the full list or nothing. Reading a file gathers its
 * bytes into one string first and then takes the same parsing path.
 */
#include "activities/creative/colour_by_pattern/pattern_level.h"

#include <charconv>
#include <cstdio>
#include <limits>
#include <memory>

#include "engine/files/stream.h"
#include "engine/files/virtual_file_system.h"

namespace {

class Reader {
  public:
    explicit Reader(std::string_view text) : text_(text) {}

    void SkipSpace() {
        while (pos_ < text_.size() && (text_[pos_] == ' ' || text_[pos_] == '\t' ||
                                       text_[pos_] == '\r' || text_[pos_] == '\n'))
            ++pos_;
    }
    // A decimal number after white space, within [low, high].
    bool Number(long long low, long long high, long long* out) {
        SkipSpace();
        const char* begin = text_.data() + pos_;
        const char* end = text_.data() + text_.size();
        // from_chars takes a minus sign but not a plus, so a leading plus is stepped over here.
        if (begin != end && *begin == '+') ++begin;
        long long value = 0;
        const auto [next, error] = std::from_chars(begin, end, value);
        if (error != std::errc() || value < low || value > high) return false;
        pos_ = static_cast<size_t>(next - text_.data());
        *out = value;
        return true;
    }
    bool Take(char c) {
        if (pos_ >= text_.size() || text_[pos_] != c) return false;
        ++pos_;
        return true;
    }

  private:
    std::string_view text_;
    size_t pos_ = 0;
};

constexpr long long kIntMin = std::numeric_limits<int>::min();
constexpr long long kIntMax = std::numeric_limits<int>::max();

}  // namespace

std::optional<std::vector<PatternArea>> ParsePatternAreas(std::string_view text) {
    Reader reader(text);
    long long count = 0;
    if (!reader.Number(0, kIntMax, &count)) return std::nullopt;
    std::vector<PatternArea> areas;
    // The count is not used to reserve memory: 5 announced areas with 3 lines fail at the fourth,
    // and text after the last area is ignored.
    for (long long i = 0; i < count; ++i) {
        long long x = 0, y = 0, colour = 0;
        if (!reader.Number(kIntMin, kIntMax, &x) || !reader.Take(',') ||
            !reader.Number(kIntMin, kIntMax, &y) || !reader.Take(';') ||
            !reader.Number(0, 0xFFFFFFFFLL, &colour))
            return std::nullopt;
        // The d is optional, so the result is not tested: "10,20;255d" and "10,20;255" give the
        // same area.
        reader.Take('d');
        areas.push_back(PatternArea{false, static_cast<COLORREF>(colour), static_cast<int>(x),
                                    static_cast<int>(y)});
    }
    return areas;
}

std::optional<std::vector<PatternArea>> ReadPatternFile(const char* windowsPath) {
    VirtualFileSystem* files = TheFileSystem();
    if (!files || !windowsPath) return std::nullopt;
    std::unique_ptr<Stream> stream = files->OpenRead(windowsPath, kOpenRead);
    if (!stream) return std::nullopt;
    std::string text;
    char buffer[4096];
    for (uint32_t n = stream->Read(buffer, sizeof buffer); n > 0; n = stream->Read(buffer, sizeof buffer))
        text.append(buffer, n);
    return ParsePatternAreas(text);
}

std::string PatternDumpLine(int x, int y, COLORREF maskColour) {
    char line[64];
    // The d after %u is a literal letter, so (10, 20) with 255 gives "10,20;255d", which the
    // parser accepts as an area line.
    std::snprintf(line, sizeof line, "%d,%d;%ud\n", x, y, static_cast<unsigned>(maskColour));
    return line;
}
