#pragma once
// High-score tables kept in the Windows registry: one REG_SZ value per row
// ("00" .. "09") under HKEY_LOCAL_MACHINE "Software\Brembic\" + the
// program's internal name + "\" + the table name, holding the name, the byte
// 0xB1 and the score in decimal. Nothing is cached: every row operation goes
// to the registry at once, so two tables of one name see each other's rows.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/config/ref_counted.h"
#include "engine/config/strings.h"
#include "platform/registry/winreg.h"
#include "platform/version/winver.h"

class Registry;

// Rows are read into a 100-byte buffer: a row's text is at most 99 bytes.
constexpr int kScoreRowTextLimit = 99;
constexpr char kScoreSeparator = static_cast<char>(0xB1);

// The text of a row. A name that would make it pass the limit is cut so
// that the score always fits.
std::string FormatScoreRow(const String& name, int score);
// The last 0xB1 splits the text: the name before it (it may itself hold
// 0xB1), the score after it ("%d"; 0 when no number follows). A text without
// 0xB1 is all name with score 0. The text ends at its first zero byte and
// after the limit.
void ParseScoreRow(std::string_view text, String* name, int* score);

// An open registry key, closed with CloseRegistryKey or when the holder goes.
struct RegistryKeyHolder {
    HKEY key = nullptr;
    RegistryKeyHolder() = default;
    RegistryKeyHolder(const RegistryKeyHolder&) = delete;
    RegistryKeyHolder& operator=(const RegistryKeyHolder&) = delete;
    ~RegistryKeyHolder();
};

// Closes a held key, clears the holder and answers the close's result; 0
// when nothing is held.
int CloseRegistryKey(RegistryKeyHolder& holder);

class ScoreTable : public RefCounted {
  public:
    // Mode 1: points, higher is better; 0: times in ms, lower is better;
    // any other mode only fills empty rows. Opens the key, or creates it
    // and writes the default rows (names from config).
    ScoreTable(Registry& config, int rowCount, const String& tableName, int mode);

    bool RowEmpty(int i);
    // An empty row gives an empty name and -1.
    void ReadRow(int i, String* name, int* score);
    int ValueAt(int i);
    void WriteRow(int i, const String& name, int score);
    // The row the score now stands in, written with an empty name; -1 when
    // it did not enter the table, when it is negative (no result) and when
    // the table has no key.
    int Insert(int score);
    void SetName(int i, const String& name);
    void AddRow(const String& name, int score);
    // Moves rows down to free row i; the last row of a full table is lost.
    void ShiftDown(int i);

    int RowCount() const { return rowCount_; }
    int Mode() const { return mode_; }
    const String& Name() const { return name_; }
    bool HasKey() const { return key_.key != nullptr; }
    // "Software\Brembic\<internal name>\<table name>"; empty without an
    // internal name.
    const std::string& KeyPath() const { return keyPath_; }

  private:
    void WriteDefaultRows(Registry& config);

    int rowCount_;
    int mode_;
    String name_;
    std::string keyPath_;
    RegistryKeyHolder key_;
};

// "\TROVIK\TEXT\Names", else seven built-in first names.
int DefaultNameCount(Registry& config);
// Entry k (taken round the list when k passes its end).
String DefaultName(Registry& config, int k);

// A file's version block with its fixed part and translation table.
struct VersionInfoRecord {
    VersionInfoRecord() = default;
    VersionInfoRecord(const VersionInfoRecord&) = delete;
    VersionInfoRecord& operator=(const VersionInfoRecord&) = delete;
    // The pointers stay with the moved block.
    VersionInfoRecord(VersionInfoRecord&&) = default;
    VersionInfoRecord& operator=(VersionInfoRecord&&) = default;

    std::vector<std::uint8_t> block;
    const VS_FIXEDFILEINFO* fixed = nullptr;
    const WORD* translations = nullptr;  // language, code page pairs
    int translationCount = 0;
};

// An empty record when the file has no version block.
VersionInfoRecord ReadVersionInfo(const char* fileName);
// The text of "\StringFileInfo\%04x%04x\<key>" for that translation; null
// when there is none.
const char* VersionString(const VersionInfoRecord& record, int translation, const char* key);
