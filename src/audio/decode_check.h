#pragma once

// Whether the start of an MP3 file decodes: the file is there, is an MP3 and
// gives samples. Decodes about a second, not the whole track, and keeps nothing.
bool mp3StartDecodes(const char* fileName);
