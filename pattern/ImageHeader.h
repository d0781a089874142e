// The pixel size of a BMP, GIF or JPEG file in memory, read from its header.
#pragma once
#include <cstddef>
#include <cstdint>

// True with *width and *height (both above 0) when the bytes begin a BMP, GIF or
// JPEG file whose header gives its size within the n bytes; false otherwise.
bool GetImagePixelSize(const uint8_t* data, size_t n, int32_t* width, int32_t* height);
