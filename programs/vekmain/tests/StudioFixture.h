// The studio started headless for a test: a private program folder, settings folder
// and runtime folder, the message boxes and common dialogs answered by the test; the
// studio is closed and ended at the end of the test.
#pragma once
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "base/SysAttr.h"
#include "platform/sys/MessageBox.h"
#include "platform/ui/CommonDialogs.h"
#include "platform/ui/Display.h"
#include "programs/vekmain/MainFrame.h"
#include "programs/vekmain/VekApp.h"
#include "studio/StyleFile.h"
#include "studio/VekDoc.h"
#include "studio/VekView.h"
#include "testkit/ScopedEnv.h"
#include "testkit/TempProgramFolder.h"

namespace vk_studio_test {
namespace fs = std::filesystem;

// Environment variables set for one test and put back afterwards.
inline std::string ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// A studio started headless on a private program folder, settings folder and runtime
// folder; closed and ended at the end of the test.
class StudioTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(m_folder.Ok());
    ASSERT_TRUE(m_private.Ok());
    fs::create_directories(m_private / "config");
    fs::create_directories(m_private / "run");
    fs::permissions(m_private / "run", fs::perms::owner_all);
    m_config = std::make_unique<ScopedEnv>("XDG_CONFIG_HOME", m_private / "config");
    m_runtime = std::make_unique<ScopedEnv>("XDG_RUNTIME_DIR", m_private / "run");
    InitDisplay(DisplayKind::kHeadless);
    MessageBoxHook::Reset();
    MessageBoxHook::SetEcho(false);
    CommonDialogHook::Reset();
  }
  void TearDown() override {
    EndStudio();
    g_styleRegistry.RemoveAll();
    MessageBoxHook::Reset();
    MessageBoxHook::SetEcho(true);
    CommonDialogHook::Reset();
    ShutDownDisplay();
  }
  bool StartStudio(std::vector<std::string> arguments = {}) {
    m_app = std::make_unique<CVekApp>();
    m_app->m_programFolder = m_folder.Path().c_str();
    m_app->m_argv.clear();
    m_app->m_argv.emplace_back((m_folder / "vekmain").c_str());
    for (const std::string& a : arguments) m_app->m_argv.emplace_back(a.c_str());
    return m_app->InitInstance() != FALSE;
  }
  void EndStudio() {
    if (!m_app) return;
    if (CMainFrame* f = Frame()) {
      // Unsaved styles are left unsaved: the test answers No to every close question.
      for (int i = 0; i < 16; ++i) MessageBoxHook::PushAnswer(IDNO);
      f->DestroyWindow();
    }
    m_app->ExitInstance();
    m_app.reset();
  }
  CMainFrame* Frame() const { return m_app ? dynamic_cast<CMainFrame*>(m_app->m_pMainWnd) : nullptr; }
  CVekDoc* ActiveDoc() const {
    CMDIChildWnd* child = Frame() ? Frame()->MDIGetActive() : nullptr;
    CView* view = child ? child->GetActiveView() : nullptr;
    return view ? dynamic_cast<CVekDoc*>(view->GetDocument()) : nullptr;
  }
  size_t OpenDocuments() const { return m_app ? m_app->GetOpenDocumentCount() : 0; }

  TempProgramFolder m_folder{TempProgramFolder::kDefaultFiles};
  TempProgramFolder m_private{TempProgramFolder::kEmpty};
  std::unique_ptr<ScopedEnv> m_config, m_runtime;
  std::unique_ptr<CVekApp> m_app;
};

// A studio whose commands may show the key-in bar and change its face through the
// system words: each test starts from the words as they were.
class StudioWordsTest : public StudioTest {
 protected:
  void SetUp() override {
    StudioTest::SetUp();
    std::copy(std::begin(g_sysAttr.m_words), std::end(g_sysAttr.m_words), m_savedWords);
  }
  void TearDown() override {
    StudioTest::TearDown();
    std::copy(std::begin(m_savedWords), std::end(m_savedWords), g_sysAttr.m_words);
  }
  int16_t m_savedWords[kSysAttrWords] = {};
};

}  // namespace vk_studio_test
