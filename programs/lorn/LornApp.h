// CLornApp: the print manager. It starts as the only running copy (the lock and the
// main window's property "WEBLORN"), registers the template of the plotter windows,
// makes the main frame with the idle menu, opens one job window per served plotter
// of Device.drv, and shows its window for the command line "vekmain" when a tray
// could hold it, else always: there is no notification area here, and a hidden
// spooler could be reached only by a second start.
#pragma once
#include <vector>

#include "shell/ShellApp.h"

class CLornView;
class CMultiDocTemplate;

namespace lorn {
class CMainFrame;
}

class CLornApp : public CShellApp {
  DECLARE_DYNAMIC(CLornApp)

 public:
  static constexpr const char* kInstanceName = "WEBLORN";
  static constexpr UINT kFrameResource = 128;
  static constexpr UINT kTemplateResource = 129;
  static constexpr const char* kResourceFolder = "Lorn";
  static constexpr int kTextOpening = 55000;

  CLornApp();
  ~CLornApp() override;

  // Whether the window shows at start: exactly one argument "vekmain", byte for
  // byte, when a tray holds the program; always without one.
  static bool ShowsWindowAtStart(const std::vector<CString>& argv, bool trayHost);

  // One window per served plotter that has none; windows of plotters no longer
  // served close. The number of windows opened.
  int OpenPlotterWindows();
  void OnSelectDevice();
  void OnFileNew() { OpenPlotterWindows(); }
  void OnAppAbout();
  void OnAppExit();

  lorn::CMainFrame* GetMainFrame() const;
  std::vector<CLornView*> PlotterViews() const;

  // No notification area exists on this platform (see the class comment).
  bool m_trayHost = false;
  bool m_shownAtStart = false;

 protected:
  // The print manager uses none of the shared services but the text table.
  StartUpSteps Steps() const override { return {kInstanceName, "Local AppWizard-Generated Applications", 4, false}; }
  void LoadOwnResources(const char* folder) override;
  BOOL CreateMainWindow() override;

 private:
  CMultiDocTemplate* m_template = nullptr;

  DECLARE_MESSAGE_MAP()
};
