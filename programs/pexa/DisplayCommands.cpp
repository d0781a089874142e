#include "programs/pexa/DisplayCommands.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "base/BoundBox.h"
#include "base/FPoint.h"
#include "base/Folders.h"
#include "base/ParFile.h"
#include "draw/DevicePainter.h"
#include "marker/LayerBeds.h"
#include "marker/MarkerFile.h"
#include "marker/MarkerLayer.h"
#include "markerviews/MarkerGlobals.h"
#include "markerviews/MarkerInfoPanel.h"
#include "markerviews/MarkerPainting.h"
#include "markerviews/MarkerTools.h"
#include "markerviews/MarkerWorkspace.h"
#include "markerviews/PexaView.h"
#include "platform/ui/CommonDialogs.h"
#include "programs/pexa/Dispatcher.h"
#include "programs/pexa/MainFrame.h"

namespace pexa {

namespace {

// The alignment lines' pen; drawn twice in exclusive-or it leaves the view as it was.
constexpr uint32_t kAlignLineColour = RGB(255, 0, 0);

std::string ParPath(const char* name) {
  char path[kPathBufferSize];
  BuildFilePath(name, g_folders.Path(CDataFolders::kPar), ".par", path);
  return path;
}

// "$$Name" without its "$$", as ToggleOptionFile takes it.
const char* Stem(const char* file) { return file + 2; }

// A display option of the workspace switched and written to its file.
void ToggleDisplayOption(int option, const char* file) {
  CMarkerWorkspace* ws = GetMarkerWorkspace();
  int16_t word = ws->GetDisplayOption(option);
  ToggleOptionFile(Stem(file), word);
  ws->SetDisplayOption(option, word);
}

void WriteWord(const char* file, int16_t value) {
  ReadWriteParFile(2, ParPath(file).c_str(), nullptr, 0, nullptr, 0, 0, &value, 1);
}

void InvalidateMainView(CMainFrame& frame) {
  if (CPexaView* view = frame.GetMainView()) view->Invalidate(TRUE);
}

// The main view and the auxiliary view bar, erased and painted again.
void InvalidateMainAndAux(CMainFrame& frame) {
  InvalidateMainView(frame);
  if (frame.m_auxBar.GetSafeHwnd() != nullptr) frame.m_auxBar.Invalidate(TRUE);
  if (frame.m_auxBar.GetView().GetSafeHwnd() != nullptr) frame.m_auxBar.GetView().Invalidate(TRUE);
}

// Grid shown follows the matching just switched; the main view is painted again when
// that changed the grid.
void AfterMatching(CMainFrame& frame, bool wasShown, bool matching) {
  CMarkerWorkspace* ws = GetMarkerWorkspace();
  ws->SetGridShown(matching);
  GetMarkerFile()->SetGridDrawing(matching);
  WriteWord(CMarkerWorkspace::kGridShowFile, matching ? 1 : 0);
  if (wasShown != matching) InvalidateMainView(frame);
}

// A line in exclusive-or across the painter's view, from world points.
void XorLine(CDevicePainter* painter, float x1, float y1, float x2, float y2) {
  DrawXorLine(painter, FPoint{x1, y1}, FPoint{x2, y2}, kAlignLineColour);
}

// The device y of a world height in the painter's view.
int DeviceY(CDevicePainter* painter, float y) {
  float x = 0;
  int32_t dx = 0, dy = 0;
  painter->Convert(1, &x, &y, &dx, &dy);
  return dy;
}

int ClientWidth(CMarkerViewPort* view) {
  CWnd* window = view != nullptr ? view->GetPortWindow() : nullptr;
  if (window == nullptr || window->GetSafeHwnd() == nullptr) return 0;
  CRect client;
  window->GetClientRect(&client);
  return client.Width();
}

// Shows a hidden bar and hides a shown one, laid out at once.
void ToggleBar(CMainFrame& frame, CControlBar& bar) {
  if (bar.GetSafeHwnd() == nullptr) return;
  const bool shown = (bar.GetStyle() & WS_VISIBLE) != 0;
  frame.ShowControlBar(&bar, shown ? FALSE : TRUE, FALSE);
}

// A bar file of six words; when it is missing it is made with zeros at once.
void ReadBarWords(const char* file, int16_t words[6]) {
  if (ReadWriteParFile(1, ParPath(file).c_str(), nullptr, 0, nullptr, 0, 0, words, 6) != 0) {
    std::memset(words, 0, sizeof(int16_t) * 6);
    ReadWriteParFile(2, ParPath(file).c_str(), nullptr, 0, nullptr, 0, 0, words, 6);
  }
}

void WriteBarWords(const char* file, int16_t words[6]) {
  ReadWriteParFile(2, ParPath(file).c_str(), nullptr, 0, nullptr, 0, 0, words, 6);
}

// The system colour chooser over `custom`; true on OK (custom then holds the user's
// custom colours).
bool RunColourChooser(CMainFrame& frame, COLORREF custom[kCustomColours]) {
  CHOOSECOLOR cc;
  cc.lStructSize = 36;
  cc.hwndOwner = frame.GetSafeHwnd();
  cc.rgbResult = GetSysColor(COLOR_WINDOW);
  cc.lpCustColors = custom;
  cc.Flags = CC_RGBINIT | CC_FULLOPEN | CC_ENABLEHOOK;
  return ChooseColor(&cc) != FALSE;
}

}  // namespace

// ---- one-word toggles

void RotationLockBody(CMainFrame&) {
  ToggleDisplayOption(CMarkerWorkspace::kRotationLock, CMarkerWorkspace::kRotateLockFile);
}
void FlipLockBody(CMainFrame&) { ToggleDisplayOption(CMarkerWorkspace::kFlipLock, CMarkerWorkspace::kTurnLockFile); }
void OverlapBody(CMainFrame&) {
  ToggleDisplayOption(CMarkerWorkspace::kOverlapAllowed, CMarkerWorkspace::kOverlapFile);
}
void GapBeyondSelvedgeBody(CMainFrame&) {
  ToggleDisplayOption(CMarkerWorkspace::kGapBeyondSelvedge, CMarkerWorkspace::kNoOffsetFile);
}

void SolidFillBody(CMainFrame&) {
  ToggleDisplayOption(CMarkerWorkspace::kSolidFill, CMarkerWorkspace::kFillPartFile);
  GetMarkerWorkspace()->RedrawAllViews();
}

void SolidMarkingBody(CMainFrame&) {
  ToggleDisplayOption(CMarkerWorkspace::kSolidMarking, CMarkerWorkspace::kEntityMarkFile);
  GetMarkerWorkspace()->RedrawAllViews();
}

void SourceOutlineBody(CMainFrame& frame) {
  ToggleDisplayOption(CMarkerWorkspace::kSourceOutline, CMarkerWorkspace::kDoubleLineFile);
  InvalidateMainView(frame);
  for (CWnd* bar : {static_cast<CWnd*>(&frame.m_auxBar), static_cast<CWnd*>(&frame.m_waitingBar)}) {
    if (bar->GetSafeHwnd() != nullptr) bar->Invalidate(TRUE);
  }
  if (frame.m_auxBar.GetView().GetSafeHwnd() != nullptr) frame.m_auxBar.GetView().Invalidate(TRUE);
  if (frame.m_waitingBar.GetView().GetSafeHwnd() != nullptr) frame.m_waitingBar.GetView().Invalidate(TRUE);
}

// ---- grid and matching

void GridShownBody(CMainFrame& frame) {
  CMarkerWorkspace* ws = GetMarkerWorkspace();
  const bool wasShown = ws->IsGridShown();
  int16_t shown = wasShown ? 1 : 0;
  shown = static_cast<int16_t>(1 - shown);
  // The grid belongs to a matching: without one it stays hidden.
  if (!ws->IsMatchToFabric() && !ws->IsMatchToPiece()) shown = 0;
  ws->SetGridShown(shown != 0);
  WriteWord(CMarkerWorkspace::kGridShowFile, shown);
  if ((shown != 0) != wasShown) InvalidateMainView(frame);
}

void MatchToFabricBody(CMainFrame& frame) {
  CMarkerWorkspace* ws = GetMarkerWorkspace();
  const bool wasShown = ws->IsGridShown();
  const bool on = !ws->IsMatchToFabric();
  // Both grid flags as the workspace keeps them: the grid's active flag follows.
  const bool switchedOther = on && ws->IsMatchToPiece();
  ws->SetMatchToFabric(on);
  if (on) ws->SetMatchToPiece(false);
  WriteWord(CMarkerWorkspace::kGridToStuffFile, on ? 1 : 0);
  // The matching switched off is written too, so the next start has one at most.
  if (switchedOther) WriteWord(CMarkerWorkspace::kGridToPartFile, 0);
  AfterMatching(frame, wasShown, on);
}

void MatchToPieceBody(CMainFrame& frame) {
  CMarkerWorkspace* ws = GetMarkerWorkspace();
  const bool wasShown = ws->IsGridShown();
  const bool on = !ws->IsMatchToPiece();
  const bool switchedOther = on && ws->IsMatchToFabric();
  ws->SetMatchToPiece(on);
  if (on) ws->SetMatchToFabric(false);
  WriteWord(CMarkerWorkspace::kGridToPartFile, on ? 1 : 0);
  if (switchedOther) WriteWord(CMarkerWorkspace::kGridToStuffFile, 0);
  AfterMatching(frame, wasShown, on);
}

// ---- alignment lines

void HorizontalLinesBody(CMainFrame&) {
  ToggleDisplayOption(CMarkerWorkspace::kHorizontalLines, CMarkerWorkspace::kLineHFile);
  CMarkerWorkspace* ws = GetMarkerWorkspace();
  const float* heights = ws->GetHorizontalLinePositions();
  CBoundBox box;
  ws->GetFabricBox(&box);
  for (int i = 0; i < 3; ++i) {
    CDevicePainter* main = ws->GetMainPainter();
    if (main == nullptr) break;
    XorLine(main, box.xmin, heights[i], box.xmax, heights[i]);
    ws->ReleasePainter(main);
  }
  if (CDevicePainter* aux = ws->GetAuxPainter()) {
    const int width = ClientWidth(ws->GetFramePort() ? ws->GetFramePort()->GetAuxView() : nullptr);
    for (int i = 0; i < 3; ++i) {
      const int y = DeviceY(aux, heights[i]);
      DrawXorLineDev(aux, 0, y, width, y, kAlignLineColour);
    }
    ws->ReleasePainter(aux);
  }
}

void VerticalLineBody(CMainFrame&) {
  ToggleDisplayOption(CMarkerWorkspace::kVerticalLine, CMarkerWorkspace::kLineVFile);
  CMarkerWorkspace* ws = GetMarkerWorkspace();
  CMarkerLayer* layer = GetCurrentMarkerLayer();
  if (layer == nullptr) return;
  const float x = ws->GetVerticalLinePosition();
  const float top = layer->GetWidth();
  // On a parallelogram the line leans with the fabric's ends.
  const float lowerX = layer->GetFabricShape() == 1 ? x + layer->Beds().GetSkewOffset() : x;
  if (CDevicePainter* main = ws->GetMainPainter()) {
    XorLine(main, lowerX, 0.0f, x, top);
    ws->ReleasePainter(main);
  }
  if (CDevicePainter* aux = ws->GetAuxPainter()) {
    XorLine(aux, lowerX, 0.0f, x, top);
    ws->ReleasePainter(aux);
  }
}

// ---- bars and panels

void PartTableBarBody(CMainFrame& frame) { ToggleBar(frame, frame.m_partTableBar); }
void AuxBarBody(CMainFrame& frame) { ToggleBar(frame, frame.m_auxBar); }
void WaitingBarBody(CMainFrame& frame) { ToggleBar(frame, frame.m_waitingBar); }

void StatusBarBody(CMainFrame& frame) {
  ToggleBar(frame, frame.m_statusBar);
  frame.RecalcLayout();
  frame.ArrangeClientArea();
}

void StatisticsPanelBody(CMainFrame& frame) {
  int16_t words[6];
  ReadBarWords(CMarkerInfoPanel::kSettingsFile, words);
  words[4] = static_cast<int16_t>(1 - words[4]);
  if (words[4] == 1) {
    frame.m_infoPanel.ShowWindow(SW_SHOWNORMAL);
    GetMarkerWorkspace()->UpdateInfoPanel();
  } else {
    frame.m_infoPanel.ShowWindow(SW_HIDE);
  }
  // Hiding stored the panel's place; the shown word goes with it.
  int16_t stored[6];
  ReadBarWords(CMarkerInfoPanel::kSettingsFile, stored);
  stored[4] = words[4];
  WriteBarWords(CMarkerInfoPanel::kSettingsFile, stored);
}

void FileQuickBarBody(CMainFrame& frame) {
  int16_t words[6];
  ReadBarWords(CMarkerWorkspace::kFileSetFile, words);
  words[4] = static_cast<int16_t>(1 - words[4]);
  const bool show = words[4] == 1 && GetMarkerFile()->GetStyleCount() > 1;
  // With one style there is nothing to choose: the bar stays hidden and off.
  if (words[4] == 1 && !show) words[4] = 0;
  if (show) {
    frame.m_fileQuickBar.SetStyleCount(GetMarkerFile()->GetStyleCount());
    frame.m_fileQuickBar.ShowWindow(SW_SHOWNORMAL);
  } else {
    frame.m_fileQuickBar.ShowWindow(SW_HIDE);
  }
  int16_t stored[6];
  ReadBarWords(CMarkerWorkspace::kFileSetFile, stored);
  stored[4] = words[4];
  WriteBarWords(CMarkerWorkspace::kFileSetFile, stored);
  frame.m_fileSetWord = words[4];
}

// ---- preview and cut information

void PreviewBody(CMainFrame& frame) {
  CMarkerWorkspace* ws = GetMarkerWorkspace();
  const bool on = !ws->IsPreviewMode();
  ws->SetPreviewMode(on);
  InvalidateMainView(frame);
  if (!frame.m_auxBar.GetView().IsOwnFileMode()) frame.m_auxBar.RefreshBackground();
  frame.m_scaleBar.ShowWindow(on ? SW_SHOWNORMAL : SW_HIDE);
}

void CutInfoBody(CMainFrame& frame) {
  CMarkerWorkspace* ws = GetMarkerWorkspace();
  ws->SetCutInfoShown(!ws->IsCutInfoShown());
  InvalidateMainView(frame);
}

// ---- colours

void PieceColoursBody(CMainFrame& frame) {
  int32_t values[50] = {};
  ReadWriteParFile(1, ParPath(CMarkerWorkspace::kPartColorFile).c_str(), values, 50, nullptr, 0, 0, nullptr, 0);
  COLORREF custom[kCustomColours];
  for (int i = 0; i < kCustomColours; ++i) custom[i] = static_cast<COLORREF>(values[i]);
  // Cancel keeps the workspace's colours and the file as they were.
  if (!RunColourChooser(frame, custom)) return;
  for (int i = 0; i < kCustomColours; ++i) values[i] = static_cast<int32_t>(custom[i]);
  uint32_t* palette = GetMarkerWorkspace()->GetPalette() + 50;
  for (int i = 0; i < 50; ++i) palette[i] = static_cast<uint32_t>(values[i]);
  ReadWriteParFile(2, ParPath(CMarkerWorkspace::kPartColorFile).c_str(), values, 50, nullptr, 0, 0, nullptr, 0);
  InvalidateMainAndAux(frame);
}

void GridColoursBody(CMainFrame& frame) {
  int32_t values[kGridColours] = {};
  ReadWriteParFile(1, ParPath(kGridColourFile).c_str(), values, kGridColours, nullptr, 0, 0, nullptr, 0);
  COLORREF custom[kCustomColours];
  for (int i = 0; i < kCustomColours; ++i) custom[i] = static_cast<COLORREF>(values[i]);
  if (!RunColourChooser(frame, custom)) return;
  for (int i = 0; i < kGridColours; ++i) values[i] = static_cast<int32_t>(custom[i]);
  ReadWriteParFile(2, ParPath(kGridColourFile).c_str(), values, kGridColours, nullptr, 0, 0, nullptr, 0);
  InvalidateMainAndAux(frame);
}

}  // namespace pexa
