// The plot-file import: the two dialects, pen moves and strokes, pens and frames,
// labels, and the malformed commands that end parsing.
#include "exchange/HpglImport.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "base/Memory.h"
#include "pattern/Shape.h"
#include "pattern/ShapeGroup.h"
#include "platform/sys/MessageBox.h"

namespace {

// One shape as its type, style word and points (centimetres).
struct Stroke {
  int16_t type;
  // The shape's m_colour: -1 for strokes of the caller's pen, 3 for those of another one.
  int32_t colour;
  // x and y in turn, so a stroke of n points has 2 * n floats.
  std::vector<float> points;
};

// Parses the text from memory and flattens the resulting group into plain strokes. The length is
// passed along with the bytes, so a zero byte inside the text reaches the parser. The message
// count is reset here, which lets a caller read it afterwards as the count of this text alone.
std::vector<Stroke> Strokes(const std::string& text, int16_t pen = 1, bool* oneLetter = nullptr) {
  MessageBoxHook::Reset();
  MessageBoxHook::SetEcho(false);
  CShapeGroupList list;
  CPltImporter importer;
  importer.ReadBytes(reinterpret_cast<const uint8_t*>(text.data()), text.size(), list, pen);
  // Set before the early return, so the dialect is known for texts that plot nothing too.
  if (oneLetter) *oneLetter = importer.IsOneLetterDialect();
  std::vector<Stroke> out;
  if (list.GetSize() == 0) return out;
  EXPECT_EQ(list.GetSize(), 1);
  const CShapeGroup& g = *list.GetAt(0);
  for (int i = 0; i < g.GetShapeCount(); ++i) {
    const CShape& s = *g.GetShape(i);
    float* pts = nullptr;
    void* second = nullptr;
    int16_t type = 0;
    // CopyPoints hands over two buffers that this function has to release. The check is an EXPECT
    // because gtest's ASSERT macros return without a value and cannot stand in a function that
    // returns one.
    EXPECT_EQ(s.CopyPoints(&type, &pts, &second), 0);
    int16_t n = 0;
    // The second buffer begins with the point count as a 16-bit integer; memcpy reads it without a
    // cast of the untyped pointer.
    std::memcpy(&n, second, 2);
    // The points are copied into the vector here, before FreeMem releases the buffer they came
    // from.
    out.push_back({type, s.m_colour, std::vector<float>(pts, pts + 2 * n)});
    FreeMem(pts);
    FreeMem(second);
  }
  return out;
}

}  // namespace

TEST(HpglImportTest, StrokesOfBothDialects) {
  struct Row {
    const char* name;
    std::string text;
    bool oneLetter;
    std::vector<std::vector<float>> strokes;
  };
  // Expected points are plotter units divided by 400: PU100,200 is (0.25, 0.5). In the thinning
  // row (400,1) lies one unit from (400,0) and is left out, while (800,1) ends the stroke and so
  // takes the place of (800,0), giving y = 1 / 400 = 0.0025. In the frame row FR shifts by 400
  // units, so the next 0 to 400 lands at 1 to 2 cm; PG does not lift the pen, so that stroke runs
  // on to 4 cm. The zero-byte row gives its length, 25, because a string built from the bare
  // literal would end at the zero.
  const Row rows[] = {
      {"one line", "PU100,200;PD300,200;", false, {{0.25f, 0.5f, 0.75f, 0.5f}}},
      {"separate value tokens", "PU 100 200 PD 300 200 300 400", false, {{0.25f, 0.5f, 0.75f, 0.5f, 0.75f, 1.0f}}},
      {"one-letter dialect", "U100,200 D300,200 U D300,400\n", true,
       {{0.25f, 0.5f, 0.75f, 0.5f}, {0.75f, 0.5f, 0.75f, 1.0f}}},
      {"semicolons are no separators in the one-letter dialect", "U0,0;D400,0\n", true, {}},
      {"pen up without values starts where the pen is", "PU0,0;PD400,0;PU;PD400,400;", false,
       {{0, 0, 1, 0}, {1, 0, 1, 1}}},
      {"relative moves", "PU0,0;PR;PD100,0,0,100;", false, {{0, 0, 0.25f, 0, 0.25f, 0.25f}}},
      // Moves with the pen up move the pen whatever their form.
      {"PA with separate values while up", "PU0,0;PA 400 0;PD800,0;", false, {{1, 0, 2, 0}}},
      {"PR while up", "PU0,0;PR400,0;PD400,0;", false, {{1, 0, 2, 0}}},
      {"PA attached while up starts a new stroke", "PU0,0;PD400,0;PU;PA800,0;PD1200,0;", false,
       {{0, 0, 1, 0}, {2, 0, 3, 0}}},
      {"short stroke dropped", "PU0,0;PD4,0;", false, {}},
      {"repeats thinned, last point kept", "PU0,0;PD400,0,400,1,800,0,800,1;", false, {{0, 0, 1, 0, 2, 0.0025f}}},
      {"all points coincide", "PU0,0;PD0,0,0,0,1,1;", false, {}},
      {"frame advance shifts by the largest x", "PU0,0;PD400,0;FR;PU0,0;PD400,0;PG;PR;PD400,0;", false,
       {{0, 0, 1, 0}, {1, 0, 2, 0, 4, 0}}},
      // Words of a label are text: PD inside it draws nothing.
      {"label skipped to its terminator", "PU0,0;LBPD800,800\x03;PD400,0;", false, {{0, 0, 1, 0}}},
      {"label with a terminator of its own", "DT@;PU0,0;LBHELLO PD 9 9@;PD400,0;", false, {{0, 0, 1, 0}}},
      // A command written right after the terminator is read: the pen goes up and the
      // next stroke starts where it says, not on from the last one.
      {"pen up right after the terminator", "PU0,0;PD400,0;LBHI\x03PU800,0;PD1200,0;", false,
       {{0, 0, 1, 0}, {2, 0, 3, 0}}},
      {"pen down right after an empty label", "PU0,0;LB\x03PD400,0;", false, {{0, 0, 1, 0}}},
      {"own terminator, then a command", "DT@;PU0,0;PD400,0;LBA B@PU0,400;PD400,400;", false,
       {{0, 0, 1, 0}, {0, 1, 1, 1}}},
      {"terminator closing the token", "PU0,0;LBHI\x03 PD400,0;", false, {{0, 0, 1, 0}}},
      {"empty file", "", false, {}},
      {"text ends at a zero byte", std::string("PU0,0;PD400,0;\0PD800,800;", 25), false, {{0, 0, 1, 0}}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    bool oneLetter = false;
    const std::vector<Stroke> got = Strokes(row.text, 1, &oneLetter);
    EXPECT_EQ(oneLetter, row.oneLetter);
    // A wrong count must stop the test here, since the loop indexes both lists by the same k.
    ASSERT_EQ(got.size(), row.strokes.size());
    for (size_t k = 0; k < got.size(); ++k) {
      // Four floats are two points, a line (type 2); anything longer is a polyline (type 8).
      EXPECT_EQ(got[k].type, row.strokes[k].size() == 4 ? 2 : 8);
      ASSERT_EQ(got[k].points.size(), row.strokes[k].size());
      for (size_t i = 0; i < got[k].points.size(); ++i) EXPECT_NEAR(got[k].points[i], row.strokes[k][i], 1e-5f);
    }
  }
}

TEST(HpglImportTest, PenSelectionSetsTheStyleWord) {
  // The same line is plotted four times, so only the style word tells the strokes apart. It
  // depends on whether the selected pen equals the caller's, here 1, and not on the pen number
  // itself.
  const std::vector<Stroke> got =
      Strokes("PU0,0;PD400,0;SP2;PU0,0;PD400,0;SP1;PU0,0;PD400,0;SP;PU0,0;PD400,0;", /*pen=*/1);
  ASSERT_EQ(got.size(), 4u);
  EXPECT_EQ(got[0].colour, -1);  // before any selection
  EXPECT_EQ(got[1].colour, 3);   // another pen
  EXPECT_EQ(got[2].colour, -1);  // the caller's pen
  EXPECT_EQ(got[3].colour, -1);  // no number
}

TEST(HpglImportTest, MalformedCommandsEndParsingAndKeepTheStrokes) {
  struct Row {
    const char* name;
    const char* text;
    size_t strokes;
    int messages;
  };
  // Each text plots one good stroke before the bad command. Where a valid PD0,400 follows, it
  // would add a second stroke if parsing went on, so a count of 1 proves both that the first was
  // kept and that the rest was not read. Not every stop is reported: a lone x at the end of the
  // text is silent after PU but gives a message after PD.
  const Row rows[] = {
      {"pen down with an odd count", "PU0,0;PD400,0;PU0,0;PD400;PU0,0;PD0,400;", 1, 1},
      {"pen down x at the end", "PU0,0;PD400,0;PU0,0;PD400", 1, 1},
      {"pen up y not a number", "PU0,0;PD400,0;PU0;PD0,400;", 1, 1},
      {"pen up x at the end", "PU0,0;PD400,0;PU10", 1, 0},
      {"plot absolute with an odd count", "PU0,0;PD400,0;PA400;PD0,400;", 1, 0},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    // Has to run before the message count is read, as Strokes resets the counter and then parses.
    EXPECT_EQ(Strokes(row.text).size(), row.strokes);
    EXPECT_EQ(MessageBoxHook::ShownCount(), row.messages);
  }
}

TEST(HpglImportTest, AStrokeLongerThanAnElementGoesOnInTheNext) {
  std::string text = "PU0,0;PD";
  const int n = int(kMaxStrokePoints) + 10;
  // Neighbours differ by 4 units in both x and y, which is enough for none of them to be thinned
  // out as a repeat.
  for (int i = 1; i <= n; ++i) text += std::to_string(i * 4) + "," + std::to_string((i % 2) * 4) + ",";
  text += ";";
  const std::vector<Stroke> got = Strokes(text);
  ASSERT_EQ(got.size(), 2u);
  size_t total = 0;
  for (const Stroke& s : got) total += s.points.size() / 2;
  // The n pairs of PD and the start point from PU make n + 1 points; the joint, stored in both
  // strokes, makes n + 2.
  EXPECT_EQ(total, size_t(n) + 2);  // every point, the joint twice
  // Compares the x of the last point with the x of the next stroke's first. x grows with every
  // point, so equal values mean the same point.
  EXPECT_EQ(got[0].points[got[0].points.size() - 2], got[1].points[0]);
}

TEST(HpglImportTest, ReadFileEmptiesTheListAndReportsAMissingFile) {
  MessageBoxHook::Reset();
  MessageBoxHook::SetEcho(false);
  CShapeGroupList list;
  // A group put in beforehand makes the size of 0 below prove that the list was emptied, not
  // merely left alone.
  list.Add(std::make_unique<CShapeGroup>());
  CPltImporter importer;
  EXPECT_FALSE(importer.ReadFile("/nonexistent/x.plt", list, 1));
  EXPECT_EQ(list.GetSize(), 0);
  EXPECT_EQ(MessageBoxHook::ShownCount(), 1);
}
