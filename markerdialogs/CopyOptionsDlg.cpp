/*
 * Carries the group copy choices between the par file's words, the controls and the result
 * members. The word layout is shared by reading, writing and the defaults: 0 to 3 hold the copy
 * flags, 4 to 7 the counts, 8 the other sizes flag and 9 to 12 the as-many flags, so a change to
 * it must be made everywhere at once. OnOK checks the counts of all kinds before it sets a result
 * or writes the file.
 */
#include "markerdialogs/CopyOptionsDlg.h"

#include <cstdio>

#include "base/ParFile.h"
#include "base/UnitSetting.h"
#include "markerdialogs/DialogSetup.h"

namespace {

constexpr DialogText kTexts[] = {
    {2029, 40233}, {2030, 40234}, {2031, 40235}, {2032, 40236}, {1024, 40237}, {1025, 40237}, {1026, 40237},
    {1027, 40237}, {2033, 40238}, {2322, 40232}, {IDOK, 901},   {IDCANCEL, 902},
};
constexpr int kCaption = 40231;

void DefaultWords(int16_t words[CCopyOptionsDlg::kWords]) {
  for (int i = 0; i < CCopyOptionsDlg::kWords; ++i) words[i] = (i >= 4 && i < 8) ? 1 : 0;
}

}  // namespace

bool CCopyOptionsDlg::ReadWords(int16_t words[kWords]) {
  char path[kPathBufferSize];
  MarkerParPath(kFileName, path);
  // When the read fails, the whole array is overwritten with defaults, so words is usable either
  // way and OnInitDialog can ignore the return value.
  if (path[0] != '\0' && ReadWriteParFile(-1, path, nullptr, 0, nullptr, 0, 0, words, kWords) == 0) return true;
  DefaultWords(words);
  return false;
}

bool CCopyOptionsDlg::WriteWords(const int16_t words[kWords]) {
  char path[kPathBufferSize];
  MarkerParPath(kFileName, path);
  // The same parameter receives data when reading and is therefore not const; the copy lets the
  // caller's words stay const.
  int16_t copy[kWords];
  for (int i = 0; i < kWords; ++i) copy[i] = words[i];
  return path[0] != '\0' && ReadWriteParFile(-2, path, nullptr, 0, nullptr, 0, 0, copy, kWords) == 0;
}

int CCopyOptionsDlg::ParseCount(const char* text) {
  const int n = CUnitSetting::ParseInteger(text);
  return n > 0 ? n : 1;
}

BOOL CCopyOptionsDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  SetUpMarkerDialog(this, m_font, kFontHeight, kCaption, kTexts);
  int16_t words[kWords];
  ReadWords(words);
  for (int k = 0; k < kKinds; ++k) {
    // Only the value 1 checks a box; any other stored word counts as off.
    CheckDlgButton(kCopyBox[k], words[k] == 1 ? BST_CHECKED : BST_UNCHECKED);
    CheckDlgButton(kAsManyBox[k], words[9 + k] == 1 ? BST_CHECKED : BST_UNCHECKED);
    char text[16];
    // The stored count is shown as it is; a 0 or negative one turns into 1 through ParseCount on
    // OK.
    std::snprintf(text, sizeof text, "%d", int(words[4 + k]));
    SetDlgItemText(kCountEdit[k], text);
    // Comes after both boxes are set, because it reads them to decide what is enabled.
    UpdateKind(k);
  }
  CheckDlgButton(kOtherSizes, words[8] == 1 ? BST_CHECKED : BST_UNCHECKED);
  GetDlgItem(kOtherSizes)->EnableWindow(TRUE);
  ReleaseViewCaptures();
  CenterWindow();
  return TRUE;
}

// The as-many box goes with the copy box, the edit with both.
void CCopyOptionsDlg::UpdateKind(int kind) {
  const bool copy = IsDlgButtonChecked(kCopyBox[kind]) == BST_CHECKED;
  const bool asMany = IsDlgButtonChecked(kAsManyBox[kind]) == BST_CHECKED;
  // Disabling changes neither the check nor the text, so switching a kind off and on again brings
  // its former choices back.
  GetDlgItem(kAsManyBox[kind])->EnableWindow(copy);
  GetDlgItem(kCountEdit[kind])->EnableWindow(copy && !asMany);
}

BOOL CCopyOptionsDlg::OnCommand(WPARAM wParam, LPARAM lParam) {
  const int id = LOWORD(wParam);
  if (HIWORD(wParam) == BN_CLICKED) {
    for (int k = 0; k < kKinds; ++k) {
      if (id == kCopyBox[k] || id == kAsManyBox[k]) {
        UpdateKind(k);
        return TRUE;
      }
    }
  }
  return CDialog::OnCommand(wParam, lParam);
}

int CCopyOptionsDlg::ReadCount(int kind) const {
  CString text;
  GetDlgItemText(kCountEdit[kind], text);
  return ParseCount(text.GetString());
}

void CCopyOptionsDlg::OnOK() {
  // A count the file's word cannot hold is said, not cut to 32767 unseen.
  for (int k = 0; k < kKinds; ++k) {
    // Kinds that are switched off are checked too, since their counts are also written to the
    // file.
    CString text;
    GetDlgItemText(kCountEdit[k], text);
    if (CUnitSetting::ParseInteger(text.GetString()) > 32767) {
      RefuseTypedValue(this, kCountEdit[k], kTextValueFromTo, "1", "32767");
      return;
    }
  }
  int16_t words[kWords] = {};
  for (int k = 0; k < kKinds; ++k) {
    const bool copy = IsDlgButtonChecked(kCopyBox[k]) == BST_CHECKED;
    const bool asMany = IsDlgButtonChecked(kAsManyBox[k]) == BST_CHECKED;
    const int count = ReadCount(k);
    words[k] = copy ? 1 : 0;
    // Cannot cut the value: ParseCount gives at least 1, and the loop above refused anything over
    // 32767.
    words[4 + k] = static_cast<int16_t>(count);  // the file's word
    words[9 + k] = asMany ? 1 : 0;
    // With a typed count of 3, the result is 3, or 0 with the as-many box checked, or -1 with
    // copying off; the file's word is 3 in all three cases.
    m_nCount[k] = !copy ? -1 : asMany ? 0 : count;
  }
  const bool others = IsDlgButtonChecked(kOtherSizes) == BST_CHECKED;
  // The result uses 0 for yes and -1 for no, while the file's word uses 1 and 0.
  m_nOtherSizes = others ? 0 : -1;
  words[8] = others ? 1 : 0;
  WriteWords(words);
  EndDialog(IDOK);
}
