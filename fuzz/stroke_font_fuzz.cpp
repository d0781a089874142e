// libFuzzer entry for the stroke fonts. The first byte picks the reader: even, the
// simple stroke font's text ("VekSimple.fnt"), parsed for every character; odd, the
// plot font file ("VekFont.ptf", the rest of the input as the whole file), from which
// a few characters are loaded and their strokes read to the end. Any bytes give
// bounded strokes without a crash; a glyph's points stay near its cell.
#include <sys/stat.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

#include "draw/PlotFont.h"
#include "fuzz/FuzzFonts.h"

namespace {
[[noreturn]] void Fault(const char* what) {
  std::fprintf(stderr, "stroke_font_fuzz: %s\n", what);
  std::abort();
}

const std::string& FontFile() {
  static const std::string path = [] {
    char dir[] = "/tmp/vk-stroke-font-fuzz-XXXXXX";
    if (::mkdtemp(dir) == nullptr) Fault("no temporary folder");
    setenv("XDG_DATA_HOME", dir, 1);
    const std::string folder = std::string(dir) + "/vekora";
    ::mkdir(folder.c_str(), 0700);
    return CPlotFont::FontFilePath();
  }();
  return path;
}
}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  StartFontsOutsideLeakCheck();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  if ((data[0] & 1) == 0) {
    const std::string text(reinterpret_cast<const char*>(data + 1), size - 1);
    CSimpleStrokeFont font;
    FPoint points[CSimpleStrokeFont::kMaxStrokes][CSimpleStrokeFont::kMaxPoints];
    int counts[CSimpleStrokeFont::kMaxStrokes];
    for (int c = 33; c < 127; c += 7) {
      const int strokes = font.ParseCharacter(text, static_cast<char>(c), points, counts);
      if (strokes < 0 || strokes > CSimpleStrokeFont::kMaxStrokes) Fault("stroke count out of range");
      for (int s = 0; s < strokes; ++s)
        if (counts[s] < 0 || counts[s] > CSimpleStrokeFont::kMaxPoints) Fault("point count out of range");
    }
    return 0;
  }
  {
    std::ofstream out(FontFile(), std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data + 1), static_cast<std::streamsize>(size - 1));
  }
  CPlotFont font;
  for (const char* ch : {"A", "0", "\xD6\xD0"}) {
    if (font.LoadGlyph(ch, 10, 0, 0, 0.5f) != 1) continue;
    for (int32_t s = 0; s < font.GetStrokeCount(); ++s) {
      const int16_t n = font.NextPointCount();
      if (n < 0) Fault("negative point count");
      for (int i = 0; i < n; ++i) {
        FPoint p;
        if (!font.NextPoint(&p)) Fault("a counted point is missing");
        // 255 pixels from the centre at the largest scale (2) at most.
        if (!(std::fabs(p.x) <= 1100 && std::fabs(p.y) <= 1100)) Fault("a point far from its cell");
      }
    }
  }
  return 0;
}
