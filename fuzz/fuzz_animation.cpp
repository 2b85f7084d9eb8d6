// Arbitrary bytes as an animation description file; every animation read is
// then drawn over a few seconds of virtual time. Frame files are one small
// bitmap, so that collections load; clips and sounds are missing.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/display/draw_engine.h"
#include "engine/files/file_system.h"
#include "engine/files/virtual_file_system.h"
#include "engine/pictures/picture_context.h"
#include "framework/scene/animation_description.h"
#include "platform/ddraw/ddraw.h"
#include "platform/kernel/clock.h"
#include "tests/support/bytes_stream.h"

namespace {

// A 4 by 4 bitmap with 24 bits per pixel. A row takes 4 * 3 = 12 bytes, already a multiple of
// four, so it needs no padding; four rows make the 48 pixel bytes that follow the 54 bytes of
// headers. A change of size must keep the lengths, the dimensions and the pixel loop in agreement.
std::vector<uint8_t> SmallBmp() {
    std::vector<uint8_t> b = {'B', 'M'};
    auto put32 = [&](uint32_t v) {
        // Lowest byte first, as BMP files store numbers: 102 becomes 0x66, 0, 0, 0.
        for (int i = 0; i < 4; ++i) b.push_back(static_cast<uint8_t>(v >> (8 * i)));
    };
    put32(54 + 48);
    put32(0);
    put32(54);
    put32(40);
    put32(4);
    put32(4);
    // Two 16-bit fields, lowest byte first: one plane and 24 bits per pixel.
    b.push_back(1), b.push_back(0), b.push_back(24), b.push_back(0);
    for (int i = 0; i < 6; ++i) put32(0);
    for (int i = 0; i < 48; ++i) b.push_back(static_cast<uint8_t>(i * 5));
    return b;
}

// Answers by the end of the name alone, whatever the folder. The comparison is case-sensitive, so
// only upper-case .TXT and .BMP names open; the rest come back null, as missing files.
class FuzzFiles : public FileSystem {
  public:
    std::unique_ptr<Stream> Open(const char* path, int) override {
        const std::string p = path;
        auto endsWith = [&](const char* end) {
            const std::string e = end;
            // The length is tested first, since the subtraction would wrap around for a name
            // shorter than the ending.
            return p.size() >= e.size() && p.compare(p.size() - e.size(), e.size(), e) == 0;
        };
        if (endsWith(".TXT")) return std::make_unique<BytesStream>(input);
        if (endsWith(".BMP")) return std::make_unique<BytesStream>(bitmap);
        return nullptr;
    }
    std::string CurrentDirectory() override { return "C:\\FUZZ\\"; }
    bool IsDirectory(const char*) override { return false; }

    std::vector<uint8_t> input;
    std::vector<uint8_t> bitmap = SmallBmp();
};

// Installs the global file system, DirectDraw object, draw engine and clock. The globals point
// into this object, so it has to outlive every use of them; the entry point keeps it static and
// builds it once.
struct Setup {
    Setup() {
        auto files = std::make_unique<FuzzFiles>();
        // Taken before the move below: the virtual file system then owns the object, and this
        // plain pointer remains for changing the input on each run.
        files_ = files.get();
        vfs_ = VirtualFileSystem::VirtualFileSystemWithDisk(std::move(files), nullptr, nullptr);
        SetTheFileSystem(vfs_.get());
        IDirectDraw* first = nullptr;
        DirectDrawCreate(nullptr, &first, nullptr);
        void* second = nullptr;
        first->QueryInterface(IID_IDirectDraw2, &second);
        // QueryInterface added a reference of its own for the second interface, so the first can
        // go.
        first->Release();
        SetTheDirectDraw(static_cast<IDirectDraw2*>(second));
        engine_.SetSurfaces(nullptr, nullptr, 640, 480);
        SetTheDrawEngine(&engine_);
        SetKernelClock(&clock_);
    }
    FuzzFiles* files_;
    std::unique_ptr<VirtualFileSystem> vfs_;
    DrawEngine engine_;
    VirtualClock clock_;
};

// Frame counts are taken as given; keep them small so that one input does not
// load millions of frames.
bool HasLongNumber(const uint8_t* data, std::size_t size) {
    int run = 0;
    for (std::size_t i = 0; i < size; ++i) {
        // Counts digits and the letter x in a row, and four of them reject the input. 123 passes
        // and 1234 does not; 0x12 is rejected, but 0x1F passes because F sets the run back to
        // zero.
        run = (data[i] >= '0' && data[i] <= '9') || data[i] == 'x' || data[i] == 'X' ? run + 1 : 0;
        if (run > 3) return true;
    }
    return false;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static Setup setup;
    if (HasLongNumber(data, size)) return 0;
    setup.files_->input.assign(data, data + size);
    RefPtr<FrameList> list = ReadAnimationDescription("anim\\", "test");
    if (!list) return 0;
    for (int i = 0; i < list->Count(); ++i) {
        list->SetIndex(i);
        // Eight steps of 337 ms take each animation through 2696 ms. The clock is not set back, so
        // the next animation and the next input start at a later time.
        for (int step = 0; step < 8; ++step) {
            setup.engine_.BeginFrame();
            list->Draw(POINT{10, 10});
            list->GetPixel(POINT{1, 1});
            list->IsTransparentAt(POINT{2, 2});
            list->GetFrameIndex();
            list->IsFinished();
            setup.clock_.AdvanceMs(337);
        }
    }
    return 0;
}
