// Export piece records: one piece id on one layer turned into point lists whose codes
// mark turn points, curve points and notches, ready for the AAMA, DXF and TIIP
// writers; their preparation from the piece's own geometry and, for graded sizes,
// from the sample size so that every size has the same points.
// Centimetres in the pattern's coordinates, y up; angles in degrees counter-clockwise.
#pragma once
#include <cstdint>
#include <memory>
#include <ostream>
#include <vector>

#include "base/Containers.h"
#include "base/FPoint.h"
#include "base/Memory.h"

class CLayerPiece;
class CPatternData;
class CPieceElement;
class CShape;

// A shape's geometry as CopyPoints would give it: its type, points and second array
// (a count word or a record), read in place where the shape keeps them (the counted
// kinds, and the first two points of the record kinds), else copied and freed with
// it. Valid while the shape is unchanged.
struct ShapeGeometry {
  ShapeGeometry() = default;
  // `points` and `second` may point into the object itself: it stays where it is.
  ShapeGeometry(const ShapeGeometry&) = delete;
  ShapeGeometry& operator=(const ShapeGeometry&) = delete;

  int16_t type = -1;
  const float* points = nullptr;
  const void* second = nullptr;
  // False for a null shape or one without points.
  bool Load(const CShape* shape);
  const uint8_t* Record() const { return static_cast<const uint8_t*>(second); }
  // The point count of a curve or polyline (the second array's first word).
  int Count() const;

 private:
  int16_t m_count = 0;
  float m_shown[4] = {};
  HeapBlock<float> m_pointsCopy;
  HeapBlock<void> m_secondCopy;
};

// Vertex codes.
enum : int16_t {
  kVertexTurn = 2,         // an end of an element, a polyline corner
  kVertexCurve = 3,        // an inner point of a converted arc or curve
  kVertexNotchTurn = 4,    // a notch at a turn point or on a straight stretch
  kVertexNotchCurve = 5,   // a notch at a curve point or next to one
};
constexpr bool IsNotchCode(int code) { return code == kVertexNotchTurn || code == kVertexNotchCurve; }

struct ExportVertex {
  int16_t code = 0;
  float x = 0, y = 0;
  float depth = 0;  // notches only: the notch depth
  float angle = 0;  // notches only: the notch direction, 0 to 360
};
std::ostream& operator<<(std::ostream& os, const ExportVertex& v);

using CExportVertexArray = std::vector<ExportVertex>;

// Kinds of an export line.
enum : int16_t {
  kExportLineSegment = 2,   // a two-point line
  kExportLinePoints = 7,    // points of an arc or a curve
  kExportLinePolyline = 8,  // a polyline's points
};

class CExportLine {
 public:
  int32_t m_elementNumber = 0;
  int16_t m_kind = 0;
  int16_t m_cutMark = 0;    // 1 when the source shape carries the cut-mark flag
  int16_t m_linkKind = -1;  // the source shape's link kind
  CExportVertexArray m_vertices;
};

// An owning list of export lines in insertion order.
class CExportLineList {
 public:
  void Add(std::unique_ptr<CExportLine> line) { m_lines.push_back(std::move(line)); }
  // The first line with the element number, or null.
  CExportLine* FindByElement(int32_t elementNumber) const;
  int GetSize() const { return static_cast<int>(m_lines.size()); }
  CExportLine* GetAt(int i) const { return m_lines[static_cast<size_t>(i)].get(); }
  void DeleteAll() { m_lines.clear(); }

 private:
  std::vector<std::unique_ptr<CExportLine>> m_lines;
};

// Shapes a record refers to; they stay the pattern's.
using CPieceRefs = std::vector<CPieceElement*>;

class CExportPiece {
 public:
  // Flag bits of a line shape the preparation acts on.
  static constexpr uint32_t kFlagCutMark = 0x8000;
  static constexpr uint32_t kFlagOneCompanion = 0x200000;
  static constexpr uint32_t kFlagTwoCompanions = 0x400000;

  CExportPiece() = default;
  CExportPiece(const CExportPiece&) = delete;
  CExportPiece& operator=(const CExportPiece&) = delete;

  // Sorts the layer piece's shapes into the lists and takes its two outlines (each
  // turned to start at its smallest element number) and its internal lines; both
  // line lists are emptied first.
  void CollectShapes();
  // Converts every line shape and the companion strokes of flagged ones into point
  // lists, then marks the notches on them. Adds to the lists as they are.
  void BuildLines();
  // Fills the line lists of this graded record from the sample-size record `base`
  // of the same layer, with the base's points and codes: 0 done, 1 when the two do
  // not correspond (the caller prepares this record from its own geometry instead).
  int16_t DeriveFromBase(const CExportPiece& base);
  void DeleteLines() {
    m_elementLines.DeleteAll();
    m_companionLines.DeleteAll();
  }

  int16_t m_aamaMode = 1;  // 1 AAMA preparation, 0 DXF and TIIP
  CExportLineList m_companionLines;
  CExportLineList m_elementLines;
  CPieceRefs m_lineShapes;  // lines, arcs, curves, polylines
  CIntArray m_internalLineIds;
  CPieceRefs m_shapes43;
  CPieceRefs m_shapes41;
  CPieceRefs m_shapes40;
  CPieceRefs m_texts;
  CPieceRefs m_markPoints;  // points whose mark is drawn as strokes
  CPieceRefs m_points;
  CPieceRefs m_notchShapes;
  CPieceElement* m_pieceInfo = nullptr;
  int32_t m_layer = 0;
  int32_t m_pieceId = 0;
  int16_t m_isBase = 0;
  CIntArray m_sewLineIds;  // outline 1
  CIntArray m_cutLineIds;  // outline 2
  CLayerPiece* m_layerPiece = nullptr;
  CPatternData* m_pattern = nullptr;
};

// The owning list of one export's records, in the order the writer added them.
class CExportPieceList {
 public:
  void Add(std::unique_ptr<CExportPiece> piece) { m_pieces.push_back(std::move(piece)); }
  // The first sample-size record of the layer, or null.
  CExportPiece* FindBase(int32_t layer) const;
  int GetSize() const { return static_cast<int>(m_pieces.size()); }
  CExportPiece* GetAt(int i) const { return m_pieces[static_cast<size_t>(i)].get(); }
  void DeleteAll() { m_pieces.clear(); }

 private:
  std::vector<std::unique_ptr<CExportPiece>> m_pieces;
};

// The points of an arc (centre x, y, radius, start and end angle) as an export
// writes it: about one per centimetre, 3 to 45, counter-clockwise from the start
// angle. Equal angles (mod 360) are the full circle.
std::vector<FPoint> ExportArcPoints(const float arc[5]);
// One piece of geometry (a line, arc, curve or polyline with its point data; `count`
// the control points of a curve, the points of a polyline) as an export line with
// its vertex codes; null for any other kind.
std::unique_ptr<CExportLine> MakeExportLine(int16_t kind, const float* points, int count);
// Marks the notch at (x, y) with its depth and direction (dx, dy) on the line: at a
// vertex it coincides with, else as a new vertex inside the first segment it lies
// on. 1 marked, 0 not on the line.
int MarkNotchOnLine(CExportLine& line, float x, float y, float depth, float dx, float dy);
// Turns an outline to start at the first entry of smallest absolute value.
void RotateToSmallest(const CIntArray& in, CIntArray& out);
