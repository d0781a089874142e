// CTuvoDoc and CTuvoFrame: the document and child frame of the files-and-projects
// module. The document holds nothing of its own. The frame splits its client into
// the explorer (190 pixels, with the project tree) and the file view, and is the
// switchboard between them: the tree's show messages reach the file view through it,
// and it runs the module's new and add-existing project commands.
#pragma once
#include <cstdint>

#include "platform/ui/Mdi.h"
#include "shell/ViewSwitchSplitter.h"
#include "studio/VekDoc.h"

class CProjectView;
class CTuvoView;
class CExplorFrame;

class CTuvoDoc : public CVekDoc {
  DECLARE_DYNCREATE(CTuvoDoc)
 public:
  CTuvoDoc() = default;
  ~CTuvoDoc() override = default;
  void Serialize(CArchive&) override {}
};

class CTuvoFrame : public CMDIChildWnd {
  DECLARE_DYNCREATE(CTuvoFrame)
 public:
  static constexpr int kExplorerWidth = 190;
  static constexpr int kTitleText = 8003;

  CTuvoFrame() = default;
  ~CTuvoFrame() override = default;

  BOOL OnCreateClient(LPCREATESTRUCT cs, CCreateContext* context) override;
  CTuvoView* GetFileView() const;
  CProjectView* GetProjectView() const { return m_projectView; }
  CExplorFrame* GetExplorer() const;
  CViewSwitchSplitter& GetSplitter() { return m_splitter; }
  // Empties the file view's details list.
  void ClearFileList();

  LRESULT OnTabChanged(WPARAM index, LPARAM);
  LRESULT OnShowFile(WPARAM kind, LPARAM path);
  LRESULT OnShowFolder(WPARAM, LPARAM path);
  void OnMDIActivate(BOOL activate, CWnd* activated, CWnd* deactivated);
  void OnNewProject();
  void OnAddProject();

 private:
  CViewSwitchSplitter m_splitter;
  int32_t m_fileViewId = -1;
  CProjectView* m_projectView = nullptr;
  DECLARE_MESSAGE_MAP()
};
