// CReferenceWnd (dialog 168): the main frame's modeless window that holds a second
// pattern, the reference pattern, read from a ".pac" file and drawn fitted in its
// preview window (CPatternPreviewWnd on control 1098, where the reference grading
// commands take their picks). Six buttons start the reference
// grading commands 14802 to 14807; OK opens a pattern file, Cancel hides the window.
// Its screen position is kept in "$$14801" (two 32-bit integers: left, top).
#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "dialogs/grading/PatternPreviewWnd.h"
#include "platform/gdi/GdiObject.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Dialog.h"

class CDevicePainter;
class CPatternData;
class CStyleFile;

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
  CPatternPreviewWnd& GetDrawingWnd() { return m_drawing; }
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
  CPatternPreviewWnd m_drawing;
  CFont m_font;
  CRect m_rect;
  bool m_loaded = false;
  bool m_created = false;
  DECLARE_MESSAGE_MAP()
};
