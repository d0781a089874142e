// CMivoApp: the import program. It starts as the only running copy (the lock and
// the main window's property "WEBVEKCONV"), reads the interface settings, loads the
// shared tables, registers the one document kind (CMivoDoc in a vekconv::CChildFrame
// with a CMivoView), makes the main frame with both menus relabelled and keeps its
// own recent-file list. A file named on the command line opens an empty window
// titled with it; files are read only by the import commands (ImportFile picks the
// reader by the extension).
#pragma once
#include <memory>
#include <vector>

#include "shell/ShellApp.h"
#include "shell/SystemFont.h"

class CCmdUI;
class CMultiDocTemplate;
class CPatternData;
class CParametricPattern;
class CMivoDoc;

namespace vekconv {
class CMainFrame;
}

// The interface font of the program's dialogs and controls.
// The studio's message that imported files wait for it.
extern const UINT g_importReturnMessage;

class CMivoApp : public CShellApp {
  DECLARE_DYNAMIC(CMivoApp)

 public:
  static constexpr const char* kInstanceName = "WEBVEKCONV";
  static constexpr UINT kFrameResource = 128;
  static constexpr UINT kTemplateResource = 129;
  static constexpr const char* kResourceFolder = "Vekconv";
  static constexpr const char* kOwnTextTable = "vekconvstr.edt";
  static constexpr int kRecentFiles = 4;
  static constexpr int kRecentShownChars = 30;

  CMivoApp();
  ~CMivoApp() override;

  // Attribute.ini [Line] "BackColor" (0, missing or not a number: white, any other
  // number black) into the element filter.
  static void LoadInterfaceSettings(const char* attributeIni);
  // The view background [Line] "BackColor" gives.
  static uint32_t BackColorOf(const char* value);

  // ---- the import commands
  void OnFileNew() {}
  void OnFileImport();
  void OnImportDxf();
  void OnOpenRecentFile(UINT id);
  void OnUpdateRecentFileMenu(CCmdUI* ui);
  void OnAppExit();
  // Fills the pattern from the file by its extension; false (with a message) when it
  // could not.
  bool ImportFile(CParametricPattern& pattern, const char* path);

  // A new window for the file (the template's own open: a file already open gets
  // a second one); null when the file cannot be opened.
  CMivoDoc* OpenImportDocument(const char* path);
  // The active window maximised and its view refreshed after a successful import.
  void ShowImportResult();

  vekconv::CMainFrame* GetMainFrame() const;
  CMultiDocTemplate* GetTemplate() const { return m_template; }
  CRecentFileList* GetRecentFiles() const { return m_recentFiles.get(); }
  // The text an entry shows: "&<n> " and the path, cut to its last characters.
  static CString RecentEntryText(int index, const CString& path);

 protected:
  // Its own recent-file list, kept apart from the profile's.
  StartUpSteps Steps() const override { return {kInstanceName, "Local AppWizard-Generated Applications", 0}; }
  void ReadSettings(const char* attributeIni) override { LoadInterfaceSettings(attributeIni); }
  void LoadOwnResources(const char* folder) override;
  void FreeOwnResources() override;
  BOOL CreateMainWindow() override;
  void ReleaseProgram() override;

 private:
  CMultiDocTemplate* m_template = nullptr;
  std::unique_ptr<CRecentFileList> m_recentFiles;
  CString m_recentPlaceholder;

  DECLARE_MESSAGE_MAP()
};
