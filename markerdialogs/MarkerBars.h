// The main frame's small dialog bars: the selected piece's figures (template 1129),
// the file quick-select bar (154) and the scale bar (160). Each is a modeless dialog,
// a child of the frame, created hidden; this holds their windows, ids and show and
// hide. What they show comes with the tools and commands that fill them.
#pragma once

#include "platform/ui/Dialog.h"

class CPlacedPiece;

// One bar: its template, created as a child of `parent`, not shown.
class CMarkerDialogBar : public CDialog {
 public:
  explicit CMarkerDialogBar(UINT templateId) : m_templateId(templateId) {}
  BOOL CreateBar(CWnd* parent) { return Create(m_templateId, parent); }
  UINT GetTemplateId() const { return m_templateId; }

 private:
  UINT m_templateId;
};

class CPieceInfoBar : public CMarkerDialogBar {
 public:
  static constexpr UINT kTemplate = 1129;
  static constexpr int kCaptionText = 40341;
  // Its value and label controls, in the order they are filled.
  static constexpr int kControls[18] = {2080, 2081, 2082, 2083, 2084, 2085, 2086, 2087, 2088,
                                        2089, 2090, 2091, 2092, 2093, 2094, 2095, 1007, 1008};
  CPieceInfoBar() : CMarkerDialogBar(kTemplate) {}

  // The piece's name, size, set, side, turn and flip, its style piece's angle, its
  // extent, right end and region box; null leaves every control empty.
  void ShowPiece(const CPlacedPiece* piece);
  // Every control emptied and the caption set.
  void Clear();

  void OnShowWindow(BOOL show, UINT status);
  DECLARE_MESSAGE_MAP()
};

// A numbered button per style of the marker, ten a page, with "<" and ">" between
// the pages; a click makes that style current. Its place and shown flag are kept in
// "$$PexaFileSet" (six words: 2 top, 3 left, 4 shown at start).
class CFileQuickBar : public CMarkerDialogBar {
 public:
  static constexpr UINT kTemplate = 154;
  static constexpr int kCaptionText = 40171;
  static constexpr int kPageSize = 10;
  static constexpr int kNumberButtons[kPageSize] = {1124, 1125, 1126, 1127, 1128, 1129, 1130, 1131, 1132, 1133};
  static constexpr int kPreviousButton = 1225, kNextButton = 1226;
  static constexpr const char* kSettingsFile = "$$PexaFileSet";
  static constexpr int kWordTop = 2, kWordLeft = 3, kWordShown = 4, kWords = 6;

  CFileQuickBar() : CMarkerDialogBar(kTemplate) {}
  // The bar from its template, hidden, on page 0, with its full width and the
  // workspace's style selector taken.
  BOOL CreateBar(CWnd* parent);
  // Laid out for `count` styles on the page shown; a page left without styles (a
  // marker with fewer of them) goes back to the last page that has some. 0 changes
  // nothing.
  void SetStyleCount(int count);
  int GetPage() const { return m_page; }
  int GetStyleCount() const { return m_styleCount; }
  int GetFullWidth() const { return m_fullWidth; }
  // The style index number button k (0..9) selects on the page shown.
  int StyleOfButton(int k) const { return m_page * kPageSize + k; }
  void PreviousPage();
  void NextPage();

  void OnNumber(UINT id);
  void OnShowWindow(BOOL show, UINT status);
  void OnClose();
  void OnCancel() override;
  void OnOK() override {}
  void OnMouseMove(UINT flags, CPoint point);
  DECLARE_MESSAGE_MAP()

 private:
  void Layout();
  void StoreWhereClosed();
  CFont m_font;
  int m_page = 0;
  int m_fullWidth = 0;
  int m_styleCount = 0;
  // The buttons' places in the template: left, top, width, height; number buttons,
  // then "<" and ">".
  CRect m_places[kPageSize + 2];
};

// The preview's output scale: an edit field and the button (and Enter) that applies
// it. Its place is kept in "$$PexaScaleSet" (two words: top, left).
class CScaleBar : public CMarkerDialogBar {
 public:
  static constexpr UINT kTemplate = 160;
  static constexpr int kEdit = 1008;
  static constexpr int kCaptionText = 40691, kApplyText = 40692;
  static constexpr const char* kSettingsFile = "$$PexaScaleSet";
  CScaleBar() : CMarkerDialogBar(kTemplate) {}
  BOOL CreateBar(CWnd* parent);
  // The scale a typed text gives: the number when it is a positive one, else
  // `previous` (a scale of 0 would show nothing).
  static float ParseScale(const char* text, float previous);

  void OnOK() override;
  void OnCancel() override {}
  void OnShowWindow(BOOL show, UINT status);
  DECLARE_MESSAGE_MAP()

 private:
  CFont m_font;
};
