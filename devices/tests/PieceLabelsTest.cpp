/*
 * Tests how a placed piece gets its label text and its colours from a marker and two parameter
 * files in the program folder. The LabelMarker fixture builds a marker of one style on a private
 * folder; a test then writes the item or colour file there, changes the piece's key, set number or
 * turn, and compares the text record, the drawn shape or the two colours with expected values. The
 * pass test depends on its order of writes and calls, since a pass keeps what its first use read.
 * The last test reads the default program folder instead of a private one.
 */
#include "devices/PieceLabels.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>

#include "base/BoundBox.h"
#include "base/ElementGeom.h"
#include "base/ElementKinds.h"
#include "base/Folders.h"
#include "base/Memory.h"
#include "base/ParFile.h"
#include "marker/MarkerFile.h"
#include "marker/MarkerStyle.h"
#include "marker/PlacedPiece.h"
#include "marker/StylePiece.h"
#include "testkit/RecordingPainter.h"
#include "testkit/ScopedProgramFolder.h"

namespace {

// One style with sizes S and M, a style piece "Front" and a placed piece of size M,
// set 2 (flagged 1 in layer 1), left side, on a private program folder.
struct LabelMarker {
  // Declared first, so the private folder stands before the marker file is built and goes away
  // after it.
  ScopedProgramFolder folder;
  CMarkerFile file;
  // This pointer and the next only look into objects owned elsewhere: the file owns the style and
  // the style owns the style piece.
  CMarkerStyle* style = nullptr;
  CStylePiece* stylePiece = nullptr;
  CPlacedPiece piece;

  explicit LabelMarker(int32_t styleNumber = 2, const char* styleName = "ST01", const char* pieceName = "Front") {
    file.CreateLayers(CMarkerFile::kMaxLayers, 150, 1000);
    style = new CMarkerStyle;
    style->SetStyleNumber(styleNumber);
    style->SetStyleName(styleName);
    style->SetSizeNames({CString("S"), CString("M")});
    file.AddStyle(std::unique_ptr<CMarkerStyle>(style));
    const int32_t none[2] = {0, 0};
    // Layer 1 starts without sets; the calls below give S the flag 1 and M the flags 0, 1, 0. Set
    // numbers count within a size, so set 2 of M is a flagged one and ends its label in "-2+".
    style->SetLayerSets(1, none, 0, nullptr);
    style->AddSets(1, 1, 1, 1);  // set 1 of S: flag 1
    style->AddSets(1, 2, 0, 1);  // set 1 of M: flag 0
    style->AddSets(1, 2, 1, 1);  // set 2: flag 1
    style->AddSets(1, 2, 0, 1);  // set 3: flag 0
    stylePiece = new CStylePiece;
    CPieceKey key;
    // The numbers are style, piece, size and side. Size 2 and side 1 come out as "M" and "L" in
    // the label.
    key.Set(styleNumber, 1, 2, 1);
    stylePiece->SetKey(key);
    stylePiece->SetName(CString(pieceName));
    style->AddPiece(std::unique_ptr<CStylePiece>(stylePiece));
    piece.SetKey(key);
    piece.SetLayerNumber(1);
    piece.SetSetNumber(2);
    // Without this pointer the piece has no label, even when its key names a style of the file.
    piece.SetStylePiece(stylePiece);
    const float box[4] = {0, 0, 40, 20};
    piece.BuildGrainLine(20, 10, box);
  }

  // ASSERT_TRUE leaves only this helper: a failed write is reported, but the calling test runs on.
  void WriteItems(const std::string& bytes) const {
    ASSERT_TRUE(folder.Write("Par/$$PexaPartName.par", bytes));
  }
  // Items are 16-bit words, low byte first, so item 3 is switched on by byte 6. Items not listed
  // are written as 0 and hidden, which is not the same as having no file: then all of them show.
  void ShowItems(std::initializer_list<int> shown) const {
    std::string bytes(2 * kLabelItems, '\0');
    for (int k : shown) bytes[2 * static_cast<size_t>(k)] = 1;
    WriteItems(bytes);
  }
  std::string Label() {
    uint8_t record[TextRec::kSize];
    // With 0x55 instead of zeros, a text left without its end mark would run on into "U"
    // characters and fail the comparison.
    std::memset(record, 0x55, sizeof record);
    if (BuildPieceLabel(file, piece, record) != 0) return "<none>";
    return reinterpret_cast<const char*>(record + TextRec::kText);
  }
};

// Words 0 to 5 switch the style number, piece name, size, side, set and style name. The style name
// leads although its word is the last; hyphens join the names, and one slash opens the side and
// set part. Set 1 shows no number, only its plus if flagged.
TEST(PieceLabel, ItemsJoinAsTheLabelItemFileSays) {
  struct Row {
    const char* name;
    int32_t styleNumber;
    const char* pieceName;
    std::initializer_list<int> shown;
    int32_t size, side, set, flip;
    bool noFile;
    const char* expected;
  };
  static const Row rows[] = {
      {"all items (no file)", 2, "Front", {}, 2, 1, 2, 0, true, "ST01-2-Front-M/L-2+"},
      {"style number 1 is never shown", 1, "Front", {0, 5}, 2, 1, 2, 0, false, "ST01"},
      {"an empty piece name keeps its hyphen", 1, "", {0, 1, 2, 5}, 2, 1, 2, 0, false, "ST01--M"},
      {"side and set only, no set flag", 2, "Front", {3, 4}, 2, 1, 3, 0, false, "/L-3"},
      {"flipped right piece in lower case", 2, "Front", {3}, 2, 2, 2, 1, false, "/r"},
      {"flipped both ways is lower case too", 2, "Front", {3}, 2, 1, 2, 3, false, "/l"},
      {"set 1 flagged shows a plus alone", 2, "Front", {4}, 1, 1, 1, 0, false, "/+"},
      {"set 1 without flag shows nothing", 2, "Front", {4}, 2, 1, 1, 0, false, ""},
      {"a set beyond the list shows its number", 2, "Front", {4}, 2, 1, 5, 0, false, "/5"},
      {"style name hidden: the number comes first", 2, "Front", {0, 1}, 2, 1, 2, 0, false, "2-Front"},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    LabelMarker m(r.styleNumber, "ST01", r.pieceName);
    if (!r.noFile) m.ShowItems(r.shown);
    // The row's size and side replace the fixture's M and left. Size 1 with set 1 thus reads the
    // flag of S and gives "/+", while size 2 with set 1 reads that of M and gives nothing.
    CPieceKey key;
    key.Set(r.styleNumber, 1, r.size, r.side);
    m.piece.SetKey(key);
    m.piece.SetSetNumber(r.set);
    m.piece.SetTransform(CPieceTransform(int32_t{r.flip}));
    EXPECT_EQ(m.Label(), r.expected);
  }
}

TEST(PieceLabel, RecordFieldsAndTheCutAt255Characters) {
  // "ST01-2-" takes 7 characters, so 248 of the 300 fit before the cut, and size, side and set are
  // lost.
  LabelMarker m(2, "ST01", std::string(300, 'x').c_str());
  m.file.SetDefaultValue(4.5f);
  uint8_t record[TextRec::kSize];
  std::memset(record, 0x55, sizeof record);
  ASSERT_EQ(BuildPieceLabel(m.file, m.piece, record), 0);
  // The count is bounded by the text's room, so it cannot run past the field if the end mark is
  // missing.
  EXPECT_EQ(strnlen(reinterpret_cast<const char*>(record + TextRec::kText), TextRec::kTextRoom), 255u);
  EXPECT_EQ(RecI16(record, TextRec::kSetMarker), 1);
  EXPECT_EQ(RecI16(record, TextRec::kQuarterTurn), 0);
  EXPECT_EQ(RecI16(record, TextRec::kHAlign), 2);
  EXPECT_EQ(RecI16(record, TextRec::kVAlign), 2);
  EXPECT_EQ(RecF32(record, TextRec::kAngle), 0.0f);
  EXPECT_EQ(RecF32(record, TextRec::kHeight), 4.5f);
  EXPECT_EQ(record[TextRec::kUnused], 0x55) << "fields the label does not own keep the caller's bytes";
}

TEST(PieceLabel, PiecesWithoutStyleOrStylePieceHaveNone) {
  LabelMarker m;
  m.piece.SetStylePiece(nullptr);
  EXPECT_EQ(m.Label(), "<none>");
  LabelMarker unknown;
  CPieceKey key;
  // No style of the file has number 9, so the label fails on the key although the piece still
  // points to its style piece.
  key.Set(9, 1, 2, 1);
  unknown.piece.SetKey(key);
  EXPECT_EQ(unknown.Label(), "<none>");
  // The box starts out 1 by 1, so finding it empty shows that it was cleared. The result is 0 even
  // without a label: a caller has to look at the box to tell.
  CBoundBox box(0, 0, 1, 1);
  EXPECT_EQ(GetPieceLabelBox(unknown.file, unknown.piece, &box), 0);
  EXPECT_TRUE(box.IsEmpty());
}

// A short label item file used to be read past its end; the missing words now show.
TEST(PieceLabel, ShortItemFileShowsTheWordsItLacks) {
  LabelMarker m;
  m.WriteItems(std::string("\0\0\0\0\0", 5));  // words 0 and 1 hidden, word 2 cut in half
  EXPECT_EQ(m.Label(), "ST01-M/L-2+");
  // The array has no starting values, so the loop below holds only if each entry is written even
  // when there are no bytes to parse.
  int16_t flags[kLabelItems];
  ParseLabelItemFile(nullptr, 0, flags);
  for (int16_t f : flags) EXPECT_EQ(f, 1);
}

// Records what a drawn text shape holds before the shape goes away.
struct TextCapture : CRecordingPainter {
  std::string text;
  float angle = 0, x = 0, y = 0;
  // For a text shape the second block is its text record. Both blocks are copies freed at the end
  // of this call, so the values are taken out here. Passing the call on keeps elementCalls filled,
  // which the test counts.
  int16_t DrawElements(CShape* shape, int16_t code, CPatternData* pattern) override {
    int16_t type = 0;
    HeapBlock<float> points;
    HeapBlock<void> second;
    if (shape->CopyPoints(&type, points.out(), second.out()) == 0 && type == kGeomText) {
      const auto* rec = static_cast<const uint8_t*>(second.get());
      text = reinterpret_cast<const char*>(rec + TextRec::kText);
      angle = RecF32(rec, TextRec::kAngle);
      x = points.get()[0];
      y = points.get()[1];
    }
    return CRecordingPainter::DrawElements(shape, code, pattern);
  }
};

// One mirroring turns the angle 30 into -30 and a second brings it back to 30, but the side letter
// stays lower case in both cases.
TEST(PieceLabel, DrawnBesideTheGrainLineTurnedWithThePiece) {
  struct Row {
    const char* name;
    int32_t flip;
    float angle;
  };
  struct LabelRow : Row {
    const char* label;
  };
  static const LabelRow rows[] = {{{"not mirrored", 0, 30}, "ST01-2-Front-M/L-2+"},
                                  {{"mirrored once", 1, -30}, "ST01-2-Front-M/l-2+"},
                                  {{"mirrored twice", 3, 30}, "ST01-2-Front-M/l-2+"}};
  for (const LabelRow& r : rows) {
    SCOPED_TRACE(r.name);
    LabelMarker m;
    CPieceTransform t{int32_t{r.flip}};
    t.SetAngle(30);
    m.piece.SetTransform(t);
    TextCapture painter;
    DrawPieceLabel(painter, m.file, m.piece, 2);
    ASSERT_EQ(painter.elementCalls.size(), 1u);
    EXPECT_EQ(painter.elementCalls[0].colourCode, 2);
    EXPECT_EQ(painter.GetCurrentColour(), 2);
    EXPECT_EQ(painter.text, r.label);
    EXPECT_FLOAT_EQ(painter.angle, r.angle);
    uint8_t record[TextRec::kSize] = {};
    ASSERT_EQ(BuildPieceLabel(m.file, m.piece, record), 0);
    // BuildPieceLabel leaves the angle at 0. The drawn angle has to be in the record before the
    // anchor is worked out, or the anchor would be that of an unturned text.
    RecSetF32(record, TextRec::kAngle, r.angle);
    FPoint anchor;
    ASSERT_EQ(PieceLabelAnchor(m.piece, record, &anchor), 0);
    EXPECT_FLOAT_EQ(painter.x, anchor.x);
    EXPECT_FLOAT_EQ(painter.y, anchor.y);
  }
  // The label's text, as drawn, keeps clear of the grain line at every turn (it stood
  // centred on the line's middle, struck through by it): each point of the line lies
  // outside the text's turned rectangle.
  for (float angle : {0.0f, 30.0f, 90.0f, 150.0f, -60.0f}) {
    SCOPED_TRACE(angle);
    LabelMarker m;
    uint8_t record[TextRec::kSize] = {};
    ASSERT_EQ(BuildPieceLabel(m.file, m.piece, record), 0);
    const float origin[2] = {0, 0};
    // Measured at the origin while the record's angle is still 0, so the rectangle is relative to
    // the anchor and can be compared in the text's own frame. Setting the angle any earlier would
    // give the bounds of the turned text.
    CBoundBox upright;  // the text's own extent, unturned
    CalcElementBounds(kGeomText, origin, record, &upright);
    upright.Normalize();
    ASSERT_GT(upright.GetWidth(), 5.0f) << "nineteen characters at height 5";
    RecSetF32(record, TextRec::kAngle, angle);
    FPoint anchor;
    ASSERT_EQ(PieceLabelAnchor(m.piece, record, &anchor), 0);
    FPoint grain[3];
    ASSERT_EQ(m.piece.GetGrainLine(grain), 3);
    // Points are turned back by the label's angle. At 90 degrees c is 0 and s is 1, so a point 5
    // above the anchor gets along 5 and across 0.
    const double a = angle * 3.14159265358979 / 180, c = std::cos(a), s = std::sin(a);
    // The line and its arrowhead's stroke.
    for (int part = 0; part < 2; ++part)
      for (int k = 0; k <= 40; ++k) {
        // Points 0, 1 and 2 of the grain line make two strokes; k from 0 to 40 takes in both ends
        // of each.
        const FPoint& p = grain[part], & q = grain[part + 1];
        const double x = p.x + (q.x - p.x) * k / 40.0 - anchor.x;
        const double y = p.y + (q.y - p.y) * k / 40.0 - anchor.y;
        const double along = x * c + y * s, across = -x * s + y * c;  // in the text's frame
        // The comparisons are strict, so a point just touching the rectangle's border counts as
        // clear.
        const bool inside =
            along > upright.xmin && along < upright.xmax && across > upright.ymin && across < upright.ymax;
        EXPECT_FALSE(inside) << "grain line part " << part << ", point " << k;
      }
  }
}

// ---- piece colours

void WriteColors(const ScopedProgramFolder& folder, int count) {
  std::string bytes;
  for (int k = 0; k < count; ++k) {
    // Entry 0 is 0x010042, stored as the bytes 42 00 01 00. Each entry differs from the others, so
    // a wrong index shows up as a wrong colour.
    const uint32_t c = 0x010000u * static_cast<uint32_t>(k + 1) + 0x42u;
    for (int b = 0; b < 4; ++b) bytes += static_cast<char>(c >> (8 * b));
  }
  ASSERT_TRUE(folder.Write("Par/$$PexaPartColor.par", bytes));
}
// Has to stay the same formula as in WriteColors, as the tests compare the two.
uint32_t ColorOf(int index) { return 0x010000u * static_cast<uint32_t>(index + 1) + 0x42u; }

// Basis 1, 2 and 3 pick the entry by style, size and set; the number less one wraps at sixteen, so
// 17 takes entry 0. Fill mode 0 writes the line colour alone. Mode 1 puts the piece colour in the
// fill and the scheme's outline colour in the line.
TEST(PieceColor, IndexByBasisAndFillMode) {
  struct Row {
    const char* name;
    int16_t basis, fill, scheme;
    int32_t style, size, set;
    int colorEntries;  // entries in the file; -1 no file
    uint32_t fillColor, lineColor;  // expected (0xEEEEEE: left alone)
  };
  constexpr uint32_t kUntouched = 0xEEEEEE;
  static const Row rows[] = {
      {"style 1 takes entry 0", 1, 0, 1, 1, 2, 1, 50, kUntouched, ColorOf(0)},
      {"style 17 wraps to entry 0", 1, 0, 1, 17, 2, 1, 50, kUntouched, ColorOf(0)},
      {"size 17 wraps to the colour of size 1", 2, 0, 1, 1, 17, 1, 50, kUntouched, ColorOf(0)},
      {"sets counted through the sizes", 3, 0, 1, 1, 2, 1, 50, kUntouched, ColorOf(2)},
      {"fill mode: outline in the scheme", 1, 1, 2, 3, 2, 1, 50, ColorOf(2), 0xFFFFFF},
      {"no file: scheme outline", 1, 0, 1, 3, 2, 1, -1, kUntouched, 0x000000},
      {"no file, fill mode: contrast fill", 1, 1, 1, 3, 2, 1, -1, 0xFFFFFF, 0x000000},
      {"short file: entries past it default", 1, 1, 2, 3, 2, 1, 2, 0x000000, 0xFFFFFF},
      {"short file: entries in it count", 1, 0, 1, 2, 2, 1, 2, kUntouched, ColorOf(1)},
      {"unknown basis: scheme colours", 7, 0, 1, 1, 2, 1, 50, kUntouched, 0x000000},
      {"unknown fill mode writes nothing", 1, 5, 1, 1, 2, 1, 50, kUntouched, kUntouched},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    LabelMarker m(r.style);
    // Sets of the earlier sizes count first: with two of S, set 1 of M is the third and takes
    // entry 2.
    m.style->AddSets(1, 1, 0, 1);  // two sets of S in layer 1 (the fixture's one and this)
    if (r.colorEntries >= 0) WriteColors(m.folder, r.colorEntries);
    CPieceKey key;
    key.Set(r.style, 1, r.size, 1);
    m.piece.SetKey(key);
    m.piece.SetSetNumber(r.set);
    PieceDrawParams params;
    params.colorBasis = r.basis;
    params.fillWithPieceColor = r.fill;
    params.scheme = r.scheme;
    uint32_t fill = kUntouched, line = kUntouched;
    GetPieceColors(params, m.file, m.piece, &fill, &line);
    EXPECT_EQ(fill, r.fillColor);
    EXPECT_EQ(line, r.lineColor);
  }
}

TEST(PieceColor, NothingWrittenWithoutStyleOrCurrentLayer) {
  LabelMarker m;
  WriteColors(m.folder, 50);
  PieceDrawParams params;
  params.colorBasis = 1;
  params.scheme = 1;
  // The 7s are no colour of the file or the scheme, so any write would show.
  uint32_t fill = 7, line = 7;
  CPieceKey key;
  key.Set(5, 1, 1, 1);
  CPlacedPiece stranger;
  stranger.SetKey(key);
  GetPieceColors(params, m.file, stranger, &fill, &line);
  EXPECT_EQ(line, 7u);
  CMarkerFile empty;  // no layers: the current layer number stays 1, but no style
  GetPieceColors(params, empty, m.piece, &fill, &line);
  EXPECT_EQ(line, 7u);
  EXPECT_EQ(fill, 7u);
}

TEST(PieceColor, SchemeColours) {
  struct Row {
    int16_t scheme;
    uint32_t outline, contrast;
  };
  static const Row rows[] = {{1, 0x000000, 0xFFFFFF}, {2, 0xFFFFFF, 0x000000}, {3, 0x123456, 0x123456}};
  for (const Row& r : rows) {
    SCOPED_TRACE(r.scheme);
    PieceDrawParams params;
    params.scheme = r.scheme;
    // Scheme 3 is unknown and leaves the caller's value as it was; for 1 and 2 the two functions
    // give opposite colours.
    uint32_t outline = 0x123456, contrast = 0x123456;
    GetOutlineColor(params, &outline);
    GetContrastColor(params, &contrast);
    EXPECT_EQ(outline, r.outline);
    EXPECT_EQ(contrast, r.contrast);
  }
}

// Inside a drawing pass both files are read once, at their first use: a change made
// while the pass is open waits for the next one; without a pass every call reads.
TEST(PieceLabelPass, FilesReadOncePerPassAndAfreshAtTheNext) {
  constexpr uint32_t kUntouched = 0xEEEEEE;
  LabelMarker m;
  PieceDrawParams params;
  params.colorBasis = 1;
  params.scheme = 1;
  // The fixture's style number is 2, so basis 1 leads to entry 1 of the colour file.
  auto line = [&] {
    uint32_t fill = kUntouched, out = kUntouched;
    GetPieceColors(params, m.file, m.piece, &fill, &out);
    return out;
  };
  const std::string sideOnly = [] {
    std::string bytes(2 * kLabelItems, '\0');
    bytes[2 * kItemSide] = 1;
    return bytes;
  }();

  WriteColors(m.folder, 50);
  m.ShowItems({1});
  EXPECT_EQ(line(), ColorOf(1));
  EXPECT_EQ(m.Label(), "Front");
  ASSERT_TRUE(m.folder.Write("Par/$$PexaPartColor.par", ""));  // unreadable: scheme colours
  m.WriteItems(sideOnly);
  EXPECT_EQ(line(), 0x000000u) << "without a pass the change shows at once";
  EXPECT_EQ(m.Label(), "/L");

  {
    const CPieceLabelPass pass;
    // These two calls make the pass read both files. They have to come before the writes below,
    // because opening the pass reads nothing yet.
    EXPECT_EQ(line(), 0x000000u);
    EXPECT_EQ(m.Label(), "/L");
    WriteColors(m.folder, 50);
    m.ShowItems({1});
    {
      const CPieceLabelPass inner;  // a nested pass keeps the outer one's reading
      EXPECT_EQ(line(), 0x000000u);
      EXPECT_EQ(m.Label(), "/L");
    }
    // The inner pass has ended here, and its end must not drop what the outer one read.
    EXPECT_EQ(line(), 0x000000u) << "the pass keeps what it read first";
    EXPECT_EQ(m.Label(), "/L");
  }
  {
    const CPieceLabelPass next;
    EXPECT_EQ(line(), ColorOf(1)) << "the next pass shows the changed file";
    EXPECT_EQ(m.Label(), "Front");
    m.WriteItems(sideOnly);
    EXPECT_EQ(m.Label(), "Front");
  }
  // The item file written inside the last pass shows only now that the pass is closed.
  EXPECT_EQ(m.Label(), "/L");
}

// The default program folder ships sixteen distinct piece colours.
TEST(PieceColor, DefaultFileHoldsSixteenDistinctColours) {
  int32_t entries[kPieceColorEntries];
  char path[kPathBufferSize];
  BuildFilePath("$$PexaPartColor", (std::string(VK_TEST_PROGRAM_DIR) + "/Par").c_str(), ".par", path);
  ASSERT_EQ(ReadWriteParFile(-1, path, entries, kPieceColorEntries, nullptr, 0, 0, nullptr, 0), 0)
      << "the default file is 200 bytes";
  // Numbers wrap at sixteen, so just the first kPieceColors entries matter. The pairs with j below
  // i compare each two of them once.
  for (int i = 0; i < kPieceColors; ++i) {
    EXPECT_EQ(static_cast<uint32_t>(entries[i]) >> 24, 0u) << i;
    for (int j = 0; j < i; ++j) EXPECT_NE(entries[i], entries[j]) << i << " " << j;
    EXPECT_NE(static_cast<uint32_t>(entries[i]), 0xFFFFFFu) << "white vanishes on the light scheme";
    EXPECT_NE(entries[i], 0) << "black vanishes on the dark scheme";
  }
}

}  // namespace
