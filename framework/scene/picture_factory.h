#pragma once
// Turning asset names into pictures and frame lists. Names are relative
// asset paths ("gfx\common\men", "avi\common\cursor02.av"): bitmaps are
// looked up under the module's folder and then the language's, with an
// extension added when there is none. A kind is passed to the picture
// classes as their transparency mode; kind 2 also puts the surface in
// system memory. Every loader answers null when nothing could be loaded.

#include "engine/config/strings.h"
#include "engine/pictures/surface_picture.h"
#include "engine/video/video_picture.h"
#include "framework/scene/frame_list.h"

// Read-ahead of the clips the factory opens.
constexpr int kClipReadAheadMs = 5000;

RefPtr<BitmapPicture> LoadBitmapPicture(const char* name, bool systemMemory, int kind, bool loadFlag);
// LoadBitmapPicture in system memory when kind is 2.
RefPtr<BitmapPicture> LoadPicture(const char* name, int kind, bool loadFlag = true);
// Its transparent colour is the pixel at the key point.
RefPtr<BitmapPicture> LoadKeyedPicture(const char* name, int kind, POINT key);

// A clip (an extension starting with 'a', looping and started) or a bitmap
// (any other extension); without an extension the bitmap first, then the clip.
RefPtr<SurfacePicture> OpenPicture(int kind, const char* name, int clipParameter);
RefPtr<SurfacePicture> OpenKeyedPicture(int kind, const char* name, POINT key, int clipParameter);
// A clip named after its file, keyed from the key point of its first
// frame; not started (its soundtrack does not play).
RefPtr<ClockedVideoPicture> OpenNamedClip(const char* name, bool loop, int kind, POINT key,
                                          int clipParameter);

// name + the number with at least `digits` digits, for first .. first + count - 1.
String NumberedName(const char* name, int number, int digits);

// Keyed pictures (kind 2, key (0, 0)) of the numbered names. A frame that
// does not load is kept as an empty transparent picture so that the numbers
// of the others stay; null when no frame loads at all.
RefPtr<FrameList> LoadNumberedFrames(const char* name, int first, int count, int digits);
// The same with LoadPicture (kind 0) and no transparent colour.
RefPtr<FrameList> LoadNumberedFramesUnkeyed(const char* name, int first, int count, int digits);
// name + "00" and "01": keyed (kind 2, key (0, 0)), or opened (kind 0).
RefPtr<FrameList> LoadSwitchFrames(const char* name, bool keyed);
// name + "00", "01", "02" (normal, hover, pressed): keyed with key (0, 0),
// or opened. kind -1: 2 when keyed, else 0.
RefPtr<FrameList> LoadButtonFrames(const char* name, bool keyed, int kind = -1);
// The three frames keyed (kind 2) from the key point.
RefPtr<FrameList> LoadButtonFramesKeyed(const char* name, POINT key);
