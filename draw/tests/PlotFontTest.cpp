// Stroke plot fonts: thinning and tracing glyph bitmaps, the plot font file built one
// character at a time, the glyph transform, the simple stroke font, and a picture of
// plotted text.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "base/ByteSpan.h"
#include "base/Folders.h"
#include "base/ParFile.h"
#include "draw/PlotFont.h"
#include "platform/gdi/DC.h"
#include "platform/tests/TempFolder.h"

namespace {

// Points "x,y" of the tracer's current stroke.
std::vector<std::pair<int, int>> StrokePoints(const CGlyphTracer& t) {
  std::vector<std::pair<int, int>> out;
  for (uint16_t p : t.Points()) out.emplace_back(p & 0xFF, p >> 8);
  return out;
}

// The user data folder of the plot font set to a temporary folder for one test.
class UserDataFolder {
 public:
  UserDataFolder() {
    const char* old = std::getenv("XDG_DATA_HOME");
    m_had = old != nullptr;
    if (m_had) m_old = old;
    setenv("XDG_DATA_HOME", m_dir.Path().c_str(), 1);
  }
  ~UserDataFolder() {
    if (m_had)
      setenv("XDG_DATA_HOME", m_old.c_str(), 1);
    else
      unsetenv("XDG_DATA_HOME");
  }
  std::string FontFile() const { return m_dir.Path() + "/vekora/VekFont.ptf"; }

 private:
  TempFolder m_dir;
  std::string m_old;
  bool m_had = false;
};

LOGFONT SansFont() {
  LOGFONT lf;
  lf.lfHeight = -96;
  lf.lfWeight = FW_NORMAL;
  std::snprintf(lf.lfFaceName, LF_FACESIZE, "%s", "DejaVu Sans");
  return lf;
}

off_t FileSize(const std::string& path) {
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0 ? st.st_size : -1;
}

}  // namespace

TEST(GlyphTracer, ThickBarThinsToOneStroke) {
  CGlyphTracer t;
  std::vector<std::string> rows(24, std::string(40, '.'));
  for (int y = 10; y <= 12; ++y)
    for (int x = 9; x <= 30; ++x) rows[static_cast<size_t>(y)][static_cast<size_t>(x)] = '#';
  t.SetGlyph(40, 24, rows);
  t.Thin();
  // One row of the bar is left (every column keeps one pixel).
  for (int x = 11; x <= 28; ++x) {
    int set = 0;
    for (int y = 0; y < 24; ++y) set += t.Skeleton().GetBit(x, y);
    EXPECT_EQ(set, 1) << "column " << x;
  }
  ASSERT_TRUE(t.NextStroke());
  const auto points = StrokePoints(t);
  ASSERT_GE(points.size(), 2u);
  EXPECT_LT(std::abs(points.front().second - points.back().second), 2);
  EXPECT_GT(std::abs(points.back().first - points.front().first), 15);
  EXPECT_FALSE(t.NextStroke());
}

TEST(GlyphTracer, StrokesKeepTheirTurnsAndIsolatedPixelsGiveNone) {
  // A one-pixel L: down from (10, 8) to (10, 16), then right to (18, 16). The
  // diagonal step comes first among the single steps, so the trace cuts the corner.
  CGlyphTracer t;
  std::vector<std::string> rows(28, std::string(32, '.'));
  for (int y = 8; y <= 16; ++y) rows[static_cast<size_t>(y)][10] = '#';
  for (int x = 10; x <= 18; ++x) rows[16][static_cast<size_t>(x)] = '#';
  t.SetGlyph(32, 28, rows);
  t.Skeleton().Create(32, 28);
  for (int y = 0; y < 28; ++y)
    for (int x = 0; x < 32; ++x)
      if (t.Glyph().GetBit(x, y) != 0) t.Skeleton().SetBit(x, y);
  ASSERT_TRUE(t.NextStroke());
  const std::vector<std::pair<int, int>> want{{10, 8}, {10, 15}, {11, 16}, {18, 16}};
  EXPECT_EQ(StrokePoints(t), want);

  CGlyphTracer dots;
  std::vector<std::string> sparse(24, std::string(24, '.'));
  sparse[9][9] = sparse[14][15] = '#';
  dots.SetGlyph(24, 24, sparse);
  dots.Thin();
  EXPECT_FALSE(dots.NextStroke());
}

TEST(PlotFont, GlyphsAreBuiltOnceAndKeptInTheFile) {
  UserDataFolder user;
  CPlotFont font;
  EXPECT_TRUE(font.IsFontFileMissing());
  EXPECT_EQ(font.LoadGlyph("A", 10, 0, 0, 0), 0) << "no file, no glyph";
  ASSERT_TRUE(font.BuildFontFile(SansFont()));
  EXPECT_FALSE(font.IsFontFileMissing());
  const off_t empty = FileSize(user.FontFile());
  EXPECT_EQ(empty, CPlotFont::kHeaderBytes + 32896 * CPlotFont::kIndexEntryBytes);

  ASSERT_EQ(font.LoadGlyph("A", 10, 0, 0, 0), 1);
  const off_t once = FileSize(user.FontFile());
  EXPECT_GT(once, empty);
  const int32_t strokes = font.GetStrokeCount();
  EXPECT_GE(strokes, 2);
  ASSERT_EQ(font.LoadGlyph("A", 10, 0, 0, 0), 1);
  EXPECT_EQ(FileSize(user.FontFile()), once) << "the second load reads what the first built";
  EXPECT_EQ(font.GetStrokeCount(), strokes);
  // Every stroke's points lie in the cell and the data ends with the last stroke.
  for (int s = 0; s < strokes; ++s) {
    const int16_t n = font.NextPointCount();
    EXPECT_GE(n, 2);
    for (int i = 0; i < n; ++i) {
      FPoint p;
      ASSERT_TRUE(font.NextPoint(&p));
      EXPECT_LT(std::fabs(p.x), 10.0f);
      EXPECT_LT(std::fabs(p.y), 10.0f);
    }
  }
  FPoint past;
  EXPECT_FALSE(font.NextPoint(&past));

  EXPECT_EQ(font.LoadGlyph(" ", 10, 0, 0, 0), 0);
  EXPECT_EQ(FileSize(user.FontFile()), once) << "a blank never touches the file";
}

TEST(PlotFont, SlotsScaleAndTransform) {
  CPlotFont font;
  struct Slot {
    const char* text;
    int slot;
  } slots[] = {{"A", 65}, {"\xD6\xD0", 256 * -42 + -48 + 32896}, {"\x81\x40", 256 * -127 + 64 + 32896}};
  for (const Slot& s : slots) EXPECT_EQ(font.GetGlyphIndex(s.text), s.slot) << s.text;
  font.m_doubleByte = false;
  EXPECT_EQ(font.GetGlyphIndex("A"), 65 + 128);

  // A file with cell size 120 whose glyph "A" is one stroke from the cell centre up.
  UserDataFolder user;
  CByteWriter w;
  uint8_t lf[kLogFontBytes];
  StoreLogFont(SansFont(), lf);
  w.WriteBytes(lf, kLogFontBytes);
  w.WriteI32(120);
  const size_t table = CPlotFont::kHeaderBytes + 32896 * CPlotFont::kIndexEntryBytes;
  w.WriteZeros(table - CPlotFont::kHeaderBytes);
  const std::vector<uint8_t> glyph{2, 0, 60, 60, 60, 59};  // (60, 60) to (60, 59)
  w.WriteBytes(glyph.data(), glyph.size());
  std::filesystem::create_directories(std::filesystem::path(user.FontFile()).parent_path());
  ASSERT_TRUE(SaveBytes(user.FontFile().c_str(), w));
  {
    // Index entry of "A": offset, one stroke, six bytes.
    CByteWriter e;
    e.WriteI32(static_cast<int32_t>(table));
    e.WriteI16(1);
    e.WriteI32(6);
    std::fstream f(user.FontFile(), std::ios::in | std::ios::out | std::ios::binary);
    f.seekp(CPlotFont::kHeaderBytes + 65 * CPlotFont::kIndexEntryBytes);
    f.write(reinterpret_cast<const char*>(e.Data()), static_cast<std::streamsize>(e.Size()));
  }
  CPlotFont plot;
  struct Scale {
    float size;
    float scale;
  } scales[] = {{10, 10.0f / 104}, {500, 2.0f}, {0.001f, 0.01f / 104}, {-10, 0.01f / 104}};
  for (const Scale& s : scales) {
    SCOPED_TRACE(s.size);
    ASSERT_EQ(plot.LoadGlyph("A", s.size, 5, 7, 0), 1);
    EXPECT_NEAR(plot.GetScale(), s.scale, 1e-6);
  }
  ASSERT_EQ(plot.LoadGlyph("A", 10, 5, 7, 0), 1);
  ASSERT_EQ(plot.NextPointCount(), 2);
  FPoint centre, above;
  ASSERT_TRUE(plot.NextPoint(&centre));
  ASSERT_TRUE(plot.NextPoint(&above));
  EXPECT_FLOAT_EQ(centre.x, 5);
  EXPECT_FLOAT_EQ(centre.y, 7);
  EXPECT_FLOAT_EQ(above.y, 7 + 10.0f / 104);
  // Turned a quarter: the pixel above the centre goes to the left of it.
  ASSERT_EQ(plot.LoadGlyph("A", 10, 5, 7, static_cast<float>(M_PI / 2)), 1);
  plot.NextPointCount();
  plot.NextPoint(&centre);
  plot.NextPoint(&above);
  EXPECT_NEAR(above.x, 5 - 10.0f / 104, 1e-5);
  EXPECT_NEAR(above.y, 7, 1e-5);
}

TEST(SimpleStrokeFont, BlocksStrokesAndBounds) {
  CSimpleStrokeFont font;
  FPoint points[CSimpleStrokeFont::kMaxStrokes][CSimpleStrokeFont::kMaxPoints];
  int counts[CSimpleStrokeFont::kMaxStrokes];
  std::string many;
  for (int i = 0; i < 12; ++i) many += "1,1 2,2\n";
  std::string longStroke;
  for (int i = 0; i < 25; ++i) longStroke += "3,4 ";
  struct Case {
    const char* what;
    std::string text;
    char character;
    int strokes;
    int firstCount;
  } cases[] = {
      {"two strokes", "*A\n0,0 12,48 24,0\n6,24 18,24\nEND\n", 'A', 2, 3},
      {"the block ends at the next character", "*A\n0,0 1,1\n*B\n2,2 3,3\n", 'A', 1, 2},
      {"a block without END ends with the file", "*B\n0 0 24 48", 'B', 1, 2},
      {"an empty line is a stroke", "*C\n\n1,1 2,2\nEND", 'C', 2, 0},
      {"a number without its partner", "*D\n1,1 2\nEND", 'D', 1, 1},
      {"ten strokes at most", "*E\n" + many + "END", 'E', 10, 2},
      {"twenty points at most", "*F\n" + longStroke + "\nEND", 'F', 1, 20},
      {"not in the file", "*A\n1,1 2,2\n", 'Z', 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(font.ParseCharacter(c.text, c.character, points, counts), c.strokes);
    if (c.strokes > 0) {
      EXPECT_EQ(counts[0], c.firstCount);
    }
  }
  // Scaled: the grid's middle to 0, its corners to a 0.4 x 1 box.
  ASSERT_EQ(font.ParseCharacter("*A\n0,0 12,24 24,48\n", 'A', points, counts), 1);
  font.ScalePoints(points, counts, 1);
  EXPECT_FLOAT_EQ(points[0][0].x, -0.2f);
  EXPECT_FLOAT_EQ(points[0][0].y, -0.5f);
  EXPECT_FLOAT_EQ(points[0][1].x, 0);
  EXPECT_FLOAT_EQ(points[0][2].y, 0.5f);
}

TEST(SimpleStrokeFont, TheShippedFontHasEveryPrintableCharacter) {
  CSimpleStrokeFont font;
  FPoint points[CSimpleStrokeFont::kMaxStrokes][CSimpleStrokeFont::kMaxPoints];
  int counts[CSimpleStrokeFont::kMaxStrokes];
  for (char c = '!'; c <= '~'; ++c) {
    SCOPED_TRACE(c);
    const int strokes = font.LoadCharacter(c, points, counts);
    ASSERT_GT(strokes, 0);
    for (int s = 0; s < strokes; ++s)
      for (int i = 0; i < counts[s]; ++i) {
        EXPECT_LE(std::fabs(points[s][i].x), 0.2f + 1e-6f);
        EXPECT_LE(std::fabs(points[s][i].y), 0.5f + 1e-6f);
      }
  }
}

TEST(PlotFont, Picture) {
  UserDataFolder user;
  CPlotFont font;
  LOGFONT lf = SansFont();
  ASSERT_TRUE(font.BuildFontFile(lf));
  auto device = std::make_shared<CRasterDevice>(900, 300, RGB(255, 255, 255));
  CDC dc(device);
  CPen pen(PS_SOLID, 1, RGB(0, 0, 0));
  dc.SelectObject(&pen);
  const float pixelsPerUnit = 10;
  auto toDevice = [&](const FPoint& p) { return CPoint(static_cast<int>(p.x * pixelsPerUnit), static_cast<int>(300 - p.y * pixelsPerUnit)); };
  // A Latin line and a Chinese line (GBK) from the plot font, a line from the simple font.
  // Each line names how many of its characters must have strokes: the Latin line's
  // blank has none; each of the five GBK characters has some (a face without CJK
  // glyphs would draw none of them, and the Latin line alone must not pass for both).
  struct Line {
    std::string text;
    float y;
    int withStrokes;
  };
  const Line lines[] = {{"Front-M 38", 22, 9}, {"\xC7\xB0\xC6\xAC\xA1\xA2\xBA\xF3\xC6\xAC", 13, 5}};
  for (const Line& line : lines) {
    SCOPED_TRACE(line.text);
    int drawn = 0;
    float x = 3;
    for (size_t i = 0; i < line.text.size();) {
      const size_t n = static_cast<uint8_t>(line.text[i]) >= 0x80 ? 2 : 1;
      const std::string ch = line.text.substr(i, n);
      if (font.LoadGlyph(ch.c_str(), 5, x, line.y, 0) == 1) {
        bool stroked = false;
        for (int s = 0; s < font.GetStrokeCount(); ++s) {
          const int16_t count = font.NextPointCount();
          stroked = stroked || count >= 2;
          for (int k = 0; k < count; ++k) {
            FPoint p;
            font.NextPoint(&p);
            if (k == 0)
              dc.MoveTo(toDevice(p));
            else
              dc.LineTo(toDevice(p));
          }
        }
        if (stroked) ++drawn;
      }
      x += n == 2 ? 7.0f : 4.5f;
      i += n;
    }
    EXPECT_EQ(drawn, line.withStrokes);
  }
  CSimpleStrokeFont simple;
  FPoint points[CSimpleStrokeFont::kMaxStrokes][CSimpleStrokeFont::kMaxPoints];
  int counts[CSimpleStrokeFont::kMaxStrokes];
  float x = 5;
  for (char c : std::string("Simple 0123 ABC xyz")) {
    const int strokes = simple.LoadCharacter(c, points, counts);
    for (int s = 0; s < strokes; ++s) {
      for (int k = 0; k < counts[s]; ++k) {
        const FPoint p{x + points[s][k].x * 5, 5 + points[s][k].y * 5};
        if (k == 0)
          dc.MoveTo(toDevice(p));
        else
          dc.LineTo(toDevice(p));
      }
    }
    x += 2.6f;
  }
  std::filesystem::create_directories("pictures");
  ASSERT_TRUE(device->WritePng((std::filesystem::current_path() / "pictures" / "plot_fonts.png").string()));
}
