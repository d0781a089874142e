// One piece drafted alone with a command driver over it (its controller is the
// pattern tool's context), and helpers that place elements and read them back.
#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "base/CommandTable.h"
#include "base/ElementId.h"
#include "base/ElementKinds.h"
#include "base/Memory.h"
#include "base/RecordLayout.h"
#include "base/SysAttr.h"
#include "geometry/GeometryEngine.h"
#include "pattern/PatternHandle.h"
#include "pattern/Shape.h"
#include "testkit/CommandDriver.h"
#include "testkit/PatternSamples.h"
#include "tools/pattern/PatternTool.h"

class PatternFixture : public ::testing::Test {
 public:
  static constexpr int16_t kWordApplyChecked = 61;

  PatternFixture() {
    OnePiece();
    m_savedApply = g_sysAttr.m_words[kWordApplyChecked];
    g_sysAttr.m_words[kWordApplyChecked] = 0;
    driver = std::make_unique<CCommandDriver>(data, table);
    g_drawState.SetCurrentSize(static_cast<int16_t>(piece));
    scope = std::make_unique<CPoolScope>(g_geometry);
  }
  ~PatternFixture() override {
    scope.reset();
    driver.reset();
    g_sysAttr.m_words[kWordApplyChecked] = m_savedApply;
  }

  // The pattern emptied down to one piece "S", the master and the current size.
  void OnePiece() {
    data.Clear();
    data.GetPieceTable().AddPiece("S");
    piece = data.GetPieceTable().GetPieceIdAt(1);
    data.GetPieceTable().SetPieceChecked(piece, 1);
    data.GetPieceTable().RebuildShownList();
    data.GetPieceTable().SetCurrentPiece(piece);
    data.SetMasterPiece(piece);
    g_drawState.SetCurrentSize(static_cast<int16_t>(piece));
  }
  CDesignController& C() { return driver->Controller(); }
  int32_t Id(int32_t number) const { return PackElementId(number, piece, 0); }
  void Line(int32_t number, float x1, float y1, float x2, float y2) { data.Place(number, piece, 1, *LineGeom(x1, y1, x2, y2)); }
  // An outline edge whose link record names its cut line and its neighbours at both ends.
  void Edge(int32_t number, float x1, float y1, float x2, float y2, int32_t cut, int32_t before, int32_t after) {
    CShape shape;
    const float p[4] = {x1, y1, x2, y2};
    ASSERT_EQ(shape.SetGeometry(kGeomLine, p, nullptr), 0);
    std::vector<uint8_t> link(LinkRec::kSize38, 0);
    RecSetI32(link.data(), LinkRec::kId1, Id(cut));
    RecSetI32(link.data(), LinkRec::kStartId, Id(before));
    RecSetI32(link.data(), LinkRec::kEndId, Id(after));
    shape.SetLink(kLinkAttach, link.data());
    data.Place(number, piece, 1, shape);
  }
  // A curve or polyline through the points (a curve's trim cell zero).
  void Points(int32_t number, int16_t type, const std::vector<FPoint>& points) {
    std::vector<float> f;
    for (const FPoint& p : points) f.insert(f.end(), {p.x, p.y});
    if (type == kGeomSmoothCurve) f.insert(f.end(), {0.0f, 0.0f});
    const int16_t n = static_cast<int16_t>(points.size());
    data.Place(number, piece, 1, type, f.data(), &n);
  }
  // Tagged references to the elements, as a composite.
  CGeoRef Tags(const std::vector<int32_t>& numbers) {
    std::vector<CGeoRef> tags;
    for (int32_t n : numbers) {
      FPoint at{};
      tags.push_back(g_geometry.MakeTaggedPoint(1, &at, &at, 0, GetPatternHandle(&data), Id(n), nullptr));
    }
    return g_geometry.MakeCompositeFromArray(tags.data(), static_cast<int16_t>(tags.size()));
  }
  // The stored points of an element (empty when missing).
  std::vector<float> PointsOf(int32_t id) {
    CShape shape;
    std::vector<float> out;
    if (C().GetElement(id, shape) == 0 || shape.GetType() <= 0) return out;
    int16_t type = 0;
    HeapBlock<float> p;
    HeapBlock<void> second;
    if (shape.CopyPoints(&type, p.out(), second.out()) != 0 || !p) return out;
    const int floats = type == kGeomLine  ? 4
                       : type == kGeomArc ? 5
                       : second           ? 2 * *static_cast<const int16_t*>(second.get())
                                          : 2;
    out.assign(p.get(), p.get() + floats);
    return out;
  }

  CCommandTable table;
  TestPattern data;
  int32_t piece = 0;
  std::unique_ptr<CCommandDriver> driver;
  std::unique_ptr<CPoolScope> scope;

 private:
  int16_t m_savedApply = 0;
};
