// The dart and split dialogs; see DartDlgs.h.
#include "dialogs/tool/DartDlgs.h"

// ---- dart

IMPLEMENT_DYNAMIC(CDartDlg, CToolDialog)

BEGIN_MESSAGE_MAP(CDartDlg, CToolDialog)
  ON_COMMAND_RANGE(1032, 1042, OnChoice)
  ON_COMMAND_RANGE(2029, 2040, OnChoice)
  ON_BN_CLICKED(2321, OnPicker1)
  ON_BN_CLICKED(2323, OnPicker2)
END_MESSAGE_MAP()

CDartDlg::CDartDlg() : CToolDialog(IDD, kRecordSize, CancelKind::kAsEdited) {}

// The switch words are coded 1 for off and 2 for on, and the choice words count from 1. So 1 means
// the first button for a choice and unticked for a switch.
void CDartDlg::SetDefaults() {
  for (size_t at : {kKind, kOpen, kDirection, kLegs, kChoice, kSmooth, kSwitch2033, kSwitch2030})
    m_record.SetWord(at, 1);
  // The legs are kept unless the user unticks them: a dart without legs is only a
  // gap in the outline.
  m_record.SetWord(kSwitch2032, 2);
  m_record.SetText(kFormula1, kFormulaWidth, "2");
  m_record.SetText(kFormula2, kFormulaWidth, "5");
  m_record.SetFloat(kLength1009, 1.0f);
  m_record.SetFloat(kLength1008, 0.0f);
}

// Besides filling the controls this may change the record, so it must run after every change to
// the kind, the choice or the open switch.
void CDartDlg::Show() {
  LimitEdits({2322, 2324}, kFormulaWidth);
  const bool open = m_record.Word(kOpen) == 2;
  for (int id = 1035; id <= 1039; ++id) Enabled(id, open);
  // Smoothing can be chosen only for kind 1 with choice 1 and the dart not open. Otherwise the
  // word is forced to 2, before the boxes are set below, so 2031 shows ticked and disabled. Back
  // in the allowed state it stays ticked until the user unticks it.
  if (m_record.Word(kKind) != 1 || m_record.Word(kChoice) != 1 || open) {
    Enabled(2031, false);
    m_record.SetWord(kSmooth, 2);
  } else {
    Enabled(2031, true);
  }
  // The record counts from 1 and the radio index from 0, so kind 3 checks 1034.
  CheckRadio(1032, 1034, m_record.Word(kKind) - 1);
  CheckRadio(1035, 1036, m_record.Word(kDirection) - 1);
  CheckRadio(1037, 1039, m_record.Word(kLegs) - 1);
  CheckRadio(1040, 1042, m_record.Word(kChoice) - 1);
  const std::pair<int, size_t> coded[] = {{2029, kOpen}, {2031, kSmooth}, {2032, kSwitch2032}, {2033, kSwitch2033}, {2030, kSwitch2030}};
  for (const auto& [id, at] : coded) CheckDlgButton(id, m_record.Word(at) == 2 ? BST_CHECKED : BST_UNCHECKED);
  // These three words hold 0 or 1, unlike the 1 or 2 of the switches above; ReadControls must keep
  // the two codings apart.
  const std::pair<int, size_t> plain[] = {{2038, kCheck2038}, {2039, kCheck2039}, {2040, kCheck2040}};
  for (const auto& [id, at] : plain) CheckDlgButton(id, m_record.Word(at) != 0 ? BST_CHECKED : BST_UNCHECKED);
  ShowText(2322, m_record.Text(kFormula1, kFormulaWidth));
  ShowText(2324, m_record.Text(kFormula2, kFormulaWidth));
  ShowLength(1009, m_record.Float(kLength1009));
  ShowLength(1008, m_record.Float(kLength1008));
  const bool second = m_mode == 2 || m_mode == 3;
  for (int id : {2323, 2324, 2038}) Visible(id, second);
  // Kinds 2 and 3 keep 2032 on and 2033 off.
  const bool straight = m_record.Word(kKind) == 1;
  // Only the enabling happens here; the values that the other kinds require are stored by
  // OnChoice.
  Enabled(2032, straight);
  Enabled(2033, straight);
}

// The radio groups are not read here: their words change only in OnChoice. Hidden and disabled
// controls are read too, which is harmless to the record because Show filled them from it.
void CDartDlg::ReadControls() {
  const std::pair<int, size_t> coded[] = {{2029, kOpen}, {2031, kSmooth}, {2032, kSwitch2032}, {2033, kSwitch2033}, {2030, kSwitch2030}};
  for (const auto& [id, at] : coded) m_record.SetWord(at, IsDlgButtonChecked(id) != 0 ? 2 : 1);
  const std::pair<int, size_t> plain[] = {{2038, kCheck2038}, {2039, kCheck2039}, {2040, kCheck2040}};
  for (const auto& [id, at] : plain) m_record.SetWord(at, IsDlgButtonChecked(id) != 0 ? 1 : 0);
  m_record.SetText(kFormula1, kFormulaWidth, ReadText(2322, kFormulaWidth).c_str());
  m_record.SetText(kFormula2, kFormulaWidth, ReadText(2324, kFormulaWidth).c_str());
  m_record.SetFloat(kLength1009, ReadLength(1009));
  m_record.SetFloat(kLength1008, ReadLength(1008));
}

void CDartDlg::OnChoice(UINT id) {
  // The controls are saved first, because Show refills all of them from the record and would drop
  // a formula just typed. A click on a check box needs nothing more: ticking 2029 stores 2, and
  // Show then enables 1035 to 1039.
  ReadControls();
  if (id >= 1032 && id <= 1034) {
    m_record.SetWord(kKind, static_cast<int16_t>(id - 1031));
    // This has to follow ReadControls, which has just stored the two boxes as the user left them.
    if (id != 1032) {
      m_record.SetWord(kSwitch2032, 2);
      m_record.SetWord(kSwitch2033, 1);
    }
  } else if (id == 1035 || id == 1036) {
    m_record.SetWord(kDirection, static_cast<int16_t>(id - 1034));
  } else if (id >= 1037 && id <= 1039) {
    m_record.SetWord(kLegs, static_cast<int16_t>(id - 1036));
  } else if (id >= 1040 && id <= 1042) {
    m_record.SetWord(kChoice, static_cast<int16_t>(id - 1039));
  }
  Show();
}

// ---- split

IMPLEMENT_DYNAMIC(CSplitDlg, CToolDialog)

BEGIN_MESSAGE_MAP(CSplitDlg, CToolDialog)
  ON_COMMAND_RANGE(1032, 1044, OnChoice)
  ON_BN_CLICKED(2326, OnPicker1)
  ON_BN_CLICKED(2327, OnPicker2)
END_MESSAGE_MAP()

CSplitDlg::CSplitDlg() : CToolDialog(IDD, kRecordSize, CancelKind::kAsEdited) {}

// The ten slots are the two types times the five modes, each with its own count and pair of
// formulas, so switching type or mode loses no entry.
void CSplitDlg::SetDefaults() {
  m_record.SetWord(kType, 1);
  m_record.SetWord(kMode, 1);
  m_record.SetWord(kMove, 1);
  for (size_t i = 0; i < 10; ++i) {
    m_record.SetWord(kCounts + 2 * i, 2);
    m_record.SetText(kFormula1 + i * kWidth, kWidth, "1");
    m_record.SetText(kFormula2 + i * kWidth, kWidth, "1");
  }
}

// A stored type or mode outside its range names no slot (nothing is shown or read).
bool CSplitDlg::SlotValid() const {
  const int type = m_record.Word(kType), mode = m_record.Word(kMode);
  return type >= 1 && type <= 2 && mode >= 1 && mode <= 5;
}

// Type and mode pick the one slot that the shared edits 1009, 1010 and 1008 display. The second
// formula appears only in mode 5, the count only for type 1, and the buttons 1041 to 1044 are
// enabled only in mode 1.
void CSplitDlg::Show() {
  LimitEdits({1009, 1010}, kWidth);
  const int type = m_record.Word(kType), mode = m_record.Word(kMode);
  TextOn(2326, mode == 3 ? 18365 : mode == 4 ? 18366 : mode == 5 ? 18363 : 18362);
  Visible(1009, true);
  Visible(2326, true);
  Visible(1010, mode == 5);
  Visible(2327, mode == 5);
  Visible(2325, type == 1);
  Visible(1008, type == 1);
  for (int id = 1041; id <= 1044; ++id) Enabled(id, mode == 1);
  CheckRadio(1032, 1033, type - 1);
  CheckRadio(1034, 1038, mode - 1);
  CheckRadio(1041, 1044, m_record.Word(kMove) - 1);
  // With an invalid slot the edits keep their contents, and ReadControls stores nothing from them.
  if (SlotValid()) {
    const size_t slot = Slot(type, mode);
    ShowText(1009, m_record.Text(kFormula1 + slot * kWidth, kWidth));
    ShowText(1010, m_record.Text(kFormula2 + slot * kWidth, kWidth));
    if (type == 1) {
      ShowInteger(1008, m_record.Word(kCounts + 2 * slot));
    } else {
      ShowText(1008, "");
    }
  }
  // Button 1039 would give mode 6, which SlotValid rejects, so it is kept out of reach.
  Visible(1039, false);
}

void CSplitDlg::ReadControls() {
  if (!SlotValid()) return;
  // The slot comes from the type and mode still in the record, the ones the edits were filled for.
  const size_t slot = Slot(m_record.Word(kType), m_record.Word(kMode));
  m_record.SetText(kFormula1 + slot * kWidth, kWidth, ReadText(1009, kWidth).c_str());
  m_record.SetText(kFormula2 + slot * kWidth, kWidth, ReadText(1010, kWidth).c_str());
  // For type 2 Show has blanked the count edit, so reading it would overwrite the stored count of
  // that slot.
  if (m_record.Word(kType) == 1) m_record.SetWord(kCounts + 2 * slot, static_cast<int16_t>(ReadInteger(1008)));
}

void CSplitDlg::OnChoice(UINT id) {
  // Must come before the new type or mode is stored. Going from mode 2 to mode 5, the formulas
  // typed are saved in the slot of mode 2, and Show then loads that of mode 5.
  ReadControls();
  if (id == 1032 || id == 1033) m_record.SetWord(kType, static_cast<int16_t>(id - 1031));
  if (id >= 1034 && id <= 1039) m_record.SetWord(kMode, static_cast<int16_t>(id - 1033));
  if (id >= 1041 && id <= 1044) m_record.SetWord(kMove, static_cast<int16_t>(id - 1040));
  Show();
}

// ---- second split

IMPLEMENT_DYNAMIC(CSplit2Dlg, CToolDialog)

BEGIN_MESSAGE_MAP(CSplit2Dlg, CToolDialog)
  ON_COMMAND_RANGE(1034, 1039, OnChoice)
  ON_BN_CLICKED(2326, OnPicker1)
  ON_BN_CLICKED(2327, OnPicker2)
END_MESSAGE_MAP()

CSplit2Dlg::CSplit2Dlg() : CToolDialog(IDD, kRecordSize, CancelKind::kAsEdited) {}

// One slot for each of modes 1 to 5. That of mode 1 is filled but not displayed, since this mode
// takes no formula.
void CSplit2Dlg::SetDefaults() {
  m_record.SetWord(kMode, 1);
  for (size_t i = 0; i < 5; ++i) {
    m_record.SetText(kFormula1 + i * kWidth, kWidth, "1");
    m_record.SetText(kFormula2 + i * kWidth, kWidth, "1");
  }
}

void CSplit2Dlg::Show() {
  LimitEdits({1009, 1010}, kWidth);
  const int mode = m_record.Word(kMode);
  // Modes 2 to 5 use the first formula and mode 5 the second as well; modes 1 and 6 use neither,
  // so both edits and their buttons are hidden.
  const bool first = mode >= 2 && mode <= 5, second = mode == 5;
  TextOn(2326, mode == 2 ? 18362 : mode == 3 ? 18365 : mode == 4 ? 18366 : 18363);
  Visible(1009, first);
  Visible(2326, first);
  Visible(1010, second);
  Visible(2327, second);
  if (first) ShowText(1009, m_record.Text(kFormula1 + static_cast<size_t>(mode - 1) * kWidth, kWidth));
  if (second) ShowText(1010, m_record.Text(kFormula2 + static_cast<size_t>(mode - 1) * kWidth, kWidth));
  CheckRadio(1034, 1039, mode - 1);
}

void CSplit2Dlg::ReadControls() {
  // As in Show, mode 3 uses slot 2. The range check also keeps mode 6 from reaching past the five
  // slots.
  const int mode = m_record.Word(kMode);
  if (mode >= 2 && mode <= 5)
    m_record.SetText(kFormula1 + static_cast<size_t>(mode - 1) * kWidth, kWidth, ReadText(1009, kWidth).c_str());
  if (mode == 5) m_record.SetText(kFormula2 + static_cast<size_t>(mode - 1) * kWidth, kWidth, ReadText(1010, kWidth).c_str());
}

void CSplit2Dlg::OnChoice(UINT id) {
  ReadControls();
  // The message map passes only 1034 to 1039, so the mode is 1 to 6. It is stored after
  // ReadControls, which still needs the old mode to find the slot of the edits.
  m_record.SetWord(kMode, static_cast<int16_t>(id - 1033));
  Show();
}
