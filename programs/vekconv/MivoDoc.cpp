/*
 * Gives an imported pattern its document: opening only tests that the source can be read, saving
 * only clears the modified flag, and exporting writes the pattern. OnFileExport takes path, type
 * and style information from the dialog and passes the pattern to the matching writer. The view
 * commands step through the history that the base document holds.
 */
#include "programs/vekconv/MivoDoc.h"

#include <cstring>
#include <fstream>

#include "base/FileStream.h"
#include "convert/GerberAamaWriter.h"
#include "exchange/AamaWriter.h"
#include "exchange/DxfWriter.h"
#include "exchange/TiipWriter.h"
#include "platform/sys/MessageBox.h"
#include "platform/ui/CmdTarget.h"
#include "programs/vekconv/FileChoice.h"

namespace vekconv {

IMPLEMENT_DYNCREATE(CVekDoc, CDocument)

CVekDoc::CVekDoc() = default;
CVekDoc::~CVekDoc() = default;

void CVekDoc::Serialize(CArchive& ar) { (void)ar; }

BOOL CVekDoc::OnOpenDocument(const char* path) {
  std::ifstream in(path != nullptr ? path : "", std::ios::binary);
  if (!in) {
    // The failure is reported here, so a caller that gets FALSE need not show a message.
    ReportSaveLoadException(path, FALSE);
    return FALSE;
  }
  SetModifiedFlag(FALSE);
  return TRUE;
}

BOOL CVekDoc::OnSaveDocument(const char* path) {
  (void)path;
  // TRUE with the flag cleared lets the framework treat the save as done, so closing does not ask
  // again.
  SetModifiedFlag(FALSE);
  return TRUE;
}

}  // namespace vekconv

// The run-time class names its base unqualified.
using vekconv::CVekDoc;

IMPLEMENT_DYNCREATE(CMivoDoc, CVekDoc)

BEGIN_MESSAGE_MAP(CMivoDoc, CVekDoc)
  ON_COMMAND(vekconv::kCommandPreviousView, OnPreviousView)
  ON_COMMAND(vekconv::kCommandNextView, OnNextView)
  ON_UPDATE_COMMAND_UI(vekconv::kCommandPreviousView, OnUpdatePreviousView)
  ON_UPDATE_COMMAND_UI(vekconv::kCommandNextView, OnUpdateNextView)
  ON_COMMAND(vekconv::kCommandExport, OnExportCommand)
END_MESSAGE_MAP()

void CMivoDoc::OnPreviousView() { m_history.Undo(1); }
void CMivoDoc::OnNextView() { m_history.Redo(1); }
// The command is enabled only while there is a step to take, as is its counterpart below.
void CMivoDoc::OnUpdatePreviousView(CCmdUI* ui) { ui->Enable(m_history.GetUndoCount() > 0); }
void CMivoDoc::OnUpdateNextView(CCmdUI* ui) { ui->Enable(m_history.GetRedoCount() > 0); }

namespace {

bool WritePatternFile(CParametricPattern& pattern, const char* path) {
  // Written beside the target and renamed over it: a failed write keeps the old file.
  CFileStream stream;
  if (!stream.OpenSave(path)) return false;
  // Write reports success with 0, unlike the stream's own calls, which return true.
  if (pattern.Write(stream) != 0) {
    stream.Close();
    return false;
  }
  // The file counts as written only when closing succeeds too.
  return stream.Close();
}

}  // namespace

int CMivoDoc::OnFileExport() {
  vekconv::ExportChoice choice;
  // Cancelling returns before the edited information is taken over, so the pattern stays
  // unchanged.
  if (!vekconv::ChooseExportFile(GetPathName(), m_pattern.GetDesignInfo(), &choice)) return 0;
  // The edited record is the pattern's from here, whatever the write does.
  m_pattern.GetDesignInfo() = choice.info;
  bool written = false;
  // A type without a case leaves written false and ends in the failure message.
  switch (choice.type) {
    case vekconv::kExportPac: written = WritePatternFile(m_pattern, choice.path); break;
    case vekconv::kExportGerber: written = CGerberAamaWriter().WriteFile(choice.path, &m_pattern); break;
    case vekconv::kExportAama: written = CAamaWriter().Write(choice.path, &m_pattern); break;
    case vekconv::kExportTiip: written = CTiipWriter().Write(choice.path, &m_pattern); break;
    case vekconv::kExportDxf: written = CDxfWriter().Write(choice.path, &m_pattern); break;
    default: break;
  }
  if (!written) {
    CString message;
    message.Format("file %s failed to save", choice.path.GetString());
    AfxMessageBox(message, MB_OK);
    return -1;
  }
  // Only a successful export renames the document, and the next export dialog then starts from
  // this path. FALSE keeps the path out of the framework's recent-file list.
  SetPathName(choice.path, FALSE);
  return 1;
}
