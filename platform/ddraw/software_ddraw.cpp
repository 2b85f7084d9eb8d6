// The software DirectDraw device and its surfaces.

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <cstring>
#include <memory>
#include <mutex>
#include <new>
#include <thread>
#include <vector>

#include "platform/ddraw/blitters.h"
#include "platform/ddraw/sdl_window.h"
#include "platform/ddraw/software_device.h"

namespace {

// Implements the device in memory. DirectDrawCreate picks a settings entry and builds a
// DeviceState, which the SoftwareDirectDraw object and the surfaces it makes share, so either may
// be released first. Lock, GetDC and blits take a per-surface lock, work on the pixels and, on a
// primary, hand the changed rectangle to PresentPrimary before letting the lock go. A mode change
// marks the device's surfaces lost, and they refuse pixel access until Restore. Globals lists the
// live surfaces for that marking and for PresentWholePrimary. Where both are needed, the global
// mutex is taken before a device's mutex.
constexpr int kMaxSurfaceSide = 16384;

class SoftwareSurface;

// DirectDrawCreate fills settings, modes and desktop before the device is handed out and nothing
// changes them later, so they may be read without the mutex. The mutex guards mode, window and
// cooperativeLevel.
struct DeviceState {
    SoftwareDeviceSettings settings;
    std::vector<SoftwareDisplayMode> modes;
    SoftwareDisplayMode desktop;

    std::mutex mutex;
    SoftwareDisplayMode mode;  // current
    HWND window = nullptr;
    DWORD cooperativeLevel = 0;

    // Reads cooperativeLevel, so the caller holds the mutex.
    bool FullScreen() const {
        return (cooperativeLevel & DDSCL_EXCLUSIVE) && (cooperativeLevel & DDSCL_FULLSCREEN);
    }
};

// The mutex guards the device list, the surface list and the observer; the two atomics let a blit
// check them without it. The surfaces are plain pointers without a reference: the constructor adds
// one, the destructor takes it out.
struct Globals {
    std::mutex mutex;
    std::vector<SoftwareDeviceSettings> devices;
    std::vector<SoftwareSurface*> surfaces;
    BltObserver observer;
    std::atomic<bool> hasObserver{false};
    std::atomic<int> stillDrawing{0};
};

Globals& G() {
    static Globals* g = new Globals;  // lives to the end: surfaces may outlast statics
    return *g;
}

// Uses up one pending "still drawing" answer, if there is one. A failed exchange reloads v, so two
// threads cannot take the same count. With the counter at 2, the next two blits are refused and
// the third goes through, whichever surfaces they are for.
bool TakeStillDrawing() {
    std::atomic<int>& n = G().stillDrawing;
    int v = n.load(std::memory_order_relaxed);
    while (v > 0 && !n.compare_exchange_weak(v, v - 1, std::memory_order_relaxed)) {
    }
    return v > 0;
}

// Device identifiers differ in the first field alone, which holds the index in the device list.
// Reordering the list therefore changes which device an identifier means.
GUID DeviceGuid(int index) {
    return GUID{
        static_cast<DWORD>(index), 0x7472, 0x6F76, {'t', 'r', 'o', 'v', 'i', 'k', 'd', 'd'}};
}

// Returns a copy, so callers walk the list and run callbacks without the mutex. It has at least
// one entry, which is why DirectDrawCreate can use index 0 unchecked.
std::vector<SoftwareDeviceSettings> DeviceList() {
    std::lock_guard<std::mutex> lock(G().mutex);
    if (G().devices.empty()) return {SoftwareDeviceSettings{}};
    return G().devices;
}

// Right and bottom are exclusive: on a 640 wide surface, right = 640 passes and 641 fails. Empty
// and inverted rectangles fail too.
bool RectInside(const RECT& r, int width, int height) {
    return r.left >= 0 && r.top >= 0 && r.left < r.right && r.top < r.bottom && r.right <= width &&
           r.bottom <= height;
}

// Rounds up to whole bytes: 15 bits give (15 + 7) / 8 = 2, 24 bits give 3.
int BytesPerPixel(const DDPIXELFORMAT& f) { return static_cast<int>((f.dwRGBBitCount + 7) / 8); }

// Compares depth and colour masks but not dwFlags, so two 8-bit formats with equal masks match
// whether or not they are marked as palette formats.
bool SameFormat(const DDPIXELFORMAT& a, const DDPIXELFORMAT& b) {
    return a.dwRGBBitCount == b.dwRGBBitCount && a.dwRBitMask == b.dwRBitMask &&
           a.dwGBitMask == b.dwGBitMask && a.dwBBitMask == b.dwBBitMask;
}

// Size, format and caps are const and need no lock; the key, the lost flag and the reference count
// are atomics. The pixels belong to whoever holds the surface lock. A new surface starts with one
// reference, its creator's.
class SoftwareSurface final : public IDirectDrawSurface2 {
  public:
    // Rows are padded to a multiple of 4 bytes: 3 pixels of 2 bytes are 6, and (6 + 3) & ~3 = 8.
    // pixels_ is sized from pitch_, so pitch_ has to stay declared before it. The block starts
    // zeroed. The surface is listed last, so a failed allocation leaves no entry behind.
    SoftwareSurface(std::shared_ptr<DeviceState> device, int width, int height,
                    const DDPIXELFORMAT& format, DWORD caps)
        : device_(std::move(device)),
          width_(width),
          height_(height),
          bytes_(BytesPerPixel(format)),
          pitch_((width * BytesPerPixel(format) + 3) & ~3),
          format_(format),
          caps_(caps),
          pixels_(new std::uint8_t[static_cast<std::size_t>(pitch_) *
                                   static_cast<std::size_t>(height)]()) {
        std::lock_guard<std::mutex> lock(G().mutex);
        G().surfaces.push_back(this);
    }

    ~SoftwareSurface() {
        if (dc_) DeleteSurfaceDC(dc_);
        // While this waits for the mutex the surface is still listed with a count of 0.
        // PresentWholePrimary can meet it in that state, which is why it goes through TryAddRef.
        std::lock_guard<std::mutex> lock(G().mutex);
        auto& list = G().surfaces;
        list.erase(std::remove(list.begin(), list.end(), this), list.end());
    }

    HRESULT QueryInterface(REFIID iid, void** out) override {
        if (!out) return DDERR_INVALIDPARAMS;
        if (iid == IID_IDirectDrawSurface2) {
            AddRef();
            *out = static_cast<IDirectDrawSurface2*>(this);
            return DD_OK;
        }
        *out = nullptr;
        return DDERR_NOINTERFACE;
    }
    ULONG AddRef() override { return ++refs_; }
    ULONG Release() override {
        const ULONG n = --refs_;
        if (n == 0) delete this;
        return n;
    }

    // A new reference, unless the surface is already on its way out.
    bool TryAddRef() {
        // Raises the count only from a nonzero value. A plain increment could take it from 0 to 1
        // while the destructor is already running.
        ULONG n = refs_.load();
        while (n != 0 && !refs_.compare_exchange_weak(n, n + 1)) {
        }
        return n != 0;
    }

    bool IsPrimaryOf(HWND window) const {
        if (!(caps_ & DDSCAPS_PRIMARYSURFACE)) return false;
        std::lock_guard<std::mutex> lock(device_->mutex);
        return device_->window == window;
    }

    // Shows all of the primary again, unless someone holds its lock.
    bool PresentWhole(HWND window) {
        // Does not wait: a lock held through Lock or GetDC can last as long as its holder likes. A
        // lost surface fails here as well.
        if (FAILED(Acquire(false))) return false;
        PresentPrimary(window, Target(), Whole());
        ReleaseLock();
        return true;
    }

    HRESULT Blt(RECT* destRect, IDirectDrawSurface* src, RECT* srcRect, DWORD flags,
                DDBLTFX* fx) override {
        const HRESULT hr = DoBlt(destRect, src, srcRect, flags, fx);
        // The flag spares blits the global mutex when nobody observes. Failed blits are reported
        // too, with the rectangles as the caller passed them, before any clipping.
        if (G().hasObserver.load(std::memory_order_acquire)) {
            BltCall call;
            call.dest = this;
            call.hasDestRect = destRect != nullptr;
            if (destRect) call.destRect = *destRect;
            call.src = src;
            call.hasSrcRect = srcRect != nullptr;
            if (srcRect) call.srcRect = *srcRect;
            call.flags = flags;
            call.hasFx = fx != nullptr;
            if (fx) call.fx = *fx;
            call.result = hr;
            BltObserver observer;
            {
                // The observer is copied out and called with neither the mutex nor a surface lock
                // held, so it may itself blit or call SetBltObserver without a deadlock.
                std::lock_guard<std::mutex> lock(G().mutex);
                observer = G().observer;
            }
            if (observer) observer(call);
        }
        return hr;
    }

    HRESULT GetCaps(DDSCAPS* caps) override {
        if (!caps) return DDERR_INVALIDPARAMS;
        caps->dwCaps = caps_;
        return DD_OK;
    }

    HRESULT GetColorKey(DWORD flags, DDCOLORKEY* key) override {
        if (!key || flags != DDCKEY_SRCBLT) return DDERR_INVALIDPARAMS;
        std::uint64_t k;
        if (!LoadKey(&k)) return DDERR_GENERIC;
        *key = DDCOLORKEY{static_cast<DWORD>(k), static_cast<DWORD>(k >> 32)};
        return DD_OK;
    }

    HRESULT GetDC(HDC* dc) override {
        if (!dc) return DDERR_INVALIDPARAMS;
        *dc = nullptr;
        // On success the lock stays held until ReleaseDC, so Lock, blits and a second GetDC on
        // this surface find it busy meanwhile.
        HRESULT hr = Acquire(true);
        if (FAILED(hr)) return hr;
        HDC made = CreateSurfaceDC(Target());
        if (!made) {
            ReleaseLock();
            return DDERR_GENERIC;
        }
        dc_ = made;
        *dc = made;
        return DD_OK;
    }

    HRESULT ReleaseDC(HDC dc) override {
        // Accepts just the DC that GetDC handed out last. The lost flag is not checked, so a DC
        // can still be given back after the surface was lost.
        if (!dc || !held_.load() || dc != dc_) return DDERR_INVALIDPARAMS;
        dc_ = nullptr;
        DeleteSurfaceDC(dc);
        // What was drawn through the DC is not tracked, so the whole surface counts as changed.
        PresentIfPrimary(Whole());
        ReleaseLock();
        return DD_OK;
    }

    HRESULT GetPixelFormat(DDPIXELFORMAT* format) override {
        if (!format) return DDERR_INVALIDPARAMS;
        *format = format_;
        return DD_OK;
    }

    HRESULT GetSurfaceDesc(DDSURFACEDESC* desc) override {
        if (!desc) return DDERR_INVALIDPARAMS;
        Describe(desc);
        return DD_OK;
    }

    HRESULT IsLost() override { return lost_.load() ? DDERR_SURFACELOST : DD_OK; }

    HRESULT Lock(RECT* rect, DDSURFACEDESC* desc, DWORD flags, HANDLE) override {
        if (!desc) return DDERR_INVALIDPARAMS;
        RECT r = Whole();
        if (rect) {
            // Checked before the lock is taken, so a bad rectangle leaves nothing to undo.
            if (!RectInside(*rect, width_, height_)) return DDERR_INVALIDRECT;
            r = *rect;
        }
        // Without DDLOCK_WAIT a busy surface is reported at once, unlike GetDC and blits, which
        // wait for other threads.
        HRESULT hr = Acquire((flags & DDLOCK_WAIT) != 0);
        if (FAILED(hr)) return hr;
        lockRect_ = r;
        lockReadOnly_ = (flags & DDLOCK_READONLY) != 0;
        Describe(desc);
        desc->dwFlags |= DDSD_LPSURFACE;
        // Points at the rectangle's top left pixel, while the description keeps the size of the
        // whole surface. With a pitch of 1280 and 2 bytes a pixel, left 10 and top 2 give 2 * 1280
        // + 10 * 2 = 2580 bytes in.
        desc->lpSurface = pixels_.get() + static_cast<std::ptrdiff_t>(r.top) * pitch_ +
                          static_cast<std::ptrdiff_t>(r.left) * bytes_;
        return DD_OK;
    }

    HRESULT Unlock(void*) override {
        // A lock that came from GetDC is not released here; it ends with ReleaseDC, which also
        // deletes the DC.
        if (!held_.load() || dc_) return DDERR_NOTLOCKED;
        // A read-only lock changed nothing, so there is nothing to show.
        if (!lockReadOnly_) PresentIfPrimary(lockRect_);
        ReleaseLock();
        return DD_OK;
    }

    HRESULT Restore() override {
        if (!lost_.load()) return DD_OK;
        // Uses AcquireRaw because Acquire refuses lost surfaces. The flag is read again under the
        // lock, since another thread may have restored the surface during the wait and drawn on
        // it.
        if (AcquireRaw(true) != DD_OK) return DDERR_SURFACEBUSY;
        // Video memory comes back with whatever was left in it.
        if (lost_.load() && (caps_ & DDSCAPS_VIDEOMEMORY)) {
            const std::size_t size =
                static_cast<std::size_t>(pitch_) * static_cast<std::size_t>(height_);
            // Fills with a fixed pattern, so a program that does not redraw after Restore shows it
            // plainly: the first bytes are 0x5A, 0xDD, 0x60. Surfaces in system memory keep their
            // pixels.
            for (std::size_t i = 0; i < size; ++i) {
                pixels_[i] = static_cast<std::uint8_t>(i * 131 + 0x5A);
            }
        }
        lost_.store(false);
        ReleaseLock();
        return DD_OK;
    }

    HRESULT SetColorKey(DWORD flags, DDCOLORKEY* key) override {
        if (flags != DDCKEY_SRCBLT) return DDERR_UNSUPPORTED;
        if (key) {
            // Both halves travel in one 64-bit value, so a reader cannot pair an old low with a
            // new high. Low 5 and high 7 are stored as 0x0000000700000005.
            key_.store(std::uint64_t{key->dwColorSpaceLowValue} |
                       (std::uint64_t{key->dwColorSpaceHighValue} << 32));
        }
        // Set after the value, so a reader that sees the flag also sees a key. A null key clears
        // the flag and leaves the old value unused.
        hasKey_.store(key != nullptr);
        return DD_OK;
    }

    // Takes no surface lock, so it can strike while a lock or DC is out. The holder finishes
    // normally; the next Acquire fails.
    void Lose() { lost_.store(true); }

    const DeviceState* Device() const { return device_.get(); }

  private:
    RECT Whole() const { return RECT{0, 0, width_, height_}; }

    PixelTarget Target() const {
        PixelTarget t;
        t.pixels = pixels_.get();
        t.pitch = pitch_;
        t.width = width_;
        t.height = height_;
        t.bitCount = static_cast<int>(format_.dwRGBBitCount);
        t.redMask = format_.dwRBitMask;
        t.greenMask = format_.dwGBitMask;
        t.blueMask = format_.dwBBitMask;
        return t;
    }

    PixelRect At(const RECT& r) const {
        return PixelRect{pixels_.get() + static_cast<std::ptrdiff_t>(r.top) * pitch_ +
                             static_cast<std::ptrdiff_t>(r.left) * bytes_,
                         pitch_, r.right - r.left, r.bottom - r.top};
    }

    void Describe(DDSURFACEDESC* desc) const {
        *desc = DDSURFACEDESC{};
        desc->dwFlags = DDSD_CAPS | DDSD_WIDTH | DDSD_HEIGHT | DDSD_PITCH | DDSD_PIXELFORMAT;
        desc->dwWidth = static_cast<DWORD>(width_);
        desc->dwHeight = static_cast<DWORD>(height_);
        desc->lPitch = pitch_;
        desc->ddpfPixelFormat = format_;
        desc->ddsCaps.dwCaps = caps_;
        std::uint64_t k;
        if (LoadKey(&k)) {
            desc->dwFlags |= DDSD_CKSRCBLT;
            desc->ddckCKSrcBlt = DDCOLORKEY{static_cast<DWORD>(k), static_cast<DWORD>(k >> 32)};
        }
    }

    // The surface lock: held from Lock or GetDC to Unlock or ReleaseDC, and
    // for the length of a blit. The thread that holds it gets "busy". Taking
    // a free lock is one exchange; only waiters use the mutex.
    HRESULT AcquireRaw(bool wait) {
        for (;;) {
            bool expected = false;
            if (held_.compare_exchange_strong(expected, true)) {
                owner_.store(std::this_thread::get_id());
                return DD_OK;
            }
            // Waiting for a lock this thread holds itself would never end, so that case is "busy"
            // even with wait set. Another thread's id in owner_, or none yet, cannot match this
            // one.
            if (!wait || owner_.load() == std::this_thread::get_id()) return DDERR_SURFACEBUSY;
            std::unique_lock<std::mutex> lock(mutex_);
            // Counted before held_ is tested. Either this thread sees the lock free, or
            // ReleaseLock sees the waiter and notifies. Waking does not grant the lock; the loop
            // competes for it again.
            ++waiters_;
            cv_.wait(lock, [this] { return !held_.load(); });
            --waiters_;
        }
    }

    HRESULT Acquire(bool wait) {
        const HRESULT hr = AcquireRaw(wait);
        if (FAILED(hr)) return hr;
        // Tested with the lock held, and the lock is given back on failure, so callers release
        // only after success.
        if (lost_.load()) {
            ReleaseLock();
            return DDERR_SURFACELOST;
        }
        return DD_OK;
    }

    void ReleaseLock() {
        // Cleared before held_: the other way round, this store could wipe out the id of a thread
        // that took the lock in between.
        owner_.store(std::thread::id());
        held_.store(false);
        if (waiters_.load() > 0) {
            // Notifying under the mutex means a waiter cannot be caught between testing held_ and
            // falling asleep.
            std::lock_guard<std::mutex> lock(mutex_);
            cv_.notify_all();
        }
    }

    bool LoadKey(std::uint64_t* key) const {
        if (!hasKey_.load(std::memory_order_acquire)) return false;
        *key = key_.load(std::memory_order_relaxed);
        return true;
    }

    // Called on the source surface. A key in fx wins over the surface's own. DDBLT_KEYSRC on a
    // surface without a key is no error: the blit copies every pixel.
    bool KeyFor(DWORD flags, const DDBLTFX* fx, KeyRange* key) const {
        if ((flags & DDBLT_KEYSRCOVERRIDE) && fx) {
            *key = KeyRange{fx->ddckSrcColorkey.dwColorSpaceLowValue,
                            fx->ddckSrcColorkey.dwColorSpaceHighValue};
            return true;
        }
        if (!(flags & DDBLT_KEYSRC)) return false;
        std::uint64_t k;
        if (!LoadKey(&k)) return false;
        *key = KeyRange{static_cast<DWORD>(k), static_cast<DWORD>(k >> 32)};
        return true;
    }

    // Called with the surface lock held, because PresentPrimary is given the live pixels. The
    // window is copied out first, so the device mutex is free during that call.
    void PresentIfPrimary(const RECT& r) {
        if (!(caps_ & DDSCAPS_PRIMARYSURFACE)) return;
        HWND window;
        {
            std::lock_guard<std::mutex> lock(device_->mutex);
            window = device_->window;
        }
        if (window) PresentPrimary(window, Target(), r);
    }

    HRESULT DoBlt(RECT* destRect, IDirectDrawSurface* srcInterface, RECT* srcRect, DWORD flags,
                  DDBLTFX* fx) {
        // Comes before the parameter checks, so even an invalid blit uses up one count.
        if (TakeStillDrawing()) return DDERR_WASSTILLDRAWING;
        RECT d = Whole();
        RECT clippedSrc;
        bool srcClipped = false;
        if (destRect) {
            d = *destRect;
            // Only an unscaled copy without effects, with both rectangles given, is clipped, and
            // only on the primary. Anything else that sticks out is an error.
            if (!RectInside(d, width_, height_)) {
                // The desktop clips what is copied to a window partly off it.
                if (!(caps_ & DDSCAPS_PRIMARYSURFACE) || !srcRect || !srcInterface ||
                    (flags & (DDBLT_COLORFILL | DDBLT_DDFX)) ||
                    srcRect->right - srcRect->left != d.right - d.left ||
                    srcRect->bottom - srcRect->top != d.bottom - d.top) {
                    return DDERR_INVALIDRECT;
                }
                clippedSrc = *srcRect;
                // How far the target sticks out on each side; the source loses the same amounts,
                // so the sizes stay equal. On a 640 x 480 primary, a target of (-10, 470)-(90,
                // 520) gives dl = 10 and db = 40 and becomes (0, 470)-(90, 480). A source of (0,
                // 0)-(100, 50) becomes (10, 0)-(100, 10).
                const LONG dl = std::max<LONG>(0, -d.left), dt = std::max<LONG>(0, -d.top);
                const LONG dr = std::max<LONG>(0, d.right - width_);
                const LONG db = std::max<LONG>(0, d.bottom - height_);
                d = RECT{d.left + dl, d.top + dt, d.right - dr, d.bottom - db};
                clippedSrc = RECT{clippedSrc.left + dl, clippedSrc.top + dt, clippedSrc.right - dr,
                                  clippedSrc.bottom - db};
                // Wholly off the desktop: nothing to copy, and that is a success.
                if (d.left >= d.right || d.top >= d.bottom) return DD_OK;
                srcClipped = true;
            }
        }
        if (srcClipped) srcRect = &clippedSrc;
        if (flags & DDBLT_COLORFILL) {
            if (!fx) return DDERR_INVALIDPARAMS;
            HRESULT hr = Acquire(true);
            if (FAILED(hr)) return hr;
            // The fill colour is a raw pixel value in the surface's format; no conversion takes
            // place.
            FillPixels(At(d), bytes_, fx->dwFillColor);
            PresentIfPrimary(d);
            ReleaseLock();
            return DD_OK;
        }
        if (!srcInterface) return DDERR_INVALIDPARAMS;
        if ((flags & (DDBLT_DDFX | DDBLT_KEYSRCOVERRIDE)) && !fx) return DDERR_INVALIDPARAMS;
        // Every surface there is is one of ours.
        auto* src = static_cast<SoftwareSurface*>(srcInterface);
        RECT s = src->Whole();
        if (srcRect) {
            if (!RectInside(*srcRect, src->width_, src->height_)) return DDERR_INVALIDRECT;
            s = *srcRect;
        }
        // Blits do not convert between formats.
        if (!SameFormat(format_, src->format_)) return DDERR_INVALIDPIXELFORMAT;
        const bool mirrorLeftRight = (flags & DDBLT_DDFX) && (fx->dwDDFX & DDBLTFX_MIRRORLEFTRIGHT);
        const bool mirrorUpDown = (flags & DDBLT_DDFX) && (fx->dwDDFX & DDBLTFX_MIRRORUPDOWN);
        KeyRange key;
        // Whether a key applies is settled before the locks are taken, so a SetColorKey during the
        // wait does not affect this blit. ignoreColorKey is the target device's setting.
        const bool keyed = src->KeyFor(flags, fx, &key) && !device_->settings.ignoreColorKey;

        // Both locks, in address order.
        SoftwareSurface* first = this < src ? this : src;
        // A fixed order keeps two threads that blit A to B and B to A from each holding one lock
        // and waiting for the other.
        SoftwareSurface* second = this < src ? src : this;
        HRESULT hr = first->Acquire(true);
        if (FAILED(hr)) return hr;
        // A blit within one surface locks it once; a second Acquire by the same thread would
        // answer "busy".
        if (second != first) {
            hr = second->Acquire(true);
            if (FAILED(hr)) {
                first->ReleaseLock();
                return hr;
            }
        }

        const PixelRect out = At(d);
        const PixelRect in = src->At(s);
        const bool sameSize = out.width == in.width && out.height == in.height;
        std::vector<std::uint8_t> copy;
        ConstPixelRect from{in.pixels, in.pitch, in.width, in.height};
        // A plain copy of equal size within one surface skips this, so overlapping rectangles are
        // left to CopyPixels.
        if (src == this && (keyed || !sameSize || mirrorLeftRight || mirrorUpDown)) {
            // One surface: read the source from a copy so the writes cannot feed back.
            const int rowBytes = in.width * bytes_;
            // The copy is packed without padding, so its pitch is rowBytes, not the surface's.
            copy.resize(static_cast<std::size_t>(rowBytes) * static_cast<std::size_t>(in.height));
            for (int y = 0; y < in.height; ++y) {
                std::memcpy(copy.data() + static_cast<std::size_t>(y) * rowBytes,
                            in.pixels + static_cast<std::ptrdiff_t>(y) * in.pitch,
                            static_cast<std::size_t>(rowBytes));
            }
            from = ConstPixelRect{copy.data(), rowBytes, in.width, in.height};
        }
        if (sameSize && !mirrorLeftRight && !mirrorUpDown) {
            if (keyed) {
                CopyPixelsKeyed(out, from, bytes_, key);
            } else {
                CopyPixels(out, from, bytes_);
            }
        } else {
            // Also takes mirrored copies of equal size. A null key means that no pixel is left
            // out.
            StretchPixels(out, from, bytes_, mirrorLeftRight, mirrorUpDown, keyed ? &key : nullptr);
        }
        // Shown while the locks are still held, so no other blit or lock can change the pixels
        // meanwhile.
        PresentIfPrimary(d);
        if (second != first) second->ReleaseLock();
        first->ReleaseLock();
        return DD_OK;
    }

    std::shared_ptr<DeviceState> device_;
    std::atomic<ULONG> refs_{1};
    const int width_;
    const int height_;
    const int bytes_;
    const int pitch_;
    const DDPIXELFORMAT format_;
    const DWORD caps_;
    std::unique_ptr<std::uint8_t[]> pixels_;

    std::mutex mutex_;
    std::condition_variable cv_;
    std::atomic<int> waiters_{0};
    std::atomic<bool> held_{false};
    std::atomic<std::thread::id> owner_;
    std::atomic<bool> lost_{false};
    std::atomic<bool> hasKey_{false};
    std::atomic<std::uint64_t> key_{0};
    // Touched only by the lock's holder.
    HDC dc_ = nullptr;
    RECT lockRect_;
    bool lockReadOnly_ = false;
};

// Null stands for all devices. The list's mutex is held throughout, so no surface in it can be
// freed during the walk.
void LoseDeviceSurfaces(const DeviceState* device) {
    std::lock_guard<std::mutex> lock(G().mutex);
    for (SoftwareSurface* s : G().surfaces) {
        if (!device || s->Device() == device) s->Lose();
    }
}

// The colour masks are not checked, just the kind and the depth: a palette format has to have 8
// bits, an RGB one 8, 16, 24 or 32.
bool ValidFormat(const DDPIXELFORMAT& f) {
    if (f.dwFlags & DDPF_PALETTEINDEXED8) return f.dwRGBBitCount == 8;
    if (!(f.dwFlags & DDPF_RGB)) return false;
    switch (f.dwRGBBitCount) {
        case 8:
        case 16:
        case 24:
        case 32:
            return true;
        default:
            return false;
    }
}

class SoftwareDirectDraw final : public IDirectDraw2 {
  public:
    explicit SoftwareDirectDraw(std::shared_ptr<DeviceState> state) : state_(std::move(state)) {}

    HRESULT QueryInterface(REFIID iid, void** out) override {
        if (!out) return DDERR_INVALIDPARAMS;
        if (iid == IID_IDirectDraw2 && !state_->settings.failQueryInterface) {
            AddRef();
            *out = static_cast<IDirectDraw2*>(this);
            return DD_OK;
        }
        *out = nullptr;
        return DDERR_NOINTERFACE;
    }
    ULONG AddRef() override { return ++refs_; }
    ULONG Release() override {
        const ULONG n = --refs_;
        if (n == 0) delete this;
        return n;
    }

    HRESULT CreateSurface(DDSURFACEDESC* desc, IDirectDrawSurface** out, void*) override {
        if (!out) return DDERR_INVALIDPARAMS;
        *out = nullptr;
        if (!desc || desc->dwSize != kSurfaceDescSize) return DDERR_INVALIDPARAMS;
        // Caps count only when dwFlags says they are filled in; without the flag the request is
        // for an ordinary surface.
        DWORD caps = (desc->dwFlags & DDSD_CAPS) ? desc->ddsCaps.dwCaps : 0;
        if (caps & DDSCAPS_OVERLAY) return DDERR_UNSUPPORTED;
        if ((caps & DDSCAPS_SYSTEMMEMORY) && (caps & DDSCAPS_VIDEOMEMORY))
            return DDERR_INVALIDPARAMS;
        SoftwareDisplayMode mode;
        {
            std::lock_guard<std::mutex> lock(state_->mutex);
            mode = state_->mode;
        }
        int width, height;
        DDPIXELFORMAT format = DisplayPixelFormat(mode.bitCount);
        // The primary takes its size and format from the current mode, whatever the description
        // asks for. It counts as video memory, so Restore fills it with the pattern.
        if (caps & DDSCAPS_PRIMARYSURFACE) {
            width = mode.width;
            height = mode.height;
            caps = (caps & ~DDSCAPS_SYSTEMMEMORY) | DDSCAPS_VIDEOMEMORY;
        } else {
            if ((desc->dwFlags & (DDSD_WIDTH | DDSD_HEIGHT)) != (DDSD_WIDTH | DDSD_HEIGHT)) {
                return DDERR_INVALIDPARAMS;
            }
            // The limit keeps the sizes within int: 16384 pixels of 4 bytes make a pitch of 65536.
            if (desc->dwWidth == 0 || desc->dwHeight == 0 || desc->dwWidth > kMaxSurfaceSide ||
                desc->dwHeight > kMaxSurfaceSide) {
                return DDERR_INVALIDPARAMS;
            }
            width = static_cast<int>(desc->dwWidth);
            height = static_cast<int>(desc->dwHeight);
            if (desc->dwFlags & DDSD_PIXELFORMAT) {
                if (!ValidFormat(desc->ddpfPixelFormat)) return DDERR_INVALIDPIXELFORMAT;
                format = desc->ddpfPixelFormat;
            }
            if (!(caps & (DDSCAPS_SYSTEMMEMORY | DDSCAPS_VIDEOMEMORY))) {
                // With no memory kind asked for, the device's setting decides, and with it whether
                // the pixels survive a loss.
                caps |= state_->settings.videoMemory ? DDSCAPS_VIDEOMEMORY : DDSCAPS_SYSTEMMEMORY;
            }
        }
        SoftwareSurface* s;
        try {
            s = new SoftwareSurface(state_, width, height, format, caps);
        } catch (const std::bad_alloc&) {
            return DDERR_OUTOFMEMORY;
        }
        if (desc->dwFlags & DDSD_CKSRCBLT) s->SetColorKey(DDCKEY_SRCBLT, &desc->ddckCKSrcBlt);
        *out = s;
        return DD_OK;
    }

    HRESULT EnumDisplayModes(DWORD flags, DDSURFACEDESC* filter, LPVOID context,
                             LPDDENUMMODESCALLBACK callback) override {
        if (!callback) return DDERR_INVALIDPARAMS;
        for (const SoftwareDisplayMode& m : state_->modes) {
            // Only the fields flagged in the filter are compared, and of the pixel format just the
            // depth.
            if (filter) {
                if ((filter->dwFlags & DDSD_WIDTH) &&
                    filter->dwWidth != static_cast<DWORD>(m.width))
                    continue;
                if ((filter->dwFlags & DDSD_HEIGHT) &&
                    filter->dwHeight != static_cast<DWORD>(m.height))
                    continue;
                if ((filter->dwFlags & DDSD_PIXELFORMAT) &&
                    filter->ddpfPixelFormat.dwRGBBitCount != static_cast<DWORD>(m.bitCount)) {
                    continue;
                }
            }
            DDSURFACEDESC d = ModeDesc(m);
            // Unless refresh rates were asked for, the rate is cleared. Modes that differ in
            // nothing else are still reported one by one.
            if (!(flags & DDEDM_REFRESHRATES)) {
                d.dwRefreshRate = 0;
                d.dwFlags &= ~DDSD_REFRESHRATE;
            }
            if (callback(&d, context) == DDENUMRET_CANCEL) break;
        }
        return DD_OK;
    }

    HRESULT GetCaps(DDCAPS* driverCaps, DDCAPS* emulationCaps) override {
        if (!driverCaps && !emulationCaps) return DDERR_INVALIDPARAMS;
        for (DDCAPS* c : {driverCaps, emulationCaps}) {
            if (!c) continue;
            // The caller's dwSize is kept across the reset.
            const DWORD size = c->dwSize;
            *c = DDCAPS{};
            c->dwSize = size;
            c->dwCaps = state_->settings.caps;
            c->dwCKeyCaps = state_->settings.colorKeyCaps;
            c->dwFXCaps = state_->settings.fxCaps;
            // A fixed 64 MB, both total and free, whatever surfaces exist.
            c->dwVidMemTotal = 64u << 20;
            c->dwVidMemFree = 64u << 20;
        }
        return DD_OK;
    }

    HRESULT GetDisplayMode(DDSURFACEDESC* desc) override {
        if (!desc) return DDERR_INVALIDPARAMS;
        std::lock_guard<std::mutex> lock(state_->mutex);
        *desc = ModeDesc(state_->mode);
        return DD_OK;
    }

    HRESULT RestoreDisplayMode() override {
        bool changed;
        {
            std::lock_guard<std::mutex> lock(state_->mutex);
            // A reference to the current mode, so the comparison has to come before the assignment
            // below.
            const SoftwareDisplayMode& m = state_->mode;
            changed = m.width != state_->desktop.width || m.height != state_->desktop.height ||
                      m.bitCount != state_->desktop.bitCount;
            state_->mode = state_->desktop;
        }
        // Called after the device mutex is released: it takes the global mutex, and
        // PresentWholePrimary takes the two the other way round. Surfaces stay usable when the
        // mode was the desktop's already.
        if (changed) LoseDeviceSurfaces(state_.get());
        return DD_OK;
    }

    HRESULT SetCooperativeLevel(HWND window, DWORD flags) override {
        const bool normal = (flags & DDSCL_NORMAL) != 0;
        const bool exclusive = (flags & DDSCL_EXCLUSIVE) && (flags & DDSCL_FULLSCREEN);
        // Exactly one of the two levels has to be asked for. DDSCL_EXCLUSIVE without
        // DDSCL_FULLSCREEN, or the reverse, counts as neither and fails unless DDSCL_NORMAL is
        // set.
        if (normal == exclusive) return DDERR_INVALIDPARAMS;
        SoftwareDisplayMode mode;
        {
            std::lock_guard<std::mutex> lock(state_->mutex);
            state_->window = window;
            state_->cooperativeLevel = flags;
            mode = state_->mode;
        }
        if (window) SetWindowFullScreen(window, exclusive, mode.width, mode.height);
        return DD_OK;
    }

    HRESULT SetDisplayMode(DWORD width, DWORD height, DWORD bitCount, DWORD refresh,
                           DWORD) override {
        // Width, height and depth have to match exactly; a refresh of 0 takes the first such mode.
        // The pointer stays valid because the list does not change after creation.
        const SoftwareDisplayMode* found = nullptr;
        for (const SoftwareDisplayMode& m : state_->modes) {
            if (static_cast<DWORD>(m.width) == width && static_cast<DWORD>(m.height) == height &&
                static_cast<DWORD>(m.bitCount) == bitCount &&
                (refresh == 0 || static_cast<DWORD>(m.refreshRate) == refresh)) {
                found = &m;
                break;
            }
        }
        if (!found) return DDERR_INVALIDMODE;
        HWND window;
        bool fullScreen;
        {
            std::lock_guard<std::mutex> lock(state_->mutex);
            state_->mode = *found;
            window = state_->window;
            fullScreen = state_->FullScreen();
        }
        // Surfaces are lost even when the mode is the current one again, unlike in
        // RestoreDisplayMode.
        LoseDeviceSurfaces(state_.get());
        if (window) SetWindowFullScreen(window, fullScreen, found->width, found->height);
        return DD_OK;
    }

  private:
    static DDSURFACEDESC ModeDesc(const SoftwareDisplayMode& m) {
        DDSURFACEDESC d;
        d.dwFlags = DDSD_WIDTH | DDSD_HEIGHT | DDSD_PITCH | DDSD_PIXELFORMAT | DDSD_REFRESHRATE;
        d.dwWidth = static_cast<DWORD>(m.width);
        d.dwHeight = static_cast<DWORD>(m.height);
        // The same rounding as for surfaces: 1366 pixels at 8 bits give a pitch of 1368.
        d.lPitch = (m.width * ((m.bitCount + 7) / 8) + 3) & ~3;
        d.dwRefreshRate = static_cast<DWORD>(m.refreshRate);
        d.ddpfPixelFormat = DisplayPixelFormat(m.bitCount);
        return d;
    }

    std::atomic<ULONG> refs_{1};
    std::shared_ptr<DeviceState> state_;
};

std::vector<SoftwareDisplayMode> DefaultModes(SIZE desktop) {
    std::vector<SIZE> sizes = {{640, 480}, {800, 600}, {1024, 768}};
    // The desktop's size is added only when it is not one of the three, so there are 9 modes or
    // 12, each size in three depths.
    if (std::none_of(sizes.begin(), sizes.end(),
                     [&](const SIZE& s) { return s.cx == desktop.cx && s.cy == desktop.cy; })) {
        sizes.push_back(desktop);
    }
    std::vector<SoftwareDisplayMode> modes;
    for (const SIZE& s : sizes) {
        for (int bits : {8, 16, 32}) modes.push_back(SoftwareDisplayMode{s.cx, s.cy, bits, 60});
    }
    return modes;
}

}  // namespace

DDPIXELFORMAT DisplayPixelFormat(int bitCount) {
    DDPIXELFORMAT f;
    f.dwRGBBitCount = static_cast<DWORD>(bitCount);
    switch (bitCount) {
        case 8:
            f.dwFlags = DDPF_PALETTEINDEXED8 | DDPF_RGB;
            break;
        case 16:
            f.dwFlags = DDPF_RGB;
            f.dwRBitMask = 0xF800;
            f.dwGBitMask = 0x07E0;
            f.dwBBitMask = 0x001F;
            break;
        // Depths other than 8 and 16 get 8 bits a colour; at 32 bits the top byte belongs to no
        // mask.
        default:
            f.dwFlags = DDPF_RGB;
            f.dwRBitMask = 0xFF0000;
            f.dwGBitMask = 0x00FF00;
            f.dwBBitMask = 0x0000FF;
            break;
    }
    return f;
}

WholePrimary PresentWholePrimary(HWND window) {
    SoftwareSurface* primary = nullptr;
    {
        std::lock_guard<std::mutex> lock(G().mutex);
        for (SoftwareSurface* s : G().surfaces) {
            // The reference is taken under the global mutex. The destructor needs that mutex to
            // leave the list, so the pointer is good until then, and the reference keeps it good
            // afterwards.
            if (s->IsPrimaryOf(window) && s->TryAddRef()) {
                primary = s;
                break;
            }
        }
    }
    if (!primary) return WholePrimary::kNone;
    const bool shown = primary->PresentWhole(window);
    // Done without the global mutex: if this is the last reference, the destructor takes that
    // mutex itself. A lost primary is reported as kBusy too.
    primary->Release();
    return shown ? WholePrimary::kShown : WholePrimary::kBusy;
}

HRESULT DirectDrawCreate(GUID* guid, IDirectDraw** out, void*) {
    if (!out) return DDERR_INVALIDPARAMS;
    *out = nullptr;
    const std::vector<SoftwareDeviceSettings> devices = DeviceList();
    std::size_t index = 0;
    // Null means device 0. The search starts at 1, so device 0's own identifier is refused, in
    // line with DirectDrawEnumerateA, which passes null for it.
    if (guid) {
        index = devices.size();
        for (std::size_t i = 1; i < devices.size(); ++i) {
            if (*guid == DeviceGuid(static_cast<int>(i))) index = i;
        }
        if (index == devices.size()) return DDERR_INVALIDPARAMS;
    }
    const SoftwareDeviceSettings& settings = devices[index];
    if (settings.failCreate) return DDERR_GENERIC;
    auto state = std::make_shared<DeviceState>();
    state->settings = settings;
    const SIZE desktop = DesktopSize();
    state->desktop = SoftwareDisplayMode{desktop.cx, desktop.cy, 16, 60};
    state->mode = state->desktop;
    state->modes = settings.modes.empty() ? DefaultModes(desktop) : settings.modes;
    // The counter is shared by all devices. A setting of 0 leaves a count from elsewhere in place.
    if (settings.stillDrawing > 0) G().stillDrawing.store(settings.stillDrawing);
    *out = new SoftwareDirectDraw(std::move(state));
    return DD_OK;
}

HRESULT DirectDrawEnumerateA(LPDDENUMCALLBACKA callback, LPVOID context) {
    if (!callback) return DDERR_INVALIDPARAMS;
    const std::vector<SoftwareDeviceSettings> devices = DeviceList();
    for (std::size_t i = 0; i < devices.size(); ++i) {
        GUID guid = DeviceGuid(static_cast<int>(i));
        // Copies, because the callback takes writable text. They last until it returns, so a
        // callback that wants to keep a name has to copy it.
        std::string description = devices[i].description;
        std::string driver = devices[i].driverName;
        if (callback(i == 0 ? nullptr : &guid, description.data(), driver.data(), context) ==
            DDENUMRET_CANCEL) {
            break;
        }
    }
    return DD_OK;
}

// Devices created earlier keep their own copy of the settings; the new list counts from the next
// create or enumerate.
void SetSoftwareDevices(std::vector<SoftwareDeviceSettings> devices) {
    std::lock_guard<std::mutex> lock(G().mutex);
    G().devices = std::move(devices);
}

void LoseAllSurfaces() { LoseDeviceSurfaces(nullptr); }

void SetStillDrawing(int count) { G().stillDrawing.store(std::max(count, 0)); }

int StillDrawingLeft() { return G().stillDrawing.load(); }

void SetBltObserver(BltObserver observer) {
    std::lock_guard<std::mutex> lock(G().mutex);
    // Read before the move, which may empty the function. A blit that sees the flag early waits at
    // the mutex until the observer is in place.
    G().hasObserver.store(static_cast<bool>(observer), std::memory_order_release);
    G().observer = std::move(observer);
}
