// The point rule and angle rotation point windows; see GradingPanels.h.
#include "dialogs/tool/GradingPanels.h"

#include <algorithm>
#include <cstring>

#include "base/ParFile.h"
#include "dialogs/tool/ToolDialog.h"
#include "pattern/NamedValues.h"
#include "pattern/PatternData.h"
#include "platform/ui/DialogTemplate.h"

namespace {

constexpr size_t kRuleText = 80;
constexpr int16_t kRuleWords = 12;
constexpr int16_t kFixedValue = 7;  // the command dispatcher's value at record offset 3

// One opener shared by all point rule windows. As a function's static it is built on first use, so
// it can be set at any time during start-up.
std::function<bool(CPatternData&)>& Opener() {
  static std::function<bool(CPatternData&)> opener;
  return opener;
}

}  // namespace

// ---- point rule window

IMPLEMENT_DYNAMIC(CPointRuleWnd, CDialog)

BEGIN_MESSAGE_MAP(CPointRuleWnd, CDialog)
  ON_WM_SHOWWINDOW()
  ON_WM_VSCROLL()
  ON_WM_DRAWITEM()
  ON_COMMAND_RANGE(kFirstNumber, kFirstNumber + kRows - 1, OnNumber)
END_MESSAGE_MAP()

CPointRuleWnd::CPointRuleWnd() : CDialog(IDD) {}

void CPointRuleWnd::SetRuleTableOpener(std::function<bool(CPatternData&)> opener) { Opener() = std::move(opener); }

// The window is created once and kept hidden; the rule names are loaded when it is shown, not
// here.
BOOL CPointRuleWnd::Create(CWnd* parent) {
  if (!CDialog::Create(IDD, parent)) return FALSE;
  ShowWindow(SW_HIDE);
  SetWindowText(AfxLoadText(38118));
  SetDlgItemText(IDOK, AfxLoadText(38119).GetString());
  SetDlgItemText(IDCANCEL, AfxLoadText(905).GetString());
  SetDlgItemText(2301, AfxLoadText(923).GetString());
  SetDlgItemText(2312, AfxLoadText(38120).GetString());
  return TRUE;
}

// Reloads the names and scrolls back to the top. Rules are numbered from 1 in the table and from 0
// in m_names, so rule r is m_names[r - 1]. Without a pattern the list is empty.
void CPointRuleWnd::TakeRules() {
  m_names.clear();
  m_first = 0;
  if (m_pattern != nullptr) {
    const CNamedRuleTable& rules = m_pattern->GetNamedRuleTable();
    for (int r = 1; r <= rules.GetRuleCount(); ++r) {
      char name[CNamedRuleTable::kNameChars + 1] = {};
      rules.GetRuleName(r, name);
      m_names.emplace_back(name);
    }
  }
  if (CWnd* bar = GetDlgItem(kScroll)) {
    ::SendMessage(bar->m_hWnd, SBM_SETRANGE, 0, MaxFirst());
    ::SendMessage(bar->m_hWnd, SBM_SETPOS, 0, TRUE);
  }
  Refresh();
}

// The font is set on the first show only, while the rules are read again on every show, so changes
// made while the window was hidden appear.
void CPointRuleWnd::OnShowWindow(BOOL show, UINT status) {
  CDialog::OnShowWindow(show, status);
  if (!show) return;
  if (!m_fontSet) {
    SetDialogFont(this, m_font, 13);
    m_fontSet = true;
  }
  TakeRules();
}

// m_first is the zero-based index of the top row: with m_first 4, row 0 shows rule 5. Rows past
// the last rule keep their number but have an empty name.
void CPointRuleWnd::Refresh() {
  for (int i = 0; i < kRows; ++i) {
    const int rule = m_first + i + 1;
    SetDlgItemText(kFirstNumber + static_cast<UINT>(i), std::to_string(rule).c_str());
    const bool has = m_first + i < static_cast<int>(m_names.size());
    SetDlgItemText(kFirstName + static_cast<UINT>(i), has ? m_names[static_cast<size_t>(rule - 1)].c_str() : "");
    // OnDrawItem paints the number in the chosen or plain colour, so it must be redrawn even when
    // its text stays the same.
    if (CWnd* label = GetDlgItem(kFirstNumber + static_cast<UINT>(i))) label->Invalidate();
  }
}

void CPointRuleWnd::OnDrawItem(int id, LPDRAWITEMSTRUCT dis) {
  const int row = id - static_cast<int>(kFirstNumber);
  if (row < 0 || row >= kRows) return;
  CDC* dc = CDC::FromHandle(dis->hDC);
  CRect r(dis->rcItem);
  const bool chosen = m_chosen == m_first + row + 1;
  dc->FillSolidRect(&r, chosen ? kChosenBack : GetSysColor(COLOR_BTNFACE));
  dc->SetBkMode(TRANSPARENT);
  dc->SetTextColor(GetSysColor(COLOR_BTNTEXT));
  const std::string text = std::to_string(m_first + row + 1);
  dc->DrawText(text.c_str(), -1, &r, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
}

void CPointRuleWnd::OnVScroll(UINT code, UINT pos, CScrollBar* bar) {
  (void)bar;
  int first = m_first;
  switch (code) {
    case SB_LINEUP: first -= 1; break;
    case SB_LINEDOWN: first += 1; break;
    case SB_PAGEUP: first -= 9; break;
    case SB_PAGEDOWN: first += 9; break;
    case SB_THUMBPOSITION:
    case SB_THUMBTRACK: first = static_cast<int>(pos); break;
    case SB_TOP: first = 0; break;
    case SB_BOTTOM: first = MaxFirst(); break;
    default: break;
  }
  // Keeps every kind of scroll, including a dragged position, between 0 and MaxFirst; other codes
  // leave the position as it was.
  first = std::clamp(first, 0, MaxFirst());
  if (first != m_first) {
    m_first = first;
    Refresh();
  }
  // Sent even if the position did not change, so the thumb returns to the clamped value.
  if (CWnd* scroll = GetDlgItem(kScroll)) ::SendMessage(scroll->m_hWnd, SBM_SETPOS, static_cast<WPARAM>(m_first), TRUE);
}

void CPointRuleWnd::OnNumber(UINT id) { ChooseRow(static_cast<int>(id - kFirstNumber)); }

// Rows without a rule are ignored. With m_first 4, row 2 chooses rule 7, whose name is m_names[6],
// and the record is written at once.
void CPointRuleWnd::ChooseRow(int row) {
  if (row < 0 || row >= kRows || m_first + row >= static_cast<int>(m_names.size())) return;
  m_chosen = static_cast<int16_t>(m_first + row + 1);
  Refresh();
  // The rule text becomes "<name>"; the twelve values kept as they are (first use:
  // ten 1 and two 0).
  char record[kRuleText] = {};
  int16_t words[kRuleWords] = {};
  const std::string path = ToolRecordPath("PointRule");
  if (ReadWriteParFile(-1, path.c_str(), nullptr, 0, record, kRuleText, 1, words, kRuleWords) == 1)
    for (int k = 0; k < kRuleWords; ++k) words[k] = k < 10 ? 1 : 0;
  // The text read with the values is wiped, so a shorter name leaves no tail of a longer one
  // behind it.
  std::memset(record, 0, sizeof record);
  const std::string text = "<" + m_names[static_cast<size_t>(m_chosen - 1)] + ">";
  // At most 79 bytes are copied, so the 80-byte field always ends in a zero; a longer name loses
  // its end and the closing ">".
  std::memcpy(record, text.data(), std::min(text.size(), kRuleText - 1));
  ReadWriteParFile(0, path.c_str(), nullptr, 0, record, kRuleText, 1, words, kRuleWords);
}

// Does not close the window. The names are read again only when the opener returns true, and
// nothing happens without a pattern or an opener.
void CPointRuleWnd::OnOK() {
  if (m_pattern == nullptr || !Opener()) return;
  if (Opener()(*m_pattern)) TakeRules();
}

// Hides the window instead of destroying it, so it can be shown again with its state kept.
void CPointRuleWnd::OnCancel() { ShowWindow(SW_HIDE); }

// ---- angle rotation point window

IMPLEMENT_DYNAMIC(CAngleRotationWnd, CDialog)

BEGIN_MESSAGE_MAP(CAngleRotationWnd, CDialog)
  ON_WM_SHOWWINDOW()
  ON_COMMAND_RANGE(kFirstChoice, kLastChoice, OnChoice)
  ON_BN_CLICKED(kCopy, OnCopy)
END_MESSAGE_MAP()

CAngleRotationWnd::CAngleRotationWnd() : CDialog(IDD) {}

BOOL CAngleRotationWnd::Create(CWnd* parent) {
  if (!CDialog::Create(IDD, parent)) return FALSE;
  ShowWindow(SW_HIDE);
  SetDialogFont(this, m_font, 13);
  CToolRecord record(kRecordSize);
  record.Read("14020");  // missing: all zero
  // The record is packed: choice word at byte 0, copy flag in the single byte 2, and this word at
  // the odd offset 3.
  record.SetWord(3, kFixedValue);
  record.Write("14020");
  // Limits a stored choice to the twelve buttons, so the id checked below stays in their range.
  m_choice = std::clamp<int16_t>(record.Word(0), 0, 11);
  m_copy = record.Data()[2] != 0 ? 1 : 0;
  SetWindowText(AfxLoadText(38021));
  SetDlgItemText(kCopy, AfxLoadText(38022).GetString());
  for (UINT k = 0; k < 12; ++k) SetDlgItemText(kFirstChoice + k, AfxLoadText(38023 + static_cast<int>(k)).GetString());
  CheckRadioButton(kFirstChoice, kLastChoice, kFirstChoice + static_cast<UINT>(m_choice));
  CheckDlgButton(kCopy, m_copy != 0 ? BST_CHECKED : BST_UNCHECKED);
  CenterWindow();
  return TRUE;
}

// On every show the window moves to the parent's top right corner: a right edge of 1200 and a
// width of 300 give x = 900. This replaces the centring done in Create.
void CAngleRotationWnd::OnShowWindow(BOOL show, UINT status) {
  CDialog::OnShowWindow(show, status);
  if (!show) return;
  CWnd* parent = GetParent();
  if (parent == nullptr) return;
  CRect own, frame;
  GetWindowRect(&own);
  parent->GetWindowRect(&frame);
  MoveWindow(frame.right - own.Width(), frame.top, own.Width(), own.Height());
}

// Copies the buttons into the members only; writing the record is left to the callers. With no
// button checked, m_choice keeps its value.
void CAngleRotationWnd::Store() {
  for (UINT id = kFirstChoice; id <= kLastChoice; ++id)
    if (IsDlgButtonChecked(id) == BST_CHECKED) m_choice = static_cast<int16_t>(id - kFirstChoice);
  m_copy = IsDlgButtonChecked(kCopy) == BST_CHECKED ? 1 : 0;
}

void CAngleRotationWnd::OnChoice(UINT id) {
  CheckRadioButton(kFirstChoice, kLastChoice, id);
  Store();
  CToolRecord record(kRecordSize);
  // The record is read again before one field is changed, so the copy flag and the fixed value are
  // written back as stored.
  record.Read("14020");
  record.SetWord(0, m_choice);
  record.Write("14020");
}

void CAngleRotationWnd::OnCopy() {
  Store();
  CToolRecord record(kRecordSize);
  record.Read("14020");
  // The flag is set as a single byte, because a word here would also overwrite the first byte of
  // the value at offset 3.
  record.Data()[2] = m_copy;
  record.Write("14020");
}
