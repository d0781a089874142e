// Test helper: a pattern's editable content as text (points with their attached
// elements, layer pieces, instances, attached points and grade points), each list
// in its own order, for the states undo, redo and a file round trip must give back.
#pragma once
#include <cstdio>
#include <initializer_list>
#include <string>

#include "pattern/Element.h"
#include "pattern/LayerPiece.h"
#include "pattern/PatternData.h"
#include "pattern/PieceElement.h"

inline std::string PatternSnapshot(CPatternData& data, std::initializer_list<int32_t> pieces) {
  std::string out;
  // Longer text is cut off at this size, so lists of open length are added to the string directly.
  char line[512];
  for (int32_t piece : pieces) {
    CIntArray numbers;
    // Layer numbers go up to the count itself, and 0 is looked at too.
    for (int layer = 0; layer <= data.GetLayerCount(); ++layer) {
      data.GetPointTable().GetLayerPoints(piece, layer, numbers);
      for (int i = 0; i < numbers.GetSize(); ++i) {
        float x = 0, y = 0;
        data.GetPoints().GetPointCoords(piece, numbers.GetAt(i), &x, &y);
        std::snprintf(line, sizeof line, "p%d.%d L%d (%g %g)", piece, numbers.GetAt(i), layer, x, y);
        out += line;
        CIntArray elements;
        data.GetPointTable().GetPointObjects(piece, numbers.GetAt(i), elements);
        for (int k = 0; k < elements.GetSize(); ++k) out += " e" + std::to_string(elements.GetAt(k));
        out += "\n";
      }
      // An empty layer piece still gives a line, so it differs from a missing one.
      if (const CLayerPiece* lp = data.FindLayerPiece(piece, layer)) {
        out += "layer " + std::to_string(layer) + ":";
        for (int i = 0; i < lp->GetShapeCount(); ++i) out += " " + std::to_string(lp->GetShapeAt(i)->m_elementNumber);
        out += "\n";
      }
    }
    for (int i = 0; i < data.GetElementCount(); ++i) {
      const CPieceElement* in = data.GetElementAt(i)->FindInstance(piece);
      if (!in) continue;
      int32_t l1 = 0, l2 = 0;
      in->GetLinks(&l1, &l2);
      // Room for two points. A longer chain gives just its two ends, so its middle points and cut
      // points don't show in the text.
      float pts[4] = {};
      const int n = in->GetPoints(pts);
      unsigned styleSum = 0;
      // The sum depends on the order of the bytes: 1, 2 gives 33 and 2, 1 gives 63. It may wrap,
      // which is well defined for unsigned.
      for (int b = 0; b < CShape::kStyleDataSize; ++b) styleSum = styleSum * 31 + in->m_styleData.Get()[b];
      std::snprintf(line, sizeof line, "e%d type %d L%d links %d %d flags %u colour %d style %d %d %d %u '%s':",
                    in->m_elementNumber, in->GetType(), in->m_layerNumber, l1, l2, in->GetFlags(), in->m_colour,
                    in->m_lineStyle, in->m_markKind, in->m_penWidth, styleSum, in->m_name.c_str());
      out += line;
      for (int k = 0; k < 2 * n; ++k) out += " " + std::to_string(pts[k]);
      out += "\n";
    }
    const CAttachedPointTable& attached = data.GetAttachedPoints();
    for (int i = 0; i < attached.GetCount(); ++i) {
      // Ids count down from just below the top, so the first point has the highest. A point
      // without a position in this piece is left out.
      const int32_t id = kAttachedPointIdTop - 1 - i;
      float x = 0, y = 0;
      int32_t element = 0;
      if (attached.GetPosition(piece, id, &x, &y, &element) == 0) {
        std::snprintf(line, sizeof line, "attached %d e%d (%g %g)\n", id, element, x, y);
        out += line;
      }
    }
  }
  CGradeRuleTable& grades = data.GetGradeRules();
  // Grade points belong to the whole pattern, so they come once, after the pieces, and are counted
  // from 1.
  for (int k = 1; k <= grades.GetCount(); ++k) out += "grade " + std::to_string(grades.GetKey(k)) + "\n";
  return out;
}
