/*
 * Shows the current layer's figures in a modeless dialog, copies some to the status bar and keeps
 * the dialog's place in a settings file. Refresh collects the values from the layer, its beds and
 * piece selections, then formats them with the small helpers at the top. Showing the window reads
 * the saved position and moves it into view; hiding it saves the position. Closing also clears the
 * shown flag, and must do so before the hide, because the hide handler reads the file again and
 * writes it back.
 */
#include "markerviews/MarkerInfoPanel.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

#include "base/Folders.h"
#include "base/ParFile.h"
#include "base/UnitSetting.h"
#include "marker/LayerQueries.h"
#include "marker/MarkerLayer.h"
#include "marker/PlacedPieceList.h"
#include "markerviews/MarkerGlobals.h"
#include "markerviews/MarkerText.h"
#include "markerviews/MarkerWorkspace.h"

namespace {

// Label controls and their texts.
struct Label {
  // The dialog control's number and the number of the text that MarkerText looks up for it.
  int control, text;
};
// Several controls share one text, such as 840 for the layer's and for the bed's piece counts.
// Create also walks this table to set the font.
constexpr Label kLabels[] = {{1163, 822},  {2105, 918},  {2128, 919},  {2134, 40004}, {2395, 40001}, {2126, 40005},
                             {2396, 40005}, {2103, 40006}, {2104, 40006}, {2132, 840},  {2139, 840},   {2130, 547},
                             {2136, 547}};

std::string SettingsPath() {
  return std::string(g_folders.Path(CDataFolders::kPar)) + "/" + CMarkerInfoPanel::kSettingsFile;
}

// A length in the display unit; an area is converted twice.
std::string Length(float cm, int times = 1) {
  // Convert changes the value in place, here the by-value copy, so the caller's number stays in
  // its own unit. Two passes apply a linear factor f as f * f, which is what an area needs.
  for (int i = 0; i < times; ++i) g_unitSetting.Convert(2, &cm);
  char text[64];
  snprintf(text, sizeof text, "%.2f", static_cast<double>(cm));
  return text;
}

// Takes a fraction, not a percentage: 0.8512 becomes "85.12%".
std::string Percent(float fraction) {
  char text[64];
  snprintf(text, sizeof text, "%.2f%%", static_cast<double>(fraction) * 100.0);
  return text;
}

std::string Ratio(int a, int b) {
  char text[32];
  snprintf(text, sizeof text, "%d/%d", a, b);
  return text;
}

// Writes "name:value" into the given pane. The workspace is a global object, so its pointer needs
// no test here.
void Status(int text, const std::string& value, int pane) {
  const std::string line = std::string(MarkerText(text).GetString()) + ":" + value;
  GetMarkerWorkspace()->SetStatusText(line.c_str(), pane, 0);
}

}  // namespace

IMPLEMENT_DYNAMIC(CMarkerInfoPanel, CDialog)

BEGIN_MESSAGE_MAP(CMarkerInfoPanel, CDialog)
  ON_WM_SHOWWINDOW()
  ON_WM_CLOSE()
  ON_WM_MOUSEMOVE()
END_MESSAGE_MAP()

CMarkerInfoPanel::CMarkerInfoPanel() : CDialog(kTemplate) {}

CMarkerInfoPanel::~CMarkerInfoPanel() = default;

// The font is a member because the controls only refer to it and do not own it. If it cannot be
// made, the dialog and its controls keep the font they came with.
BOOL CMarkerInfoPanel::Create(CWnd* parent) {
  if (!CDialog::Create(kTemplate, parent)) return FALSE;
  ShowWindow(SW_HIDE);
  CreateSystemFontCopy(m_font, 12);
  SetWindowText(MarkerText(40051));
  if (m_font.GetSafeHandle()) {
    SetFont(&m_font);
    for (const Label& l : kLabels) {
      if (CWnd* c = GetDlgItem(l.control)) c->SetFont(&m_font);
    }
    for (int id : kValueControls) {
      if (CWnd* c = GetDlgItem(id)) c->SetFont(&m_font);
    }
  }
  return TRUE;
}

void CMarkerInfoPanel::SetLabels() {
  for (const Label& l : kLabels) SetDlgItemText(l.control, MarkerText(l.text));
}

// The labels are set on every call, also without a layer. In that case the value controls are
// emptied and the status panes keep their last text.
void CMarkerInfoPanel::Refresh(const CMarkerLayer* layer, int bed) {
  SetLabels();
  if (!layer) {
    for (int id : kValueControls) SetDlgItemText(id, "");
    return;
  }
  CLayerQueries queries(*layer);
  CPlacedPieceList onBeds, onThisBed, waiting;
  const int placed = queries.SelectPieces(7, 1, onBeds, 1);
  // Selects from the pieces just found on the beds, so it must follow that query. With 50 placed,
  // 30 of them on this bed and 10 waiting, the ratios read "50/60" for the layer and "30/40" for
  // the bed: pieces on other beds do not count in the bed's total.
  const int onBed = onBeds.Select(6, bed, onThisBed, 1);
  const int beside = queries.SelectPieces(7, 0, waiting, 1);

  const std::string width = Length(layer->GetWidth());
  SetDlgItemText(2125, width.c_str());
  Status(918, width, 5);
  SetDlgItemText(1060, Length(layer->GetLength()).c_str());

  int32_t mode = 0;
  float first = 0, second = 0;
  layer->GetShrinkage(&mode, &first, &second);
  char text[160];
  snprintf(text, sizeof text, "%.3f%%/%.3f%%", static_cast<double>(first), static_cast<double>(second));
  SetDlgItemText(2135, text);

  const CLayerBeds& beds = layer->Beds();
  const float sets = layer->GetSetCount();
  // A set count of zero would divide by zero; the figure is then shown as 0.00.
  const float perSet = sets != 0 ? beds.GetUsedLength() / sets : sets;
  snprintf(text, sizeof text, "%s / %.2f", MarkerText(40016).GetString(), static_cast<double>(perSet));
  SetDlgItemText(1063, text);

  SetDlgItemText(2127, Length(beds.GetUsedLength()).c_str());
  SetDlgItemText(2129, Percent(beds.GetUtilization()).c_str());
  SetDlgItemText(2133, Ratio(placed, placed + beside).c_str());
  SetDlgItemText(2131, Length(beds.GetUsedArea(), 2).c_str());

  const std::string bedLength = Length(beds.GetBedLength(bed));
  SetDlgItemText(2141, bedLength.c_str());
  Status(40005, bedLength, 4);
  SetDlgItemText(2138, Percent(beds.GetBedUtilization(bed)).c_str());
  const std::string bedPieces = Ratio(onBed, onBed + beside);
  SetDlgItemText(2140, bedPieces.c_str());
  Status(840, bedPieces, 3);
  SetDlgItemText(2137, Length(beds.GetBedArea(bed), 2).c_str());

  // The unit names are consecutive texts starting at 20, so the unit's number picks the text.
  Status(13, MarkerText(20 + g_unitSetting.GetUnit()).GetString(), 1);
}

// The words are cleared on failure, so callers may use them without testing the result; the
// position is then (0, 0) before it is moved inside the area.
bool CMarkerInfoPanel::ReadSettings(int16_t words[kWords]) {
  if (ReadWriteParFile(1, SettingsPath().c_str(), nullptr, 0, nullptr, 0, 0, words, kWords) != 0) {
    memset(words, 0, sizeof(int16_t) * kWords);
    return false;
  }
  return true;
}

bool CMarkerInfoPanel::WriteSettings(const int16_t words[kWords]) {
  // ReadWriteParFile takes one non-const buffer for both directions, so it is given a copy of the
  // caller's words.
  int16_t copy[kWords];
  memcpy(copy, words, sizeof copy);
  return ReadWriteParFile(2, SettingsPath().c_str(), nullptr, 0, nullptr, 0, 0, copy, kWords) == 0;
}

// In an area from 0 to 1280, a panel 300 wide saved at 1200 moves to 980. One 1400 wide first gets
// -120 and then 0, so its left edge stays visible.
CPoint CMarkerInfoPanel::KeepInside(int left, int top, int width, int height, const CRect& area) {
  // The right and bottom edges first, so that a panel larger than the area keeps its
  // caption (top left) on it.
  left = std::min(left, static_cast<int>(area.right) - width);
  top = std::min(top, static_cast<int>(area.bottom) - height);
  left = std::max(left, static_cast<int>(area.left));
  top = std::max(top, static_cast<int>(area.top));
  return CPoint(left, top);
}

void CMarkerInfoPanel::OnShowWindow(BOOL show, UINT status) {
  CDialog::OnShowWindow(show, status);
  // All six words are read even when hiding, so that writing them back changes only the position
  // and leaves the shown flag and the others alone.
  int16_t words[kWords];
  ReadSettings(words);
  CRect rect;
  GetWindowRect(&rect);
  if (show) {
    // Saved screen positions may lie off the present screen: kept on the main window
    // (maximised over the screen), or the default screen without one.
    CRect area(0, 0, 1280, 1024);
    if (CWnd* top = GetParent() ? GetParent()->GetTopLevelParent() : nullptr) top->GetWindowRect(&area);
    const CPoint at = KeepInside(words[kWordLeft], words[kWordTop], rect.Width(), rect.Height(), area);
    // Skipped when the panel already stands there; the size and the stacking order are never
    // changed.
    if (rect.left != at.x || rect.top != at.y) SetWindowPos(nullptr, at.x, at.y, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
  } else {
    words[kWordTop] = static_cast<int16_t>(rect.top);
    words[kWordLeft] = static_cast<int16_t>(rect.left);
    WriteSettings(words);
  }
}

void CMarkerInfoPanel::StoreWhereClosed() {
  int16_t words[kWords];
  ReadSettings(words);
  CRect rect;
  GetWindowRect(&rect);
  words[kWordTop] = static_cast<int16_t>(rect.top);
  words[kWordLeft] = static_cast<int16_t>(rect.left);
  // The hide that follows runs OnShowWindow, which rereads this file and keeps the 0.
  words[kWordShown] = 0;
  WriteSettings(words);
}

void CMarkerInfoPanel::OnClose() {
  // The close box hides the panel, as Escape does; the frame destroys it.
  StoreWhereClosed();
  // Comes after StoreWhereClosed, as the overview's order requires.
  ShowWindow(SW_HIDE);
}

void CMarkerInfoPanel::OnCancel() {
  StoreWhereClosed();
  // A modeless panel is hidden, not ended.
  ShowWindow(SW_HIDE);
}

void CMarkerInfoPanel::OnMouseMove(UINT flags, CPoint point) {
  CRect client;
  GetClientRect(&client);
  // Lets go only of a capture this panel itself holds; another window's capture stays.
  if (!client.PtInRect(point) && GetCapture() == this) ::ReleaseCapture();
  CDialog::OnMouseMove(flags, point);
}
