#pragma once

#include <istream>

// Whether a sound file's header declares more sound data than the file holds: the file was
// cut short, and the audio layer treats it as damaged. raylib's WAV decoder sizes its buffer
// from the header and leaves the part the file lacks unwritten, so a cut WAV would play
// garbage after its last real sample.
//
// Judged: WAV files in RIFF, RIFX or RF64 form (every chunk up to the "data" chunk, and that
// chunk's declared size), and MP3 files by the sizes their ID3v2 tag and Xing, Info or VBRI
// header declare. An MP3 without such a header declares nothing: a shorter one is simply a
// shorter sound. Anything else, an unreadable file included, answers false and is left to
// the decoder.
bool soundFileCutShort(const char* fileName);
bool soundDataCutShort(std::istream& in);

// Whether a WAV file is one the game plays safely: a RIFF or RIFX "WAVE" of integer PCM (8, 16,
// 24 or 32 bits, one to eight channels, 8 to 192 kHz) lasting at most ten minutes. raylib's WAV
// decoder also takes compressed and floating-point data, AIFF and Wave64 under any name, and
// sizes its buffers from their headers, which a damaged file can set to gigabytes; the sounds a
// game plays need none of that.
bool soundFileIsPlainWav(const char* fileName);
bool soundDataIsPlainWav(std::istream& in);
