/*
 * Joins the stored boxes of a pattern's element instances into one box, looking up each element's
 * instance in each piece of the piece table.
 */
#include "pattern/PatternBounds.h"

#include <algorithm>

#include "base/BoundBox.h"
#include "base/Containers.h"
#include "pattern/Element.h"
#include "pattern/PatternData.h"
#include "pattern/PieceElement.h"
#include "pattern/ShapeGeom.h"

void GetPatternBounds(CBoundBox* box, const CPatternData* pattern, int mode, const CIntArray* shownLayers) {
  // Starts inside out, so that the first box taken sets all four sides through min and max.
  box->xmin = box->ymin = 1e8f;
  box->xmax = box->ymax = -1e8f;
  if (pattern == nullptr) return;
  for (int e = 0; e < pattern->GetElementCount(); ++e) {
    const CElement* element = pattern->GetElementAt(e);
    if (element == nullptr) continue;
    for (int p = 1; p <= pattern->GetPieceTable().GetPieceCount(); ++p) {  // positions from 1
      const CPieceElement* instance = element->FindInstance(pattern->GetPieceTable().GetPieceIdAt(p));
      if (instance == nullptr || instance->GetType() == kGeomEmpty) continue;
      if (mode == 1 && (shownLayers == nullptr || shownLayers->Find(instance->m_layerNumber) < 0)) continue;
      const CBoundBox& b = instance->GetBox();
      if (b.IsEmpty()) continue;  // a primitive without bounds
      box->xmin = std::min(box->xmin, b.xmin);
      box->ymin = std::min(box->ymin, b.ymin);
      box->xmax = std::max(box->xmax, b.xmax);
      box->ymax = std::max(box->ymax, b.ymax);
    }
  }
  // Still inside out means that no box was taken, so a default area is given. A null pattern
  // returned earlier and keeps the starting values.
  if (box->xmin > box->xmax || box->ymin > box->ymax) *box = CBoundBox(0, 0, 160, 120);
}
