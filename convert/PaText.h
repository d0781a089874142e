// Texts of the PA files (GBK byte strings) cut to the fields they go into.
#pragma once
#include <cstddef>
#include <string>

// The first `n` bytes of `text` (or up to a zero byte), at most `most` bytes, never
// ending inside a double-byte character.
std::string PaCutText(const char* text, size_t n, size_t most);
