// The authored text of tool-bar and menu images: a palette of one-letter colours and,
// per command id, a grid of letters. The build turns it into an image strip (a 24-bit
// BMP, magenta where a pixel is clear) and an index of command ids; CCommandImages
// loads both. The format is described in data/README.md.
#pragma once
#include <cstdint>
#include <vector>

#include "platform/core/String.h"

// Limits of an image text, checked before anything is kept.
// A side holds a tool-bar button and the larger pictures of dialogs.
inline constexpr int kMaxToolImageSide = 192;
inline constexpr int kMaxToolImages = 1024;

struct SToolImage {
  unsigned id = 0;   // the command
  CString name;      // its short name (a note for the author; the bar asks the frame)
  std::vector<uint32_t> pixels;  // 0x00RRGGBB, or kToolImageClear
};
inline constexpr uint32_t kToolImageClear = 0xFF000000u;

struct SToolImageSet {
  int width = 0;
  int height = 0;
  std::vector<SToolImage> images;  // in the order of the text
};

// Why a text was refused: the line (1-based) and what was wrong there.
struct SToolImageError {
  int line = 0;
  CString message;
};

// Reads an image text; FALSE with the error for a text that breaks a rule (unknown
// keyword, a colour letter used before it is defined, a row of the wrong width, a
// repeated command id, sizes or counts past the limits).
bool ParseToolImages(const char* text, size_t size, SToolImageSet* out, SToolImageError* error);

// The strip: images side by side, clear pixels magenta; a bottom-up 24-bit BMP file.
std::vector<unsigned char> MakeToolImageStrip(const SToolImageSet& set);
// The index: "<command id> <image index>" a line, in strip order.
CString MakeToolImageIndex(const SToolImageSet& set);
