// CShapeFlattener: turns one pattern shape into a flat list of output primitives
// (lines, arcs, texts, point marks) with its line style run into dashes, the marks
// its flags ask for, and the grain line, label, notches and symbols of composite
// shapes. Export writers and plot output read these records instead of drawing.
// Centimetres, y up; angles in degrees counter-clockwise.
#pragma once
#include <cstdint>

#include "draw/FlattenLineStyles.h"
#include "draw/OutputPrimitive.h"
#include "pattern/LineDefinition.h"

class CPatternData;
class CShape;
struct CGeoRef;

// The drawing words a conversion goes by: a shape's, or a drawing-block sub-record's.
struct FlattenStyle {
  int16_t lineStyle = 0;
  int16_t markKind = 0;
  int16_t dashStep = 0;  // the word beside the mark kind: code 2's dash in 0.05 cm steps
  float markSize = 0;
  uint32_t flags = 0;
  const uint8_t* styleData = nullptr;  // 352 bytes, or null for none
};


class CShapeFlattener {
 public:
  // Flag bit of a shape drawn from its end to its start.
  static constexpr uint32_t kFlagReversed = 0x100000;

  CShapeFlattener() = default;
  CShapeFlattener(const CShapeFlattener&) = delete;
  CShapeFlattener& operator=(const CShapeFlattener&) = delete;
  virtual ~CShapeFlattener() = default;

  const CPrimitiveArray& GetPrimitives() const { return m_primitives; }
  int32_t GetCount() const { return m_primitives.GetCount(); }
  void Reset() { m_primitives.RemoveAll(); }

  // Empties the list, prepares the shape's line style and converts it by its type
  // (marks after lines, arcs and curves). The primitive count.
  int AddShape(const CShape* shape, const CPatternData* pattern);

  // The conversions by type; each appends and returns the count, 0 for a null shape.
  int AddPointMarker(const CShape* shape, const CPatternData* pattern);
  int AddLine(const CShape* shape, const CPatternData* pattern);
  int AddArc(const CShape* shape, const CPatternData* pattern);
  // 2 when no buffer for the smoothed course can be had.
  int AddCurve(const CShape* shape, const CPatternData* pattern);
  int AddPolyline(const CShape* shape, const CPatternData* pattern);
  int AddText(const CShape* shape, const CPatternData* pattern);
  int AddType41(const CShape* shape, const CPatternData* pattern);
  int AddType43(const CShape* shape, const CPatternData* pattern);
  // The grain line with its arrowheads and the five label lines of a piece.
  int AddPieceInfo(const CShape* shape, const CPatternData* pattern);
  // Notches and symbols; the pattern data may be null (nothing trimmed or looked up).
  int AddType37(const CShape* shape, const CPatternData* pattern);
  int AddType40(const CShape* shape, const CPatternData* pattern);
  // Dimensions, link values, arcs, middle length and parallel line of a line, arc or
  // curve shape, as its flag bits ask.
  int AddMarks(const CShape* shape, const CPatternData* pattern);
  // Every component of an engine element, a line by its two end points.
  int AddElement(const CGeoRef& element);
  // One record (see AppendOutputPrimitive); the new count.
  int AddPrimitive(int16_t kind, const float* values, const void* counts);

  // The line-style state for the shape: reversal, the effective code (the shape keeps
  // its own), dash lengths or the renderer of its style.
  void PrepareLineStyle(const CShape& shape);
  void PrepareStyle(int16_t type, int16_t linkKind, const FlattenStyle& style);
  // The effective line-style code of the prepared shape.
  int16_t GetLineStyle() const { return m_lineStyle; }
  // Run a dash (mode 1) or dash-dot (mode 2) pattern of lengths D, G along a line
  // (x1, y1, x2, y2), continuing the prepared dash state. The count.
  int DashLine(const float line[4], const float pattern[2]);
  int DashDotLine(const float line[4], const float pattern[2]);

  // The conversions on raw geometry, under the prepared line style: what the shape
  // conversions and the composite shapes' parts go through.
  int FlattenPoint(const float point[2], const FlattenStyle& style);
  int FlattenLine(const float line[4], const CPatternData* pattern);
  int FlattenArc(const float arc[5], const CPatternData* pattern);
  int FlattenCurve(const float* points, int count, const CPatternData* pattern);
  int FlattenPolyline(const float* points, int count, const CPatternData* pattern);
  int FlattenText(const float anchor[2], const uint8_t* textRecord);
  // A symbol record (type 40) at its anchor.
  int FlattenSymbol(const float anchor[2], const uint8_t* record, const CPatternData* pattern);

 private:
  int RunDashPattern(int mode, const float line[4], const float pattern[2]);
  // Hands the path to the prepared renderer; false when the code has none.
  bool Render(bool reversed, int16_t kind, const float* values, const void* counts, const CPatternData* pattern);
  // Parts of the composite conversions (FlattenMarks.cpp, FlattenPieceInfo.cpp,
  // FlattenNotchSymbol.cpp).
  void AddParallelLine(const CShape& shape, const CGeoRef& element, const CPatternData* pattern);
  // One notch end at its point; `trimBy` (may be null) cuts the mouths of kinds 3 and 4.
  void AddNotchEnd(int end, int kind, const float* point, const uint8_t* rec, const CShape* trimBy);

  CPrimitiveArray m_primitives;
  uint8_t m_reversed = 0;
  uint8_t m_dashState = 1;
  float m_dashLeft = 0;
  int16_t m_lineStyle = 0;
  float m_dashLengths[2] = {};  // D and G of codes 1 to 3
  CLineStyleRenderer* m_renderer = nullptr;
};
