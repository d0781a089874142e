// A pattern of three sizes drafted together (S the master, M and L checked), with a
// command driver over it, and helpers that make per-piece inputs and read figures.
#pragma once
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "base/CommandTable.h"
#include "base/ElementId.h"
#include "base/ElementKinds.h"
#include "base/GeomKernel.h"
#include "base/SysAttr.h"
#include "geometry/GeometryEngine.h"
#include "pattern/Shape.h"
#include "testkit/CommandDriver.h"
#include "testkit/PatternSamples.h"
#include "tools/draw/DrawTool.h"

constexpr int16_t kWordApplyChecked = 61;  // drafting in every checked size
constexpr float kTol = 1e-4f;

struct Seg {
  float x1, y1, x2, y2;
};

// Three sizes S (master), M and L, all checked and shown, drafted together.
class DrawToolFixture : public ::testing::Test {
 public:
  DrawToolFixture() {
    for (const char* name : {"S", "M", "L"}) data.GetPieceTable().AddPiece(name);
    for (int i = 1; i <= 3; ++i) {
      pieces.push_back(data.GetPieceTable().GetPieceIdAt(i));
      data.GetPieceTable().SetPieceChecked(pieces.back(), 1);
    }
    data.GetPieceTable().RebuildShownList();
    data.GetPieceTable().SetCurrentPiece(pieces[0]);
    data.SetMasterPiece(pieces[0]);
    m_savedApply = g_sysAttr.m_words[kWordApplyChecked];
    g_sysAttr.m_words[kWordApplyChecked] = 1;
    driver = std::make_unique<CCommandDriver>(data, table);
    scope = std::make_unique<CPoolScope>(g_geometry);
  }
  ~DrawToolFixture() override {
    scope.reset();
    driver.reset();
    g_sysAttr.m_words[kWordApplyChecked] = m_savedApply;
  }

  CDesignController& C() { return driver->Controller(); }
  static CGeoRef LineRef(float x1, float y1, float x2, float y2) { return g_geometry.MakeLineXY(&x1, &y1, &x2, &y2); }
  static CGeoRef Pt(float x, float y) { return g_geometry.MakePoint(&x, &y); }
  static CGeoRef Points(const std::vector<FPoint>& ps) {
    std::vector<CGeoRef> refs;
    for (const FPoint& p : ps) refs.push_back(Pt(p.x, p.y));
    return g_geometry.MakeComposite(CGeoRef{}, refs.data(), static_cast<int16_t>(refs.size()));
  }
  static CGeoRef Text(const char* t) { return g_geometry.MakeText(t, static_cast<int16_t>(std::strlen(t))); }
  // One value per target piece.
  static CGeoRef PerPiece(const std::vector<CGeoRef>& values) {
    CGeoRef joined;
    for (const CGeoRef& v : values) joined = g_geometry.JoinElements(joined, &v, 1);
    return joined;
  }
  static Seg Ends(const CGeoRef& line) {
    CGeoRef a, b;
    FPoint s, e;
    g_geometry.GetEndPoints(line, &a, &b, &s, &e);
    return {s.x, s.y, e.x, e.y};
  }
  static void ExpectSeg(const Seg& got, const Seg& want) {
    EXPECT_NEAR(got.x1, want.x1, kTol);
    EXPECT_NEAR(got.y1, want.y1, kTol);
    EXPECT_NEAR(got.x2, want.x2, kTol);
    EXPECT_NEAR(got.y2, want.y2, kTol);
  }
  static ArcRecord Arc(const CGeoRef& arc) {
    CExpansion x;
    g_geometry.Expand(arc, x);
    ArcRecord a;
    if (x.kind == kGeomArc && x.points != nullptr) a = {x.points[0], x.points[1], x.points[2], x.points[3], x.points[4]};
    return a;
  }
  // What the draw group does with a zero answer: component i into target piece i.
  CGeoRef Insert(const CGeoRef& result) {
    C().GetApplySizes(C().GetSizeList());
    return g_geometry.AddComponentsForSizes(&C(), result);
  }
  // Every element of a piece that has geometry there, by packed id.
  std::vector<int32_t> ElementsOf(int32_t piece) {
    std::vector<int32_t> ids;
    for (int32_t number = 1; number <= 50; ++number) {
      CShape shape;
      // An element made in the master piece is entered in the others without geometry.
      if (C().GetElement(PackElementId(number, piece, 0), shape) != 0 && shape.GetType() > 0)
        ids.push_back(PackElementId(number, piece, 0));
    }
    return ids;
  }
  CGeoRef Stored(int32_t id) {
    CShape shape;
    if (C().GetElement(id, shape) == 0) return {};
    return g_geometry.MakeElementFromShape(shape);
  }

  TestPattern data;
  CCommandTable table;
  std::vector<int32_t> pieces;
  std::unique_ptr<CCommandDriver> driver;
  std::unique_ptr<CPoolScope> scope;

 private:
  int16_t m_savedApply = 0;
};
