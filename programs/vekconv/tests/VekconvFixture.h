// The import program started headless for a test: a private copy of the program
// folder, private settings and runtime folders, message boxes and file choices
// answered by the test. The program is closed at the end of the test.
#pragma once
#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "exchange/tests/DxfTestText.h"
#include "platform/sys/MessageBox.h"
#include "platform/ui/CommonDialogs.h"
#include "platform/ui/Display.h"
#include "platform/ui/Doc.h"
#include "platform/ui/Mdi.h"
#include "platform/ui/Message.h"
#include "platform/ui/Wnd.h"
#include "platform/ui/tests/DialogKit.h"
#include "programs/vekconv/ChildFrame.h"
#include "programs/vekconv/FileChoice.h"
#include "programs/vekconv/MainFrame.h"
#include "programs/vekconv/MivoApp.h"
#include "programs/vekconv/MivoDoc.h"
#include "programs/vekconv/MivoView.h"
#include "shell/HandOver.h"
#include "testkit/ScopedEnv.h"
#include "testkit/TempProgramFolder.h"

namespace vekconvtest {

// A small AAMA-free DXF file of two square pieces in one size, in centimetres.
inline std::string TwoPieceDxf() {
  DxfText t;
  t.Section("ENTITIES").Insert("F", 0, 0, 0).Insert("B", 40, 0, 0).EndSection();
  t.Section("BLOCKS").Block("F").Text("PIECE: Front", 3, 26, 1.5f, 0).Text("SIZE: M", 3, 24, 1, 0);
  t.Polyline(1, "1").Vertex(0, 0).Vertex(20, 0).Vertex(20, 30).Vertex(0, 30).Vertex(0, 0).SeqEnd().EndBlock();
  t.Block("B").Text("PIECE: Back", 3, 26, 1.5f, 0).Text("SIZE: M", 3, 24, 1, 0);
  t.Polyline(1, "1").Vertex(0, 0).Vertex(25, 0).Vertex(25, 30).Vertex(0, 30).Vertex(0, 0).SeqEnd().EndBlock();
  t.EndSection();
  return t.Eof();
}

// An AAMA file with its rule file: two pieces graded into the sizes S, M and L.
inline std::string GradedAama() {
  DxfText t;
  t.Section("ENTITIES").Insert("F", 0, 0, 0).Insert("B", 30, 0, 0).EndSection();
  t.Section("BLOCKS").Block("F").Text("PIECE: Front", 3, 26, 1.5f, 0).Text("SIZE: M", 3, 24, 1, 0);
  t.Polyline(1, "1").Vertex(0, 0).Vertex(20, 0).Vertex(20, 30).Vertex(0, 30).Vertex(0, 0).SeqEnd();
  t.Text("#1", 20, 0, 0.5f, 0).Text("#2", 20, 30, 0.5f, 0).EndBlock();
  t.Block("B").Text("PIECE: Back", 3, 26, 1.5f, 0).Text("SIZE: M", 3, 24, 1, 0);
  t.Polyline(1, "1").Vertex(0, 0).Vertex(25, 0).Vertex(25, 30).Vertex(12, 34).Vertex(0, 30).Vertex(0, 0).SeqEnd();
  t.Text("#2", 25, 30, 0.5f, 0).EndBlock().EndSection();
  return t.Eof();
}
inline std::string GradedAamaRules() {
  return "UNITS: METRIC\nNUMBER OF SIZES: 3\nSIZE LIST: S M L\nSAMPLE SIZE: M\n"
         "RULE: DELTA 1\n-1,0\n0,0\n1,0\nRULE: DELTA 2\n-1,-1.5\n0,0\n1,1.5\nEND\n";
}

class VekconvTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(m_folder.Ok());
    ASSERT_TRUE(m_private.Ok());
    m_config = std::make_unique<ScopedEnv>("XDG_CONFIG_HOME", m_private / "config");
    m_runtime = std::make_unique<ScopedEnv>("XDG_RUNTIME_DIR", m_private / "run");
    ASSERT_TRUE(m_private.Write("config/.keep", ""));
    ASSERT_TRUE(m_private.Write("run/.keep", ""));
    InitDisplay(DisplayKind::kHeadless);
    MessageBoxHook::Reset();
    MessageBoxHook::SetEcho(false);
    FileDialogHook::Reset();
    CommonDialogHook::Reset();
    // Import reads the DXF files of the tests in centimetres.
    std::string settings(26, '\0');
    settings[0] = 2;
    settings[2] = 1;                         // AAMA
    settings[4] = 1;                         // unit: cm
    const float ratio = 1.0f, angle = 15.0f;
    std::memcpy(&settings[8], &angle, 4);
    std::memcpy(&settings[12], &ratio, 4);
    ASSERT_TRUE(m_folder.Write("Par/$$DxfImport2.par", settings));
  }
  void TearDown() override {
    End();
    vekconv::SetImportFileChooser(nullptr);
    vekconv::SetExportFileChooser(nullptr);
    SetStudioStarter(nullptr);
    MessageBoxHook::Reset();
    MessageBoxHook::SetEcho(true);
    FileDialogHook::Reset();
    CommonDialogHook::Reset();
    ShutDownDisplay();
  }

  bool Start(std::vector<std::string> args = {}) {
    m_app = std::make_unique<CMivoApp>();
    m_app->m_programFolder = m_folder.Path().c_str();
    m_app->m_waitForFirstMs = 0;
    m_app->m_argv.clear();
    m_app->m_argv.emplace_back((m_folder / "vekconv").c_str());
    for (const std::string& a : args) m_app->m_argv.emplace_back(a.c_str());
    return m_app->InitInstance() != FALSE;
  }
  void End() {
    if (!m_app) return;
    if (vekconv::CMainFrame* f = Frame(); f != nullptr && f->m_hWnd != nullptr) f->DestroyWindow();
    Pump(0);
    m_app->ExitInstance();
    m_app.reset();
  }
  vekconv::CMainFrame* Frame() const { return m_app ? m_app->GetMainFrame() : nullptr; }

  // Every waiting message handled, as the program's loop would.
  static void Pump(int ms) {
    (void)ms;
    uitest::PumpDialogs();
  }

  // A command as the menu gives it to the main frame.
  void Command(UINT id) {
    Frame()->SendMessage(WM_COMMAND, id, 0);
    Pump(0);
  }
  // Whether the command's interface is enabled as the frame's update shows it.
  bool Enabled(UINT id) {
    struct Probe : CCmdUI {
      bool on = true;
      void Enable(BOOL e) override { on = e != FALSE; m_bEnableChanged = TRUE; }
    } probe;
    probe.m_nID = id;
    probe.DoUpdate(Frame(), TRUE);
    return probe.on;
  }

  // Import with the file given as the dialog's answer.
  CMivoDoc* Import(const std::string& path) {
    vekconv::SetImportFileChooser([path](CWnd*, CString* out) {
      *out = path.c_str();
      return true;
    });
    const size_t before = Documents().size();
    Command(vekconv::kCommandImport);
    const std::vector<CMivoDoc*> docs = Documents();
    return docs.size() > before ? docs.back() : nullptr;
  }
  std::string WriteFile(const std::string& name, const std::string& bytes) {
    EXPECT_TRUE(m_data.Write(name, bytes));
    return m_data / name;
  }
  // The graded coat as imported, its window sized to a client of the given size.
  CMivoDoc* ImportCoat() {
    WriteFile("coat.rul", GradedAamaRules());
    return Import(WriteFile("coat.dxf", GradedAama()));
  }
  std::vector<CMivoDoc*> Documents() const {
    std::vector<CMivoDoc*> docs;
    if (!m_app || m_app->GetTemplate() == nullptr) return docs;
    for (size_t i = 0; i < m_app->GetTemplate()->GetDocumentCount(); ++i)
      if (auto* d = dynamic_cast<CMivoDoc*>(m_app->GetTemplate()->GetDocument(i))) docs.push_back(d);
    return docs;
  }
  static CMivoView* ViewOf(CMivoDoc* doc) {
    return doc != nullptr && !doc->Views().empty() ? dynamic_cast<CMivoView*>(doc->Views().front()) : nullptr;
  }
  static vekconv::CChildFrame* FrameOf(CMivoDoc* doc) {
    CMivoView* view = ViewOf(doc);
    return view != nullptr ? dynamic_cast<vekconv::CChildFrame*>(view->GetParentFrame()) : nullptr;
  }
  static WorldRect Window(CMivoView* view) { return view->GetPainter().GetWorldWindow(); }
  static void Click(CWnd* w, UINT message, int x, int y, UINT flags = 0) {
    w->SendMessage(message, flags, MAKELPARAM(x, y));
  }
  static CString Read(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    const std::string s((std::istreambuf_iterator<char>(in)), {});
    return CString(s.c_str(), static_cast<int>(s.size()));
  }

  TempProgramFolder m_folder{TempProgramFolder::kDefaultFiles};
  TempProgramFolder m_private{TempProgramFolder::kEmpty};
  TempProgramFolder m_data{TempProgramFolder::kEmpty};
  std::unique_ptr<ScopedEnv> m_config, m_runtime;
  std::unique_ptr<CMivoApp> m_app;
};

}  // namespace vekconvtest
