// A pattern for the picker, bound to g_designController while it lives: two sizes of
// "Front" (a current) with the measures W (40 and 44) and H (60 and 62) and the
// variables half = [W]/2 and full = [W].
#pragma once
#include "base/SysAttr.h"
#include "studio/StudioController.h"
#include "formula/GradingFormula.h"
#include "formula/ParamPatternModel.h"
#include "formula/ParametricPattern.h"
#include "pattern/LabeledTable.h"

// Fills the piece table, the size table and the variables, then saves the studio's model, formula
// and current size and puts its own in their place; the destructor hands the saved three back.
// Objects alive together must go in reverse order of creation, or the controller is left pointing
// into a dead one.
struct PickerPattern {
  PickerPattern() {
    data.GetPieceTable().SetSizeRange(2, 1);
    data.GetPieceTable().AddPiece("Front");
    // Positions count from 1, and the one piece added has an entry for each of the two sizes.
    a = data.GetPieceTable().GetPieceIdAt(1);
    b = data.GetPieceTable().GetPieceIdAt(2);
    for (int32_t p : {a, b}) {
      data.GetPieceTable().SetPieceChecked(p, 1);
      data.GetPieceTable().SetPieceShown(p, 1);
    }
    data.GetPieceTable().RebuildShownList();
    data.GetPieceTable().SetCurrentPiece(a);
    data.SetMasterPiece(a);
    CLabeledTable sizes;
    sizes.Reset(0, 0, 16, 16);
    sizes.AppendColumn(5, "W\nWA");
    sizes.AppendColumn(5, "H\nHI");
    sizes.AppendRow(6, "Front");
    sizes.AppendRow(6, "Front");
    // The arguments are row, column, value: row 1 gets W 40 and H 60, so half is 20 there and 22
    // in row 2.
    sizes.SetCell(1, 1, 40), sizes.SetCell(2, 1, 44);
    sizes.SetCell(1, 2, 60), sizes.SetCell(2, 2, 62);
    data.SetSizeTable(sizes);
    data.GetNamedFormulaList().Add("half", "[W]/2");
    data.GetNamedFormulaList().Add("full", "[W]");
    model.SetPatternData(&data);
    savedModel = g_designController.GetModel();
    savedFormula = g_designController.GetFormula();
    g_designController.SetModel(&model);
    g_designController.SetFormula(&formula);
    savedSize = g_drawState.GetCurrentSize();
    g_drawState.SetCurrentSize(static_cast<int16_t>(a));
  }
  ~PickerPattern() {
    g_designController.SetModel(savedModel);
    g_designController.SetFormula(savedFormula);
    g_drawState.SetCurrentSize(savedSize);
  }
  PickerPattern(const PickerPattern&) = delete;
  PickerPattern& operator=(const PickerPattern&) = delete;

  // Declared before the model, which is given its address, so it is destroyed after it.
  CParametricPattern data;
  CParamPatternModel model;
  CPatternFormula formula;
  int32_t a = 0, b = 0;
  CPatternModel* savedModel = nullptr;
  CFormula* savedFormula = nullptr;
  int16_t savedSize = 0;
};
