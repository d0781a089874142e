// CFoldLineDlg (5640): the element about which a style piece is unfolded. The dialog
// shows copies of the piece's style pieces of every size in its preview
// (CFoldLineView), lets the user zoom and click a line, and on OK writes the chosen
// element into every size's style piece (its fold element, the outline setting):
// minus the element's number when every size unfolded about it, the number itself
// for a free choice without unfolding, 0 for none.
//
// Use: construct, SetPieces with the caller's list and the clicked piece (or its
// number), DoModal. The originals are the caller's; the copies are the dialog's.
#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "base/BoundBox.h"
#include "base/FPoint.h"
#include "draw/DevicePainter.h"
#include "markerdialogs/MarkerButtons.h"
#include "platform/gdi/GdiObject.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Dialog.h"

class CFoldLineDlg;
class CShape;
class CStylePiece;
class CStylePieceList;

// The world window of the copies' union box (x -50..50 and y -40..40 when there is
// none) grown by a tenth of its width and height on every side; the full extent is
// 1.1 times the union's width and height.
void FoldLineFitWindow(const CBoundBox* unionBox, WorldRect* window, float* extentWidth, float* extentHeight);
// Zoom out: the fitted window when `window` is already wider and higher than half the
// extent (true), else `window` grown by half its width and height on each side.
bool FoldLineZoomOut(WorldRect* window, float extentWidth, float extentHeight);
// The distance of p from the line through the shape's first two points; false when
// the shape has no two distinct points.
bool DistanceToShapeLine(const CShape& shape, const FPoint& p, float* out);

class CFoldLineView : public CWnd {
 public:
  static constexpr int kZoomCursor = 101;
  static constexpr int kHighlightColour = 3;

  CFoldLineView();
  ~CFoldLineView() override;
  BOOL CreateAt(CFoldLineDlg* dlg, const CRect& rect, UINT id);

  void Fit();
  void ZoomOut();
  void StartZoomBox();
  bool InZoomBox() const { return m_zoomMode; }
  int GetZoomState() const { return m_zoomState; }
  const WorldRect& GetWindow() const { return m_window; }
  float ExtentWidth() const { return m_extentWidth; }
  float ExtentHeight() const { return m_extentHeight; }
  void SetWindow(const WorldRect& w) {
    m_window = w;
    Remap();
  }
  // The mapping of the window onto the client area as it is now.
  void Remap();

  FPoint ToWorld(CPoint device) const;
  CPoint ToDevice(const FPoint& world) const;
  // Paints the first copy into `dc` over `client` (what WM_PAINT does).
  void Paint(CDC& dc, const CRect& client);

  void OnPaint();
  BOOL OnEraseBkgnd(CDC*) { return TRUE; }
  void OnLButtonDown(UINT flags, CPoint point);
  void OnMouseMove(UINT flags, CPoint point);

 protected:
  DECLARE_MESSAGE_MAP()

 private:
  void Map(const CRect& client);
  void ShowCursorKind() const;

  CFoldLineDlg* m_dlg = nullptr;
  CDevicePainter m_painter;
  WorldRect m_window{-60, -48, 60, 48};
  float m_extentWidth = 110, m_extentHeight = 88;
  bool m_zoomMode = false;
  int m_zoomState = 0;  // 0 idle, 1 started, 2 dragging
  CPoint m_zoomFrom, m_zoomTo;
};

class CFoldLineDlg : public CDialog {
 public:
  static constexpr UINT IDD = 5640;
  static constexpr int kFontHeight = 12;
  static constexpr int kPreview = 1033, kZoomBox = 1017, kZoomOut = 1018, kFit = 1019, kRedraw = 1020;
  static constexpr int kFreeChoice = 2029, kClear = 1225;
  static constexpr int kCaption = 40331, kTextClear = 40332, kTextFreeChoice = 40333;

  explicit CFoldLineDlg(CWnd* parent = nullptr);
  ~CFoldLineDlg() override;

  // The style pieces of `list` with that piece number become the originals, each
  // with a copy (unfolded when its fold element is negative; 0 when that fails).
  void SetPieces(const CStylePieceList& list, int32_t pieceNumber);
  // The same for the piece number of `clicked` (the grid's column piece).
  void SetPieces(const CStylePieceList& list, const CStylePiece& clicked);

  BOOL OnInitDialog() override;
  void OnOK() override;
  void OnCancel() override;

  // A press in the preview outside the zoom box at a world point: the pick.
  void Pick(const FPoint& w);
  // Delete the copies and make them again from the originals, not unfolded.
  void Clear();
  void FitView();

  int GetCopyCount() const { return static_cast<int>(m_copies.size()); }
  CStylePiece* GetCopy(int i) const { return m_copies[static_cast<size_t>(i)].get(); }
  CStylePiece* FirstCopy() const { return m_copies.empty() ? nullptr : m_copies.front().get(); }
  CBoundBox UnionBox(bool* any) const;
  bool FreeChoice() const { return m_freeChoice; }
  CFoldLineView& View() { return m_view; }

 protected:
  void OnZoomBox();
  void OnZoomOut();
  void OnFit();
  void OnRedraw();
  void OnFreeChoice();
  void OnClear();
  DECLARE_MESSAGE_MAP()

 private:
  void MakeCopies(bool unfold);

  std::vector<CStylePiece*> m_originals;  // the caller's
  std::vector<std::unique_ptr<CStylePiece>> m_copies;
  bool m_freeChoice = false;
  CFoldLineView m_view;
  CBitmapButtonEx m_buttons[4];
  CFont m_font;
};
