// CDigiApp: the digitizer program. It reads the display settings (the drawing
// background and the interface font), runs as the only copy (the lock and the main
// window's property "WEBVEKTAB"), loads the shared tables, registers the one document
// kind (CDigiDoc in a CDigiFrame with a CDigiView), makes the main frame with its menu
// relabelled, keeps four recent files and opens a file named on the command line as
// File Open opens a chosen one (else File New). At most one document is open: File
// New and File Open close it without asking.
#pragma once
#include <cstdint>

#include "digitizer/DigiGlobals.h"
#include "digitizer/DigiHost.h"
#include "platform/gdi/GdiObject.h"

class CDigiDoc;
class CDigiFrame;
class CMultiDocTemplate;

namespace vektab {
class CMainFrame;
}

class CDigiApp : public CDigiAppBase {
  DECLARE_DYNAMIC(CDigiApp)

 public:
  static constexpr const char* kInstanceName = "WEBVEKTAB";
  static constexpr UINT kFrameResource = 128;
  static constexpr UINT kTemplateResource = 129;
  static constexpr const char* kResourceFolder = "Vektab";
  static constexpr const char* kOwnTextTable = "vektabstr.edt";
  static constexpr int kRecentFiles = 4;
  // The face the interface font has before [Font] "SysFont" is read: the Song face's
  // name in the Chinese code page.
  static constexpr const char* kDefaultFace = "\xCB\xCE\xCC\xE5";

  CDigiApp();
  ~CDigiApp() override;

  // Attribute.ini [Line] "BackColor" into the element filter (the number 0, or none:
  // white; any other number black).
  static void LoadDisplaySettings(const char* attributeIni);

  void OnFileNew();
  void OnFileOpen();
  void OnAppExit();
  // File Open from the chosen path on: the document, its window and its tabs; null
  // when the template could not open it.
  CDigiDoc* OpenPatternFile(const char* path);

  vektab::CMainFrame* GetMainFrame() const;
  CMultiDocTemplate* GetTemplate() const { return m_template; }
  CRecentFileList* GetRecentFiles() const { return m_pRecentFileList.get(); }

 protected:
  StartUpSteps Steps() const override { return {kInstanceName, "Local AppWizard-Generated Applications", kRecentFiles}; }
  void ReadSettings(const char* attributeIni) override { LoadDisplaySettings(attributeIni); }
  void LoadOwnResources(const char* folder) override;
  void FreeOwnResources() override;
  BOOL CreateMainWindow() override;

 private:
  // Bars, panel, menu and maximising after a document window was made.
  CDigiFrame* ShowNewDocument(CDigiDoc* doc);

  CMultiDocTemplate* m_template = nullptr;

  DECLARE_MESSAGE_MAP()
};
