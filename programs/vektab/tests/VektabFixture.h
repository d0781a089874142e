// The digitizer program started headless for a test: a private copy of the program
// folder, private settings and runtime folders, message boxes and file dialogs
// answered by the test. The program is closed at the end of the test.
#pragma once
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "digitizer/DigiFrame.h"
#include "digitizer/DigiDoc.h"
#include "digitizer/DigiParFiles.h"
#include "digitizer/DigiView.h"
#include "pattern/PieceTable.h"
#include "platform/sys/MessageBox.h"
#include "platform/sys/Profile.h"
#include "platform/ui/CommonDialogs.h"
#include "platform/ui/Display.h"
#include "platform/ui/Doc.h"
#include "platform/ui/Mdi.h"
#include "platform/ui/Message.h"
#include "platform/ui/Wnd.h"
#include "platform/ui/tests/DialogKit.h"
#include "programs/vektab/DigiApp.h"
#include "programs/vektab/MainFrame.h"
#include "shell/HandOver.h"
#include "testkit/ScopedEnv.h"
#include "testkit/TempProgramFolder.h"

namespace vektabtest {

// Hosts the digitizer program in the test process on a headless display, with its folders and
// settings kept apart from the user's. SetUp prepares the environment, the display and the hooks
// but starts nothing; a test writes the files it needs, calls Start, and may call End and Start
// again. The helpers reach the frame, document, view and document window by walking from m_app,
// and most return null when a link is absent. Size borrows its name pointer, so the text must
// outlive the call that uses it.
struct Size {
  const char* name;
  uint32_t colour;
};

// A size table of these sizes, the base one at `base`.
inline SSizeTable Sizes(const std::vector<Size>& sizes, int base) {
  SSizeTable table;
  // Rows past the given sizes get an empty name, which is where the reader stops counting.
  for (auto& row : table.rows) row = SSizeRow{"", 0};
  table.baseRow = base;
  // There must be no more sizes than the table has rows.
  for (size_t i = 0; i < sizes.size(); ++i) table.rows[i] = SSizeRow{sizes[i].name, sizes[i].colour};
  return table;
}

class VektabTest : public ::testing::Test {
 protected:
  // A derived fixture calls this first: Start relies on the private folders, the headless display
  // and the emptied hooks.
  void SetUp() override {
    ASSERT_TRUE(m_folder.Ok());
    ASSERT_TRUE(m_private.Ok());
    m_config = std::make_unique<ScopedEnv>("XDG_CONFIG_HOME", m_private / "config");
    m_runtime = std::make_unique<ScopedEnv>("XDG_RUNTIME_DIR", m_private / "run");
    // With a file in each, both folders exist before the program looks for them.
    ASSERT_TRUE(m_private.Write("config/.keep", ""));
    ASSERT_TRUE(m_private.Write("run/.keep", ""));
    InitDisplay(DisplayKind::kHeadless);
    MessageBoxHook::Reset();
    MessageBoxHook::SetEcho(false);
    FileDialogHook::Reset();
    CommonDialogHook::Reset();
  }
  // The program is closed while the display and the hooks still stand; the display goes last.
  void TearDown() override {
    End();
    SetStudioStarter(nullptr);
    MessageBoxHook::Reset();
    MessageBoxHook::SetEcho(true);
    FileDialogHook::Reset();
    CommonDialogHook::Reset();
    ShutDownDisplay();
  }

  void WriteSizes(const std::vector<Size>& sizes, int base) {
    ASSERT_EQ(SaveSizeTable((m_folder / "Par").c_str(), Sizes(sizes, base)), 0);
  }

  // The arguments follow the program's path in m_argv, so a file named here is opened as from a
  // command line. False means that the start-up refused.
  bool Start(std::vector<std::string> args = {}) {
    m_app = std::make_unique<CDigiApp>();
    m_app->m_programFolder = m_folder.Path().c_str();
    m_app->m_waitForFirstMs = 0;
    m_app->m_argv.clear();
    m_app->m_argv.emplace_back((m_folder / "vektab").c_str());
    for (const std::string& a : args) m_app->m_argv.emplace_back(a.c_str());
    return m_app->InitInstance() != FALSE;
  }
  // Does nothing when no program runs, so TearDown may follow a test that has already called it.
  void End() {
    if (!m_app) return;
    // The program may have closed its own frame by now; then only the clean-up below is left.
    if (vektab::CMainFrame* f = Frame(); f != nullptr && f->m_hWnd != nullptr) {
      // Nothing asks at the end of a test.
      if (CDigiDoc* d = Doc()) d->m_changed = 0;
      f->DestroyWindow();
    }
    Pump();
    m_app->ExitInstance();
    m_app.reset();
  }
  vektab::CMainFrame* Frame() const { return m_app ? m_app->GetMainFrame() : nullptr; }
  static void Pump() { uitest::PumpDialogs(); }

  void Command(UINT id) {
    Frame()->SendMessage(WM_COMMAND, id, 0);
    Pump();
  }
  // A command as the active document window routes it (view, document, frames).
  void ViewCommand(UINT id) {
    // With no document window open, the main frame gets the command itself.
    if (CMDIChildWnd* child = Frame()->MDIGetActive()) child->SendMessage(WM_COMMAND, id, 0);
    else Frame()->SendMessage(WM_COMMAND, id, 0);
    Pump();
  }
  // The check mark the frame's update gives the command.
  int Check(UINT id) {
    struct Probe : CCmdUI {
      // Stays -1 when no handler sets a check, which tells "not handled" from "unchecked".
      int check = -1;
      void SetCheck(int c) override { check = c; }
    } probe;
    probe.m_nID = id;
    probe.DoUpdate(Frame(), TRUE);
    return probe.check;
  }

  std::vector<CDigiDoc*> Documents() const {
    std::vector<CDigiDoc*> docs;
    if (!m_app || m_app->GetTemplate() == nullptr) return docs;
    for (size_t i = 0; i < m_app->GetTemplate()->GetDocumentCount(); ++i)
      if (auto* d = dynamic_cast<CDigiDoc*>(m_app->GetTemplate()->GetDocument(i))) docs.push_back(d);
    return docs;
  }
  // The last document in the template's list, or null when none is open.
  CDigiDoc* Doc() const {
    const auto docs = Documents();
    return docs.empty() ? nullptr : docs.back();
  }
  CDigiView* View() const {
    CDigiDoc* d = Doc();
    return d != nullptr && !d->Views().empty() ? dynamic_cast<CDigiView*>(d->Views().front()) : nullptr;
  }
  CDigiFrame* ChildFrame() const {
    CDigiView* v = View();
    return v != nullptr ? dynamic_cast<CDigiFrame*>(v->GetParentFrame()) : nullptr;
  }
  std::string Ini(const char* key) const {
    char value[300] = {};
    GetPrivateProfileString("VekDigit", key, "<none>", value, sizeof value, (m_folder / "Main.ini").c_str());
    return value;
  }
  static WorldRect Window(CDigiView* view) { return view->GetPainter().GetWorldWindow(); }

  TempProgramFolder m_folder{TempProgramFolder::kDefaultFiles};
  TempProgramFolder m_private{TempProgramFolder::kEmpty};
  TempProgramFolder m_data{TempProgramFolder::kEmpty};
  // Declared after the folders and so destroyed before them: the variables are put back while the
  // folders they name still exist.
  std::unique_ptr<ScopedEnv> m_config, m_runtime;
  std::unique_ptr<CDigiApp> m_app;
};

}  // namespace vektabtest
