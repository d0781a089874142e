/*
 * Puts the file dialog in front of the fabric record's file functions. Saving and loading both get
 * a path from ChooseFabricFile first, and an empty path means the user backed out, at the dialog
 * or at the replace question.
 */
#include "markersetup/FabricRecord.h"

#include "markerviews/MarkerText.h"
#include "platform/sys/Files.h"
#include "platform/sys/MessageBox.h"
#include "platform/ui/CommonDialogs.h"
#include "shell/FileDialogLayout.h"

namespace {

constexpr char kFilter[] = "Stuff File(*.stf)|*.stf||";
constexpr int kTextReplace = 64121;  // "%s already exists. Replace it?"

}  // namespace

CString ChooseFabricFile(bool save, CWnd* parent) {
  // Kept in a local because the dialog holds only the pointer to its characters until DoModal
  // returns.
  const CString start = RememberedFolder(false);
  const DWORD flags = save ? OFN_HIDEREADONLY : OFN_FILEMUSTEXIST | OFN_HIDEREADONLY;
  CFileDialog dlg(save ? FALSE : TRUE, nullptr, save ? "" : "*.stf", flags, kFilter, parent);
  dlg.m_ofn.lpstrInitialDir = start.GetString();
  if (dlg.DoModal() != IDOK) return CString();
  CString path = dlg.GetPathName();
  if (!save) return path;
  // Only the copied tail is upper-cased, so "a.Stf" is accepted and keeps its spelling, while "a"
  // becomes "a.stf".
  CString tail = path.Right(4);
  if (tail.MakeUpper() != ".STF") path += ".stf";
  // The name may have grown by its extension: the question is asked here, once.
  if (FileExists(path.GetString())) {
    CString question;
    question.Format(MarkerText(kTextReplace).GetString(), path.GetString());
    if (AfxMessageBox(question.GetString(), MB_YESNO) != IDYES) return CString();
  }
  return path;
}

int SaveFabricRecord(const CFabricRecord& record, CWnd* parent) {
  const CString path = ChooseFabricFile(true, parent);
  // Cancelling reports success too, so the result does not tell a caller that a file was written.
  if (path.IsEmpty()) return kFabricFileOk;
  return SaveFabricRecordFile(path.GetString(), record);
}

int LoadFabricRecord(CFabricRecord& record, CWnd* parent, CReadError* error) {
  if (error != nullptr) *error = CReadError{};
  const CString path = ChooseFabricFile(false, parent);
  if (path.IsEmpty()) return kFabricFileOk;
  return LoadFabricRecordFile(path.GetString(), record, error);
}
