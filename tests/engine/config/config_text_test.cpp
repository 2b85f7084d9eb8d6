/*
 * Parses configuration text into a Registry and compares a dump of the whole store, so an entry
 * too many fails a test just as a missing one does. In the dump a section is a line ending in a
 * backslash and a value is its full path with "=". A section's own values stand before its
 * subsections, whatever their order in the text.
 */
#include "engine/config/config_text.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/resources/resources.h"
#include "tests/engine/config/store_dump.h"

namespace {

// The current section is set before parsing because relative names and sections start from it. The
// source is given the text's length, so the parse does not depend on a terminating zero.
std::string Parsed(const std::string& text, const char* section = "\\") {
    Registry store;
    store.SetCurrentSection(section);
    MemoryCharSource source(text.data(), text.size());
    ParseConfigText(store, source);
    return DumpStore(store);
}

TEST(ConfigText, TheBuiltInTextNamesTheAdditionalFile) {
    Registry store;
    // MAKELANGID of the two neutral constants is 0, the same as plain LANG_NEUTRAL, so the calls
    // in this test ask for one language.
    ASSERT_TRUE(LoadConfigResourceText(store, "NAVO", MAKELANGID(LANG_NEUTRAL, SUBLANG_NEUTRAL)));
    EXPECT_EQ(DumpStore(store), "\\TROVIK\\\n\\TROVIK\\AdditionalReg=\"trovik.vkz\"\n");
    EXPECT_EQ(store.CurrentSection(), "\\");
    // Names are found in any case; an unknown one loads nothing.
    Registry other;
    EXPECT_TRUE(LoadConfigResourceText(other, "navo", LANG_NEUTRAL));
    // The failed load must leave the store as the successful one made it, which the comparison of
    // the two dumps confirms.
    EXPECT_FALSE(LoadConfigResourceText(other, "NOPE", LANG_NEUTRAL));
    EXPECT_EQ(DumpStore(other), DumpStore(store));
}

TEST(ConfigText, ASampleFileLoadsIntoExactlyTheExpectedStore) {
    // [ANIMKI] and [TEXT] are relative, so they nest as \TROVIK\ANIMKI\TEXT. TEXT\Lost is dropped
    // because TEXT does not exist yet at that point; TEXT\Hint is kept because by then it does.
    // The last Windowed=1 replaces the earlier 0 but keeps its place after Res, and the Windowed
    // in ZBIORY is a separate value.
    const std::string vkz =
        "// trovik settings\r\n"
        "[\\TROVIK]\r\n"
        "Title = \"Trovik\"   // window title\r\n"
        "Res={640,480}\r\n"
        "Windowed=0\r\n"
        "BaseFontScale = 100.5\r\n"
        "MainModule = { \"linear\", {\"logo\", \"gfx\\\\logo\"}, {} }\r\n"
        "[ANIMKI]\r\n"
        "ClockPos={ 10 , -20 }\r\n"
        "TEXT\\Lost=\"no such section yet\"\r\n"
        "[TEXT]\r\n"
        "Ok=\"OK\"\r\n"
        "[\\TROVIK\\ANIMKI]\r\n"
        "TEXT\\Hint=\"Line one\\nLine two\"\r\n"
        "[\\TROVIK\\ZBIORY]\r\n"
        "Colour={255,128,0}\r\n"
        "Windowed=1\r\n"
        "[\\TROVIK]\r\n"
        "Windowed=1\r\n";
    EXPECT_EQ(Parsed(vkz),
              "\\TROVIK\\\n"
              "\\TROVIK\\Title=\"Trovik\"\n"
              "\\TROVIK\\Res={640,480}\n"
              "\\TROVIK\\Windowed=1\n"
              "\\TROVIK\\BaseFontScale=100.5\n"
              "\\TROVIK\\MainModule={\"linear\",{\"logo\",\"gfx\\logo\"},{}}\n"
              "\\TROVIK\\ANIMKI\\\n"
              "\\TROVIK\\ANIMKI\\ClockPos={10,-20}\n"
              "\\TROVIK\\ANIMKI\\TEXT\\\n"
              "\\TROVIK\\ANIMKI\\TEXT\\Ok=\"OK\"\n"
              "\\TROVIK\\ANIMKI\\TEXT\\Hint=\"Line one\\nLine two\"\n"
              "\\TROVIK\\ZBIORY\\\n"
              "\\TROVIK\\ZBIORY\\Colour={255,128,0}\n"
              "\\TROVIK\\ZBIORY\\Windowed=1\n");
}

TEST(ConfigText, TheCommandLineParsesIntoTheProgramSection) {
    Registry store;
    ASSERT_TRUE(LoadConfigResourceText(store, "NAVO", LANG_NEUTRAL));
    store.SetCurrentSection("\\TROVIK");
    ParseConfigString(store, "Windowed=1 Res={800,600} AdditionalReg=\"other.vkz\"");
    // AdditionalReg is overwritten where it stood, so it stays ahead of the two new values
    // although it comes last in the text.
    EXPECT_EQ(DumpStore(store),
              "\\TROVIK\\\n"
              "\\TROVIK\\AdditionalReg=\"other.vkz\"\n"
              "\\TROVIK\\Windowed=1\n"
              "\\TROVIK\\Res={800,600}\n");
    EXPECT_EQ(store.CurrentSection(), "\\TROVIK\\");

    // A resource name or a language alone stores nothing.
    for (const char* line : {"NAVO", "english", "", "0"}) {
        // A new store for each line keeps one line's result from hiding in another's. None of
        // these lines has the name=value form, so the parse ends before anything is stored.
        Registry s;
        s.SetCurrentSection("\\");
        ParseConfigString(s, line);
        EXPECT_EQ(DumpStore(s), "") << line;
    }
    // Null text is accepted; getting past this call is the whole check.
    ParseConfigString(store, nullptr);
}

TEST(ConfigText, SectionsNestWhenRelativeAndStartAtTheRootWhenAbsolute) {
    EXPECT_EQ(Parsed("[A] x=1 [B] y=2 [\\C] z=3 [D] w=4"),
              "\\A\\\n\\A\\x=1\n\\A\\B\\\n\\A\\B\\y=2\n\\C\\\n\\C\\z=3\n\\C\\D\\\n\\C\\D\\w=4\n");
    // A section whose parent is missing is not made; its values are dropped
    // and the parse goes on.
    EXPECT_EQ(Parsed("[\\X\\Y] a=1 [\\Z] b=2"), "\\Z\\\n\\Z\\b=2\n");
}

TEST(ConfigText, TheCurrentSectionIsPutBackAsItWas) {
    Registry store;
    store.SetCurrentSection("\\TROVIK\\ANIMKI");
    ParseConfigString(store, "[\\OTHER] a=1 [INNER] b=2");
    EXPECT_EQ(store.CurrentSection(), "\\TROVIK\\ANIMKI\\");
    // Not resolved again: an alias whose target holds its source would grow it.
    store.AddConfigAlias("\\PICT", "\\PICT2");
    // The alias turns \PICT into \PICT2. Resolving \PICT2 once more would match \PICT at its start
    // again and give \PICT22, so the parser has to restore the stored path itself.
    store.SetCurrentSection("\\PICT");
    ASSERT_EQ(store.CurrentSection(), "\\PICT2\\");
    ParseConfigString(store, "[\\OTHER]");
    EXPECT_EQ(store.CurrentSection(), "\\PICT2\\");
}

TEST(ConfigText, ParsingStopsAtTheFirstStatementThatDoesNotMatch) {
    // Statements are stored one by one: those before the bad one stay, and it and all after it are
    // lost. An empty string, a hexadecimal number and a "//" with nothing behind it each end the
    // parse, while 010 is read as decimal 10. Names match in any case, and the last spelling and
    // value win, so a=1 a=2 A=3 leaves A=3. The literal after \xff is split because the c would
    // otherwise be read as another hex digit.
    const struct {
        const char* text;
        const char* dump;
    } cases[] = {
        {"a=1 b=2 c= d=4", "\\a=1\n\\b=2\n"},
        {"= a=1", ""},
        {"a=1 b=word c=3", "\\a=1\n"},
        {"a=1 b=\"\" c=3", "\\a=1\n"},
        {"a=0x10 b=2", ""},
        {"a={1,2,} b=2", ""},
        {"a={1 2} b=2", ""},
        {"a={1,2 b=2", ""},
        {"a=1 [B c=2", "\\a=1\n"},
        {"a=1 // note\nb=2", "\\a=1\n\\b=2\n"},
        {"a=1 //\nb=2", "\\a=1\n"},
        {"a=\"open\nb\"=2", ""},
        {"a=1\nb=2\xff"
         "c=3",
         "\\a=1\n\\b=2\n"},
        {"a=1 a=2 A=3", "\\A=3\n"},
        {"a=-1.5e2 b=010 c=.5", "\\a=-150\n\\b=10\n\\c=0.5\n"},
        {"a={} b={{}} c={1,\"s\",{2,3}}", "\\a={}\n\\b={{}}\n\\c={1,\"s\",{2,3}}\n"},
        {"a=\"x\"\"y\"", "\\a=\"x\"\n"},
        {"a\\b=1", ""},
        // "[\\]" goes back to the root (and makes a section with an empty name there).
        {"[A]a=1[\\]b=2", "\\b=2\n\\A\\\n\\A\\a=1\n\\\\\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(Parsed(c.text), c.dump);
    }
}

TEST(ConfigText, StringEscapes) {
    // The left column is raw, exactly as the parser sees it. A doubled slash and a doubled
    // backslash both become one backslash, and a single slash stays. An unknown escape such as \q
    // keeps its backslash. In the last case the backslash does not escape the closing quote, so
    // the string ends there with the backslash as its final character.
    const struct {
        const char* quoted;
        const char* stored;
    } cases[] = {
        {R"("a\\b")", "a\\b"},  {R"("a\nb")", "a\nb"},         {R"("a//b")", "a\\b"},
        {R"("a\qb")", "a\\qb"}, {R"("c:\\x\\y")", "c:\\x\\y"}, {R"("\\n")", "\\n"},
        {R"("a/b")", "a/b"},    {R"("a // b")", "a \\ b"},     {R"("x\")", "x\\"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.quoted);
        Registry store;
        // No section is set, so v lands at the root and is read back as \v.
        ParseConfigString(store, (std::string("v=") + c.quoted).c_str());
        // The default differs from every expected value, so a string that failed to parse cannot
        // pass for a stored one.
        EXPECT_EQ(store.GetString("\\v", "<missing>"), c.stored);
    }
}

TEST(ConfigText, ListNestingIsBounded) {
    // nested(2) gives "a={{1}} b=2"; the trailing b shows whether the parse got past the list.
    auto nested = [](int depth) {
        return "a=" + std::string(static_cast<std::size_t>(depth), '{') + "1" +
               std::string(static_cast<std::size_t>(depth), '}') + " b=2";
    };
    Registry fits;
    ParseConfigString(fits, nested(kMaxConfigListDepth).c_str());
    // The outermost list holds one element however deep the nesting goes, so the size is 1.
    EXPECT_EQ(fits.GetList("\\a").size(), 1u);
    EXPECT_EQ(fits.GetInt("\\b", 0), 2);
    Registry deep;
    // One level more fails the statement for a, which ends the parse, so b is missing too and the
    // dump is empty.
    ParseConfigString(deep, nested(kMaxConfigListDepth + 1).c_str());
    EXPECT_EQ(DumpStore(deep), "");
    // Far deeper text, over many lines, stops the same way instead of
    // running out of stack.
    ParseConfigString(deep, ("a=" + std::string(200000, '{')).c_str());
    EXPECT_EQ(DumpStore(deep), "");
}

}  // namespace
