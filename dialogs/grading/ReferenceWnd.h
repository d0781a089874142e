// CReferenceWnd (dialog 168): the main frame's modeless window that holds a second
// pattern, the reference pattern, read from a ".pac" file and drawn fitted in its
// drawing window (CDrawingWnd on control 1098). Six buttons start the reference
// grading commands 14802 to 14807; OK opens a pattern file, Cancel hides the window.
// Its screen position is kept in "$$14801" (two 32-bit integers: left, top).
#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "draw/ViewTransform.h"
#include "platform/gdi/GdiObject.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Dialog.h"

class CDevicePainter;
class CPatternData;
class CStyleFile;

// The pattern drawing control: a pattern drawn through a view whose world window the
// wheel zooms about the pointer and a left drag pans (centimetres, y up). While a
// reference command (14803, 14804, 14806, 14807) runs, a left click is a pick of the
// design controller in this pattern instead.
class CDrawingWnd : public CWnd {
 public:
  CDrawingWnd();
  ~CDrawingWnd() override;
  void SetPattern(CPatternData* pattern) { m_pattern = pattern; }
  CPatternData* GetPattern() const { return m_pattern; }
  // The pattern's box widened by 10 on every side (0, 0, 160, 120 without
  // elements) mapped onto the client rectangle; the mapped window becomes current.
  void FitView();
  const WorldRect& GetWorldWindow() const { return m_world; }
  CDevicePainter& GetPainter() { return *m_painter; }

  void OnPaint();
  BOOL OnEraseBkgnd(CDC* dc);
  void OnLButtonDown(UINT flags, CPoint p);
  void OnLButtonUp(UINT flags, CPoint p);
  void OnMouseMove(UINT flags, CPoint p);
  BOOL OnMouseWheel(UINT flags, short delta, CPoint p);

 private:
  void DeviceToWorld(CPoint p, float* x, float* y) const;
  CPatternData* m_pattern = nullptr;
  std::unique_ptr<CDevicePainter> m_painter;
  WorldRect m_world{0, 0, 160, 120};
  bool m_dragging = false;
  CPoint m_dragFrom;
  DECLARE_MESSAGE_MAP()
};

class CReferenceWnd : public CDialog {
  DECLARE_DYNAMIC(CReferenceWnd)
 public:
  static constexpr UINT IDD = 168;
  enum : int { kDrawing = 1098, kFirstButton = 1225 };
  static constexpr int kButtons = 6;
  static constexpr int32_t kFirstCommand = 14802;

  CReferenceWnd();
  ~CReferenceWnd() override;

  // Creates the hidden window from its template over `parent`; the rectangle gives
  // the size (and the default place). 1 done, 0 when the window could not be made.
  int Create(const RECT& rect, CWnd* parent);
  CStyleFile& GetReferencePattern() { return *m_reference; }
  bool HasPattern() const { return m_loaded; }
  CDrawingWnd& GetDrawingWnd() { return m_drawing; }
  const CRect& GetWindowRectangle() const { return m_rect; }
  // Opens `path` (".pac" appended when missing) as the reference pattern: 0 done,
  // 1 missing or not accessible (the pattern kept), 2 not opened, 3 not a pattern
  // (both leave the pattern empty). The messages as OK shows them.
  int OpenReferencePattern(const std::string& chosen);
  static std::string PositionFile();

  void OnShowWindow(BOOL show, UINT status);
  void OnOK() override;
  void OnCancel() override;
  void OnCommandButton(UINT id);

 private:
  void Layout();
  void StorePosition();
  std::unique_ptr<CStyleFile> m_reference;
  CDrawingWnd m_drawing;
  CFont m_font;
  CRect m_rect;
  bool m_loaded = false;
  bool m_created = false;
  DECLARE_MESSAGE_MAP()
};
