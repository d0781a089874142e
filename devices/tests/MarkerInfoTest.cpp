/*
 * Builds the text lines that describe a marker, lays ready lines out as a table, and compares both
 * with expected values. The first tests place pieces on beds, call BuildMarkerInfoLines and look
 * lines up by their label. The later ones hand lines and a box to BuildInfoTable, then read texts
 * and ruled lines back out of the shape group it filled. Lengths depend on the shared
 * g_unitSetting, which the fixture sets before each test and which also formats the expected
 * texts. The date is passed in, so results do not change with the day.
 */
#include "devices/MarkerInfo.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/ElementKinds.h"
#include "base/Memory.h"
#include "base/RecordLayout.h"
#include "base/UnitSetting.h"
#include "devices/tests/PlotMarker.h"
#include "pattern/Shape.h"
#include "pattern/ShapeGroup.h"

namespace {

std::vector<std::string> Lines(const CStringArray& lines) {
  std::vector<std::string> out;
  for (INT_PTR i = 0; i < lines.GetSize(); ++i) out.push_back(lines.GetAt(i).GetString());
  return out;
}

// The line that starts with the label, or "<missing>".
std::string LineOf(const CStringArray& lines, const std::string& label) {
  // Searching backwards from position 0 can only match at the start of the line. The colon belongs
  // to the match, so a label that is merely the beginning of a longer one is not taken for it. The
  // first match wins.
  for (const std::string& line : Lines(lines))
    if (line.rfind(label + ":", 0) == 0) return line;
  return "<missing>";
}

// 12 pieces inside the 150 band (7 on bed 1, 5 on bed 2), 2 beyond the width (on bed
// 1), 1 on no bed.
struct CountedMarker : PlotMarker {
  CountedMarker() {
    // The beds come first, as the pieces below are placed on beds 1 and 2.
    layer->SetBedCount(2);
    for (int i = 0; i < 7; ++i) Place(10.0f * i, 0, 10.0f * i + 8, 40, 1);
    for (int i = 0; i < 5; ++i) Place(10.0f * i, 50, 10.0f * i + 8, 90, 2);
    Place(0, 160, 10, 180, 1);
    Place(20, 155, 30, 170, 1);
    Place(-40, 0, -30, 20, 0);
    // Comes last, because the used length and utilization that the tests read are statistics of
    // the beds and have to take in the pieces placed above.
    layer->Beds().RecalcStatistics();
  }
};

class MarkerInfo : public ::testing::Test {
 protected:
  // The setting is global, so it is set again before each test and does not depend on what ran
  // earlier.
  void SetUp() override { g_unitSetting.SetUnit(1); }  // centimetres
};

TEST_F(MarkerInfo, PieceCountsOfTheLayerAndOfOneBed) {
  CountedMarker m;
  CStringArray lines;
  // Bed 0 asks for the whole layer: 12 pieces inside the band out of 15 placed. A bed number puts
  // that bed's own count in front, 5/12/15 for bed 2, and adds a line naming the bed.
  BuildMarkerInfoLines(&m.file, "/srv/orders/m1.pxm", m.layer, 0, lines, 2026, 12, 17);
  EXPECT_EQ(LineOf(lines, "Pieces"), "Pieces:12/15");
  EXPECT_EQ(LineOf(lines, "Bed"), "<missing>");
  // The same array is used again. LineOf returns the first match, so lines left over from the call
  // before would show up as 12/15.
  BuildMarkerInfoLines(&m.file, "/srv/orders/m1.pxm", m.layer, 2, lines, 2026, 12, 17);
  EXPECT_EQ(LineOf(lines, "Pieces"), "Pieces:5/12/15");
  EXPECT_EQ(LineOf(lines, "Bed"), "Bed:2");
}

TEST_F(MarkerInfo, LinesInOrderForTheWholeLayer) {
  CountedMarker m;
  m.layer->SetName(CString("Denim"));
  m.layer->SetNote(CString("rush"));
  m.layer->SetSetCount(4);
  m.layer->SetShrinkage(1, 2.0f, 3.5f);
  const float used = m.layer->Beds().GetUsedLength();
  // With a used length of 0, the length per set would be the same whether or not it was divided by
  // the 4 sets.
  ASSERT_GT(used, 0);
  CStringArray lines;
  BuildMarkerInfoLines(&m.file, "/srv/m1.pxm", m.layer, 0, lines, 2026, 1, 5);
  char usedText[kLengthTextSize], perSetText[kLengthTextSize], widthText[kLengthTextSize];
  float v = used;
  g_unitSetting.FormatDisplayLength(&v, usedText);
  v = used / 4;
  g_unitSetting.FormatDisplayLength(&v, perSetText);
  v = 150;
  g_unitSetting.FormatDisplayLength(&v, widthText);
  char utilization[32];
  // Utilization is a fraction and is shown as a percentage in a field of five characters: 0.5
  // gives a blank and then 50.0%.
  std::snprintf(utilization, sizeof utilization, "Utilization:%5.1f%%", m.layer->Beds().GetUtilization() * 100.0);
  const std::vector<std::string> expected = {
      "/srv/m1.pxm;ST01:",  // the description: no size has sets in the layer
      "2026/ 1/ 5",            // a January date pads its month
      "Denim",
      "cm",
      std::string("Width:") + widthText,
      std::string("Used length:") + usedText,
      utilization,
      "Pieces:12/15",
      "Sets:  4.0",
      std::string("Length per set:") + perSetText,
      "Shrinkage:2.000%/3.500%",
      "Note:rush",
  };
  // The whole list is compared, so a missing, additional or misplaced line fails as well as a
  // wrong value.
  EXPECT_EQ(Lines(lines), expected);
  // A path read from a file made on Windows shows as this system writes paths.
  BuildMarkerInfoLines(&m.file, "orders\\2026\\m1.pxm", m.layer, 0, lines, 2026, 1, 5);
  ASSERT_GT(lines.GetSize(), 0);
  EXPECT_EQ(std::string(lines.GetAt(0).GetString()), "orders/2026/m1.pxm;ST01:");
}

TEST_F(MarkerInfo, NoSetsAndNoShrinkageAndANewMarker) {
  CountedMarker m;
  // Dividing by a set count of 0 must not happen. It counts as one, so the length per set at the
  // end equals the whole used length.
  m.layer->SetSetCount(0);
  CStringArray lines;
  BuildMarkerInfoLines(&m.file, "", m.layer, 0, lines, 2026, 12, 17);
  EXPECT_EQ(LineOf(lines, "Sets"), "Sets:  1.0") << "a set count of 0 counts as one";
  EXPECT_EQ(LineOf(lines, "Shrinkage"), "Shrinkage:0.000%/0.000%");
  EXPECT_EQ(LineOf(lines, "Note"), "<missing>");
  ASSERT_GT(lines.GetSize(), 0);
  EXPECT_EQ(lines.GetAt(0).GetString()[0], ';') << "a new marker's first line begins with the description";
  char perSet[kLengthTextSize];
  float used = m.layer->Beds().GetUsedLength();
  g_unitSetting.FormatDisplayLength(&used, perSet);
  EXPECT_EQ(LineOf(lines, "Length per set"), std::string("Length per set:") + perSet);
}

TEST_F(MarkerInfo, NothingWithoutAPieceInsideTheBand) {
  PlotMarker m;
  // Neither piece counts: this one lies beyond the width, the next is inside it but on no bed.
  m.Place(0, 160, 10, 180, 1);
  m.Place(0, 0, 10, 10, 0);
  CStringArray lines;
  // Shows that the array is emptied even when there is nothing to report.
  lines.Add(CString("stale"));
  BuildMarkerInfoLines(&m.file, "x", m.layer, 0, lines, 2026, 12, 17);
  EXPECT_EQ(lines.GetSize(), 0);
  BuildMarkerInfoLines(&m.file, "x", nullptr, 0, lines, 2026, 12, 17);
  EXPECT_EQ(lines.GetSize(), 0);
  CShapeGroup group;
  const float box[4] = {0, 0, 100, 10};
  // No lines means no rows, and not even the ruled lines of an empty table are added to the group.
  EXPECT_EQ(BuildInfoTable(lines, 1, 2, 40, box, group), 0);
  EXPECT_EQ(group.GetShapeCount(), 0);
}

CStringArray MakeLines(std::initializer_list<std::string> texts) {
  CStringArray lines;
  for (const std::string& t : texts) lines.Add(CString(t.c_str()));
  return lines;
}

struct DrawnText {
  float x, y, angle, height;
  int16_t hAlign, vAlign;
  std::string text;
};

std::vector<DrawnText> TextsOf(const CShapeGroup& group) {
  std::vector<DrawnText> out;
  for (int i = 0; i < group.GetShapeCount(); ++i) {
    int16_t type;
    HeapBlock<float> points;
    HeapBlock<void> second;
    // The type is checked before the second block is read, because only a text shape carries a
    // text record there. The values are copied out, as both blocks belong to this pass of the
    // loop.
    if (group.GetShape(i)->CopyPoints(&type, points.out(), second.out()) != 0 || type != kGeomText) continue;
    const auto* rec = static_cast<const uint8_t*>(second.get());
    out.push_back({points.get()[0], points.get()[1], RecF32(rec, TextRec::kAngle), RecF32(rec, TextRec::kHeight),
                   RecI16(rec, TextRec::kHAlign), RecI16(rec, TextRec::kVAlign),
                   reinterpret_cast<const char*>(rec + TextRec::kText)});
  }
  return out;
}

std::vector<std::vector<float>> LinesOf(const CShapeGroup& group) {
  std::vector<std::vector<float>> out;
  for (int i = 0; i < group.GetShapeCount(); ++i) {
    float p[4];
    // The type test has to stand first: p holds the four numbers of a line, while an arc, for
    // example, has five.
    if (group.GetShape(i)->GetType() == kGeomLine && group.GetShape(i)->GetPoints(p) >= 0)
      out.push_back({p[0], p[1], p[2], p[3]});
  }
  return out;
}

// A join costs one blank: 12 + 1 + 20 = 33 fits a limit of 40, but adding the 10 would make 44, so
// it starts a new row. Whatever the limit, a row stays below 255: 200 + 1 + 53 = 254 joins and 200
// + 1 + 60 = 261 does not. The empty first line joins the next one even past the limit.
TEST_F(MarkerInfo, RowsJoinUnderTheWidthLimit) {
  struct Row {
    const char* name;
    std::vector<size_t> lengths;
    int16_t limit;
    std::vector<size_t> rows;
  };
  static const Row rows[] = {
      {"two lines joined by a blank", {12, 20, 10}, 40, {33, 10}},
      {"a tight limit keeps every line apart", {12, 20, 10}, 20, {12, 20, 10}},
      {"never a row of 255 or more", {200, 60}, 1000, {200, 60}},
      {"just below 255 joins", {200, 53}, 1000, {254}},
      {"an empty first line takes the next after a blank", {0, 20, 30}, 10, {21, 30}},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    CStringArray lines;
    for (size_t i = 0; i < r.lengths.size(); ++i) lines.Add(CString(std::string(r.lengths[i], char('a' + i)).c_str()));
    CShapeGroup group;
    const float box[4] = {0, 0, 100, 10};
    EXPECT_EQ(BuildInfoTable(lines, 1, 2, r.limit, box, group), static_cast<int32_t>(r.rows.size()));
    std::vector<size_t> got;
    for (const DrawnText& t : TextsOf(group)) got.push_back(t.text.size());
    EXPECT_EQ(got, r.rows);
  }
  CShapeGroup group;
  const float box[4] = {0, 0, 100, 10};
  BuildInfoTable(MakeLines({"", "abc"}), 1, 2, 10, box, group);
  EXPECT_EQ(TextsOf(group).at(0).text, " abc");
}

TEST_F(MarkerInfo, TableAcrossAndTurned) {
  const CStringArray lines = MakeLines({"first", "second"});
  {
    SCOPED_TRACE("rows across, the first on top");
    CShapeGroup group;
    const float box[4] = {10, 20, 60, 0};
    ASSERT_EQ(BuildInfoTable(lines, 1, 2, 5, box, group), 2);
    // Rows of height 2 stack upwards from y 20, so two rows need three lines across and two sides.
    // The limit of 5 keeps the texts in separate rows.
    const std::vector<std::vector<float>> expectLines = {
        {10, 20, 60, 20}, {10, 22, 60, 22}, {10, 24, 60, 24}, {10, 20, 10, 24}, {60, 20, 60, 24}};
    EXPECT_EQ(LinesOf(group), expectLines);
    const std::vector<DrawnText> texts = TextsOf(group);
    ASSERT_EQ(texts.size(), 2u);
    EXPECT_EQ(texts[0].text, "first");
    EXPECT_FLOAT_EQ(texts[0].x, 10);
    // The middle of the top row, between 22 and 24; the second text sits in the row below, at 21.
    EXPECT_FLOAT_EQ(texts[0].y, 23);
    EXPECT_FLOAT_EQ(texts[1].y, 21);
    EXPECT_EQ(texts[0].angle, 0);
    EXPECT_EQ(texts[0].height, 2);
    EXPECT_EQ(texts[0].hAlign, 1);
    EXPECT_EQ(texts[0].vAlign, 2);
    EXPECT_EQ(group.m_autoUpdate, 1);
    EXPECT_FLOAT_EQ(group.m_box.ymax, 24) << "the group's box is recomputed";
  }
  {
    SCOPED_TRACE("rows turned, the first rightmost");
    CShapeGroup group;
    const float box[4] = {100, 50, 0, 10};
    ASSERT_EQ(BuildInfoTable(lines, 2, 3, 5, box, group), 2);
    // Turned rows of height 3 go to the right from x 100, and the box's y values 50 and 10 bound
    // them.
    const std::vector<std::vector<float>> expectLines = {
        {100, 50, 100, 10}, {103, 50, 103, 10}, {106, 50, 106, 10}, {100, 50, 106, 50}, {100, 10, 106, 10}};
    EXPECT_EQ(LinesOf(group), expectLines);
    const std::vector<DrawnText> texts = TextsOf(group);
    ASSERT_EQ(texts.size(), 2u);
    // The middle of the rightmost row, between 103 and 106. The text starts at y 50 and, turned by
    // -90, runs down towards 10.
    EXPECT_FLOAT_EQ(texts[0].x, 104.5f);
    EXPECT_FLOAT_EQ(texts[1].x, 101.5f);
    EXPECT_FLOAT_EQ(texts[0].y, 50);
    EXPECT_EQ(texts[0].angle, -90);
  }
}

}  // namespace
