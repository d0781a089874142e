// The patterns the growth benchmarks and cascade_work edit: one piece, which is the
// master and the current one, and on it a line with marks that a delete cascade
// takes along.
#pragma once
#include <cstdint>

#include "base/RecordLayout.h"
#include "formula/PatternModel.h"
#include "pattern/JournalStep.h"
#include "pattern/PatternData.h"
#include "pattern/PieceElement.h"
#include "pattern/Shape.h"
#include "pattern/ShapeGeom.h"

namespace growth {

constexpr int32_t kLayer = 1;

struct OnePiecePattern {
  OnePiecePattern() {
    data.GetPieceTable().AddPiece("M");
    piece = data.GetPieceTable().GetPieceIdAt(1);
    data.SetMasterPiece(piece);
    data.GetPieceTable().SetCurrentPiece(piece);
    model.SetPatternData(&data);
  }
  CPatternData data;
  CPatternModel model;
  int32_t piece = 0;
};

inline bool MakeLine(CShape& shape, float x1, float y1, float x2, float y2) {
  const float points[4] = {x1, y1, x2, y2};
  const int16_t count = 2;
  return shape.SetGeometry(kGeomLine, points, &count) == 0;
}

constexpr int kRowLength = 32;  // lines per row of the generated grid

// Line k of a grid of rows: each row a chain of unit-spaced lines sharing their
// ends, so that every insertion finds points to share and points to hit.
inline bool GridLine(CShape& shape, int k) {
  const auto x = static_cast<float>(k % kRowLength) * 2.0f;
  const auto y = static_cast<float>(k / kRowLength) * 2.0f;
  return MakeLine(shape, x, y, x + 2.0f, y);
}

// A mark on `host` at (x, 0).
inline bool MakeMark(CShape& shape, float x, int32_t host) {
  uint8_t rec[Mark37Rec::kSize] = {};
  RecSetI16(rec, Mark37Rec::kSetMarker, 1);
  RecSetI16(rec, Mark37Rec::kArm1, 1);
  RecSetF32(rec, Mark37Rec::kV1, 1);
  RecSetF32(rec, Mark37Rec::kLength1, 1);
  RecSetI32(rec, Mark37Rec::kId1, host);
  const float p[2] = {x, 0};
  return shape.SetGeometry(kGeomTwoArmMark, p, rec) == 0;
}

// Element 1, a line, with d marks on it (elements 2 to d + 1), committed; the
// line's id.
inline int32_t AddMarkedLine(OnePiecePattern& p, int d) {
  CShape shape;
  MakeLine(shape, 0, 0, static_cast<float>(d + 1), 0);
  const int32_t line = p.data.AddElement(p.piece, kLayer, 1, shape);
  for (int k = 0; k < d; ++k) {
    MakeMark(shape, static_cast<float>(k) + 0.5f, line);
    p.data.AddElement(p.piece, kLayer, k + 2, shape);
  }
  CJournalStep(p.data, CJournalStep::Open::kJoin).Commit();
  return line;
}

// The tag a step is opened under, as a command opens it, so that the change history
// notes every element the cascade takes.
constexpr int32_t kCommandTag = 1;

// The cascade of the line; true when it went with its marks.
inline bool CutMarkedLine(OnePiecePattern& p, int32_t line) {
  return p.model.DeleteElementCascade(nullptr, line) == line && p.data.FindPieceElement(p.piece, 2) == nullptr;
}

// True when the undo put the line and its last mark back.
inline bool MarkedLineIsBack(const OnePiecePattern& p, int d) {
  return p.data.FindPieceElement(p.piece, 1) != nullptr && p.data.FindPieceElement(p.piece, d + 1) != nullptr;
}

}  // namespace growth
