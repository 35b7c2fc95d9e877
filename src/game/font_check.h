#pragma once

// raylib's font loader trusts the file it is given and crashes on a damaged one, so the game
// checks the TrueType table directory first: every table lies inside the file, the tables a
// font needs are there, and each table's checksum matches its bytes.
enum class FontFileCheck { Intact, Missing, Damaged };

FontFileCheck checkFontFile(const char* path);
