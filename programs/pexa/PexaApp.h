// CPexaApp: the marker program's application. It starts the program as the only
// running copy, reads the display settings of Attribute.ini, loads the shared
// services and the workspace's option files, registers the one document template of
// the marker document, main frame and main view, restores the last marker and the
// panels, and tags the main window so that a second start finds it.
#pragma once
#include <cstdint>

#include "shell/ShellApp.h"

namespace pexa {
class CMainFrame;
}

// What Attribute.ini's unit and background keys give, as the start-up reads them.
struct PexaDisplaySettings {
  int unit = 1;              // 0 mm, 1 cm, 2 cun, 3 inch
  int resolution = 1000;
  uint32_t filterBackground = 0;  // exactly "0" is white, anything else black
};
PexaDisplaySettings ReadPexaDisplaySettings(const char* attributeIni);

class CPexaApp : public CShellApp {
  DECLARE_DYNAMIC(CPexaApp)

 public:
  // The single-instance lock's and the main window's property name.
  static constexpr const char* kInstanceName = "WEBVEKMARKER";
  static constexpr UINT kResource = 128;
  static constexpr const char* kResourceFolder = "Pexa";
  static constexpr const char* kOwnTextTable = "pexastr.edt";

  CPexaApp();
  ~CPexaApp() override;

  void OnAppAbout();
  void OnAppExit();

  pexa::CMainFrame* GetMainFrame() const;

 protected:
  StartUpSteps Steps() const override { return {kInstanceName}; }
  // The unit and the view background of Attribute.ini.
  void ReadSettings(const char* attributeIni) override;
  void LoadOwnResources(const char* folder) override;
  void FreeOwnResources() override;
  bool PrepareProgram(const char* folder) override;
  BOOL CreateMainWindow() override;

 private:
  // The marker of the last run, the fits and the panels shown at start.
  void RestoreMarkerAndPanels();

  DECLARE_MESSAGE_MAP()
};
