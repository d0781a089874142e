// The readable source of the default system attribute block: one setting a line,
// "word kind value", kind short (16 bits), int (32 bits, decimal or 0x hex) or
// float (32 bits); ';' starts a comment, which says why the value is chosen.
#pragma once
#include <cstdint>
#include <string>

constexpr int kSourceBlockWords = 4096;

// Fills words (every word not named stays 0). False with a message naming the
// line when a line is malformed, out of range or names a word already set.
bool ParseSysAttrSource(const std::string& text, int16_t (&words)[kSourceBlockWords],
                        std::string* error);
// The same source form for a parameter file of `wordCount` 16-bit words (its int
// blocks are pairs of words, low word first).
bool ParseParSource(const std::string& text, int16_t* words, int wordCount, std::string* error);
