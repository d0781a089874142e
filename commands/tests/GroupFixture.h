// The command groups over a pattern of three sizes ("S" the master, "M", "L", all
// checked and shown, commands applying to every checked size), a command table built
// in code and the headless command driver, with every group routine registered.
#pragma once
#include <gtest/gtest.h>

#include <vector>

#include "base/ElementId.h"
#include "base/SysAttr.h"
#include "commands/CommandGroups.h"
#include "control/tests/ControllerFixture.h"
#include "pattern/Shape.h"

class GroupFixture : public ControllerFixture {
 protected:
  static constexpr int16_t kWordApplyChecked = 61;

  GroupFixture() {
    data.GetPieceTable().AddPiece("L");
    l = data.GetPieceTable().GetPieceIdAt(3);
    data.GetPieceTable().SetPieceChecked(l, 1);
    data.GetPieceTable().RebuildShownList();
    m_savedApply = g_sysAttr.m_words[kWordApplyChecked];
    g_sysAttr.m_words[kWordApplyChecked] = 1;
  }
  ~GroupFixture() override { g_sysAttr.m_words[kWordApplyChecked] = m_savedApply; }

  // The table and a driver over it, the groups registered.
  void LoadGroups(const std::vector<FixtureCommand>& commands) {
    Load(commands);
    groups.Register(Controller());
  }
  std::vector<int32_t> Sizes() const { return {s, m, l}; }

  // A line element `number` in every size, shifted by the size's place.
  void Line(int32_t number, float x1, float y1, float x2, float y2) {
    int i = 0;
    for (int32_t piece : Sizes()) {
      const float d = 0.5f * static_cast<float>(i++);
      data.Place(number, piece, 1, *LineGeom(x1 + d, y1, x2 + d, y2));
    }
  }
  int16_t Type(int32_t number, int32_t piece) {
    CShape shape;
    if (Controller().GetElement(PackElementId(number, piece, 0), shape) == 0) return -1;
    return shape.GetType();
  }

  CCommandGroups groups;
  int32_t l = 0;

 private:
  int16_t m_savedApply = 0;
};
