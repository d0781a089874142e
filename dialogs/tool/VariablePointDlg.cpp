// The variable point dialog; see VariablePointDlg.h.
#include "dialogs/tool/VariablePointDlg.h"

#include <cmath>
#include <cstring>

#include "base/UnitSetting.h"
#include "studio/StudioController.h"

// Edits the kinds of a dependent point and its formula texts, keeping separate texts for each of
// the three point kinds. Loading accepts the current record or an older, shorter one with floats,
// which it converts in memory. A click on a kind stores the visible texts under the kind shown so
// far, then shows those of the new one.
IMPLEMENT_DYNAMIC(CVariablePointDlg, CToolDialog)

BEGIN_MESSAGE_MAP(CVariablePointDlg, CToolDialog)
  ON_COMMAND_RANGE(1032, 1037, OnKind)
  ON_BN_CLICKED(2272, OnPicker1)
  ON_BN_CLICKED(2273, OnPicker2)
END_MESSAGE_MAP()

CVariablePointDlg::CVariablePointDlg() : CToolDialog(IDD, kRecordSize, CancelKind::kAsStored) {}

void CVariablePointDlg::SetDefaults() {
  m_record.Clear();
  // One loop fills both groups: three first texts from 4, then three second texts from 388, which
  // is 4 + 3 * 128. They end at 772, where the exit flag sits.
  for (size_t i = 0; i < 6; ++i) m_record.SetText(kFirst + i * kWidth, kWidth, "1.0");
}

bool CVariablePointDlg::LoadRecord() {
  // Nested in another command the label names that command's base point. The
  // scripts keep no mode number yet, so the outer command's point is text 43 itself.
  TextOn(2274, ControllerOr(m_controller).GetParentScript() != nullptr ? 43 : 44);
  float header = 0;
  CToolRecord probe(4);
  // Read only for the header, which tells the two layouts apart; the result is ignored. A header
  // left at 0 matches neither size and leads to the defaults.
  probe.Read(RecordName().c_str(), &header);
  if (std::fabs(header - static_cast<float>(kOldRecordSize)) < 0.001f) {
    CToolRecord old(kOldRecordSize);
    if (old.Read(RecordName().c_str())) {
      m_record.Clear();
      m_record.SetWord(kLineKind, old.Word(0));
      m_record.SetWord(kPointKind, old.Word(2));
      // The old floats were centimetres; the texts are read back in the display unit,
      // so they are written in it.
      for (size_t i = 0; i < 6; ++i) {
        // Float i becomes text i: the fourth, at byte 16, goes to 388, the first of the second
        // texts. The old flag follows the six floats at 28.
        float value = old.Float(4 + 4 * i);
        char text[kLengthTextSize] = {};
        g_unitSetting.FormatDisplayLength(&value, text);
        m_record.SetText(kFirst + i * kWidth, kWidth, text);
      }
      m_record.SetExitFlag(old.Word(28));
      return true;
    }
  }
  if (std::fabs(header - static_cast<float>(kRecordSize)) < 0.001f && m_record.Read(RecordName().c_str())) return true;
  SetDefaults();
  return false;
}

void CVariablePointDlg::Show() {
  LimitEdits({1008, 1009}, kWidth);
  const int point = m_record.Word(kPointKind), line = m_record.Word(kLineKind);
  CheckRadio(1032, 1034, point);
  CheckRadio(1035, 1037, line);
  // An unknown point kind has no text slots, so the offsets below must not be formed from it.
  if (point < 0 || point > 2) return;
  ShowText(1008, m_record.Text(kFirst + static_cast<size_t>(point) * kWidth, kWidth));
  // Point kind 0 always has a second value, kind 1 only with line kind 2, and kind 2 never.
  const bool second = point == 0 || (point == 1 && line == 2);
  Visible(1009, second);
  Enabled(1009, second);
  Visible(2273, second);
  if (second) ShowText(1009, m_record.Text(kSecond + static_cast<size_t>(point) * kWidth, kWidth));
  TextOn(2272, point == 0 ? 540 : (point == 1 && line != 0) ? 516 : 110);
  if (second) TextOn(2273, point == 0 ? 541 : 836);
  for (int id : {2275, 1035, 1036, 1037}) Enabled(id, point == 1);
}

void CVariablePointDlg::ReadControls() {
  // The kinds come from the record, not the buttons, which already show the new choice when OnKind
  // runs. After a click from 0 to 1 the text still goes to slot 0, at byte 4; storing the buttons
  // first would put it in slot 1, at 132.
  const int point = m_record.Word(kPointKind), line = m_record.Word(kLineKind);
  if (point >= 0 && point <= 2) {
    m_record.SetText(kFirst + static_cast<size_t>(point) * kWidth, kWidth, ReadText(1008, kWidth).c_str());
    const size_t second = kSecond + static_cast<size_t>(point) * kWidth;
    if (point == 0) m_record.SetText(second, kWidth, ReadText(1009, kWidth).c_str());
    // With another line kind the second edit is hidden, so its text is blanked rather than stored.
    if (point == 1) m_record.SetText(second, kWidth, line == 2 ? ReadText(1009, kWidth).c_str() : "");
    if (point == 2) m_record.SetText(second, kWidth, "");
  }
  // With no button checked the stored kind stays as it was.
  if (const int p = CheckedRadio(1032, 1034); p >= 0) m_record.SetWord(kPointKind, static_cast<int16_t>(p));
  if (const int l = CheckedRadio(1035, 1037); l >= 0) m_record.SetWord(kLineKind, static_cast<int16_t>(l));
}

void CVariablePointDlg::OnKind(UINT) {
  ReadControls();
  Show();
}
