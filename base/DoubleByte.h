// Character counts and positions in double-byte (GBK) text: a byte from 0x81 to
// 0xFE starts a two-byte character, every other byte is a character of its own.
#pragma once
#include <cstdint>

// Copies `text` (up to its terminator) into `dest` when dest is given, and gives
// n and the number of characters within the first n bytes (a lead byte that is
// the last of the n bytes still counts once).
void CountTextChars(const char* text, int16_t n, char* dest, int16_t* byteCount,
                    int16_t* charCount);

// Mode 1: the byte offset of character `position` (n for the position just past
// the last character). Any other mode: the character index of the character that
// starts at byte offset `position` (the character count for n). Positions that
// fall inside a character or beyond the text give 0.
void MapTextPosition(int mode, const char* text, int16_t n, int16_t position, int16_t* out);
