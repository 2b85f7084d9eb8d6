#pragma once
// The soundtrack that films play when not told which: the chosen language's
// audio stream number, set when the language is chosen.

int FilmAudioTrack();
void SetFilmAudioTrack(int stream);
