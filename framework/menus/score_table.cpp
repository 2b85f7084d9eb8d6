/*
 * Stores high scores as registry values and keeps them ranked as they are inserted. The ScoreTable
 * constructor finds its key path through the program's version block, opens or creates the key,
 * and seeds a new one with default rows. Insert finds the place for a score, shifts worse rows
 * down and writes the row without a name; SetName or AddRow then supplies the name. FormatScoreRow
 * and ParseScoreRow are the two ends of the row's text form, and a table without a key reads as
 * empty and ignores writes.
 */
#include "framework/menus/score_table.h"

#include <cstdio>
#include <cstring>

#include "engine/config/random.h"
#include "engine/config/registry.h"
#include "platform/crt/scan.h"

namespace {

const char* const kBuiltInNames[] = {"Ania", "Tomek", "Kasia", "Piotrek", "Ola", "Jacek", "Zosia"};
constexpr int kBuiltInNameCount = 7;

// Two digits with a leading zero, so row 3 is the value "03". Reading and writing both go through
// here and so agree on the name.
std::string RowName(int i) {
    char name[16];
    std::snprintf(name, sizeof name, "%02d", i);
    return name;
}

}  // namespace

std::string FormatScoreRow(const String& name, int score) {
    const std::string tail = kScoreSeparator + std::to_string(score);
    std::string text = name.Str();
    // The row is written as a C string, so a zero byte inside the name would hide the separator
    // and score after it.
    if (const size_t zero = text.find('\0'); zero != std::string::npos) text.resize(zero);
    // For score 3599990 the tail is one separator and seven digits, 8 bytes, which leaves 99 - 8 =
    // 91 bytes for the name.
    const size_t room = static_cast<size_t>(kScoreRowTextLimit) - tail.size();
    if (text.size() > room) text.resize(room);
    return text + tail;
}

void ParseScoreRow(std::string_view text, String* name, int* score) {
    if (const size_t zero = text.find('\0'); zero != std::string_view::npos) text = text.substr(0, zero);
    if (text.size() > static_cast<size_t>(kScoreRowTextLimit)) text = text.substr(0, kScoreRowTextLimit);
    // Searching from the end is what lets a name contain the separator, since the score written
    // after the last one is plain decimal.
    const size_t split = text.rfind(kScoreSeparator);
    if (split == std::string_view::npos) {
        *name = String(text);
        *score = 0;
        return;
    }
    *name = String(text.substr(0, split));
    std::vector<ScanValue> values;
    const ScanResult scanned = ScanText(text.substr(split + 1), "%d", &values);
    *score = scanned.converted == 1 && !values.empty() ? static_cast<int>(values[0].integer) : 0;
}

RegistryKeyHolder::~RegistryKeyHolder() { CloseRegistryKey(*this); }

int CloseRegistryKey(RegistryKeyHolder& holder) {
    if (!holder.key) return 0;
    const LONG result = RegCloseKey(holder.key);
    holder.key = nullptr;
    return static_cast<int>(result);
}

int DefaultNameCount(Registry& config) {
    const int count = static_cast<int>(config.GetList("\\TROVIK\\TEXT\\Names").size());
    return count != 0 ? count : kBuiltInNameCount;
}

String DefaultName(Registry& config, int k) {
    const RegistryValueList names = config.GetList("\\TROVIK\\TEXT\\Names");
    // A negative k becomes 0 and a large one wraps: with the built-in names, k = 9 gives 9 % 7 =
    // 2, "Kasia".
    if (k < 0) k = 0;
    if (names.empty()) return String(kBuiltInNames[k % kBuiltInNameCount]);
    return NodeAsString(names[static_cast<size_t>(k) % names.size()].get(), "");
}

VersionInfoRecord ReadVersionInfo(const char* fileName) {
    VersionInfoRecord record;
    DWORD handle = 0;
    const DWORD size = GetFileVersionInfoSizeA(fileName, &handle);
    if (size == 0) return record;
    record.block.resize(size);
    if (!GetFileVersionInfoA(fileName, handle, size, record.block.data())) {
        record.block.clear();
        return record;
    }
    LPVOID at = nullptr;
    UINT length = 0;
    // The fixed part and the translation table are pointers into record.block, not copies, so the
    // block must not be resized or changed while they are in use.
    if (VerQueryValueA(record.block.data(), "\\", &at, &length) && length >= sizeof(VS_FIXEDFILEINFO)) {
        record.fixed = static_cast<const VS_FIXEDFILEINFO*>(at);
    }
    if (VerQueryValueA(record.block.data(), "\\VarFileInfo\\Translation", &at, &length)) {
        record.translations = static_cast<const WORD*>(at);
        // Each translation is two WORDs, a language and a code page, hence 4 bytes per entry.
        record.translationCount = static_cast<int>(length / 4);
    }
    return record;
}

const char* VersionString(const VersionInfoRecord& record, int translation, const char* key) {
    if (record.block.empty() || !record.translations || translation < 0 ||
        translation >= record.translationCount || !key) {
        return nullptr;
    }
    WORD pair[2];
    // Entry n starts 2 * n WORDs into the table. A pair 0x0409, 0x04b0 with key "InternalName"
    // asks for "\StringFileInfo\040904b0\InternalName". The answer points into the record's block
    // and lasts as long as that does.
    std::memcpy(pair, record.translations + 2 * translation, sizeof pair);
    char query[256];
    std::snprintf(query, sizeof query, "\\StringFileInfo\\%04x%04x\\%s", pair[0], pair[1], key);
    LPVOID at = nullptr;
    UINT length = 0;
    if (!VerQueryValueA(record.block.data(), query, &at, &length) || length == 0) return nullptr;
    return static_cast<const char*>(at);
}

ScoreTable::ScoreTable(Registry& config, int rowCount, const String& tableName, int mode)
    : rowCount_(rowCount), mode_(mode), name_(tableName) {
    {
        // internalName points into info's block, so the path is assembled as an owned string
        // before this scope ends.
        const VersionInfoRecord info = ReadVersionInfo("trovik.exe");
        const char* internalName = VersionString(info, 0, "InternalName");
        if (internalName && *internalName) {
            keyPath_ = std::string("Software\\Brembic\\") + internalName + "\\" + tableName.Str();
        }
    }
    if (keyPath_.empty()) return;
    // A key that opens keeps the rows it has, even if there are none. Default rows are written
    // after the create call below succeeds.
    if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, keyPath_.c_str(), 0, KEY_ALL_ACCESS, &key_.key) == ERROR_SUCCESS) {
        return;
    }
    key_.key = nullptr;
    DWORD disposition = 0;
    if (RegCreateKeyExA(HKEY_LOCAL_MACHINE, keyPath_.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key_.key,
                        &disposition) != ERROR_SUCCESS) {
        key_.key = nullptr;
        return;
    }
    WriteDefaultRows(config);
}

// Needs the key open, since AddRow goes through Insert, which refuses without one.
void ScoreTable::WriteDefaultRows(Registry& config) {
    const int n = DefaultNameCount(config);
    if (mode_ == 1) {
        AddRow(DefaultName(config, 1), 3);
        AddRow(DefaultName(config, RandomInt(n - 1)), 2);
        AddRow(DefaultName(config, RandomInt(n - 1)), 1);
        return;
    }
    for (int i = 0; i < 2; ++i) {
        const int k = RandomInt(n - 1);
        // Times are whole hundredths just about an hour long, so real results beat them easily. A
        // random 1234 gives (360000 - 1234) * 10 = 3587660 ms, shown as 59:47:66. Insert puts the
        // two in order, whichever is drawn first.
        const int t = (360000 - RandomInt(5000)) * 10;
        AddRow(DefaultName(config, k), t);
    }
}

bool ScoreTable::RowEmpty(int i) {
    if (!key_.key) return true;
    DWORD size = 0;
    // Passing no buffer asks for the size alone. A value that exists with zero bytes counts as
    // empty too.
    const LONG result = RegQueryValueExA(key_.key, RowName(i).c_str(), nullptr, nullptr, nullptr, &size);
    return result != ERROR_SUCCESS || size == 0;
}

void ScoreTable::ReadRow(int i, String* name, int* score) {
    *name = String();
    *score = -1;
    if (RowEmpty(i)) return;
    const std::string valueName = RowName(i);
    DWORD size = 0;
    if (RegQueryValueExA(key_.key, valueName.c_str(), nullptr, nullptr, nullptr, &size) != ERROR_SUCCESS) return;
    // The whole value, so that a row made longer outside the program still
    // reads (cut at the row limit) instead of as nothing.
    std::string data(size, '\0');
    DWORD type = 0;
    // If the value has grown since its size was asked, this call fails and the row reads as empty
    // with -1.
    if (RegQueryValueExA(key_.key, valueName.c_str(), nullptr, &type, reinterpret_cast<LPBYTE>(data.data()), &size) !=
        ERROR_SUCCESS) {
        return;
    }
    data.resize(size);
    ParseScoreRow(data, name, score);
}

int ScoreTable::ValueAt(int i) {
    String name;
    int score = -1;
    ReadRow(i, &name, &score);
    return score;
}

void ScoreTable::WriteRow(int i, const String& name, int score) {
    if (!key_.key || i < 0 || i >= rowCount_) return;
    const std::string text = FormatScoreRow(name, score);
    // The size includes the terminating zero, as REG_SZ data requires.
    RegSetValueExA(key_.key, RowName(i).c_str(), 0, REG_SZ, reinterpret_cast<const BYTE*>(text.c_str()),
                   static_cast<DWORD>(text.size() + 1));
}

int ScoreTable::Insert(int score) {
    // A negative score is no result (a game without a clock gives -1, which
    // is also what an empty row reads as).
    if (!key_.key || score < 0) return -1;
    int row = -1;
    for (int i = 0; i < rowCount_; ++i) {
        if (RowEmpty(i)) {
            row = i;
            break;
        }
        const int held = ValueAt(i);
        // The comparison is strict, so a tie goes below the earlier result. With points 3, 2, 1
        // and a new 2, rows 0 and 1 stay and the new score takes row 2, pushing the 1 down.
        if ((mode_ == 0 && score < held) || (mode_ == 1 && held < score)) {
            ShiftDown(i);
            row = i;
            break;
        }
    }
    if (row < 0) return -1;
    WriteRow(row, String(), score);
    return row;
}

// An empty row keeps no name: it would become a row with the score -1.
void ScoreTable::SetName(int i, const String& name) {
    if (!RowEmpty(i)) WriteRow(i, name, ValueAt(i));
}

void ScoreTable::AddRow(const String& name, int score) {
    // Insert has already written the row with an empty name; the second write fills the name in.
    const int row = Insert(score);
    if (row >= 0) WriteRow(row, name, score);
}

void ScoreTable::ShiftDown(int i) {
    // The last row has nowhere to move, so it is left for the caller to overwrite.
    if (i < 0 || i >= rowCount_ - 1) return;
    int j = rowCount_ - 2;
    while (j > i && RowEmpty(j)) --j;
    // Copies from the bottom up, because going down from i would overwrite rows not yet moved.
    // With ten rows, 0 to 2 filled and i = 1, j falls from 8 to 2, then row 2 goes to 3 and row 1
    // to 2. Row i keeps its old text until the caller writes it.
    for (int k = j; k >= i; --k) {
        if (RowEmpty(k)) continue;
        String name;
        int score = -1;
        ReadRow(k, &name, &score);
        WriteRow(k + 1, name, score);
    }
}
