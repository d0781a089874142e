// The plot layout's lists: CLayoutPieceList (owned layout pieces: a browse-view column,
// or the pieces an interactive operation holds), CLayerChoice (one pattern taking part
// in the layout, with its present and chosen piece numbers) and CLayerChoiceList; and
// drawing layout pieces on a view.
#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "base/BoundBox.h"
#include "base/Containers.h"
#include "layout/LayoutPiece.h"
#include "platform/core/Object.h"
#include "platform/core/String.h"

class CElementPainter;
class CPatternData;
class CShapeGroup;
class CVekView;

class CLayoutPieceList : public CObject {
 public:
  CLayoutPieceList() = default;
  CLayoutPieceList(const CLayoutPieceList&) = delete;
  CLayoutPieceList& operator=(const CLayoutPieceList&) = delete;
  ~CLayoutPieceList() override { DeleteAll(); }

  void Add(CLayoutPiece* piece);  // the list owns it from here on
  int GetCount() const { return static_cast<int>(m_pieces.size()); }
  CLayoutPiece* GetAt(int index) const;  // null out of range
  int IndexOf(const CLayoutPiece* piece) const;  // -1 when absent
  // Deletes the piece and its entry: 0, or 1 out of range (nothing changes).
  int DeleteAt(int index);
  void DeleteAll();

  // The union of the pieces' boxes into `box`, which starts empty; 0.
  int GetBoundingBox(CBoundBox& box) const;
  CBoundBox GetBoundingBox() const;
  FPoint GetCenter() const;

  // The operation on every piece; the number of pieces.
  int MoveAll(const FPoint& from, const FPoint& to);
  int MirrorAll(int16_t mode, const FPoint* axisPoint, const FPoint& second);
  int RotateAll(float angle, const FPoint& centre);

 private:
  std::vector<std::unique_ptr<CLayoutPiece>> m_pieces;
};

class CLayerChoice : public CObject {
 public:
  CPatternData* m_pattern = nullptr;  // not owned
  CString m_name;
  CIntArray m_present;  // piece numbers the browse view holds pieces of (ascending)
  CIntArray m_chosen;   // piece numbers chosen for layout
};

class CLayerChoiceList : public CObject {
 public:
  CLayerChoiceList() = default;
  CLayerChoiceList(const CLayerChoiceList&) = delete;
  CLayerChoiceList& operator=(const CLayerChoiceList&) = delete;
  ~CLayerChoiceList() override = default;

  void Add(std::unique_ptr<CLayerChoice> choice) { m_choices.push_back(std::move(choice)); }
  int GetCount() const { return static_cast<int>(m_choices.size()); }
  CLayerChoice* GetAt(int index) const;  // null out of range
  // The entry of a pattern; null when it takes no part.
  CLayerChoice* Find(const CPatternData* pattern) const;
  void DeleteAll() { m_choices.clear(); }

 private:
  std::vector<std::unique_ptr<CLayerChoice>> m_choices;
};

// The shapes of a group in the pen modes of a layout drawing mode (1 the pieces
// themselves, 2 and 3 their outlines without texts, piece information or marks, in
// the view's highlight or plain pens); the number of shapes drawn.
int DrawLayoutShapes(CElementPainter& painter, bool darkBackground, const CShapeGroup& group, int16_t mode,
                     CPatternData* pattern);
// A group (a layout piece, or a plain group) drawn with the view's painter in a mode
// of DrawLayoutShapes, the current size being the piece's entry in its source
// pattern (the pattern's current piece when its name is not there). Into the
// painter's context when it has one, else at once into the view's window.
void DrawLayoutPiece(CVekView* view, CShapeGroup* group, int16_t mode);
// DrawLayoutPiece for every piece of the list in order.
void DrawLayoutPieceList(CVekView* view, const CLayoutPieceList* list, int16_t mode);
