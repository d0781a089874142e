/*
 * Asks how the printer output is laid out, starting from six switch words read from a file and
 * writing them back on OK. OnInitDialog turns the words into button states, UpdateEnabling follows
 * clicks on the sheet, fabric and bed choices, and OnOK turns the buttons back into words. The
 * typed scale, lists and sheet counts go only into members for the caller. OnInitDialog and OnOK
 * share the meaning of each word's position, so the two must change together.
 */
#include "markerdialogs/PrintOutputDlg.h"

#include <string>

#include "base/UnitSetting.h"
#include "markerdialogs/DialogSetup.h"
#include "markerfiles/PlotRulers.h"

BEGIN_MESSAGE_MAP(CPrintOutputDlg, CDialog)
  ON_BN_CLICKED(CPrintOutputDlg::kSingleSheet, UpdateEnabling)
  ON_BN_CLICKED(CPrintOutputDlg::kSeveralSheets, UpdateEnabling)
  ON_BN_CLICKED(CPrintOutputDlg::kCurrentFabric, UpdateEnabling)
  ON_BN_CLICKED(CPrintOutputDlg::kSeveralFabrics, UpdateEnabling)
  ON_BN_CLICKED(CPrintOutputDlg::kContinuous, UpdateEnabling)
  ON_BN_CLICKED(CPrintOutputDlg::kSeparately, UpdateEnabling)
END_MESSAGE_MAP()

// A missing or short file leaves the words it lacks at 0.
void CPrintOutputDlg::ReadWords(int16_t words[kWords]) { ReadMarkerParWords(kFileName, words, kWords); }

bool CPrintOutputDlg::WriteWords(const int16_t words[kWords]) { return WriteMarkerParWords(kFileName, words, kWords); }

BOOL CPrintOutputDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  static constexpr DialogText kTexts[] = {
      {1024, 40673}, {1021, 40662}, {kSingleSheet, 40663}, {kSeveralSheets, 40664}, {kCurrentFabric, 40665},
      {kSeveralFabrics, 40666}, {kContinuous, 40667}, {kSeparately, 40668}, {kTextTop, 811}, {kTextMiddle, 810},
      {kTextBottom, 812}, {1012, 40669}, {1013, 40670}, {kRuler, 40671}, {kFoldBack, 40672}, {IDOK, 901},
      {IDCANCEL, 902},
  };
  SetUpMarkerDialog(this, m_font, 12, 40661, kTexts);
  int16_t words[kWords];
  ReadWords(words);
  CheckRadioButton(kSingleSheet, kSeveralSheets, words[0] ? kSeveralSheets : kSingleSheet);
  // Set one by one: ids 1016 and 1017 of the next pair lie between 1015 and 1018, and
  // CheckRadioButton over that range would clear them too.
  CheckDlgButton(kCurrentFabric, words[1] ? BST_UNCHECKED : BST_CHECKED);
  CheckDlgButton(kSeveralFabrics, words[1] ? BST_CHECKED : BST_UNCHECKED);
  CheckRadioButton(kContinuous, kSeparately, words[2] ? kSeparately : kContinuous);
  CheckDlgButton(kRuler, words[3] == 1 ? BST_CHECKED : BST_UNCHECKED);
  CheckDlgButton(kFoldBack, words[4] == 1 ? BST_CHECKED : BST_UNCHECKED);
  const int positions[3] = {kTextTop, kTextMiddle, kTextBottom};
  // A word outside 0 to 2 leaves all three unchecked, and OnOK then stores 0.
  for (int i = 0; i < 3; ++i) CheckDlgButton(positions[i], words[5] == i ? BST_CHECKED : BST_UNCHECKED);
  // Hidden but still set from words[4], so OnOK writes a stored 1 back as 1.
  if (CWnd* fold = GetDlgItem(kFoldBack)) fold->ShowWindow(SW_HIDE);
  SetDlgItemText(kScale, "1.0");
  SetDlgItemText(kSheetsLength, "1");
  SetDlgItemText(kSheetsWidth, "1");
  UpdateEnabling();
  CenterWindow();
  return TRUE;
}

void CPrintOutputDlg::Enable(int id, bool on) {
  if (CWnd* w = GetDlgItem(id)) w->EnableWindow(on);
}

// Several sheets shuts off the fabric, bed and text position choices. On a single sheet the bed
// list opens only for the current fabric with separate beds, and the fabric list only for several
// fabrics.
void CPrintOutputDlg::UpdateEnabling() {
  // The radio pairs check each other off, whichever was clicked.
  const bool several = Checked(kSeveralSheets);
  Enable(kSheetsLength, several);
  Enable(kSheetsWidth, several);
  for (int id : {kCurrentFabric, kSeveralFabrics, kTextTop, kTextMiddle, kTextBottom}) Enable(id, !several);
  if (several) {
    for (int id : {kContinuous, kSeparately, kBedList, kFabricList}) Enable(id, false);
    return;
  }
  const bool current = !Checked(kSeveralFabrics);
  Enable(kContinuous, current);
  Enable(kSeparately, current);
  Enable(kBedList, current && Checked(kSeparately));
  Enable(kFabricList, !current);
}

void CPrintOutputDlg::OnOK() {
  CString text;
  GetDlgItemText(kScale, text);
  m_fTextScale = CUnitSetting::ParseFloat(text.GetString());
  int16_t words[kWords] = {};
  words[0] = Checked(kSingleSheet) ? 0 : 1;
  words[1] = Checked(kCurrentFabric) ? 0 : 1;
  words[2] = Checked(kContinuous) ? 0 : 1;
  words[3] = Checked(kRuler) ? 1 : 0;
  words[4] = Checked(kFoldBack) ? 1 : 0;
  words[5] = Checked(kTextBottom) ? 2 : Checked(kTextMiddle) ? 1 : 0;
  // Cleared first, so a choice not read below leaves an empty list or a count of 0, even if the
  // dialog object is used again.
  m_fabricList.RemoveAll();
  m_bedList.RemoveAll();
  m_nSheetsLength = m_nSheetsWidth = 0;
  auto readList = [&](int id, CIntArray& out) {
    CString typed;
    GetDlgItemText(id, typed);
    std::string list = typed.GetString();
    markerfiles::ParseNumberList(list, out);
  };
  // Only fields that belong to the choice are read: words 0, 0, 1 take the bed list, 0, 1 the
  // fabric list, and 1 the sheet counts. With 0, 0, 0 none is read, so text left in a disabled
  // field has no effect.
  if (words[0] == 0 && words[1] == 0 && words[2] == 1) readList(kBedList, m_bedList);
  else if (words[0] == 0 && words[1] == 1) readList(kFabricList, m_fabricList);
  else if (words[0] == 1) {
    GetDlgItemText(kSheetsLength, text);
    m_nSheetsLength = CUnitSetting::ParseInteger(text.GetString());
    GetDlgItemText(kSheetsWidth, text);
    m_nSheetsWidth = CUnitSetting::ParseInteger(text.GetString());
  }
  WriteWords(words);
  EndDialog(IDOK);
}
