#pragma once
// The video compression manager: decompressors located by the stream's codec
// tag, served by libavcodec. Every decompressor offers one output format,
// bottom-up 24-bit BI_RGB rows padded to 4 bytes, and keeps its state across
// frames that are not key frames. Cinepak, MS Video 1 and RLE decompressors
// also accept 16-bit 5-6-5 BI_BITFIELDS output (ICM_DECOMPRESS_QUERY), which
// they write straight from the decoded picture into the caller's rows.

#include <cstdint>
#include <functional>
#include <memory>

#include "platform/crt/win_types.h"
#include "platform/gdi/gdi.h"

using DWORD_PTR = std::uintptr_t;

class VideoCodec;
using HIC = VideoCodec*;

constexpr DWORD mmioFOURCC(char a, char b, char c, char d) {
    return static_cast<DWORD>(static_cast<BYTE>(a)) | (static_cast<DWORD>(static_cast<BYTE>(b)) << 8) |
           (static_cast<DWORD>(static_cast<BYTE>(c)) << 16) |
           (static_cast<DWORD>(static_cast<BYTE>(d)) << 24);
}

constexpr DWORD ICTYPE_VIDEO = mmioFOURCC('v', 'i', 'd', 'c');
constexpr WORD ICMODE_DECOMPRESS = 2;

constexpr UINT ICM_DECOMPRESS_GET_FORMAT = 0x400A;
constexpr UINT ICM_DECOMPRESS_QUERY = 0x400B;
constexpr UINT ICM_DECOMPRESS_BEGIN = 0x400C;
constexpr UINT ICM_DECOMPRESS_END = 0x400E;

constexpr DWORD ICDECOMPRESS_NOTKEYFRAME = 0x08000000;

constexpr LRESULT ICERR_OK = 0;
constexpr LRESULT ICERR_UNSUPPORTED = -1;
constexpr LRESULT ICERR_BADFORMAT = -2;
constexpr LRESULT ICERR_MEMORY = -3;
constexpr LRESULT ICERR_BADHANDLE = -8;
constexpr LRESULT ICERR_ERROR = -100;

// A decompressor. Formats are BITMAPINFOHEADERs followed by their colour table.
class VideoCodec {
public:
    virtual ~VideoCodec() = default;
    // Fills `out` (room for a BITMAPINFO) with the output format for `in`.
    virtual LRESULT GetFormat(const BITMAPINFOHEADER* in, BITMAPINFOHEADER* out) = 0;
    // ICERR_OK when frames of `in` can be decoded to `out` (null: to the
    // format GetFormat gives); by default only GetFormat's format.
    virtual LRESULT Query(const BITMAPINFOHEADER* in, const BITMAPINFOHEADER* out);
    virtual LRESULT Begin(const BITMAPINFOHEADER* in, const BITMAPINFOHEADER* out) = 0;
    virtual LRESULT End() = 0;
    // Decodes one frame into `out`, laid out as `outFormat` says.
    virtual LRESULT Decompress(DWORD flags, const BITMAPINFOHEADER* inFormat, const void* data,
                               DWORD dataSize, const BITMAPINFOHEADER* outFormat, void* out) = 0;
    // After a Decompress without a buffer: writes the picture it decoded as
    // `outFormat` says, rows `pitch` bytes apart, and lets it go. ICERR_ERROR
    // when no new picture is held; by default decompressors hold none.
    virtual LRESULT Draw(const BITMAPINFOHEADER* outFormat, void* out, LONG pitch);
};

// nullptr when no decompressor handles the tag (or, with a zero handler, the
// format's compression).
HIC ICLocate(DWORD fccType, DWORD fccHandler, const BITMAPINFOHEADER* in,
             const BITMAPINFOHEADER* out, WORD mode);
// ICM_DECOMPRESS_GET_FORMAT with a null p2 gives the bytes the output format needs.
LRESULT ICSendMessage(HIC hic, UINT message, DWORD_PTR p1, DWORD_PTR p2);
// `in->biSizeImage` gives the byte count of the frame's data.
LRESULT ICDecompress(HIC hic, DWORD flags, const BITMAPINFOHEADER* inFormat, const void* data,
                     const BITMAPINFOHEADER* outFormat, void* out);
// ICDecompress with a null `out` decodes the frame and holds its picture in
// the decompressor; this writes it into rows `pitch` bytes apart (top-down
// for a negative height) in `outFormat`, which ICM_DECOMPRESS_QUERY accepted.
LRESULT ICDrawDecoded(HIC hic, const BITMAPINFOHEADER* outFormat, void* out, LONG pitch);
LRESULT ICClose(HIC hic);

// Tests register decompressors of their own by tag; a registered factory
// that returns null makes the tag a missing codec.
using VideoCodecFactory = std::function<std::unique_ptr<VideoCodec>()>;
void RegisterVideoCodec(DWORD fourcc, VideoCodecFactory factory);
void UnregisterVideoCodec(DWORD fourcc);
