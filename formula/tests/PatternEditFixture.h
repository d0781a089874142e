// The fixture of the engine tests that change pattern elements: a two-size pattern
// bound to an editing model and a context with a recording painter, the first size
// current and shown, and helpers that place elements and name them by tagged points.
#pragma once
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "base/ElementId.h"
#include "base/Memory.h"
#include "base/RecordLayout.h"
#include "base/SysAttr.h"
#include "formula/CommandContext.h"
#include "formula/PatternModel.h"
#include "pattern/PatternData.h"
#include "pattern/PatternHandle.h"
#include "pattern/Shape.h"
#include "testkit/EngineTestKit.h"
#include "testkit/RecordingPainter.h"
#include "testkit/TwoSizePattern.h"

class PatternEditTest : public EngineTest {
 protected:
  PatternEditTest() {
    model.SetPatternData(&t.data);
    context.SetModel(&model);
    context.SetPainter(&painter);
    g_drawState.SetCurrentSize(static_cast<int16_t>(t.a));
    t.data.GetPieceTable().SetPieceChecked(t.a, 1);
    t.data.GetPieceTable().SetPieceChecked(t.b, 1);
    t.data.GetPieceTable().RebuildShownList();
    t.data.SetMasterPiece(t.a);
  }

  void PlaceLine(int32_t number, float x1, float y1, float x2, float y2, int32_t piece = 0) {
    t.data.Place(number, piece != 0 ? piece : t.a, 1, *LineGeom(x1, y1, x2, y2));
  }
  // A circle: an arc record whose start and end angles are equal.
  void PlaceCircle(int32_t number, float cx, float cy, float radius) {
    const float arc[5] = {cx, cy, radius, 0, 0};
    const int16_t one[2] = {1, 0};
    t.data.Place(number, t.a, 1, kGeomArc, arc, one);
  }
  void PlaceText(int32_t number, float x, float y, const char* text, int32_t piece = 0) {
    uint8_t rec[TextRec::kSize] = {};
    RecSetF32(rec, TextRec::kHeight, 1);
    std::memcpy(rec + TextRec::kText, text, std::strlen(text));
    const float at[2] = {x, y};
    t.data.Place(number, piece != 0 ? piece : t.a, 1, kGeomText, at, rec);
  }

  // A tagged point naming element `number` of the size (the first one by default),
  // its point at p.
  CGeoRef Tag(int32_t number, FPoint p = {}, int32_t piece = 0) {
    return e.MakeTaggedPoint(1, &p, &p, 0, GetPatternHandle(&t.data),
                             PackElementId(number, piece != 0 ? piece : t.a, 0), nullptr);
  }
  FPoint Start(const CGeoRef& r) { return Ends(r).first; }
  FPoint End(const CGeoRef& r) { return Ends(r).second; }
  int32_t TagId(const CGeoRef& tagged) {
    CPatternData* data = nullptr;
    int32_t id = 0;
    e.GetTagPoint(tagged, &data, &id);
    return id;
  }

  // The stored points of element `number` (pairs); empty when it is missing.
  std::vector<float> PointsOf(int32_t number, int32_t piece = 0) {
    CShape shape;
    if (model.GetElement(PackElementId(number, piece != 0 ? piece : t.a, 0), shape) == 0) return {};
    float out[64] = {};
    const int16_t n = shape.GetPoints(out);
    return std::vector<float>(out, out + 2 * std::max<int16_t>(n, 0));
  }
  // The raw point array of element `number` (an arc: centre, radius, angles).
  std::vector<float> RawOf(int32_t number, size_t floats) {
    CShape shape;
    if (model.GetElement(PackElementId(number, t.a, 0), shape) == 0) return {};
    int16_t type = 0;
    float* points = nullptr;
    void* second = nullptr;
    if (shape.CopyPoints(&type, &points, &second) != 0 || points == nullptr) return {};
    std::vector<float> out(points, points + floats);
    FreeMem(points);
    FreeMem(second);
    return out;
  }
  int16_t TypeOf(int32_t number, int32_t piece = 0) {
    CShape shape;
    if (model.GetElement(PackElementId(number, piece != 0 ? piece : t.a, 0), shape) == 0) return -1;
    return shape.GetType();
  }
  // The text record of a text element; empty when it is none.
  std::vector<uint8_t> TextRecordOf(int32_t number, int32_t piece = 0) {
    CShape shape;
    if (model.GetElement(PackElementId(number, piece != 0 ? piece : t.a, 0), shape) == 0 ||
        shape.GetType() != kGeomText)
      return {};
    const auto* rec = static_cast<const uint8_t*>(shape.GetGeomDataPtr());
    return std::vector<uint8_t>(rec, rec + TextRec::kSize);
  }
  std::string TextOf(int32_t number, int32_t piece = 0) {
    const std::vector<uint8_t> rec = TextRecordOf(number, piece);
    if (rec.empty()) return "<none>";
    return std::string(reinterpret_cast<const char*>(rec.data() + TextRec::kText),
                       RecTextLen(rec.data(), TextRec::kText, TextRec::kTextRoom));
  }

  TwoSizePattern t;
  CPatternModel model;
  CCommandContext context;
  CRecordingPainter painter;
};

inline void ExpectPoints(const std::vector<float>& got, const std::vector<float>& want, float tol = 1e-3f) {
  ASSERT_EQ(got.size(), want.size());
  for (size_t i = 0; i < got.size(); ++i) EXPECT_NEAR(got[i], want[i], tol) << "coordinate " << i;
}
