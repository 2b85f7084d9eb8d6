/*
 * Checks a score table whose rows are registry values, from the bytes of one row up to ranking,
 * default rows and tables without a key. Store() writes rows straight into the registry before a
 * ScoreTable opens the same key, and Rows() reads them back through the table. The fixture
 * installs an in-memory store, and a nested RegistryScope puts a fresh or read-only one over it.
 * The key must exist beforehand when a test wants no default rows.
 */
#include "framework/menus/score_table.h"

#include <gtest/gtest.h>

#include <map>

#include "engine/config/config_text.h"
#include "engine/config/registry.h"
#include "platform/crt/crt_rand.h"
#include "tests/framework/menus/registry_scope.h"

namespace {

const std::string kKey = "Software\\Brembic\\NAVO\\Scores";

// Adding the zero character puts the terminator inside the string, so size() is the byte count to
// store: Row("a", 10) is 5 bytes, the letter, 0xB1, two digits and the zero.
std::string Row(const std::string& name, int score) { return name + '\xB1' + std::to_string(score) + '\0'; }

class ScoreTableTest : public ::testing::Test {
protected:
    // Rows given as (name, score); the key exists afterwards.
    void Store(const std::vector<std::pair<std::string, int>>& rows) {
        HKEY key = nullptr;
        ASSERT_EQ(RegCreateKeyExA(HKEY_LOCAL_MACHINE, kKey.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key,
                                  nullptr),
                  ERROR_SUCCESS);
        // Clears the rows of an earlier case but keeps the key, so Store({}) gives an existing,
        // empty table, which gets no default rows.
        for (int i = 0; i < 10; ++i) RegDeleteValueA(key, RowName(i).c_str());
        for (size_t i = 0; i < rows.size(); ++i) {
            const std::string data = Row(rows[i].first, rows[i].second);
            RegSetValueExA(key, RowName(static_cast<int>(i)).c_str(), 0, REG_SZ,
                           reinterpret_cast<const BYTE*>(data.data()), static_cast<DWORD>(data.size()));
        }
        RegCloseKey(key);
    }
    static std::string RowName(int i) {
        char name[8];
        std::snprintf(name, sizeof name, "%02d", i);
        return name;
    }
    // "name:score" of every stored row, in order "00" .. "09".
    std::vector<std::string> Rows(ScoreTable& table) {
        // The row number comes first so that gaps show: rows 0 and 2 filled as (a, 5) and (b, 1)
        // give 0=a:5 and 2=b:1.
        std::vector<std::string> out;
        for (int i = 0; i < table.RowCount(); ++i) {
            if (table.RowEmpty(i)) continue;
            String name;
            int score = 0;
            table.ReadRow(i, &name, &score);
            out.push_back(std::to_string(i) + "=" + name.Str() + ":" + std::to_string(score));
        }
        return out;
    }
    // The stored bytes and type of a row, or "none".
    std::string Value(const char* name, DWORD* type) {
        HKEY key = nullptr;
        if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, kKey.c_str(), 0, KEY_READ, &key) != ERROR_SUCCESS) return "none";
        char data[256];
        // On input the room in data, afterwards the stored byte count. The string is built from
        // that count, so the terminating zero stays visible to the caller. A value over 256 bytes
        // fails the query and reads as "none".
        DWORD size = sizeof data;
        const LONG r = RegQueryValueExA(key, name, nullptr, type, reinterpret_cast<LPBYTE>(data), &size);
        RegCloseKey(key);
        return r == ERROR_SUCCESS ? std::string(data, size) : "none";
    }

    Registry config_;
    RegistryScope registry_;
};

TEST_F(ScoreTableTest, RowsAreNamedValuesOfNameSeparatorAndScore) {
    Store({});
    ScoreTable table(config_, 10, "Scores", 1);
    EXPECT_TRUE(table.HasKey());
    EXPECT_EQ(table.KeyPath(), kKey);
    table.WriteRow(3, "Ola", -25);
    DWORD type = 0;
    EXPECT_EQ(Value("03", &type), std::string("Ola\xB1-25") + '\0') << "the stored length counts the zero";
    EXPECT_EQ(type, REG_SZ);
    String name;
    int score = 0;
    table.ReadRow(3, &name, &score);
    EXPECT_EQ(name, "Ola");
    EXPECT_EQ(score, -25);
    table.ReadRow(4, &name, &score);
    EXPECT_EQ(name, "");
    EXPECT_EQ(score, -1);
    EXPECT_TRUE(table.RowEmpty(4));
}

TEST_F(ScoreTableTest, RowTextsParse) {
    struct Case {
        std::string text;
        std::string name;
        int score;
    };
    // The literals are split because a hex escape takes in all hex digits that follow it. The last
    // separator divides the row, so a name may hold one itself. Text ends at a zero byte, a
    // missing number reads as 0, and too large a number stops at 2147483647. The row with 120
    // letters is cut to 99 characters before the separator is looked for, so its score is lost
    // too.
    const Case cases[] = {
        {"Ala\xB1" "12", "Ala", 12},
        {"ab\xB1" "cd\xB1" "42", "ab\xB1" "cd", 42},
        {"\xB1" "7", "", 7},
        {"no separator", "no separator", 0},
        {"x\xB1", "x", 0},
        {"x\xB1" "-3", "x", -3},
        {std::string("x\xB1" "5") + '\0' + "junk\xB1" "9", "x", 5},
        {std::string(120, 'n') + "\xB1" "1", std::string(99, 'n'), 0},
        {"x\xB1" "99999999999", "x", 2147483647},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        String name;
        int score = -1;
        ParseScoreRow(c.text, &name, &score);
        EXPECT_EQ(name.Str(), c.name);
        EXPECT_EQ(score, c.score);
    }
    // A name too long for the row is cut, the score kept.
    const std::string row = FormatScoreRow(String(std::string(200, 'a')), 123456);
    // The 99 characters are 92 of the name, 1 separator and the 6 digits of 123456.
    EXPECT_EQ(row.size(), 99u);
    String name;
    int score = 0;
    ParseScoreRow(row, &name, &score);
    EXPECT_EQ(score, 123456);
    EXPECT_EQ(name.Length(), 92);
}

TEST_F(ScoreTableTest, InsertPlacesResultsInOrder) {
    using RowList = std::vector<std::pair<std::string, int>>;
    struct Case {
        const char* name;
        int mode;
        RowList before;
        int score;
        int answer;
        std::vector<std::string> after;
    };
    const RowList full = {{"a", 100}, {"b", 90}, {"c", 80}, {"d", 70}, {"e", 60},
                       {"f", 50},  {"g", 40}, {"h", 30}, {"i", 20}, {"j", 10}};
    // Mode 0 ranks low times first and mode 1 high points first; mode 7 only fills an empty row.
    // An equal score goes below its ties, so 5 among 5, 5, 1 lands in row 2. In the full table 95
    // takes row 1, b to i move down one and j is lost, while 10 only ties with the last row and is
    // refused with -1. Negative scores are refused even with rows free, but 0 counts.
    const Case cases[] = {
        {"time between two", 0, {{"a", 60000}, {"b", 70000}}, 65000, 1, {"0=a:60000", "1=:65000", "2=b:70000"}},
        {"best time", 0, {{"a", 60000}}, 500, 0, {"0=:500", "1=a:60000"}},
        {"equal time goes below", 0, {{"a", 60000}}, 60000, 1, {"0=a:60000", "1=:60000"}},
        {"empty table", 0, {}, 7, 0, {"0=:7"}},
        {"equal points go below", 1, {{"a", 5}, {"b", 5}, {"c", 1}}, 5, 2, {"0=a:5", "1=b:5", "2=:5", "3=c:1"}},
        {"more points first", 1, {{"a", 5}}, 6, 0, {"0=:6", "1=a:5"}},
        {"other mode fills only", 7, {{"a", 5}}, 100, 1, {"0=a:5", "1=:100"}},
        {"full, beats only the last", 1, full, 15, 9,
         {"0=a:100", "1=b:90", "2=c:80", "3=d:70", "4=e:60", "5=f:50", "6=g:40", "7=h:30", "8=i:20", "9=:15"}},
        {"full, beats nothing", 1, full, 10, -1,
         {"0=a:100", "1=b:90", "2=c:80", "3=d:70", "4=e:60", "5=f:50", "6=g:40", "7=h:30", "8=i:20", "9=j:10"}},
        {"no clock: no time", 0, {{"a", 60000}}, -1, -1, {"0=a:60000"}},
        {"no time into an empty table", 0, {}, -1, -1, {}},
        {"no negative points", 1, {{"a", 5}}, -3, -1, {"0=a:5"}},
        {"no negative score in other modes", 7, {}, -1, -1, {}},
        {"zero points fill a row", 1, {{"a", 5}}, 0, 1, {"0=a:5", "1=:0"}},
        {"full, the last row is lost", 1, full, 95, 1,
         {"0=a:100", "1=:95", "2=b:90", "3=c:80", "4=d:70", "5=e:60", "6=f:50", "7=g:40", "8=h:30", "9=i:20"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Must run before the constructor, which adds default rows where the key is missing.
        Store(c.before);
        ScoreTable table(config_, 10, "Scores", c.mode);
        EXPECT_EQ(table.Insert(c.score), c.answer);
        EXPECT_EQ(Rows(table), c.after);
    }
}

TEST_F(ScoreTableTest, NamesAreSetOnFilledRowsOnly) {
    Store({{"a", 10}});
    ScoreTable table(config_, 10, "Scores", 1);
    table.SetName(0, "Zosia");
    // Row 5 is empty, so the name is dropped rather than making a row.
    table.SetName(5, "nobody");
    EXPECT_EQ(Rows(table), std::vector<std::string>{"0=Zosia:10"});
    // Two tables of one name share the rows.
    ScoreTable other(config_, 10, "scores", 1);
    // Registry key names ignore case, so "scores" is the same key, and the first table sees the
    // new row without being opened again.
    other.AddRow("Jan", 20);
    EXPECT_EQ(Rows(table), (std::vector<std::string>{"0=Jan:20", "1=Zosia:10"}));
}

class ScoreDefaultRows : public ScoreTableTest {
protected:
    // Gives a repeatable sequence in the range 0 to 32767: 0, 7919, 15838. 7919 is odd, so all
    // 32768 values come up before one repeats. n lives on between tests, so the values a test gets
    // depend on what ran before.
    static int Counter() {
        static int n = 0;
        return (n++ * 7919) % 32768;
    }
    void SetUp() override { SetCrtRandHook(&Counter); }
    void TearDown() override { SetCrtRandHook(nullptr); }
};

TEST_F(ScoreDefaultRows, NewTablesGetDefaultRows) {
    for (int round = 0; round < 20; ++round) {
        SCOPED_TRACE(round);
        {
            SCOPED_TRACE("points");
            // Hides the key made in the round before, so the table is new again and gets its
            // default rows.
            RegistryScope fresh;
            ParseConfigString(config_, "[\\TROVIK]\n[\\TROVIK\\TEXT]\nNames = {\"A\", \"B\", \"C\"}\n");
            ScoreTable table(config_, 10, "Points", 1);
            ASSERT_TRUE(table.HasKey());
            const std::vector<std::string> rows = Rows(table);
            ASSERT_EQ(rows.size(), 3u);
            EXPECT_EQ(rows[0], "0=B:3") << "the first default row takes name 1";
            EXPECT_TRUE(rows[1] == "1=A:2" || rows[1] == "1=B:2" || rows[1] == "1=C:2") << rows[1];
            EXPECT_EQ(rows[2].substr(rows[2].size() - 2), ":1");
        }
        {
            SCOPED_TRACE("times");
            RegistryScope fresh;
            Registry noNames;
            ScoreTable table(noNames, 10, "Times", 0);
            ASSERT_FALSE(table.RowEmpty(1));
            EXPECT_TRUE(table.RowEmpty(2));
            // A new time table gets two rows, the lower time first; 3550000 to 3600000 ms is 59
            // min 10 s to one hour.
            const int first = table.ValueAt(0), second = table.ValueAt(1);
            EXPECT_LE(first, second);
            for (int t : {first, second}) {
                EXPECT_GE(t, 3550000);
                EXPECT_LE(t, 3600000);
            }
        }
    }
}

TEST_F(ScoreDefaultRows, DefaultNames) {
    // With no names configured there are seven built-in ones; a configured list replaces them
    // instead of adding to them.
    EXPECT_EQ(DefaultNameCount(config_), 7);
    for (int k = 0; k < 7; ++k) EXPECT_FALSE(DefaultName(config_, k).IsEmpty());
    ParseConfigString(config_, "[\\TROVIK]\n[\\TROVIK\\TEXT]\nNames = {\"Solo\"}\n");
    EXPECT_EQ(DefaultNameCount(config_), 1);
    EXPECT_EQ(DefaultName(config_, 1), "Solo") << "a single name serves every row";
    RegistryScope fresh;
    ScoreTable table(config_, 10, "Solo", 1);
    EXPECT_EQ(Rows(table), (std::vector<std::string>{"0=Solo:3", "1=Solo:2", "2=Solo:1"}));
}

TEST_F(ScoreTableTest, ATableWithoutAKeyKeepsNothing) {
    // Covers the fixture's in-memory store until the test ends, so the key cannot be created.
    RegistryScope readOnly(true);
    ScoreTable table(config_, 10, "Scores", 1);
    EXPECT_FALSE(table.HasKey());
    EXPECT_EQ(table.Insert(5), -1) << "nothing was written, so no row is new";
    table.WriteRow(0, "a", 1);
    EXPECT_TRUE(table.RowEmpty(0));
    EXPECT_EQ(table.ValueAt(0), -1);
}

TEST_F(ScoreTableTest, TheKeyIsClosedWithTheTable) {
    RegistryKeyHolder holder;
    EXPECT_EQ(CloseRegistryKey(holder), 0);
    // A null subkey name opens HKEY_LOCAL_MACHINE itself, so no key has to be created first.
    ASSERT_EQ(RegOpenKeyExA(HKEY_LOCAL_MACHINE, nullptr, 0, KEY_READ, &holder.key), ERROR_SUCCESS);
    EXPECT_EQ(CloseRegistryKey(holder), 0);
    // Closing clears the handle, so a second close would meet an empty holder, the case above that
    // answers 0.
    EXPECT_EQ(holder.key, nullptr);
}

TEST(ScoreVersionInfo, TheInternalNameComesFromTheProgramsBlock) {
    const VersionInfoRecord record = ReadVersionInfo("trovik.exe");
    ASSERT_NE(record.fixed, nullptr);
    EXPECT_EQ(record.fixed->dwSignature, VS_FFI_SIGNATURE);
    ASSERT_GE(record.translationCount, 1);
    ASSERT_NE(VersionString(record, 0, "InternalName"), nullptr);
    EXPECT_STREQ(VersionString(record, 0, "InternalName"), "NAVO");
    EXPECT_EQ(VersionString(record, 0, "NoSuchKey"), nullptr);
    EXPECT_EQ(VersionString(record, 5, "InternalName"), nullptr);
    const VersionInfoRecord missing = ReadVersionInfo("C:\\NO\\SUCH\\FILE.EXE");
    // A file that cannot be read gives a record with an empty block, and asking it for a string
    // answers null.
    EXPECT_TRUE(missing.block.empty());
    EXPECT_EQ(VersionString(missing, 0, "InternalName"), nullptr);
}

}  // namespace
