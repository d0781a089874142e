// The import commands of CMivoApp and the reading of a file by its extension.
#include <sys/stat.h>

#include <string>

#include "base/FileStream.h"
#include "base/SysAttr.h"
#include "convert/DxfFileReader.h"
#include "convert/DxfImportDlg.h"
#include "convert/DxfPieceConverter.h"
#include "convert/PaReader.h"
#include "exchange/HpglImport.h"
#include "formula/CommandContext.h"
#include "formula/Formula.h"
#include "formula/ParamPatternModel.h"
#include "geometry/GeometryEngine.h"
#include "pattern/Element.h"
#include "pattern/PieceElement.h"
#include "pattern/PieceTable.h"
#include "platform/sys/MessageBox.h"
#include "platform/ui/Doc.h"
#include "platform/ui/Mdi.h"
#include "programs/vekconv/DxfImportChoice.h"
#include "programs/vekconv/FileChoice.h"
#include "programs/vekconv/MainFrame.h"
#include "programs/vekconv/MivoApp.h"
#include "programs/vekconv/MivoDoc.h"
#include "programs/vekconv/MivoView.h"

namespace {

// Instances of this type are the ones ReevaluateSizeDependent works out again; elements of other
// types stay as the file gave them.
constexpr int16_t kSizeDependentShape = 41;

// The format must hold exactly one %s, because the path is the only argument passed on.
void Say(const char* format, const char* path) {
  CString text;
  text.Format(format, path);
  AfxMessageBox(text, MB_OK);
}

// The extension from the file name's last period on, with the period.
CString ExtensionOf(const char* path) {
  // The path must not be null here; ImportFile has already turned a null path away before it asks
  // for the extension.
  const std::string p = path;
  // The folder part is cut off first, so a period in a folder name does not count: "/a.b/shirt"
  // gives an empty string and "/a.b/shirt.v2.dxf" gives ".dxf".
  const size_t slash = p.find_last_of("/\\");
  const std::string name = slash == std::string::npos ? p : p.substr(slash + 1);
  const size_t dot = name.rfind('.');
  return dot == std::string::npos ? CString() : CString(name.substr(dot).c_str());
}

// A pattern file's size-dependent elements worked out again for every size, as the
// sizes' values give them.
void ReevaluateSizeDependent(CParametricPattern& pattern) {
  CParamPatternModel model;
  model.SetPatternData(&pattern);
  CFormula formula;
  CCommandContext context;
  context.SetModel(&model);
  context.SetFormula(&formula);
  const CPieceTable& pieces = pattern.GetPieceTable();
  // The current size is shared drawing state that the loop changes, so it is kept here and put
  // back after the last element.
  const int16_t before = g_drawState.GetCurrentSize();
  for (int e = 0; e < pattern.GetElementCount(); ++e) {
    CElement* element = pattern.GetElementAt(e);
    if (element == nullptr) continue;
    // Piece ids start at 1 and run up to and including the count. The same number serves as the
    // size below; an id without an instance is passed over.
    for (int32_t pieceId = 1; pieceId <= pieces.GetPieceCount(); ++pieceId) {
      CPieceElement* instance = element->FindInstance(pieceId);
      if (instance == nullptr) continue;
      // The first instance found decides for the whole element: another type ends the piece loop
      // and the walk goes on with the next element.
      if (instance->GetType() != kSizeDependentShape) break;
      // The draw state and the evaluator must both stand on this size before the recompute,
      // otherwise the shape would be worked out with the values of the size handled before.
      g_drawState.SetCurrentSize(static_cast<int16_t>(pieceId));
      context.BindEvaluatorSize(pieceId);
      g_geometry.RecomputeFill(&context, *instance);
      // The bounds follow the recomputed shape, so they are updated after it.
      instance->UpdateBounds();
    }
  }
  g_drawState.SetCurrentSize(before);
}

}  // namespace

bool CMivoApp::ImportFile(CParametricPattern& pattern, const char* path) {
  // The journal stays off while a reader fills the pattern and is on again before true is
  // returned.
  pattern.EnableJournal(false);
  struct stat st {};
  // The null test comes first because stat needs a path. An empty file is refused with the same
  // message as a missing one.
  if (path == nullptr || ::stat(path, &st) != 0 || st.st_size == 0) {
    Say("%s\nnot exist or being used by other program", path != nullptr ? path : "");
    return false;
  }
  const CString ext = ExtensionOf(path);
  // Case does not matter, so ".DXF" and ".dxf" pick the same reader. A name without an extension
  // matches no branch and ends at the unsupported-format message.
  auto is = [&ext](const char* e) { return ext.CompareNoCase(e) == 0; };
  if (is(".pac")) {
    CFileStream stream;
    // Read reports success with 0. When Open fails, Read is not tried.
    if (!stream.Open(path, 0) || pattern.Read(stream) != 0) {
      stream.Close();
      Say("%s\n failed to open", path);
      return false;
    }
    stream.Close();
    ReevaluateSizeDependent(pattern);
  } else if (is(".dxf") || is(".aam")) {
    CDxfFileReader reader;
    reader.ClearPieces();
    // The options and then the import settings go into the reader before Read. Damaged settings
    // only bring a warning, and the import goes on.
    reader.LoadOptions();
    const std::string settingsError = vekconv::ApplyDxfImportSettings(reader);
    if (!settingsError.empty()) {
      CString text;
      text.Format("The DXF import settings are damaged (%s): the defaults are used.", settingsError.c_str());
      AfxMessageBox(text, MB_ICONWARNING);
    }
    reader.m_fileName = path;
    if (reader.Read(path) != 0) {
      Say("%s\n failed to open", path);
      return false;
    }
    // The pieces are finished after a successful read and before ConvertDxfImport takes them over
    // into the pattern.
    reader.FinishPieces();
    if (!vekconv::ConvertDxfImport(reader, pattern, path)) return false;
  } else if (is(".plt") || is(".hpgl")) {
    CPltImporter importer;
    if (!importer.ReadFileIntoPattern(path, pattern, 1)) {
      Say("%s\n failed to open", path);
      return false;
    }
  } else if (is(".pa1") || is(".pa2") || is(".pa3")) {
    vekconv::CMainFrame* main = GetMainFrame();
    CMDIChildWnd* child = main != nullptr ? main->MDIGetActive() : nullptr;
    auto* view = child != nullptr ? dynamic_cast<CMivoView*>(child->GetActiveView()) : nullptr;
    // The background comes from the active window's view, which OnFileImport and OnOpenRecentFile
    // have opened before the read. Without such a view it is white.
    const uint32_t background = view != nullptr && view->m_darkBackground != 0 ? 0 : 0xFFFFFF;
    bool read = false;
    if (is(".pa3")) {
      CPa3Reader reader;
      read = reader.Read(path, background, &pattern);
    } else {
      CPaReader reader;
      read = reader.Read(path, background, &pattern);
    }
    if (!read) {
      Say("%s\n failed to open", path);
      return false;
    }
  } else {
    AfxMessageBox("the file format not be supported", MB_OK);
    return false;
  }
  pattern.EnableJournal(true);
  return true;
}

CMivoDoc* CMivoApp::OpenImportDocument(const char* path) {
  if (m_template == nullptr) return nullptr;
  return dynamic_cast<CMivoDoc*>(m_template->OpenDocumentFile(path, TRUE));
}

void CMivoApp::ShowImportResult() {
  vekconv::CMainFrame* main = GetMainFrame();
  CMDIChildWnd* child = main != nullptr ? main->MDIGetActive() : nullptr;
  if (child == nullptr) return;
  // The main frame is known to exist here, since a child can only have come from it.
  main->MDIMaximize(child);
  if (auto* view = dynamic_cast<vekconv::CVekView*>(child->GetActiveView())) view->RefreshAfterImport();
}

void CMivoApp::OnFileImport() {
  CString path;
  if (!vekconv::OpenImportFileDialog(m_pMainWnd, &path)) return;
  CMivoDoc* doc = OpenImportDocument(path);
  if (doc == nullptr) return;
  // The window is opened before the file is read, because the pattern to fill belongs to its
  // document. A failed import returns before the refresh and the recent-file entry.
  if (!ImportFile(doc->GetPattern(), path)) return;
  ShowImportResult();
  if (m_recentFiles != nullptr) m_recentFiles->Add(path);
}

void CMivoApp::OnImportDxf() {
  CDxfImportDlg dialog(m_pMainWnd);
  CString path;
  if (!vekconv::RunDxfImport(dialog, &path)) return;
  CMivoDoc* doc = OpenImportDocument(path);
  if (doc == nullptr) return;
  // Nothing is read here: the dialog's own reader holds the pieces, so the dialog object must live
  // until the conversion is done.
  if (!vekconv::ConvertDxfImport(dialog.m_reader, doc->GetPattern(), path)) return;
  ShowImportResult();
  if (m_recentFiles != nullptr) m_recentFiles->Add(path);
}

void CMivoApp::OnOpenRecentFile(UINT id) {
  if (m_recentFiles == nullptr) return;
  // The command's distance from the first id is the entry's index: 32787 - 32785 = 2, the third
  // file. The list may be shorter than its four ids, hence the range check.
  const int index = static_cast<int>(id - vekconv::kCommandRecentFile);
  if (index < 0 || index >= m_recentFiles->Count()) return;
  const CString path = (*m_recentFiles)[index];
  CMivoDoc* doc = OpenImportDocument(path);
  if (doc == nullptr) {
    // An entry whose file cannot be opened or imported leaves the list; a successful one keeps its
    // place, as nothing is added here.
    m_recentFiles->Remove(index);
    return;
  }
  if (!ImportFile(doc->GetPattern(), path)) {
    m_recentFiles->Remove(index);
    return;
  }
  ShowImportResult();
}
