/*
 * Keeps owned lists of layout pieces and layer choices, applies moves, mirrors and turns to a
 * whole list, and draws pieces into a view. DrawLayoutPieceList passes each piece to
 * DrawLayoutPiece, which sets up the painter's pattern, size and context, and DrawLayoutShapes
 * then picks a pen for each shape. Drawing changes the shared painter and g_drawState, so those
 * keep the last piece's settings.
 */
#include "layout/LayoutLists.h"

#include "base/ElementKinds.h"
#include "base/SysAttr.h"
#include "pattern/PatternData.h"
#include "pattern/PieceTable.h"
#include "pattern/Shape.h"
#include "studio/VekView.h"

// The list takes ownership, so the piece must come from new, have no other owner and be added only
// once.
void CLayoutPieceList::Add(CLayoutPiece* piece) { m_pieces.emplace_back(piece); }

CLayoutPiece* CLayoutPieceList::GetAt(int index) const {
  return index >= 0 && index < GetCount() ? m_pieces[static_cast<size_t>(index)].get() : nullptr;
}

int CLayoutPieceList::IndexOf(const CLayoutPiece* piece) const {
  for (int i = 0; i < GetCount(); ++i)
    if (m_pieces[static_cast<size_t>(i)].get() == piece) return i;
  return -1;
}

// Deletes the piece and moves the later ones down by one index. Returns 1 for an index out of
// range and 0 on success.
int CLayoutPieceList::DeleteAt(int index) {
  if (index < 0 || index >= GetCount()) return 1;
  m_pieces.erase(m_pieces.begin() + index);
  return 0;
}

void CLayoutPieceList::DeleteAll() { m_pieces.clear(); }

// An empty list leaves the box as SetEmpty made it. The result is 0 in either case.
int CLayoutPieceList::GetBoundingBox(CBoundBox& box) const {
  box.SetEmpty();
  for (const auto& piece : m_pieces) {
    if (!piece) continue;
    CBoundBox one;
    piece->GetBoundingBox(one);
    box.Union(one);
  }
  return 0;
}

CBoundBox CLayoutPieceList::GetBoundingBox() const {
  CBoundBox box;
  GetBoundingBox(box);
  return box;
}

// The middle of the common box, not an average over the pieces: boxes from 0 to 2, 0 to 4 and 8 to
// 10 give 5.
FPoint CLayoutPieceList::GetCenter() const {
  const CBoundBox box = GetBoundingBox();
  return {(box.xmin + box.xmax) / 2, (box.ymin + box.ymax) / 2};
}

int CLayoutPieceList::MoveAll(const FPoint& from, const FPoint& to) {
  for (const auto& piece : m_pieces)
    if (piece) piece->Move(from, to);
  return GetCount();
}

int CLayoutPieceList::MirrorAll(int16_t mode, const FPoint* axisPoint, const FPoint& second) {
  for (const auto& piece : m_pieces)
    if (piece) piece->Mirror(mode, axisPoint, second);
  return GetCount();
}

// All pieces turn about the same point, which keeps their arrangement. The returned count includes
// null entries.
int CLayoutPieceList::RotateAll(float angle, const FPoint& centre) {
  for (const auto& piece : m_pieces)
    if (piece) piece->Rotate(angle, centre);
  return GetCount();
}

CLayerChoice* CLayerChoiceList::GetAt(int index) const {
  return index >= 0 && index < GetCount() ? m_choices[static_cast<size_t>(index)].get() : nullptr;
}

CLayerChoice* CLayerChoiceList::Find(const CPatternData* pattern) const {
  for (const auto& choice : m_choices)
    if (choice && choice->m_pattern == pattern) return choice.get();
  return nullptr;
}

void DrawLayoutPieceList(CVekView* view, const CLayoutPieceList* list, int16_t mode) {
  if (list == nullptr) return;
  for (int i = 0; i < list->GetCount(); ++i) DrawLayoutPiece(view, list->GetAt(i), mode);
}

namespace {

// Texts, piece information and the marks and blocks from 38 on stay out of an outline.
bool OutlineShape(int16_t type) { return type != kGeomText && type != kGeomPieceInfo && type < 38; }

}  // namespace

// Mode 1 draws all shapes with one pen, mode 2 only outline shapes with one pen, and mode 3
// outline shapes with the pens of the remaining modes. Returns the number of shapes drawn.
int DrawLayoutShapes(CElementPainter& painter, bool darkBackground, const CShapeGroup& group, int16_t mode,
                     CPatternData* pattern) {
  int drawn = 0;
  for (int i = 0; i < group.GetShapeCount(); ++i) {
    CShape* shape = group.GetShape(i);
    if (shape == nullptr) continue;
    int16_t pen = 0;
    if (mode == 1) {
      pen = darkBackground ? 1 : 2;
    } else {
      if ((mode == 2 || mode == 3) && !OutlineShape(shape->GetType())) continue;
      if (mode == 2) {
        pen = darkBackground ? 2 : 5;
      } else if (!darkBackground && shape->m_colour == 2) {
        pen = 1;
      } else if (!darkBackground && shape->m_colour == 1) {
        pen = 2;
      }
    }
    painter.DrawShape(shape, pen, pattern);
    ++drawn;
  }
  return drawn;
}

void DrawLayoutPiece(CVekView* view, CShapeGroup* group, int16_t mode) {
  if (group == nullptr || view == nullptr) return;
  CDevicePainter& painter = view->GetPainter();
  // A group that is not a layout piece is drawn too, but without a pattern or size.
  const auto* piece = dynamic_cast<const CLayoutPiece*>(group);
  CPatternData* pattern = piece != nullptr ? piece->m_style : nullptr;
  // Called with null as well, so the previous piece's pattern does not stay in the painter.
  painter.SetPattern(pattern, nullptr);
  if (pattern != nullptr) {
    const CPieceTable& pieces = pattern->GetPieceTable();
    // The table's current piece stands in when no name matches; the painter's own size is then
    // left as it was.
    int32_t size = pieces.GetCurrentPiece();
    for (int i = 1; i <= pieces.GetPieceCount(); ++i) {
      CString name;
      if (pieces.GetPieceNameAt(i, name) == 0 && name == piece->m_name) {
        size = pieces.GetPieceIdAt(i);
        painter.SetCurrentSize(static_cast<int16_t>(size));
        break;
      }
    }
    g_drawState.SetCurrentSize(static_cast<int16_t>(size));
  }
  // Drawn at once into the view unless the caller gave the painter a context.
  const bool attach = painter.GetDC() == nullptr && view->GetSafeHwnd() != nullptr;
  if (attach) painter.AttachWindow(view);
  DrawLayoutShapes(painter, view->m_darkBackground != 0, *group, mode, pattern);
  if (attach) painter.DetachWindow(view);
}
