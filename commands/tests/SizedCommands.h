// Commands of the authored table run through the headless driver on a pattern of
// several sizes drafted together: the driver with the program's command groups and
// draw tool, the draw menu's axis lines, and a fixture of three sizes (S the master)
// over the table the build compiled; and a picture of a drafted piece.
#pragma once
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "base/CommandTable.h"
#include "base/FileStream.h"
#include "base/SysAttr.h"
#include "commands/CommandGroups.h"
#include "commands/ToolStepsAdapter.h"
#include "draw/DevicePainter.h"
#include "pattern/LayerPiece.h"
#include "pattern/PieceElement.h"
#include "platform/gdi/DC.h"
#include "platform/gdi/DrawDevice.h"
#include "testkit/CommandDriver.h"
#include "testkit/HistoryBytes.h"
#include "testkit/PatternSamples.h"
#include "tools/draw/DrawTool.h"

// The bytes the pattern's own stream writer gives.
inline std::string PatternBytes(CPatternData& data) {
  return WrittenToMemory([&](CFileStream& out) { return data.CPatternData::Write(out); });
}

// The sample of the program folder's Data folder ("Bodice.pac") read into `data`.
inline ::testing::AssertionResult ReadSample(CPatternData& data, const char* name) {
  CFileStream in;
  if (!in.Open((std::string(VK_TEST_PROGRAM_DIR) + "/Data/" + name).c_str(), 0, false))
    return ::testing::AssertionFailure() << name << " does not open";
  const int read = data.Read(in);
  in.Close();
  if (read != 0) return ::testing::AssertionFailure() << name << " does not read";
  return ::testing::AssertionSuccess();
}

// The pattern drawn for `piece` into pictures/<name>.png, the world window w.
inline void Picture(CPatternData& data, int32_t piece, const WorldRect& w, const std::string& name) {
  auto device = std::make_shared<CRasterDevice>(800, 800, RGB(255, 255, 255));
  CDC dc(device);
  CDevicePainter painter;
  painter.AttachDC(&dc);
  painter.SetPattern(&data, nullptr);
  const DeviceRect d{0, 0, 800, 800};
  painter.SetMapping(0, &d, &w);
  painter.m_currentSize = piece;
  EXPECT_EQ(data.DrawPieces(&painter, nullptr, 0, 0), 0);
  const std::filesystem::path folder = std::filesystem::current_path().parent_path() / "pictures";
  std::filesystem::create_directories(folder);
  EXPECT_TRUE(device->WritePng((folder / (name + ".png")).string()));
}

// A command changed the pattern from `before`, and one undo gives those bytes back.
inline ::testing::AssertionResult OneUndoGivesBack(CPatternData& data, const std::string& before) {
  if (PatternBytes(data) == before) return ::testing::AssertionFailure() << "the command changed nothing";
  if (!data.CanUndo()) return ::testing::AssertionFailure() << "nothing to undo";
  data.Undo();
  const std::string undone = PatternBytes(data);
  size_t at = 0;
  while (at < before.size() && at < undone.size() && before[at] == undone[at]) ++at;
  if (undone != before) return ::testing::AssertionFailure() << "the bytes differ from offset " << at;
  return ::testing::AssertionSuccess();
}

// The points of a layer piece's attribute elements: its grain line's start and end and
// the arrow's point, one array an element (a piece has one).
inline std::vector<std::array<float, 6>> PieceInfoPoints(CPatternData& data, int32_t piece, int32_t layer) {
  std::vector<std::array<float, 6>> out;
  CLayerPiece* lp = data.FindLayerPiece(piece, layer);
  for (int i = 0; lp != nullptr && i < lp->GetShapeCount(); ++i) {
    const CPieceElement* e = lp->GetShapeAt(i);
    if (e->GetType() != kGeomPieceInfo) continue;
    out.emplace_back();
    e->GetPoints(out.back().data());
  }
  return out;
}

// What a row feeds its command: 'P' a click at a point, 'C' one with Ctrl, 'R' a right
// click, 'T' typed.
struct Input {
  char kind;
  float x = 0, y = 0;
  const char* text = nullptr;
};
inline void Feed(CCommandDriver& driver, const std::vector<Input>& inputs) {
  for (const Input& input : inputs) {
    if (input.kind == 'P') driver.Click(input.x, input.y);
    if (input.kind == 'C') driver.Click(input.x, input.y, kMouseControl);
    if (input.kind == 'R') driver.RightClick(input.x, input.y);
    if (input.kind == 'T') driver.Type(input.text);
  }
}

class CSizedCommandRun {
 public:
  CSizedCommandRun(CPatternData& data, const CCommandTable& table) : driver(data, table) {
    groups.Tools().draw = &g_drawTool;
    groups.Register(driver.Controller());
    // The sizes a drafted figure goes into, as the history sets them.
    CIntArray sizes;
    driver.Controller().GetApplySizes(sizes);
    driver.Controller().SetSizeList(sizes);
  }
  void Finish() {
    while (driver.Controller().GetCurrentScript() != nullptr) driver.Controller().EndCommand();
  }
  // The draw menu's horizontal (10203) or vertical (10204) line from a to the level of b.
  void Draw(int32_t command, FPoint a, FPoint b) {
    driver.Start(command);
    driver.Click(a.x, a.y);
    driver.Click(b.x, b.y);
    Finish();
  }

  CCommandDriver driver;
  CCommandGroups groups;
};

class SizedCommandsTest : public ::testing::Test {
 protected:
  static constexpr int16_t kWordApplyChecked = 61;

  void SetUp() override {
    std::ifstream in(std::string(VK_TEST_PROGRAM_DIR) + "/Acommand.cm3", std::ios::binary);
    const std::vector<uint8_t> commands((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    ASSERT_FALSE(commands.empty());
    table.LoadBytes(&commands, nullptr);
    m_apply = g_sysAttr.m_words[kWordApplyChecked];
  }
  void TearDown() override { g_sysAttr.m_words[kWordApplyChecked] = m_apply; }
  // Three sizes, S the master, all checked and shown, drafted together.
  void ThreeSizes() { pieces = ThreeSizesOf(sized); }
  // The same in another pattern; its piece ids.
  static std::vector<int32_t> ThreeSizesOf(CPatternData& pattern) {
    std::vector<int32_t> ids;
    for (const char* name : {"S", "M", "L"}) pattern.GetPieceTable().AddPiece(name);
    for (int i = 1; i <= 3; ++i) {
      ids.push_back(pattern.GetPieceTable().GetPieceIdAt(i));
      pattern.GetPieceTable().SetPieceChecked(ids.back(), 1);
    }
    pattern.GetPieceTable().RebuildShownList();
    pattern.GetPieceTable().SetCurrentPiece(ids[0]);
    pattern.SetMasterPiece(ids[0]);
    g_sysAttr.m_words[kWordApplyChecked] = 1;
    return ids;
  }

  CCommandTable table;
  TestPattern sized;
  std::vector<int32_t> pieces;

 private:
  int16_t m_apply = 0;
};
