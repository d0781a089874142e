/*
 * Fills and lays out three small dialog bars: the figures of a piece, the numbered style buttons
 * and the output scale. The style and scale bars react to WM_SHOWWINDOW by restoring their place
 * from a small settings file when shown and writing it back when hidden. The style buttons act on
 * the workspace through SelectStyle, and the scale field through SetOutputScale. The piece bar
 * only displays, and is emptied whenever it is shown or hidden, so ShowPiece has to come after the
 * show.
 */
#include "markerdialogs/MarkerBars.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include <cstdlib>
#include <cstring>

#include "base/Folders.h"
#include "base/ParFile.h"
#include "base/UnitSetting.h"
#include "marker/MarkerFile.h"
#include "marker/MarkerStyle.h"
#include "marker/PieceValues.h"
#include "marker/PlacedPiece.h"
#include "marker/StylePiece.h"
#include "markerviews/MarkerGlobals.h"
#include "markerviews/MarkerInfoPanel.h"
#include "markerviews/MarkerPorts.h"
#include "markerviews/MarkerText.h"
#include "markerviews/MarkerWorkspace.h"
#include "platform/ui/Controls.h"

BEGIN_MESSAGE_MAP(CPieceInfoBar, CMarkerDialogBar)
  ON_WM_SHOWWINDOW()
END_MESSAGE_MAP()

BEGIN_MESSAGE_MAP(CFileQuickBar, CMarkerDialogBar)
  ON_COMMAND_RANGE(1124, 1133, OnNumber)
  ON_BN_CLICKED(1225, PreviousPage)
  ON_BN_CLICKED(1226, NextPage)
  ON_WM_SHOWWINDOW()
  ON_WM_CLOSE()
  ON_WM_MOUSEMOVE()
END_MESSAGE_MAP()

BEGIN_MESSAGE_MAP(CScaleBar, CMarkerDialogBar)
  ON_WM_SHOWWINDOW()
END_MESSAGE_MAP()

namespace {

// Texts of the selected-piece bar.
constexpr int kPieceNameText = 820;
constexpr int kLayerAngleText = 850;
// Indexed by side minus one: side 1 takes the first text, side 2 the second.
constexpr int kSideTexts[2] = {40342, 40343};
constexpr int kTurnText = 40344;
constexpr int kNoFlipText = 40345, kFlipLeftRightText = 40346, kFlipTopBottomText = 40347;
constexpr int kRegionText = 542;
// In the order of the values GetRegionBox fills in; ShowPiece pairs the two by index.
constexpr int kRegionSideTexts[4] = {811, 812, 509, 510};

CString Length(float cm) {
  char text[kLengthTextSize] = {};
  g_unitSetting.FormatDisplayLength(&cm, text);
  return text;
}

CString Printed(const char* format, const char* value) {
  // The 16 extra bytes leave room for what the format adds, such as "L-".
  char text[kLengthTextSize + 16];
  std::snprintf(text, sizeof text, format, value);
  return text;
}

// The bars' height of the program's font.
constexpr int kBarFontHeight = 12;

std::string ParPath(const char* name) {
  char path[kPathBufferSize];
  BuildFilePath(name, g_folders.Path(CDataFolders::kPar), ".par", path);
  return path;
}

// A settings file of 16-bit words; all zero when it is missing or short.
void ReadWords(const char* name, int16_t* words, int count) {
  // A failed read may have filled part of the array, so all of it is zeroed and callers see either
  // complete settings or zeros.
  if (ReadWriteParFile(1, ParPath(name).c_str(), nullptr, 0, nullptr, 0, 0, words, count) != 0)
    std::memset(words, 0, sizeof(int16_t) * static_cast<size_t>(count));
}

void WriteWords(const char* name, const int16_t* words, int count) {
  // ReadWriteParFile serves reading and writing through one non-const pointer, so it is handed a
  // copy of the caller's const words.
  std::vector<int16_t> copy(words, words + count);
  ReadWriteParFile(2, ParPath(name).c_str(), nullptr, 0, nullptr, 0, 0, copy.data(), count);
}

// Where a bar saved at (left, top) is shown: on the main window (or the default
// screen), as the statistics panel keeps it.
CPoint SavedPlace(CWnd& bar, int left, int top) {
  // Only the bar's size is taken from this; the place comes from the arguments.
  CRect rect;
  bar.GetWindowRect(&rect);
  CRect area(0, 0, 1280, 1024);
  if (CWnd* parent = bar.GetParent() ? bar.GetParent()->GetTopLevelParent() : nullptr) parent->GetWindowRect(&area);
  return CMarkerInfoPanel::KeepInside(left, top, rect.Width(), rect.Height(), area);
}

CString Decimal(float value) {
  char text[32];
  std::snprintf(text, sizeof text, "%.2f", value);
  return text;
}

}  // namespace

void CPieceInfoBar::Clear() {
  for (int id : kControls) SetDlgItemText(id, "");
  SetWindowText(MarkerText(kCaptionText));
}

void CPieceInfoBar::OnShowWindow(BOOL show, UINT status) {
  CMarkerDialogBar::OnShowWindow(show, status);
  // Runs on hide as well as on show, so figures of an earlier piece don't reappear with the bar.
  Clear();
}

void CPieceInfoBar::ShowPiece(const CPlacedPiece* piece) {
  if (m_hWnd == nullptr) return;
  // Emptying comes before the null test, so a null piece blanks the bar. It also means that a
  // field skipped below, for want of a style or style piece, stays empty instead of keeping the
  // last piece's value.
  for (int id : kControls) SetDlgItemText(id, "");
  if (piece == nullptr) return;
  const CStylePiece* stylePiece = piece->GetStylePiece();
  const CMarkerFile* file = GetMarkerFile();
  const CMarkerStyle* style = file ? file->FindStyle(piece->GetStyleNumber()) : nullptr;

  SetDlgItemText(2080, MarkerText(kPieceNameText));
  if (stylePiece) SetDlgItemText(2093, stylePiece->GetName());
  if (style) {
    CString size;
    if (style->GetSizeName(piece->GetSizeNumber(), size) == 0) SetDlgItemText(2081, size);
  }
  // A set flag of 1 marks the set as reversed: set 3 is then shown as "3(R)", otherwise as "3".
  // Without a style the set counts as not reversed.
  const bool reversed =
      style && style->GetSetFlag(piece->GetLayerNumber(), piece->GetSizeNumber(), piece->GetSetNumber()) == 1;
  char set[32];
  std::snprintf(set, sizeof set, reversed ? "%d(R)" : "%d", static_cast<int>(piece->GetSetNumber()));
  SetDlgItemText(2082, set);
  // The test also guards the index into kSideTexts; any other side leaves the control empty.
  if (piece->GetSide() == 1 || piece->GetSide() == 2) SetDlgItemText(2083, MarkerText(kSideTexts[piece->GetSide() - 1]));

  // Both mirrors together are a half turn without a mirror.
  const CPieceTransform& t = piece->GetTransform();
  float angle = t.GetAngle();
  int32_t flip = t.GetFlip();
  const int32_t both = CPieceTransform::kFlipLeftRight | CPieceTransform::kFlipTopBottom;
  if ((flip & both) == both) {
    // Clearing both bits makes the flip text below come out as "no flip", with the half turn moved
    // into the angle. A piece at 270 degrees with both mirrors has 450 here, which the next step
    // brings to 90.
    flip &= ~both;
    angle += 180.0f;
  }
  angle = std::fmod(angle, 360.0f);
  // fmod keeps the sign of its input, so -30 stays -30 and becomes 330 here.
  if (angle < 0) angle += 360.0f;
  // A tiny negative angle plus 360 can round to exactly 360 in a float; it is shown as 0.
  if (angle >= 360.0f) angle = 0;
  SetDlgItemText(2085, MarkerText(kTurnText));
  SetDlgItemText(2095, Decimal(angle));
  SetDlgItemText(2084, MarkerText(kLayerAngleText));
  if (stylePiece) SetDlgItemText(2094, Decimal(stylePiece->GetLayerAngle(piece->GetLayerNumber())));
  int flipText = kNoFlipText;
  if ((flip & both) == CPieceTransform::kFlipLeftRight) flipText = kFlipLeftRightText;
  if ((flip & both) == CPieceTransform::kFlipTopBottom) flipText = kFlipTopBottomText;
  SetDlgItemText(2086, MarkerText(flipText));

  float width = 0, height = 0, area = 0;
  piece->GetExtent(&width, &height, &area);
  SetDlgItemText(2087, Printed("L-%s", Length(width)));
  SetDlgItemText(2088, Printed("W-%s", Length(height)));
  // An area is in the square of the unit: converted once here, once by the format.
  g_unitSetting.Convert(2, &area);
  SetDlgItemText(2089, Printed("A-%s", Length(area)));
  SetDlgItemText(2090, Printed("R-%s", Length(piece->GetBoundingBox().xmax)));

  float region[4] = {};
  piece->GetRegionBox(region);
  // The last two ids don't follow on from the first two, so the controls are listed rather than
  // counted up.
  const int regionControls[4] = {2091, 2092, 1007, 1008};
  const CString spread = MarkerText(kRegionText);
  for (int i = 0; i < 4; ++i) {
    const CString line = spread + MarkerText(kRegionSideTexts[i]) + ":" + Length(region[i]);
    SetDlgItemText(regionControls[i], line);
  }
}

// ---- the file quick-select bar

BOOL CFileQuickBar::CreateBar(CWnd* parent) {
  if (!CMarkerDialogBar::CreateBar(parent)) return FALSE;
  ShowWindow(SW_HIDE);
  // Page and count start over with each creation, so SetStyleCount has to be called after
  // CreateBar for the buttons to be laid out.
  m_page = 0;
  m_styleCount = 0;
  CRect rect;
  GetWindowRect(&rect);
  // The width with every button in place. Layout subtracts from this and not from the current
  // width, so repeated layouts don't shrink the bar further each time.
  m_fullWidth = rect.Width();
  for (int i = 0; i < kPageSize + 2; ++i) {
    const int id = i < kPageSize ? kNumberButtons[i] : (i == kPageSize ? kPreviousButton : kNextButton);
    m_places[i] = CRect();
    if (CWnd* button = GetDlgItem(id)) {
      button->GetWindowRect(&m_places[i]);
      // MoveWindow takes a child's place in its parent's client coordinates, so the screen
      // rectangles are converted once here. A button the template lacks keeps an empty rectangle.
      ScreenToClient(&m_places[i]);
    }
  }
  CreateSystemFontCopy(m_font, kBarFontHeight);
  if (m_font.GetSafeHandle()) {
    SetFont(&m_font);
    for (int id : kNumberButtons) if (CWnd* c = GetDlgItem(id)) c->SetFont(&m_font);
    for (int id : {kPreviousButton, kNextButton}) if (CWnd* c = GetDlgItem(id)) c->SetFont(&m_font);
  }
  return TRUE;
}

void CFileQuickBar::SetStyleCount(int count) {
  if (count <= 0) return;
  // Kept even while there is no window; Layout then returns at once.
  m_styleCount = count;
  // A page past the last style would label buttons for styles that do not exist.
  const int lastPage = (count - 1) / kPageSize;
  if (m_page > lastPage) m_page = lastPage;
  Layout();
  if (m_hWnd != nullptr) SetWindowText(MarkerText(kCaptionText));
}

void CFileQuickBar::PreviousPage() {
  if (m_page <= 0) return;
  --m_page;
  Layout();
}

void CFileQuickBar::NextPage() {
  // With 23 styles, page 1 leaves 13, so page 2 exists; on page 2 only 3 are left and the call
  // does nothing.
  if (m_styleCount - kPageSize * m_page <= kPageSize) return;  // no page after this one
  ++m_page;
  Layout();
}

void CFileQuickBar::Layout() {
  if (m_hWnd == nullptr) return;
  const int first = kPageSize * m_page;
  // With 23 styles on page 2, first is 20 and shown is 3: the buttons read 21 to 23, seven are
  // hidden, "<" is shown and ">" is not.
  const int shown = std::max(0, std::min(kPageSize, m_styleCount - first));
  const bool previous = m_page > 0;
  const bool next = m_styleCount - first > kPageSize;
  int hiddenWidth = 0;
  for (int k = 0; k < kPageSize; ++k) {
    CWnd* button = GetDlgItem(kNumberButtons[k]);
    if (button == nullptr) continue;
    if (k < shown) {
      char label[16];
      std::snprintf(label, sizeof label, "%d", first + k + 1);
      button->SetWindowText(label);
      button->ShowWindow(SW_SHOW);
    } else {
      button->ShowWindow(SW_HIDE);
      hiddenWidth += m_places[k].Width();
    }
  }
  // "<" right of the last number shown, ">" right of "<"; on page 0 ">" takes the
  // place of "<".
  const int gap = m_places[1].left - m_places[0].right;
  const int afterNumbers = shown > 0 ? m_places[shown - 1].right + gap : m_places[0].left;
  const CRect& lessPlace = m_places[kPageSize];
  const CRect& morePlace = m_places[kPageSize + 1];
  // Moves right only when "<" is shown, which is how ">" comes to take its place on page 0.
  int x = afterNumbers;
  if (CWnd* less = GetDlgItem(kPreviousButton)) {
    if (previous) {
      less->MoveWindow(x, lessPlace.top, lessPlace.Width(), lessPlace.Height());
      less->ShowWindow(SW_SHOW);
      x += lessPlace.Width() + gap;
    } else {
      less->ShowWindow(SW_HIDE);
      hiddenWidth += lessPlace.Width();
    }
  }
  if (CWnd* more = GetDlgItem(kNextButton)) {
    if (next) {
      more->MoveWindow(x, morePlace.top, morePlace.Width(), morePlace.Height());
      more->ShowWindow(SW_SHOW);
    } else {
      more->ShowWindow(SW_HIDE);
      hiddenWidth += morePlace.Width();
    }
  }
  CRect rect;
  GetWindowRect(&rect);
  // Only the width changes; position, stacking order and activation are left as they are.
  SetWindowPos(nullptr, 0, 0, m_fullWidth - hiddenWidth, rect.Height(), SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  Invalidate();
}

void CFileQuickBar::OnNumber(UINT id) {
  // This subtraction relies on the number buttons having consecutive ids, as the command range in
  // the message map does.
  const int k = static_cast<int>(id) - kNumberButtons[0];
  const int index = StyleOfButton(k);
  // Drops a click on a button that has no style behind it on this page.
  if (k < 0 || k >= kPageSize || index >= m_styleCount) return;
  CMarkerWorkspace* ws = GetMarkerWorkspace();
  if (ws == nullptr) return;
  ws->SelectStyle(index);
  // SetCurSel sends no selection-change notification, so the list is brought in line without
  // selecting the style a second time.
  if (CComboBox* selector = ws->GetStyleSelector()) selector->SetCurSel(index);
}

void CFileQuickBar::OnShowWindow(BOOL show, UINT status) {
  CMarkerDialogBar::OnShowWindow(show, status);
  int16_t words[kWords];
  // Read on hide too: only the two place words are replaced there, and the others, the shown flag
  // among them, must be written back unchanged.
  ReadWords(kSettingsFile, words, kWords);
  CRect rect;
  GetWindowRect(&rect);
  if (show) {
    const CPoint at = SavedPlace(*this, words[kWordLeft], words[kWordTop]);
    // The place may differ from the stored one, since SavedPlace fits it to the main window.
    if (rect.left != at.x || rect.top != at.y) SetWindowPos(nullptr, at.x, at.y, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
  } else {
    words[kWordTop] = static_cast<int16_t>(rect.top);
    words[kWordLeft] = static_cast<int16_t>(rect.left);
    WriteWords(kSettingsFile, words, kWords);
  }
}

void CFileQuickBar::StoreWhereClosed() {
  int16_t words[kWords];
  ReadWords(kSettingsFile, words, kWords);
  CRect rect;
  GetWindowRect(&rect);
  words[kWordTop] = static_cast<int16_t>(rect.top);
  words[kWordLeft] = static_cast<int16_t>(rect.left);
  // Only closing by the user clears this flag. The hide that follows runs OnShowWindow, which
  // reads the file again and so keeps the 0.
  words[kWordShown] = 0;
  WriteWords(kSettingsFile, words, kWords);
}

void CFileQuickBar::OnClose() {
  StoreWhereClosed();
  ShowWindow(SW_HIDE);
}

void CFileQuickBar::OnCancel() {
  // Escape reaches a dialog as a cancel, so it is handled just like the close box.
  StoreWhereClosed();
  ShowWindow(SW_HIDE);
}

void CFileQuickBar::OnMouseMove(UINT flags, CPoint point) {
  CRect client;
  GetClientRect(&client);
  // Lets go of the mouse once it leaves the client area, but only if the bar itself holds the
  // capture, not one of its controls.
  if (!client.PtInRect(point) && GetCapture() == this) ::ReleaseCapture();
  CMarkerDialogBar::OnMouseMove(flags, point);
}

// ---- the scale bar

BOOL CScaleBar::CreateBar(CWnd* parent) {
  if (!CMarkerDialogBar::CreateBar(parent)) return FALSE;
  ShowWindow(SW_HIDE);
  SetDlgItemText(IDOK, MarkerText(kApplyText));
  SetWindowText(MarkerText(kCaptionText));
  CreateSystemFontCopy(m_font, kBarFontHeight);
  if (m_font.GetSafeHandle()) {
    SetFont(&m_font);
    for (int id : {kEdit, static_cast<int>(IDOK)}) if (CWnd* c = GetDlgItem(id)) c->SetFont(&m_font);
  }
  return TRUE;
}

float CScaleBar::ParseScale(const char* text, float previous) {
  if (text == nullptr) return previous;
  char* end = nullptr;
  const double value = std::strtod(text, &end);
  // No number could be read at all, as with an empty field.
  if (end == text) return previous;
  while (*end == ' ' || *end == '\t') ++end;
  // Text after the number refuses the whole entry: "2 " gives 2, but "2x" gives the previous
  // scale. Writing the test as !(value > 0) refuses NaN as well as zero and negative numbers.
  if (*end != '\0' || !(value > 0) || !std::isfinite(value) || value > 1e6) return previous;
  return static_cast<float>(value);
}

void CScaleBar::OnOK() {
  CMarkerWorkspace* ws = GetMarkerWorkspace();
  if (ws == nullptr) return;
  CString text;
  GetDlgItemText(kEdit, text);
  // The scale in use is the fallback, so a refused text sets the same value again.
  const float scale = ParseScale(text, ws->GetOutputScale());
  ws->SetOutputScale(scale);
  // The field shows the scale in use (the previous one for a text refused).
  SetDlgItemText(kEdit, Decimal(scale));
  if (CMarkerViewPort* view = ws->GetMainView()) view->RedrawPort();
}

void CScaleBar::OnShowWindow(BOOL show, UINT status) {
  CMarkerDialogBar::OnShowWindow(show, status);
  int16_t words[2];
  ReadWords(kSettingsFile, words, 2);
  CRect rect;
  GetWindowRect(&rect);
  if (show) {
    // The scale may have changed while the bar was hidden, so the field is refreshed on each show.
    if (CMarkerWorkspace* ws = GetMarkerWorkspace()) SetDlgItemText(kEdit, Decimal(ws->GetOutputScale()));
    // This file stores top before left, whereas SavedPlace takes left first.
    const CPoint at = SavedPlace(*this, words[1], words[0]);
    if (rect.left != at.x || rect.top != at.y) SetWindowPos(nullptr, at.x, at.y, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
  } else {
    words[0] = static_cast<int16_t>(rect.top);
    words[1] = static_cast<int16_t>(rect.left);
    WriteWords(kSettingsFile, words, 2);
  }
}
