// The main frame's small dialog bars: the selected piece's figures (template 1129),
// the file quick-select bar (154) and the scale bar (160). Each is a modeless dialog,
// a child of the frame, created hidden; this holds their windows, ids and show and
// hide. What they show comes with the tools and commands that fill them.
#pragma once

#include "platform/ui/Dialog.h"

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
  CPieceInfoBar() : CMarkerDialogBar(kTemplate) {}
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
