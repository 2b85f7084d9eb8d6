/*
 * Makes the inputs and the expected results for the picture tests. The three writers turn specs or
 * samples into file bytes, PictureFiles serves those bytes through the global file system, and
 * SoftwareDisplay supplies surfaces that ReadSurface copies out for comparison. Expected pixels
 * come from simple code kept apart from the loaders, or from the JPEG library's own decoding. The
 * PNG writer and the JPEG decoder leave by longjmp on an error, so their working data belongs to
 * the calling function, which cleans up before it throws.
 */
#include "tests/engine/pictures/picture_fixtures.h"

#include <png.h>

#include <algorithm>
#include <cctype>
#include <csetjmp>
#include <cstdio>
// clang-format off
#include <jpeglib.h>  // after <cstdio>: it needs FILE and size_t
// clang-format on
#include <cstring>
#include <stdexcept>

#include "engine/files/stream.h"
#include "tests/support/bytes_stream.h"

namespace {


constexpr char kRoot[] = "C:\\PICTURES\\";

// A path below the fixture's folder, in upper case.
std::string Relative(const char* path) {
    std::string s = path;
    // The cast to unsigned char is needed because toupper is undefined for negative values other
    // than EOF, which a plain char may hold.
    for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    // The prefix is removed only at the very start, and sizeof less 1 leaves out the terminating
    // zero. So "C:\\Pictures\\a.bmp" and "a.bmp" both become the key "A.BMP".
    if (s.rfind(kRoot, 0) == 0) s.erase(0, sizeof kRoot - 1);
    return s;
}

// BMP fields are stored low byte first. Bits above the lower 16 are dropped.
void PutWord(Bytes& b, uint32_t v) {
    b.push_back(static_cast<uint8_t>(v));
    b.push_back(static_cast<uint8_t>(v >> 8));
}
void PutDword(Bytes& b, uint32_t v) {
    PutWord(b, v & 0xFFFF);
    PutWord(b, v >> 16);
}

// Runs of two or more equal values, literal groups of three or more, and
// single values as runs of one.
Bytes EncodeRleRow(const std::vector<uint8_t>& row, bool four_bit) {
    Bytes out;
    const size_t n = row.size();
    size_t i = 0;
    while (i < n) {
        size_t run = 1;
        while (i + run < n && run < 255 && row[i + run] == row[i]) ++run;
        // A run's count is one byte, hence the limit of 255 above. The last value of a row is
        // written as a run even when it stands alone, because no literal group could follow from
        // it.
        if (run >= 2 || i + 1 >= n) {
            out.push_back(static_cast<uint8_t>(run));
            // In the 4-bit form a run alternates between the two halves of this byte, so both hold
            // the same value, which must be below 16.
            out.push_back(four_bit ? static_cast<uint8_t>((row[i] << 4) | row[i]) : row[i]);
            i += run;
            continue;
        }
        // The group grows while each value differs from the one after it, and so stops before a
        // run. From 4 5 6 7 8 15 15 it takes five values and leaves both 15s for the next pass.
        size_t literal = 1;
        while (i + literal < n && literal < 255 &&
               (i + literal + 1 >= n || row[i + literal] != row[i + literal + 1])) {
            ++literal;
        }
        // After a zero byte, 0, 1 and 2 mean end of line, end of bitmap and a move, so a literal
        // group cannot be shorter than three. Shorter stretches go out one value at a time.
        if (literal < 3) {
            out.push_back(1);
            out.push_back(four_bit ? static_cast<uint8_t>((row[i] << 4) | row[i]) : row[i]);
            ++i;
            continue;
        }
        out.push_back(0);
        out.push_back(static_cast<uint8_t>(literal));
        Bytes data;
        if (four_bit) {
            for (size_t k = 0; k < literal; k += 2) {
                const uint8_t hi = row[i + k];
                // A group of odd length leaves the low half of its last byte unused. The count
                // written before it still gives the number of values, not bytes.
                const uint8_t lo = k + 1 < literal ? row[i + k + 1] : 0;
                data.push_back(static_cast<uint8_t>((hi << 4) | lo));
            }
        } else {
            data.assign(row.begin() + static_cast<long>(i),
                        row.begin() + static_cast<long>(i + literal));
        }
        // Literal data has to end on a 16-bit boundary. Five 4-bit values make 3 bytes and one
        // zero is added; without it a reader would take the next code from the wrong place.
        if (data.size() % 2 != 0) data.push_back(0);
        out.insert(out.end(), data.begin(), data.end());
        i += literal;
    }
    // Two zero bytes end the line. An empty row consists of just these.
    out.push_back(0);
    out.push_back(0);
    return out;
}

}  // namespace

// A second Put under the same name, in whatever case, replaces the data.
void MemoryFileSystem::Put(const std::string& name, Bytes data) {
    files_[Relative(name.c_str())] = std::move(data);
}

std::unique_ptr<Stream> MemoryFileSystem::Open(const char* path, int) {
    const std::string name = Relative(path);
    // Recorded before the lookup, so that names that are not found are listed too; the tests of
    // the search order depend on this.
    opened.push_back(name);
    auto it = files_.find(name);
    if (it == files_.end()) return nullptr;
    // The limit on bytes per read is handed over here, so a test sets max_read before it starts
    // the load.
    return std::make_unique<BytesStream>(it->second, max_read);
}

// The first check looks at the path before it is put into upper case, so the folder has to be
// given as an absolute path with its root in capitals.
bool MemoryFileSystem::IsDirectory(const char* path) {
    // The folder itself and every folder that holds a file.
    if (std::string(path).rfind("C:\\PICTURES", 0) != 0) return false;
    const std::string folder = Relative(path);
    // With a trailing separator the root is cut down to nothing; without one it does not match the
    // prefix and stays whole. Both forms mean the folder itself.
    if (folder.empty() || folder == "C:\\PICTURES") return true;
    // Names sharing a prefix sort together, so the first key at or after "GFX\\" settles whether
    // the folder holds anything. The separator keeps "GFX2\\A.BMP" from counting for "GFX".
    const auto below = files_.lower_bound(folder + "\\");
    return below != files_.end() && below->first.rfind(folder + "\\", 0) == 0;
}

PictureFiles::PictureFiles() {
    auto memory = std::make_unique<MemoryFileSystem>();
    // The plain pointer is taken before ownership moves into the virtual file system, so that
    // tests can still reach the stored files and the list of opened names.
    memory_ = memory.get();
    vfs_ = VirtualFileSystem::VirtualFileSystemWithDisk(std::move(memory), nullptr, nullptr);
    SetTheFileSystem(vfs_.get());
}

// Clears the global pointer while vfs_ still exists, so it does not outlive its target. It does so
// whichever file system is installed, so two of these objects should not overlap.
PictureFiles::~PictureFiles() { SetTheFileSystem(nullptr); }

SoftwareDisplay::SoftwareDisplay() {
    IDirectDraw* first = nullptr;
    if (FAILED(DirectDrawCreate(nullptr, &first, nullptr))) throw std::runtime_error("no display");
    void* second = nullptr;
    const HRESULT result = first->QueryInterface(IID_IDirectDraw2, &second);
    // The second interface holds its own reference, so the first is released on success and
    // failure alike. It has to happen before the throw, since the destructor does not run for an
    // object whose constructor failed.
    first->Release();
    if (FAILED(result)) throw std::runtime_error("no IDirectDraw2");
    direct_draw_ = static_cast<IDirectDraw2*>(second);
}

SoftwareDisplay::~SoftwareDisplay() {
    if (direct_draw_ != nullptr) direct_draw_->Release();
}

Surface SoftwareDisplay::MakeSurface(int width, int height) const {
    DDSURFACEDESC desc;
    InitSurfaceDesc(&desc, DDSCAPS_OFFSCREENPLAIN);
    // DirectDraw reads the width and height only when these flags say that the fields are filled
    // in.
    desc.dwFlags |= DDSD_WIDTH | DDSD_HEIGHT;
    desc.dwWidth = static_cast<DWORD>(width);
    desc.dwHeight = static_cast<DWORD>(height);
    Surface surface;
    if (FAILED(Surface::Create(&desc, &surface, direct_draw_, false))) {
        throw std::runtime_error("no surface");
    }
    return surface;
}

// Returns the pixels row by row from the top, with the surface's padding removed. An empty surface
// or a failed lock returns the result before any size or pixels are filled in, so comparing it
// with a real picture fails.
SurfacePixels ReadSurface(const Surface& surface) {
    SurfacePixels out;
    if (!surface) return out;
    DDSURFACEDESC desc;
    ClearSurfaceDesc(&desc);
    if (FAILED(surface->Lock(nullptr, &desc, DDLOCK_WAIT | DDLOCK_READONLY, nullptr))) return out;
    out.width = static_cast<int>(desc.dwWidth);
    out.height = static_cast<int>(desc.dwHeight);
    const int bytes = static_cast<int>(desc.ddpfPixelFormat.dwRGBBitCount) / 8;
    const auto* base = static_cast<const uint8_t*>(desc.lpSurface);
    for (int y = 0; y < out.height; ++y) {
        for (int x = 0; x < out.width; ++x) {
            uint32_t v = 0;
            // Rows are lPitch bytes apart, which can be more than the width times the pixel size.
            // On a little-endian machine the copied bytes land in the low end of v, and zeroing v
            // first keeps the rest clear for 16-bit pixels.
            std::memcpy(&v, base + static_cast<ptrdiff_t>(y) * desc.lPitch + x * bytes, bytes);
            out.pixels.push_back(v);
        }
    }
    surface->Unlock(desc.lpSurface);
    return out;
}

// Converts one pixel bit by bit, lining up the top bits of each pair of masks, so that loaders can
// be compared with something simple. Extra source bits are dropped without rounding. A wider
// destination channel goes on reading below the source mask: from 5-5-5 to 5-6-5 the lowest green
// bit is bit 4 of the value, so 0x0010 becomes 0x0030.
uint32_t ReferenceConvert(uint32_t value, const PixelLayout& source,
                          const PixelLayout& destination) {
    uint32_t out = 0;
    auto channel = [&](uint32_t to, uint32_t from) {
        // An absent destination channel must leave here, because the search for its top bit would
        // never find one. For the same reason the source mask has to be nonzero whenever the
        // destination's is.
        if (to == 0) return;
        int to_top = 31;
        while ((to >> to_top & 1) == 0) --to_top;
        int from_top = 31;
        while ((from >> from_top & 1) == 0) --from_top;
        for (int k = 0; to_top - k >= 0 && (to >> (to_top - k) & 1) != 0; ++k) {
            const int bit = from_top - k;
            // Positions below bit 0 count as zero, so a channel at the bottom of the source is
            // filled up with zeros when it widens.
            if (bit >= 0 && (value >> bit & 1) != 0) out |= 1u << (to_top - k);
        }
    };
    channel(destination.red, source.red);
    channel(destination.green, source.green);
    channel(destination.blue, source.blue);
    // A source without alpha lends its red bits instead, which also keeps a zero mask out of the
    // search above.
    channel(destination.alpha, source.alpha != 0 ? source.alpha : source.red);
    return out;
}

DDPIXELFORMAT FormatOf(const PixelLayout& layout) {
    DDPIXELFORMAT format;
    format.dwFlags = DDPF_RGB | (layout.alpha != 0 ? DDPF_ALPHAPIXELS : 0);
    format.dwRGBBitCount = static_cast<DWORD>(layout.bits);
    format.dwRBitMask = layout.red;
    format.dwGBitMask = layout.green;
    format.dwBBitMask = layout.blue;
    format.dwRGBAlphaBitMask = layout.alpha;
    return format;
}

RgbImage MakeImage(int width, int height, const std::function<uint32_t(int x, int y)>& colour) {
    RgbImage image{width, height, {}};
    for (int y = 0; y < height; ++y) {
        // The top byte is cleared, so images compare equal whatever a colour function leaves
        // there.
        for (int x = 0; x < width; ++x) image.pixels.push_back(colour(x, y) & 0xFFFFFF);
    }
    return image;
}

// Each channel changes at its own rate across and down, so shifted rows or swapped channels show
// up. Pixel (1, 1) is red 48, green 15, blue 97, or 0x300F61. Green goes below zero further right,
// and the conversion to unsigned wraps it: at (20, 0), -5 becomes 251.
RgbImage PatternImage(int width, int height) {
    return MakeImage(width, height, [](int x, int y) {
        const uint32_t r = static_cast<uint32_t>(x * 37 + y * 11) & 0xFF;
        const uint32_t g = static_cast<uint32_t>(255 - x * 13 + y * 29) & 0xFF;
        const uint32_t b = static_cast<uint32_t>(x * y * 7 + 90) & 0xFF;
        return (r << 16) | (g << 8) | b;
    });
}

// Drops the low 3, 2 and 3 bits of the channels: 0x300F61 becomes 0x306C.
SurfacePixels To565(const RgbImage& image) {
    SurfacePixels out{image.width, image.height, {}};
    for (uint32_t c : image.pixels) {
        const uint32_t r = (c >> 16) & 0xFF, g = (c >> 8) & 0xFF, b = c & 0xFF;
        out.pixels.push_back(((r >> 3) << 11) | ((g >> 2) << 5) | (b >> 3));
    }
    return out;
}

// Writes the pixel data first, because the headers state its size. The raw function is asked for
// picture positions with y = 0 at the top.
Bytes WriteBmp(const BmpSpec& fixture, const std::function<uint32_t(int x, int y)>& raw) {
    const bool rle = fixture.compression == 1 || fixture.compression == 2;
    // Rows are rounded up to whole bytes and then to a multiple of four: 13 pixels at 4 bits need
    // 52 bits, so 7 bytes, so 8.
    const size_t stride =
        ((static_cast<size_t>(fixture.width) * fixture.bits + 7) / 8 + 3) & ~size_t{3};
    Bytes pixels;
    for (int row = 0; row < fixture.height; ++row) {
        // A bottom-up file begins with the picture's last row: with a height of 6, file row 0 is y
        // = 5.
        const int y = fixture.top_down ? row : fixture.height - 1 - row;
        if (rle) {
            std::vector<uint8_t> indexes;
            for (int x = 0; x < fixture.width; ++x)
                indexes.push_back(static_cast<uint8_t>(raw(x, y)));
            const Bytes codes = EncodeRleRow(indexes, fixture.compression == 2);
            pixels.insert(pixels.end(), codes.begin(), codes.end());
            continue;
        }
        Bytes line(stride, 0);
        for (int x = 0; x < fixture.width; ++x) {
            const uint32_t v = raw(x, y);
            switch (fixture.bits) {
                case 1:
                    // The leftmost pixel is the highest bit of the byte, and below, the left one
                    // of a pair takes the high half.
                    line[x / 8] |= static_cast<uint8_t>((v & 1) << (7 - x % 8));
                    break;
                case 4:
                    line[x / 2] |= static_cast<uint8_t>((v & 15) << (x % 2 == 0 ? 4 : 0));
                    break;
                default:
                    for (int k = 0; k < fixture.bits / 8; ++k) {
                        // Whole-byte pixels are written low byte first, so 0xRRGGBB is stored as
                        // blue, green, red.
                        line[static_cast<size_t>(x) * (fixture.bits / 8) + k] =
                            static_cast<uint8_t>(v >> (8 * k));
                    }
            }
        }
        pixels.insert(pixels.end(), line.begin(), line.end());
    }
    // The bytes 0 and 1 end the bitmap. They follow the last row's own end-of-line code.
    if (rle) {
        pixels.push_back(0);
        pixels.push_back(1);
    }

    Bytes header;
    PutDword(header, fixture.header_size);
    PutDword(header, static_cast<uint32_t>(fixture.width));
    // A negative height is how the format marks rows stored from the top down.
    PutDword(header, static_cast<uint32_t>(fixture.top_down ? -fixture.height : fixture.height));
    PutWord(header, 1);
    PutWord(header, static_cast<uint32_t>(fixture.bits));
    PutDword(header, fixture.compression);
    PutDword(header, static_cast<uint32_t>(pixels.size()));
    PutDword(header, 2835);
    PutDword(header, 2835);
    PutDword(header, fixture.clr_used);
    PutDword(header, 0);
    // Longer headers have room for the masks right after the first 40 bytes, and the remainder is
    // filled with zeros. They are written there whatever the compression. A 40-byte header is
    // instead followed by three masks, and only for compression 3.
    if (fixture.header_size > 40) {
        for (uint32_t m : fixture.masks) PutDword(header, m);
        header.resize(fixture.header_size, 0);
    } else if (fixture.compression == 3) {
        for (int i = 0; i < 3; ++i) PutDword(header, fixture.masks[i]);
    }
    // Written low byte first, 0xRRGGBB gives the table's order of blue, green, red and a zero.
    for (uint32_t c : fixture.palette) PutDword(header, c);

    Bytes file = {'B', 'M'};
    PutDword(file, static_cast<uint32_t>(14 + header.size() + pixels.size()));
    PutDword(file, 0);
    // Pixels start after the file header and all that header holds by now, which includes separate
    // masks and the palette. A 40-byte header with 16 colours gives 14 + 40 + 64 = 118.
    PutDword(file, static_cast<uint32_t>(14 + header.size()));
    file.insert(file.end(), header.begin(), header.end());
    file.insert(file.end(), pixels.begin(), pixels.end());
    return file;
}

namespace {

void WriteToBytes(png_structp png, png_bytep data, size_t length) {
    auto* out = static_cast<Bytes*>(png_get_io_ptr(png));
    out->insert(out->end(), data, data + length);
}

// A callback is passed because libpng falls back on its own flush when given null, and that one
// takes the io pointer for a FILE.
void FlushNothing(png_structp) {}

}  // namespace

namespace {

struct PngWriting {
    const PngSpec* fixture;
    std::vector<png_color> palette;
    // These point into the rows given to WritePng and own nothing, so those rows must stay in
    // place until writing ends.
    std::vector<png_bytep> rows;
    png_color_16 grey{};
    Bytes out;
};

// Everything the library may jump out of lives in w.
bool WritePngSteps(png_structp png, png_infop info, PngWriting* w) {
    // An error inside the library comes back here with a nonzero value. The jump runs no
    // destructors, so this function must not gain locals that need one.
    if (setjmp(png_jmpbuf(png))) return false;
    const PngSpec& fixture = *w->fixture;
    png_set_write_fn(png, &w->out, WriteToBytes, FlushNothing);
    png_set_IHDR(png, info, static_cast<png_uint_32>(fixture.width),
                 static_cast<png_uint_32>(fixture.height), fixture.bit_depth, fixture.colour_type,
                 fixture.interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    if (!w->palette.empty()) {
        png_set_PLTE(png, info, w->palette.data(), static_cast<int>(w->palette.size()));
    }
    if (!fixture.trns.empty()) {
        png_set_tRNS(png, info, fixture.trns.data(), static_cast<int>(fixture.trns.size()),
                     nullptr);
    }
    // A negative trns_grey means no transparent grey. Like the palette, it has to be set before
    // png_write_info, which writes out these chunks.
    if (fixture.trns_grey >= 0) png_set_tRNS(png, info, nullptr, 0, &w->grey);
    png_write_info(png, info);
    if (fixture.interlaced) png_set_interlace_handling(png);
    png_write_image(png, w->rows.data());
    png_write_end(png, nullptr);
    return true;
}

}  // namespace

Bytes WritePng(const PngSpec& fixture, const std::vector<Bytes>& rows) {
    auto w = std::make_unique<PngWriting>();
    w->fixture = &fixture;
    for (uint32_t c : fixture.palette) {
        w->palette.push_back({static_cast<png_byte>(c >> 16), static_cast<png_byte>(c >> 8),
                              static_cast<png_byte>(c)});
    }
    // The library's type has no const, but writing only reads the rows.
    for (const Bytes& row : rows) w->rows.push_back(const_cast<png_bytep>(row.data()));
    if (fixture.trns_grey >= 0) w->grey.gray = static_cast<png_uint_16>(fixture.trns_grey);
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    const bool ok = WritePngSteps(png, info, w.get());
    // Done before the result is looked at, so the library's memory is freed on failure too.
    png_destroy_write_struct(&png, &info);
    if (!ok) throw std::runtime_error("png writer failed");
    return std::move(w->out);
}

namespace {

struct ReferenceErrors {
    // Must stay the first member: the library knows only this part, and ReferenceErrorExit casts
    // its address back to the whole structure.
    jpeg_error_mgr pub;
    std::jmp_buf jump;
};

// The library's default handler ends the process, and a replacement may not return to the caller,
// hence the jump.
[[noreturn]] void ReferenceErrorExit(j_common_ptr cinfo) {
    std::longjmp(reinterpret_cast<ReferenceErrors*>(cinfo->err)->jump, 1);
}

void Quiet(j_common_ptr) {}

}  // namespace

Bytes WriteJpeg(int width, int height, int components, bool progressive,
                const std::vector<uint8_t>& samples, bool full_colour) {
    jpeg_compress_struct cinfo{};
    jpeg_error_mgr errors{};
    cinfo.err = jpeg_std_error(&errors);
    jpeg_create_compress(&cinfo);
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    // With a null buffer the library allocates one and enlarges it as needed. It belongs to the
    // caller, and destroying the compressor does not free it.
    jpeg_mem_dest(&cinfo, &buffer, &size);
    cinfo.image_width = static_cast<JDIMENSION>(width);
    cinfo.image_height = static_cast<JDIMENSION>(height);
    cinfo.input_components = components;
    cinfo.in_color_space = components == 1 ? JCS_GRAYSCALE : JCS_RGB;
    // The defaults depend on the input colour space, so that is set first. Quality, sampling and
    // progression come after, as this call would overwrite them.
    jpeg_set_defaults(&cinfo);
    jpeg_set_quality(&cinfo, full_colour ? 100 : 90, TRUE);
    if (full_colour) {
        // The defaults store colour at half the width and height. Giving brightness the same
        // factors as the colour channels, 1 by 1, keeps colour at full resolution.
        cinfo.comp_info[0].h_samp_factor = 1;
        cinfo.comp_info[0].v_samp_factor = 1;
    }
    if (progressive) jpeg_simple_progression(&cinfo);
    jpeg_start_compress(&cinfo, TRUE);
    while (cinfo.next_scanline < cinfo.image_height) {
        // Samples are packed without padding, so row n starts at n * width * components. The
        // library advances next_scanline itself, which ends the loop.
        JSAMPROW row = const_cast<JSAMPROW>(
            samples.data() + static_cast<size_t>(cinfo.next_scanline) * width * components);
        jpeg_write_scanlines(&cinfo, &row, 1);
    }
    jpeg_finish_compress(&cinfo);
    // Copied only after finishing, because the last bytes are written then and the buffer and its
    // size may still change.
    Bytes out(buffer, buffer + size);
    jpeg_destroy_compress(&cinfo);
    std::free(buffer);
    return out;
}

namespace {

struct JpegReading {
    // Starts zeroed so that destroying it does nothing if creation fails before allocating.
    jpeg_decompress_struct cinfo{};
    ReferenceErrors errors{};
    std::vector<uint8_t> row;
    RgbImage image;
};

bool DecodeJpegSteps(const Bytes& file, JpegReading* r) {
    // Has to precede the library calls, since any of them may jump back here. What they change
    // lives in r, on the heap, and so keeps its value across the jump.
    if (setjmp(r->errors.jump)) return false;
    jpeg_create_decompress(&r->cinfo);
    jpeg_mem_src(&r->cinfo, file.data(), static_cast<unsigned long>(file.size()));
    jpeg_read_header(&r->cinfo, TRUE);
    jpeg_start_decompress(&r->cinfo);
    r->image.width = static_cast<int>(r->cinfo.output_width);
    r->image.height = static_cast<int>(r->cinfo.output_height);
    // The output size and component count are settled by starting the decompression, so the row is
    // sized only now.
    const int components = r->cinfo.output_components;
    r->row.resize(static_cast<size_t>(r->image.width) * components);
    while (r->cinfo.output_scanline < r->cinfo.output_height) {
        JSAMPROW p = r->row.data();
        // A file that was cut short still delivers its full number of rows: the library supplies
        // an end marker and a warning, which Quiet discards.
        jpeg_read_scanlines(&r->cinfo, &p, 1);
        for (int x = 0; x < r->image.width; ++x) {
            const uint8_t* s = r->row.data() + static_cast<size_t>(x) * components;
            const uint32_t red = s[0];
            // Greyscale has one sample per pixel, which is repeated in all three channels.
            const uint32_t green = components == 3 ? s[1] : s[0];
            const uint32_t blue = components == 3 ? s[2] : s[0];
            r->image.pixels.push_back((red << 16) | (green << 8) | blue);
        }
    }
    jpeg_finish_decompress(&r->cinfo);
    return true;
}

}  // namespace

RgbImage DecodeJpegReference(const Bytes& file) {
    auto r = std::make_unique<JpegReading>();
    // The error handler is attached before the decompressor is created, because creation can
    // already report errors.
    r->cinfo.err = jpeg_std_error(&r->errors.pub);
    r->errors.pub.error_exit = ReferenceErrorExit;
    r->errors.pub.output_message = Quiet;
    const bool ok = DecodeJpegSteps(file, r.get());
    jpeg_destroy_decompress(&r->cinfo);
    if (!ok) throw std::runtime_error("reference decoding failed");
    return std::move(r->image);
}
