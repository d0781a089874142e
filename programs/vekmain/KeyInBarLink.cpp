/*
 * Passes calls from the key-in bar and from the controller's steps on to the main frame, its bar
 * or its menu. The link keeps nothing but a reference to the frame, so each answer shows the
 * frame's state at that moment. Only the name dialog does work of its own, collecting typed names
 * into the caller's list.
 */
#include "programs/vekmain/KeyInBarLink.h"

#include "platform/ui/Menu.h"
#include "platform/ui/View.h"
#include "programs/vekmain/MainFrame.h"
#include "dialogs/system/KeyInTextDlg.h"

CEdit* CFrameKeyInLink::GetStatusInput() { return m_frame.m_inputEdit.m_hWnd != nullptr ? &m_frame.m_inputEdit : nullptr; }

CWnd* CFrameKeyInLink::GetKeyInTarget() { return m_frame.m_pKeyInTarget; }

void CFrameKeyInLink::SetKeyInTarget(CWnd* target) { m_frame.m_pKeyInTarget = target; }

void CFrameKeyInLink::FocusKeyInTarget() { m_frame.FocusInput(); }

// With no child window open ModuleOf answers kNone, so this is false.
bool CFrameKeyInLink::IsGradingWindowActive() { return m_frame.ModuleOf(m_frame.MDIGetActive()) == StudioModule::kGrading; }

CWnd* CFrameKeyInLink::GetActiveView() {
  CMDIChildWnd* child = m_frame.MDIGetActive();
  return child != nullptr ? child->GetActiveView() : nullptr;
}

// Sent, not posted: the command's handler has returned before this does.
void CFrameKeyInLink::RunCommand(UINT id) { m_frame.SendMessage(WM_COMMAND, id, 0); }

void CFrameKeyInLink::SetRunningCommand(int32_t command) { m_frame.m_keyInBar.SetGradingCommand(command); }

// The delay argument has no effect.
void CFrameKeyInLink::ShowBar(bool) { m_frame.ShowKeyInBar(); }

void CFrameKeyInLink::BeginRuleInput(int16_t step) { m_frame.m_keyInBar.BeginRuleInput(step); }

void CFrameKeyInLink::Measure(int16_t mode, const CGeoRef& first, const CGeoRef& second) {
  m_frame.m_keyInBar.Measure(mode, first, second);
}

void CFrameKeyInLink::Refresh() { m_frame.m_keyInBar.Refresh(); }

int16_t CFrameKeyInLink::ChosenVariant(uint16_t command) { return m_frame.m_keyInBar.ChosenVariant(command); }

void CFrameKeyInLink::CheckMenuItem(int32_t command) {
  if (HMENU menu = ::GetMenu(m_frame.m_hWnd)) ::CheckMenuItem(menu, static_cast<UINT>(command), MF_CHECKED);
}

bool CFrameKeyInLink::AskNames(int16_t mode, std::vector<MeasureName>* names) {
  CKeyInTextDlg dialog(&m_frame);
  dialog.SetMode(mode);
  if (dialog.DoModal() != IDOK) return false;
  // A caller without a list still learns that the dialog was confirmed.
  if (names == nullptr) return true;
  names->clear();
  // Mode 1 reads all kRows rows, another mode just the first.
  const int count = mode == 1 ? CKeyInTextDlg::kRows : 1;
  for (int k = 0; k < count; ++k) {
    CString name = dialog.m_texts[k];
    name.Trim();
    // A row in use without a text saves nothing under it.
    names->push_back(MeasureName{name, dialog.m_flags[k] == 1 && !name.IsEmpty()});
  }
  return true;
}
