/*
 * These tests run the whole import: the fixture writes a "style" file pair and a .pa3 into a
 * temporary folder, CPa3Reader reads them into a CPatternData, and the tests inspect its pieces,
 * tables and grading. Optional .pxy and .siz files with the same stem supply value columns and the
 * size table. Tests change the fixture's pair and file first and then call Read, which writes both
 * out again before reading. Two tests call the rule rewriting and the notch geometry directly. The
 * rest cover damaged files and the option words.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <fstream>

#include "base/ElementId.h"
#include "convert/PaPieceBuild.h"
#include "convert/PaReader.h"
#include "convert/tests/Pa3TestWriter.h"
#include "convert/tests/PaReaderFixture.h"
#include "testkit/TempProgramFolder.h"

namespace {

// An element with an attribute record: type word, line kind and notch drawing number.
CPa3Element* Element(CPa3Piece& piece, int16_t type, int16_t count, std::vector<float> values, int16_t lineKind = 0,
                     int16_t notch = 0) {
  CPa3Element* e = AddPa3Element(piece, type, count, std::move(values));
  // The last word fills bytes 26 and 27, so the record can't be shorter than 28 bytes.
  e->attributes.bytes.assign(28, 0);
  RecSetI16(e->attributes.bytes.data(), 2, type);
  RecSetI16(e->attributes.bytes.data(), 24, lineKind);
  RecSetI16(e->attributes.bytes.data(), 26, notch);
  return e;
}

CPa3Piece& Piece(CPa3File& file, int16_t size, int number) {
  auto p = std::make_unique<CPa3Piece>(&file);
  // Size 3 and number 4 make key 3004, so the number must stay below 1000.
  p->key = size * 1000 + number;
  p->size = size;
  file.pieces.push_back(std::move(p));
  // The list holds pointers, so this reference stays good when more pieces are added.
  return *file.pieces.back();
}

// Each side starts where the one before it ended, so the four lines close into an outline.
void Square(CPa3Piece& p, float x0, float y0, float side) {
  const float x1 = x0 + side, y1 = y0 + side;
  Element(p, 2, 2, {x0, y0, x1, y0});
  Element(p, 2, 2, {x1, y0, x1, y1});
  Element(p, 2, 2, {x1, y1, x0, y1});
  Element(p, 2, 2, {x0, y1, x0, y0});
}

// Writes the low byte first. The cast to unsigned before the shift keeps the bits of negative
// words: -4 becomes FC FF.
std::vector<uint8_t> Words16(std::initializer_list<int16_t> words) {
  std::vector<uint8_t> out;
  for (int16_t w : words) {
    out.push_back(static_cast<uint8_t>(w));
    out.push_back(static_cast<uint8_t>(static_cast<uint16_t>(w) >> 8));
  }
  return out;
}
void PutFloats(std::vector<uint8_t>& out, const std::vector<float>& values) {
  for (float v : values) {
    const size_t at = out.size();
    out.resize(at + 4);
    std::memcpy(out.data() + at, &v, 4);
  }
}

class Pa3Read : public ::testing::Test {
 protected:
  Pa3Read() {
    pair = PairOfSizes(3, 1);
    file.baseSize = 1;
  }
  // The reader is given only the .pa3 path, so a companion must share the stem "style" to be
  // found.
  bool Save(const std::string& ext, const std::vector<uint8_t>& bytes) {
    std::ofstream out(m_dir / ("style" + ext), std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    return static_cast<bool>(out);
  }
  // Changes to pair or file count only if made before this call. A .pa3 put there by Save is
  // overwritten here, while .pxy and .siz files stay as they are.
  bool Read() {
    if (!SavePaPair(pair, m_dir / "style") || !SavePa3File(file, m_dir / "style.pa3")) return false;
    return reader.Read((m_dir / "style.pa3").c_str(), kPaWhite, &data);
  }
  TempProgramFolder m_dir{TempProgramFolder::kEmpty};
  CPaTestPair pair;
  CPa3File file;
  CPa3Reader reader;
  CPatternData data;
};

TEST_F(Pa3Read, PiecesGoToTheLayerOfTheirNumberInTheirSize) {
  // Six pieces in the file become three in the table, one for each size. The number picks the
  // layer, one higher: number 0 goes to layer 1 and number 4 to layer 5.
  for (int16_t size = 1; size <= 3; ++size) {
    Square(Piece(file, size, 0), 0, 0, 10 + size);
    Square(Piece(file, size, 4), 40, 0, 5);
  }
  ASSERT_TRUE(Read());
  ASSERT_EQ(data.GetPieceTable().GetPieceCount(), 3);
  EXPECT_EQ(reader.m_sizeCount, 3);
  EXPECT_EQ(data.GetPieceTable().GetCurrentPiece(), PieceIdAt(data, 1));
  for (int position = 1; position <= 3; ++position) {
    const int32_t piece = PieceIdAt(data, position);
    EXPECT_EQ(Shapes(data, piece, 1, kGeomLine).size(), 4u) << position;
    EXPECT_EQ(Shapes(data, piece, 5, kGeomLine).size(), 4u) << position;
    EXPECT_EQ(IdList(data, piece, 1, 1).size(), 4u) << "the outline pass ran";
  }
}

TEST_F(Pa3Read, ValueColumnsRulesAndSizeTableFromTheCompanions) {
  // Sizes in slots 0, 1 and 5.
  std::memset(pair.header + 246 + 20, 0, 10);
  // Size names take 10 bytes each from offset 246, so +50 is slot 5, and the line above clears
  // slot 2. With a gap in the slots, the third size is no longer slot 2, and reading by position
  // instead of by slot gives wrong values.
  std::strncpy(reinterpret_cast<char*>(pair.header + 246 + 50), "XL", 10);
  CPa3Piece& p = Piece(file, 1, 0);
  Square(p, 0, 0, 10);
  for (float x : {0.0f, 10.0f}) {
    CPa3Point* point = p.AddPoint();
    point->x = x;
    point->y = 0;
    // The number is taken after the point was added, so the two points get 1 and 2.
    point->number = static_cast<int16_t>(p.points.size());
  }
  CPa3Point* third = p.AddPoint();
  third->x = 10;
  third->y = 10;
  third->number = 3;
  // Words and texts go together by index, so the word 0 needs a text to hold its place even though
  // it adds no rule.
  file.ruleWords = {16, 0, 14};
  file.ruleTexts = {"rot(P3,2)", "unused", "vec(P1,D2,P4)"};

  // First count 0: the row count is the second word. Row 2 is zero but for slot 5.
  std::vector<uint8_t> pxy = Words16({0, 2});
  // Two rows of 20 floats, one float for each size slot whether used or not.
  std::vector<float> rows(40, 0);
  // Each value is its own slot number, so a result shows which slot was read: the third size must
  // give 5, not 2.
  for (int j = 0; j < 20; ++j) rows[static_cast<size_t>(j)] = static_cast<float>(j);
  rows[20 + 5] = 0.5f;
  PutFloats(pxy, rows);
  ASSERT_TRUE(Save(".pxy", pxy));
  std::vector<uint8_t> siz = Words16({2});
  // After the count come two 20-byte names, at 2 and 22, and then two rows of 20 floats: 2 + 40 +
  // 160 = 202 bytes.
  siz.resize(2 + 40, 0);
  std::memcpy(siz.data() + 2, "Waist", 5);
  std::memcpy(siz.data() + 22, "Hip", 3);
  std::vector<float> values(40, 0);
  for (int j = 0; j < 20; ++j) values[static_cast<size_t>(j)] = 60.0f + static_cast<float>(j);
  for (int j = 0; j < 20; ++j) values[20 + static_cast<size_t>(j)] = 90.0f + static_cast<float>(j);
  PutFloats(siz, values);
  ASSERT_TRUE(Save(".siz", siz));
  ASSERT_TRUE(Read()) << reader.ReadError().Describe();

  EXPECT_EQ(data.GetTableColumnCount(2), 2);
  EXPECT_FLOAT_EQ(data.GetTableValue(2, 1, 2), 1.0f);
  // The middle argument is the row of the .pxy file, the last one the position of the size.
  EXPECT_FLOAT_EQ(data.GetTableValue(2, 1, 3), 5.0f);
  EXPECT_FLOAT_EQ(data.GetTableValue(2, 2, 3), 0.5f);

  CPatternGrading& grading = data.GetGrading();
  ASSERT_EQ(grading.GetGradePointCount(), 3) << "every rule word makes a grade point";
  EXPECT_GT(grading.GetGradePointKey(1), 0);
  EXPECT_EQ(grading.GetGradeRuleCount(2, 0), 0) << "code 0 adds no rule";
  int32_t piece = 0;
  int16_t code = 0;
  char text[128] = {};
  int32_t stamp = 0;
  ASSERT_EQ(grading.GetGradeRule(1, 0, 1, &piece, &code, text, &stamp), 0);
  EXPECT_EQ(code, 20);
  EXPECT_STREQ(text, "art(P3,2)");
  // D2 is the second .pxy row, and its single 0.5 lies in slot 5, a size in use. That is enough to
  // keep the second argument and drop P4; were the row zero throughout, the rule would become code
  // 17, vey(P1,P4).
  ASSERT_EQ(grading.GetGradeRule(3, 0, 1, &piece, &code, text, &stamp), 0);
  EXPECT_EQ(code, 16) << "variable 2 is not zero in every size";
  EXPECT_STREQ(text, "vex(P1,D2)");

  CLabeledTable& table = data.GetSizeTable();
  int rowCount = 0, columnCount = 0;
  table.GetSize(&rowCount, &columnCount);
  EXPECT_EQ(rowCount, 3);
  EXPECT_EQ(columnCount, 2);
  EXPECT_FLOAT_EQ(table.GetCell(3, 1), 65.0f) << "the third size is slot 5";
  // Second size, second column: slot 1 of the row that starts at 90.
  EXPECT_FLOAT_EQ(table.GetCell(2, 2), 91.0f);
}

// Code 14 splits on its second argument: if it is not zero the rule becomes vex with code 16,
// otherwise vey with code 17 and the third argument. Codes 13 and 33 lose their third argument,
// and codes without a mapping, such as 99 and 0, stay as they are. Old and new numbers overlap: 14
// can become 16, but 16 read from a file becomes 20, so a rule must be rewritten just once.
TEST(Pa3Rules, RuleCodesAndTexts) {
  struct Case {
    int16_t code;
    const char* text;
    bool variableNonZero;
    int16_t stored;
    const char* expected;
  } cases[] = {
      {16, "rot(P3,2)", false, 20, "art(P3,2)"},
      {13, "abc(P1,P2,1.5)", false, 17, "abc(P1,P2)"},
      {33, "abc(P1,P2,1.5)", false, 8, "abc(P1,P2)"},
      {17, "int(P1,P2)", false, 22, "epi(P1,P2)"},
      {14, "vec(P1,0.5,0)", false, 16, "vex(P1,0.5)"},
      {14, "vec(P1,0,0.5)", false, 17, "vey(P1,0.5)"},
      {14, "vec(P1,0.5,0.7)", false, 16, "vex(P1,0.5)"},
      {14, "vec(P1,D2,P4)", true, 16, "vex(P1,D2)"},
      {14, "vec(P1,D2,P4)", false, 17, "vey(P1,P4)"},
      {3, "a(P1)", false, 6, "a(P1)"},
      {70, "a(P1)", false, 3, "a(P1)"},
      {99, "a(P1)", false, 99, "a(P1)"},
      {0, "a(P1)", false, 0, "a(P1)"},
  };
  for (const Case& c : cases) {
    std::string out;
    int asked = -1;
    // The callback answers whether a D variable is non-zero in some size. It also notes the number
    // it was asked for, which must be the 2 of D2.
    const int16_t stored = RewritePa3Rule(c.code, c.text, [&](int v) {
      asked = v;
      return c.variableNonZero;
    }, &out);
    EXPECT_EQ(stored, c.stored) << c.code << " " << c.text;
    EXPECT_EQ(out, c.expected) << c.code << " " << c.text;
    if (std::strchr(c.text, 'D') != nullptr) EXPECT_EQ(asked, 2);
  }
}

// Each line is x, y of its start and then of its end. For kind 12, p is the middle between the two
// far ends, (1,1) and (-1,1) giving (0,1), and q is where the lines meet. For kind 11, p is the
// free end of the stem. For kind 13, p is the middle of the open ends and q the middle of the base
// line.
TEST(Pa3Notches, DrawingsGiveMarkPoints) {
  struct Case {
    const char* what;
    int16_t kind;
    int parts;
    float lines[3][4];
    bool made;
    FPoint p, q;
  } cases[] = {
      {"kind 12 meeting at the origin", 12, 2, {{0, 0, 1, 1}, {0, 0, -1, 1}}, true, {0, 1}, {0, 0}},
      {"kind 12 apart", 12, 2, {{0, 0, 1, 1}, {3, 3, 4, 4}}, false, {}, {}},
      {"kind 11, a T", 11, 2, {{-1, 0, 1, 0}, {0, 0, 0, 2}}, true, {0, 2}, {0, 0}},
      {"kind 13, three lines", 13, 3, {{-1, 2, -1, 0}, {-1, 0, 1, 0}, {1, 0, 1, 2}}, true, {0, 2}, {0, 0}},
      {"kind 13 with one part missing", 13, 2, {{-1, 2, -1, 0}, {-1, 0, 1, 0}}, false, {}, {}},
  };
  for (const Case& c : cases) {
    CPa3Reader::CNotchDrawing d;
    // The drawing stores the kind less 9, so kinds 11, 12 and 13 become 2, 3 and 4.
    d.shape = static_cast<int16_t>(c.kind - 9);
    d.partCount = static_cast<int16_t>(c.parts);
    // Lines a case leaves out are zero here, so it is partCount that tells a missing line from a
    // real one.
    std::memcpy(d.parts, c.lines, sizeof d.parts);
    FPoint p, q;
    EXPECT_EQ(CPa3Reader::NotchMarkPoints(d, &p, &q), c.made) << c.what;
    // When no mark is made, p and q are not looked at.
    if (!c.made) continue;
    EXPECT_NEAR(p.x, c.p.x, 1e-5) << c.what;
    EXPECT_NEAR(p.y, c.p.y, 1e-5) << c.what;
    EXPECT_NEAR(q.x, c.q.x, 1e-5) << c.what;
    EXPECT_NEAR(q.y, c.q.y, 1e-5) << c.what;
  }
}

TEST_F(Pa3Read, NotchDrawingTextAndAttributesOfAPiece) {
  CPa3Piece& p = Piece(file, 1, 0);
  Square(p, -10, -10, 20);
  // Both lines carry kind 12 and drawing number 7, and so they become one mark instead of two
  // lines.
  Element(p, 2, 2, {0, 0, 1, 1}, 12, 7);
  Element(p, 2, 2, {0, 0, -1, 1}, 12, 7);
  Element(p, 36, 1, std::vector<float>(37, 0));
  {
    std::vector<uint8_t> record(148, 0);
    // With angle 90 the line runs straight up from (10, 20). Height 1 comes out as length 5, so
    // its end is (10, 25).
    const float x = 10, y = 20, angle = 90, height = 1;
    std::memcpy(record.data(), &x, 4);
    std::memcpy(record.data() + 4, &y, 4);
    std::memcpy(record.data() + 140, &height, 4);
    std::memcpy(record.data() + 144, &angle, 4);
    // 148 bytes are just the 37 words of a type 36 element.
    std::memcpy(p.elements.back()->words.data(), record.data(), 148);
  }
  CPa3Element* text = Element(p, 32, 62, std::vector<float>(62, 0));
  std::vector<uint8_t> bytes(62 * 4, 0);
  // The text length stands at 44 and the characters from 46 on: 200 of them end at 246, within the
  // 248 bytes of 62 words. The import keeps 128.
  RecSetI16(bytes.data(), 44, 200);
  std::memset(bytes.data() + 46, 'T', 200);
  std::memcpy(text->words.data(), bytes.data(), bytes.size());
  ASSERT_TRUE(Read()) << reader.ReadError().Describe();

  const int32_t piece = PieceIdAt(data, 1);
  const auto marks = Shapes(data, piece, 1, kGeomTwoArmMark);
  ASSERT_EQ(marks.size(), 1u);
  const std::vector<uint8_t> rec = Record(*marks[0]);
  EXPECT_NEAR(RecF32(rec.data(), Mark37Rec::kV1), 0, 1e-5);
  EXPECT_NEAR(RecF32(rec.data(), Mark37Rec::kV1 + 4), -2, 1e-5);
  EXPECT_FLOAT_EQ(RecF32(rec.data(), Mark37Rec::kLength1), 1.0f);
  // Kind 12 less 9, as in the drawing's shape.
  EXPECT_EQ(RecI16(rec.data(), Mark37Rec::kArm1), 3);
  // The outline pass attaches it to the nearest net element only when one lies
  // within reach: here none does, so it keeps its point.
  EXPECT_NEAR(RecF32(rec.data(), Mark37Rec::kAnchor + 4), 1, 1e-5);

  const auto texts = Shapes(data, piece, 1, kGeomText);
  ASSERT_EQ(texts.size(), 1u);
  int16_t type = 0;
  HeapBlock<float> points;
  HeapBlock<void> second;
  texts[0]->CopyPoints(&type, points.out(), second.out());
  ASSERT_TRUE(second);
  EXPECT_EQ(std::strlen(static_cast<const char*>(second.get()) + TextRec::kText), 128u);

  const auto infos = Shapes(data, piece, 1, kGeomPieceInfo);
  ASSERT_EQ(infos.size(), 1u);
  const std::vector<float> grain = Points(*infos[0], 6);
  EXPECT_NEAR(grain[2], 10, 1e-4);
  EXPECT_NEAR(grain[3], 25, 1e-4);
  EXPECT_FLOAT_EQ(RecF32(Record(*infos[0]).data(), PieceRec::kLength), 5.0f);
}

TEST_F(Pa3Read, DamagedCompanionsFailTheRead) {
  // The counts are checked against the bytes left. A .pxy count of 1 calls for 20 floats, 80
  // bytes, but 4 follow; a .siz count of 3 calls for 60 bytes of names and 240 of values, and
  // again 4 follow.
  struct Case {
    const char* what;
    const char* ext;
    std::vector<uint8_t> bytes;
  } cases[] = {
      {"a .pxy cut inside its rows", ".pxy", Words16({1, 0, 0})},
      {"a .pxy with a negative second count", ".pxy", Words16({0, -4})},
      {"a .pxy whose count runs past the file", ".pxy", Words16({30000})},
      {"a .siz shorter than its count", ".siz", Words16({3, 0, 0})},
      {"a .siz whose count runs past the file", ".siz", Words16({32000})},
      {"a .pa3 cut short", ".pa3", {1, 2, 3}},
  };
  Square(Piece(file, 1, 0), 0, 0, 5);
  for (const Case& c : cases) {
    // The .pa3 is written anew in each pass and before the damage: the other way round, the good
    // file would replace the damaged .pa3 of the last case.
    ASSERT_TRUE(SavePaPair(pair, m_dir / "style") && SavePa3File(file, m_dir / "style.pa3"));
    ASSERT_TRUE(Save(c.ext, c.bytes));
    CPa3Reader damaged;
    EXPECT_FALSE(damaged.Read((m_dir / "style.pa3").c_str(), kPaWhite, &data)) << c.what;
    EXPECT_FALSE(damaged.ReadError().Ok()) << c.what;
    EXPECT_EQ(data.GetPieceTable().GetPieceCount(), 0) << c.what;
    // Without this, the next case could fail because of the file left by this one.
    std::remove((m_dir / ("style" + std::string(c.ext))).c_str());
  }
  // An empty companion is no companion.
  ASSERT_TRUE(Save(".pxy", {}));
  // The last case removed the .pa3, but the fixture's Read writes it again.
  EXPECT_TRUE(Read());
  CPa3Reader missing;
  std::remove((m_dir / "style.pa3").c_str());
  EXPECT_FALSE(missing.Read((m_dir / "style.pa3").c_str(), kPaWhite, &data));
}

// Every cut of the ".pa3", the ".pxy" and the ".siz": the read fails with an empty
// pattern; only a cut to nothing (an empty file) reads as a file without content.
TEST_F(Pa3Read, EveryCutFailsTheRead) {
  CPa3Piece& p = Piece(file, 1, 0);
  Square(p, 0, 0, 10);
  // Types 8 and 7 have a length that depends on their count: 2 * 3 = 6 floats and 2 * 3 + 2 = 8.
  // With them the cuts also fall inside such elements.
  Element(p, 8, 3, {0, 0, 1, 1, 2, 0});
  Element(p, 7, 3, {0, 0, 1, 2, 3, 0, 0, 0});
  CPa3Point* point = p.AddPoint();
  point->number = 1;
  file.ruleWords = {16};
  file.ruleTexts = {"rot(P3,2)"};
  std::vector<uint8_t> pxy = Words16({1});
  PutFloats(pxy, std::vector<float>(20, 1.5f));
  std::vector<uint8_t> siz = Words16({1});
  // The name fills all 20 bytes, with no zero at its end.
  siz.resize(22, 'W');
  PutFloats(siz, std::vector<float>(20, 2.5f));
  ASSERT_TRUE(Save(".pxy", pxy) && Save(".siz", siz));
  // The uncut set must read well first; otherwise the failures below would prove nothing about the
  // cuts.
  ASSERT_TRUE(Read());
  const std::vector<uint8_t> pa3 = WritePa3File(file);
  struct Companion {
    const char* ext;
    std::vector<uint8_t> bytes;
  } companions[] = {{".pa3", pa3}, {".pxy", pxy}, {".siz", siz}};
  for (const Companion& c : companions) {
    for (size_t cut = 1; cut < c.bytes.size(); ++cut) {
      ASSERT_TRUE(Save(c.ext, std::vector<uint8_t>(c.bytes.begin(), c.bytes.begin() + static_cast<std::ptrdiff_t>(cut))));
      // The reader is called directly, because the fixture's Read would write the whole .pa3 over
      // the cut one.
      CPa3Reader damaged;
      CPatternData out;
      EXPECT_FALSE(damaged.Read((m_dir / "style.pa3").c_str(), kPaWhite, &out)) << c.ext << " cut at " << cut;
      EXPECT_FALSE(damaged.ReadError().Ok()) << c.ext << " cut at " << cut;
      EXPECT_EQ(out.GetPieceTable().GetPieceCount(), 0) << c.ext << " cut at " << cut;
    }
    // The whole file goes back before the next companion is cut, so that each failure comes from
    // one file.
    ASSERT_TRUE(Save(c.ext, c.bytes));
  }
}

TEST_F(Pa3Read, OptionWordsOfThePa3Import) {
  const OptionCase cases[] = {
      {"no option", {}, true, 1, true},
      {"base size only", {{FileOptionsBlock::kPa3BaseSizeOnly, 1}}, false, 1, true},
      {"no intersections", {{FileOptionsBlock::kPa3NoIntersections, 1}}, true, 0, true},
      {"no outlines", {{FileOptionsBlock::kPa3NoOutlines, 1}}, true, 1, false},
      {"the PA1/PA2 words change nothing", {{FileOptionsBlock::kPaNoOutlines, 1}, {FileOptionsBlock::kPaBaseSizeOnly, 1}},
       true, 1, true},
  };
  // Size 1 is the base size and size 2 the other one, which the base-size-only option leaves
  // without lines of its own.
  for (int16_t size = 1; size <= 2; ++size) Square(Piece(file, size, 0), 0, 0, 10 + size);
  for (const OptionCase& c : cases) {
    // The options hold for one pass only, so they don't add up from case to case.
    ScopedFileOptions options(c.words);
    // The same reader and pattern are used again in each pass, so a read must not keep results of
    // the one before.
    ASSERT_TRUE(Read()) << c.what;
    const auto lines = Shapes(data, PieceIdAt(data, 2), 1, kGeomLine);
    EXPECT_EQ(!lines.empty(), c.otherSizesOwnElements) << c.what;
    // The option against intersections shows up as auto attach being off.
    EXPECT_EQ(data.GetAutoAttach(), c.autoAttach) << c.what;
    EXPECT_EQ(!IdList(data, PieceIdAt(data, 1), 1, 1).empty(), c.outlines) << c.what;
  }
}

}  // namespace
