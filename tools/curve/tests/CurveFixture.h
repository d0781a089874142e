// A pattern of one or more sizes with a command driver over it (its controller is
// the curve edit tool's context), and helpers that place lines and curves, make
// picks and rows, and read elements back.
#pragma once
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "base/CommandTable.h"
#include "base/Containers.h"
#include "base/ElementId.h"
#include "base/ElementKinds.h"
#include "base/Memory.h"
#include "base/SysAttr.h"
#include "formula/CommandScript.h"
#include "geometry/GeometryEngine.h"
#include "pattern/PatternHandle.h"
#include "pattern/Shape.h"
#include "testkit/CommandDriver.h"
#include "testkit/PatternSamples.h"
#include "tools/curve/CurveEditTool.h"

class CurveFixture : public ::testing::Test {
 public:
  static constexpr int16_t kWordApplyChecked = 61;

  CurveFixture() { m_savedApply = g_sysAttr.m_words[kWordApplyChecked]; }
  ~CurveFixture() override {
    scope.reset();
    driver.reset();
    g_sysAttr.m_words[kWordApplyChecked] = m_savedApply;
  }
  // The sizes, the first the master and current; every size checked and worked on.
  void Sizes(int n) {
    static const char* const kNames[] = {"S", "M", "L"};
    for (int i = 0; i < n; ++i) data.GetPieceTable().AddPiece(kNames[i]);
    for (int i = 1; i <= n; ++i) {
      pieces.push_back(data.GetPieceTable().GetPieceIdAt(i));
      data.GetPieceTable().SetPieceChecked(pieces.back(), 1);
    }
    data.GetPieceTable().RebuildShownList();
    data.GetPieceTable().SetCurrentPiece(pieces[0]);
    data.SetMasterPiece(pieces[0]);
    g_sysAttr.m_words[kWordApplyChecked] = n > 1 ? 1 : 0;
    driver = std::make_unique<CCommandDriver>(data, table);
    CIntArray sizes;
    C().GetApplySizes(sizes);
    C().SetSizeList(sizes);
    scope = std::make_unique<CPoolScope>(g_geometry);
  }

  CDesignController& C() { return driver->Controller(); }
  int32_t Id(int32_t number, size_t size = 0) const { return PackElementId(number, pieces[size], 0); }
  void Line(int32_t number, size_t size, FPoint a, FPoint b) {
    data.Place(number, pieces[size], 1, *LineGeom(a.x, a.y, b.x, b.y));
  }
  void Curve(int32_t number, size_t size, std::vector<FPoint> points) {
    const int16_t count = static_cast<int16_t>(points.size());
    points.push_back({0, 0});
    data.Place(number, pieces[size], 1, kGeomSmoothCurve, &points[0].x, &count);
  }
  // A pick of element `number` (as the first size has it) made at p.
  CGeoRef Pick(int32_t number, FPoint p) {
    return g_geometry.MakeTaggedPoint(1, &p, &p, 0, GetPatternHandle(&data), Id(number), nullptr);
  }
  static CGeoRef Many(const std::vector<CGeoRef>& refs) {
    return g_geometry.MakeCompositeFromArray(refs.data(), static_cast<int16_t>(refs.size()));
  }
  static CGeoRef Pt(FPoint p) { return g_geometry.MakePoint(&p.x, &p.y); }
  static CGeoRef Text(const char* t) { return g_geometry.MakeText(t, static_cast<int16_t>(std::strlen(t))); }

  // The element's type (-1 when missing) and its stored points (a curve's control
  // points without the trim cell).
  int16_t Type(int32_t number, size_t size = 0) {
    CShape shape;
    return C().GetElement(Id(number, size), shape) != 0 ? shape.GetType() : -1;
  }
  std::vector<FPoint> Points(int32_t number, size_t size = 0) {
    CShape shape;
    if (C().GetElement(Id(number, size), shape) == 0) return {};
    int16_t type = 0;
    float* p = nullptr;
    void* second = nullptr;
    shape.CopyPoints(&type, &p, &second);
    int n = 0;
    if (type == kGeomLine) n = 2;
    else if (type == kGeomPoint) n = 1;
    else if (second != nullptr) n = *static_cast<const int16_t*>(second);
    std::vector<FPoint> out;
    for (int i = 0; p != nullptr && i < n; ++i) out.push_back({p[2 * i], p[2 * i + 1]});
    FreeMem(p);
    FreeMem(second);
    return out;
  }
  // The numbers of the smooth curves from `first` on (new elements go after the
  // placed ones).
  std::vector<int32_t> CurvesFrom(int32_t first) {
    std::vector<int32_t> out;
    for (int32_t n = first; n < 100; ++n)
      if (Type(n) == kGeomSmoothCurve) out.push_back(n);
    return out;
  }
  // The command `id` of the program folder's table running as the root script, so
  // that a step has a script to keep its row in.
  CCommandScript* Running(int16_t id) {
    std::ifstream in(std::string(VK_TEST_PROGRAM_DIR) + "/Acommand.cm3", std::ios::binary);
    const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    table.LoadBytes(&bytes, nullptr);
    CCommandScript* root = C().LoadRootCommand(id);
    return root->LoadCommand(id, table) == 0 ? root : nullptr;
  }
  // The element as engine geometry, for lengths and points along it.
  CGeoRef Geometry(int32_t number, size_t size = 0) {
    CShape shape;
    return C().GetElement(Id(number, size), shape) != 0 ? g_geometry.MakeElementFromShape(shape) : CGeoRef{};
  }

  TestPattern data;
  CCommandTable table;
  std::vector<int32_t> pieces;
  std::unique_ptr<CCommandDriver> driver;
  std::unique_ptr<CPoolScope> scope;
  CGeoRef refs[20];

 private:
  int16_t m_savedApply = 0;
};

inline void ExpectNear(const FPoint& got, const FPoint& want, float tol) {
  EXPECT_NEAR(got.x, want.x, tol) << "y " << got.y << " want " << want.y;
  EXPECT_NEAR(got.y, want.y, tol) << "x " << got.x << " want " << want.x;
}
