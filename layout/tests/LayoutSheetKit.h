// Test fixture of the layout tests: a three-size pattern with parts on layers, and a
// sheet view with its browse strip (no windows) loaded from it.
#pragma once
#include <gtest/gtest.h>

#include <memory>

#include "layout/BrowView.h"
#include "layout/VintView.h"
#include "testkit/PatternSamples.h"

struct LayoutSheetKit {
  static constexpr int kSizes = 3;

  LayoutSheetKit() {
    CPieceTable& table = pattern.GetPieceTable();
    table.SetSizeRange(kSizes, 1);
    table.AddPiece("Front");
    for (int t = 1; t <= table.GetPieceCount(); ++t) {
      ids[t - 1] = table.GetPieceIdAt(t);
      table.SetPieceChecked(ids[t - 1], 1);
    }
    table.SetCurrentPiece(ids[0]);
    view.SetBrowView(&browse);
    browse.SetLayoutView(&view);
    browse.SetCurrentStyle(&pattern);
  }

  // A rectangle of four lines, element numbers first..first+3, in every size, each
  // size a little wider than the one before.
  void Rectangle(int32_t first, int32_t layer, float x, float y, float w, float h) {
    for (int s = 0; s < kSizes; ++s) {
      const float grow = static_cast<float>(s);
      const float x2 = x + w + grow, y2 = y + h;
      pattern.Place(first, ids[s], layer, *LineGeom(x, y, x2, y));
      pattern.Place(first + 1, ids[s], layer, *LineGeom(x2, y, x2, y2));
      pattern.Place(first + 2, ids[s], layer, *LineGeom(x2, y2, x, y2));
      pattern.Place(first + 3, ids[s], layer, *LineGeom(x, y2, x, y));
    }
  }

  TestPattern pattern;
  int32_t ids[kSizes] = {};
  CVintView view;
  CBrowView browse;
};
