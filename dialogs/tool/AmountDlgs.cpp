// The drawing tool, trapezoid, rotate-and-move and move amount dialogs; see AmountDlgs.h.
#include "dialogs/tool/AmountDlgs.h"

#include <cmath>
#include <cstring>

#include "base/ParFile.h"

// ---- drawing tool

IMPLEMENT_DYNAMIC(CDrawOptionsDlg, CToolDialog)

BEGIN_MESSAGE_MAP(CDrawOptionsDlg, CToolDialog)
  ON_COMMAND_RANGE(2322, 2324, OnPicker)
END_MESSAGE_MAP()

// Cancel writes the record as opened with the exit flag 8, so the command ends: a
// Cancel that let the command go on would act on what the user turned down.
CDrawOptionsDlg::CDrawOptionsDlg() : CToolDialog(IDD, kRecordSize, CancelKind::kAsStored, 12) { m_centre = true; }

// The three formulas lie one after another at 0, 256 and 512 and belong to edits 1008 to 1010. The
// angle is not shown, since ReadControls derives it from the two choices.
void CDrawOptionsDlg::Show() {
  LimitEdits({1008, 1009, 1010}, kWidth);
  CheckRadio(1032, 1033, m_record.Word(kOrientation));
  CheckDlgButton(2029, m_record.Word(kFlip) != 0 ? BST_CHECKED : BST_UNCHECKED);
  for (int i = 0; i < 3; ++i) ShowText(1008 + i, m_record.Text(kFormulas + static_cast<size_t>(i) * kWidth, kWidth));
}

void CDrawOptionsDlg::ReadControls() {
  // With no button checked the index is negative and counts as 0, the first orientation.
  const int orientation = std::max(0, CheckedRadio(1032, 1033));
  const bool flip = IsDlgButtonChecked(2029) != 0;
  m_record.SetWord(kOrientation, static_cast<int16_t>(orientation));
  m_record.SetWord(kFlip, flip ? 1 : 0);
  for (int i = 0; i < 3; ++i)
    m_record.SetText(kFormulas + static_cast<size_t>(i) * kWidth, kWidth, ReadText(1008 + i, kWidth).c_str());
  // The second orientation adds 90 degrees and the flip 180, so both together store 270. The angle
  // must be set again whenever either choice is stored, or the record contradicts itself.
  m_record.SetFloat(kAngle, (orientation != 0 ? 90.0f : 0.0f) + (flip ? 180.0f : 0.0f));
}

// Each picker button serves the edit at the same place in its row: 2323 - 2322 + 1008 gives 1009.
void CDrawOptionsDlg::OnPicker(UINT id) { OpenPicker(static_cast<int>(id) - 2322 + 1008); }

// ---- trapezoid

IMPLEMENT_DYNAMIC(CTrapezoidDlg, CToolDialog)

BEGIN_MESSAGE_MAP(CTrapezoidDlg, CToolDialog)
  ON_COMMAND_RANGE(2322, 2324, OnPicker)
END_MESSAGE_MAP()

CTrapezoidDlg::CTrapezoidDlg() : CToolDialog(IDD, kRecordSize, CancelKind::kAsStored) {}

// The sizes are kept as texts, top width, bottom width and height, so the defaults are texts too.
void CTrapezoidDlg::SetDefaults() {
  m_record.SetText(0, kWidth, "10");
  m_record.SetText(kWidth, kWidth, "20");
  m_record.SetText(2 * kWidth, kWidth, "10");
}

void CTrapezoidDlg::Show() {
  LimitEdits({1008, 1009, 1010}, kWidth);
  for (int i = 0; i < 3; ++i) ShowText(1008 + i, m_record.Text(static_cast<size_t>(i) * kWidth, kWidth));
}

// The offsets must match those in Show: edit 1009 belongs to the text at 128.
void CTrapezoidDlg::ReadControls() {
  for (int i = 0; i < 3; ++i) m_record.SetText(static_cast<size_t>(i) * kWidth, kWidth, ReadText(1008 + i, kWidth).c_str());
}

void CTrapezoidDlg::OnPicker(UINT id) { OpenPicker(static_cast<int>(id) - 2322 + 1008); }

// ---- rotate and move

IMPLEMENT_DYNAMIC(CRotateMoveDlg, CToolDialog)

BEGIN_MESSAGE_MAP(CRotateMoveDlg, CToolDialog)
  ON_COMMAND_RANGE(1032, 1034, OnKind)
END_MESSAGE_MAP()

CRotateMoveDlg::CRotateMoveDlg() : CToolDialog(IDD, kRecordSize, CancelKind::kRestore) { m_centre = true; }

// Edit 1008 is shared by three stored values, and the kind decides which one it shows: 0 the
// distance, 1 the angle, 2 the chord. The angle goes through the plain number form, the other two
// through the length form.
void CRotateMoveDlg::Show() {
  const int kind = m_record.Word(kKind);
  TextOn(2323, kind == 1 ? 515 : kind == 2 ? 806 : 805);
  if (kind == 1) {
    ShowNumber(1008, m_record.Float(kAngle));
  } else {
    ShowLength(1008, m_record.Float(kind == 2 ? kChord : kDistance));
  }
  CheckRadio(1032, 1034, kind);
}

void CRotateMoveDlg::ReadControls() {
  // This is the kind the edit was filled for, not the one just clicked. Going from 0 to 1, the
  // text is first stored as the distance and only then does the kind become 1; the other order
  // would put a distance into the angle.
  const int kind = m_record.Word(kKind);
  if (kind == 1) {
    m_record.SetFloat(kAngle, ReadNumber(1008));
  } else if (kind == 0 || kind == 2) {
    m_record.SetFloat(kind == 2 ? kChord : kDistance, ReadLength(1008));
  }
  // With no button checked the stored kind stays as it is.
  if (const int checked = CheckedRadio(1032, 1034); checked >= 0) m_record.SetWord(kKind, static_cast<int16_t>(checked));
}

// Saves the edit under the old kind, then fills it with the value of the new one, so each kind
// keeps its own amount while the user switches.
void CRotateMoveDlg::OnKind(UINT) {
  ReadControls();
  Show();
}

// ---- move amount

IMPLEMENT_DYNAMIC(CMoveAmountDlg, CDialog)

BEGIN_MESSAGE_MAP(CMoveAmountDlg, CDialog)
END_MESSAGE_MAP()

CMoveAmountDlg::CMoveAmountDlg() : CDialog(IDD) {}

// On failure the three outputs are left untouched, so the caller must set them beforehand.
bool CMoveAmountDlg::ReadFile(std::string* x, std::string* y, int32_t* id) {
  char texts[2 * kWidth] = {};
  // The id is split into two words, the low one first: 70000 is stored as 4464 and 1. Joining them
  // goes through uint16_t, since a low word above 32767 is negative as int16_t and would otherwise
  // spread its sign into the high half.
  int16_t words[2] = {};
  if (ReadWriteParFile(-1, ToolRecordPath("14820").c_str(), nullptr, 0, texts, kWidth, 2, words, 2) != 0) return false;
  *x = std::string(texts, strnlen(texts, kWidth));
  *y = std::string(texts + kWidth, strnlen(texts + kWidth, kWidth));
  *id = static_cast<int32_t>(static_cast<uint16_t>(words[0]) | (static_cast<uint32_t>(static_cast<uint16_t>(words[1])) << 16));
  return true;
}

bool CMoveAmountDlg::WriteFile(const std::string& x, const std::string& y, int32_t id) {
  char texts[2 * kWidth] = {};
  // At most 79 bytes are copied, so the last byte of each field stays 0 from the initialiser and
  // ends the text. A text of 100 bytes keeps its first 79.
  std::memcpy(texts, x.data(), std::min(x.size(), kWidth - 1));
  std::memcpy(texts + kWidth, y.data(), std::min(y.size(), kWidth - 1));
  int16_t words[2] = {static_cast<int16_t>(id & 0xFFFF), static_cast<int16_t>((static_cast<uint32_t>(id) >> 16) & 0xFFFF)};
  return ReadWriteParFile(0, ToolRecordPath("14820").c_str(), nullptr, 0, texts, kWidth, 2, words, 2) == 0;
}

BOOL CMoveAmountDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  SetDialogFont(this, m_font, 13);
  SetDlgItemText(IDOK, AfxLoadText(901).GetString());
  SetDlgItemText(IDCANCEL, AfxLoadText(902).GetString());
  SetWindowText(AfxLoadText(38231).GetString());
  std::string x, y;
  m_id = 0;
  const bool read = ReadFile(&x, &y, &m_id);
  // Without a readable file there is no entry: the id is 0, and both edits stay empty and
  // disabled.
  if (!read) m_id = 0;
  // An amount the entry does not have cannot be given here: its edit stays disabled.
  const std::pair<int, const std::string*> edits[] = {{1008, &x}, {1009, &y}};
  for (const auto& [id, text] : edits) {
    HWND edit = ::GetDlgItem(m_hWnd, id);
    // The fields keep 79 bytes and a terminator: a longer text would be cut silently.
    ::SendMessage(edit, EM_LIMITTEXT, kWidth - 1, 0);
    SetDlgItemText(id, text->c_str());
    ::EnableWindow(edit, read && !text->empty());
  }
  CenterWindow();
  return TRUE;
}

// Disabled edits are read as well, so an amount the entry does not have is written back as an
// empty text.
void CMoveAmountDlg::Write() {
  CString x, y;
  GetDlgItemText(1008, x);
  GetDlgItemText(1009, y);
  WriteFile(x.GetString(), y.GetString(), m_id);
}

// The edits are read before the base class closes the dialog.
void CMoveAmountDlg::OnOK() {
  Write();
  CDialog::OnOK();
}

// The 0 id is what marks the cancel in the file; the texts are still written as they stand in the
// edits.
void CMoveAmountDlg::OnCancel() {
  m_id = 0;
  Write();
  CDialog::OnCancel();
}
