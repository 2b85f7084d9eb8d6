#pragma once
// The Audio Compression Manager calls the program uses, over libavcodec:
// conversion of MS ADPCM, IMA ADPCM, GSM 6.10, MPEG layer 3, A-law and
// µ-law to 16-bit PCM of the same rate and channels. Other formats do not
// open.

#include "platform/dsound/wave_format.h"
#include "platform/kernel/win_types.h"

using MMRESULT = UINT;

constexpr MMRESULT MMSYSERR_NOERROR = 0;
constexpr MMRESULT MMSYSERR_ERROR = 1;
constexpr MMRESULT MMSYSERR_INVALHANDLE = 5;
constexpr MMRESULT MMSYSERR_NOMEM = 7;
constexpr MMRESULT MMSYSERR_INVALFLAG = 10;
constexpr MMRESULT MMSYSERR_INVALPARAM = 11;
constexpr MMRESULT ACMERR_NOTPOSSIBLE = 512;
constexpr MMRESULT ACMERR_BUSY = 513;
constexpr MMRESULT ACMERR_UNPREPARED = 514;

constexpr DWORD ACM_FORMATSUGGESTF_WFORMATTAG = 0x10000;
constexpr DWORD ACM_FORMATSUGGESTF_NCHANNELS = 0x20000;
constexpr DWORD ACM_FORMATSUGGESTF_NSAMPLESPERSEC = 0x40000;
constexpr DWORD ACM_FORMATSUGGESTF_WBITSPERSAMPLE = 0x80000;

constexpr DWORD ACM_STREAMSIZEF_SOURCE = 0x0;
constexpr DWORD ACM_STREAMSIZEF_DESTINATION = 0x1;

constexpr DWORD ACM_STREAMCONVERTF_BLOCKALIGN = 0x4;
constexpr DWORD ACM_STREAMCONVERTF_START = 0x10;
constexpr DWORD ACM_STREAMCONVERTF_END = 0x20;

constexpr DWORD ACMSTREAMHEADER_STATUSF_DONE = 0x10000;
constexpr DWORD ACMSTREAMHEADER_STATUSF_PREPARED = 0x20000;

// The size the program puts in cbStruct.
constexpr DWORD ACMSTREAMHEADER_SIZE = 84;

struct ACMSTREAMHEADER {
    DWORD cbStruct;
    DWORD fdwStatus;
    DWORD_PTR dwUser;
    BYTE* pbSrc;
    DWORD cbSrcLength;
    DWORD cbSrcLengthUsed;
    DWORD_PTR dwSrcUser;
    BYTE* pbDst;
    DWORD cbDstLength;
    DWORD cbDstLengthUsed;
    DWORD_PTR dwDstUser;
    DWORD dwReservedDriver[10];
};
using LPACMSTREAMHEADER = ACMSTREAMHEADER*;

struct AcmDriver;
using HACMDRIVER = AcmDriver*;
class AcmStream;
using HACMSTREAM = AcmStream*;
using LPHACMSTREAM = HACMSTREAM*;
struct WAVEFILTER;

// The PCM format a source converts to (16 bits, its rate and channels);
// only ACM_FORMATSUGGESTF_WFORMATTAG with WAVE_FORMAT_PCM is supported.
MMRESULT acmFormatSuggest(HACMDRIVER driver, const WAVEFORMATEX* source, WAVEFORMATEX* destination,
                          DWORD destination_bytes, DWORD flags);
MMRESULT acmStreamOpen(LPHACMSTREAM stream, HACMDRIVER driver, const WAVEFORMATEX* source,
                       const WAVEFORMATEX* destination, WAVEFILTER* filter, DWORD_PTR callback,
                       DWORD_PTR instance, DWORD flags);
// ACM_STREAMSIZEF_SOURCE: the PCM bytes that input source bytes give;
// ACM_STREAMSIZEF_DESTINATION: the source bytes (whole blocks) that give at
// most input PCM bytes.
MMRESULT acmStreamSize(HACMSTREAM stream, DWORD input, DWORD* output, DWORD flags);
MMRESULT acmStreamPrepareHeader(HACMSTREAM stream, LPACMSTREAMHEADER header, DWORD flags);
MMRESULT acmStreamUnprepareHeader(HACMSTREAM stream, LPACMSTREAMHEADER header, DWORD flags);
MMRESULT acmStreamConvert(HACMSTREAM stream, LPACMSTREAMHEADER header, DWORD flags);
MMRESULT acmStreamClose(HACMSTREAM stream, DWORD flags);
