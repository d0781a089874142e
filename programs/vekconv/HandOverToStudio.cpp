/*
 * Passes the open documents to the studio program and closes this one. Each document is first
 * given a pattern file on disk, and the paths are collected in a list. Only when every needed
 * write has succeeded does the list go into Main.ini, after which the close is posted and the
 * studio called. A failed write ends the hand-over with this program still open.
 */
#include "programs/vekconv/HandOverToStudio.h"

#include <cstdio>
#include <filesystem>
#include <string>

#include "base/FileStream.h"
#include "base/Folders.h"
#include "platform/sys/MessageBox.h"
#include "platform/sys/Profile.h"
#include "platform/ui/App.h"
#include "platform/ui/Doc.h"
#include "platform/ui/Frame.h"
#include "programs/vekconv/MivoDoc.h"
#include "shell/HandOver.h"

namespace vekconv {

// A .pac path, in any letter case, is its own target. Otherwise the last extension gives way to
// .pa_ in the program folder: "/work/shirt.v2.dxf" with folder "/prog" gives "/prog/shirt.v2.pa_".
CString HandOverTarget(const char* documentPath, const char* programFolder, bool* ownFile) {
  const std::string path = documentPath != nullptr ? documentPath : "";
  const size_t slash = path.find_last_of("/\\");
  const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
  const bool pac = name.size() >= 4 && CString(name.substr(name.size() - 4).c_str()).CompareNoCase(".pac") == 0;
  *ownFile = pac;
  if (pac) return CString(path.c_str());
  const size_t dot = name.rfind('.');
  const std::string stem = dot == std::string::npos ? name : name.substr(0, dot);
  return CString((std::string(programFolder) + "/" + stem + ".pa_").c_str());
}

// With no application or template there is nothing to write, which counts as success. On false,
// `listed` may already hold earlier documents.
bool WriteHandOverList(std::vector<std::string>* listed) {
  CWinApp* app = AfxGetApp();
  if (app == nullptr || app->m_templates.empty()) return true;
  CDocTemplate* t = app->m_templates.front();
  const char* folder = g_folders.Path(CDataFolders::kProgram);
  for (size_t i = 0; i < t->GetDocumentCount(); ++i) {
    auto* doc = dynamic_cast<CVekDoc*>(t->GetDocument(i));
    if (doc == nullptr) continue;
    bool own = false;
    const CString target = HandOverTarget(doc->GetPathName(), folder, &own);
    std::error_code ec;
    // A pattern file of its own already holds the pattern; it is written only when it
    // is gone, and never over another file.
    if (!own || !std::filesystem::exists(target.GetString(), ec)) {
      CFileStream stream;
      if (!stream.OpenSave(target)) {
        AfxMessageBox("File failed to open", MB_OK);
        return false;
      }
      // Both the writing and the commit must succeed; otherwise the save is discarded.
      if (doc->GetPattern().Write(stream) != 0 || !stream.CommitSave()) {
        stream.DiscardSave();
        AfxMessageBox("File failed to save", MB_OK);
        return false;
      }
    }
    listed->emplace_back(target.GetString());
  }
  return true;
}

void HandOverToStudio(CFrameWnd& mainFrame) {
  std::vector<std::string> listed;
  if (!WriteHandOverList(&listed)) return;
  const std::string folder = g_folders.Path(CDataFolders::kProgram);
  const std::string ini = folder + "/Main.ini";
  // Two documents give Count=2, Name0 and Name1. An empty list leaves the file as it was, but the
  // studio is still called.
  if (!listed.empty()) {
    WritePrivateProfileString("Vekconv", "Count", std::to_string(listed.size()).c_str(), ini.c_str());
    for (size_t i = 0; i < listed.size(); ++i) {
      char key[32];
      std::snprintf(key, sizeof key, "Name%zu", i);
      WritePrivateProfileString("Vekconv", key, listed[i].c_str(), ini.c_str());
    }
  }
  // No document is ever modified, so the close asks nothing.
  mainFrame.PostMessage(WM_CLOSE, 0, 0);
  StudioCall call;
  // The call holds only a pointer into this string, so it must live until TellStudio returns. The
  // posted close waits in the message queue meanwhile.
  const std::string studio = folder + "/vekmain";
  call.studioPath = studio.c_str();
  call.messageName = kImportReturnName;
  call.lParam = 1;
  if (TellStudio(call) < 0) AfxMessageBox("Failed to create Vekmain process", MB_OK);
}

}  // namespace vekconv
