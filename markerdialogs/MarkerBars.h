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

class CFileQuickBar : public CMarkerDialogBar {
 public:
  static constexpr UINT kTemplate = 154;
  CFileQuickBar() : CMarkerDialogBar(kTemplate) {}
};

class CScaleBar : public CMarkerDialogBar {
 public:
  static constexpr UINT kTemplate = 160;
  CScaleBar() : CMarkerDialogBar(kTemplate) {}
};
