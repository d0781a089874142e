// The authored seam allowance command (data/commands/piece.cmd) run through the
// headless driver with the studio's seam steps over the piece tool.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <iterator>
#include <memory>
#include <vector>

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
  EXPECT_EQ(C().GetCurrentScript(), nullptr) << "the command is complete";
  // Only the preview changed: no element was made.
  CShape shape;
  EXPECT_EQ(C().GetElement(Id(5), shape), 0);
}

}  // namespace
