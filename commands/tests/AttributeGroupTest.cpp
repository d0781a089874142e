// Group 6: the tool hand-offs, and the line attributes and symmetry reference the
// group carries out over the three sizes.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "base/ParFile.h"
#include "commands/tests/GroupFixture.h"
#include "control/ParamBranches.h"
#include "platform/tests/TempFolder.h"
#include "testkit/RecordingPainter.h"
#include "tools/dimension/DimensionTool.h"
#include "tools/pattern/PatternTool.h"
#include "tools/piece/PieceTool.h"

namespace {

// A pattern tool that notes the notch operations the group hands it, by name and
// mode, and answers as told.
class CNotingTools : public CPatternTool {
 public:
  int16_t MatchNotches(CToolController&, int16_t mode, CGeoRef*) override { return Note("MatchNotches", mode); }
  int16_t MakeNotchByKind(CToolController&, int16_t mode, CGeoRef*) override { return Note("MakeNotchByKind", mode); }
  int16_t ModifyNotches(CToolController&, int16_t mode, CGeoRef*) override { return Note("ModifyNotches", mode); }
  // This operation takes no mode, so 0 is noted in its place.
  int16_t DeleteNotches(CToolController&, CGeoRef*) override { return Note("DeleteNotches", 0); }
  std::vector<std::pair<std::string, int16_t>> pattern;
  int16_t answer = 0;

 private:
  // The call is noted before the answer goes back, so an operation that is told to fail still
  // shows up in the list.
  int16_t Note(const char* op, int16_t mode) {
    pattern.push_back({op, mode});
    return answer;
  }
};

// Holds two level lines, 1 on y = 0 and 2 on y = 5, and runs group 6 on them. The tests rely on
// these heights: the ruler check tells the lines apart by y, and the mirror line at y = 2.5 lies
// halfway between them.
class AttributeGroupTest : public GroupFixture {
 protected:
  void SetUp() override {
    LoadGroups({});
    Line(1, 0, 0, 10, 0);
    Line(2, 0, 5, 10, 5);
    // The settings for new elements are the program's: each is put back.
    m_drawStyle = g_drawState.GetLineStyle();
    m_penWidth = g_drawState.GetPenWidth();
    std::memcpy(m_dashes, g_drawState.GetDashPattern(), kDashPatternBytes);
    m_words.assign(std::begin(g_sysAttr.m_words), std::end(g_sysAttr.m_words));
  }
  // The test framework calls this after a failed ASSERT as well, so a test that stops early does
  // not leave its line style or widths to the next one.
  void TearDown() override {
    g_drawState.SetLineStyle(m_drawStyle);
    g_drawState.SetPenWidth(m_penWidth);
    g_drawState.SetDashPattern(m_dashes);
    std::copy(m_words.begin(), m_words.end(), std::begin(g_sysAttr.m_words));
  }
  // The slots in refs keep their contents from one run to the next within a test, so a test fills
  // them once and fills them again only when the picks change.
  int16_t Run(int16_t first, int16_t second) { return Controller().ExecuteGroup(6, first, second, refs); }
  static void WriteRecord(int16_t file, std::vector<uint8_t> bytes) {
    // The size has to be taken before the bytes are moved out on the next line.
    CParRecord record(bytes.size());
    record.Bytes() = std::move(bytes);
    // ASSERT_TRUE needs a function that returns void. On failure it leaves this helper, not the
    // test that called it.
    ASSERT_TRUE(record.Write(file));
  }
  static std::vector<uint8_t> Words(std::initializer_list<int16_t> words) {
    std::vector<uint8_t> out;
    // Low byte first: 300 (0x012C) becomes 2C 01, and -1 becomes FF FF. The comma keeps both
    // pushes in the loop's single statement.
    for (int16_t w : words) out.push_back(static_cast<uint8_t>(w & 0xFF)), out.push_back(static_cast<uint8_t>(w >> 8));
    return out;
  }
  // A line-type record of kind and path, confirmed or cancelled.
  static std::vector<uint8_t> LineTypeRecord(int16_t kind, const char* path, int16_t exit = 7) {
    // The zero fill does two jobs: it ends the path, which is copied without its terminator, and
    // it supplies the high bytes of the kind and exit words, of which only the low bytes are set.
    // The path starts at 98 and the exit word at 354, so a path may have at most 255 characters if
    // a zero is to follow it.
    std::vector<uint8_t> r(356, 0);
    r[0] = static_cast<uint8_t>(kind);
    std::memcpy(r.data() + 98, path, std::strlen(path));
    r[354] = static_cast<uint8_t>(exit);
    return r;
  }
  CGeoRef refs[20];
  int16_t m_drawStyle = 0, m_penWidth = 0;
  uint8_t m_dashes[kDashPatternBytes] = {};
  std::vector<int16_t> m_words;
};

TEST_F(AttributeGroupTest, ToolHandOffsAnswerByTheToolAndNothingDoneWithoutIt) {
  // No tools yet: every hand-off does nothing (2) and says which tool is missing.
  for (int16_t first : {int16_t{1}, int16_t{2}, int16_t{4}}) {
    SCOPED_TRACE(first);
    EXPECT_EQ(Run(first, first == 4 ? 6 : 1), 2);
    // back() on an empty list is undefined, so the test has to stop here if no note was made.
    ASSERT_FALSE(Controller().GetNotes().empty());
    EXPECT_NE(Controller().GetNotes().back().find("not available"), std::string::npos);
  }
  // The groups are given this object's address, so it has to live through the runs below.
  CNotingTools tools;
  groups.Tools().pattern = &tools;
  groups.Tools().piece = &g_pieceTool;
  groups.Tools().dimension = &g_dimensionTool;
  EXPECT_EQ(Run(3, 1), 2);   // no family 3
  EXPECT_EQ(Run(4, 10), 2);  // no operation
  EXPECT_EQ(Run(1, 9), 2);
  // Checked before the first valid hand-off: a second number without an operation must not reach
  // the tool at all.
  EXPECT_TRUE(tools.pattern.empty());
  EXPECT_NE(Controller().GetNotes().back().find("names no operation"), std::string::npos);
  EXPECT_EQ(Run(1, 2), 2);
  EXPECT_EQ(Run(1, 7), 2);
  // Comparing the whole list checks the order and the number of calls too: second 2 arrives as a
  // notch by kind in mode 14, second 7 as a change in mode 2.
  EXPECT_EQ(tools.pattern,
            (std::vector<std::pair<std::string, int16_t>>{{"MakeNotchByKind", 14}, {"ModifyNotches", 2}}));
  tools.answer = 1;  // a failure ends the command
  EXPECT_EQ(Run(1, 8), 17);
  // The seam rows are the piece tool's: a run of widths without picks adds nothing.
  const size_t lines = NumbersOfType(s, 2).size();
  EXPECT_EQ(Run(2, 5), 2);
  EXPECT_EQ(NumbersOfType(s, 2).size(), lines);
  EXPECT_EQ(Run(2, 7), 2);
  EXPECT_NE(Controller().GetNotes().back().find("names no operation"), std::string::npos);
  // Second 9 puts the ruler along the first component of slot 0 alone (line 1 on
  // y = 0, not line 2 on y = 5).
  refs[0] = Picks({1, 2}, s);
  CRecordingPainter painter;
  Controller().SetPainter(&painter);
  EXPECT_EQ(Run(4, 9), 2);
  // The painter is local to this test, so the controller must let go of it before the test
  // returns.
  Controller().SetPainter(nullptr);
  ASSERT_FALSE(painter.calls.empty());
  EXPECT_EQ(painter.calls.front().type, kGeomLine);
  for (const CRecordingPainter::Call& call : painter.calls)
    if (call.type == kGeomLine) EXPECT_LT(std::fabs(call.points[1]) + std::fabs(call.points[3]), 4.0f);
}

TEST_F(AttributeGroupTest, PickedElementsChangeInEverySizeOnlyWhenTheDialogWasConfirmed) {
  refs[0] = PerSize({1});
  // One text for each size. The value 2.9 tells cutting off from rounding, which would give 3.
  refs[1] = Typed({"2.9", "3", "4.5"});
  WriteRecord(12201, Words({5, 8}));  // cancelled
  // A cancelled dialog also answers 2, so the result cannot show that nothing was done; the
  // colours have to be looked at.
  EXPECT_EQ(Run(5, 1), 2);
  CShape shape;
  for (int32_t piece : Sizes()) {
    ASSERT_TRUE(Shape(1, piece, shape));
    EXPECT_NE(shape.m_colour, 5);
  }
  WriteRecord(12201, Words({5, 7}));
  EXPECT_EQ(Run(5, 1), 2);
  // Between them, seconds 7 and 8 give the typed widths and flag 0x8000; second 9 further down
  // takes the flag away again.
  EXPECT_EQ(Run(5, 7), 2);
  EXPECT_EQ(Run(5, 8), 2);
  const int16_t widths[] = {2, 3, 4};  // 2.9 becomes 2
  for (int i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    ASSERT_TRUE(Shape(1, Sizes()[i], shape));
    EXPECT_EQ(shape.m_colour, 5);
    EXPECT_EQ(shape.m_penWidth, widths[i]);
    EXPECT_TRUE(shape.TestFlag(0x8000));
    ASSERT_TRUE(Shape(2, Sizes()[i], shape));
    EXPECT_FALSE(shape.TestFlag(0x8000));  // not picked
  }
  EXPECT_EQ(Run(5, 9), 2);
  ASSERT_TRUE(Shape(1, l, shape));
  EXPECT_FALSE(shape.TestFlag(0x8000));
  EXPECT_EQ(g_drawState.GetCurrentSize(), s);
}

TEST_F(AttributeGroupTest, TheCurrentLineTypeByKindOrFile) {
  TempFolder dir;
  const std::string ldf = dir.Path() + "/Dots.LDF";  // the extension in capitals
  std::vector<uint8_t> dashes(kDashPatternBytes, 0);
  // A single byte that is not zero marks this pattern, so that it can be recognised after loading.
  dashes[4] = 2;
  int32_t leading = 0;
  ASSERT_EQ(ReadWriteParFile(0, ldf.c_str(), &leading, 0, dashes.data(), kDashPatternBytes, 1, nullptr, 0), 0);
  struct Row {
    const char* name;
    std::vector<uint8_t> record;
    int16_t expected;
  };
  // The order of the rows matters, because the settings carry over from row to row. The two rows
  // that change nothing expect 3, the code left by the kind 2 row before them.
  const Row rows[] = {
      {"kind 1 is code 1", LineTypeRecord(1, ""), 1},
      {"kind 2 is code 3, not 2", LineTypeRecord(2, ""), 3},
      {"a cancelled dialog changes nothing", LineTypeRecord(0, "", 8), 3},
      {"an ldf file that cannot be read changes nothing", LineTypeRecord(5, "/no/such/file.ldf"), 3},
      {"an ldf file in any case", LineTypeRecord(5, ldf.c_str()), 99},
      {"a path no library holds is solid", LineTypeRecord(5, "/no/such/type.lin"), 0},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    WriteRecord(12216, row.record);
    EXPECT_EQ(Run(5, 2), 2);
    EXPECT_EQ(g_drawState.GetLineStyle(), row.expected);
    // The style is kept in two places, the draw state and word 71 of the settings, and both must
    // agree after each row.
    EXPECT_EQ(g_sysAttr.m_words[71], row.expected);
  }
  // Read after the last row: the dashes loaded by the ldf row are still there, although the solid
  // row has since set the style to 0.
  EXPECT_EQ(g_drawState.GetDashPattern()[4], 2);
}

TEST_F(AttributeGroupTest, TheLineTypeChangeReachesTheMirrorImagesOfTheSymmetryReference) {
  // Line 1 mirrored about line 3 (y = 2.5) is line 2 in every size.
  Line(3, -5, 2.5f, 20, 2.5f);
  refs[0] = PerSize({1});
  WriteRecord(12215, LineTypeRecord(2, ""));
  EXPECT_EQ(Run(5, 6), 2);
  CShape shape;
  ASSERT_TRUE(Shape(2, m, shape));
  EXPECT_EQ(shape.m_lineStyle, 0);  // no symmetry reference: the picked element alone
  ASSERT_TRUE(Shape(1, m, shape));
  EXPECT_EQ(shape.m_lineStyle, 3);
  Controller().m_symmetryRef = 3;
  WriteRecord(12215, LineTypeRecord(1, ""));
  EXPECT_EQ(Run(5, 6), 2);
  for (int32_t piece : Sizes()) {
    SCOPED_TRACE(piece);
    ASSERT_TRUE(Shape(2, piece, shape));
    EXPECT_EQ(shape.m_lineStyle, 1);
  }
}

TEST_F(AttributeGroupTest, ASymmetryPointReachesOneMirrorImageByItsMarkOrThreeWithMarkTwenty) {
  // About the point (5, 5): the picked line 10, its images across (11), up (12) and
  // turned half round (13), in the base size.
  data.Place(10, s, 1, *LineGeom(6, 6, 8, 7));
  // Across keeps x and turns y into 10 - y, so (6, 6)-(8, 7) gives (6, 4)-(8, 3). Up turns x into
  // 10 - x instead, giving (4, 6)-(2, 7), and the half turn does both, giving (4, 4)-(2, 3).
  data.Place(11, s, 1, *LineGeom(6, 4, 8, 3));
  data.Place(12, s, 1, *LineGeom(4, 6, 2, 7));
  data.Place(13, s, 1, *LineGeom(4, 4, 2, 3));
  struct Row {
    const char* name;
    int16_t mark;
    std::vector<int32_t> reached;
  };
  const Row rows[] = {
      {"mark 21: across", 21, {11}}, {"mark 22: up", 22, {12}}, {"mark 20: all three", 20, {11, 12, 13}}};
  int32_t point = 30;
  int16_t kind = 1;
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    CShape p;
    const float at[2] = {5, 5};
    p.SetGeometry(1, at, nullptr);
    p.m_markKind = row.mark;
    data.Place(point, s, 1, p);
    // The reference takes the number just placed, and the counter then moves on: the rows use
    // points 30, 31 and 32. The earlier points stay in the pattern but are no longer the
    // reference.
    Controller().m_symmetryRef = point++;
    refs[0] = PerSize({10});
    WriteRecord(12215, LineTypeRecord(kind, ""));
    EXPECT_EQ(Run(5, 6), 2);
    for (int32_t n : {11, 12, 13}) {
      CShape line;
      ASSERT_TRUE(Shape(n, s, line));
      const bool reached = std::find(row.reached.begin(), row.reached.end(), n) != row.reached.end();
      // Compares two truths, so it fails both when an expected image was missed and when another
      // one was changed. Kind 1 shows as code 1, kind 2 as code 3.
      EXPECT_EQ(line.m_lineStyle == (kind == 1 ? 1 : 3), reached) << n;
    }
    kind = kind == 1 ? 2 : 1;  // each row a line type the row before did not give
    for (int32_t n : {11, 12, 13}) {
      CShape line;
      Shape(n, s, line);
      line.SetLineStyle(0, nullptr);
      Controller().UpdateElement(8, PackElementId(n, s, 0), line);
    }
  }
}

TEST_F(AttributeGroupTest, TheSymmetryReferenceIsSetFromAPickOrANewPointAndRemoved) {
  refs[0] = Picks({2}, s);
  EXPECT_EQ(Run(5, 10), 2);
  EXPECT_EQ(Controller().m_symmetryRef, 2);
  // A line is not deleted by the removal, yet the reference goes.
  EXPECT_EQ(Run(5, 11), 2);
  EXPECT_EQ(Controller().m_symmetryRef, 0);
  EXPECT_EQ(Type(2, m), 2);

  refs[4] = PointsPerSize({{1, 1}, {2, 1}, {3, 1}});
  // The third word chooses the mark: 2 gives the point mark kind 22, checked below. The last word
  // is the exit.
  WriteRecord(12806, Words({0, 0, 2, 8}));  // cancelled
  EXPECT_EQ(Run(5, 13), 2);
  EXPECT_EQ(Controller().m_symmetryRef, 0);
  WriteRecord(12806, Words({0, 0, 2, 7}));
  EXPECT_EQ(Run(5, 13), 2);
  // Kept here because the removal sets the reference back to 0, and the number is still needed
  // afterwards to look for the point in each size.
  const int32_t made = Controller().m_symmetryRef;
  ASSERT_GT(made, 0);
  CShape point;
  for (int i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    ASSERT_TRUE(Shape(made, Sizes()[i], point));
    EXPECT_EQ(point.GetType(), 1);
    EXPECT_EQ(point.m_markKind, 22);
    float p[2] = {};
    point.GetPoints(p);
    // The points were given at x = 1, 2 and 3, so each size must have its own point and not a copy
    // of the first.
    EXPECT_FLOAT_EQ(p[0], static_cast<float>(i + 1));
  }
  // A point reference is deleted from every size.
  EXPECT_EQ(Run(5, 11), 2);
  EXPECT_EQ(Controller().m_symmetryRef, 0);
  for (int32_t piece : Sizes()) EXPECT_NE(Type(made, piece), 1);
}

TEST_F(AttributeGroupTest, MarkingCirclesAreArcsOfTheSizesRadiusAtThePoints) {
  refs[0] = Typed({"1", "1.5", "2"});
  refs[1] = PointsPerSize({{4, 4}, {5, 4}, {6, 4}});
  EXPECT_EQ(Run(5, 12), 2);
  for (int i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    const std::vector<int32_t> arcs = NumbersOfType(Sizes()[i], 3);
    // Stops the test before arcs[0] is read from an empty list, and also rules out a second circle
    // in the same size.
    ASSERT_EQ(arcs.size(), 1u);
    CShape arc;
    ASSERT_TRUE(Shape(arcs[0], Sizes()[i], arc));
    float p[5] = {};
    arc.GetPoints(p);  // its start, at angle 0: the centre plus the size's radius
    // Centre x is 4 + i and the radius 1 + 0.5 i, so the starts lie at 4 + 1 = 5, 5 + 1.5 = 6.5
    // and 6 + 2 = 8.
    EXPECT_FLOAT_EQ(p[0], 4.0f + static_cast<float>(i) + 1.0f + 0.5f * static_cast<float>(i));
    EXPECT_FLOAT_EQ(p[1], 4.0f);
    EXPECT_TRUE(arc.TestFlag(0x8000));
  }
}

}  // namespace
