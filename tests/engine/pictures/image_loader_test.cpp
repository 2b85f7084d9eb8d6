/*
 * Checks how a picture name leads to files and to a reader, with tiny valid files of each kind.
 * The main evidence is the fake file system's list of opened names, which holds every attempt in
 * order and in upper case, whether or not the file exists. LoadPictureSurface and LoadPictureInto
 * are run on the same names, since both must search alike. A PictureFiles object has to live
 * through the loads that need files, and making a new one for each case starts the list empty.
 */
#include "engine/pictures/image_loader.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/engine/pictures/picture_fixtures.h"

namespace {

using Names = std::vector<std::string>;

Bytes SmallBmp() {
    return WriteBmp({2, 2, 24}, [](int x, int y) { return x == y ? 0xFFFFFFu : 0u; });
}

Bytes SmallPng() {
    // Colour type 2 at 8 bits is RGB, so each row of two pixels needs 6 bytes.
    PngSpec fixture{2, 2, 2, 8};
    return WritePng(fixture, {Bytes(6, 0x80), Bytes(6, 0x20)});
}

Bytes SmallJpeg() { return WriteJpeg(2, 2, 1, false, {10, 20, 30, 40}); }

// Gives a file whose content suits its extension. Anything unknown, such as .gif, gets valid BMP
// content, so a refusal comes from the name and not from bad data. The comparison is
// case-sensitive, so stored names are written in lower case.
Bytes FileFor(const std::string& name) {
    const std::string ext = name.substr(name.rfind('.') + 1);
    if (ext == "png") return SmallPng();
    if (ext == "jpg" || ext == "jpeg") return SmallJpeg();
    return SmallBmp();
}

class Dispatch : public testing::Test {
  protected:
    SoftwareDisplay display_;
};

TEST_F(Dispatch, ANameWithoutExtensionTriesTheFiveInOrder) {
    struct Case {
        Names present;
        bool found;
        Names tried;
    } cases[] = {
        {{"pic.png", "pic.bmp"}, true, {"PIC.JPG", "PIC.JPEG", "PIC.PNG"}},
        {{"pic.dib"}, true, {"PIC.JPG", "PIC.JPEG", "PIC.PNG", "PIC.BMP", "PIC.DIB"}},
        {{"pic.jpeg", "pic.jpg"}, true, {"PIC.JPG"}},
        {{"pic.jpeg", "pic.bmp"}, true, {"PIC.JPG", "PIC.JPEG"}},
        {{"other.png"}, false, {"PIC.JPG", "PIC.JPEG", "PIC.PNG", "PIC.BMP", "PIC.DIB"}},
    };
    for (const Case& c : cases) {
        PictureFiles files;
        for (const std::string& name : c.present) files.Put(name, FileFor(name));
        Surface surface;
        EXPECT_EQ(LoadPictureSurface(surface, display_.Get(), "pic", 0, false), c.found);
        EXPECT_EQ(files.Memory().opened, c.tried);

        // Emptied so that the second function's attempts can be compared with the same list on
        // their own.
        files.Memory().opened.clear();
        Surface existing = display_.MakeSurface(2, 2);
        EXPECT_EQ(LoadPictureInto(existing, "pic"), c.found ? DD_OK : E_FAIL);
        EXPECT_EQ(files.Memory().opened, c.tried);
    }
}

TEST_F(Dispatch, TheExtensionPicksTheReaderWhateverItsCase) {
    struct Case {
        const char* stored;
        const char* asked;
        bool found;
        // An empty list means that the name was turned down before the file system was asked for
        // anything.
        Names tried;
    } cases[] = {
        {"a.jpeg", "A.JPEG", true, {"A.JPEG"}},
        {"a.jpg", "a.JpG", true, {"A.JPG"}},
        {"a.png", "a.PNG", true, {"A.PNG"}},
        {"a.dib", "a.Dib", true, {"A.DIB"}},
        {"a.gif", "a.gif", false, {}},
        {"a.bmp", "a.bmp.old", false, {}},
        // The text after the name's last '.', even inside a folder name.
        {"pic.bmp", "gfx.dir\\pic", false, {}},
    };
    for (const Case& c : cases) {
        PictureFiles files;
        files.Put(c.stored, FileFor(c.stored));
        Surface surface;
        EXPECT_EQ(LoadPictureSurface(surface, display_.Get(), c.asked, 0, false), c.found)
            << c.asked;
        EXPECT_EQ(files.Memory().opened, c.tried) << c.asked;
    }
}

TEST_F(Dispatch, ContentOfAnotherKindFails) {
    // Each file is valid for some reader, just not for the one its extension picks, so a loader
    // that went by content would wrongly succeed.
    PictureFiles files;
    files.Put("pic.png", SmallBmp());
    files.Put("pic.jpg", SmallPng());
    files.Put("pic.bmp", SmallJpeg());
    Surface surface = display_.MakeSurface(2, 2);
    for (const char* name : {"pic.png", "pic.jpg", "pic.bmp"}) {
        Surface made;
        EXPECT_FALSE(LoadPictureSurface(made, display_.Get(), name, 0, false)) << name;
        EXPECT_EQ(LoadPictureInto(surface, name), E_FAIL) << name;
    }
    // Without an extension the search meets all three files, and since none suits its own name it
    // must end in failure as well.
    EXPECT_FALSE(LoadPictureSurface(surface, display_.Get(), "pic", 0, false));
}

// A file that is found but cannot be written into the surface ends the search.
TEST_F(Dispatch, IntoStopsAtTheFirstAnswerThatIsNotAFailedRead) {
    PictureFiles files;
    files.Put("pic.jpg", SmallJpeg());
    files.Put("pic.png", SmallPng());
    Surface empty;
    EXPECT_EQ(LoadPictureInto(empty, "pic"), DDERR_SURFACELOST);
    // The PNG is also there, but a surface that cannot be written would fail with it too, so not
    // even PIC.JPEG is tried.
    EXPECT_EQ(files.Memory().opened, (Names{"PIC.JPG"}));
}

// The names are built in a buffer of 200 characters.
TEST_F(Dispatch, ExtensionsThatDoNotFitTheNameBufferAreSkipped) {
    PictureFiles files;
    // With the terminating zero, 195 + 4 + 1 = 200 characters just fit, while .jpeg needs 201. The
    // one file stored has that longer name, so the load fails, and the other four extensions are
    // still tried.
    const std::string name(195, 'n');
    files.Put(name + ".jpeg", SmallJpeg());
    Surface surface;
    EXPECT_FALSE(LoadPictureSurface(surface, display_.Get(), name.c_str(), 0, false));
    const std::string upper(195, 'N');
    EXPECT_EQ(files.Memory().opened,
              (Names{upper + ".JPG", upper + ".PNG", upper + ".BMP", upper + ".DIB"}));
}

// No PictureFiles is made here, and the destructor of any earlier one has set the global file
// system back to null.
TEST(LoadPicture, WithoutAFileSystemNothingLoads) {
    SoftwareDisplay display;
    Surface surface;
    EXPECT_FALSE(LoadPictureSurface(surface, display.Get(), "pic.bmp", 0, false));
    EXPECT_EQ(LoadPictureInto(surface, "pic.bmp"), E_FAIL);
}

TEST(LoadPicture, ANewSurfaceHasThePictureSizeAndTheCallersCaps) {
    PictureFiles files;
    SoftwareDisplay display;
    // Width and height differ so that a swap of the two would show in the surface description.
    files.Put("wide.bmp", WriteBmp({7, 3, 24}, [](int, int) { return 0x808080u; }));
    Surface surface;
    ASSERT_TRUE(LoadPictureSurface(surface, display.Get(), "wide.bmp", DDSCAPS_SYSTEMMEMORY, true));
    DDSURFACEDESC desc;
    ClearSurfaceDesc(&desc);
    ASSERT_EQ(surface->GetSurfaceDesc(&desc), DD_OK);
    EXPECT_EQ(desc.dwWidth, 7u);
    EXPECT_EQ(desc.dwHeight, 3u);
    EXPECT_NE(desc.ddsCaps.dwCaps & DDSCAPS_OFFSCREENPLAIN, 0u);
    EXPECT_NE(desc.ddsCaps.dwCaps & DDSCAPS_SYSTEMMEMORY, 0u);
}

}  // namespace
