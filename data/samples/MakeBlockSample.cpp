// Drafts the parametric sample Data/Block.pac through the studio's own drafting
// commands, run headless as the pattern view would run them: a skirt block's waist
// and hip lines typed as formulas over the size table's measures, the centre front
// between their starts and the side seam between their ends. Every command is a
// construction step, so a measure changed in the size table replays the block in
// all three sizes. Written, read back and written again, as the other samples are.
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "base/CommandTable.h"
#include "base/StartUp.h"
#include "base/SysAttr.h"
#include "commands/CommandGroups.h"
#include "commands/ToolStepsAdapter.h"
#include "data/samples/SampleFile.h"
#include "control/ParamBranches.h"
#include "formula/ParametricPattern.h"
#include "pattern/LabeledTable.h"
#include "pattern/PieceTable.h"
#include "testkit/CommandDriver.h"
#include "tools/draw/DrawTool.h"

namespace {

constexpr int16_t kWordApplyChecked = 61;  // a command on the master applies to every checked size
constexpr int32_t kHorizontalLine = 10203, kLineBetween = 10202, kPointAtEnd = 13113;

struct Size {
  const char* name;
  float waist, hip;
};
constexpr Size kSizes[] = {{"S", 64, 90}, {"M", 70, 96}, {"L", 76, 102}};

void ThreeSizes(CParametricPattern& data) {
  CPieceTable& pieces = data.GetPieceTable();
  for (const Size& s : kSizes) pieces.AddPiece(s.name);
  for (int i = 1; i <= 3; ++i) pieces.SetPieceChecked(pieces.GetPieceIdAt(i), 1);
  pieces.RebuildShownList();
  pieces.SetCurrentPiece(pieces.GetPieceIdAt(1));
  data.SetMasterPiece(pieces.GetPieceIdAt(1));
  CLabeledTable& table = data.GetSizeTable();
  table.AppendColumn(5, "Waist");
  table.AppendColumn(3, "Hip");
  for (int i = 0; i < 3; ++i) {
    table.AppendRow(1, kSizes[i].name);
    table.SetCell(i + 1, 1, kSizes[i].waist);
    table.SetCell(i + 1, 2, kSizes[i].hip);
  }
}

void Finish(CCommandDriver& driver) {
  while (driver.Controller().GetCurrentScript() != nullptr) driver.Controller().EndCommand();
}

// The block, y up: the hip line at y 2 and the waist line 18 above it, both from the
// centre front at x 2; the side seam joins their ends wherever the measures put them.
void Draft(CCommandDriver& driver) {
  const auto typedLine = [&](float y, const char* length) {
    driver.Start(kHorizontalLine);
    driver.Click(2, y);
    driver.Type(length);
    Finish(driver);
  };
  typedLine(20, "[Waist]/4,0");
  typedLine(2, "[Hip]/4,0");
  driver.Start(kLineBetween);
  driver.Click(2, 2);
  driver.Click(2, 20);
  Finish(driver);
  driver.Start(kLineBetween);
  driver.Start(kPointAtEnd);
  driver.Click(2 + kSizes[0].hip / 4, 2);
  driver.Click(2 + kSizes[0].waist / 4, 20);
  Finish(driver);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: MakeBlockSample <program folder> <output file>\n");
    return 2;
  }
  // The program folder's attribute block sets how near a click takes an element's end.
  if (!VkStartUp(argv[1])) {
    std::fprintf(stderr, "%s: not a program folder\n", argv[1]);
    return 1;
  }
  const std::string commandFile = std::string(argv[1]) + "/Acommand.cm3";
  std::ifstream in(commandFile, std::ios::binary);
  const std::vector<uint8_t> commands((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  CCommandTable table;
  if (!commands.empty()) table.LoadBytes(&commands, nullptr);
  if (commands.empty()) {
    std::fprintf(stderr, "%s: no command table\n", commandFile.c_str());
    return 1;
  }
  g_sysAttr.m_words[kWordApplyChecked] = 1;
  CParametricPattern data;
  ThreeSizes(data);
  {
    CCommandDriver driver(data, table);
    CCommandGroups groups;
    groups.Tools().draw = &g_drawTool;
    groups.Register(driver.Controller());
    CRecordBranchSteps branches;
    driver.Controller().SetToolSteps(&ToolStepsPort());
    driver.Controller().SetStepFamily(ActionFamily::kRecordBranch, &branches);
    CIntArray sizes;
    driver.Controller().GetApplySizes(sizes);
    driver.Controller().SetSizeList(sizes);
    Draft(driver);
    driver.Controller().SetStepFamily(ActionFamily::kRecordBranch, nullptr);
    for (const std::string& note : driver.Controller().GetNotes()) std::fprintf(stderr, "%s\n", note.c_str());
  }
  if (data.GetStepList().GetStepCount() != 4) {
    std::fprintf(stderr, "the block was not recorded as its four steps\n");
    return 1;
  }
  if (!WriteSampleFile(data, argv[2])) {
    std::fprintf(stderr, "%s: not written\n", argv[2]);
    return 1;
  }
  return 0;
}
