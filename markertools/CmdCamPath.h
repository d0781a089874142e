// The cutting-path marks of placed pieces, which the cutting-table files read: which
// outline elements are cut backwards (the piece's reverse-cut list of shape ids) and
// where the cut starts (the cut start: +id the first end of that shape, -id its second
// end, 0 none). CCmdCamRevElm (command 22958) marks an element, CCmdCamDelRevElm
// (22959) unmarks it, CCmdCamStartPoint (22961) sets the start and CCmdCamDelStartPoint
// (22962) clears it; each click acts on one selected piece and is carried over to the
// layer's other pieces of the same piece number. The marks change without undo; the
// change is counted, so that closing asks to save it.
#pragma once
#include <cstdint>
#include <utility>
#include <vector>

#include "base/FPoint.h"
#include "markerviews/MarkerTools.h"

class CMarkerLayer;
class CPlacedPiece;
class CShape;
class CShapeGroup;

namespace markertools {

// The piece's outline elements: with an id list 2 its shapes of link kind 39, else with
// an id list 1 those of link kind 38, else none; 1-based positions in its shape list.
std::vector<int> OutlineCandidates(const CShapeGroup& piece);
// The id of the outline element that follows the one with `id` when the outline is
// walked clockwise; 0 when there is none (no such element, an outline that does not
// close within 0.01, or fewer than two elements).
int32_t ClockwiseSuccessor(const CShapeGroup& piece, int32_t id);
// The candidate (a position of `candidates`, 1-based in the shape list) nearest the
// point among those within 5 cm of it; 0 for none. With `only` given, only candidates
// whose id it holds.
int PickOutlineShape(const CShapeGroup& piece, const std::vector<int>& candidates, const FPoint& at,
                     const std::vector<int32_t>* only = nullptr);
// The cut start a click picks on the shape: -id when the click is not nearer its first
// end than its second, else +id.
int32_t StartValueAt(const CShape& shape, const FPoint& at);

// Marks (or unmarks) the element with `id` reverse-cut in the piece, and in the other
// pieces of the layer with its piece number: the same id in a copy of the same side
// (the other side when the piece is mirrored), the clockwise successor's in the others.
// The pieces changed with the id changed in each, the piece first.
std::vector<std::pair<CPlacedPiece*, int32_t>> SetReverseCut(CMarkerLayer& layer, CPlacedPiece* piece, int32_t id,
                                                             bool mark);
// Sets the cut start of the piece and of the layer's other pieces of its piece number
// that hold a shape with the value's id (0 clears it in all of them, whatever their
// shapes). The pieces changed.
std::vector<CPlacedPiece*> SetCutStart(CMarkerLayer& layer, CPlacedPiece* piece, int32_t value);

// The piece as the cutter display shows it: its outline elements, the reverse-cut ones
// red and the others in the views' foreground colour, and a blue 5 by 5 pixel square
// where its cut starts (the first end of the start element, or its second end for a
// negative start). False, with nothing drawn, for a piece without outline elements.
bool DrawCuttingPath(CDevicePainter* ctx, CPlacedPiece& piece);

// What the four tools share: the selection of one piece, its outline elements, the
// right button back to the next selection or out.
class CCmdCamTool : public CCmdAppList {
 public:
  static constexpr int kFlags = 130;
  int HandleEvent(CDevicePainter* ctx, int kind, int value, int x, int y) override;

  CPlacedPiece* GetPiece() const { return m_selection.GetCount() == 1 ? m_selection.GetAt(0) : nullptr; }
  const std::vector<int>& GetCandidates() const { return m_candidates; }

 protected:
  CCmdCamTool() : CCmdAppList(kFlags) {}
  // The piece is chosen and its candidates gathered.
  virtual void Prepare(CDevicePainter* ctx) = 0;
  virtual void Hover(CDevicePainter*, const FPoint&) {}
  // The click on the piece; false when it found no element (the tool stays on the piece).
  virtual bool Act(CDevicePainter* ctx, const FPoint& at) = 0;
  // The shape at a candidate position, in the palette colour.
  void DrawCandidate(CDevicePainter* ctx, int position, int16_t colour);
  void RedrawPiece(CDevicePainter* ctx);
  void Release();

  std::vector<int> m_candidates;
};

class CCmdCamRevElm : public CCmdCamTool {
 public:
  CCmdCamRevElm();
  int GetHovered() const { return m_hovered; }

 protected:
  void Prepare(CDevicePainter* ctx) override;
  void Hover(CDevicePainter* ctx, const FPoint& at) override;
  bool Act(CDevicePainter* ctx, const FPoint& at) override;

 private:
  int m_hovered = 0;  // the hovered candidate's position, 0 none
};

class CCmdCamDelRevElm : public CCmdCamTool {
 public:
  CCmdCamDelRevElm();

 protected:
  void Prepare(CDevicePainter* ctx) override;
  bool Act(CDevicePainter* ctx, const FPoint& at) override;
};

class CCmdCamStartPoint : public CCmdCamTool {
 public:
  CCmdCamStartPoint();
  int32_t GetHoveredValue() const { return m_hoveredValue; }

 protected:
  void Prepare(CDevicePainter* ctx) override;
  void Hover(CDevicePainter* ctx, const FPoint& at) override;
  bool Act(CDevicePainter* ctx, const FPoint& at) override;

 private:
  int32_t m_hoveredValue = 0;
  FPoint m_hoveredPoint{0, 0};
};

class CCmdCamDelStartPoint : public CCmdCamTool {
 public:
  CCmdCamDelStartPoint();

 protected:
  void Prepare(CDevicePainter*) override {}
  bool Act(CDevicePainter* ctx, const FPoint& at) override;
};

// The menu's own two: every piece of the layer without reverse-cut elements, or
// without a cut start. The number of pieces changed.
int ClearReverseCuts(CMarkerLayer& layer);
int ClearCutStarts(CMarkerLayer& layer);

}  // namespace markertools
