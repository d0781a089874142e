// One size drafted alone, with a command driver over it (its controller is the
// piece tool's context), the default seam width set, and helpers that place lines
// and read an element's seam link back.
#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "base/CommandTable.h"
#include "base/ElementId.h"
#include "base/ElementKinds.h"
#include "base/Memory.h"
#include "base/SysAttr.h"
#include "geometry/EngineModelPort.h"
#include "geometry/GeometryEngine.h"
#include "pattern/Shape.h"
#include "testkit/CommandDriver.h"
#include "testkit/PatternSamples.h"
#include "tools/piece/PieceTool.h"
#include "tools/piece/SeamLinks.h"

class PieceFixture : public ::testing::Test {
 public:
  static constexpr int16_t kWidthWord = 19;
  static constexpr float kWidth = 1.5f;

  PieceFixture() {
    data.GetPieceTable().AddPiece("S");
    piece = data.GetPieceTable().GetPieceIdAt(1);
    data.GetPieceTable().SetPieceChecked(piece, 1);
    data.GetPieceTable().RebuildShownList();
    data.GetPieceTable().SetCurrentPiece(piece);
    data.SetMasterPiece(piece);
    m_savedSize = g_drawState.GetCurrentSize();
    g_drawState.SetCurrentSize(static_cast<int16_t>(piece));
    m_savedWidth = g_sysAttr.GetValue(kWidthWord);
    g_sysAttr.SetValue(&kWidth, kWidthWord);
    driver = std::make_unique<CCommandDriver>(data, table);
    scope = std::make_unique<CPoolScope>(g_geometry);
  }
  ~PieceFixture() override {
    scope.reset();
    driver.reset();
    g_sysAttr.SetValue(&m_savedWidth, kWidthWord);
    g_drawState.SetCurrentSize(m_savedSize);
  }

  CDesignController& C() { return driver->Controller(); }
  void Line(int32_t number, float x1, float y1, float x2, float y2) { data.Place(number, piece, 1, *LineGeom(x1, y1, x2, y2)); }
  int32_t Id(int32_t number) const { return PackElementId(number, piece, 0); }
  // The 10 x 10 square drawn counter-clockwise: 1 bottom, 2 right, 3 top, 4 left.
  void Square() {
    Line(1, 0, 0, 10, 0);
    Line(2, 10, 0, 10, 10);
    Line(3, 10, 10, 0, 10);
    Line(4, 0, 10, 0, 0);
  }
  // A new outline of lines in the piece tool's working state (the state reset),
  // edge k (from 1) running from p[k - 1] to p[k]; all directions +1.
  void Outline(const std::vector<FPoint>& p) {
    g_pieceTool.ResetSeamState(nullptr);
    m_base += 100;
    for (size_t i = 0; i < p.size(); ++i) {
      const FPoint& a = p[i];
      const FPoint& b = p[(i + 1) % p.size()];
      Line(m_base + static_cast<int32_t>(i + 1), a.x, a.y, b.x, b.y);
      g_pieceTool.m_outlineEdges.Add(Edge(static_cast<int32_t>(i + 1)));
      g_pieceTool.m_edgeDirections[i] = 1;
    }
  }
  // The id of edge k of the last outline.
  int32_t Edge(int32_t k) const { return Id(m_base + k); }
  // The element's link kind and bytes (kind 0 and none when missing).
  int16_t Link(int32_t number, std::vector<uint8_t>* bytes = nullptr) {
    CShape shape;
    if (C().GetElement(Id(number), shape) == 0) return 0;
    HeapBlock<void> record;
    const int16_t kind = shape.GetLink(record.out());
    if (bytes != nullptr && record) {
      const size_t n = kind == kLinkAttach ? CSeamEdgeLink::kSize : CSeamLineLink::kSize;
      const auto* p = static_cast<const uint8_t*>(record.get());
      bytes->assign(p, p + n);
    }
    return kind;
  }
  CSeamEdgeLink EdgeLink(int32_t number) {
    std::vector<uint8_t> bytes;
    CSeamEdgeLink link;
    if (Link(number, &bytes) == kLinkAttach) link.Read(bytes.data(), bytes.size());
    return link;
  }
  // The element's seam link replaced by `link` (the element must have one).
  void SetEdgeLink(int32_t number, const CSeamEdgeLink& link) {
    CShape shape;
    ASSERT_NE(C().GetElement(Id(number), shape), 0);
    uint8_t bytes[CSeamEdgeLink::kSize];
    link.Write(bytes);
    ASSERT_EQ(shape.SetLink(kLinkAttach, bytes), 0);
    ASSERT_NE(C().GetModel()->UpdateElement(kUpdateLink, Id(number), shape), 0);
  }

  TestPattern data;
  CCommandTable table;
  int32_t piece = 0;
  std::unique_ptr<CCommandDriver> driver;
  std::unique_ptr<CPoolScope> scope;
  int32_t m_base = 0;

 private:
  int16_t m_savedSize = 0;
  float m_savedWidth = 0;
};
