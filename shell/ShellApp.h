// CShellApp: the application base of every program. It runs the start-up they share
// once, in this order:
//  1. the graphics library;
//  2. the program folder (the test's own, or the running program's);
//  3. the interface font of Attribute.ini into g_systemFont, then the program's own
//     Attribute.ini settings (`ReadSettings`);
//  4. the single-copy claim (`Steps().instanceName`), a second copy bringing the first
//     forward, and the link between the running programs;
//  5. the shared services where the program uses them: the program folder's tables,
//     the geometry engine's pool and the system line styles;
//  6. the program's resources and own text table (`LoadOwnResources`), then what the
//     program prepares before its windows (`PrepareProgram`);
//  7. the registry key and the recent files;
//  8. the templates and the main window (`CreateMainWindow`), which it shows;
//  9. the main window tagged for a second copy to find, then `AfterStartUp`.
// Exit runs the same steps back; `ReleaseProgram` comes before the shared services go.
#pragma once
#include <cstdint>
#include <string>

#include "platform/gdi/LogFont.h"
#include "platform/ui/App.h"
#include "shell/SingleInstance.h"

class CShellApp : public CWinApp {
  DECLARE_DYNAMIC(CShellApp)

 public:
  explicit CShellApp(const char* appName);
  ~CShellApp() override;

  BOOL InitInstance() final;
  int ExitInstance() override;

  // The program folder; empty: the folder of the running program.
  CString m_programFolder;
  // How long a second copy keeps asking a first copy that is still starting to come
  // forward before it ends either way.
  DWORD m_waitForFirstMs = 15000;
  uint32_t m_instanceTag = 1;
  // The interface font's description from Attribute.ini (or the desktop's), which
  // g_systemFont was made from.
  LOGFONT m_sysFont{};

 protected:
  // What differs between the programs in the shared steps.
  struct StartUpSteps {
    const char* instanceName;  // the lock's and the main window's property name
    const char* registryKey = "Local AppWizard-Generated Applications";
    int recentFiles = 4;         // 0: the program keeps its own list
    bool sharedServices = true;  // the tables, the geometry pool and the line styles
  };
  virtual StartUpSteps Steps() const = 0;
  virtual void ReadSettings(const char* /*attributeIni*/) {}
  // The resource folder, the own text table and the text source; `folder` is the
  // program folder.
  virtual void LoadOwnResources(const char* folder) = 0;
  virtual void FreeOwnResources() {}
  virtual bool PrepareProgram(const char* /*folder*/) { return true; }
  // Makes m_pMainWnd, opens what the command line names and shows the window.
  virtual BOOL CreateMainWindow() = 0;
  virtual void AfterStartUp() {}
  virtual void ReleaseProgram() {}

  // The program folder of this run (empty before step 2).
  const std::string& ProgramFolderPath() const { return m_folder; }
  // Whether the shared services were loaded (exit writes the system block back).
  bool Started() const { return m_started; }

  CSingleInstance m_instance;

 private:
  std::string m_folder;
  std::uintptr_t m_graphicsToken = 0;
  bool m_started = false;
  bool m_ownResources = false;
};
