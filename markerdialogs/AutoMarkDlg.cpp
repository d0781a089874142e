/*
 * Runs the marking job directly from OnOK and keeps the window responsive through the host
 * callbacks. PumpMessages dispatches waiting messages while OnOK is still on the stack, so a click
 * on Cancel reaches OnCancel in the middle of a run and raises the job's stop flag.
 */
#include "markerdialogs/AutoMarkDlg.h"

#include "markerviews/MarkerGlobals.h"
#include "markerviews/MarkerText.h"
#include "platform/ui/App.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Message.h"
#include "platform/ui/MessageDialog.h"

BOOL CAutoMarkDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  LOGFONT lf{};
  if (g_systemFont.GetSafeHandle() != nullptr) g_systemFont.GetLogFont(&lf);
  lf.lfHeight = kFontHeight;
  const bool haveFont = m_font.CreateFontIndirect(&lf) != FALSE;
  m_progress = GetDlgItem(kProgressBar);
  if (m_progress != nullptr) {
    // With a range of 0 to 100, SetProgress can pass its percentage on unchanged.
    m_progress->SendMessage(PBM_SETRANGE32, 0, 100);
    if (haveFont) m_progress->SetFont(&m_font);
  }
  // The menu text names the dialog; its accelerator mark has no place in a title.
  CString title = MarkerText(kTextTitle);
  const int mark = title.Find("(&");
  // "Name(&N)" becomes "Name"; a text that starts with the mark is kept whole instead of becoming
  // empty.
  if (mark > 0) title = title.Left(mark);
  SetWindowText(title.GetString());
  const struct {
    UINT id;
    int text;
  } buttons[] = {{IDOK, kTextOk}, {IDCANCEL, kTextCancel}};
  for (const auto& b : buttons) {
    CWnd* button = GetDlgItem(b.id);
    if (button == nullptr) continue;
    button->SetWindowText(MarkerText(b.text).GetString());
    if (haveFont) button->SetFont(&m_font);
  }
  return TRUE;
}

void CAutoMarkDlg::OnOK() {
  if (m_job != nullptr) {
    // The host must be set before Run and is cleared after both passes, because the job is not
    // owned and could otherwise keep a pointer to a dialog that is gone.
    m_job->host = this;
    m_job->Run();
    m_job->Compact();
    m_job->host = nullptr;
  }
  EndDialog(IDOK);
}

void CAutoMarkDlg::OnCancel() {
  if (m_job != nullptr) m_job->stop = 1;
  EndDialog(IDCANCEL);
}

void CAutoMarkDlg::SetProgress(int percent) {
  if (m_progress != nullptr) m_progress->SendMessage(PBM_SETPOS, static_cast<WPARAM>(percent));
}

void CAutoMarkDlg::PumpMessages() {
  MSG msg;
  while (::PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) {
    if (msg.message == WM_QUIT) {
      // The program is closing: stop, and leave the quit to the main loop.
      ::PostQuitMessage(static_cast<int>(msg.wParam));
      if (m_job != nullptr) m_job->stop = 1;
      // Leaving the loop is necessary: PeekMessage would fetch the reposted WM_QUIT again and
      // again.
      return;
    }
    if (AfxPreTranslateMessage(&msg)) continue;
    ::TranslateMessage(&msg);
    ::DispatchMessage(&msg);
  }
}

void CAutoMarkDlg::ShowMessage(const char* text) { AfxMessageBox(text); }
