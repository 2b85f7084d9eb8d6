/*
 * Tests the registry store that lives in a file, both directly and through the Reg functions,
 * which work on whichever store a ScopedRegistryStore has made current. A restart is played by
 * opening a second store on the same path, so what it returns must have come from the disk.
 * Further tests damage the file, block its rewriting, load bytes stored in the source and work out
 * the file's place from the environment. Where keys are open, the KeyHolder is declared after the
 * store and its scope, so the keys close first.
 */
#include "platform/registry/registry_store.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "platform/registry/registry_file.h"
#include "platform/registry/winreg.h"
#include "tests/platform/registry/key_holder.h"
#include "tests/support/scoped_env.h"

namespace {

namespace fs = std::filesystem;

// Returns the bytes unchanged; a file that cannot be opened gives an empty string.
std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// Replaces what the file held. The folder must exist already, since a stream does not create it.
void WriteFile(const fs::path& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

// Gathers contents that are easy to lose: a key below another, a value with an empty name, binary
// data starting with a zero byte, and a key without values. Lengths are given so that the closing
// zero is kept: the path has 17 characters, 18 with the zero.
RegistryContent Sample() {
    RegistryContent content;
    content.SetValue(RegistryRoot::kLocalMachine, "Software\\Brembic\\NAVO", "Path", REG_SZ,
                     std::string("C:\\GRY\\trovik.exe\0", 18));
    // The literal is split because a hex escape takes in all hex digits that follow; joined, \xB1
    // would swallow the 17.
    content.SetValue(RegistryRoot::kLocalMachine, "Software\\Brembic\\NAVO\\Zaba", "00", REG_SZ,
                     std::string("\xA3"
                                 "ucja\xB1"
                                 "17\0",
                                 9));
    content.SetValue(RegistryRoot::kLocalMachine, "Software\\Brembic\\NAVO\\Zaba", "", REG_BINARY,
                     std::string("\0\xFF", 2));
    content.CreateKey(RegistryRoot::kCurrentUser, "Software\\Empty");
    return content;
}

// Each test gets a folder of its own for its registry file.
class FileStore : public testing::Test {
  protected:
    // Clears what an earlier run left but creates nothing. The data folder is therefore missing at
    // first, and a test either makes it or leaves that to the store's first change.
    void SetUp() override {
        folder_ = fs::current_path() / "registry_store" /
                  testing::UnitTest::GetInstance()->current_test_info()->name();
        fs::remove_all(folder_);
        file_ = folder_ / "data" / "registry";
    }
    fs::path folder_, file_;
};

TEST_F(FileStore, ValuesSurviveARestart) {
    {
        FileRegistryStore store(file_.string());
        // From here to the closing brace the Reg calls use this store. At the brace the key closes
        // first, then the previous store returns, and last this one is destroyed.
        ScopedRegistryStore scoped(&store);
        KeyHolder key;
        ASSERT_EQ(RegCreateKeyExA(HKEY_LOCAL_MACHINE, "Software\\Brembic\\NAVO\\Puzzle", 0, nullptr,
                                  0, KEY_ALL_ACCESS, nullptr, key.Out(), nullptr),
                  ERROR_SUCCESS);
        EXPECT_TRUE(fs::exists(file_)) << "the folder is made at the first change";
        for (const char* row : {"00", "01", "02"}) {
            const std::string text = std::string("Ada\xB1") + row;
            // The size includes the terminator: three letters, one byte for the accented letter,
            // two digits and the zero make 7, the length read back below.
            ASSERT_EQ(RegSetValueExA(key.Get(), row, 0, REG_SZ,
                                     reinterpret_cast<const BYTE*>(text.c_str()),
                                     static_cast<DWORD>(text.size() + 1)),
                      ERROR_SUCCESS);
        }
        ASSERT_EQ(RegDeleteValueA(key.Get(), "01"), ERROR_SUCCESS);
    }
    FileRegistryStore restarted(file_.string());
    ScopedRegistryStore scoped(&restarted);
    KeyHolder key;
    // The key was created in mixed case and is opened in capitals, so finding it shows that case
    // is ignored.
    ASSERT_EQ(RegOpenKeyExA(HKEY_LOCAL_MACHINE, "SOFTWARE\\BREMBIC\\NAVO\\PUZZLE", 0,
                            KEY_ALL_ACCESS, key.Out()),
              ERROR_SUCCESS);
    char buffer[16];
    DWORD size = sizeof buffer;
    ASSERT_EQ(RegQueryValueExA(key.Get(), "02", nullptr, nullptr, reinterpret_cast<LPBYTE>(buffer),
                               &size),
              ERROR_SUCCESS);
    EXPECT_EQ(std::string(buffer, size), std::string("Ada\xB1"
                                                     "02\0",
                                                     7));
    // Asks without a buffer; the deleted value must be reported as missing after the restart too.
    size = 0;
    EXPECT_EQ(RegQueryValueExA(key.Get(), "01", nullptr, nullptr, nullptr, &size),
              ERROR_FILE_NOT_FOUND);
}

TEST_F(FileStore, EveryFieldRoundTripsThroughTheFile) {
    fs::create_directories(file_.parent_path());
    WriteFile(file_, EncodeRegistryFile(Sample()));
    FileRegistryStore store(file_.string());
    EXPECT_EQ(store.Content(), Sample());
    // Key order, value order and spellings are kept as they are.
    ASSERT_EQ(store.SetValue(RegistryRoot::kCurrentUser, "software\\empty", "N", REG_DWORD,
                             std::string("\1\0\0\0", 4)),
              ERROR_SUCCESS);
    // The value was set through a path in small letters, but the key is expected to keep the
    // spelling it was created with.
    RegistryContent expected = Sample();
    expected.SetValue(RegistryRoot::kCurrentUser, "Software\\Empty", "N", REG_DWORD,
                      std::string("\1\0\0\0", 4));
    // A new store reads the file again, so this compares what was written and not what the first
    // store has in memory.
    EXPECT_EQ(FileRegistryStore(file_.string()).Content(), expected);
}

TEST_F(FileStore, TheRewriteLeavesNoTemporaryFile) {
    FileRegistryStore store(file_.string());
    for (int i = 0; i < 3; ++i) {
        ASSERT_EQ(store.SetValue(RegistryRoot::kLocalMachine, "K", std::to_string(i), REG_SZ, "x"),
                  ERROR_SUCCESS);
    }
    EXPECT_FALSE(fs::exists(store.TemporaryPath()));
    // The folder is listed as well, which would also reveal a leftover under some other name.
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(file_.parent_path()))
        names.push_back(entry.path().filename().string());
    EXPECT_EQ(names, std::vector<std::string>{"registry"});
    EXPECT_EQ(FileRegistryStore(file_.string()).Content(), store.Content());
}

TEST_F(FileStore, AFailedRewriteKeepsTheOldFileAndTheOldValues) {
    FileRegistryStore store(file_.string());
    ScopedRegistryStore scoped(&store);
    KeyHolder key;
    ASSERT_EQ(RegCreateKeyExA(HKEY_LOCAL_MACHINE, "Software\\Brembic\\NAVO", 0, nullptr, 0,
                              KEY_ALL_ACCESS, nullptr, key.Out(), nullptr),
              ERROR_SUCCESS);
    const std::string old = "C:\\OLD";
    // The 7 bytes are six characters and the terminator.
    ASSERT_EQ(
        RegSetValueExA(key.Get(), "Dir", 0, REG_SZ, reinterpret_cast<const BYTE*>(old.c_str()), 7),
        ERROR_SUCCESS);
    const std::string before = ReadFile(file_);

    // A folder where the temporary file should go makes the write fail.
    fs::create_directories(store.TemporaryPath());
    const std::string changed = "C:\\NEW";
    EXPECT_EQ(RegSetValueExA(key.Get(), "Dir", 0, REG_SZ,
                             reinterpret_cast<const BYTE*>(changed.c_str()), 7),
              ERROR_ACCESS_DENIED);
    EXPECT_EQ(RegDeleteValueA(key.Get(), "Dir"), ERROR_ACCESS_DENIED);
    KeyHolder other;
    EXPECT_EQ(RegCreateKeyExA(HKEY_LOCAL_MACHINE, "Software\\Other", 0, nullptr, 0, KEY_ALL_ACCESS,
                              nullptr, other.Out(), nullptr),
              ERROR_ACCESS_DENIED);
    // None of the three refused changes may have altered a byte of the file.
    EXPECT_EQ(ReadFile(file_), before);
    char buffer[8] = {};
    DWORD size = sizeof buffer;
    ASSERT_EQ(RegQueryValueExA(key.Get(), "Dir", nullptr, nullptr, reinterpret_cast<LPBYTE>(buffer),
                               &size),
              ERROR_SUCCESS);
    EXPECT_EQ(std::string(buffer), old) << "the store stays what the file holds";
    // The key whose creation was refused must not linger in memory either, or the store would show
    // something that a restart loses.
    EXPECT_EQ(RegOpenKeyExA(HKEY_LOCAL_MACHINE, "Software\\Other", 0, KEY_READ, other.Out()),
              ERROR_FILE_NOT_FOUND);

    // With the obstacle gone, the same store and the key opened earlier work again, so a failed
    // write does no lasting harm.
    fs::remove(store.TemporaryPath());
    EXPECT_EQ(RegSetValueExA(key.Get(), "Dir", 0, REG_SZ,
                             reinterpret_cast<const BYTE*>(changed.c_str()), 7),
              ERROR_SUCCESS);
    EXPECT_EQ(FileRegistryStore(file_.string())
                  .Content()
                  .FindValue(RegistryRoot::kLocalMachine, "Software\\Brembic\\NAVO", "Dir")
                  ->data,
              std::string("C:\\NEW\0", 7));
}

TEST_F(FileStore, AMissingOrDamagedFileReadsAsEmpty) {
    const std::string good = EncodeRegistryFile(Sample());
    std::vector<std::pair<std::string, std::string>> damaged = {
        {"empty", ""},
        {"other magic", "TRVKREG2" + good.substr(8)},
        {"trailing byte", good + "x"},
        {"text", "[\\TROVIK]\r\nAdditionalReg=\"trovik.vkz\"\r\n"},
    };
    // Cuts the file at each length from 0 to one byte short, so that no incomplete file passes for
    // a whole one.
    for (std::size_t cut = 0; cut < good.size(); ++cut)
        damaged.push_back({"cut at " + std::to_string(cut), good.substr(0, cut)});
    for (std::size_t at = 0; at < good.size(); at += 7) {
        std::string flipped = good;
        // Flipping this bit in a letter only changes its case, which leaves the layout well
        // formed; it takes the checksum to notice such damage.
        flipped[at] = static_cast<char>(flipped[at] ^ 0x20);
        damaged.push_back({"byte flipped at " + std::to_string(at), flipped});
    }
    // Well-formed apart from a count far beyond the bytes there are.
    std::string counted = good.substr(0, good.size() - 4);
    // Together, low byte first, the four bytes make 0x7FFFFFFF, or 2147483647. Such a count must
    // be refused, not used to reserve memory or to read on past the end.
    counted[8] = '\xFF';
    counted[9] = '\xFF';
    counted[10] = '\xFF';
    counted[11] = '\x7F';
    RegistryContent parsed;
    // Parsing the sound bytes first leaves keys in parsed, so the checks in the loop also show
    // that a failed parse empties its output.
    ASSERT_TRUE(ParseRegistryFile(good, &parsed));
    damaged.push_back({"huge count", counted + good.substr(good.size() - 4)});

    fs::create_directories(file_.parent_path());
    for (const auto& [what, bytes] : damaged) {
        SCOPED_TRACE(what);
        EXPECT_FALSE(ParseRegistryFile(bytes, &parsed));
        EXPECT_TRUE(parsed.Keys().empty());
        WriteFile(file_, bytes);
        // The store reports no error for a damaged file; it simply starts without keys, as it does
        // when the file is missing.
        FileRegistryStore store(file_.string());
        EXPECT_TRUE(store.Content().Keys().empty());
    }
    EXPECT_TRUE(
        FileRegistryStore((folder_ / "missing" / "registry").string()).Content().Keys().empty());

    // The next change replaces a damaged file with a sound one.
    WriteFile(file_, "garbage");
    FileRegistryStore store(file_.string());
    ASSERT_EQ(store.SetValue(RegistryRoot::kLocalMachine, "K", "V", REG_SZ, "1"), ERROR_SUCCESS);
    EXPECT_TRUE(ParseRegistryFile(ReadFile(file_), &parsed));
}

TEST_F(FileStore, AFileWrittenBeforeStillLoads) {
    // Two keys as an earlier build wrote them, checksum and all.
    const std::string stored(
        "\x54\x52\x56\x4B\x52\x45\x47\x31\x02\x00\x00\x00\x01\x14\x00\x00\x00\x53\x6F\x66"
        "\x74\x77\x61\x72\x65\x5C\x54\x72\x6F\x76\x69\x6B\x5C\x5A\x61\x62\x61\x01\x00\x00"
        "\x00\x02\x00\x00\x00\x30\x30\x01\x00\x00\x00\x04\x00\x00\x00\x4F\x6C\x61\x00\x02"
        "\x0F\x00\x00\x00\x53\x6F\x66\x74\x77\x61\x72\x65\x5C\x54\x72\x6F\x76\x69\x6B\x01"
        "\x00\x00\x00\x04\x00\x00\x00\x50\x61\x74\x68\x01\x00\x00\x00\x07\x00\x00\x00\x43"
        "\x3A\x5C\x47\x52\x59\x00\x37\xE5\x7B\x8D",
        110);
    fs::create_directories(file_.parent_path());
    // The round-trip tests write and read with the same code, so a change made to both sides would
    // slip past them. These fixed bytes fail the test if the format moves away from files that
    // users already have.
    WriteFile(file_, stored);
    FileRegistryStore store(file_.string());
    // FindValue returns pointers into this object, so it has to live as long as score and path are
    // used.
    const RegistryContent content = store.Content();
    const RegistryStoreValue* score =
        content.FindValue(RegistryRoot::kCurrentUser, "Software\\Trovik\\Zaba", "00");
    // The pointer is null when the value is not found, so this must stop the test before the data
    // is read.
    ASSERT_NE(score, nullptr);
    EXPECT_EQ(score->data, std::string("Ola\0", 4));
    const RegistryStoreValue* path =
        content.FindValue(RegistryRoot::kLocalMachine, "Software\\Trovik", "Path");
    ASSERT_NE(path, nullptr);
    EXPECT_EQ(path->data, std::string("C:\\GRY\0", 7));
    // Written again, the same content gives the same bytes.
    EXPECT_EQ(EncodeRegistryFile(content), stored);
    // The checksum is the common CRC-32: its check value, and nothing for no bytes.
    EXPECT_EQ(RegistryFileChecksum("123456789"), 0xCBF43926u);
    EXPECT_EQ(RegistryFileChecksum(""), 0u);
}

TEST(RegistryFile, ItsPlaceComesFromTheEnvironment) {
    // TROVIK_DATA_DIR comes first, then XDG_DATA_HOME if it is absolute, then .local/share below
    // HOME. A slash at the end of the first is not doubled, and the trovik folder is added only
    // for the other two.
    const struct {
        std::optional<std::string> trovik, xdg, home;
        std::string expected;
    } cases[] = {
        {"/srv/trovik", "/x", "/home/u", "/srv/trovik/registry"},
        {"/srv/trovik/", std::nullopt, "/home/u", "/srv/trovik/registry"},
        {std::nullopt, "/x/share", "/home/u", "/x/share/trovik/registry"},
        {std::nullopt, "relative", "/home/u", "/home/u/.local/share/trovik/registry"},
        {std::nullopt, std::nullopt, "/home/u", "/home/u/.local/share/trovik/registry"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.expected);
        // The three settings last for one turn of the loop, so no case sees the variables of the
        // one before.
        ScopedEnv trovik("TROVIK_DATA_DIR", c.trovik), xdg("XDG_DATA_HOME", c.xdg),
            home("HOME", c.home);
        EXPECT_EQ(RegistryFilePath(), c.expected);
    }
    // A relative TROVIK_DATA_DIR is taken from the current folder, whereas a relative
    // XDG_DATA_HOME is passed over.
    ScopedEnv trovik("TROVIK_DATA_DIR", std::string("rel"));
    EXPECT_EQ(RegistryFilePath(), (fs::current_path() / "rel" / "registry").string());
}

TEST(RegistryFile, TheProgramUsesTheFileInItsDataFolder) {
    // The cast gives null if the current store is of another type, which the next line catches
    // before Path is called.
    auto* store = dynamic_cast<FileRegistryStore*>(&CurrentRegistryStore());
    ASSERT_NE(store, nullptr);
    EXPECT_EQ(store->Path(), RegistryFilePath());
    MemoryRegistryStore memory;
    {
        ScopedRegistryStore scoped(&memory);
        EXPECT_EQ(&CurrentRegistryStore(), &memory);
    }
    // The end of the scope brings back the very same store object, not a new one on the same file.
    EXPECT_EQ(&CurrentRegistryStore(), store);
}

}  // namespace

// A test starts in an empty folder of its own, without the registry file that
// an earlier test or an earlier run wrote; run twice, this fails if anything
// it writes survives.
TEST(FreshTestFolders, ATestStartsWithoutTheRegistryFileThatEarlierRunsWrote) {
    EXPECT_TRUE(fs::is_empty(fs::current_path()));
    EXPECT_FALSE(fs::exists(RegistryFilePath()));
    // This has to wait until the checks above are done, because the folder may lie inside the one
    // that must be empty.
    fs::create_directories(fs::path(RegistryFilePath()).parent_path());
    FileRegistryStore store(RegistryFilePath());
    // An empty optional means that the value is not there; the store is asked before the write
    // below puts it in.
    EXPECT_TRUE(store.Value(RegistryRoot::kLocalMachine, "Software\\Brembic\\NAVO", "Path") ==
                std::nullopt);
    ASSERT_EQ(store.SetValue(RegistryRoot::kLocalMachine, "Software\\Brembic\\NAVO", "Path", REG_SZ,
                             "C:\\GRY"),
              static_cast<DWORD>(ERROR_SUCCESS));
    EXPECT_TRUE(fs::exists(RegistryFilePath()));
}
