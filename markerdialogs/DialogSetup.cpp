/*
 * Gathers the steps the marker dialogs share: dressing the window on opening, freeing the mouse,
 * keeping small settings as 16-bit words in the Par folder, and refusing a typed value. Both word
 * routines build their path through MarkerParPath and treat an empty path as failure.
 */
#include "markerdialogs/DialogSetup.h"

#include <vector>

#include "base/Folders.h"
#include "base/ParFile.h"
#include "markerdialogs/DialogFont.h"
#include "markerviews/MarkerGlobals.h"
#include "markerviews/MarkerPorts.h"
#include "markerviews/MarkerText.h"
#include "markerviews/MarkerWorkspace.h"
#include "platform/sys/MessageBox.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Wnd.h"

void SetUpMarkerDialog(CWnd* dlg, CFont& font, int height, int caption, const DialogText* texts, size_t count) {
  SetUpDialogTexts(*dlg, font, height, caption, texts, count);
}

void ReleaseViewCaptures() {
  HWND held = ::GetCapture();
  // GetCapture reports only windows of the calling thread; a capture held by a window other than
  // those tested below is left alone.
  if (held == nullptr) return;
  // The main view keeps the mouse while the pointer is over it, and a tool's dialog
  // opens over it: clicks on the dialog would go to the view.
  if (CMarkerViewPort* main = g_markerWorkspace.GetMainView()) {
    if (CWnd* view = main->GetPortWindow(); view != nullptr && held == view->m_hWnd) {
      ::ReleaseCapture();
      return;
    }
  }
  for (CWnd* bar : {g_markerWorkspace.GetAuxBar(), g_markerWorkspace.GetWaitingBar()}) {
    if (bar == nullptr || bar->m_hWnd == nullptr) continue;
    if (held == bar->m_hWnd || ::IsChild(bar->m_hWnd, held)) {
      ::ReleaseCapture();
      return;
    }
  }
}

void MarkerParPath(const char* name, char out[256]) {
  BuildFilePath(name, g_folders.Path(CDataFolders::kPar), ".par", out);
}

bool ReadMarkerParWords(const char* name, int16_t* words, int16_t count) {
  // Zeroed before the path is even built, so a caller that ignores the result still reads zeros.
  for (int16_t i = 0; i < count; ++i) words[i] = 0;
  char path[kPathBufferSize];
  MarkerParPath(name, path);
  return path[0] != '\0' && ReadWriteParFile(-1, path, nullptr, 0, nullptr, 0, 0, words, count) == 0;
}

bool WriteMarkerParWords(const char* name, const int16_t* words, int16_t count) {
  char path[kPathBufferSize];
  MarkerParPath(name, path);
  // The routine that reads also writes and takes a plain pointer, so it gets a copy and the
  // caller's const words stay untouched.
  std::vector<int16_t> copy(words, words + count);
  return path[0] != '\0' && ReadWriteParFile(-2, path, nullptr, 0, nullptr, 0, 0, copy.data(), count) == 0;
}

bool RefuseTypedValue(CWnd* dlg, int control, int text, const char* first, const char* second) {
  CString message;
  // Both ends are passed whatever the text; one with a single %s uses the first and ignores the
  // second.
  message.Format(MarkerText(text).GetString(), first, second);
  AfxMessageBox(message.GetString(), MB_OK | MB_ICONEXCLAMATION);
  if (dlg != nullptr)
    if (CWnd* edit = dlg->GetDlgItem(control)) {
      edit->SetFocus();
      edit->SendMessage(EM_SETSEL, 0, -1);
    }
  return false;
}
