// The authored seam allowance command (data/commands/piece.cmd) run through the
// headless driver with the studio's seam steps over the piece tool.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <memory>
#include <vector>

#include "control/ParamBranches.h"
#include "control/StepConstructions.h"
#include "tools/piece/SeamStepsPort.h"
#include "tools/piece/tests/PieceFixture.h"

namespace {

class SeamCommand : public PieceFixture {
 public:
  SeamCommand() {
    std::ifstream in(std::string(VK_TEST_PROGRAM_DIR) + "/Acommand.cm3", std::ios::binary);
    const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_FALSE(bytes.empty());
    table.LoadBytes(&bytes, nullptr);
    C().SetStepFamily(ActionFamily::kSeamAllowance, &steps);
  }
  ~SeamCommand() override { C().SetStepFamily(ActionFamily::kSeamAllowance, nullptr); }
  int Components() { return CGeometryEngine::GetComponentCount(g_pieceTool.m_seamOutline); }

  CSeamAllowanceSteps steps{&g_seamStepsPort};
};

TEST_F(SeamCommand, OutlineThenOwnWidths) {
  Square();
  g_pieceTool.ResetSeamState(nullptr);
  driver->Start(11801);
  for (const FPoint& p : {FPoint{5, 0}, FPoint{10, 5}, FPoint{5, 10}, FPoint{0, 5}}) driver->Click(p.x, p.y);
  driver->RightClick(20, 20);
  ASSERT_EQ(g_pieceTool.m_outlineEdges.GetSize(), 4);
  EXPECT_EQ(Components(), 4);
  EXPECT_EQ(g_pieceTool.m_widthEdges.GetSize(), 0);

  // Edge 2 (the right side) gets widths 2 at its start and 3 at its end.
  driver->Click(10, 2);
  driver->RightClick(20, 20);
  driver->Type("2/3");
  ASSERT_EQ(g_pieceTool.m_widthEdges.GetSize(), 1);
  EXPECT_EQ(g_pieceTool.m_widthEdges.GetAt(0), Id(2));
  EXPECT_FLOAT_EQ(g_pieceTool.m_edgeWidths[0][0] + g_pieceTool.m_edgeWidths[0][1], 5.0f);
  EXPECT_EQ(Components(), 4);
  // No corners to shape: a right click at once ends the command.
  driver->RightClick(20, 20);
  EXPECT_EQ(C().GetCurrentScript(), nullptr) << "the command is complete";
  // Only the preview changed: no element was made.
  CShape shape;
  EXPECT_EQ(C().GetElement(Id(5), shape), 0);
}

// After the widths, the corners clicked get the shape of the corner dialog's type
// (5, a cut at 30 degrees): the corner at (10, 0), where the bottom edge ends and the right
// one starts, gets one record and its corner piece. Without a record nothing is kept
// and the corners stay plain.
TEST_F(SeamCommand, CornersClickedAfterTheWidthsGetTheDialogsShape) {
  struct Row {
    const char* name;
    bool answered;
    bool built;
  } rows[] = {{"no corner settings", false, false}, {"angled cut", true, true}};
  Square();
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    g_pieceTool.ResetSeamState(nullptr);
    std::remove(CParRecord::PathOf(11801).c_str());
    if (row.answered) {
      std::vector<uint8_t> record(CPieceTool::kCornerRecordSize, 0);
      const int16_t type = 5, ok = 7;
      const float value = 30.0f;
      std::memcpy(record.data(), &type, 2);
      std::memcpy(record.data() + 4 * type - 2, &value, 4);
      std::memcpy(record.data() + 84, &ok, 2);
      driver->AnswerDialog(11801, record);
    }
    driver->Start(11801);
    for (const FPoint& p : {FPoint{5, 0}, FPoint{10, 5}, FPoint{5, 10}, FPoint{0, 5}}) driver->Click(p.x, p.y);
    driver->RightClick(20, 20);
    driver->Click(0, 2);  // the left edge gets widths of its own
    driver->RightClick(20, 20);
    driver->Type("1");
    driver->Click(10, 0);
    driver->RightClick(20, 20);
    EXPECT_FALSE(driver->RanAway());
    EXPECT_EQ(C().GetCurrentScript(), nullptr) << "the command is complete";
    if (!row.built) {
      EXPECT_EQ(g_pieceTool.m_cornerEdges[0].GetSize() + g_pieceTool.m_cornerEdges[1].GetSize(), 0);
      continue;
    }
    // One record, at the end of the bottom edge or the start of the right one.
    ASSERT_EQ(g_pieceTool.m_cornerEdges[0].GetSize() + g_pieceTool.m_cornerEdges[1].GetSize(), 1);
    const int side = g_pieceTool.m_cornerEdges[0].GetSize() == 1 ? 0 : 1;
    EXPECT_EQ(g_pieceTool.m_cornerEdges[side].GetAt(0), side == 0 ? Id(2) : Id(1));
    EXPECT_EQ(g_pieceTool.m_cornerTypes[side][0], 5);
    EXPECT_FLOAT_EQ(g_pieceTool.m_cornerParams[side][0][0], 30.0f);
    EXPECT_FALSE(g_pieceTool.m_cornerShapes[side][0].IsEmpty()) << "the corner piece is built";
  }
}

// A type-12 corner takes the edge picked at the step after the dialog as its
// reference (the top edge, element 3), negated when the dialog's mirror box was set.
TEST_F(SeamCommand, ATypeTwelveCornerTakesThePickedReferenceEdge) {
  Square();
  for (const int16_t mirrored : {0, 1}) {
    SCOPED_TRACE(mirrored);
    g_pieceTool.ResetSeamState(nullptr);
    std::vector<uint8_t> record(CPieceTool::kCornerRecordSize, 0);
    const int16_t type = 12, ok = 7;
    const float value = 1.5f;
    std::memcpy(record.data(), &type, 2);
    std::memcpy(record.data() + 4 * type - 2, &value, 4);
    std::memcpy(record.data() + 82, &mirrored, 2);
    std::memcpy(record.data() + 84, &ok, 2);
    driver->AnswerDialog(11801, record);
    driver->Start(11801);
    for (const FPoint& p : {FPoint{5, 0}, FPoint{10, 5}, FPoint{5, 10}, FPoint{0, 5}}) driver->Click(p.x, p.y);
    driver->RightClick(20, 20);
    driver->Click(0, 2);
    driver->RightClick(20, 20);
    driver->Type("1");
    driver->Click(10, 0);
    driver->RightClick(20, 20);
    driver->Click(5, 10);  // the reference edge
    EXPECT_FALSE(driver->RanAway());
    EXPECT_EQ(C().GetCurrentScript(), nullptr) << "the command is complete";
    ASSERT_EQ(g_pieceTool.m_cornerEdges[0].GetSize() + g_pieceTool.m_cornerEdges[1].GetSize(), 1);
    const int side = g_pieceTool.m_cornerEdges[0].GetSize() == 1 ? 0 : 1;
    EXPECT_EQ(g_pieceTool.m_cornerTypes[side][0], 12);
    EXPECT_EQ(g_pieceTool.m_cornerRefElements[side][0], mirrored != 0 ? -3 : 3);
  }
}

}  // namespace
