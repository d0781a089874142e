// CPieceStrip: the row of ten piece cells of the matching dialog. Each cell shows one
// style piece scaled into it with its matching points and its number, and a mark box
// in its upper right corner that shows and toggles the piece's match mark for the
// strip's fabric. The strip holds copies of the pieces, largest first, and pages
// through them ten at a time.
#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "draw/DevicePainter.h"
#include "platform/ui/Controls.h"

class CStylePiece;
class CStylePieceList;

class CPieceStrip : public CStatic {
 public:
  static constexpr int kCells = 10;
  static constexpr float kMargin = 10.0f;

  CPieceStrip();
  ~CPieceStrip() override;

  // Copies of the list's pieces, sorted by area, largest first; the margins become 10
  // when there are any.
  void SetPieces(const CStylePieceList& pieces);
  void FreePieces();
  void SetPage(int page);
  int GetPage() const { return m_page; }
  void SetLayerNumber(int layer) { m_layerNumber = layer; }
  int GetLayerNumber() const { return m_layerNumber; }
  // The copies (still the strip's) appended to `out` after emptying it; their count.
  int GetPieces(CStylePieceList& out) const;
  int GetBackgroundCode() const { return m_backgroundCode; }

  // Cell i and its mark box in a client rectangle.
  static CRect CellRect(const CRect& client, int i);
  static CRect MarkBox(const CRect& client, int i);
  // The piece shown in cell i on the current page, or null.
  CStylePiece* PieceInCell(int i) const;
  // The piece under a client point, or null; a press in its mark box flips its match
  // mark for the strip's fabric, redraws the box and sets *box to 1.
  CStylePiece* HitTest(CPoint point, int* box);

  // Paints the cells into `dc` over `client` (what WM_PAINT does).
  void Paint(CDC& dc, const CRect& client);

 protected:
  void OnPaint();
  DECLARE_MESSAGE_MAP()

 private:
  void PaintMarkBox(CDC& dc, const CRect& box, int16_t mark) const;
  void PaintPiece(CDC& dc, const CRect& cell, CStylePiece& piece);

  CDevicePainter m_painter;
  int m_backgroundCode = 0;
  int m_layerNumber = 1;
  float m_marginHigh = 0, m_marginLow = 0;
  int m_page = 0;
  std::vector<std::unique_ptr<CStylePiece>> m_pieces;
};
