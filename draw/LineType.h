// CLineTypeItem and CLineTypeLibrary: user line types (a motif of lines, polylines
// and curves over a baseline, repeated along a path one baseline length at a time,
// cut along the bisector at the path's corners), their ".lin" files in the Line
// folder's UserDef folder, and the list of them loaded at start-up.
// Centimetres, y up; angles in degrees counter-clockwise. Motif coordinates: x along
// the baseline from the line type's origin, y across it.
#pragma once
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "base/ByteSpan.h"
#include "base/FPoint.h"
#include "draw/FlattenLineStyles.h"
#include "draw/LibraryItem.h"
#include "draw/LibraryList.h"
#include "draw/OutputPrimitive.h"

class CDevicePainter;
struct CGeoRef;

// The versions of a line-type file.
namespace LineTypeFileVersion {
constexpr uint16_t kFirst = 1;    // the only layout so far
constexpr uint16_t kCurrent = 1;  // what Save writes
}  // namespace LineTypeFileVersion

// One motif primitive: type 2 line, 7 curve (count control points, then the trim
// cell), 8 polyline; any other type carries no points.
struct LineTypePrimitive {
  int16_t type = 0;
  int16_t count = 0;
  std::vector<FPoint> points;  // count points, count + 1 for a curve
  float period = 0;            // the baseline length when the line type was made
  float top = 0;               // largest y, at least 0
  float bottom = 0;            // smallest y, at most 0
};

// One motif primitive bent along the baseline copy: its pieces one after the other,
// each a type (2 line, 7 curve, 8 polyline), a point count and that many points.
struct LineTypeBendTable {
  std::vector<int16_t> types;
  std::vector<int16_t> counts;
  std::vector<FPoint> points;  // the pieces' points one after the other
  int16_t GetPieceCount() const { return int16_t(types.size()); }
};

// One repetition of the motif along the path: the piece of path from s to e, the
// phase (how much of the period lies before it) and the angles of its two cuts
// against the chord (90 square).
struct LineTypeCell {
  FPoint s, e;
  float phase = 0;
  float startCut = 90;
  float endCut = 90;
};

class CLineTypeItem : public CLibraryItem, public CLineStyleRenderer {
 public:
  static constexpr size_t kHeaderASize = 24;
  static constexpr size_t kBaselineSize = COutputPrimitive::kSize;
  // What a file may hold: more primitives or points than a person draws into a motif
  // are refused rather than allocated.
  static constexpr int kMaxPrimitives = 1024;
  static constexpr int kMaxPoints = 4096;
  // A period this short cannot be stepped along a path.
  static constexpr float kShortestPeriod = 0.01f;
  // Cells one path is cut into at most; a finer line type draws the path plain.
  static constexpr int kMostCells = 100000;
  // What one bend table holds at most: its piece count is a 16-bit word, and a baseline
  // far longer than the period would otherwise lay copies without end.
  static constexpr int kMaxBendPieces = 32767;
  static constexpr int kMaxBendPoints = 1 << 20;
  // A corner whose mitre would reach further along the path than this many times the
  // motif's height on that side (a turn straight back, or nearly) is cut square.
  static constexpr float kMitreLimit = 10;

  CLineTypeItem() = default;
  ~CLineTypeItem() override = default;

  // Reads the ".lin" file of the name (a name without folder is looked for in the
  // Line folder's UserDef). 0 read; 1 when the file does not open (the item then
  // unchanged) or is refused (the item then empty, GetReadError says why).
  int16_t Load() override;
  // Writes version 1 at the same path, through a temporary file: 0 written; 1 when
  // it cannot be, or the file was made by a newer version and so is kept.
  int16_t Save() override;
  // The library slot: draws the motif along the path record (SetPath).
  int16_t Draw(CDevicePainter& painter) override;

  // Parses a file's bytes: 0, or 1 with the item empty and the reason in `error`
  // (a count below 0 or beyond the limits, a truncated body, a period that cannot be
  // stepped: a baseline whose first two points coincide).
  int16_t ReadBytes(std::span<const uint8_t> bytes, CReadError* error);
  std::vector<uint8_t> ToBytes() const;
  const CReadError& GetReadError() const { return m_readError; }
  // The path of the item's file.
  void BuildPath(char* out) const;

  // Frees the motif and the baseline: count 0, baseline type 0.
  void Clear();
  // Replaces the motif and the baseline (a line from `from` to `to`, in motif
  // coordinates); the item becomes changed.
  void SetMotif(std::vector<LineTypePrimitive> primitives, FPoint from, FPoint to);
  int16_t GetPrimitiveCount() const { return int16_t(m_primitives.size()); }
  const LineTypePrimitive& GetPrimitive(int i) const { return m_primitives[size_t(i)]; }
  const COutputPrimitive& GetBaseline() const { return m_baseline; }
  // The distance between the baseline's first two points; 0 without a baseline.
  float GetPeriod() const;
  // xmin, ymin, xmax, ymax of all motif points (all zero without points).
  void GetMotifBounds(float box[4]) const;
  // Scales the motif about (0, 0) by the smaller of width and height over the
  // motif's extents (an extent of 0.01 or less counting 1), periods, tops and
  // bottoms with it; the baseline too, so that the period follows.
  void FitToBox(float width, float height);

  // Makes the line type from the dialog's selection: the baseline (one component that
  // expands to a line) and the motif (the master piece's lines, polylines and curves;
  // arcs skipped, other kinds kept as primitives without points), in coordinates from
  // the baseline's left end; then the bend tables. 0 built; 1 when the baseline is no
  // single line or has no length across (the item then empty), or some motif elements
  // did not fit (more than kMaxPrimitives, or a primitive beyond kMaxPoints: those are
  // left out).
  int16_t BuildFromGeometry(const CGeoRef& baseline, const CGeoRef& motif);
  // The baseline the bend tables follow: a line (2) or polyline (8) through the
  // points, or a curve (7) of control points (a trim cell is added); at most
  // kMaxPoints points are taken.
  void SetBendBaseline(int16_t type, std::vector<FPoint> points);
  // One table per primitive, the primitive laid along the baseline copy and bent at
  // its corners. 0, or 1 when some table reached its limits (kMaxBendPieces,
  // kMaxBendPoints) and the rest of the baseline was left out.
  int16_t BuildBendTables();
  const std::vector<LineTypeBendTable>& GetBendTables() const { return m_bendTables; }
  // xmin, ymin, xmax, ymax of all bend-table points (all zero without points).
  void GetBendBounds(float box[4]) const;

  // The path record the library slot draws along: kind 2 (x1, y1, x2, y2), 3 an arc,
  // 7 a curve, 8 a polyline; 0, or 1 (the record then empty) when the geometry does
  // not fit a 560-byte record (32 coordinate pairs) or the kind has no path.
  int16_t SetPath(int16_t kind, const float* values, const void* counts);
  const COutputPrimitive& GetPath() const { return m_path; }

  // Screen: the painter's mark kind and line style set to plain for the motif and
  // restored after; its reverse flag is used and cleared. 0 inside, 1 partly, 2
  // outside (2 when nothing is drawn).
  int16_t DrawAlongPath(CDevicePainter& painter, int16_t kind, const float* values, const void* counts) override;
  // Plot: the cut edges and motif parts appended to `out`; the list's count.
  int32_t PlotAlongPath(bool reversed, int16_t kind, const float* values, const void* counts,
                        CPrimitiveArray& out) const;
  // The path record plotted.
  int32_t PlotAlongPath(bool reversed, CPrimitiveArray& out) const;
  void Flatten(bool reversed, int16_t kind, const float* values, const void* counts, const CPatternData* pattern,
               CPrimitiveArray& out) override;

  // One repetition: the cut edges that are not square, then each motif primitive's
  // part inside the cell, carried from the baseline onto the cell.
  int16_t DrawMotifCell(CDevicePainter& painter, const LineTypeCell& cell) const;
  int32_t PlotMotifCell(CPrimitiveArray& out, const LineTypeCell& cell) const;

  // The cells a path's points are cut into (empty for a line type that cannot be
  // stepped or a path that would take more than kMostCells); `stop` ends the walk.
  template <class Fn>
  void WalkCells(const std::vector<FPoint>& points, Fn&& visit) const;

 private:
  // Each part of a cell: its type (2, 7, 8), its values and point count; true stops.
  using PartFn = bool (*)(void* context, int16_t type, const float* values, int16_t count, bool cutEdge);
  void EmitCellParts(const LineTypeCell& cell, void* context, PartFn fn) const;
  // The baseline fitted to the motif's x extent (a line baseline only).
  void FitBaselineToMotif();
  std::vector<FPoint> BaselinePoints() const;
  bool Steppable() const;
  void WalkCellsImpl(const std::vector<FPoint>& points, void* context, bool (*visit)(void*, const LineTypeCell&)) const;

  uint16_t m_fileVersion = 0;  // the version read; 0 for a line type made here
  uint8_t m_headerA[kHeaderASize] = {};
  int16_t m_headerC = 0;
  int32_t m_headerB = 0;
  std::vector<LineTypePrimitive> m_primitives;
  COutputPrimitive m_baseline;
  uint8_t m_baselineBytes[kBaselineSize] = {};  // the stored record, for what lies beside its fields
  COutputPrimitive m_path;
  CReadError m_readError;
  std::vector<LineTypeBendTable> m_bendTables;  // empty when not built
  int16_t m_bendBaseType = 0;                   // the baseline copy
  std::vector<FPoint> m_bendBase;
};

template <class Fn>
void CLineTypeItem::WalkCells(const std::vector<FPoint>& points, Fn&& visit) const {
  WalkCellsImpl(points, &visit, [](void* c, const LineTypeCell& cell) { return (*static_cast<Fn*>(c))(cell); });
}

// The user line types: every ".lin" of the Line folder's UserDef folder.
class CLineTypeLibrary : public CLibraryList {
 public:
  // Deletes the items and paths, then lists the files and loads an item for each.
  void Load();
  CLineTypeItem* GetItem(int i) const;
  // The index of the item loaded from `path` (a name without folder is looked for in
  // UserDef with ".lin"); -1 when none.
  int Find(const char* path) const;
};
