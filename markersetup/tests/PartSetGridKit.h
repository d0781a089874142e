// What the piece set-up grid's tests share: small styles built in code (rectangular
// pieces of falling area, so that the columns keep the pieces' order), a host window
// holding the grid with its edit, scroll bars and shrink check box as the set-up
// dialog does, and the texts of a painted cell read back through a recording device.
#pragma once
#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "base/ElementKinds.h"
#include "marker/MarkerFile.h"
#include "marker/MarkerStyle.h"
#include "marker/StylePiece.h"
#include "markersetup/PartSetGrid.h"
#include "markersetup/tests/FabricDialogKit.h"
#include "markerviews/MarkerGlobals.h"
#include "pattern/Shape.h"
#include "platform/gdi/DC.h"
#include "platform/gdi/DrawDevice.h"
#include "platform/ui/Message.h"

namespace gridtest {

inline std::string Numbered(const char* stem, int n) {
  char text[32];
  std::snprintf(text, sizeof text, "%s%02d", stem, n);
  return text;
}

inline void AddLine(CStylePiece& piece, int32_t id, FPoint a, FPoint b) {
  auto shape = std::make_unique<CShape>();
  const float points[4] = {a.x, a.y, b.x, b.y};
  shape->SetGeometry(kGeomLine, points, nullptr);
  shape->m_id = id;
  piece.AddShape(std::move(shape));
}

// A w x h rectangle (its edges lines 1..4) as the style piece of piece and size.
inline std::unique_ptr<CStylePiece> Rectangle(int32_t piece, int32_t size, float w, float h) {
  auto p = std::make_unique<CStylePiece>();
  CPieceKey key;
  key.Set(1, piece, size, 1);
  p->SetKey(key);
  p->SetName(CString(Numbered("Pc", piece).c_str()));
  const FPoint c[5] = {{0, 0}, {w, 0}, {w, h}, {0, h}, {0, 0}};
  for (int i = 0; i < 4; ++i) AddLine(*p, i + 1, c[i], c[i + 1]);
  p->SetOutline(5, c);
  p->SetUsed(true);
  return p;
}

// A style of `pieces` pieces in `sizes` sizes ("Sz01"...); piece p is a rectangle of
// 40 - p by 20 (so the first piece is the largest). Every piece has the counts 1 and
// 1 in layer 1; every size one normal set there.
inline std::unique_ptr<CMarkerStyle> MakeStyle(int pieces, int sizes, bool counts = true) {
  auto style = std::make_unique<CMarkerStyle>();
  style->SetStyleNumber(1);
  std::vector<CString> names;
  for (int s = 1; s <= sizes; ++s) names.emplace_back(Numbered("Sz", s).c_str());
  style->SetSizeNames(names);
  for (int p = 1; p <= pieces; ++p)
    for (int s = 1; s <= sizes; ++s) {
      auto piece = Rectangle(p, s, 40.0f - static_cast<float>(p), 20.0f);
      if (counts) piece->SetLayerQuantity(1, 1, 1);
      style->AddPiece(std::move(piece));
    }
  if (counts) {
    const std::vector<int32_t> ones(static_cast<size_t>(sizes), 1), normal(static_cast<size_t>(sizes), 0);
    style->SetLayerSets(1, ones.data(), 1, normal.data());
  }
  return style;
}

inline CStylePiece* PieceOf(const CMarkerStyle& style, int piece, int size) {
  return style.GetPieces().FindBySizeAndPiece(size, piece);
}

// The set-up dialog's part: the grid, its edit, the scroll bars and the shrink box;
// the edit's end message commits the edit.
class GridHost : public CWnd {
 public:
  bool Open(int w, int h) {
    if (!CreateEx(0, nullptr, "grid host", WS_POPUP | WS_VISIBLE, CRect(0, 0, w + 40, h + 40), nullptr, 0))
      return false;
    if (!grid.Create("", WS_CHILD | WS_VISIBLE, CRect(0, 0, w, h), this, 2050)) return false;
    if (!edit.Create(WS_CHILD | ES_AUTOHSCROLL, CRect(0, 0, 20, 20), this, 2058)) return false;
    if (!vBar.Create(WS_CHILD | WS_VISIBLE | SBS_VERT, CRect(0, 0, 16, 100), this, 2057)) return false;
    if (!hBar.Create(WS_CHILD | WS_VISIBLE | SBS_HORZ, CRect(0, 0, 100, 16), this, 2056)) return false;
    if (!shrinkBox.Create("Divide", WS_CHILD | WS_VISIBLE | BS_AUTOCHECKBOX, CRect(0, 0, 60, 16), this, 2029))
      return false;
    edit.ShowWindow(SW_HIDE);
    grid.SetEdit(&edit);
    grid.SetScrollBars(&vBar, &hBar);
    grid.SetShrinkBox(&shrinkBox);
    LayOut();
    return true;
  }
  void LayOut() {
    CRect v, h;
    grid.Layout(&v, &h);
    vBar.MoveWindow(&v);
    hBar.MoveWindow(&h);
  }
  ~GridHost() override {
    if (m_hWnd) DestroyWindow();
  }
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    if (message == kEditDoneMessage) {
      grid.CommitEdit();
      return 0;
    }
    return CWnd::WindowProc(message, wParam, lParam);
  }

  CPexaPartSetGrid grid;
  CPartSetEdit edit;
  CScrollBar vBar, hBar;
  CButton shrinkBox;
};

inline void Pump() {
  MSG msg;
  while (::PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) {
    ::TranslateMessage(&msg);
    ::DispatchMessage(&msg);
  }
}

// The texts the grid paints into the cell at a grid point (each DrawText or TextOut
// whose rectangle's centre or start lies in the cell), joined by "|".
inline std::string TextsAt(CPexaPartSetGrid& grid, const CRect& cell) {
  auto device = std::make_shared<CRecordingDevice>(2000, 1500);
  CDC dc(device);
  grid.Paint(dc);
  std::string out;
  for (const SRecordedCall& call : device->Calls()) {
    CPoint at;
    if (call.name == "DrawText" && call.args.size() >= 4)
      at = CPoint(static_cast<int>((call.args[0] + call.args[2]) / 2),
                  static_cast<int>((call.args[1] + call.args[3]) / 2));
    else if (call.name == "TextOut" && call.args.size() >= 2)
      at = CPoint(static_cast<int>(call.args[0]), static_cast<int>(call.args[1]));
    else
      continue;
    if (!cell.PtInRect(at) || call.text.empty()) continue;
    if (!out.empty()) out += "|";
    out += call.text;
  }
  return out;
}

// A grid client size of `columns` visible columns and `rows` visible rows with
// `extra` rows below the body (9 with every optional row shown).
inline CSize GridSize(int columns, int rows, int extra = 9) {
  return CSize(CPexaPartSetGrid::kHalfColumn * (2 * columns + 5) + 10,
               CPexaPartSetGrid::kRowHeight * (rows + extra + 3) + 5);
}

class PartSetGridTest : public FabricDialogTest {
 protected:
  void SetUp() override {
    FabricDialogTest::SetUp();
    GetMarkerFile()->Reset();
    GetMarkerFile()->CreateLayers(50, 120.0f, 1000.0f);
  }
  void TearDown() override {
    host.reset();
    style.reset();
    GetMarkerFile()->Reset();
    FabricDialogTest::TearDown();
  }
  // Opens the host with a grid of the given visible columns and rows and loads `s`.
  void Show(std::unique_ptr<CMarkerStyle> s, int columns = 4, int rows = 4) {
    style = std::move(s);
    host = std::make_unique<GridHost>();
    const CSize size = GridSize(columns, rows);
    ASSERT_TRUE(host->Open(size.cx, size.cy));
    Grid().SetStyle(style.get());
    host->LayOut();
  }
  CPexaPartSetGrid& Grid() { return host->grid; }
  // The centre of a cell of a band: visible column c (0-based, -1 for the set counts)
  // and visible row r of the body, half-column k (1 or 2).
  CPoint BodyPoint(int c, int r, int k) {
    const CRect body = Grid().RegionRect(CPexaPartSetGrid::kBody);
    const int hc = Grid().GetHalfColumn(), rh = Grid().GetRowHeightPixels();
    const int x = c >= 0 ? body.left + c * 2 * hc + (k - 1) * hc + hc / 2
                         : Grid().RegionRect(CPexaPartSetGrid::kSetCounts).left + (k - 1) * hc + hc / 2;
    return CPoint(x, body.top + r * rh + rh / 2);
  }
  CPoint RowPoint(int region, int c, int line = 1, int k = 1) {
    const CRect band = Grid().RegionRect(region);
    const int hc = Grid().GetHalfColumn(), rh = Grid().GetRowHeightPixels();
    return CPoint(Grid().RegionRect(CPexaPartSetGrid::kBody).left + c * 2 * hc + (k - 1) * hc + hc / 2,
                  band.top + (line - 1) * rh + rh / 2);
  }
  CPoint SizeNamePoint(int r) {
    const CRect band = Grid().RegionRect(CPexaPartSetGrid::kSizeNames);
    return CPoint(band.left + 10, band.top + r * Grid().GetRowHeightPixels() + 5);
  }
  CPoint HeaderPoint(int c) {
    const CRect band = Grid().RegionRect(CPexaPartSetGrid::kColumnHeaders);
    return CPoint(band.left + c * 2 * Grid().GetHalfColumn() + 10, band.top + 10);
  }
  void Press(CPoint p, UINT flags = 0) { Grid().OnLButtonDown(flags, p.x, p.y); }
  void RightPress(CPoint p) { Grid().OnRButtonDown(0, p.x, p.y); }
  // Starts an edit at p, types the text and stores it.
  void Type(CPoint p, const char* text) {
    Press(p);
    ASSERT_TRUE(Grid().IsEditing()) << "no edit at " << p.x << "," << p.y;
    host->edit.SetWindowText(text);
    Grid().CommitEdit();
  }

  std::unique_ptr<CMarkerStyle> style;
  std::unique_ptr<GridHost> host;
};

}  // namespace gridtest
