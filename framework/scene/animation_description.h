#pragma once
// Animation description files: plain text that loads numbered frames
// ("frames") or frames of a clip ("aframes") into named collections and
// describes animations over them ("anim" ... "anim_end"): clock speed,
// loops, hold, a sound at a step, an offset and the frame sequence.
//
//   frames = men , 0 , 4 , 2
//   anim speed = 8 frames = 0 , 1 , 2 , 3 , 2 , 1 anim_end
//
// Parsing stops at the first statement that does not match; what was read
// until then stays.

#include "engine/config/char_source.h"
#include "engine/config/strings.h"
#include "framework/scene/frame_list.h"

// Reads folder + name + ".txt" through the program's file system; null when
// it does not open. One frame per "anim" block, in file order; collection
// and sound names are relative to folder + name + "\".
RefPtr<FrameList> ReadAnimationDescription(const char* folder, const char* name);

// The same over text from any source.
RefPtr<FrameList> ParseAnimationDescription(CharSource& source, const String& frameFolder);
