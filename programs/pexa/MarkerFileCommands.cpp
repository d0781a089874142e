/*
 * Opens and saves the marker that the whole program shares, with body functions that talk to the
 * user on top of functions that do the work. The bodies ask their questions and show failures;
 * OpenMarkerFile and SaveMarkerFile report through a bool and an optional error text. Both kinds
 * work on the one marker from GetMarkerFile and keep the current path, the window title and the
 * changed flag in step with it. An empty current path means the marker has no file yet, which
 * sends a plain save through the Save As dialog.
 */
#include "programs/pexa/MarkerFileCommands.h"

#include <sys/stat.h>

#include <cctype>
#include <cstdio>
#include <cstring>

#include "base/ByteSpan.h"
#include "base/FileStream.h"
#include "base/Folders.h"
#include "marker/MarkerFile.h"
#include "markerdialogs/PexaMarkerOpenDlg.h"
#include "markerdialogs/SaveMarkDlg.h"
#include "markerfiles/MarkerOpen.h"
#include "markerfiles/TempLayerFiles.h"
#include "markerviews/MarkerGlobals.h"
#include "markerviews/MarkerPorts.h"
#include "markerviews/MarkerText.h"
#include "markerviews/MarkerWorkspace.h"
#include "markerviews/PexaView.h"
#include "platform/sys/MessageBox.h"
#include "platform/ui/CommonDialogs.h"
#include "programs/pexa/Dispatcher.h"
#include "programs/pexa/MainFrame.h"

namespace pexa {

namespace {

// Label and pattern alternate, separated by single bars, and the double bar ends the list.
constexpr const char* kOpenFilter =
    "New Pexa File (*.Pxm)|*.Pxm|Marker File (*.mrk)|*.mrk|Old File (*.mk1)|*.mk1||";
constexpr int kTextReplace = 40902;

bool FileExists(const char* path) {
  // Only a regular file counts, so a folder of the same name raises no replace question.
  struct stat st {};
  return ::stat(path, &st) == 0 && S_ISREG(st.st_mode);
}

bool EndsWithPxm(const char* path) {
  const size_t n = std::strlen(path);
  if (n < 4) return false;
  const char* tail = path + n - 4;
  return tail[0] == '.' && std::toupper(static_cast<unsigned char>(tail[1])) == 'P' &&
         std::toupper(static_cast<unsigned char>(tail[2])) == 'X' &&
         std::toupper(static_cast<unsigned char>(tail[3])) == 'M';
}

// Builds three lines: the menu text of the given number, the path, and the reason handed back by
// the file function.
void ShowFailure(int text, const char* path, const std::string& why) {
  const std::string message = std::string(MarkerText(text).GetString()) + "\n" + path + "\n" + why;
  AfxMessageBox(message.c_str());
}

// "<path> already exists. Replace it?"; true to go on.
bool ConfirmReplace(const char* path) {
  if (!FileExists(path)) return true;
  char message[1024];
  std::snprintf(message, sizeof message, "%s %s", path, MarkerText(kTextReplace).GetString());
  return AfxMessageBox(message, MB_YESNO) == IDYES;
}

// After the marker's content was replaced: the selectors, every view, the part
// table and waiting bar, and the views fitted to the new marker.
void FullRefresh(CMainFrame& frame) {
  CMarkerWorkspace* ws = GetMarkerWorkspace();
  ws->RefreshSelectors();
  ws->RedrawAllViews();
  frame.RefreshPartTable();
  frame.ResetPartTable();
  // A view that the frame does not have is skipped; the others are still fitted.
  if (CPexaView* view = frame.GetMainView()) view->FitToExtent();
  if (CMarkerViewPort* aux = frame.GetAuxView()) aux->FitPort(0);
  if (CMarkerViewPort* waiting = frame.GetWaitingView()) waiting->FitPort(0);
  ws->UpdateInfoPanel();
}

}  // namespace

bool OpenMarkerFile(CMainFrame& frame, const char* path, std::string* error) {
  const MarkerFileKind kind = MarkerKindOf(path);
  // An unknown kind is refused before anything is read or changed.
  if (kind == MarkerFileKind::kOther) {
    if (error != nullptr) *error = MarkerText(kTextOpenKindLeft).GetString();
    return false;
  }
  // Read to the end into a marker of its own first: a file that does not read leaves
  // the open marker as it was.
  {
    // The inner block destroys the trial marker before the shared one is filled, so the two full
    // copies do not stay in memory together.
    CMarkerFile trial;
    if (ReadMarkerFile(path, trial, error) != 0) return false;
  }
  CMarkerFile* file = GetMarkerFile();
  // Runs only after the trial read succeeded, because a refused file must leave the open marker's
  // temporary layer files in place too.
  DeleteTempLayerFiles(g_folders.Path(CDataFolders::kPar));
  COldMarkerReport report;
  if (ReadMarkerFile(path, *file, error, &report) != 0) {
    // Changed on disk between the two reads: an empty marker rather than half of one.
    file->Reset();
    file->CreateLayers(CMarkerFile::kMaxLayers, 120.0f, 1000.0f);
    // With the path empty, the next save asks for a name instead of writing the empty marker over
    // the file that failed to read.
    SetCurrentMarkerPath("");
    frame.SetMainTitle(MarkerWindowTitle(""));
    file->RebuildAllMatchRecords();
    FullRefresh(frame);
    return false;
  }
  // An old marker has no file of this program yet: Save asks for a name.
  const char* current = kind == MarkerFileKind::kPxm ? path : "";
  // For an older kind this stores an empty path, so SaveMarkerBody goes to Save As and the old
  // file is not overwritten by a plain save.
  SetCurrentMarkerPath(current);
  frame.SetMainTitle(MarkerWindowTitle(current));
  GetMarkerWorkspace()->SetMarkerChanged(false);
  const int firstUsed = file->GetFirstUsedLayerNumber();
  // Falls back to layer 1 when no layer is in use: a first used layer of 3 selects 3, a result of
  // 0 selects 1.
  file->SetCurrentLayerNumber(firstUsed >= 1 ? firstUsed : 1);
  file->SetCurrentStyleIndex(0);
  FullRefresh(frame);
  // Dropped parts are a warning, not a failure: the marker is already open and shown, and the
  // function still returns true.
  if (report.Dropped() > 0) {
    const std::string message =
        std::string(MarkerText(kTextOldPartsDropped).GetString()) + "\n" + path + "\n" + report.Describe();
    AfxMessageBox(message.c_str());
  }
  return true;
}

bool SaveMarkerFile(CMainFrame& frame, const char* path, std::string* error) {
  // Path, title and changed flag move only after a successful write; on failure they keep their
  // values, which OpenMarkerBody relies on.
  if (GetMarkerFile()->SaveFile(path) != 0) {
    if (error != nullptr) *error = "the file cannot be written; the previous file is kept";
    return false;
  }
  SetCurrentMarkerPath(path);
  frame.SetMainTitle(MarkerWindowTitle(path));
  GetMarkerWorkspace()->SetMarkerChanged(false);
  return true;
}

void OpenMarkerBody(CMainFrame& frame) {
  if (GetMarkerWorkspace()->IsMarkerChanged()) {
    const int answer = AfxMessageBox(MarkerText(kTextSaveChangesFirst).GetString(), MB_YESNOCANCEL);
    if (answer == IDCANCEL) return;
    if (answer == IDYES) {
      // SaveMarkerBody returns nothing, so the changed flag tells the outcome: a cancelled dialog,
      // a refused replacement or a failed write all leave it set, and the open is given up.
      SaveMarkerBody(frame);
      if (GetMarkerWorkspace()->IsMarkerChanged()) return;  // not saved: nothing is lost
    }
  }
  CPexaMarkerOpenDlg dlg(kOpenFilter, &frame);
  if (dlg.DoModal() != IDOK) return;
  const CString path = dlg.GetPathName();
  std::string error;
  if (!OpenMarkerFile(frame, path, &error)) ShowFailure(kTextOpenFailed, path, error);
}

void SaveMarkerAsBody(CMainFrame& frame) {
  // The dialog does not ask about an existing file: the command does, once.
  CSaveMarkDlg dlg(OFN_HIDEREADONLY, CSaveMarkDlg::kFilter, &frame);
  if (dlg.DoModal() != IDOK) return;
  const CString path = MarkerFileName(dlg.GetPathName());
  // The question is about the name MarkerFileName returned, which is the one written; an empty
  // name ends the command without a message.
  if (path.IsEmpty() || !ConfirmReplace(path)) return;
  CMarkerFile* file = GetMarkerFile();
  if (dlg.IsConfirmed()) {
    const auto* design = reinterpret_cast<const char*>(dlg.GetDesignInfo());
    // The design record is read as raw bytes at fixed offsets. strnlen stops at the field's size,
    // so a field filled to its last byte without a terminator does not run into the next one.
    const auto text = [design](size_t at, size_t size) { return std::string(design + at, strnlen(design + at, size)); };
    file->SetHeaderText(1, text(CSaveMarkDlg::kAuthorAt, CMarkerFile::kHeader1Size).c_str());
    file->SetHeaderText(2, text(CSaveMarkDlg::kSortAt, CMarkerFile::kHeader2Size).c_str());
    file->SetHeaderText(3, text(CSaveMarkDlg::kNoteAt, CMarkerFile::kHeader3Size).c_str());
  }
  std::string error;
  if (!SaveMarkerFile(frame, path, &error)) {
    ShowFailure(kTextSaveFailed, path, error);
    return;
  }
  // Reached only once the file is written, so a failed save adds nothing to the folder's index.
  dlg.AddToFolderIndex(*file);
}

void SaveMarkerBody(CMainFrame& frame) {
  const std::string path = GetCurrentMarkerPath();
  if (path.empty()) {
    SaveMarkerAsBody(frame);
    return;
  }
  if (!ConfirmReplace(path.c_str())) return;
  std::string error;
  if (!SaveMarkerFile(frame, path.c_str(), &error)) ShowFailure(kTextSaveFailed, path.c_str(), error);
}

}  // namespace pexa
