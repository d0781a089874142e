// CVekApp: the studio's application. It starts the studio (the settings of
// Attribute.ini, one copy per user, the shared tables, the device file, the profile,
// the four module templates and the main frame), ends it by writing the shared
// settings back, and owns the ways a pattern file becomes an open style: File New
// (which reopens the auto-saved copies of the last run), File Open, the recent files
// and OpenStyleFile, which the main frame's hand-overs also call.
#pragma once
#include <cstdint>

#include "platform/ui/Doc.h"
#include "commands/CommandGroups.h"
#include "programs/vekmain/DisplaySwitches.h"
#include "programs/vekmain/GradingHost.h"
#include "programs/vekmain/GroupWindows.h"
#include "programs/vekmain/StepFamilies.h"
#include "shell/ShellApp.h"

class CStyleFile;

class CVekApp : public CShellApp {
  DECLARE_DYNAMIC(CVekApp)

 public:
  // Names of the single-instance lock and of the main window's property.
  static constexpr const char* kInstanceName = "WEBVEKMAIN";
  // Resource ids of the main frame and of the four module templates.
  static constexpr UINT kMainFrameResource = 128;
  static constexpr UINT kFilesResource = 1104;
  static constexpr UINT kPatternResource = 31136;
  static constexpr UINT kGradingResource = 130;
  static constexpr UINT kPlotResource = 131;
  static constexpr int kRecentFiles = 4;
  static constexpr int kTextRecentFile = 1018;  // the recent-file item's own text

  CVekApp();
  ~CVekApp() override;

  BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* info) override;
  // The File menu's recent-file item: the profile's files, each an item that opens it.
  void UpdateRecentFileMenu(CCmdUI* ui);

  // A pattern file (".pac", ".pa_", ".out"), a drawing (".dxf") or a plot file
  // (".plt") opened as a new style in a window of the current module. 1 opened; 0
  // with a message naming the path when the file is missing, of another kind or
  // cannot be read. `openOption` is the pattern open dialog's choice.
  int OpenStyleFile(const char* path, uint16_t openOption);
  // The first "Vekora<n>" (n from 1) that no open style's file name uses.
  static CString MakeNewStyleName();

  // Reads the file into a new style of the registry (count 0) by its extension; null
  // with the message when it cannot (the new style is released again).
  static CStyleFile* ReadStyleFile(const char* path, uint16_t openOption);

  void OnFileNew();
  void OnFileOpen();
  void OnAppExit();
  void OnAppAbout();

  // The settings of the program folder's Attribute.ini: view background and display
  // unit (the system font is the start-up's own step).
  void ApplyAttributeSettings();

  CMultiDocTemplate* m_pFilesTemplate = nullptr;
  CMultiDocTemplate* m_pPatternTemplate = nullptr;
  CMultiDocTemplate* m_pGradingTemplate = nullptr;
  CMultiDocTemplate* m_pPlotTemplate = nullptr;
  // The current module's template; null on the main screen.
  CMultiDocTemplate* m_pCurrentTemplate = nullptr;
  // The execute-step families the controller runs (the main frame hands them its
  // key-in bar).
  CStudioStepFamilies& GetStepFamilies() { return m_stepFamilies; }

  CStudioGradingHost& GradingHost() { return m_gradingHost; }

 protected:
  StartUpSteps Steps() const override { return {kInstanceName, "Vandro", kRecentFiles}; }
  void ReadSettings(const char* attributeIni) override;
  void LoadOwnResources(const char* folder) override;
  bool PrepareProgram(const char* folder) override;
  BOOL CreateMainWindow() override;
  // The hand-overs that came while no studio answered.
  void AfterStartUp() override;
  void ReleaseProgram() override;

 private:
  // The window a newly read style goes into (steps after the read); 1 or 0.
  int ShowStyle(CStyleFile* style, const char* path);
  CMultiDocTemplate* ModuleTemplate(int* titleText) const;

  CStudioStepFamilies m_stepFamilies;
  CCommandGroups m_commandGroups;
  CStudioGradingHost m_gradingHost;
  CStudioGroupWindows m_groupWindows;
  CStudioUndoDoor m_undoDoor;

  DECLARE_MESSAGE_MAP()
};

// The running application (null outside a run).
CVekApp* GetVekApp();
// The text of `number` in the program's text table (empty when it has none).
CString ShellText(int number);
