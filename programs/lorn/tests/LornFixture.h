// The print manager started headless for a test: a private program folder with a
// device file of the test's plotters, Ports.ini naming the test's far ends, the
// intervals shortened in Lorn.ini, private settings and runtime folders, message
// boxes answered by the test. The program is closed at the end of the test.
#pragma once
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "devices/DevManager.h"
#include "platform/sys/MessageBox.h"
#include "platform/ui/Display.h"
#include "platform/ui/Message.h"
#include "platform/ui/Wnd.h"
#include "programs/lorn/LornApp.h"
#include "programs/lorn/LornView.h"
#include "programs/lorn/MainFrame.h"
#include "testkit/ScopedEnv.h"
#include "testkit/TempProgramFolder.h"

namespace lorntest {

struct PlotterSpec {
  std::string name;
  std::string port;
  std::string parity = "None";
  std::string flow = "None";
};

class LornTest : public ::testing::Test {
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
    SetTiming("[Timing]\nProgressMs=50\nRescanMs=300\nPauseStepMs=100\nAfterDeleteMs=10\nAfterJobMs=10\n");
  }
  void TearDown() override {
    End();
    MessageBoxHook::Reset();
    MessageBoxHook::SetEcho(true);
    ShutDownDisplay();
  }
  void SetTiming(const std::string& ini) { ASSERT_TRUE(m_folder.Write("Lorn.ini", ini)); }
  void SetPorts(const std::string& ini) { ASSERT_TRUE(m_folder.Write("Ports.ini", "[Ports]\n" + ini)); }

  // Device.drv with the plotters (each a user plotter too) and the served list.
  void WriteDevices(const std::vector<PlotterSpec>& plotters, const std::vector<std::string>& served) {
    CDevManager devices;
    for (const PlotterSpec& p : plotters) {
      auto* record = new CPlotter;
      record->m_name = p.name.c_str();
      record->m_port = p.port.c_str();
      record->m_parity = p.parity.c_str();
      record->m_flowControl = p.flow.c_str();
      devices.AddPlotter(record);
      devices.m_userPlotters.emplace_back(p.name.c_str());
    }
    for (const std::string& s : served) devices.m_extraPlotterNames.emplace_back(s.c_str());
    ASSERT_TRUE(devices.SaveDeviceFileAs((m_folder / "Device.drv").c_str()));
  }
  std::vector<CString> SavedServed() {
    CDevManager devices;
    EXPECT_TRUE(devices.LoadDeviceFileFrom((m_folder / "Device.drv").c_str()));
    return devices.m_extraPlotterNames;
  }

  bool Start(std::vector<std::string> args = {"vekmain"}) {
    m_app = std::make_unique<CLornApp>();
    m_app->m_programFolder = m_folder.Path().c_str();
    m_app->m_waitForFirstMs = 0;
    m_app->m_argv.clear();
    m_app->m_argv.emplace_back((m_folder / "lorn").c_str());
    for (const std::string& a : args) m_app->m_argv.emplace_back(a.c_str());
    return m_app->InitInstance() != FALSE;
  }
  void End() {
    if (!m_app) return;
    if (lorn::CMainFrame* f = Frame()) f->DestroyWindow();
    Pump(0);
    m_app->ExitInstance();
    m_app.reset();
  }
  lorn::CMainFrame* Frame() const { return m_app ? m_app->GetMainFrame() : nullptr; }
  std::vector<CLornView*> Views() const { return m_app ? m_app->PlotterViews() : std::vector<CLornView*>{}; }
  CLornView* ViewOf(const char* plotter) const {
    for (CLornView* v : Views())
      if (v->m_plotterName == plotter) return v;
    return nullptr;
  }

  // Handles messages (the views' timers among them) for `ms`, or until `done`.
  static bool Pump(int ms, const std::function<bool()>& done = nullptr) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    for (;;) {
      // The condition is looked at after every message: on a starved machine a timer
      // that comes due again while its handler and the paint run keeps the queue from
      // ever being empty.
      MSG m;
      while (PeekMessage(&m, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&m);
        DispatchMessage(&m);
        if (done && done()) return true;
        if (std::chrono::steady_clock::now() >= end) break;
      }
      if (done && done()) return true;
      if (std::chrono::steady_clock::now() >= end) return !done;
      MsgWaitForMultipleObjects(0, nullptr, false, 5, QS_ALLINPUT);
    }
  }

  // The rows of a view: each row's columns joined by "|" (the path left out).
  static std::vector<std::string> Rows(CLornView* view) {
    std::vector<std::string> rows;
    CListCtrl& list = view->List();
    for (int r = 0; r < list.GetItemCount(); ++r) {
      std::string row;
      for (int c = 0; c < CLornView::kPath; ++c) row += std::string(c ? "|" : "") + list.GetItemText(r, c).GetString();
      rows.push_back(row);
    }
    return rows;
  }

  TempProgramFolder m_folder{TempProgramFolder::kDefaultFiles};
  TempProgramFolder m_private{TempProgramFolder::kEmpty};
  std::unique_ptr<ScopedEnv> m_config, m_runtime;
  std::unique_ptr<CLornApp> m_app;
};

}  // namespace lorntest
