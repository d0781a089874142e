/*
 * Finds a command's text number in m_prompts and cuts the program's text into its status line and
 * tool tip parts. Both parts come from PromptPart, so they always agree on where the text is
 * split.
 */
#include "shell/ShellMainFrame.h"

#include <algorithm>
#include <cstring>

#include "platform/ui/Menu.h"
#include "platform/ui/Message.h"
#include "platform/ui/ToolBar.h"

IMPLEMENT_DYNAMIC(CShellMainFrame, CMDIFrameWnd)

CString CShellMainFrame::PromptPart(const CString& text, bool tip) {
  const int escaped = text.Find("\\n");
  const int broken = text.Find('\n');
  int at = escaped, width = 2;
  // The separator that comes first wins, and width is what the tip skips: two characters for the
  // written pair, one for a line break.
  if (broken >= 0 && (escaped < 0 || broken < escaped)) at = broken, width = 1;
  if (at < 0) return text;
  return tip ? text.Mid(at + width) : text.Left(at);
}

void CShellMainFrame::GetMessageString(UINT id, CString& message) const {
  // The idle text is used whole, without a split.
  if (id == AFX_IDS_IDLEMESSAGE) {
    message = PromptText(IdlePromptText());
    return;
  }
  const auto it = m_prompts.find(id);
  if (it == m_prompts.end()) {
    CMDIFrameWnd::GetMessageString(id, message);
    return;
  }
  message = PromptPart(PromptText(static_cast<int>(it->second)), false);
}

bool CShellMainFrame::GetCommandTip(UINT id, CString& tip) const {
  const auto it = m_prompts.find(id);
  if (it == m_prompts.end()) return false;
  tip = PromptPart(PromptText(static_cast<int>(it->second)), true);
  return true;
}

BOOL CShellMainFrame::OnToolTipText(UINT, NMHDR* nm, LRESULT* result) {
  auto* tt = reinterpret_cast<TOOLTIPTEXTA*>(nm);
  CString tip;
  GetCommandTip(static_cast<UINT>(nm->idFrom), tip);
  // A longer tip is cut to leave room for the terminator; a command without a prompt gives an
  // empty tip.
  const size_t n = std::min(static_cast<size_t>(tip.GetLength()), static_cast<size_t>(kMaxTipChars));
  std::memcpy(tt->szText, tip.GetString(), n);
  tt->szText[n] = '\0';
  tt->lpszText = tt->szText;
  if (result != nullptr) *result = 0;
  return TRUE;
}
