/*
 * Declares the sound API that callers program against: result codes, flags, descriptor structs and
 * abstract interfaces, plus a template that does the reference counting. DirectSoundCreate gives
 * an IDirectSound, which makes buffers, and a buffer gives its notification interface through
 * QueryInterface. Sound data goes in between Lock and Unlock, and Play starts it. Buffer sizes,
 * offsets and cursors are in bytes, not frames.
 */
#pragma once
// DirectSound over our own mixer: one output stream to the sound device,
// any number of secondary buffers in any PCM format, each resampled to the
// device. Objects are counted as on Windows: Release drops one reference.

#include <atomic>

#include "platform/dsound/wave_format.h"
#include "platform/kernel/win_types.h"

constexpr HRESULT DS_OK = 0;
constexpr HRESULT DSERR_GENERIC = static_cast<HRESULT>(0x80004005u);
constexpr HRESULT DSERR_OUTOFMEMORY = static_cast<HRESULT>(0x8007000Eu);
constexpr HRESULT DSERR_INVALIDPARAM = static_cast<HRESULT>(0x80070057u);
constexpr HRESULT DSERR_NOINTERFACE = static_cast<HRESULT>(0x80004002u);
constexpr HRESULT DSERR_ALLOCATED = static_cast<HRESULT>(0x8878000Au);
constexpr HRESULT DSERR_CONTROLUNAVAIL = static_cast<HRESULT>(0x8878001Eu);
constexpr HRESULT DSERR_INVALIDCALL = static_cast<HRESULT>(0x88780032u);
constexpr HRESULT DSERR_PRIOLEVELNEEDED = static_cast<HRESULT>(0x88780046u);
constexpr HRESULT DSERR_BADFORMAT = static_cast<HRESULT>(0x88780064u);
constexpr HRESULT DSERR_NODRIVER = static_cast<HRESULT>(0x88780078u);
constexpr HRESULT DSERR_BUFFERLOST = static_cast<HRESULT>(0x88780096u);

constexpr DWORD DSSCL_NORMAL = 1;
constexpr DWORD DSSCL_PRIORITY = 2;
constexpr DWORD DSSCL_EXCLUSIVE = 3;

constexpr DWORD DSCAPS_PRIMARYMONO = 0x1;
constexpr DWORD DSCAPS_PRIMARYSTEREO = 0x2;
constexpr DWORD DSCAPS_PRIMARY8BIT = 0x4;
constexpr DWORD DSCAPS_PRIMARY16BIT = 0x8;
constexpr DWORD DSCAPS_CONTINUOUSRATE = 0x10;
constexpr DWORD DSCAPS_EMULDRIVER = 0x20;
constexpr DWORD DSCAPS_SECONDARYMONO = 0x100;
constexpr DWORD DSCAPS_SECONDARYSTEREO = 0x200;
constexpr DWORD DSCAPS_SECONDARY8BIT = 0x400;
constexpr DWORD DSCAPS_SECONDARY16BIT = 0x800;

constexpr DWORD DSBCAPS_PRIMARYBUFFER = 0x1;
constexpr DWORD DSBCAPS_STATIC = 0x2;
constexpr DWORD DSBCAPS_LOCHARDWARE = 0x4;
constexpr DWORD DSBCAPS_LOCSOFTWARE = 0x8;
constexpr DWORD DSBCAPS_CTRLFREQUENCY = 0x20;
constexpr DWORD DSBCAPS_CTRLPAN = 0x40;
constexpr DWORD DSBCAPS_CTRLVOLUME = 0x80;
constexpr DWORD DSBCAPS_CTRLPOSITIONNOTIFY = 0x100;
// Either this flag or DSBCAPS_GLOBALFOCUS keeps a buffer audible when the mixer follows focus and
// the program is inactive; without them its cursor still moves, but in silence.
constexpr DWORD DSBCAPS_STICKYFOCUS = 0x4000;
constexpr DWORD DSBCAPS_GLOBALFOCUS = 0x8000;
constexpr DWORD DSBCAPS_GETCURRENTPOSITION2 = 0x10000;

constexpr DWORD DSBPLAY_LOOPING = 0x1;

constexpr DWORD DSBSTATUS_PLAYING = 0x1;
constexpr DWORD DSBSTATUS_BUFFERLOST = 0x2;
constexpr DWORD DSBSTATUS_LOOPING = 0x4;

constexpr DWORD DSBLOCK_FROMWRITECURSOR = 0x1;
constexpr DWORD DSBLOCK_ENTIREBUFFER = 0x2;

// Hundredths of a decibel: -2000 is a factor of 0.1, which the mixer holds as 6554 of 65536. The
// minimum is full silence, not a tiny gain.
constexpr LONG DSBVOLUME_MIN = -10000;
constexpr LONG DSBVOLUME_MAX = 0;
constexpr LONG DSBPAN_LEFT = -10000;
constexpr LONG DSBPAN_RIGHT = 10000;

constexpr DWORD DSBSIZE_MIN = 4;
constexpr DWORD DSBSIZE_MAX = 0x0FFFFFFF;

struct DSCAPS {
    DWORD dwSize;
    DWORD dwFlags;
    DWORD dwMinSecondarySampleRate;
    DWORD dwMaxSecondarySampleRate;
};

struct DSBUFFERDESC {
    DWORD dwSize;
    DWORD dwFlags;
    DWORD dwBufferBytes;
    DWORD dwReserved;
    LPWAVEFORMATEX lpwfxFormat;
};

struct DSBPOSITIONNOTIFY {
    // Must lie below the buffer's size. The event fires when the play cursor goes from below the
    // offset to it or past it, so a cursor starting on the offset signals only after a whole
    // buffer length.
    DWORD dwOffset;
    HANDLE hEventNotify;
};

// Interface ids for QueryInterface.
inline constexpr GUID IID_IDirectSoundBuffer = {
    0x279AFA85, 0x4981, 0x11CE, {0xA5, 0x21, 0x00, 0x20, 0xAF, 0x0B, 0xE5, 0x60}};
inline constexpr GUID IID_IDirectSoundNotify = {
    0xB0210783, 0x89CD, 0x11D0, {0xAF, 0x08, 0x00, 0xA0, 0xC9, 0x25, 0xCD, 0x16}};

class IUnknownLike {
  public:
    virtual ULONG AddRef() = 0;
    virtual ULONG Release() = 0;

  protected:
    // Protected, so callers cannot delete through an interface and have to use Release.
    virtual ~IUnknownLike() = default;
};

// AddRef and Release of every object the sound layer hands out: the object
// deletes itself when its last reference goes.
template <class Interface>
class CountedComObject : public Interface {
  public:
    ULONG AddRef() override { return static_cast<ULONG>(++refs_); }
    ULONG Release() override {
        // The decrement's own result decides: reading refs_ again could see another thread's
        // Release, or a deleted object.
        const int left = --refs_;
        if (left == 0) delete this;
        return static_cast<ULONG>(left);
    }

  private:
    // Starts at 1, so whoever creates the object owns a reference without calling AddRef.
    std::atomic<int> refs_{1};
};

class IDirectSoundBuffer : public IUnknownLike {
  public:
    virtual HRESULT QueryInterface(REFIID iid, void** object) = 0;
    virtual HRESULT GetStatus(DWORD* status) = 0;
    virtual HRESULT GetCurrentPosition(DWORD* play, DWORD* write) = 0;
    // A position inside a frame plays from the next one: with 4-byte frames, 5 starts at frame 2,
    // though GetCurrentPosition reports 5 until the buffer is next mixed.
    virtual HRESULT SetCurrentPosition(DWORD position) = 0;
    virtual HRESULT GetFormat(WAVEFORMATEX* format, DWORD bytes, DWORD* written) = 0;
    virtual HRESULT SetFormat(const WAVEFORMATEX* format) = 0;
    virtual HRESULT GetVolume(LONG* volume) = 0;
    virtual HRESULT SetVolume(LONG volume) = 0;
    virtual HRESULT GetPan(LONG* pan) = 0;
    virtual HRESULT SetPan(LONG pan) = 0;
    // The region wraps at the buffer's end: the second pointer then covers the
    // rest from its start (else it is null with 0 bytes).
    virtual HRESULT Lock(DWORD offset, DWORD bytes, LPVOID* ptr1, DWORD* bytes1, LPVOID* ptr2,
                         DWORD* bytes2, DWORD flags) = 0;
    // ptr1 must be the pointer Lock gave, since it identifies the staged copy. Smaller byte counts
    // store only that much, and nothing written is heard before this call.
    virtual HRESULT Unlock(LPVOID ptr1, DWORD bytes1, LPVOID ptr2, DWORD bytes2) = 0;
    virtual HRESULT Play(DWORD reserved, DWORD priority, DWORD flags) = 0;
    virtual HRESULT Stop() = 0;
    virtual HRESULT Restore() = 0;
};
using LPDIRECTSOUNDBUFFER = IDirectSoundBuffer*;

class IDirectSoundNotify : public IUnknownLike {
  public:
    // Replaces the whole list; one bad entry fails the call and keeps the old list, and a count of
    // 0 clears it.
    virtual HRESULT SetNotificationPositions(DWORD count, const DSBPOSITIONNOTIFY* positions) = 0;
};
using LPDIRECTSOUNDNOTIFY = IDirectSoundNotify*;

class IDirectSound : public IUnknownLike {
  public:
    virtual HRESULT CreateSoundBuffer(const DSBUFFERDESC* desc, LPDIRECTSOUNDBUFFER* buffer,
                                      void* outer) = 0;
    virtual HRESULT GetCaps(DSCAPS* caps) = 0;
    virtual HRESULT SetCooperativeLevel(HWND window, DWORD level) = 0;
};
using LPDIRECTSOUND = IDirectSound*;

// The default device when guid is null. Fails with DSERR_NODRIVER when no
// sound device can be opened.
HRESULT DirectSoundCreate(const GUID* guid, LPDIRECTSOUND* sound, void* outer);
