// CNotifyEdit: a single-line edit that tells its parent every change of its text, so
// that a dialog can follow what is typed: on each EN_UPDATE (reflected to the
// control) it sends WM_NOTIFYEDIT_CHANGED to its parent with lParam pointing to its
// whole text, valid only during that synchronous call. It takes every key itself;
// Enter does nothing (it neither closes the dialog nor reaches the default button).
#pragma once
#include "platform/ui/Controls.h"

inline constexpr UINT WM_NOTIFYEDIT_CHANGED = WM_USER + 601;

class CNotifyEdit : public CEdit {
  DECLARE_DYNAMIC(CNotifyEdit)
 public:
  UINT OnGetDlgCode();
  void OnUpdate();
  void OnKeyDown(UINT ch, UINT repeat, UINT flags);
  DECLARE_MESSAGE_MAP()
};
