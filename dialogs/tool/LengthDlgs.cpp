// The length-modify, horizontal correction and scale dialogs; see LengthDlgs.h.
#include "dialogs/tool/LengthDlgs.h"

// ---- length modify

IMPLEMENT_DYNAMIC(CLengthModifyDlg, CToolDialog)

BEGIN_MESSAGE_MAP(CLengthModifyDlg, CToolDialog)
  ON_COMMAND_RANGE(2301, 2302, OnMode)
  ON_COMMAND_RANGE(1101, 1103, OnChoice)
  ON_COMMAND_RANGE(1106, 1109, OnChoice)
  ON_BN_CLICKED(2305, OnPicker1)
  ON_BN_CLICKED(2306, OnPicker2)
END_MESSAGE_MAP()

CLengthModifyDlg::CLengthModifyDlg() : CToolDialog(IDD, kRecordSize, CancelKind::kAsStored, 12) { m_centre = true; }

BOOL CLengthModifyDlg::OnInitDialog() {
  CToolDialog::OnInitDialog();
  m_kind = m_record.Word(kMode);
  m_choice = m_record.Word(kChoice);
  m_subChoice = m_record.Word(kSubChoice);
  Show();
  LimitEdits({2303, 2308}, kWidth);
  ShowFormulas();
  return TRUE;
}

// The edits show the formulas of the current mode.
void CLengthModifyDlg::ShowFormulas() {
  const bool first = m_kind == 0;
  ShowText(2303, m_record.Text(first ? kMode0First : kMode1First, kWidth));
  ShowText(2308, m_record.Text(first ? kMode0Second : kMode1Second, kWidth));
}

void CLengthModifyDlg::Show() {
  const int mode = m_kind;
  CheckRadio(2301, 2302, mode);
  CheckRadio(1101, 1103, m_choice);
  CheckRadio(1106, 1109, m_subChoice);
  if (mode == 0) {
    TextOn(2305, 18096);
    TextOn(2306, 18097);
    for (int id : {2306, 2308}) Visible(id, true);
    for (int id : {1104, 1101, 1102, 1103, 1105, 1106, 1107, 1108, 1109}) Visible(id, false);
  } else if (mode == 1) {
    TextOn(2305, 18095);
    for (int id : {2306, 2308}) Visible(id, false);
    for (int id : {1104, 1101, 1102, 1103}) Visible(id, true);
    const bool sub = m_choice == 2;
    for (int id : {1105, 1106, 1107, 1108, 1109}) Visible(id, sub);
  }
}

// The choices, and the current mode's formulas (OK and a mode switch).
void CLengthModifyDlg::ReadControls() {
  m_record.SetWord(kMode, m_kind);
  m_record.SetWord(kChoice, m_choice);
  m_record.SetWord(kSubChoice, m_subChoice);
  const bool first = m_kind == 0;
  m_record.SetText(first ? kMode0First : kMode1First, kWidth, ReadText(2303, kWidth).c_str());
  if (first) m_record.SetText(kMode0Second, kWidth, ReadText(2308, kWidth).c_str());
}

void CLengthModifyDlg::OnMode(UINT id) {
  const int mode = static_cast<int>(id) - 2301;
  if (mode == m_kind) return;
  // The old mode's formulas are kept, and the new mode's shown again: edits left
  // empty would make OK overwrite the stored formulas with nothing.
  // Only the formulas go into the record now: the choices wait for OK.
  const int16_t kind = m_record.Word(kMode), choice = m_record.Word(kChoice), sub = m_record.Word(kSubChoice);
  ReadControls();
  m_record.SetWord(kMode, kind);
  m_record.SetWord(kChoice, choice);
  m_record.SetWord(kSubChoice, sub);
  m_kind = static_cast<int16_t>(mode);
  ShowFormulas();
  Show();
}

void CLengthModifyDlg::OnChoice(UINT) {
  if (const int c = CheckedRadio(1101, 1103); c >= 0) m_choice = static_cast<int16_t>(c);
  if (const int c = CheckedRadio(1106, 1109); c >= 0) m_subChoice = static_cast<int16_t>(c);
  Show();
}

// ---- horizontal correction

IMPLEMENT_DYNAMIC(CHorzCorrectionDlg, CToolDialog)

CHorzCorrectionDlg::CHorzCorrectionDlg() : CToolDialog(IDD, kRecordSize, CancelKind::kAsEdited, 12) { m_centre = true; }

void CHorzCorrectionDlg::ReadControls() {
  if (const int c = CheckedRadio(1032, 1035); c >= 0) m_record.SetWord(0, static_cast<int16_t>(c));
}

// ---- scale

IMPLEMENT_DYNAMIC(CScaleDlg, CToolDialog)

BEGIN_MESSAGE_MAP(CScaleDlg, CToolDialog)
  ON_COMMAND_RANGE(2341, 2345, OnChoice)
  ON_BN_CLICKED(2029, OnOption)
END_MESSAGE_MAP()

CScaleDlg::CScaleDlg() : CToolDialog(IDD, kRecordSize, CancelKind::kRestore) { m_centre = true; }

void CScaleDlg::SetDefaults() {
  for (size_t i = 0; i < 5; ++i) {
    m_record.SetFloat(kFirst + 4 * i, 5.0f);
    m_record.SetFloat(kSecond + 4 * i, 5.0f);
  }
}

void CScaleDlg::Show() {
  const int row = m_record.Word(kRow);
  const bool option = m_mode == 2 && m_record.Word(kOption) != 0;
  if (option) {
    ShowText(2348, "");
    ShowText(2350, "");
  } else if (row >= 0 && row <= 4) {
    ShowNumber(2348, m_record.Float(kFirst + 4 * static_cast<size_t>(row)));
    ShowNumber(2350, m_record.Float(kSecond + 4 * static_cast<size_t>(row)));
  }
  CheckRadio(2341, 2345, row);
  CheckDlgButton(2029, m_record.Word(kOption) != 0 ? BST_CHECKED : BST_UNCHECKED);
  for (int id : {2346, 2347, 2349, 2348, 2350}) Enabled(id, row != 4);
  Visible(2029, m_mode == 2);
  for (int id : {2343, 2344, 2345}) Visible(id, m_mode == 1);
  TextOn(2346, row == 2 ? 18089 : row == 3 ? 18090 : 18088);
}

void CScaleDlg::ReadControls() {
  const int row = m_record.Word(kRow);
  const bool wasOption = m_mode == 2 && m_record.Word(kOption) != 0;
  m_record.SetWord(kOption, IsDlgButtonChecked(2029) != 0 ? 1 : 0);
  // While the option is on the edits are empty: they hold no values to take, and
  // reading them would store 0 over the row's values.
  if (!wasOption && row >= 0 && row <= 4) {
    m_record.SetFloat(kFirst + 4 * static_cast<size_t>(row), ReadNumber(2348));
    m_record.SetFloat(kSecond + 4 * static_cast<size_t>(row), ReadNumber(2350));
  }
  if (const int c = CheckedRadio(2341, 2345); c >= 0) m_record.SetWord(kRow, static_cast<int16_t>(c));
}

void CScaleDlg::OnChoice(UINT) {
  ReadControls();
  Show();
}
