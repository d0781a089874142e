// The pleat dialog; see PleatDlg.h.
#include "dialogs/tool/PleatDlg.h"

#include <algorithm>

#include "platform/ui/DialogTemplate.h"

namespace {
// Edits the pleat settings held in m_record, which the controls are filled from and read back to.
// Show writes the record to the controls and ReadControls does the reverse, so a click on a kind
// or shape reads first and shows last. The six amount edits share one formula picker, and
// m_pickerTarget remembers which of them it serves. Their ids run without a gap, which the range
// test in OnAmountFocus relies on.
constexpr int kAmountEdits[6] = {595, 596, 597, 598, 599, 600};
// What the amount edits tell the dialog when clicked: the picker button serves that edit.
constexpr UINT kAnnounceEdit = WM_USER + 100;
}  // namespace

IMPLEMENT_DYNAMIC(CPleatDlg, CToolDialog)

BEGIN_MESSAGE_MAP(CPleatDlg, CToolDialog)
  ON_COMMAND_RANGE(1032, 1034, OnKind)
  ON_COMMAND_RANGE(1226, 1229, OnShape)
  ON_BN_CLICKED(1225, OnPicker)
  ON_MESSAGE(kAnnounceEdit, OnAnnounce)
  ON_WM_DRAWITEM()
  ON_EN_SETFOCUS(595, OnAmountFocus)
  ON_EN_SETFOCUS(596, OnAmountFocus)
  ON_EN_SETFOCUS(597, OnAmountFocus)
  ON_EN_SETFOCUS(598, OnAmountFocus)
  ON_EN_SETFOCUS(599, OnAmountFocus)
  ON_EN_SETFOCUS(600, OnAmountFocus)
END_MESSAGE_MAP()

CPleatDlg::CPleatDlg()
    : CToolDialog(IDD, kRecordSize, CancelKind::kRestore), m_shapes(1226, 4, &DrawNotchPicture) {}

void CPleatDlg::SetDefaults() {
  m_record.SetWord(kKind, 1);
  m_record.SetWord(kStyle, 1);
  // Amounts 2 and 5 get no default here. Amount i starts at byte 4 + 64 * i, so the sixth ends at
  // 388, where kSlant begins.
  for (int i : {0, 1, 3, 4}) m_record.SetText(kAmounts + static_cast<size_t>(i) * kAmountWidth, kAmountWidth, "1");
  m_record.SetInt(kSlant, 0);
  m_record.SetInt(kCount, 2);
  m_record.SetFloat(kStart, 10.0f);
  m_record.SetFloat(kSpacing, 1.0f);
  m_record.SetWord(kNotchOn, 0);
  m_record.SetFloat(kNotch1, 0.8f);
  m_record.SetFloat(kNotch2, 0.4f);
  m_record.SetWord(kShape, 0);
}

void CPleatDlg::Show() {
  LimitEdits({595, 596, 597, 598, 599, 600}, kAmountWidth);
  ShowInteger(272, m_record.Int(kCount));
  ShowLength(273, m_record.Float(kStart));
  ShowLength(274, m_record.Float(kSpacing));
  for (int i = 0; i < 6; ++i) ShowText(kAmountEdits[i], m_record.Text(kAmounts + static_cast<size_t>(i) * kAmountWidth, kAmountWidth));
  const int kind = m_record.Word(kKind);
  // Kinds count from 1 but radio positions from 0: kind 3 checks 1034, and ReadControls adds the 1
  // back.
  CheckRadio(1032, 1034, kind - 1);
  CheckRadio(592, 594, m_record.Word(kStyle));
  const bool three = kind == 3;
  TextOn(592, three ? 18339 : 18327);
  TextOn(593, three ? 18340 : 18328);
  TextOn(594, 18329);
  Visible(594, !three);
  // Kind 3 leaves only 595 and 598 of the amounts open; the disabled edits are still read back, so
  // their texts survive a change of kind.
  for (int id : {1009, 1010, 596, 597, 599, 600}) Enabled(id, !three);
  CheckRadio(270, 271, m_record.Int(kSlant));
  m_shapes.Choose(m_record.Word(kShape));
  m_shapes.Refresh(this);
  CheckDlgButton(2029, m_record.Word(kNotchOn) != 0 ? BST_CHECKED : BST_UNCHECKED);
  ShowLength(1011, m_record.Float(kNotch1));
  ShowLength(1012, m_record.Float(kNotch2));
  // The kind's picture (bitmaps 148 to 150), the old one gone with the whole dialog
  // repainted.
  if (m_picture.m_hWnd == nullptr && ::GetDlgItem(m_hWnd, kPicture) != nullptr) m_picture.SubclassDlgItem(kPicture, this);
  if (m_picture.m_hWnd != nullptr) {
    // The clamp keeps a stored kind outside 1 to 3 on one of the three bitmaps: kind 0 shows 148,
    // kind 7 shows 150.
    m_picture.SetImages(1, kFirstPictureBitmap + std::clamp<int>(kind, 1, 3) - 1, kPictureWidth);
    m_picture.SetPicked(0);
    m_picture.Invalidate();
  }
  if (m_hWnd != nullptr) Invalidate();
}

void CPleatDlg::ReadControls() {
  m_record.SetInt(kCount, ReadInteger(272));
  m_record.SetFloat(kStart, ReadLength(273));
  m_record.SetFloat(kSpacing, ReadLength(274));
  m_record.SetFloat(kNotch1, ReadLength(1011));
  m_record.SetFloat(kNotch2, ReadLength(1012));
  for (int i = 0; i < 6; ++i)
    m_record.SetText(kAmounts + static_cast<size_t>(i) * kAmountWidth, kAmountWidth, ReadText(kAmountEdits[i], kAmountWidth).c_str());
  // A negative index means no radio of the group is checked, and the record keeps its earlier
  // word.
  if (const int kind = CheckedRadio(1032, 1034); kind >= 0) m_record.SetWord(kKind, static_cast<int16_t>(kind + 1));
  if (const int style = CheckedRadio(592, 594); style >= 0) m_record.SetWord(kStyle, static_cast<int16_t>(style));
  m_record.SetWord(kNotchOn, IsDlgButtonChecked(2029) != 0 ? 1 : 0);
  if (const int slant = CheckedRadio(270, 271); slant >= 0) m_record.SetInt(kSlant, slant);
}

void CPleatDlg::OnKind(UINT id) {
  (void)id;
  // Show overwrites the edits, so typed values must reach the record first.
  ReadControls();
  Show();
  Invalidate();
}

void CPleatDlg::OnShape(UINT id) {
  ReadControls();
  // ReadControls does not cover the shape; it comes from the button's id, 1228 giving shape 2.
  m_record.SetWord(kShape, static_cast<int16_t>(id - 1226));
  Show();
}

LRESULT CPleatDlg::OnAnnounce(WPARAM, LPARAM lp) {
  if (HWND edit = reinterpret_cast<HWND>(lp)) m_pickerTarget = ::GetDlgCtrlID(edit);
  return 0;
}

// Until an edit is announced or takes the focus the target is 0, and 595 is served.
void CPleatDlg::OnPicker() { OpenPicker(m_pickerTarget != 0 ? m_pickerTarget : kAmountEdits[0]); }

// An amount edit taking the focus (a click or Tab) makes it the picker's target.
void CPleatDlg::OnAmountFocus() {
  const int id = ::GetDlgCtrlID(::GetFocus());
  if (id >= kAmountEdits[0] && id <= kAmountEdits[5]) m_pickerTarget = id;
}

void CPleatDlg::OnDrawItem(int id, LPDRAWITEMSTRUCT dis) {
  if (m_shapes.Owns(id)) m_shapes.Draw(dis);
}
