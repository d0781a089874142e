/*
 * Keeps the row, turn and flip boxes consistent while the user clicks and translates them into the
 * result arrays on OK. OnCommand repairs the boxes after each click on a row's controls, and OnOK
 * repairs them once more before reading, so the results follow the same rules however the boxes
 * were set.
 */
#include "markerdialogs/BlockCopyDlg.h"

#include <vector>

#include "markerdialogs/DialogSetup.h"

namespace {

constexpr int kCaption = 40061;
constexpr int kTextRowFirst = 40062, kTextTurn = 40071, kTextFlip = 40072;

std::vector<DialogText> Texts() {
  std::vector<DialogText> texts = {{CBlockCopyDlg::kLengthwise, 40073}, {CBlockCopyDlg::kWidthwise, 40074},
                                   {CBlockCopyDlg::kNoSlide, 40075},    {CBlockCopyDlg::kClear, 909},
                                   {IDOK, 901},                         {IDCANCEL, 902}};
  for (int r = 0; r < CBlockCopyDlg::kRows; ++r) {
    // Row labels have consecutive text numbers, 40062 to 40070 for the nine rows, while all turn
    // boxes share one text and all flip boxes another.
    texts.push_back({CBlockCopyDlg::kLabel[r], kTextRowFirst + r});
    texts.push_back({CBlockCopyDlg::kTurnBox[r], kTextTurn});
    texts.push_back({CBlockCopyDlg::kFlipBox[r], kTextFlip});
  }
  return texts;
}

}  // namespace

BOOL CBlockCopyDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  const std::vector<DialogText> texts = Texts();
  SetUpMarkerDialog(this, m_font, kFontHeight, kCaption, texts.data(), texts.size());
  for (int r = 0; r < kRows; ++r) {
    SetDlgItemText(kRowBox[r], "");
    Check(kRowBox[r], false), Check(kTurnBox[r], false), Check(kFlipBox[r], false);
  }
  Check(kLengthwise, true), Check(kWidthwise, false);
  Check(kNoSlide, false);
  CenterWindow();
  return TRUE;
}

void CBlockCopyDlg::MakeRowsConsistent() {
  // This pass must come first. If only the turn box of row 4 is checked, it checks row 4, and the
  // next pass then fills rows 1 to 3.
  for (int r = kRows - 1; r >= 0; --r)
    if (Checked(kTurnBox[r]) || Checked(kFlipBox[r])) Check(kRowBox[r], true);
  for (int r = kRows - 1; r >= 0; --r)
    if (Checked(kRowBox[r]))
      for (int before = 0; before < r; ++before) Check(kRowBox[before], true);
}

BOOL CBlockCopyDlg::OnCommand(WPARAM wParam, LPARAM lParam) {
  const int id = LOWORD(wParam);
  if (HIWORD(wParam) != BN_CLICKED) return CDialog::OnCommand(wParam, lParam);
  for (int r = 0; r < kRows; ++r) {
    if (id == kTurnBox[r] || id == kFlipBox[r]) {
      // Nothing here clears a row, so unchecking a turn or flip box leaves its row chosen.
      MakeRowsConsistent();
      return TRUE;
    }
    if (id == kRowBox[r]) {
      if (Checked(id)) {
        for (int before = 0; before < r; ++before) Check(kRowBox[before], true);
      } else {
        // Clears this row and those after it, so unchecking row 3 leaves rows 1 and 2. The turn
        // and flip boxes must go too, or MakeRowsConsistent would bring their rows back.
        for (int after = r; after < kRows; ++after)
          Check(kRowBox[after], false), Check(kTurnBox[after], false), Check(kFlipBox[after], false);
      }
      return TRUE;
    }
  }
  // Clear resets the rows and the no-slide box but leaves the direction as chosen.
  if (id == kClear) {
    for (int r = 0; r < kRows; ++r) Check(kRowBox[r], false), Check(kTurnBox[r], false), Check(kFlipBox[r], false);
    Check(kNoSlide, false);
    return TRUE;
  }
  return CDialog::OnCommand(wParam, lParam);
}

void CBlockCopyDlg::OnOK() {
  MakeRowsConsistent();
  for (int r = 0; r < kRows; ++r) m_flip[r] = 0, m_mode[r] = 0;
  m_noSlide = Checked(kNoSlide) ? 1 : 0;
  m_direction = Checked(kLengthwise) ? 1 : 2;
  for (int r = 0; r < kRows; ++r) {
    m_flip[r] = Checked(kFlipBox[r]) ? 1 : 0;
    // Turn is tested first because a turned row also has its row box checked. A row that is only
    // flipped gets mode 1 with flip 1.
    m_mode[r] = Checked(kTurnBox[r]) ? 2 : Checked(kRowBox[r]) ? 1 : 0;
  }
  EndDialog(IDOK);
}
