// The collar and the sleeve conversion set up for their dialogs: a pattern, the headless
// driver with the program's command groups and pattern tool, a view over the part the
// construction works on, and the picks each command takes before its dialog.
#pragma once
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "commands/tests/SizedCommands.h"
#include "pattern/PieceElement.h"
#include "tools/draw/DrawTool.h"
#include "tools/pattern/PatternTool.h"

namespace scenes {

constexpr int32_t kFrontMaster = 8;  // the sample bodice's front in its sample size
constexpr int32_t kShoulder = 16;
constexpr float kCentreX = 61.0076f;
constexpr int16_t kWordApplyChecked = 61;

// The program's command table, as the studio loads it; false when it does not read.
inline bool LoadProgramCommands(CCommandTable& table) {
  std::ifstream in(std::string(VK_TEST_PROGRAM_DIR) + "/Acommand.cm3", std::ios::binary);
  const std::vector<uint8_t> commands((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (commands.empty()) return false;
  table.LoadBytes(&commands, nullptr);
  return true;
}

struct Scene {
  TestPattern pattern;
  std::unique_ptr<CCommandDriver> driver;
  CCommandGroups groups;
  int32_t command = 0;
  std::vector<Input> picks;

  void Start(const CCommandTable& table, const WorldRect& view) {
    driver = std::make_unique<CCommandDriver>(pattern, table);
    groups.Tools().draw = &g_drawTool;
    groups.Tools().pattern = &g_patternTool;
    groups.Register(driver->Controller());
    CIntArray sizes;
    driver->Controller().GetApplySizes(sizes);
    driver->Controller().SetSizeList(sizes);
    const DeviceRect d{0, 0, 400, 300};
    driver->Painter().SetMapping(0, &d, &view);
  }
  // The command with its picks; its dialog step then opens the dialog.
  void Run() {
    driver->Start(command);
    Feed(*driver, picks);
    while (driver->Controller().GetCurrentScript() != nullptr) driver->Controller().EndCommand();
  }
};

// The sample bodice's front, every size drafted together, the shoulder lines drawn from
// the side neck point; picks: shoulder, centre front, a level point below the waist.
inline bool CollarScene(Scene& s, const CCommandTable& table) {
  if (!ReadSample(s.pattern, "Bodice.pac")) return false;
  s.pattern.GetPieceTable().SetCurrentPiece(kFrontMaster);
  s.pattern.SetMasterPiece(kFrontMaster);
  g_sysAttr.m_words[kWordApplyChecked] = 1;
  for (int32_t piece = 6; piece <= 10; ++piece) {
    CPieceElement* shoulder = s.pattern.FindElement(kShoulder)->FindInstance(piece);
    if (shoulder == nullptr) return false;
    float p[8] = {};
    shoulder->GetPoints(p);
    const float reversed[4] = {p[2], p[3], p[0], p[1]};
    if (shoulder->SetGeometry(kGeomLine, reversed, nullptr) != 0) return false;
  }
  s.Start(table, WorldRect{14, -4, 78, 44});
  s.command = 11281;
  s.picks = {{'P', 48.8f, 42}, {'P', kCentreX, 18}, {'P', kCentreX, -3.04f}};
  return true;
}

// A one-piece sleeve cap in three sizes (each a little wider), its halves picked +x
// side first, then the point where the two-piece sleeve's cap top goes.
inline bool SleeveScene(Scene& s, const CCommandTable& table) {
  std::vector<int32_t> ids;
  for (const char* name : {"S", "M", "L"}) s.pattern.GetPieceTable().AddPiece(name);
  for (int i = 1; i <= 3; ++i) {
    ids.push_back(s.pattern.GetPieceTable().GetPieceIdAt(i));
    s.pattern.GetPieceTable().SetPieceChecked(ids.back(), 1);
  }
  s.pattern.GetPieceTable().RebuildShownList();
  s.pattern.GetPieceTable().SetCurrentPiece(ids[0]);
  s.pattern.SetMasterPiece(ids[0]);
  g_sysAttr.m_words[kWordApplyChecked] = 1;
  for (int k = 0; k < 3; ++k) {
    const float w = 16.0f + static_cast<float>(k);
    s.pattern.Place(1, ids[static_cast<size_t>(k)], 1, *LineGeom(10, 20, 10 + w, 5));
    s.pattern.Place(2, ids[static_cast<size_t>(k)], 1, *LineGeom(10, 20, 10 - w, 5));
  }
  s.Start(table, WorldRect{-10, 0, 50, 30});
  s.command = 11282;
  s.picks = {{'P', 17, 12.5f}, {'P', 3, 12.5f}, {'P', 24, 22}};
  return true;
}

}  // namespace scenes
