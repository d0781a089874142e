// What the piece attribute dialog's tests share: a pattern of one size with squares
// on layers of their own, each a piece with an attribute element, and the command
// driver running the attribute change (12207) with the program's dialogs.
#pragma once
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "base/CommandTable.h"
#include "base/ElementId.h"
#include "base/ElementKinds.h"
#include "base/RecordLayout.h"
#include "base/SysAttr.h"
#include "commands/CommandGroups.h"
#include "dialogs/library/Registration.h"
#include "dialogs/tool/ToolDialog.h"
#include "pattern/Shape.h"
#include "platform/ui/tests/DialogKit.h"
#include "testkit/CommandDriver.h"
#include "testkit/PatternSamples.h"
#include "tools/piece/PieceTool.h"

struct PieceSquares {
  // The command table, the size "M" current, the driver with the piece tools and the
  // program's dialog factory. False when the command table cannot be read.
  bool Open() {
    std::ifstream in(std::string(VK_TEST_PROGRAM_DIR) + "/Acommand.cm3", std::ios::binary);
    const std::vector<uint8_t> commands((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (commands.empty()) return false;
    table.LoadBytes(&commands, nullptr);
    savedSize = g_drawState.GetCurrentSize();
    data.GetPieceTable().AddPiece("M");
    piece = data.GetPieceTable().GetPieceIdAt(1);
    data.GetPieceTable().SetPieceChecked(piece, 1);
    data.GetPieceTable().RebuildShownList();
    data.GetPieceTable().SetCurrentPiece(piece);
    data.SetMasterPiece(piece);
    g_drawState.SetCurrentSize(static_cast<int16_t>(piece));
    driver = std::make_unique<CCommandDriver>(data, table);
    groups.Tools().piece = &g_pieceTool;
    groups.Register(driver->Controller());
    CIntArray sizes;
    driver->Controller().GetApplySizes(sizes);
    driver->Controller().SetSizeList(sizes);
    RegisterToolDialogs();
    RegisterLibraryDialogs();
    driver->Controller().SetDialogFactory(&StepDialogFactory());
    return true;
  }
  void Close() {
    driver.reset();
    g_drawState.SetCurrentSize(savedSize);
  }
  // Square k (side 10 at x = 12k) of four lines on layer k + 2, with an attribute
  // element (number 10k + 9) named `name` with a note and height 1, unless `name` is
  // null.
  void Square(int k, const char* name) {
    const float x = 12.0f * static_cast<float>(k);
    const int32_t layer = k + 2, n = 10 * k;
    data.Place(n + 1, piece, layer, *LineGeom(x, 0, x + 10, 0));
    data.Place(n + 2, piece, layer, *LineGeom(x + 10, 0, x + 10, 10));
    data.Place(n + 3, piece, layer, *LineGeom(x + 10, 10, x, 10));
    data.Place(n + 4, piece, layer, *LineGeom(x, 10, x, 0));
    CIntArray outline;
    for (int32_t i : {1, 2, 3, 4}) outline.Add(n + i);
    data.SetLayerPieceList(piece, layer, 1, outline);
    if (name == nullptr) return;
    uint8_t block[PieceRec::kSize] = {};
    std::strcpy(reinterpret_cast<char*>(block + PieceRec::kPieceName), name);
    std::strcpy(reinterpret_cast<char*>(block + PieceRec::kText), "note");
    RecSetI16(block, PieceRec::kDirection, 1);  // horizontal
    RecSetF32(block, PieceRec::kLength2, 1.0f);
    const float points[6] = {x, 5, x + 10, 5, x + 9, 5};
    CShape info;
    ASSERT_EQ(info.SetGeometry(kGeomPieceInfo, points, block), 0);
    data.Place(n + 9, piece, layer, info);
  }
  void Commit() {
    data.CommitJournalStep(0);
    data.SetChangeFlag(1);
  }
  // The attribute block of square k's attribute element; empty when it has none.
  std::vector<uint8_t> Block(int k) {
    CShape shape;
    if (driver->Controller().GetModel()->GetElement(PackElementId(10 * k + 9, piece, 0), shape) == 0) return {};
    const auto* p = static_cast<const uint8_t*>(shape.GetGeomDataPtr());
    return p != nullptr ? std::vector<uint8_t>(p, p + PieceRec::kSize) : std::vector<uint8_t>{};
  }
  // 12207 with a click on the bottom line of each square in `picked`; `answer` runs
  // once the dialog shows and closes it.
  void Change(const std::vector<int>& picked, const std::function<void(HWND)>& answer) {
    uitest::DialogScript script;
    script.Then(answer);
    driver->Start(12207);
    for (int k : picked) driver->Click(12.0f * static_cast<float>(k) + 4, 0);
    driver->RightClick(4, 0);
    driver->RightClick(4, 0);
    while (driver->Controller().GetCurrentScript() != nullptr) driver->Controller().EndCommand();
    EXPECT_TRUE(script.Done());
    EXPECT_FALSE(driver->RanAway());
  }

  CCommandTable table;
  TestPattern data;
  int32_t piece = 0;
  int16_t savedSize = 0;
  std::unique_ptr<CCommandDriver> driver;
  CCommandGroups groups;
};
