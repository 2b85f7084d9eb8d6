#pragma once
// Whether the program is the active application. The window layer keeps it
// (it changes whenever WM_ACTIVATEAPP would); DirectSound reads it to silence
// buffers without focus flags while the program is inactive. Any thread.

void SetProgramActive(bool active);
bool IsProgramActive();
