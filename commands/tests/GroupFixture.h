// The command groups over a pattern of three sizes ("S" the master, "M", "L", all
// checked and shown, commands applying to every checked size), a command table built
// in code and the headless command driver, with every group routine registered.
#pragma once
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "base/ElementId.h"
#include "base/SysAttr.h"
#include "commands/CommandGroups.h"
#include "control/tests/ControllerFixture.h"
#include "pattern/Shape.h"

// The windows the groups open, answered as a test tells: the file dialog's path
// (none: cancelled), the Yes/No question, the sleeve relation switch.
class CTestWindows : public CGroupWindowPort {
 public:
  bool ChooseFile(bool save, bool mustExist, const char*, const char*, char path[256]) override {
    asked.push_back({save, mustExist});
    if (answer.empty()) return false;
    std::snprintf(path, 256, "%s", answer.c_str());
    return true;
  }
  void RedrawView() override { ++redraws; }
  bool AskYesNo(const char* text) override {
    questions.emplace_back(text);
    return yes;
  }
  void ClearPattern() override { ++clears; }
  bool ShowsSleeveRelation() const override { return sleeves; }

  std::vector<std::pair<bool, bool>> asked;  // save, mustExist
  std::string answer;
  int redraws = 0;
  std::vector<std::string> questions;
  bool yes = false;
  int clears = 0;
  bool sleeves = false;
};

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
    // The sizes a recorded command inserts into, as the history sets them.
    CIntArray sizes;
    for (int32_t piece : Sizes()) sizes.Add(piece);
    Controller().SetSizeList(sizes);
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
  // A point element in every size, shifted as Line does.
  void PointElement(int32_t number, float x, float y, int16_t mark = 0) {
    int i = 0;
    for (int32_t piece : Sizes()) {
      CShape shape;
      const float p[2] = {x + 0.5f * static_cast<float>(i++), y};
      shape.SetGeometry(1, p, nullptr);
      shape.m_markKind = mark;
      data.Place(number, piece, 1, shape);
    }
  }
  // The picks of the elements in one size: a tagged point each.
  CGeoRef Picks(const std::vector<int32_t>& numbers, int32_t piece) {
    CIntArray ids;
    for (int32_t n : numbers) ids.Add(PackElementId(n, piece, 0));
    return g_geometry.MakeTaggedPointsForIds(&data, ids);
  }
  // A slot as a recorded command rebuilds it: one component per size, each the picks.
  CGeoRef PerSize(const std::vector<int32_t>& numbers) {
    std::vector<CGeoRef> sizes;
    for (int32_t piece : Sizes()) sizes.push_back(Picks(numbers, piece));
    return g_geometry.MakeCompositeFromArray(sizes.data(), static_cast<int16_t>(sizes.size()));
  }
  // A typed value per size.
  CGeoRef Typed(const std::vector<const char*>& texts) {
    std::vector<CGeoRef> sizes;
    for (const char* t : texts) sizes.push_back(g_geometry.MakeText(t, static_cast<int16_t>(std::strlen(t))));
    return g_geometry.MakeCompositeFromArray(sizes.data(), static_cast<int16_t>(sizes.size()));
  }
  // A point per size.
  CGeoRef PointsPerSize(const std::vector<FPoint>& points) {
    std::vector<CGeoRef> sizes;
    for (const FPoint& p : points) {
      const CGeoRef one = g_geometry.MakePoint(&p.x, &p.y);
      sizes.push_back(g_geometry.MakeCompositeFromArray(&one, 1));
    }
    return g_geometry.MakeCompositeFromArray(sizes.data(), static_cast<int16_t>(sizes.size()));
  }
  // The stored shape of an element; false when missing.
  bool Shape(int32_t number, int32_t piece, CShape& shape) {
    return Controller().GetElement(PackElementId(number, piece, 0), shape) != 0;
  }
  // Every element number of a size of the given type.
  std::vector<int32_t> NumbersOfType(int32_t piece, int16_t type) {
    std::vector<int32_t> out;
    for (int32_t n = 1; n <= 200; ++n)
      if (Type(n, piece) == type) out.push_back(n);
    return out;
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
