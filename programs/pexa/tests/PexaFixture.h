// The marker program started headless for a test: a private program folder, settings
// folder and runtime folder, message boxes answered by the test; the program is closed
// and ended at the end of the test.
#pragma once
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "marker/LayerBeds.h"
#include "marker/MarkerFile.h"
#include "marker/MarkerLayer.h"
#include "markerviews/MarkerGlobals.h"
#include "markerviews/MarkerWorkspace.h"
#include "markerviews/PexaView.h"
#include "platform/sys/MessageBox.h"
#include "platform/ui/Display.h"
#include "programs/pexa/MainFrame.h"
#include "programs/pexa/PexaApp.h"
#include "testkit/MarkerSamples.h"
#include "testkit/ScopedEnv.h"
#include "testkit/TempProgramFolder.h"

namespace vk_pexa_test {

namespace fs = std::filesystem;

inline std::string ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// What the frame's update handler makes of a command's state.
struct UpdateProbe : CCmdUI {
  explicit UpdateProbe(UINT id) { m_nID = id; }
  void Enable(BOOL on) override { enabled = on; }
  void SetCheck(int c) override { checked = c; }
  BOOL enabled = -1;
  int checked = -1;
};

class PexaTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(m_folder.Ok());
    ASSERT_TRUE(m_private.Ok());
    // The default folder's carry-over is the sample marker; these tests start empty
    // unless they lay a marker of their own.
    fs::remove(m_folder / "Par/sys$data.tem");
    fs::create_directories(m_private / "config");
    fs::create_directories(m_private / "run");
    fs::permissions(m_private / "run", fs::perms::owner_all);
    m_config = std::make_unique<ScopedEnv>("XDG_CONFIG_HOME", m_private / "config");
    m_runtime = std::make_unique<ScopedEnv>("XDG_RUNTIME_DIR", m_private / "run");
    InitDisplay(DisplayKind::kHeadless);
    MessageBoxHook::Reset();
    MessageBoxHook::SetEcho(false);
    // The current marker path outlives a program run in the process: each test starts
    // untitled.
    SetCurrentMarkerPath("");
  }
  void TearDown() override {
    EndPexa();
    MessageBoxHook::Reset();
    MessageBoxHook::SetEcho(true);
    ShutDownDisplay();
  }
  bool StartPexa() {
    m_app = std::make_unique<CPexaApp>();
    m_app->m_programFolder = m_folder.Path().c_str();
    m_app->m_waitForFirstMs = 0;
    m_app->m_argv.clear();
    m_app->m_argv.emplace_back((m_folder / "pexa").c_str());
    return m_app->InitInstance() != FALSE;
  }
  // The program started on the sample marker's first layer, with no history and its
  // statistics worked out.
  bool StartOnSampleMarker() {
    if (!StartPexa()) return false;
    BuildSampleMarker(*GetMarkerFile());
    GetMarkerFile()->ClearAllHistory();
    GetMarkerFile()->SetCurrentLayerNumber(1);
    GetCurrentMarkerLayer()->Beds().RecalcStatistics();
    return true;
  }
  void EndPexa() {
    if (!m_app) return;
    if (pexa::CMainFrame* f = Frame()) f->DestroyWindow();
    m_app->ExitInstance();
    m_app.reset();
  }
  // The sample marker laid in the running program, layer 1 current with its figures.
  void LaySampleMarker() {
    BuildSampleMarker(*GetMarkerFile());
    GetMarkerFile()->ClearAllHistory();
    GetMarkerFile()->SetCurrentLayerNumber(1);
    GetMarkerFile()->GetCurrentLayer()->Beds().RecalcStatistics();
  }
  pexa::CMainFrame* Frame() const { return m_app ? dynamic_cast<pexa::CMainFrame*>(m_app->m_pMainWnd) : nullptr; }
  CPexaView* View() const { return Frame() ? Frame()->GetMainView() : nullptr; }

  TempProgramFolder m_folder{TempProgramFolder::kDefaultFiles};
  TempProgramFolder m_private{TempProgramFolder::kEmpty};
  std::unique_ptr<ScopedEnv> m_config, m_runtime;
  std::unique_ptr<CPexaApp> m_app;
};

}  // namespace vk_pexa_test
