// CMarkerCommandDriver: runs marker commands by id in the headless program, as the
// menu would, with each dialog they open answered from what the test gave for its
// template (a dialog without an answer is cancelled and counted), colour choosers
// from queued answers, and message boxes recorded. The marker afterwards, its saved
// bytes and the main view's pixels are there to read.
#pragma once
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "marker/MarkerFile.h"
#include "markerviews/MarkerGlobals.h"
#include "platform/sys/MessageBox.h"
#include "platform/ui/CommonDialogs.h"
#include "platform/ui/Dialog.h"
#include "platform/ui/DialogManager.h"
#include "platform/ui/Message.h"
#include "platform/ui/Picture.h"
#include "platform/ui/Window.h"
#include "programs/pexa/MainFrame.h"

namespace vk_pexa_test {

class CMarkerCommandDriver {
 public:
  using Reach = pexa::CMainFrame::Reach;

  explicit CMarkerCommandDriver(pexa::CMainFrame& frame) : m_frame(frame) { SetModalDialogHook(&Hook, this); }
  ~CMarkerCommandDriver() {
    SetModalDialogHook(nullptr, nullptr);
    CommonDialogHook::Reset();
  }
  CMarkerCommandDriver(const CMarkerCommandDriver&) = delete;
  CMarkerCommandDriver& operator=(const CMarkerCommandDriver&) = delete;

  // Dialog `templateId` runs `answer` when it opens (which ends it, usually with a
  // button); the answer stays for later openings.
  void AnswerDialog(UINT templateId, std::function<void(HWND)> answer) { m_answers[templateId] = std::move(answer); }
  // Dialog `templateId` ends with the button, after the controls got the texts.
  void AnswerDialog(UINT templateId, int button, std::map<int, std::string> texts = {}) {
    AnswerDialog(templateId, [button, texts](HWND dlg) {
      for (const auto& [id, text] : texts) ::SetDlgItemText(dlg, id, text.c_str());
      ::SendMessage(dlg, WM_COMMAND, static_cast<WPARAM>(button), 0);
    });
  }
  // Dialogs without an answer are cancelled quietly rather than failing the test.
  void CancelUnansweredDialogs() { m_cancelQuietly = true; }
  // The next colour chooser: OK with the colour and these custom colours, or Cancel.
  void ChooseColour(COLORREF colour, const std::vector<COLORREF>& custom) { CommonDialogHook::PushColor(colour, custom); }
  void CancelColourChooser() { CommonDialogHook::PushCancel(); }

  // The next message box ends with this button (else with OK).
  void AnswerMessageBox(int button) { m_boxAnswers.push_back(button); }

  // The command as the menu sends it; the messages it posted handled too.
  Reach Run(UINT id) {
    const Reach reach = m_frame.DispatchMarkerCommand(id);
    Pump();
    return reach;
  }

  // The templates of the dialogs shown, in order; the unanswered ones among them.
  const std::vector<UINT>& DialogsShown() const { return m_shown; }
  const std::vector<UINT>& Unanswered() const { return m_unanswered; }
  // The texts of the message boxes shown, in order.
  const std::vector<std::string>& MessageBoxes() const { return m_boxes; }

  // The marker as the file would hold it now.
  static std::string MarkerBytes(const std::string& path) {
    if (GetMarkerFile()->SaveFile(path.c_str()) != 0) return std::string();
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  // The main view as the display shows it, after waiting paints were done.
  std::vector<DWORD> ViewPixels() {
    Pump();
    int width = 0, height = 0;
    CWnd* view = m_frame.GetMainView();
    return view != nullptr ? GetWindowPixels(view->GetSafeHwnd(), &width, &height) : std::vector<DWORD>();
  }

  static void Pump() {
    MSG msg;
    while (::PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) {
      ::TranslateMessage(&msg);
      ::DispatchMessage(&msg);
    }
  }

 private:
  static void Hook(HWND dlg, void* self) {
    auto* d = static_cast<CMarkerCommandDriver*>(self);
    auto* dialog = dynamic_cast<CDialog*>(CWnd::FromHandlePermanent(dlg));
    if ((dialog == nullptr || dialog->m_nIDHelp == 0) && ::GetDlgItem(dlg, kMessageTextId) != nullptr) {
      char text[1024] = {};
      ::GetDlgItemText(dlg, kMessageTextId, text, sizeof text);
      d->m_boxes.emplace_back(text);
      int button = IDOK;
      if (!d->m_boxAnswers.empty()) {
        button = d->m_boxAnswers.front();
        d->m_boxAnswers.erase(d->m_boxAnswers.begin());
      }
      ::PostMessage(dlg, WM_COMMAND, static_cast<WPARAM>(button), 0);
      return;
    }
    const UINT id = dialog != nullptr ? dialog->m_nIDHelp : 0;
    d->m_shown.push_back(id);
    const auto it = d->m_answers.find(id);
    if (it == d->m_answers.end()) {
      d->m_unanswered.push_back(id);
      if (!d->m_cancelQuietly) ADD_FAILURE() << "dialog " << id << " opened without an answer";
      ::PostMessage(dlg, WM_COMMAND, IDCANCEL, 0);
      return;
    }
    const std::function<void(HWND)> answer = it->second;  // a copy: nested dialogs may add answers
    answer(dlg);
  }

  // The text control of the window layer's message box.
  static constexpr int kMessageTextId = 21;

  pexa::CMainFrame& m_frame;
  std::vector<int> m_boxAnswers;
  std::map<UINT, std::function<void(HWND)>> m_answers;
  std::vector<UINT> m_shown;
  std::vector<UINT> m_unanswered;
  std::vector<std::string> m_boxes;
  bool m_cancelQuietly = false;
};

}  // namespace vk_pexa_test
