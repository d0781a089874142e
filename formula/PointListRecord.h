// CPointListRecord (type 10) and CPointIndexRecord (type 9): the vertices of a curve
// or polyline that a command edits, each with the text that finds it again in another
// size, and the vertex that was picked. Lengths centimetres, y up.
#pragma once
#include <cstdint>
#include <vector>

#include "base/FPoint.h"
#include "formula/ConstructionRecord.h"

class CPointListRecord : public CConstructionRecord {
  DECLARE_DYNAMIC(CPointListRecord)

 public:
  // Vertices one record holds at most: those of a feedback shape.
  static constexpr int32_t kMaxPoints = 1024;

  CPointListRecord() { m_typeCode = kRecordPointList; }

  int16_t Read(CByteReader& reader, int32_t stepVersion) override;
  // Rebuild into the held result, then the base evaluation hands it out.
  CGeoRef Evaluate(CCommandContext* context) override;
  void Clear() override;
  int16_t Write(CByteWriter& writer) const override;
  void Copy(const CConstructionRecord& other) override;

  // From the first shape record of the current script (mode 5: of the parent
  // script): a new record takes its vertices with "FST", "PNT", "FIX" and "LST"
  // texts (mode 5: all "FIX"); one of another vertex count keeps the texts of the
  // vertices that stayed. Modes 4 and 6 then put the input's point at vertex
  // `pointIndex` (1-based) with its tag; mode 6 moves the other vertices to the
  // shape's present points. 0.
  int16_t Capture(CCommandContext* context, int16_t pointIndex, int16_t mode, CGeoRef input);
  // The vertices in the current size, appended to *result as tagged points with
  // their texts. 1 for fewer than two vertices (result untouched), else 0.
  int16_t Rebuild(CCommandContext* context, CGeoRef* result);
  // The texts of a chain of tagged points: anchors keep their tags, free vertices
  // become fractions of the segment between the anchors around them, the last vertex
  // an offset from the last anchor. 1 for fewer than two components.
  int16_t Encode(CGeoRef chain);

  int16_t GetCount() const { return static_cast<int16_t>(m_points.size()); }
  const FPoint& GetPoint(int i) const { return m_points[static_cast<size_t>(i)]; }
  const CRecordText& GetText(int i) const { return m_texts[static_cast<size_t>(i)]; }
  // Replaces vertices and texts (as many as the shorter list, at most kMaxPoints).
  void SetPoints(const std::vector<FPoint>& points, const std::vector<CRecordText>& texts);

 private:
  // The new point of vertex i in the current size, before the fractions between
  // anchors are resolved.
  FPoint RebuildVertex(CCommandContext* context, int i);

  std::vector<FPoint> m_points;
  std::vector<CRecordText> m_texts;
};

class CPointIndexRecord : public CConstructionRecord {
  DECLARE_DYNAMIC(CPointIndexRecord)

 public:
  CPointIndexRecord() { m_typeCode = kRecordPointIndex; }

  int16_t Read(CByteReader& reader, int32_t stepVersion) override;
  void Clear() override;
  int16_t Write(CByteWriter& writer) const override;
  void Copy(const CConstructionRecord& other) override;

  // The selected vertex of the current script's first shape record (1-based, 0
  // none). 0.
  int16_t Capture(CCommandContext* context, CGeoRef input);
  // 1-based vertex, 0 none, -1 unset.
  int16_t GetValue() const { return m_pointIndex; }
  void SetValue(int16_t index) { m_pointIndex = index; }

 private:
  int16_t m_pointIndex = -1;
};
