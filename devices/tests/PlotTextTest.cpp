/*
 * Checks how DrawPlotText turns a text into strokes or outlines, using sinks that take the two
 * through separate calls, so the list that fills tells which way a text went. With fontKind 1 the
 * strokes come from small font files that StrokeFonts writes with known glyphs, so the expected
 * points can be worked out by hand. With default settings the text becomes outlines, and only
 * closure, size and proportions are compared. Two tests cover input instead: a font read from a
 * settings file and a primitive read from a record. The last test draws both kinds into a picture
 * and looks for ink.
 */
#include "devices/PlotText.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/gdi/DC.h"
#include "platform/gdi/DrawDevice.h"
#include "platform/gdi/GdiObject.h"

#include "platform/sys/MessageBox.h"
#include "testkit/ScopedProgramFolder.h"
#include "testkit/TempProgramFolder.h"

namespace {

struct Segment {
  FPoint from, to;
};

// Keeps what DrawPlotText emits, strokes and outlines apart and in the order drawn. The points of
// a polyline are copied, so a test can read them after the call returns.
struct RecordingSink : CPlotTextSink {
  std::vector<Segment> lines;
  std::vector<std::vector<FPoint>> polylines;
  void PlotLine(const FPoint& from, const FPoint& to) override { lines.push_back({from, to}); }
  void PlotPolyline(const FPoint* points, int count) override { polylines.emplace_back(points, points + count); }

  // The box of every polyline point: xmin, ymin, xmax, ymax.
  std::vector<float> OutlineBox() const {
    // The bounds start inside out, so the first point replaces all four. With no polylines they
    // stay that way and the width comes out negative, so a test that needs a real box must know
    // that something was drawn.
    std::vector<float> b = {1e9f, 1e9f, -1e9f, -1e9f};
    for (const auto& poly : polylines)
      for (const FPoint& p : poly) {
        b[0] = std::min(b[0], p.x);
        b[1] = std::min(b[1], p.y);
        b[2] = std::max(b[2], p.x);
        b[3] = std::max(b[3], p.y);
      }
    return b;
  }
};

// Writes a little-endian word and grows the string with zeros when the word ends past it. A
// position inside the string is overwritten, one at its end appends, so the same call fills the
// index and adds the glyph data behind it.
void Put16(std::string& f, size_t at, uint16_t v) {
  if (f.size() < at + 2) f.resize(at + 2, '\0');
  f[at] = static_cast<char>(v & 0xFF);
  f[at + 1] = static_cast<char>(v >> 8);
}
void Put32(std::string& f, size_t at, uint32_t v) {
  // Low half first, which keeps the whole number little-endian.
  Put16(f, at, static_cast<uint16_t>(v & 0xFFFF));
  Put16(f, at + 2, static_cast<uint16_t>(v >> 16));
}

// Full-width "A" (GBK A3 C1, glyph 333 of LIBJA) and the ideograph D6 D0 (glyph 5448 of
// LIBJD); D6 D1 (glyph 5449) points past the end of LIBJD.
const std::string kWideA = "\xA3\xC1";
const std::string kIdeograph = "\xD6\xD0";
const std::string kBroken = "\xD6\xD1";

// LIBJA: a stroke from (u, v) = (0.25, 0) to (0.25, 0.25) sizes, then a pen lift and a
// second stroke from (0, 0) to (127/256, 0). LIBJD: (0.5, 0) to (0, 0.5).
struct StrokeFonts : TempProgramFolder {
  // The tests' expected points follow from the numbers written here, so a changed word, offset or
  // length changes them too.
  StrokeFonts() {
    std::string a(52800, '\0');
    // Low byte less 128 along, high byte less 128 across, in 256ths of a size.
    const std::vector<uint16_t> wordsA = {0x80C0, 0xC0C0, 0xFFFF, 0x8080, 0x80FF};
    // An index entry of LIBJA has 6 bytes: a 4-byte offset counted from the end of the 52800-byte
    // index, then a 2-byte length in bytes. Glyph 333 has its entry at 1998, offset 0 and length
    // 10 for its five words.
    Put32(a, 333 * 6, 0);
    Put16(a, 333 * 6 + 4, static_cast<uint16_t>(2 * wordsA.size()));
    for (size_t i = 0; i < wordsA.size(); ++i) Put16(a, 52800 + 2 * i, wordsA[i]);
    Write("LIBJA", a);

    // LIBJD packs its points the other way round from LIBJA: the high byte less 32 runs along the
    // text and the low byte less 64 across it, both in 128ths of a size.
    std::string d(27076, '\0');
    const std::vector<uint16_t> wordsD = {
        static_cast<uint16_t>((32 + 64) << 8 | 64),  // u = 64 / 128 = 0.5, v = 0
        static_cast<uint16_t>(32 << 8 | (64 + 64)),  // u = 0, v = 0.5
    };
    // The two code bytes less 160 give row 54 and column 48, so the entry lies at (48 + 5076) * 4
    // - 6020 = 14476, well inside the 27076-byte index.
    const size_t entry = static_cast<size_t>((48 + 54 * 94) * 4 - 6020);
    Put32(d, entry, 0);
    // Entries of LIBJD hold only offsets, and a glyph ends where the next one starts: glyph 5448
    // takes bytes 0 to 4 of the data. Its neighbour would take 4 to 1000, but the data ends at 4.
    Put32(d, entry + 4, static_cast<uint32_t>(2 * wordsD.size()));
    Put32(d, entry + 8, 1000);  // glyph 5449 runs past the end of the file
    for (size_t i = 0; i < wordsD.size(); ++i) Put16(d, 27076 + 2 * i, wordsD[i]);
    Write("LIBJD", d);
  }
};

// Leaves both angles and the vertical flag at their defaults; tests that need them set them on the
// result.
PlotTextPrimitive Text(const std::string& text, float size, FPoint anchor, int16_t hAlign, int16_t vAlign) {
  PlotTextPrimitive t;
  t.text = text;
  t.size = size;
  t.anchor = anchor;
  t.hAlign = hAlign;
  t.vAlign = vAlign;
  return t;
}

// Compares with a tolerance, since turning and scaling in float need not give the exact decimals.
void ExpectPoint(const FPoint& got, float x, float y) {
  EXPECT_NEAR(got.x, x, 1e-4);
  EXPECT_NEAR(got.y, y, 1e-4);
}

TEST(PlotText, StrokeGlyphsOfBothFontFiles) {
  StrokeFonts fonts;
  PlotTextSettings settings;
  settings.fontKind = 1;
  settings.programFolder = fonts.Path();
  {
    SCOPED_TRACE("LIBJD glyph, centred on the anchor: two bytes are one size long");
    RecordingSink sink;
    DrawPlotText(sink, settings, Text(kIdeograph, 2, {10, 10}, 0, 2));
    ASSERT_EQ(sink.lines.size(), 1u);
    EXPECT_TRUE(sink.polylines.empty());
    ExpectPoint(sink.lines[0].from, 11, 10);  // u = 0.5 size along
    ExpectPoint(sink.lines[0].to, 10, 9);     // v = 0.5 size downwards
  }
  {
    SCOPED_TRACE("LIBJA glyph with a pen lift, turned by 90 degrees");
    RecordingSink sink;
    PlotTextPrimitive t = Text(kWideA, 4, {0, 0}, 0, 2);
    // 60 and 30 add up to a right angle, so a drawing that used just one of them would miss the
    // points below.
    t.angle = 60;
    t.angle2 = 30;  // the stroke plotting turns by the sum
    DrawPlotText(sink, settings, t);
    ASSERT_EQ(sink.lines.size(), 2u) << "the lifted pen starts a new stroke";
    ExpectPoint(sink.lines[0].from, 0, 1);   // u = 0.25 x 4 along +y
    ExpectPoint(sink.lines[0].to, 1, 1);     // v = 0.25 x 4 downwards: +x when turned
    ExpectPoint(sink.lines[1].from, 0, 0);
    ExpectPoint(sink.lines[1].to, 0, 127.0f / 64);
  }
  {
    SCOPED_TRACE("vertical alignment 0 moves the start down by a size");
    RecordingSink sink;
    // Same text as in the first case: only y changes, from 10 to 10 - 2 = 8.
    DrawPlotText(sink, settings, Text(kIdeograph, 2, {10, 10}, 0, 0));
    ASSERT_EQ(sink.lines.size(), 1u);
    ExpectPoint(sink.lines[0].from, 11, 8);
  }
  {
    SCOPED_TRACE("two characters advance by a size; alignment 1 starts a quarter size on");
    RecordingSink sink;
    // The start lies at 10 + 2 / 4 = 10.5 whatever the text's length. The first stroke ends at u =
    // 0, so its end shows the start directly, and the second ends one size of 2 further on.
    DrawPlotText(sink, settings, Text(kIdeograph + kIdeograph, 2, {10, 10}, 1, 2));
    ASSERT_EQ(sink.lines.size(), 2u);
    ExpectPoint(sink.lines[0].to, 10.5f, 9);
    ExpectPoint(sink.lines[1].to, 12.5f, 9);
  }
  {
    SCOPED_TRACE("vertical text advances downwards by a size per character");
    RecordingSink sink;
    PlotTextPrimitive t = Text(kIdeograph + kIdeograph, 2, {10, 10}, 2, 2);
    // The glyph itself stays upright in vertical text: its first point is still 0.5 x 2 = 1 to the
    // right of the start, at x = 11 for both characters.
    t.vertical = true;
    DrawPlotText(sink, settings, t);
    ASSERT_EQ(sink.lines.size(), 2u);
    // L = 2 characters x 2: the start moves back (up) by (4 - 2) / 2 along the advance.
    ExpectPoint(sink.lines[0].from, 11, 11);
    ExpectPoint(sink.lines[1].from, 11, 9);
  }
}

// A reader standing in for the simple stroke font: every character is one upright stroke
// of a size from its origin.
bool UprightStroke(uint8_t, std::vector<std::vector<FPoint>>* strokes) {
  // Here y counts upwards from the foot, unlike v in the two font files, which counts downwards: a
  // size of 1 at (10, 10) gives a stroke up to (10, 11).
  strokes->push_back({{0, 0}, {0, 1}});
  return true;
}

// Text set along the line moves on by 0.5 for each of these characters at size 1, vertical text by
// the full 1.
TEST(PlotText, SingleByteCharactersAdvanceByHalfASize) {
  StrokeFonts fonts;
  PlotTextSettings settings;
  settings.fontKind = 1;
  settings.programFolder = fonts.Path();
  SetSimpleGlyphReader(UprightStroke);
  RecordingSink sink;
  DrawPlotText(sink, settings, Text("AB", 1, {10, 10}, 0, 2));
  PlotTextPrimitive vertical = Text("AB", 1, {10, 10}, 2, 2);
  vertical.vertical = true;
  RecordingSink down;
  DrawPlotText(down, settings, vertical);
  // The reader is shared by the whole program, so it is taken out before the first ASSERT, which
  // could leave the test early and hand it on to later tests.
  SetSimpleGlyphReader(nullptr);
  ASSERT_EQ(sink.lines.size(), 2u);
  ExpectPoint(sink.lines[0].from, 10, 10);  // L = 1: the start is the anchor
  ExpectPoint(sink.lines[0].to, 10, 11);
  ExpectPoint(sink.lines[1].from, 10.5f, 10);
  ASSERT_EQ(down.lines.size(), 2u);
  EXPECT_NEAR(down.lines[0].from.y - down.lines[1].from.y, 1, 1e-5) << "a full size per character";
}

// The simple stroke font's glyphs stand in the middle of their half-size cell, from
// its foot: a stroke across the whole 24 x 48 grid spans 0.4 of a size across.
TEST(PlotText, SimpleStrokeFontOfTheProgramFolder) {
  StrokeFonts fonts;
  // The simple font is written to this folder, while settings.programFolder names the one with
  // LIBJA and LIBJD, so the two kinds of font come from different places.
  ScopedProgramFolder folder(TempProgramFolder::kEmpty);
  // The two glyphs separate their coordinates differently, with commas and with blanks, and the
  // last one has no END line; both must be read.
  ASSERT_TRUE(folder.Write("VekSimple.fnt", "*A\r\n0,0 24,48\r\nEND\r\n*B\r\n12 0 12 48\r\n"));
  PlotTextSettings settings;
  settings.fontKind = 1;
  settings.programFolder = fonts.Path();
  RecordingSink sink;
  DrawPlotText(sink, settings, Text("A B", 2, {10, 10}, 0, 2));
  ASSERT_EQ(sink.lines.size(), 2u) << "a blank has no strokes and no glyph of its own";
  EXPECT_TRUE(sink.polylines.empty());
  // L = 3 half sizes of 2: the start moves back by (3 - 2) / 2 to 9.5.
  ExpectPoint(sink.lines[0].from, 9.6f, 10);
  ExpectPoint(sink.lines[0].to, 10.4f, 12);
  // The third cell starts at 9.5 + 2 x 1 = 11.5 and is 1 wide, so the stroke at 12 of 24 units
  // stands in its middle, at 12.
  ExpectPoint(sink.lines[1].from, 12, 10);  // two half-size advances on
  ExpectPoint(sink.lines[1].to, 12, 12);
}

// A text is stroked completely or not at all: one character without a readable glyph is enough to
// have all of it drawn as outlines.
TEST(PlotText, UnreadableGlyphsSendTheWholeTextToOutlines) {
  struct Row {
    const char* name;
    std::string text;
    bool removeLibjd;
    bool noSimpleFont;
  };
  const Row rows[] = {
      {"LIBJD missing", kIdeograph, true, false},
      {"a glyph past the end of its file, second of two", kIdeograph + kBroken, false, false},
      {"single-byte characters without the simple stroke font", "AB", false, true},
  };
  MessageBoxHook::SetEcho(false);
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    // New font files for each row, since the first row deletes one of them.
    StrokeFonts local;
    if (r.removeLibjd) std::remove((local / "LIBJD").c_str());
    std::unique_ptr<ScopedProgramFolder> empty;
    // An empty program folder hides any simple font the surrounding one may have; it has to live
    // until the text is drawn.
    if (r.noSimpleFont) empty = std::make_unique<ScopedProgramFolder>(TempProgramFolder::kEmpty);
    PlotTextSettings settings;
    settings.fontKind = 1;
    settings.programFolder = local.Path();
    RecordingSink sink;
    DrawPlotText(sink, settings, Text(r.text, 2, {10, 10}, 0, 2));
    // The stroked first character used to stay under the outlines drawn over it.
    EXPECT_TRUE(sink.lines.empty()) << "nothing is stroked before the fall-back";
    EXPECT_FALSE(sink.polylines.empty());
  }
}

TEST(PlotText, OutlinesAreClosedContoursAroundTheAnchor) {
  PlotTextSettings settings;  // outlines
  RecordingSink sink;
  DrawPlotText(sink, settings, Text("H", 2, {10, 10}, 0, 2));
  // Must hold before the box is used, which means nothing without points.
  ASSERT_FALSE(sink.polylines.empty());
  for (const auto& poly : sink.polylines) {
    ASSERT_GE(poly.size(), 3u);
    EXPECT_EQ(poly.front(), poly.back()) << "every contour closes";
  }
  const std::vector<float> box = sink.OutlineBox();
  // Horizontal alignment 0 centres the text, so its box has to reach to both sides of x = 10.
  EXPECT_LT(box[0], 10.0f);
  EXPECT_GT(box[2], 10.0f);
  EXPECT_GT(box[3] - box[1], 1.0f) << "a capital of size 2 stands more than 1 cm";
  EXPECT_LT(box[3] - box[1], 2.5f);

  RecordingSink blank;
  DrawPlotText(blank, settings, Text(" ", 2, {10, 10}, 0, 2));
  EXPECT_TRUE(blank.polylines.empty()) << "a space draws nothing";
}

// Outline plotting turns by angle2 alone, where stroke plotting adds both angles. With the 45
// degrees counted in, the text would stand at 135 degrees and not upright.
TEST(PlotText, OutlineTextsTurnByTheSecondAngleAndSpreadAlongIt) {
  PlotTextSettings settings;
  RecordingSink across, turned;
  DrawPlotText(across, settings, Text("HH", 2, {0, 0}, 0, 2));
  PlotTextPrimitive t = Text("HH", 2, {0, 0}, 0, 2);
  t.angle = 45;  // not used by outline plotting
  t.angle2 = 90;
  DrawPlotText(turned, settings, t);
  const std::vector<float> a = across.OutlineBox(), b = turned.OutlineBox();
  EXPECT_GT(a[2] - a[0], a[3] - a[1]) << "two characters side by side";
  EXPECT_GT(b[3] - b[1], b[2] - b[0]) << "turned upright";
  // After a quarter turn the height must equal the former width, so the characters advance along
  // the turned direction too.
  EXPECT_NEAR(b[3] - b[1], a[2] - a[0], 0.05);
}

// The full stop is drawn three times as wide at scale 0.02 and in its plain size at 0.03, so the
// change lies between these two scales.
TEST(PlotText, SmallMarksGrowOnSmallScales) {
  struct Row {
    float scale;
    float factor;
  };
  const Row rows[] = {{0.02f, 3}, {0.03f, 1}};
  RecordingSink reference;
  PlotTextSettings plain;
  // The reference is drawn at full scale, where the mark keeps its plain size.
  plain.scale = 1;
  DrawPlotText(reference, plain, Text(".", 2, {0, 0}, 0, 2));
  const std::vector<float> r = reference.OutlineBox();
  for (const Row& row : rows) {
    SCOPED_TRACE(row.scale);
    PlotTextSettings settings;
    settings.scale = row.scale;
    RecordingSink sink;
    DrawPlotText(sink, settings, Text(".", 2, {0, 0}, 0, 2));
    const std::vector<float> b = sink.OutlineBox();
    EXPECT_NEAR(b[2] - b[0], row.factor * (r[2] - r[0]), 0.01);
  }
}

TEST(PlotText, OutputFontFromTheSettingsFile) {
  TempProgramFolder folder(TempProgramFolder::kEmpty);
  // 60 bytes: height -20, weight 700, character set 134, face "Sans"; then the checksum.
  std::vector<uint8_t> b(60, 0);
  // Numbers are little-endian: EC FF FF FF is -20, and BC 02 further on is 0x02BC = 700.
  b[0] = 0xEC;
  b[1] = b[2] = b[3] = 0xFF;
  b[16] = 0xBC;
  b[17] = 0x02;
  b[23] = 134;
  std::memcpy(b.data() + 28, "Sans", 4);
  std::string hex;
  unsigned sum = 0;
  char two[3];
  for (uint8_t v : b) {
    std::snprintf(two, sizeof two, "%02X", v);
    hex += two;
    // The checksum is the low byte of the sum of all 60 bytes: they add up to 1730, and 1730 - 6 x
    // 256 = 194, written as C2.
    sum += v;
  }
  std::snprintf(two, sizeof two, "%02X", sum & 0xFF);
  hex += two;
  ASSERT_TRUE(folder.Write("Attribute.ini", "[Font]\nOutFont=" + hex + "\n"));
  LOGFONT lf;
  ASSERT_TRUE(ReadPlotOutputFont(folder.Path().c_str(), &lf));
  EXPECT_EQ(lf.lfHeight, -20);
  EXPECT_EQ(lf.lfWeight, 700);
  EXPECT_EQ(lf.lfCharSet, 134);
  EXPECT_STREQ(lf.lfFaceName, "Sans");
  // Twenty digits are only ten bytes, too few for the font and its checksum, so the read must
  // report failure.
  ASSERT_TRUE(folder.Write("Attribute.ini", "[Font]\nOutFont=" + hex.substr(0, 20) + "\n"));
  EXPECT_FALSE(ReadPlotOutputFont(folder.Path().c_str(), &lf));
}

TEST(PlotText, PrimitiveFromATextRecord) {
  // The record starts as zeros, so the five letters copied without a terminator are still followed
  // by one.
  uint8_t rec[TextRec::kSize] = {};
  RecSetI16(rec, TextRec::kQuarterTurn, 1);
  RecSetI16(rec, TextRec::kHAlign, 1);
  RecSetI16(rec, TextRec::kVAlign, 0);
  RecSetF32(rec, TextRec::kAngle, 30);
  RecSetF32(rec, TextRec::kAngle2, 15);
  RecSetF32(rec, TextRec::kHeight, 2.5f);
  std::memcpy(rec + TextRec::kText, "Front", 5);
  const float anchor[2] = {3, 4};
  const PlotTextPrimitive t = PlotTextFromRecord(anchor, rec);
  EXPECT_EQ(t.text, "Front");
  EXPECT_TRUE(t.vertical);
  EXPECT_EQ(t.hAlign, 1);
  EXPECT_EQ(t.vAlign, 0);
  EXPECT_EQ(t.angle, 30);
  EXPECT_EQ(t.angle2, 15);
  EXPECT_EQ(t.size, 2.5f);
  ExpectPoint(t.anchor, 3, 4);
}

}  // namespace

// ---- a picture of plot texts for a person to look at: pictures/plot_text.png

struct RasterSink : CPlotTextSink {
  // Held by reference, so the device context must outlive the sink.
  CDC& dc;
  float scale;  // pixels per centimetre
  int height;
  explicit RasterSink(CDC& d, float s, int h) : dc(d), scale(s), height(h) {}
  CPoint Pixel(const FPoint& p) const {
    // World y grows upwards and pixel rows downwards: at 20 pixels per centimetre and 300 rows, y
    // = 12 lands on row 300 - 240 = 60.
    return CPoint(static_cast<int>(p.x * scale), height - static_cast<int>(p.y * scale));
  }
  void PlotLine(const FPoint& from, const FPoint& to) override {
    dc.MoveTo(Pixel(from));
    dc.LineTo(Pixel(to));
  }
  void PlotPolyline(const FPoint* points, int count) override {
    // An empty polyline has no first point to move to.
    if (count < 1) return;
    dc.MoveTo(Pixel(points[0]));
    for (int i = 1; i < count; ++i) dc.LineTo(Pixel(points[i]));
  }
};

TEST(PlotTextPicture, OutlineAndStrokeTexts) {
  constexpr int kWidth = 800, kHeight = 300;
  constexpr float kScale = 20;  // pixels per centimetre: 40 x 15 cm
  auto device = std::make_shared<CRasterDevice>(kWidth, kHeight);
  CDC dc(device);
  CPen pen(PS_SOLID, 1, RGB(0, 0, 0));
  dc.SelectObject(&pen);
  RasterSink sink(dc, kScale, kHeight);
  PlotTextSettings outlines;
  DrawPlotText(sink, outlines, Text("Front 12 M/L-2+", 2, {14, 12}, 0, 2));
  PlotTextPrimitive turned = Text("Back", 1.5f, {4, 3}, 0, 2);
  turned.angle2 = 30;
  DrawPlotText(sink, outlines, turned);
  DrawPlotText(sink, outlines, Text("\xD6\xD0\xCE\xC4", 3, {28, 5}, 0, 2));  // two ideographs
  StrokeFonts fonts;
  PlotTextSettings strokes;
  strokes.fontKind = 1;
  strokes.programFolder = fonts.Path();
  // Uses just the characters that StrokeFonts gives strokes, and mixes both font files in one
  // text.
  DrawPlotText(sink, strokes, Text(kIdeograph + kWideA + kIdeograph, 3, {16, 6}, 0, 2));
  // Single-byte strokes from the program folder's simple stroke font.
  DrawPlotText(sink, strokes, Text("Stroke M/L-2+ 40cm", 1.2f, {12, 1.5f}, 0, 2));
  const std::string path = std::string(VK_TEST_PROGRAM_DIR) + "/../pictures/plot_text.png";
  std::filesystem::create_directories(std::filesystem::path(path).parent_path());
  ASSERT_TRUE(device->WritePng(path));
  // Ink where the first text stands, none in the empty top left corner.
  int dark = 0, stray = 0;
  for (int y = 0; y < kHeight; ++y)
    for (int x = 0; x < kWidth; ++x) {
      const COLORREF v = device->PixelAt(x, y);
      // The pen is black, so the red part alone tells ink from light paper.
      const bool ink = GetRValue(v) < 128;
      // The first text is anchored on row 60, and this band reaches about 25 rows, or 1.25 cm, to
      // either side of it.
      if (ink && y > 35 && y < 85) ++dark;
      if (ink && y < 20 && x < 100) ++stray;
    }
  EXPECT_GT(dark, 200);
  EXPECT_EQ(stray, 0);
}
