/*
 * Runs the Win32 registry calls against stores held in memory and checks their error codes, sizes,
 * stored bytes and access rules. A store is put in place through ScopedRegistryStore, and the Reg*
 * calls then reach it without taking it as an argument. Most tests create or open a key through a
 * KeyHolder, write with SetText or RegSetValueExA, and read back with Query or Enumerate. The
 * fixture tests start from an empty writable store, while the later ones use a read-only store and
 * the shell folder key derived from the environment.
 */
#include "platform/registry/winreg.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "platform/files/paths.h"
#include "platform/registry/registry_store.h"
#include "platform/registry/shell_folders.h"
#include "tests/platform/registry/key_holder.h"
#include "tests/support/scoped_env.h"

namespace {

// The result points into the string, so the string must outlive the registry call that reads it.
const BYTE* Bytes(const std::string& s) { return reinterpret_cast<const BYTE*>(s.data()); }

// Stores the text with its terminating zero, hence the size plus one: "seven" is written as 6
// bytes. Reading one byte past size() is valid because std::string keeps a zero there.
LONG SetText(HKEY key, const char* name, const std::string& text) {
    return RegSetValueExA(key, name, 0, REG_SZ, Bytes(text), static_cast<DWORD>(text.size() + 1));
}

// The value's type and bytes, or the error as the type with no bytes.
struct Read {
    // Tests that expect a failure look at this field; when the size request fails, type is 0 and
    // data is empty.
    LONG result;
    DWORD type;
    std::string data;
};

// Reads a value in two calls: the first passes no buffer and learns the size, the second fills a
// string of that size. The caller needs no guess about the length, and embedded zeros survive
// because the size is carried along.
Read Query(HKEY key, const char* name) {
    DWORD size = 0, type = 0;
    LONG r = RegQueryValueExA(key, name, nullptr, &type, nullptr, &size);
    // Without a size there is nothing to allocate, so a missing value or a bad handle ends here
    // with its own error code.
    if (r != ERROR_SUCCESS) return {r, 0, {}};
    std::string data(size, '\0');
    r = RegQueryValueExA(key, name, nullptr, &type, reinterpret_cast<LPBYTE>(data.data()), &size);
    // The second call writes the size back, and the string is trimmed to what was reported.
    data.resize(size);
    return {r, type, data};
}

// Gives each test its own empty store, so keys made in one test cannot show up in another.
class Winreg : public testing::Test {
  protected:
    // Declared before scoped_, which holds its address: members are destroyed in reverse order, so
    // the store outlives the scope that points to it.
    MemoryRegistryStore store_;
    ScopedRegistryStore scoped_{&store_};
};

TEST_F(Winreg, CreatingAKeyMakesTheKeysAboveItAndOpensWhatExists) {
    KeyHolder key;
    EXPECT_EQ(
        RegOpenKeyExA(HKEY_LOCAL_MACHINE, "Software\\Brembic\\NAVO", 0, KEY_ALL_ACCESS, key.Out()),
        ERROR_FILE_NOT_FOUND);
    // A failed open leaves no handle behind, and the same holder can take the next result.
    EXPECT_EQ(key.Get(), nullptr);

    DWORD how = 0;
    // Three levels are missing below Software at most, and one call makes the whole path; the
    // disposition describes the last key.
    ASSERT_EQ(RegCreateKeyExA(HKEY_LOCAL_MACHINE, "Software\\Brembic\\NAVO\\Puzzle", 0, nullptr, 0,
                              KEY_ALL_ACCESS, nullptr, key.Out(), &how),
              ERROR_SUCCESS);
    EXPECT_NE(key.Get(), nullptr);
    EXPECT_EQ(how, REG_CREATED_NEW_KEY);

    // The parent describes the installed copy; it exists now, without values.
    KeyHolder parent;
    ASSERT_EQ(RegOpenKeyExA(HKEY_LOCAL_MACHINE, "Software\\Brembic\\NAVO", 0, KEY_ALL_ACCESS,
                            parent.Out()),
              ERROR_SUCCESS);
    EXPECT_EQ(Query(parent.Get(), "Path").result, ERROR_FILE_NOT_FOUND);

    KeyHolder again;
    // Creating the same path again is an open, and how changes from the created value it still
    // holds to the opened one.
    ASSERT_EQ(RegCreateKeyExA(HKEY_LOCAL_MACHINE, "Software\\Brembic\\NAVO\\Puzzle", 0, nullptr, 0,
                              KEY_ALL_ACCESS, nullptr, again.Out(), &how),
              ERROR_SUCCESS);
    EXPECT_EQ(how, REG_OPENED_EXISTING_KEY);

    // The roots are separate stores of keys.
    KeyHolder user;
    EXPECT_EQ(RegOpenKeyExA(HKEY_CURRENT_USER, "Software\\Brembic", 0, KEY_READ, user.Out()),
              ERROR_FILE_NOT_FOUND);
}

TEST_F(Winreg, ValuesRoundTripWithTheirTypesAndBytes) {
    // One key holds every case, which is what lets the loops below check the values side by side.
    KeyHolder key;
    ASSERT_EQ(RegCreateKeyExA(HKEY_LOCAL_MACHINE, "Software\\Brembic\\NAVO", 0, nullptr, 0,
                              KEY_ALL_ACCESS, nullptr, key.Out(), nullptr),
              ERROR_SUCCESS);
    // Four different bytes, so a lost or swapped byte would show. Both the written and the
    // expected bytes come from this variable's memory, so the host's byte order does not matter.
    const DWORD number = 0x01020304;
    // Lengths are given explicitly because the data holds zeros that would end a plain literal:
    // the path has 24 characters and a zero, so 25. The "Ala" literal is split after \xB1, since
    // the hex escape would otherwise take in the digits 42. The null name stands for the key's
    // default value.
    const struct {
        const char* name;
        DWORD type;
        std::string data;
    } cases[] = {
        {"Path", REG_SZ, std::string("C:\\GRY\\TROVIK\\trovik.exe\0", 25)},
        {"00", REG_SZ,
         std::string("Ala\xB1"
                     "42\0",
                     7)},
        {"Count", REG_DWORD, std::string(reinterpret_cast<const char*>(&number), 4)},
        {"Blob", REG_BINARY, std::string("\0\xFF\x01\0", 4)},
        {"Empty", REG_SZ, std::string()},
        {nullptr, REG_SZ, std::string("default\0", 8)},
    };
    // Everything is written before anything is read, so the second loop also shows that no value
    // overwrote another.
    for (const auto& c : cases) {
        ASSERT_EQ(RegSetValueExA(key.Get(), c.name, 0, c.type, Bytes(c.data),
                                 static_cast<DWORD>(c.data.size())),
                  ERROR_SUCCESS);
    }
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name ? c.name : "(default)");
        const Read r = Query(key.Get(), c.name);
        EXPECT_EQ(r.result, ERROR_SUCCESS);
        EXPECT_EQ(r.type, c.type);
        // The comparison covers length and bytes, so "Empty" must come back with no bytes, not
        // with a lone zero.
        EXPECT_EQ(r.data, c.data);
    }
    // A value set again is replaced, type and all.
    ASSERT_EQ(SetText(key.Get(), "Count", "seven"), ERROR_SUCCESS);
    // "Count" was a 4-byte number until now; the new type and the 6 bytes of "seven" must both
    // replace the old ones.
    EXPECT_EQ(Query(key.Get(), "Count").type, REG_SZ);
    EXPECT_EQ(Query(key.Get(), "Count").data, std::string("seven\0", 6));
    EXPECT_EQ(Query(key.Get(), "Missing").result, ERROR_FILE_NOT_FOUND);
    // Three bytes are announced but no data is given, so the call is refused. A null pointer is
    // accepted when the size is 0.
    EXPECT_EQ(RegSetValueExA(key.Get(), "Bad", 0, REG_SZ, nullptr, 3), ERROR_INVALID_PARAMETER);
}

TEST_F(Winreg, QuerySizesAndTooSmallBuffers) {
    KeyHolder key;
    ASSERT_EQ(RegCreateKeyExA(HKEY_LOCAL_MACHINE, "Software\\Brembic\\NAVO\\Zaba", 0, nullptr, 0,
                              KEY_ALL_ACCESS, nullptr, key.Out(), nullptr),
              ERROR_SUCCESS);
    ASSERT_EQ(SetText(key.Get(), "00",
                      "Ola\xB1"
                      "3"),
              ERROR_SUCCESS);  // 6 bytes with the zero
    // Null data with size 0 is valid and creates a value without bytes, which differs from a value
    // that is missing.
    ASSERT_EQ(RegSetValueExA(key.Get(), "01", 0, REG_SZ, nullptr, 0), ERROR_SUCCESS);

    // One call to RegQueryValueExA: buffer tells whether a data pointer is passed, size_in is what
    // the caller claims to have, and size_out is what the size variable must hold afterwards.
    struct Case {
        const char* name;
        bool buffer;
        DWORD size_in;
        LONG result;
        DWORD size_out;
        const char* contents;  // the 8-byte buffer afterwards
    };
    // The stored value needs 6 bytes, so a claim of 6 or 8 succeeds and a claim of 5 fails but
    // still reports 6, which lets the caller retry with enough room. For the missing "02" the size
    // stays as it was passed in: 8 remains 8.
    const Case cases[] = {
        {"00", false, 0, ERROR_SUCCESS, 6, "xxxxxxxx"},  // size asked without a buffer
        {"00", true, 8, ERROR_SUCCESS, 6,
         "Ola\xB1"
         "3\0xx"},
        {"00", true, 6, ERROR_SUCCESS, 6,
         "Ola\xB1"
         "3\0xx"},
        {"00", true, 5, ERROR_MORE_DATA, 6, "xxxxxxxx"},  // too small: untouched
        {"00", true, 0, ERROR_MORE_DATA, 6, "xxxxxxxx"},
        {"01", false, 0, ERROR_SUCCESS, 0, "xxxxxxxx"},  // an empty row
        {"01", true, 8, ERROR_SUCCESS, 0, "xxxxxxxx"},
        {"02", false, 0, ERROR_FILE_NOT_FOUND, 0, "xxxxxxxx"},
        {"02", true, 8, ERROR_FILE_NOT_FOUND, 8, "xxxxxxxx"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << c.name << " buffer " << c.buffer << " size " << c.size_in);
        char buffer[8];
        // The fill shows which bytes the call wrote. After a successful read of 6 bytes into 8,
        // the last two must still be x, so nothing is padded or cleared.
        std::memset(buffer, 'x', sizeof buffer);
        // The call writes to the size, so it works on a copy and the table stays constant.
        DWORD size = c.size_in;
        EXPECT_EQ(RegQueryValueExA(key.Get(), c.name, nullptr, nullptr,
                                   c.buffer ? reinterpret_cast<LPBYTE>(buffer) : nullptr, &size),
                  c.result);
        EXPECT_EQ(size, c.size_out);
        // Both strings are built with a length of 8, otherwise the zero inside the value would
        // hide the bytes after it.
        EXPECT_EQ(std::string(buffer, 8), std::string(c.contents, 8));
    }
    char buffer[8];
    // A buffer of unknown length cannot be filled, so leaving out the size is an error once a
    // buffer is given.
    EXPECT_EQ(RegQueryValueExA(key.Get(), "00", nullptr, nullptr, reinterpret_cast<LPBYTE>(buffer),
                               nullptr),
              ERROR_INVALID_PARAMETER);
    // Only asking whether the value is there.
    EXPECT_EQ(RegQueryValueExA(key.Get(), "00", nullptr, nullptr, nullptr, nullptr), ERROR_SUCCESS);
}

TEST_F(Winreg, KeyPathsAndValueNamesIgnoreCaseInTheCodePage) {
    KeyHolder key;
    // "Wyniki\Łódź" and the value "Ząb"; then the same in other cases.
    ASSERT_EQ(RegCreateKeyExA(HKEY_LOCAL_MACHINE,
                              "Software\\Wyniki\\\xA3\xF3"
                              "d\x9F",
                              0, nullptr, 0, KEY_ALL_ACCESS, nullptr, key.Out(), nullptr),
              ERROR_SUCCESS);
    // The name is stored as written here, with a capital Z and a small \xB9; later lookups and
    // writes spell it differently.
    ASSERT_EQ(SetText(key.Get(),
                      "Z\xB9"
                      "b",
                      "1"),
              ERROR_SUCCESS);

    // The bytes are Windows-1250, where \xA3 and \xB3 are the two cases of one letter, as are \xD3
    // and \xF3, and \x8F and \x9F. Folding that covers just A to Z would leave these pairs
    // different and the opens would fail.
    const char* spellings[] = {
        "SOFTWARE\\WYNIKI\\\xA3\xD3"
        "D\x8F",
        "software\\wyniki\\\xB3\xF3"
        "d\x9F",
        "\\Software\\\\Wyniki\\\xB3\xD3"
        "d\x8F\\",  // extra separators are dropped
    };
    for (const char* spelling : spellings) {
        SCOPED_TRACE(spelling);
        KeyHolder other;
        ASSERT_EQ(RegOpenKeyExA(HKEY_LOCAL_MACHINE, spelling, 0, KEY_ALL_ACCESS, other.Out()),
                  ERROR_SUCCESS);
        // \xA5 is the capital of \xB9, so the value name has to fold by the same code page as the
        // path.
        EXPECT_EQ(Query(other.Get(),
                        "Z\xA5"
                        "B")
                      .data,
                  std::string("1\0", 2));
        EXPECT_EQ(Query(other.Get(),
                        "z\xB9"
                        "b")
                      .result,
                  ERROR_SUCCESS);
    }
    // Letters that do not fold into each other stay apart: "L" is not "Ł".
    KeyHolder other;
    EXPECT_EQ(RegOpenKeyExA(HKEY_LOCAL_MACHINE, "Software\\Wyniki\\Lodz", 0, KEY_READ, other.Out()),
              ERROR_FILE_NOT_FOUND);
    // Setting a value under another spelling replaces it and keeps the first spelling.
    ASSERT_EQ(SetText(key.Get(),
                      "Z\xA5"
                      "B",
                      "2"),
              ERROR_SUCCESS);
    // Taken after the write under the other spelling, so it shows both what was replaced and which
    // spelling was kept.
    const RegistryContent content = store_.Content();
    // The path has three levels but yields one entry, so the keys above it, made along the way,
    // are not listed.
    ASSERT_EQ(content.Keys().size(), 1u);
    EXPECT_EQ(content.Keys()[0].path,
              "Software\\Wyniki\\\xA3\xF3"
              "d\x9F");
    // A second entry here would mean that the differently spelled name had been added as a new
    // value.
    ASSERT_EQ(content.Keys()[0].values.size(), 1u);
    EXPECT_EQ(content.Keys()[0].values[0].name,
              "Z\xB9"
              "b");
    EXPECT_EQ(content.Keys()[0].values[0].data, std::string("2\0", 2));
}

TEST_F(Winreg, SubKeysOpenRelativeToAnOpenKey) {
    // The holders stand for the upper key, the key opened relative to it, and that same key opened
    // by its full path.
    KeyHolder brembic, table, same;
    ASSERT_EQ(RegCreateKeyExA(HKEY_LOCAL_MACHINE, "Software\\Brembic", 0, nullptr, 0,
                              KEY_ALL_ACCESS, nullptr, brembic.Out(), nullptr),
              ERROR_SUCCESS);
    // The path is resolved below the handle, and the missing level in between is created just as
    // it is below a root.
    ASSERT_EQ(RegCreateKeyExA(brembic.Get(), "NAVO\\Animki", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr,
                              table.Out(), nullptr),
              ERROR_SUCCESS);
    ASSERT_EQ(SetText(table.Get(), "00", "x"), ERROR_SUCCESS);
    ASSERT_EQ(RegOpenKeyExA(HKEY_LOCAL_MACHINE, "Software\\Brembic\\NAVO\\Animki", 0, KEY_READ,
                            same.Out()),
              ERROR_SUCCESS);
    // The value was set through the relative handle, so finding it here proves that both handles
    // lead to one key.
    EXPECT_EQ(Query(same.Get(), "00").result, ERROR_SUCCESS);
    // A null or empty subkey opens the key behind the handle itself. The cast gives both list
    // elements the type const char*; with a bare nullptr the list's type could not be deduced.
    for (const char* sub : {static_cast<const char*>(nullptr), ""}) {
        KeyHolder itself;
        ASSERT_EQ(RegOpenKeyExA(table.Get(), sub, 0, KEY_READ, itself.Out()), ERROR_SUCCESS);
        EXPECT_EQ(Query(itself.Get(), "00").result, ERROR_SUCCESS);
    }
}

// One enumerated value. The defaulted comparison lets a test compare whole lists, order included.
struct Listed {
    std::string name;
    DWORD type;
    std::string data;
    friend bool operator==(const Listed&, const Listed&) = default;
};

// Collects the values by counting the index up until the call reports that there are no more
// items. Names must fit in 63 characters plus a zero and data in 256 bytes; a longer value fails
// the test.
std::vector<Listed> Enumerate(HKEY key) {
    std::vector<Listed> out;
    for (DWORD i = 0;; ++i) {
        char name[64];
        // Set anew on each round because the call overwrites them with the actual sizes; a short
        // value would otherwise shrink the room for the next one.
        DWORD nameSize = sizeof name, type = 0, dataSize = 256;
        char data[256];
        const LONG r = RegEnumValueA(key, i, name, &nameSize, nullptr, &type,
                                     reinterpret_cast<LPBYTE>(data), &dataSize);
        if (r == ERROR_NO_MORE_ITEMS) break;
        EXPECT_EQ(r, ERROR_SUCCESS);
        // Ends the loop on an unexpected error, which might otherwise repeat for every index. An
        // ASSERT cannot be used here, as it returns without a value and the function returns a
        // vector.
        if (r != ERROR_SUCCESS) break;
        // On success the reported name length leaves out the terminating zero.
        EXPECT_EQ(nameSize, std::strlen(name));
        out.push_back({name, type, std::string(data, dataSize)});
    }
    return out;
}

TEST_F(Winreg, EnumerationFollowsTheOrderValuesWereFirstSet) {
    KeyHolder key;
    ASSERT_EQ(RegCreateKeyExA(HKEY_LOCAL_MACHINE, "Software\\Brembic\\NAVO\\Puzzle", 0, nullptr, 0,
                              KEY_ALL_ACCESS, nullptr, key.Out(), nullptr),
              ERROR_SUCCESS);
    // A key without values ends the enumeration at index 0, without an error.
    EXPECT_TRUE(Enumerate(key.Get()).empty());
    ASSERT_EQ(SetText(key.Get(), "b", "1"), ERROR_SUCCESS);
    ASSERT_EQ(SetText(key.Get(), "a", "2"), ERROR_SUCCESS);
    ASSERT_EQ(SetText(key.Get(), "c", "3"), ERROR_SUCCESS);
    ASSERT_EQ(SetText(key.Get(), "B", "4"), ERROR_SUCCESS);  // keeps its place
    ASSERT_EQ(RegDeleteValueA(key.Get(), "A"), ERROR_SUCCESS);
    ASSERT_EQ(SetText(key.Get(), "a", "5"), ERROR_SUCCESS);  // comes back last
    // After b, a, c are set, writing "B" changes the first value to 4 in place and keeps the name
    // "b". Deleting "A" removes "a", and setting it again appends it, which gives b, c, a.
    const std::vector<Listed> expected = {
        {"b", REG_SZ, std::string("4\0", 2)},
        {"c", REG_SZ, std::string("3\0", 2)},
        {"a", REG_SZ, std::string("5\0", 2)},
    };
    EXPECT_EQ(Enumerate(key.Get()), expected);
    EXPECT_EQ(RegDeleteValueA(key.Get(), "a"), ERROR_SUCCESS);
    // Deleting is not idempotent: the second attempt reports that the value is gone.
    EXPECT_EQ(RegDeleteValueA(key.Get(), "a"), ERROR_FILE_NOT_FOUND);
}

TEST_F(Winreg, EnumerationReportsTheSizesItNeeds) {
    KeyHolder key;
    ASSERT_EQ(RegCreateKeyExA(HKEY_CURRENT_USER, "Software\\Test", 0, nullptr, 0, KEY_ALL_ACCESS,
                              nullptr, key.Out(), nullptr),
              ERROR_SUCCESS);
    ASSERT_EQ(SetText(key.Get(), "Name", "0123456789"), ERROR_SUCCESS);  // 11 bytes

    char name[8], data[16];
    // "Name" needs 5 characters with its zero, so a size of 4 is one short, while the data buffer
    // is large enough.
    DWORD nameSize = 4, dataSize = sizeof data, type = 0;
    EXPECT_EQ(RegEnumValueA(key.Get(), 0, name, &nameSize, nullptr, &type,
                            reinterpret_cast<LPBYTE>(data), &dataSize),
              ERROR_MORE_DATA)
        << "four characters leave no room for the zero";
    // On failure the needed size counts the zero, so it can be used directly for the next attempt.
    EXPECT_EQ(nameSize, 5u);

    nameSize = 5;
    // Now the name fits and the data is one byte short: 10 of 11. The error is the same as for a
    // short name, so the caller has to look at the sizes.
    dataSize = 10;
    EXPECT_EQ(RegEnumValueA(key.Get(), 0, name, &nameSize, nullptr, &type,
                            reinterpret_cast<LPBYTE>(data), &dataSize),
              ERROR_MORE_DATA);
    EXPECT_EQ(dataSize, 11u);

    nameSize = 5;
    // The incoming size is 0, yet the call succeeds, because it is not checked when there is no
    // data buffer.
    dataSize = 0;
    EXPECT_EQ(RegEnumValueA(key.Get(), 0, name, &nameSize, nullptr, &type, nullptr, &dataSize),
              ERROR_SUCCESS)
        << "without a data buffer the size is reported";
    EXPECT_EQ(std::string(name), "Name");
    // On success the length excludes the zero, so the same name gives 4 here and 5 in the failed
    // call above.
    EXPECT_EQ(nameSize, 4u);
    EXPECT_EQ(dataSize, 11u);
    EXPECT_EQ(type, REG_SZ);

    // Reset because the previous call left 4 in it, and the size is meant to be sufficient when
    // the index is past the end.
    nameSize = 5;
    EXPECT_EQ(RegEnumValueA(key.Get(), 1, name, &nameSize, nullptr, nullptr, nullptr, nullptr),
              ERROR_NO_MORE_ITEMS);
    // The index is valid again, so the error comes from the missing name buffer, which is required
    // even though the data may be left out.
    EXPECT_EQ(RegEnumValueA(key.Get(), 0, nullptr, &nameSize, nullptr, nullptr, nullptr, nullptr),
              ERROR_INVALID_PARAMETER);
}

TEST_F(Winreg, AKeyOpenedForReadingCannotChange) {
    // Two handles to one key: the access asked for belongs to the handle, so the first can write
    // and the second cannot.
    KeyHolder created, reader;
    ASSERT_EQ(RegCreateKeyExA(HKEY_LOCAL_MACHINE, "Software\\Brembic\\NAVO", 0, nullptr, 0,
                              KEY_ALL_ACCESS, nullptr, created.Out(), nullptr),
              ERROR_SUCCESS);
    ASSERT_EQ(SetText(created.Get(), "Dir", "C:\\GRY"), ERROR_SUCCESS);
    ASSERT_EQ(
        RegOpenKeyExA(HKEY_LOCAL_MACHINE, "Software\\Brembic\\NAVO", 0, KEY_READ, reader.Out()),
        ERROR_SUCCESS);
    EXPECT_EQ(SetText(reader.Get(), "Dir", "C:\\"), ERROR_ACCESS_DENIED);
    EXPECT_EQ(RegDeleteValueA(reader.Get(), "Dir"), ERROR_ACCESS_DENIED);
    // Read after both refused calls, which proves that neither the write nor the delete took
    // effect.
    EXPECT_EQ(Query(reader.Get(), "Dir").data, std::string("C:\\GRY\0", 7));
}

TEST_F(Winreg, HandlesAreCheckedAndClosedOnce) {
    KeyHolder holder;
    // A plain handle and not a holder, because the test closes it itself and then closes it again.
    HKEY key = nullptr;
    ASSERT_EQ(RegCreateKeyExA(HKEY_LOCAL_MACHINE, "Software\\X", 0, nullptr, 0, KEY_ALL_ACCESS,
                              nullptr, &key, nullptr),
              ERROR_SUCCESS);
    EXPECT_EQ(RegCloseKey(key), ERROR_SUCCESS);
    // The handle's value is unchanged but no longer refers to an open key, and the call detects
    // that.
    EXPECT_EQ(RegCloseKey(key), ERROR_INVALID_HANDLE);
    // The predefined roots are not opened by the caller, yet closing one counts as success.
    EXPECT_EQ(RegCloseKey(HKEY_LOCAL_MACHINE), ERROR_SUCCESS);
    EXPECT_EQ(RegCloseKey(nullptr), ERROR_INVALID_HANDLE);
    EXPECT_EQ(RegOpenKeyExA(nullptr, "Software", 0, KEY_READ, holder.Out()), ERROR_INVALID_HANDLE);
    // The root is valid here, so the error is about the missing place for the result.
    EXPECT_EQ(RegOpenKeyExA(HKEY_LOCAL_MACHINE, "Software", 0, KEY_READ, nullptr),
              ERROR_INVALID_PARAMETER);
    EXPECT_EQ(Query(nullptr, "x").result, ERROR_INVALID_HANDLE);
    EXPECT_EQ(SetText(nullptr, "x", "y"), ERROR_INVALID_HANDLE);
}

// Builds the content afresh on each call, so one copy can fill the store and another can serve as
// the untouched reference. The path is 17 characters plus a zero, hence 18.
RegistryContent InstalledCopy() {
    RegistryContent content;
    content.SetValue(RegistryRoot::kLocalMachine, "Software\\Brembic\\NAVO", "Path", REG_SZ,
                     std::string("C:\\GRY\\trovik.exe\0", 18));
    return content;
}

TEST(WinregReadOnly, KeysOpenForReadingOnlyAndNothingChanges) {
    // The store is declared before the scope that points to it, so it is destroyed after it.
    ReadOnlyRegistryStore store(InstalledCopy());
    ScopedRegistryStore scoped(&store);

    KeyHolder key;
    // Access is judged when the key is opened: asking for more than reading fails at once, even
    // though nothing is written.
    EXPECT_EQ(
        RegOpenKeyExA(HKEY_LOCAL_MACHINE, "Software\\Brembic\\NAVO", 0, KEY_ALL_ACCESS, key.Out()),
        ERROR_ACCESS_DENIED)
        << "no full access";
    EXPECT_EQ(key.Get(), nullptr);
    ASSERT_EQ(RegOpenKeyExA(HKEY_LOCAL_MACHINE, "Software\\Brembic\\NAVO", 0, KEY_READ, key.Out()),
              ERROR_SUCCESS);
    EXPECT_EQ(Query(key.Get(), "Path").data, std::string("C:\\GRY\\trovik.exe\0", 18));

    KeyHolder created;
    DWORD how = 0;
    // The key does not exist and cannot be made.
    EXPECT_EQ(RegCreateKeyExA(HKEY_LOCAL_MACHINE, "Software\\Brembic\\NAVO\\Puzzle", 0, nullptr, 0,
                              KEY_ALL_ACCESS, nullptr, created.Out(), &how),
              ERROR_ACCESS_DENIED);
    // The key exists this time, so the refusal comes from the requested full access and not from a
    // need to create anything.
    EXPECT_EQ(RegCreateKeyExA(HKEY_LOCAL_MACHINE, "Software\\Brembic\\NAVO", 0, nullptr, 0,
                              KEY_ALL_ACCESS, nullptr, created.Out(), &how),
              ERROR_ACCESS_DENIED);
    // With read access the create call acts as an open for a key that exists, so code that uses it
    // just to reach a key still works.
    ASSERT_EQ(RegCreateKeyExA(HKEY_LOCAL_MACHINE, "Software\\Brembic\\NAVO", 0, nullptr, 0,
                              KEY_READ, nullptr, created.Out(), &how),
              ERROR_SUCCESS);
    EXPECT_EQ(how, REG_OPENED_EXISTING_KEY);
    // Even the roots, which are always open, cannot be written.
    EXPECT_EQ(SetText(HKEY_LOCAL_MACHINE, "x", "y"), ERROR_ACCESS_DENIED);
    // Compares the whole content, so it also catches a change made by one of the refused calls.
    EXPECT_EQ(store.Content(), InstalledCopy());
}

TEST(WinregShellFolders, PersonalIsTheDocumentsFolder) {
    ReadOnlyRegistryStore store;  // the system's key answers under any account
    ScopedRegistryStore scoped(&store);
    // The expected value is computed from the same folder lookup, so the test does not depend on
    // the account's home. The appended zero is part of the stored value.
    const std::string expected = WindowsPathOfLinux(DocumentsFolder()) + '\0';
    ASSERT_EQ(expected.substr(0, 3), "C:\\");

    KeyHolder key;
    // Full access is granted here although the store is read-only, unlike for the installed copy's
    // key. Writing is refused later, by SetText below.
    ASSERT_EQ(RegOpenKeyExA(HKEY_CURRENT_USER, kShellFoldersKey, 0, KEY_ALL_ACCESS, key.Out()),
              ERROR_SUCCESS);
    // The folder's Windows path and its zero have to fit in 200 bytes.
    char buffer[200] = {};
    DWORD size = sizeof buffer, type = 0;
    ASSERT_EQ(RegQueryValueExA(key.Get(), "Personal", nullptr, &type,
                               reinterpret_cast<LPBYTE>(buffer), &size),
              ERROR_SUCCESS);
    EXPECT_EQ(type, REG_SZ);
    EXPECT_EQ(std::string(buffer, size), expected);
    // "Personal" must be the only value, so enumeration and direct lookup agree on what the key
    // holds.
    EXPECT_EQ(Enumerate(key.Get()), (std::vector<Listed>{{"Personal", REG_SZ, expected}}));
    EXPECT_EQ(Query(key.Get(), "AppData").result, ERROR_FILE_NOT_FOUND);
    EXPECT_EQ(SetText(key.Get(), "Personal", "C:\\"), ERROR_ACCESS_DENIED);

    // The key is found in any case, and the keys above it exist.
    KeyHolder above, spelled, machine;
    EXPECT_EQ(RegOpenKeyExA(HKEY_CURRENT_USER, "Software\\Microsoft", 0, KEY_READ, above.Out()),
              ERROR_SUCCESS);
    EXPECT_EQ(RegOpenKeyExA(HKEY_CURRENT_USER,
                            "SOFTWARE\\MICROSOFT\\WINDOWS\\CURRENTVERSION\\EXPLORER\\SHELL FOLDERS",
                            0, KEY_READ, spelled.Out()),
              ERROR_SUCCESS);
    EXPECT_EQ(Query(spelled.Get(), "PERSONAL").data, expected);
    // The key belongs to the current user's root; the same path under the machine root must not
    // exist.
    EXPECT_EQ(RegOpenKeyExA(HKEY_LOCAL_MACHINE, kShellFoldersKey, 0, KEY_READ, machine.Out()),
              ERROR_FILE_NOT_FOUND);
}

TEST(WinregShellFolders, TheDocumentsFolderComesFromTheEnvironment) {
    // The first variable wins over the second, which wins over the home folder with "Documents"
    // added. A trailing slash is dropped, so "/srv/docs/" gives "/srv/docs". An absent optional
    // stands for a variable that is not set.
    const struct {
        std::optional<std::string> trovik, xdg, home;
        std::string expected;
    } cases[] = {
        {"/srv/docs", "/x/docs", "/home/u", "/srv/docs"},
        {"/srv/docs/", std::nullopt, "/home/u", "/srv/docs"},
        {std::nullopt, "/x/docs", "/home/u", "/x/docs"},
        {std::nullopt, "relative/docs", "/home/u", "/home/u/Documents"},  // XDG ignores it
        {std::nullopt, std::nullopt, "/home/u", "/home/u/Documents"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.expected);
        // The variables change with each row, so the lookup has to read them on every call; a
        // result kept from the first row would fail at the third.
        ScopedEnv trovik("TROVIK_DOCUMENTS_DIR", c.trovik), xdg("XDG_DOCUMENTS_DIR", c.xdg),
            home("HOME", c.home);
        EXPECT_EQ(DocumentsFolder(), c.expected);
    }
    // With a name that is not ASCII the Windows path is in the code page.
    ScopedEnv trovik("TROVIK_DOCUMENTS_DIR", std::string("/home/u/Dokumenty \xC5\x81\xC3\xB3"
                                                         "d\xC5\xBA"));
    EXPECT_EQ(ShellFolderValue("Personal")->data, std::string("C:\\home\\u\\Dokumenty \xA3\xF3"
                                                              "d\x9F") +
                                                      '\0');
}

}  // namespace
