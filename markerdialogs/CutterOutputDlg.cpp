/*
 * Shows three saved cutter choices, the outline source, the output form and the notch mode, as
 * groups of radio buttons, and writes each back under its own setting name on OK. The notch mode
 * can be changed only while the Ggt form is selected: OnInitDialog sets that state from the stored
 * form, and the click handlers keep it up to date afterwards.
 */
#include "markerdialogs/CutterOutputDlg.h"

#include <iterator>
#include <string>

#include "markerdialogs/DialogFont.h"
#include "markerdialogs/ParWord.h"
#include "markerviews/MarkerText.h"

namespace {

constexpr DialogText kTexts[] = {
    {CCutterOutputDlg::kRebuiltOutline, 40732}, {CCutterOutputDlg::kOwnOutline, 40733},
    {CCutterOutputDlg::kIso, 40736},            {CCutterOutputDlg::kNotchShapes, 40734},
    {CCutterOutputDlg::kNotchPositions, 40735}, {IDOK, 901},
    {IDCANCEL, 902},
};
constexpr int kCaption = 40731;
constexpr int kFormWord = 945;  // put before each of the three text forms' names

}  // namespace

// Every form button must lead to one of the two handlers, or the notch buttons would keep the
// state that belonged to the form chosen before.
BEGIN_MESSAGE_MAP(CCutterOutputDlg, CDialog)
  ON_BN_CLICKED(CCutterOutputDlg::kTxt, OnFormatNotGgt)
  ON_BN_CLICKED(CCutterOutputDlg::kTac, OnFormatNotGgt)
  ON_BN_CLICKED(CCutterOutputDlg::kIso, OnFormatNotGgt)
  ON_BN_CLICKED(CCutterOutputDlg::kGgt, OnFormatGgt)
END_MESSAGE_MAP()

int16_t CCutterOutputDlg::ReadSetting(const char* name) { return ReadParWord(name, 0); }

void CCutterOutputDlg::WriteSetting(const char* name, int16_t value) { WriteParWord(name, value); }

BOOL CCutterOutputDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  SetUpDialogTexts(*this, m_font, kFontHeight, kCaption, kTexts, std::size(kTexts));
  // These three captions are joined from one shared word and a fixed ending, which is why their
  // controls are absent from kTexts.
  const std::string word = MarkerText(kFormWord).GetString();
  SetDlgItemText(kTxt, (word + " Txt").c_str());
  SetDlgItemText(kTac, (word + " Tac").c_str());
  SetDlgItemText(kGgt, (word + " Ggt").c_str());

  const bool own = ReadSetting(kOutlineFile) != 0;
  CheckDlgButton(kRebuiltOutline, own ? BST_UNCHECKED : BST_CHECKED);
  CheckDlgButton(kOwnOutline, own ? BST_CHECKED : BST_UNCHECKED);
  // A stored form outside 0 to 3 checks none of them.
  const int16_t form = ReadSetting(kFormFile);
  // The position in this array is the stored number: 0 Txt, 1 Tac, 2 Ggt, 3 ISO. OnOK has to use
  // the same numbering, and the test for 2 below depends on it.
  const int forms[] = {kTxt, kTac, kGgt, kIso};
  for (int f = 0; f < 4; ++f) CheckDlgButton(forms[f], form == f ? BST_CHECKED : BST_UNCHECKED);
  const bool positions = ReadSetting(kNotchFile) != 0;
  CheckDlgButton(kNotchShapes, positions ? BST_UNCHECKED : BST_CHECKED);
  CheckDlgButton(kNotchPositions, positions ? BST_CHECKED : BST_UNCHECKED);
  // CheckDlgButton triggers no click handler, so the initial state is set here.
  EnableNotchModes(form == 2);
  CenterWindow();
  return TRUE;
}

void CCutterOutputDlg::EnableNotchModes(bool enable) {
  // Disabling leaves the checks alone, so a notch mode survives a change to another form and back.
  for (int id : {kNotchShapes, kNotchPositions})
    if (CWnd* control = GetDlgItem(id)) control->EnableWindow(enable ? TRUE : FALSE);
}

void CCutterOutputDlg::OnFormatNotGgt() { EnableNotchModes(false); }

void CCutterOutputDlg::OnFormatGgt() { EnableNotchModes(true); }

void CCutterOutputDlg::OnOK() {
  // Taken from one button of the pair: if the rebuilt outline is not checked, the result is 1, the
  // own outline.
  m_outlineSource = IsDlgButtonChecked(kRebuiltOutline) == BST_CHECKED ? 0 : 1;
  // No form checked means ISO.
  m_form = IsDlgButtonChecked(kTxt) == BST_CHECKED   ? 0
           : IsDlgButtonChecked(kTac) == BST_CHECKED ? 1
           : IsDlgButtonChecked(kGgt) == BST_CHECKED ? 2
                                                     : 3;
  // Read and saved even when the buttons are disabled, so the mode is still there the next time
  // Ggt is chosen.
  m_notchMode = IsDlgButtonChecked(kNotchShapes) == BST_CHECKED ? 0 : 1;
  WriteSetting(kOutlineFile, m_outlineSource);
  WriteSetting(kFormFile, m_form);
  WriteSetting(kNotchFile, m_notchMode);
  EndDialog(IDOK);
}
