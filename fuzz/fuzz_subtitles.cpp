// A film's subtitle file, then the line stepped along a film whose frames
// shown come from the same bytes.

#include <cstddef>
#include <cstdint>

#include "activities/creative/films/subtitles.h"
#include "engine/config/char_source.h"

namespace {

class SteppedFilm : public Picture {
  public:
    void Draw(POINT) override {}
    COLORREF GetPixel(POINT) override { return 0; }
    bool IsTransparentAt(POINT) override { return true; }
    void GetSize(int* width, int* height) override { *width = *height = 0; }
    int GetFrameIndex() override { return frame_; }
    int frame_ = 0;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    MemoryCharSource source(data, size);
    auto subtitles = MakeRef<Subtitles>(source);
    for (const SubtitleEntry& e : subtitles->Entries()) {
        if (e.text.IsEmpty()) __builtin_trap();  // an entry always has text
    }
    auto film = MakeRef<SteppedFilm>();
    subtitles->Attach(nullptr, film);
    const int n = static_cast<int>(subtitles->Entries().size());
    for (std::size_t i = 0; i < size && i < 256; ++i) {
        film->frame_ += data[i];
        const int before = subtitles->CurrentIndex();
        subtitles->Tick();
        const int after = subtitles->CurrentIndex();
        if (after < before || after > before + 1 || (n > 0 && after >= n)) __builtin_trap();
    }
    return 0;
}
