#include "programs/vekmain/VekApp.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "base/CommandTable.h"
#include "base/FileStream.h"
#include "base/Folders.h"
#include "base/StartUp.h"
#include "base/StreamIO.h"
#include "base/SysAttr.h"
#include "base/TextTable.h"
#include "base/UnitSetting.h"
#include "commands/ToolStepsAdapter.h"
#include "commands/SymbolBranchPort.h"
#include "studio/StudioController.h"
#include "devices/DevManager.h"
#include "dialogs/files/PatternOpenDlg.h"
#include "dialogs/library/Registration.h"
#include "dialogs/library/TextLibDlg.h"
#include "dialogs/size/SizeNameLibDlg.h"
#include "dialogs/player/Registration.h"
#include "dialogs/tool/PatternToolDialogs.h"
#include "dialogs/tool/ToolDialog.h"
#include "dialogs/grading/RuleModifyDlg.h"
#include "dialogs/grading/RuleTableDlg.h"
#include "dialogs/tool/GradingPanels.h"
#include "dialogs/tool/MovePointInfoDlg.h"
#include "draw/LineStyleSet.h"
#include "exchange/DxfImport.h"
#include "exchange/HpglImport.h"
#include "geometry/GeometryEngine.h"
#include "pattern/ShapeGroup.h"
#include "platform/gdi/GdiObject.h"
#include "platform/sys/Files.h"
#include "platform/ui/Menu.h"
#include "platform/sys/MessageBox.h"
#include "platform/sys/Profile.h"
#include "platform/ui/CommonDialogs.h"
#include "platform/ui/DialogTemplate.h"
#include "platform/ui/Instance.h"
#include "shell/HandOver.h"
#include "shell/SystemFont.h"
#include "platform/ui/View.h"
#include "platform/ui/Window.h"
#include "programs/vekmain/AboutDlg.h"
#include "programs/vekmain/MainFrame.h"
#include "programs/vekmain/ModuleSwitches.h"
#include "programs/vekmain/PlotterTestDialog.h"
#include "programs/vekmain/SettingsSheets.h"
#include "dialogs/plot/PlotFileNameDlg.h"
#include "dialogs/files/TuvoView.h"
#include "files/ExplorFrame.h"
#include "files/ProjectView.h"
#include "dialogs/project/CompressMail.h"
#include "dialogs/project/DatabaseDialogs.h"
#include "dialogs/project/FileSearch.h"
#include "dialogs/project/SystemRestore.h"
#include "files/TuvoDoc.h"
#include "layout/LayoutFile.h"
#include "layout/LayoutPorts.h"
#include "layout/VintDoc.h"
#include "layout/VintView.h"
#include "studio/RelkDoc.h"
#include "studio/RelkView.h"
#include "studio/SamoDoc.h"
#include "studio/SamoView.h"
#include "studio/StyleFile.h"
#include "studio/VekDoc.h"
#include "studio/VekFrame.h"
#include "studio/VekView.h"
#include "tools/dimension/DimensionTool.h"
#include "tools/draw/DrawTool.h"
#include "tools/piece/SeamRegradePort.h"
#include "tools/text/MarkTool.h"
#include "tools/text/TextTool.h"
#include "tools/piece/PieceTool.h"
#include "tools/edit/EditTool.h"
#include "tools/curve/CurveEditTool.h"
#include "tools/modify/ModifyTool.h"
#include "tools/pattern/PatternTool.h"

IMPLEMENT_DYNAMIC(CVekApp, CShellApp)

BEGIN_MESSAGE_MAP(CVekApp, CShellApp)
  ON_COMMAND(ID_FILE_NEW, OnFileNew)
  ON_COMMAND(ID_FILE_OPEN, OnFileOpen)
  ON_COMMAND(ID_APP_EXIT, OnAppExit)
  ON_COMMAND(ID_APP_ABOUT, OnAppAbout)
END_MESSAGE_MAP()

namespace {

// The size name library's Texts button: the text library as a picker into its field.
void PickLibraryText(CWnd* parent, CEdit* target) {
  CTextLibDlg picker(parent);
  picker.m_mode = CTextLibDlg::kModePicker;
  picker.m_target = target;
  picker.DoModal();
}

// The move-point dialog edits a rule's value columns in the rule value dialog, and
// Enter in the point rule window opens the grading rule table on its pattern.
void ConnectGradingDialogs() {
  SetRuleValueEditor([](const std::string& text, const std::vector<std::string>& rows, int,
                        std::vector<std::vector<float>>& values) {
    CRuleModifyDlg dialog(AfxGetMainWnd());
    std::strncpy(dialog.m_ruleText, text.c_str(), CRuleModifyDlg::kRuleTextSize - 1);
    const size_t n = rows.size();
    std::vector<float> flat(CRuleModifyDlg::kColumns * n, 0.0f);
    for (size_t c = 0; c < values.size() && c < static_cast<size_t>(CRuleModifyDlg::kColumns); ++c) {
      dialog.m_columns[c] = static_cast<int32_t>(c + 1);
      for (size_t j = 0; j < n && j < values[c].size(); ++j) flat[c * n + j] = values[c][j];
    }
    dialog.m_rows = static_cast<int32_t>(n);
    dialog.m_values = flat.data();
    dialog.m_rowNames = rows;
    if (dialog.DoModal() != IDOK) return false;
    for (size_t c = 0; c < values.size() && c < static_cast<size_t>(CRuleModifyDlg::kColumns); ++c)
      for (size_t j = 0; j < n && j < values[c].size(); ++j) values[c][j] = flat[c * n + j];
    return true;
  });
  CPointRuleWnd::SetRuleTableOpener(
      [](CPatternData& pattern) { return RunRuleTableDialog(pattern, nullptr, AfxGetMainWnd()) == IDOK; });
}


// A double click in the files module's tree or file view opens the file as File
// Open would, with the history.
void OpenFromFilesModule(const char* path) {
  if (CVekApp* app = GetVekApp()) app->OpenStyleFile(path, 0);
}

// The files module that holds a window of the project tree.
CTuvoFrame* FilesModuleOf(CWnd* wnd) {
  for (CWnd* w = wnd; w != nullptr; w = w->GetParent())
    if (auto* frame = dynamic_cast<CTuvoFrame*>(w)) return frame;
  return nullptr;
}

// The project tree's dialogs: projects made, listed and deleted, the search into the
// file view's details list, backup, restore and compress and mail.
void ConnectProjectDialogs() {
  ProjectDialogPorts ports;
  ports.newProject = [](CWnd* parent, CString* path) {
    CNewDatabaseDlg dialog(parent);
    if (dialog.DoModal() != IDOK) return false;
    *path = dialog.m_baseFolder + dialog.m_databaseName;
    return true;
  };
  ports.chooseProjectFolder = [](CWnd* parent, CString* path) {
    CFolderBrowseDlg dialog(parent);
    if (dialog.DoModal() != IDOK) return false;
    *path = dialog.m_chosenFolder;
    return true;
  };
  ports.confirmDeleteProject = [](CWnd* parent, const char* question, bool* deleteFiles) {
    CDeleteDatabaseDlg dialog(parent);
    dialog.m_message = question;
    if (dialog.DoModal() != IDOK) return false;
    *deleteFiles = dialog.m_deleteFiles != 0;
    return true;
  };
  ports.search = [](CWnd* parent, const char* folder) {
    CTuvoFrame* frame = FilesModuleOf(parent);
    RunFileSearch(parent, folder, [frame]() -> CListCtrl* {
      CTuvoView* view = frame != nullptr ? frame->GetFileView() : nullptr;
      return view != nullptr ? &view->m_details : nullptr;
    });
  };
  ports.backup = [](CWnd* parent) { RunSystemBackup(*parent); };
  ports.restore = [](CWnd* parent) {
    if (!RunSystemRestore(parent)) return;
    if (auto* tree = dynamic_cast<CProjectView*>(parent)) tree->RebuildTree();
  };
  ports.compressMail = &CompressAndMail;
  SetProjectDialogPorts(ports);
}

// The plot layout asks a plot file's name through the plot dialogs.
bool AskPlotFileNameDialog(CWnd* parent, CString* name) {
  CPlotFileNameDlg dialog(parent);
  if (dialog.DoModal() != IDOK) return false;
  *name = dialog.GetText();
  return true;
}

constexpr int kTextSize = 128;
constexpr int kValueSize = 260;

CString Text(int number) { return ShellText(number); }

void ShowPathMessage(const char* format, const char* path) {
  CString message;
  message.Format(format, path);
  AfxMessageBox(message, MB_OK);
}

// The extension with its dot, or "" (PathFindExtension's part).
CString Extension(const char* path) {
  CString p = path;
  const int dot = p.ReverseFind('.');
  const int slash = p.ReverseFind('/');
  return dot > slash ? p.Mid(dot) : CString();
}

// The interface texts of dialogs and menus come from the program's text table.
bool TableText(int number, CString* out) {
  char text[kTextSize] = {};
  if (g_textTable.Query(1, number, text) != 0) return false;
  *out = text;
  return true;
}

std::string ProgramFile(const char* name) { return std::string(g_folders.Path(CDataFolders::kProgram)) + "/" + name; }

}  // namespace

CVekApp* GetVekApp() { return dynamic_cast<CVekApp*>(AfxGetApp()); }

CString ShellText(int number) {
  char out[kTextSize] = {};
  g_textTable.Query(1, number, out);
  return out;
}

CVekApp::CVekApp() : CShellApp("Vekora") {}

CVekApp::~CVekApp() {
  if (GetUndoDoorListener() == &m_undoDoor) SetUndoDoorListener(nullptr);
}

void CVekApp::ApplyAttributeSettings() { ReadSettings(ProgramFile("Attribute.ini").c_str()); }

void CVekApp::ReadSettings(const char* ini) {
  char value[kValueSize] = {};
  GetPrivateProfileString("Line", "BackColor", "", value, sizeof value, ini);
  g_elementFilter.SetBackColor(std::strcmp(value, "0") == 0 ? 0xFFFFFF : 0);

  GetPrivateProfileString("Unit", "Type", "CM", value, sizeof value, ini);
  const CString type = value;
  int unit = 1;
  if (type.CompareNoCase("MM") == 0) unit = 0;
  else if (type.CompareNoCase("Inch") == 0) unit = 3;
  else if (type.CompareNoCase("Jog") == 0) unit = 2;
  g_unitSetting.SetUnit(unit);

  GetPrivateProfileString("Unit", "Precision", "1000", value, sizeof value, ini);
  g_unitSetting.SetResolution(std::atoi(value));
}

void CVekApp::LoadOwnResources(const char* folder) {
  // The studio's resources are the program folder's own, its texts the shared table.
  AfxSetResourceFolder(folder);
  AfxSetTextSource(&TableText);
}

bool CVekApp::PrepareProgram(const char*) {
  g_devManager.SelectPlotterKind(0);
  g_devManager.LoadDeviceFile();  // a missing device file is not reported here
  return true;
}

BOOL CVekApp::CreateMainWindow() {
  struct Module {
    UINT resource;
    const char* name;
    CMultiDocTemplate** member;
  };
  const Module modules[] = {{kFilesResource, "\nFiles", &m_pFilesTemplate},
                            {kPatternResource, "\nPattern", &m_pPatternTemplate},
                            {kGradingResource, "\nGrading", &m_pGradingTemplate},
                            {kPlotResource, "\nLayout", &m_pPlotTemplate}};
  for (const Module& m : modules) {
    // The pattern design, grading and plot layout modules have their own windows; the
    // others the bases, until theirs come.
    const bool pattern = m.member == &m_pPatternTemplate;
    const bool grading = m.member == &m_pGradingTemplate;
    const bool plot = m.member == &m_pPlotTemplate;
    const bool files = m.member == &m_pFilesTemplate;
    auto* t = new CMultiDocTemplate(
        m.resource,
        pattern ? RUNTIME_CLASS(CRelkDoc) : grading ? RUNTIME_CLASS(CSamoDoc) : plot ? RUNTIME_CLASS(CVintDoc) : files ? RUNTIME_CLASS(CTuvoDoc) : RUNTIME_CLASS(CVekDoc),
        pattern ? RUNTIME_CLASS(CRelkFrame) : grading ? RUNTIME_CLASS(CSamoFrame) : plot ? RUNTIME_CLASS(CVintFrame) : files ? RUNTIME_CLASS(CTuvoFrame) : RUNTIME_CLASS(CVekFrame),
        pattern ? RUNTIME_CLASS(CRelkView) : grading ? RUNTIME_CLASS(CSamoView) : plot ? RUNTIME_CLASS(CVintView) : files ? RUNTIME_CLASS(CTuvoView) : RUNTIME_CLASS(CVekView));
    t->m_strDocStrings = m.name;  // no extension: no template is preferred by a file's name
    AddDocTemplate(t);
    *m.member = t;
  }

  auto* frame = new CMainFrame;
  if (!frame->LoadFrame(kMainFrameResource, WS_OVERLAPPEDWINDOW | FWS_ADDTOTITLE)) return FALSE;
  m_pMainWnd = frame;
  frame->RegisterPorts();
  m_stepFamilies.Register(g_designController);
  m_commandGroups.Tools().draw = &g_drawTool;
  m_commandGroups.Tools().modify = &g_modifyTool;
  m_commandGroups.Tools().pattern = &g_patternTool;
  m_commandGroups.Tools().curve = &g_curveEditTool;
  m_commandGroups.Tools().dimension = &g_dimensionTool;
  m_commandGroups.Tools().text = &g_textTool;
  m_commandGroups.Tools().mark = &g_markTool;
  m_commandGroups.Tools().piece = &g_pieceTool;
  g_designController.SetRegradePort(&g_seamRegradePort);
  g_designController.SetToolSteps(&ToolStepsPort());
  m_commandGroups.Tools().edit = &g_editTool;
  m_commandGroups.Tools().grading = &m_gradingHost;
  m_commandGroups.Tools().windows = &m_groupWindows;
  SetUndoDoorListener(&m_undoDoor);
  m_commandGroups.Register(g_designController);
  RegisterToolDialogs();
  RegisterPatternToolDialogs();
  RegisterLibraryDialogs();
  SetSizeNameTextPicker(&PickLibraryText);
  ConnectGradingDialogs();
  RegisterPlayerDialogs();
  SetPlotFileNameAsker(&AskPlotFileNameDialog);
  RegisterPlotterTestDialog();
  SetLanguageChooser(&ChooseLanguage);
  SetFileViewOpener(&OpenFromFilesModule);
  SetProjectFileOpener(&OpenFromFilesModule);
  ConnectProjectDialogs();
  frame->ShowModuleMenu(nullptr);

  CCommandLineInfo info;
  ParseCommandLine(info);
  if (info.m_nShellCommand == CCommandLineInfo::FileOpen) {
    // The document manager would open the file as an empty document of the first
    // template (the documents read nothing themselves): the style must be read.
    std::error_code ec;
    const std::string full = std::filesystem::absolute(static_cast<const char*>(info.m_strFileName), ec).string();
    OpenStyleFile(ec ? static_cast<const char*>(info.m_strFileName) : full.c_str(), 0);
  } else if (info.m_nShellCommand == CCommandLineInfo::FileNew) {
    OnFileNew();
  }

  frame->ShowWindow(SW_SHOWMAXIMIZED);
  frame->UpdateWindow();
  frame->CreateInputEdit();
  return TRUE;
}

void CVekApp::AfterStartUp() {
  // Files the import program handed over before this studio ran are taken now, as
  // its message would have them taken.
  if (ImportHandOverPending()) ::PostMessage(m_pMainWnd->m_hWnd, RegisterWindowMessage(kImportReturnName), 0, 1);
  // So is a pattern the digitizer handed over while no studio answered.
  if (DigitizerHandOverPending()) ::PostMessage(m_pMainWnd->m_hWnd, RegisterWindowMessage(kDigitizerReturnName), 0, 1);
}

void CVekApp::ReleaseProgram() {
  if (!Started()) return;
  m_stepFamilies.Unregister(g_designController);
  m_commandGroups.Unregister(g_designController);
  g_designController.SetToolSteps(nullptr);
  g_designController.SetDialogFactory(nullptr);
  if (GetUndoDoorListener() == &m_undoDoor) SetUndoDoorListener(nullptr);
}

void CVekApp::UpdateRecentFileMenu(CCmdUI* ui) {
  const int count = m_pRecentFileList ? m_pRecentFileList->Count() : 0;
  auto* item = dynamic_cast<CMenuCmdUI*>(ui);
  if (item == nullptr || item->m_pMenu == nullptr || ui->m_nID != ID_FILE_MRU_FILE1) {
    ui->Enable(count > static_cast<int>(ui->m_nID - ID_FILE_MRU_FILE1));
    return;
  }
  // The one item stands for the list: it becomes one item a file, numbered, or stays
  // greyed with its own text when the list is empty.
  CMenu* menu = item->m_pMenu;
  for (UINT id = ID_FILE_MRU_FILE1 + 1; id <= ID_FILE_MRU_LAST; ++id) menu->DeleteMenu(id, MF_BYCOMMAND);
  if (count == 0) {
    char text[128] = {};
    g_textTable.Query(1, kTextRecentFile, text);
    menu->ModifyMenu(ID_FILE_MRU_FILE1, MF_BYCOMMAND | MF_STRING, ID_FILE_MRU_FILE1, text);
    ui->Enable(FALSE);
    return;
  }
  for (int i = 0; i < count; ++i) {
    CString text;
    text.Format("&%d %s", i + 1, static_cast<const char*>((*m_pRecentFileList)[i]));
    const UINT id = ID_FILE_MRU_FILE1 + static_cast<UINT>(i);
    if (i == 0) menu->ModifyMenu(id, MF_BYCOMMAND | MF_STRING, id, text);
    else menu->InsertMenu(item->m_nIndex + static_cast<UINT>(i), MF_BYPOSITION | MF_STRING, id, text);
  }
  ui->Enable(TRUE);
}

BOOL CVekApp::OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* info) {
  const bool recent = nID >= ID_FILE_MRU_FILE1 && nID <= ID_FILE_MRU_LAST;
  if (recent && nCode == static_cast<int>(CN_UPDATE_COMMAND_UI) && pExtra != nullptr) {
    UpdateRecentFileMenu(static_cast<CCmdUI*>(pExtra));
    return TRUE;
  }
  // Asked whether anything carries the command out: an entry of the list does.
  if (recent && nCode == CN_COMMAND && info != nullptr)
    return m_pRecentFileList && static_cast<int>(nID - ID_FILE_MRU_FILE1) < m_pRecentFileList->Count();
  if (nCode == CN_COMMAND && info == nullptr && recent) {
    const int entry = static_cast<int>(nID - ID_FILE_MRU_FILE1);
    if (m_pRecentFileList && entry < m_pRecentFileList->GetSize()) {
      const CString path = (*m_pRecentFileList)[entry];
      if (FileExists(path)) {
        OpenStyleFile(path, 0);
      } else {
        ShowPathMessage("%s\nnot exist or be removed", path);
        m_pRecentFileList->Remove(entry);
      }
    }
    return TRUE;
  }
  return CWinApp::OnCmdMsg(nID, nCode, pExtra, info);
}

CString CVekApp::MakeNewStyleName() {
  static constexpr const char* kStem = "Vekora";
  const int stemLength = static_cast<int>(std::strlen(kStem));
  int n = 1;
  for (bool again = true; again;) {
    again = false;
    for (int i = 0; i < g_styleRegistry.GetCount(); ++i) {
      CString name = g_styleRegistry.GetAt(i)->GetPath();
      const int slash = std::max(name.ReverseFind('/'), name.ReverseFind('\\'));
      if (slash >= 0) name = name.Mid(slash + 1);
      if (name.GetLength() < stemLength || name.Left(stemLength).CompareNoCase(kStem) != 0) continue;
      if (std::atoi(static_cast<const char*>(name) + stemLength) == n) {
        ++n;
        again = true;
        break;
      }
    }
  }
  CString result;
  result.Format("Vekora%d", n);
  return result;
}

CStyleFile* CVekApp::ReadStyleFile(const char* path, uint16_t openOption) {
  if (path == nullptr || !FileExists(path)) {
    ShowPathMessage("%s\nnot exist or being used by other program", path != nullptr ? path : "");
    return nullptr;
  }
  const CString ext = Extension(path);
  if (ext.CompareNoCase(".out") == 0) {
    // A damaged layout file is refused before anything is shown: opened with what
    // was whole, its next save would drop the rest.
    LayoutFileSections sections;
    CReadError error;
    if (ReadLayoutFilePath(path, sections, &error) != LayoutFileDamage::kNone) {
      AfxMessageBox(DamagedFileText(path, error).c_str(), MB_OK);
      return nullptr;
    }
  }
  CStyleFile* style = nullptr;
  bool read = false;
  if (ext.CompareNoCase(".pac") == 0 || ext.CompareNoCase(".pa_") == 0 || ext.CompareNoCase(".out") == 0) {
    style = g_styleRegistry.CreateStyle();
    // The open dialog's choice: nonzero opens a pattern file without its history.
    if (ext.CompareNoCase(".out") != 0) style->SetHistorySkip(static_cast<int16_t>(openOption));
    style->EnableJournal(false);
    read = style->Load(g_designController, path) == 1;
    if (read) style->EnableJournal(true);
  } else if (ext.CompareNoCase(".dxf") == 0) {
    style = g_styleRegistry.CreateStyle();
    CDxfImporter importer;
    read = importer.ImportFile(path, *style);
  } else if (ext.CompareNoCase(".plt") == 0) {
    // The plot layout view takes the strokes; a window of another module shows an
    // empty style.
    CShapeGroupList pieces;
    CPltImporter importer;
    read = importer.ReadFile(path, pieces, 1);
    style = g_styleRegistry.CreateStyle();
  } else {
    AfxMessageBox("file format not be understand", MB_OK);
    return nullptr;
  }
  if (!read) {
    g_styleRegistry.Release(style);
    ShowPathMessage("%s\n failed to open", path);
    return nullptr;
  }
  return style;
}

CMultiDocTemplate* CVekApp::ModuleTemplate(int* titleText) const {
  if (m_pCurrentTemplate != nullptr && m_pCurrentTemplate == m_pGradingTemplate) {
    *titleText = CVekDoc::kTextGradingTitle;
    return m_pGradingTemplate;
  }
  if (m_pCurrentTemplate != nullptr && m_pCurrentTemplate == m_pPlotTemplate) {
    *titleText = CVekDoc::kTextLayoutTitle;
    return m_pPlotTemplate;
  }
  *titleText = CVekDoc::kTextPatternTitle;
  return m_pPatternTemplate;
}

int CVekApp::ShowStyle(CStyleFile* style, const char* path) {
  int titleText = 0;
  CMultiDocTemplate* module = ModuleTemplate(&titleText);
  auto* doc = module != nullptr ? dynamic_cast<CVekDoc*>(module->OpenDocumentFile(nullptr, TRUE)) : nullptr;
  if (doc == nullptr) {
    g_styleRegistry.Release(style);  // nothing may stay half open
    return 0;
  }
  doc->SetStyle(style);
  const CString ext = Extension(path);
  const bool layoutFile = ext.CompareNoCase(".out") == 0;
  if (ext.CompareNoCase(".pac") == 0 || layoutFile) doc->SetPathName(path, TRUE);
  // A layout file is no pattern file of the style: a pattern save must not go into it
  // (reading it gave the style its path).
  style->SetPath(layoutFile ? "" : path);
  if (ext.CompareNoCase(".pa_") == 0) style->SetModified(1);
  g_styleRegistry.AddRef(style);
  auto* frame = dynamic_cast<CMainFrame*>(m_pMainWnd);
  if (frame != nullptr) frame->BindController(style);

  CMDIChildWnd* child = frame != nullptr ? frame->MDIGetActive() : nullptr;
  if (child == nullptr) return 0;
  frame->MDIMaximize(child);
  auto* view = dynamic_cast<CVekView*>(child->GetActiveView());
  if (view == nullptr) return 0;
  frame->RecalcLayout();
  if (auto* layout = dynamic_cast<CVintView*>(view); layout != nullptr && layoutFile) layout->m_layoutFilePath = path;
  view->InitStyleView();
  view->FitToClient();
  CString title;
  title.Format("%s-%s", static_cast<const char*>(Text(titleText)), path);
  doc->SetTitle(title);
  return 1;
}

int CVekApp::OpenStyleFile(const char* path, uint16_t openOption) {
  CStyleFile* style = ReadStyleFile(path, openOption);
  if (style == nullptr) return 0;
  return ShowStyle(style, path);
}

void CVekApp::OnFileNew() {
  const std::string ini = ProgramFile("Main.ini");
  char value[kValueSize] = {};
  GetPrivateProfileString("AutoSave", "Count", "", value, sizeof value, ini.c_str());
  const int count = std::atoi(value);
  auto* frame = dynamic_cast<CMainFrame*>(m_pMainWnd);
  for (int n = 1; n <= count; ++n) {
    char key[32];
    std::snprintf(key, sizeof key, "Name%d", n);
    char path[kValueSize] = {};
    GetPrivateProfileString("AutoSave", key, "", path, sizeof path, ini.c_str());
    if (!FileExists(path)) continue;  // a copy that is gone is passed over silently
    CStyleFile* style = g_styleRegistry.CreateStyle();
    style->EnableJournal(false);
    if (style->Load(g_designController, path) != 1) {
      g_styleRegistry.Release(style);
      ShowPathMessage("%s\n failed to open", path);
      continue;
    }
    style->EnableJournal(true);
    style->SetModified(1);  // closing asks to save the recovered work
    auto* doc = m_pPatternTemplate != nullptr
                    ? dynamic_cast<CVekDoc*>(m_pPatternTemplate->OpenDocumentFile(path, TRUE))
                    : nullptr;
    if (doc == nullptr) {
      g_styleRegistry.Release(style);
      continue;
    }
    doc->SetStyle(style);
    style->SetPath(path);
    g_styleRegistry.AddRef(style);
    if (frame == nullptr) continue;
    frame->BindController(style);
    frame->ShowWindow(SW_SHOWMAXIMIZED);
    CMDIChildWnd* child = frame->MDIGetActive();
    if (child != nullptr) frame->MDIMaximize(child);
    auto* view = child != nullptr ? dynamic_cast<CVekView*>(child->GetActiveView()) : nullptr;
    if (view == nullptr) return;
    view->InitStyleView();
    frame->RecalcLayout();
    view->FitToClient();
    CString title;
    title.Format("%s-%s", static_cast<const char*>(Text(CVekDoc::kTextPatternTitle)), path);
    doc->SetTitle(title);
  }
}

void CVekApp::OnAppExit() {
  // The frame asks about every modified style before it goes.
  if (m_pMainWnd != nullptr && m_pMainWnd->m_hWnd != nullptr) m_pMainWnd->PostMessage(WM_CLOSE, 0, 0);
}

void CVekApp::OnAppAbout() {
  CAboutDlg about(m_pMainWnd);
  about.DoModal();
}

void CVekApp::OnFileOpen() {
  const bool plot = m_pCurrentTemplate != nullptr && m_pCurrentTemplate == m_pPlotTemplate;
  static const char kPlotFilter[] = "PAC Files(*.pac)\0*.pac\0PLT Files(*.plt)\0*.plt\0OUT Files(*.out)\0*.out\0";
  static const char kPatternFilter[] = "PAC Files(*.pac)\0*.pac\0";
  CPatternOpenDlg dialog(TRUE, nullptr, nullptr, OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT, nullptr, m_pMainWnd);
  dialog.m_ofn.lpstrFilter = plot ? kPlotFilter : kPatternFilter;
  dialog.m_pSysFont = &g_systemFont;
  if (dialog.DoModal() != IDOK) return;
  // The check box's choice: a pattern without its construction steps.
  OpenStyleFile(dialog.GetPathName(), static_cast<uint16_t>(dialog.m_openWithoutHistory));
}
