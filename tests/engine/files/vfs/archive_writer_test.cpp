/*
 * Checks ArchiveWriter from three sides: which additions it refuses, how it sizes slot tables, and
 * how it packs a folder from disk. Results are judged by return values, by reading words of the
 * built bytes at offsets from ArchiveLayout, and by opening the written file with OpenArchive.
 */
#include "tools/archive/archive_writer.h"

#include <gtest/gtest.h>

#include "engine/files/archive_file_system.h"
#include "tests/engine/files/vfs/vfs_fixtures.h"

namespace {

// A refused call leaves the writer usable, as the final Build shows. SetSlotCount accepts 1 for a
// folder with one entry; the lack of a free slot is only noticed by Build, which then returns no
// bytes.
TEST(ArchiveWriter, RefusesWhatTheFormatCannotHold) {
    ArchiveWriter writer;
    EXPECT_TRUE(writer.AddFile("A\\B", "x"));
    EXPECT_FALSE(writer.AddFile("A\\B", "again"));  // a name already present
    EXPECT_FALSE(writer.AddFile("A\\B\\C", "x"));   // a file on the way
    EXPECT_FALSE(writer.AddDirectory("A"));         // already there
    EXPECT_FALSE(writer.AddFile("A\\\\C", "x"));    // an empty component
    EXPECT_FALSE(writer.AddFile("", "x"));
    EXPECT_FALSE(writer.SetSlotCount("NONE", 7));
    EXPECT_FALSE(writer.SetSlotCount("A", 0));
    // A table must keep a free slot.
    EXPECT_TRUE(writer.SetSlotCount("A", 1));
    EXPECT_TRUE(writer.Build().empty());
    EXPECT_TRUE(writer.SetSlotCount("A", 2));
    EXPECT_FALSE(writer.Build().empty());
}

TEST(ArchiveWriter, DefaultTablesKeepAFreeSlotInEveryProbe) {
    // Even an empty folder needs a slot, since the start slot is the hash modulo the slot count.
    for (size_t n : {0u, 1u, 2u, 10u, 999u, 1500u}) {
        const uint32_t slots = ArchiveWriter::DefaultSlotCount(n);
        EXPECT_GT(slots, n) << n;
    }
    // A large folder: every name is found and the table has free slots left.
    ArchiveWriter writer;
    for (int i = 0; i < 1500; ++i)
        ASSERT_TRUE(writer.AddFile("BIG\\F" + std::to_string(i), std::to_string(i)));
    ArchiveLayout layout;
    const Bytes bytes = writer.Build(&layout);
    const uint32_t record = layout.directories.at("BIG");
    const uint32_t slots = LoadArchiveWord(&bytes[record + 4]);
    EXPECT_EQ(LoadArchiveWord(&bytes[record]), 1500u);
    uint32_t used = 0;
    for (uint32_t s = 0; s < slots; ++s) {
        // The first word of the record is the entry count; here the occupied slots are counted
        // independently and must agree with it.
        used += LoadArchiveWord(&bytes[record + kArchiveRecordHead + kArchiveSlotSize * s + 4]) !=
                kArchiveSlotFree;
    }
    EXPECT_EQ(used, 1500u);
    EXPECT_LT(used, slots);

    TempFolder folder;
    folder.Write("big.pak", bytes);
    auto archive = OpenArchive((folder.WindowsPath() + "\\big.pak").c_str(), 100, 0);
    ASSERT_NE(archive, nullptr);
    for (int i = 0; i < 1500; i += 7) {
        auto s = archive->OpenRead(("BIG\\F" + std::to_string(i)).c_str(), kOpenRead);
        ASSERT_NE(s, nullptr) << i;
        const Bytes got = ReadBySync(*s, 16);
        EXPECT_EQ(std::string(got.begin(), got.end()), std::to_string(i));
    }
}

TEST(ArchiveWriter, PackingAFolderUpperCasesNamesAndRefusesCollisions) {
    TempFolder tree;
    // The name is UTF-8. The 'd' is written as \x64 because a plain d would be read as part of the
    // preceding hex escape.
    tree.Write("Gfx/\xC5\x81\xC3\xB3\x64\xC5\xBA.bmp", PatternBytes(10, 1));  // "Łódź.bmp"
    ArchiveWriter writer;
    std::string error;
    ASSERT_TRUE(AddFolderToArchive(writer, tree.Path(), &error)) << error;
    TempFolder out;
    ASSERT_TRUE(writer.WriteTo(out.Path() / "a.pak", &error)) << error;
    auto archive = OpenArchive((out.WindowsPath() + "\\a.pak").c_str(), 100, 0);
    ASSERT_NE(archive, nullptr);
    EXPECT_NE(archive->OpenRead("GFX\\\xA3\xD3"
                                "D\x8F.BMP",
                                kOpenRead),
              nullptr);  // Windows-1250 "ŁÓDŹ.BMP"

    // Both paths become GFX\X.TXT once upper-cased, so packing must fail and give a message.
    tree.Write("gfx/x.txt", {});
    tree.Write("GFX/X.TXT", {});
    ArchiveWriter colliding;
    EXPECT_FALSE(AddFolderToArchive(colliding, tree.Path(), &error));
    EXPECT_FALSE(error.empty());
}

}  // namespace
