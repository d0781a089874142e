/*
 * Turns the stored word of row options into check boxes when the dialog opens, box i standing for
 * bit i, and builds the word again from the boxes on OK.
 */
#include "markersetup/PartSetOptionDlg.h"

#include "markerdialogs/DialogFont.h"
#include "markerdialogs/ParWord.h"
#include "markersetup/PartSetGrid.h"
#include "platform/ui/Controls.h"

int16_t CPartSetOptionDlg::ReadShowWord() {
  return ReadParWord(CPexaPartSetGrid::kShowSettings, CPexaPartSetGrid::kShowAll);
}

BOOL CPartSetOptionDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  DialogText texts[kBoxes + 2];
  for (int i = 0; i < kBoxes; ++i) texts[i] = {kFirstBox + i, kFirstText + i};
  texts[kBoxes] = {IDOK, 901};
  texts[kBoxes + 1] = {IDCANCEL, 902};
  SetUpDialogTexts(*this, m_font, kFontHeight, kCaption, texts, kBoxes + 2);
  m_word = ReadShowWord();
  for (int i = 0; i < kBoxes; ++i)
    CheckDlgButton(kFirstBox + i, (m_word & (1 << i)) != 0 ? BST_CHECKED : BST_UNCHECKED);
  CenterWindow();
  return TRUE;
}

void CPartSetOptionDlg::OnOK() {
  // Starts from zero, so bits without a box are dropped. Boxes 0 and 3 checked give 1 + 8 = 9.
  int16_t word = 0;
  for (int i = 0; i < kBoxes; ++i)
    if (IsDlgButtonChecked(kFirstBox + i) == BST_CHECKED) word = static_cast<int16_t>(word | (1 << i));
  m_word = word;
  WriteParWord(CPexaPartSetGrid::kShowSettings, word);
  CDialog::OnOK();
}
