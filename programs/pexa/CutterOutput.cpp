/*
 * Turns the current layer into a cutting file, exports the marker to DXF and builds the path for a
 * plot file. The cutter dialog's form selects a CMainFrame method; TXT, TAC and GGT then share
 * OutputCut, which asks for a path, gathers a CCutJob, sets its codes and writes it. ISO asks for
 * its path the same way but hands the layer straight to its own writer. Messages from these
 * writers and from the DXF export go through ShowFailure, while a cancelled dialog ends a command
 * before anything is written.
 */
#include "programs/pexa/CutterOutput.h"

#include <cstring>
#include <ctime>
#include <filesystem>
#include <string>
#include <vector>

#include "base/Folders.h"
#include "devices/DevManager.h"
#include "devices/HpglWriter.h"
#include "devices/Plotter.h"
#include "marker/LayerQueries.h"
#include "marker/MarkerFile.h"
#include "marker/MarkerLayer.h"
#include "marker/PlacedPiece.h"
#include "marker/PlacedPieceList.h"
#include "markerdialogs/CutterOutputDlg.h"
#include "markerfiles/CutJob.h"
#include "markerfiles/CutterOutput.h"
#include "markerfiles/IsoCutFile.h"
#include "markerfiles/MarkerDxfExport.h"
#include "devices/PlacedPiecePlot.h"
#include "markerviews/MarkerGlobals.h"
#include "markerviews/MarkerWorkspace.h"
#include "platform/sys/Profile.h"
#include "platform/ui/App.h"
#include "platform/ui/CommonDialogs.h"
#include "platform/ui/MessageDialog.h"
#include "programs/pexa/MainFrame.h"
#include "shell/FileDialogLayout.h"

namespace pexa {

namespace {

using namespace markerfiles;

// The output settings' words for cut output and notches on the cut line.
constexpr int kCutOutputWord = 17, kCutNotchWord = 19;

// The cutting file the user names, with its form's extension; empty on Cancel. The
// dialog starts in the folder of the last marker opened, else in the Data folder.
std::string ChooseCutFile(CMainFrame& frame, int16_t form) {
  // Indexed directly by form, so the order of the entries must follow the values of the kCut
  // constants, and a form outside 0 to 3 would read past the array.
  static const char* const kFilters[] = {"CAM File(*.TXT)|*.TXT||", "CAM File(*.tac)|*.tac||",
                                         "CAM File(*.ggt)|*.ggt||", "CAM File(*.ISO)|*.ISO||"};
  char folder[260] = {};
  GetPrivateProfileString("LastOpened", "PxmFile", "", folder, sizeof folder, ProgramMainIni().GetString());
  std::error_code ec;
  // With the error_code overload a path that cannot be queried gives false instead of throwing, so
  // the Data folder is used.
  const std::string start = folder[0] != '\0' && std::filesystem::is_directory(folder, ec)
                                ? std::string(folder)
                                : std::string(g_folders.Path(CDataFolders::kData));
  CFileDialog dlg(FALSE, nullptr, nullptr, OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT, kFilters[form], &frame);
  // The dialog structure holds only this pointer, so start has to stay alive and unchanged until
  // DoModal returns.
  dlg.m_ofn.lpstrInitialDir = start.c_str();
  if (dlg.DoModal() != IDOK) return {};
  return WithCutFileExtension(dlg.GetPathName().GetString(), form);
}

// Both words must be exactly 1: values of 1 and 2, for example, count as off, as does a missing
// workspace.
bool NotchOutputOn() {
  const CMarkerWorkspace* ws = GetMarkerWorkspace();
  if (ws == nullptr) return false;
  const int16_t* flags = ws->GetOutputFlags();
  return flags[kCutOutputWord] == 1 && flags[kCutNotchWord] == 1;
}

// An empty message shows no box, so callers can pass their text on without testing it first.
void ShowFailure(const std::string& message) {
  if (!message.empty()) AfxMessageBox(message.c_str());
}

// TXT and TAC share their content; GGT cuts in strips with its marker line.
void OutputCut(CMainFrame& frame, int16_t form, int16_t outlineSource, int16_t notchMode) {
  CMarkerFile* file = GetMarkerFile();
  CMarkerLayer* layer = GetCurrentMarkerLayer();
  if (file == nullptr || layer == nullptr) return;
  const std::string path = ChooseCutFile(frame, form);
  if (path.empty()) return;
  const float usedLength = layer->Beds().GetUsedLength();
  const float width = layer->GetWidth();
  CCutJob job;
  const CutJobChoice choice{form, outlineSource, notchMode, NotchOutputOn()};
  // A gathering result of 0 ends the command here, before the chosen file is written.
  if (GatherCutJob(*file, *layer, choice, job) == 0) return;
  std::string error;
  int result = 0;
  if (form == kCutGgt) {
    job.m_codes.SetGgtCodes();
    // Assigned after SetGgtCodes so that the marker line is the header in force when WriteGgt
    // runs.
    job.m_codes.m_headerCode = GgtMarkerLine(GetCurrentMarkerPath(), width, usedLength);
    // The writer gets the notch mode as a yes or no: 1 gives true, any other value false. The full
    // number has already gone to the gathering step through choice.
    result = job.WriteGgt(path.c_str(), usedLength, width, notchMode == 1, &error);
  } else {
    job.m_codes.SetTxtCodes();
    result = job.WriteTxt(path.c_str(), &error);
  }
  // Written: what the file lacks is said, so that no piece or notch goes missing unseen.
  ShowFailure(result == 0 ? job.GetShortfall().Text() : error);
}

}  // namespace

void CutterOutputBody(CMainFrame& frame) {
  CCutterOutputDlg dlg(&frame);
  if (dlg.DoModal() != IDOK) return;
  switch (dlg.m_form) {
    case kCutTxt: frame.OutputCutTxt(dlg.m_outlineSource); break;
    case kCutTac: frame.OutputCutTac(dlg.m_outlineSource); break;
    case kCutGgt: frame.OutputCutGgt(dlg.m_outlineSource, dlg.m_notchMode); break;
    // Any form other than the three above ends up here; the outline source and notch mode chosen
    // in the dialog are not passed on.
    default: frame.OutputCutIso(); break;
  }
}

void DxfExportBody(CMainFrame& frame) {
  CMarkerFile* file = GetMarkerFile();
  const CMarkerWorkspace* ws = GetMarkerWorkspace();
  // Only a file and a workspace are required, not a current layer, because the exporter is given
  // the whole marker file.
  if (file == nullptr || ws == nullptr) return;
  CFileDialog dlg(FALSE, nullptr, nullptr, OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT, "*.dxf|*.dxf||", &frame);
  const std::string start = g_folders.Path(CDataFolders::kDxf);
  dlg.m_ofn.lpstrInitialDir = start.c_str();
  if (dlg.DoModal() != IDOK) return;
  const std::string path = WithDxfExtension(dlg.GetPathName().GetString());
  // The output settings' first words are the plot content switches.
  PlotContentOptions options;
  // Counts the struct in 16-bit words, so the copy below cannot read past the flag array. The copy
  // is by position: the fields of PlotContentOptions must keep the order of the flag words, or
  // switches would change meaning without a compile error.
  static_assert(sizeof options / sizeof(int16_t) <= CMarkerWorkspace::kOutputFlags);
  std::memcpy(&options, ws->GetOutputFlags(), sizeof options);
  CMarkerDxfExporter exporter;
  std::string error;
  if (!exporter.Export(path.c_str(), *file, options, &error)) ShowFailure(error);
}

// Plain text output passes notch mode 0, so a mode picked in the dialog has no effect here or for
// TAC.
void CMainFrame::OutputCutTxt(int16_t outlineSource) { OutputCut(*this, kCutTxt, outlineSource, 0); }

void CMainFrame::OutputCutTac(int16_t outlineSource) { OutputCut(*this, kCutTac, outlineSource, 0); }

void CMainFrame::OutputCutGgt(int16_t outlineSource, int16_t notchMode) {
  OutputCut(*this, kCutGgt, outlineSource, notchMode);
}

void CMainFrame::OutputCutIso() {
  CMarkerLayer* layer = GetCurrentMarkerLayer();
  if (layer == nullptr) return;
  const std::string path = ChooseCutFile(*this, kCutIso);
  if (path.empty()) return;
  std::string message;
  // The return value is not used; whatever text the writer leaves in message decides whether a box
  // appears.
  WriteLayerIsoCutFile(*layer, path.c_str(), &message);
  ShowFailure(message);
}

// Fills the caller's string and returns a reference to it. The folder is the current plotter's
// spool folder; if the device file does not load, there is no current plotter or that folder is
// empty, the Hpgl folder takes its place. A null name is treated as an empty one.
CString& CMainFrame::BuildPlotFilePath(CString& result, const char* name) {
  // Changes the shared device manager, and the selection remains after the return. It comes before
  // the device file is loaded and the current plotter is asked for.
  g_devManager.SelectPlotterKind(1);
  CString folder;
  const CPlotter* plotter = g_devManager.LoadDeviceFile() ? g_devManager.GetCurrentPlotter() : nullptr;
  if (plotter != nullptr) folder = PlotterSpoolFolder(*plotter);
  if (folder.IsEmpty()) folder = g_folders.Path(CDataFolders::kHpgl);
  const std::string path = PlotFilePath(folder.GetString(), name != nullptr ? name : "", GetCurrentMarkerPath(),
                                        PlotComputerName(), static_cast<long>(std::time(nullptr)));
  result = path.c_str();
  return result;
}

}  // namespace pexa
