/*
 * Edits two groups of settings, m_element and m_symbol, through one dialog. OnInitDialog loads
 * both and fills the controls; clicks then change the structures or the symbol picker in memory,
 * while the typed numbers stay in their fields until OnOK reads them and saves both groups.
 * Presses on the notch pickers are forwarded to the dialog, where HandlePress updates setting,
 * picker and preview together. The system and user symbol lists each have a scroll bar and a first
 * shown index, and ShowList decides which pair is active. The attribute text switch lives in the
 * global g_attrTextFlag, which the buttons change at once.
 */
#include "digitizer/ElementAttrDlg.h"

#include <cstdio>
#include <cstdlib>

#include "digitizer/DigiGlobals.h"
#include "platform/gdi/DC.h"

namespace {

// Each entry starts with a control id, and SetUpDigitDialog receives the whole table at the end of
// OnInitDialog.
const DigitDialogText kTexts[] = {
    {1073, 850},   {1068, 831},   {1069, 832},   {1070, 833},   {1066, 834},   {1067, 835},
    {1071, 58209}, {1146, 503},   {1214, 18232}, {1077, 58201}, {1078, 58202}, {1215, 18233},
    {1079, 58201}, {1088, 58202}, {1147, 58203}, {1130, 58204}, {1129, 58205}, {1175, 58206},
    {1033, 58207}, {1032, 58208}, {1081, 58501}, {1082, 58502}, {1086, 58503}, {IDOK, 901},
    {IDCANCEL, 902},
};
constexpr int kCaption = 58500;

}  // namespace

BEGIN_MESSAGE_MAP(CElementAttrDlg, CDialog)
  ON_WM_LBUTTONDOWN()
  ON_WM_PAINT()
  ON_WM_HSCROLL()
  ON_COMMAND_RANGE(1066, 1070, OnGrain)
  ON_BN_CLICKED(CElementAttrDlg::kHorizontal, OnHorizontal)
  ON_BN_CLICKED(CElementAttrDlg::kVertical, OnVertical)
  ON_BN_CLICKED(CElementAttrDlg::kYes, OnYes)
  ON_BN_CLICKED(CElementAttrDlg::kNo, OnNo)
  ON_BN_CLICKED(CElementAttrDlg::kSystemList, OnSystemList)
  ON_BN_CLICKED(CElementAttrDlg::kUserList, OnUserList)
END_MESSAGE_MAP()

CElementAttrDlg::CElementAttrDlg(CWnd* parent) : CDialog(kTemplate, parent) {}

// Replaces the global as well as m_symbol, so a switch value set earlier by the buttons is lost
// when this runs.
void CElementAttrDlg::ReadSymbolSettings() {
  LoadSymbolSettings(DigitParFolder(), m_symbol);
  g_attrTextFlag = m_symbol.attrTextFlag;
}

int CElementAttrDlg::ScrollTop(int count) {
  // Rounds up to whole pages: with six symbols to a page, 13 symbols make 3 pages and a top of
  // 720, while 0 to 6 symbols give 0.
  const int pages = (count + CSymbolPicker::kPageSize - 1) / CSymbolPicker::kPageSize;
  return pages > 1 ? (pages - 1) * kPageWidth : 0;
}

CRect CElementAttrDlg::ChildRect(int id) const {
  CRect r;
  if (CWnd* child = GetDlgItem(id)) {
    child->GetWindowRect(&r);
    // GetWindowRect answers in screen coordinates; the result is needed in the dialog's client
    // area, where presses arrive and children are placed.
    ScreenToClient(&r);
  }
  return r;
}

float CElementAttrDlg::ReadNumber(int id) const {
  CString text;
  GetDlgItemText(id, text);
  // atof reads a leading number and gives 0 for an empty or unreadable text; no range is checked
  // here.
  return static_cast<float>(std::atof(text.GetString()));
}

void CElementAttrDlg::ShowNumber(int id, float value) {
  char text[64];
  // Two decimals are shown and OnOK reads the text back, so a stored 1.234 becomes 1.23 on OK even
  // when the field was not touched.
  std::snprintf(text, sizeof text, "%.2f", value);
  SetDlgItemText(id, text);
}

BOOL CElementAttrDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  // 1. The element settings, or their defaults.
  LoadElementSettings(DigitParFolder(), m_element);
  // 2. The notch pickers and their previews.
  m_notch1.SubclassDlgItem(kNotch1Picker, this);
  m_notch1View.SubclassDlgItem(kNotch1Preview, this);
  m_notch2.SubclassDlgItem(kNotch2Picker, this);
  m_notch2View.SubclassDlgItem(kNotch2Preview, this);
  for (CImageCellCtrl* picker : {&m_notch1, &m_notch2}) {
    picker->SetImages(CImageCellCtrl::kGrid, kNotchCells, 20);
    // Makes the pickers pass their presses to the dialog, as they cannot update the setting or the
    // preview themselves.
    picker->m_forwardClicks = true;
  }
  m_notch1View.SetImages(CImageCellCtrl::kSingle, kNotchPreviews, 48);
  m_notch2View.SetImages(CImageCellCtrl::kSingle, kNotchPreviews, 48);
  // Notch kinds count from 1 and images from 0, so kind 3 selects image 2; a kind of 0 gives -1,
  // which draws no picture in the preview.
  m_notch1.SetSelected(m_element.notch1Kind - 1);
  m_notch1View.SetSelected(m_element.notch1Kind - 1);
  m_notch2.SetSelected(m_element.notch2Kind - 1);
  m_notch2View.SetSelected(m_element.notch2Kind - 1);
  // The owner is set before the control is subclassed, so that a paint message already finds it.
  m_grainPreview.m_owner = this;
  m_grainPreview.SubclassDlgItem(kGrainPreview, this);
  // 3. The grain kind, the sizes and the adjust direction.
  SetGrain(m_element.grainKind);
  ShowNumber(kArrowLength, m_element.arrowLength);
  ShowNumber(kNotch1Length, m_element.notch1Length);
  ShowNumber(kNotch1Width, m_element.notch1Width);
  ShowNumber(kNotch2Length, m_element.notch2Length);
  ShowNumber(kNotch2Width, m_element.notch2Width);
  CheckDlgButton(kHorizontal, m_element.adjustDirection == 0 ? BST_CHECKED : BST_UNCHECKED);
  CheckDlgButton(kVertical, m_element.adjustDirection == 0 ? BST_UNCHECKED : BST_CHECKED);
  // 4. The symbol picker (the skin kit's call does nothing here).
  m_picker.SubclassDlgItem(kPicker, this);
  // 5. The symbol settings, or their defaults.
  ReadSymbolSettings();
  // Only the value 1 counts as yes; any other value checks the no button.
  CheckDlgButton(kYes, g_attrTextFlag == 1 ? BST_CHECKED : BST_UNCHECKED);
  CheckDlgButton(kNo, g_attrTextFlag == 1 ? BST_UNCHECKED : BST_CHECKED);
  // 6. The picker's lists.
  m_picker.m_listShown = m_symbol.listInUse;
  m_picker.m_firstSystem = m_symbol.firstSystem;
  m_picker.m_firstUser = m_symbol.firstUser;
  m_picker.m_chosenSystem = m_symbol.systemName.c_str();
  m_picker.m_chosenUser = m_symbol.userName.c_str();
  m_picker.LoadLists();
  // 7. Centred; the picker 360 x 240 pixels, both scroll bars directly below it.
  CenterWindow();
  // Taken before the picker is moved and used for both the picker and the bars, which keeps them
  // aligned. The two bars share one place, and ShowList shows one of them.
  const CRect picker = ChildRect(kPicker);
  m_picker.MoveWindow(picker.left, picker.top, CSymbolPicker::kWidth, CSymbolPicker::kHeight);
  m_userBar.SubclassDlgItem(kUserBar, this);
  m_systemBar.SubclassDlgItem(kSystemBar, this);
  for (CScrollBar* bar : {&m_userBar, &m_systemBar})
    bar->MoveWindow(picker.left, picker.top + CSymbolPicker::kHeight, kPageWidth, 18);
  // 8. Ranges and positions.
  struct {
    CScrollBar* bar;
    int count;
    // Points into the picker, so the position below is computed from the same index that paging
    // later changes.
    int32_t* first;
  } lists[] = {{&m_systemBar, static_cast<int>(m_picker.List(0).size()), &m_picker.m_firstSystem},
               {&m_userBar, static_cast<int>(m_picker.List(1).size()), &m_picker.m_firstUser}};
  for (auto& list : lists) {
    const int top = ScrollTop(list.count);
    list.bar->SetScrollRange(0, top, FALSE);
    // The thumb stands at the start of a page: with six to a page, a first index of 13 lies on
    // page 2 and gives 720.
    const int pos = (*list.first / CSymbolPicker::kPageSize) * kPageWidth;
    list.bar->SetScrollPos(pos > top ? 0 : pos);
  }
  // 9. The bar of the list in use.
  ShowList(m_symbol.listInUse == 1 ? 1 : 0);
  // 10. The size; a list without a chosen name takes its first symbol.
  ShowNumber(kSymbolSize, m_symbol.size);
  // Works only after LoadLists has filled the lists; with an empty list the chosen name stays
  // empty.
  if (m_picker.m_chosenSystem.IsEmpty() && !m_picker.List(0).empty())
    m_picker.m_chosenSystem = CSymbolPicker::FileNameOf(*m_picker.List(0).front());
  if (m_picker.m_chosenUser.IsEmpty() && !m_picker.List(1).empty())
    m_picker.m_chosenUser = CSymbolPicker::FileNameOf(*m_picker.List(1).front());
  // 11. The texts and the font.
  SetUpDigitDialog(*this, m_font, kCaption, kTexts);
  return TRUE;
}

// Keeps the setting, the picker, the scroll bars and the radio buttons in step, so a change of
// list should go through here. OnHScroll relies on listInUse naming the visible bar.
void CElementAttrDlg::ShowList(int32_t which) {
  m_symbol.listInUse = which;
  m_picker.m_listShown = which;
  if (m_systemBar.GetSafeHwnd() != nullptr) m_systemBar.ShowWindow(which == 1 ? SW_HIDE : SW_SHOW);
  if (m_userBar.GetSafeHwnd() != nullptr) m_userBar.ShowWindow(which == 1 ? SW_SHOW : SW_HIDE);
  CheckDlgButton(kSystemList, which == 1 ? BST_UNCHECKED : BST_CHECKED);
  CheckDlgButton(kUserList, which == 1 ? BST_CHECKED : BST_UNCHECKED);
  RedrawPicker();
}

void CElementAttrDlg::SetGrain(int16_t kind) {
  m_element.grainKind = kind;
  // The ids are not in order of kind: kind 0 is button 1068 and kind 3 is 1066. A kind outside 0
  // to 4 leaves all five unchecked.
  for (int k = 0; k < 5; ++k) CheckDlgButton(kGrainButtons[k], k == kind ? BST_CHECKED : BST_UNCHECKED);
}

void CElementAttrDlg::RedrawPicker() {
  if (m_picker.GetSafeHwnd() != nullptr) m_picker.Invalidate();
}

void CElementAttrDlg::RedrawGrainPreview() {
  if (m_grainPreview.GetSafeHwnd() != nullptr) m_grainPreview.Invalidate(FALSE);
}

void CElementAttrDlg::OnGrain(UINT id) {
  // Turns the button id back into its kind by searching the table, as subtracting 1066 would give
  // the wrong one: id 1066 is kind 3.
  for (int16_t k = 0; k < 5; ++k)
    if (kGrainButtons[k] == static_cast<int>(id)) SetGrain(k);
  RedrawGrainPreview();
}

void CElementAttrDlg::OnHorizontal() {
  m_element.adjustDirection = 0;
  CheckDlgButton(kHorizontal, BST_CHECKED);
  CheckDlgButton(kVertical, BST_UNCHECKED);
}

void CElementAttrDlg::OnVertical() {
  m_element.adjustDirection = 1;
  CheckDlgButton(kVertical, BST_CHECKED);
  CheckDlgButton(kHorizontal, BST_UNCHECKED);
}

// The global changes at once; m_symbol takes the value over in OnOK.
void CElementAttrDlg::OnYes() { g_attrTextFlag = 1; }
void CElementAttrDlg::OnNo() { g_attrTextFlag = 0; }
void CElementAttrDlg::OnSystemList() { ShowList(0); }
void CElementAttrDlg::OnUserList() { ShowList(1); }

BEGIN_MESSAGE_MAP(CGrainPreview, CWnd)
  ON_WM_PAINT()
END_MESSAGE_MAP()

void CGrainPreview::OnPaint() {
  // Constructed even without an owner, because it validates the window; otherwise WM_PAINT would
  // keep coming.
  CPaintDC dc(this);
  CRect client;
  GetClientRect(&client);
  if (m_owner != nullptr) m_owner->DrawGrainPreview(dc, client);
}

// The line runs between the ends x0 and x1, and each head stroke goes 20 pixels inwards and 4 up
// or down. In a box (0, 0, 200, 60) the line goes from (25, 32) to (175, 32), and the upper left
// stroke ends at (45, 28).
void CElementAttrDlg::DrawGrainPreview(CDC& dc, const CRect& box) {
  CRect area(box.left + 10, box.top + 15, box.right - 10, box.bottom - 10);
  dc.FillSolidRect(&area, RGB(255, 255, 255));
  const int x0 = box.left + 25, x1 = box.right - 25, y = (box.top + box.bottom) / 2 + 2;
  CPen pen;
  pen.CreatePen(PS_SOLID, 1, RGB(0, 0, 0));
  CPen* old = dc.SelectObject(&pen);
  auto line = [&](int ax, int ay, int bx, int by) {
    dc.MoveTo(ax, ay);
    dc.LineTo(bx, by);
  };
  line(x0, y, x1, y);
  switch (m_element.grainKind) {
    case 1: line(x0, y, x0 + 20, y - 4); break;
    case 2:
      line(x0, y, x0 + 20, y - 4);
      line(x0, y, x0 + 20, y + 4);
      break;
    // One half head at each end, above the line on the left and below it on the right.
    case 3:
      line(x0, y, x0 + 20, y - 4);
      line(x1, y, x1 - 20, y + 4);
      break;
    case 4:
      line(x0, y, x0 + 20, y - 4);
      line(x0, y, x0 + 20, y + 4);
      line(x1, y, x1 - 20, y - 4);
      line(x1, y, x1 - 20, y + 4);
      break;
    default: break;
  }
  // The pen must be deselected before it is destroyed on return, since the caller's context lives
  // on.
  dc.SelectObject(old);
}

void CElementAttrDlg::OnPaint() {
  // Validates the dialog's own area; the preview is then invalidated so that it is drawn again
  // after the dialog.
  CPaintDC dc(this);
  if (m_grainPreview.GetSafeHwnd() != nullptr) m_grainPreview.Invalidate(FALSE);
}

bool CElementAttrDlg::OfferToNotch(CImageCellCtrl& picker, CImageCellCtrl& preview, int16_t& kind,
                                   CPoint dialogPoint) {
  if (picker.GetSafeHwnd() == nullptr) return false;
  const CRect r = ChildRect(picker.GetDlgCtrlID());
  // The hit test wants coordinates relative to the picker, so its top left corner is subtracted
  // from the dialog point.
  const int hit = picker.HitTest(CPoint(dialogPoint.x - r.left, dialogPoint.y - r.top));
  if (hit < 0) return false;
  // The reference is a field of m_element, so the choice is recorded here; cell 2 is stored as
  // kind 3.
  kind = static_cast<int16_t>(hit + 1);
  picker.SetSelected(hit);
  preview.SetSelected(hit);
  picker.Invalidate();
  preview.Invalidate();
  return true;
}

// The first control that takes the press ends the search, so one press changes at most one of the
// three choices.
void CElementAttrDlg::HandlePress(CPoint p) {
  if (OfferToNotch(m_notch1, m_notch1View, m_element.notch1Kind, p)) return;
  if (OfferToNotch(m_notch2, m_notch2View, m_element.notch2Kind, p)) return;
  if (m_picker.GetSafeHwnd() == nullptr) return;
  const CRect r = ChildRect(kPicker);
  if (r.PtInRect(p)) m_picker.OnClick(p.x - r.left, p.y - r.top);
}

void CElementAttrDlg::OnLButtonDown(UINT flags, CPoint p) {
  // Forwarded presses arrive here too, already converted to the dialog's client coordinates by
  // ForwardPressToParent.
  HandlePress(p);
  CDialog::OnLButtonDown(flags, p);
}

void CElementAttrDlg::OnHScroll(UINT code, UINT pos, CScrollBar* bar) {
  (void)pos;
  const bool user = m_symbol.listInUse == 1;
  CScrollBar& shown = user ? m_userBar : m_systemBar;
  // Messages from the bar of the other list are dropped. The handles are compared as well as the
  // pointers, as two objects may stand for the same window.
  if (bar != nullptr && bar != &shown && bar->GetSafeHwnd() != shown.GetSafeHwnd()) return;
  int32_t& first = user ? m_picker.m_firstUser : m_picker.m_firstSystem;
  const int count = static_cast<int>(m_picker.List(user ? 1 : 0).size());
  switch (code) {
    case SB_LINERIGHT:
    case SB_PAGERIGHT:
      first += CSymbolPicker::kPageSize;
      // With 13 symbols and first at 12, 18 is too far, so first returns to 12 and the thumb goes
      // to 2 * 360 = 720. With 12 symbols the last page starts at 6, hence pages - 1 and 360.
      if (first >= count) {
        // Past the last page: back to it.
        first -= CSymbolPicker::kPageSize;
        const int pages = count / CSymbolPicker::kPageSize;
        shown.SetScrollPos((count % CSymbolPicker::kPageSize == 0 ? pages - 1 : pages) * kPageWidth);
      } else {
        shown.SetScrollPos(shown.GetScrollPos() + kPageWidth);
      }
      break;
    case SB_LINELEFT:
    case SB_PAGELEFT:
      if (first >= CSymbolPicker::kPageSize) {
        first -= CSymbolPicker::kPageSize;
        shown.SetScrollPos(shown.GetScrollPos() - kPageWidth);
      } else {
        // Less than a page remains to the left, so index and thumb both go to the start.
        first = 0;
        shown.SetScrollPos(0);
      }
      break;
    // Other codes, thumb dragging among them, change neither the index nor the picture.
    default: return;
  }
  if (first < 0) first = 0;
  RedrawPicker();
}

void CElementAttrDlg::OnOK() {
  // The typed values enter m_element only here, so they must be read before the save and while the
  // controls still exist. Grain, notch kinds and direction were already stored by their clicks.
  m_element.arrowLength = ReadNumber(kArrowLength);
  m_element.notch1Length = ReadNumber(kNotch1Length);
  m_element.notch1Width = ReadNumber(kNotch1Width);
  m_element.notch2Length = ReadNumber(kNotch2Length);
  m_element.notch2Width = ReadNumber(kNotch2Width);
  SaveElementSettings(DigitParFolder(), m_element);
  m_symbol.size = ReadNumber(kSymbolSize);
  // Paging and the chosen names live in the picker while the dialog is open and are copied back
  // for saving; listInUse is already current through ShowList.
  m_symbol.firstSystem = m_picker.m_firstSystem;
  m_symbol.firstUser = m_picker.m_firstUser;
  m_symbol.systemName = m_picker.m_chosenSystem.GetString();
  m_symbol.userName = m_picker.m_chosenUser.GetString();
  m_symbol.attrTextFlag = g_attrTextFlag;
  SaveSymbolSettings(DigitParFolder(), m_symbol);
  CDialog::OnOK();
}
