/*
 * Keeps its own copies of a piece list, largest area first, and paints them a page at a time in a
 * row of equal cells, each with a small match mark box at its top right. SetPieces fills the strip
 * and SetPage picks the page. Painting and hit testing share the same cell, box and piece lookups,
 * so a click lands on what is drawn. HitTest changes the mark in the strip's copy, which callers
 * reach through the returned pointer or GetPieces.
 */
#include "markersetup/PieceStrip.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "base/BoundBox.h"
#include "devices/MarkerDrawing.h"
#include "marker/PieceValues.h"
#include "marker/StylePiece.h"
#include "marker/StylePieceList.h"
#include "markerviews/MarkerGlobals.h"
#include "markerviews/MarkerTools.h"
#include "markerviews/MarkerWorkspace.h"
#include "platform/gdi/DC.h"
#include "platform/gdi/GdiObject.h"
#include "platform/sys/Profile.h"
#include "shell/FileDialogLayout.h"

namespace {

constexpr COLORREF kRed = RGB(255, 0, 0);
constexpr int kMarkHalf = 5;  // pixels of a diamond's or a cross's half-size

void Line(CDC& dc, CPoint a, CPoint b) {
  dc.MoveTo(a);
  dc.LineTo(b);
}

}  // namespace

BEGIN_MESSAGE_MAP(CPieceStrip, CStatic)
  ON_WM_PAINT()
END_MESSAGE_MAP()

CPieceStrip::CPieceStrip() {
  char value[101] = {};
  GetPrivateProfileString("Line", "BackColor", "", value, sizeof value, ProgramAttributeIni());
  m_backgroundCode = std::atoi(value);
}

CPieceStrip::~CPieceStrip() { FreePieces(); }

// Pointers handed out earlier by GetPieces or HitTest die here, since the old copies are
// destroyed. The current page is kept.
void CPieceStrip::SetPieces(const CStylePieceList& pieces) {
  m_pieces.clear();
  for (int i = 0; i < pieces.GetCount(); ++i) {
    const CStylePiece* piece = pieces.GetAt(i);
    if (piece == nullptr) continue;
    auto copy = std::make_unique<CStylePiece>();
    copy->CopyFrom(*piece);
    m_pieces.push_back(std::move(copy));
  }
  if (!m_pieces.empty()) m_marginHigh = m_marginLow = kMargin;
  std::sort(m_pieces.begin(), m_pieces.end(),
            [](const std::unique_ptr<CStylePiece>& a, const std::unique_ptr<CStylePiece>& b) {
              return a->GetArea() > b->GetArea();
            });
  if (m_hWnd != nullptr) Invalidate(TRUE);
}

void CPieceStrip::FreePieces() {
  m_pieces.clear();
  m_page = 0;
  m_marginHigh = m_marginLow = 0;
}

void CPieceStrip::SetPage(int page) {
  m_page = page;
  if (m_hWnd != nullptr) Invalidate(TRUE);
}

// The list receives the strip's own pointers, good only until the next SetPieces or FreePieces.
int CPieceStrip::GetPieces(CStylePieceList& out) const {
  out.RemoveAll();
  for (const auto& p : m_pieces) out.Add(p.get());
  return out.GetCount();
}

CRect CPieceStrip::CellRect(const CRect& client, int i) {
  const int a = (client.right - client.left) / kCells;
  return CRect(client.left + a * i, client.top, client.left + a * i + a, client.bottom);
}

// The box takes the right eighth of the cell, and its height follows the strip's width: a cell 160
// wide has its box from 140 to 160, and a strip 800 wide makes it 10 high.
CRect CPieceStrip::MarkBox(const CRect& client, int i) {
  const int a = (client.right - client.left) / kCells;
  return CRect(client.left + a * i + 7 * a / 8, client.top, client.left + a * i + a,
               client.top + (client.right - client.left) / 80);
}

CStylePiece* CPieceStrip::PieceInCell(int i) const {
  // A negative page turns into a huge unsigned index, so pages before the first or past the last
  // simply show empty cells.
  const size_t index = static_cast<size_t>(m_page * kCells + i);
  return i >= 0 && i < kCells && index < m_pieces.size() ? m_pieces[index].get() : nullptr;
}

CStylePiece* CPieceStrip::HitTest(CPoint point, int* box) {
  *box = 0;
  CRect client;
  GetClientRect(&client);
  for (int i = 0; i < kCells; ++i) {
    if (!CellRect(client, i).PtInRect(point)) continue;
    CStylePiece* piece = PieceInCell(i);
    if (piece == nullptr) return nullptr;
    const CRect mark = MarkBox(client, i);
    if (!mark.PtInRect(point)) return piece;
    const int16_t now = piece->GetMatchMark(m_layerNumber);
    // Swaps 0 and 1. Only the small box is then repainted, straight away, without invalidating the
    // strip.
    const int16_t flipped = now == 1 ? int16_t{0} : static_cast<int16_t>(1 - now);
    piece->SetMatchMark(m_layerNumber, flipped);
    if (m_hWnd != nullptr) {
      CClientDC dc(this);
      PaintMarkBox(dc, mark, flipped);
    }
    *box = 1;
    return piece;
  }
  return nullptr;
}

void CPieceStrip::OnPaint() {
  CPaintDC dc(this);
  CRect client;
  GetClientRect(&client);
  Paint(dc, client);
}

void CPieceStrip::PaintMarkBox(CDC& dc, const CRect& box, int16_t mark) const {
  dc.Draw3dRect(&box, ::GetSysColor(COLOR_BTNSHADOW), ::GetSysColor(COLOR_BTNHIGHLIGHT));
  CRect inner = box;
  inner.DeflateRect(1, 1);
  dc.FillSolidRect(&inner, mark == 1 ? kRed : ::GetSysColor(COLOR_BTNFACE));
}

void CPieceStrip::Paint(CDC& dc, const CRect& client) {
  dc.SetBkMode(TRANSPARENT);
  const COLORREF fill = ::GetSysColor(m_backgroundCode == 1 ? COLOR_WINDOWTEXT : COLOR_BTNFACE);
  for (int i = 0; i < kCells; ++i) {
    const CRect cell = CellRect(client, i), box = MarkBox(client, i);
    dc.FillSolidRect(&cell, fill);
    dc.Draw3dRect(&cell, ::GetSysColor(COLOR_BTNSHADOW), ::GetSysColor(COLOR_BTNHIGHLIGHT));
    dc.Draw3dRect(&box, ::GetSysColor(COLOR_BTNSHADOW), ::GetSysColor(COLOR_BTNHIGHLIGHT));
    char number[16];
    std::snprintf(number, sizeof number, "%d", m_page * kCells + i + 1);
    dc.SetBkColor(fill);
    dc.TextOut(cell.left + 1, cell.top + 1, number, static_cast<int>(std::char_traits<char>::length(number)));
    CStylePiece* piece = PieceInCell(i);
    if (piece == nullptr) continue;
    PaintMarkBox(dc, box, piece->GetMatchMark(m_layerNumber));
    PaintPiece(dc, cell, *piece);
  }
}

void CPieceStrip::PaintPiece(CDC& dc, const CRect& cell, CStylePiece& piece) {
  CDC* held = m_painter.GetDC();
  m_painter.AttachDC(&dc);
  if (CMarkerWorkspace* ws = GetMarkerWorkspace()) m_painter.SetPalette(ws->GetPalette(), CMarkerWorkspace::kPaletteSize);
  CGridPoint main;
  piece.GetLayerMainGridPoint(m_layerNumber, &main);
  int16_t fx = 0, fy = 0;
  main.GetFlags(&fx, &fy);
  const bool mainMatched = fx == 1 || fy == 1;
  // Each piece is fitted to its own outline, so sizes can't be compared between cells. A matched
  // main point widens the window by 2 units on each side.
  const CBoundBox b = piece.GetOutlineBox();
  const float grow = mainMatched ? 2.0f : 0.0f;
  const WorldRect world{b.xmin - m_marginLow - grow, b.ymin - m_marginLow - grow, b.xmax + m_marginHigh + grow,
                        b.ymax + m_marginHigh + grow};
  const DeviceRect device{cell.left, cell.top, cell.right, cell.bottom};
  m_painter.SetMapping(0, &device, &world);
  DrawShapeList(m_painter, piece, 1);
  CPen red(PS_SOLID, 1, kRed);
  CPen* old = dc.SelectObject(&red);
  if (mainMatched) {
    FPoint at;
    main.GetPoint(&at);
    // Needs the mapping set above. The marks are drawn in pixels, so they keep their size whatever
    // the piece's scale.
    const CPoint c = WorldToDevice(&m_painter, at);
    const CPoint left(c.x - kMarkHalf, c.y), top(c.x, c.y - kMarkHalf), right(c.x + kMarkHalf, c.y),
        bottom(c.x, c.y + kMarkHalf);
    // LineTo leaves out its end pixel; going round in order, the next line's start fills it in.
    Line(dc, left, top);
    Line(dc, top, right);
    Line(dc, right, bottom);
    Line(dc, bottom, left);
  }
  if (const CGridPointList* extras = piece.GetLayerGridPointList(m_layerNumber)) {
    for (int k = 0; k < extras->GetSize(); ++k) {
      const CGridPoint* extra = extras->GetAt(k);
      if (extra == nullptr) continue;
      FPoint at;
      extra->GetPoint(&at);
      const CPoint c = WorldToDevice(&m_painter, at);
      // The extra 1 makes up for the omitted end pixel: around x = 100 the stroke covers 95 to
      // 105.
      Line(dc, CPoint(c.x - kMarkHalf, c.y - kMarkHalf), CPoint(c.x + kMarkHalf + 1, c.y + kMarkHalf + 1));
      Line(dc, CPoint(c.x - kMarkHalf, c.y + kMarkHalf), CPoint(c.x + kMarkHalf + 1, c.y - kMarkHalf - 1));
    }
  }
  // The red pen must leave the DC before it is destroyed at the end of the method.
  dc.SelectObject(old);
  m_painter.AttachDC(held);
}
