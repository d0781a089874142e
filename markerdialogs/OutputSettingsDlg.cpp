/*
 * Shows a layer's figures and edits the switches that choose what is output. OnInitDialog turns
 * the stored words into checks, lets UpdateEnabling grey the dependent controls by those checks,
 * then has FillInformation show the layer. Clicking a switch box runs UpdateEnabling again, and
 * OnCalculate refreshes the length per set without touching the layer. OnOK collects the checks
 * into the two word files and then stores the edited texts and set count in the layer, if there is
 * one.
 */
#include "markerdialogs/OutputSettingsDlg.h"

#include <cstdio>

#include "base/UnitSetting.h"
#include "marker/LayerQueries.h"
#include "marker/MarkerLayer.h"
#include "markerdialogs/DialogSetup.h"
#include "markerviews/MarkerText.h"

namespace {

using D = COutputSettingsDlg;

// Each switch box and the controls it enables.
struct Dependants {
  // Unused places in `ids` are zero from the aggregate initialisation, and UpdateEnabling skips
  // them; a row can name nine controls at most.
  int box;
  int ids[9];
};
// Boxes 1024 and 1035 are dependants in one row and the switch of another. Clearing 1124 disables
// 1024, but 1030 and the rest of its row stay enabled while 1024 is still checked.
constexpr Dependants kDependants[] = {
    {1018, {1036, 1037}},
    {1124, {1027, 1028, 1029, 1038, 1031, 1032, 1024}},
    {1024, {1030, 1218, 1158, 1157, 1159, 1161, 1168, 1169}},
    {1125, {1033, 1034, 1035}},
    {1035, {1026, 2029, 2030, 2031, 2032, 2033}},
    {1084, {1041, 1040, 1042, 1043, 1070, 1039, 1044, 1045, 1046}},
    {1048, {1047, 1219, 1163, 1160, 1164, 1165, 1167}},
};

// Information fields that are displayed but not typed into. The description, set count and note
// are left out because OnOK reads them back.
constexpr int kReadOnly[] = {1061, 1063, 1065, 1069, 1071, 1074, 1078, 1080};

void ShowFormatted(CWnd* dlg, int id, const char* format, double value) {
  char text[64];
  std::snprintf(text, sizeof text, format, value);
  dlg->SetDlgItemText(id, text);
}

}  // namespace

BEGIN_MESSAGE_MAP(COutputSettingsDlg, CDialog)
  ON_BN_CLICKED(1018, UpdateEnabling)
  ON_BN_CLICKED(1124, UpdateEnabling)
  ON_BN_CLICKED(1024, UpdateEnabling)
  ON_BN_CLICKED(1125, UpdateEnabling)
  ON_BN_CLICKED(1035, UpdateEnabling)
  ON_BN_CLICKED(1084, UpdateEnabling)
  ON_BN_CLICKED(1048, UpdateEnabling)
  ON_BN_CLICKED(COutputSettingsDlg::kCalculate, OnCalculate)
END_MESSAGE_MAP()

void COutputSettingsDlg::ReadOutWords(int16_t words[kOutWords]) {
  for (int i = 0; i < kOutWords; ++i) words[i] = 0;
  if (ReadMarkerParWords(kOutFlagFile, words, kOutWords)) return;
  // Cleared a second time so that nothing a failed read may have put in the array mixes with the
  // defaults.
  for (int i = 0; i < kOutWords; ++i) words[i] = 0;
  // Among these defaults, word 1 selects kAbove, word 27 kInnerCut and word 28 kPageByPage.
  for (int i : {0, 1, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 22, 23, 26, 27, 28}) words[i] = 1;
}

// Without a readable file each part of the label is switched on.
void COutputSettingsDlg::ReadPartWords(int16_t words[kPartWords]) {
  if (ReadMarkerParWords(kPartNameFile, words, kPartWords)) return;
  for (int i = 0; i < kPartWords; ++i) words[i] = 1;
}

BOOL COutputSettingsDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  static constexpr DialogText kTexts[] = {
      {kCalculate, 906}, {IDOK, 901},   {IDCANCEL, 902}, {1128, 40307}, {1083, 40312}, {1162, 40310}, {1126, 40298},
      {1085, 511},       {1086, 50800}, {1087, 50801},   {1166, 18505}, {1058, 40308}, {1060, 839},   {1062, 13},
      {2164, 918},       {1067, 40005}, {2124, 40006},   {1073, 40010}, {1075, 40009}, {1077, 40309}, {1079, 40004},
      {1081, 823},       {1018, 40300}, {kAbove, 40303}, {kRight, 40304}, {1124, 40301}, {1027, 858},  {1028, 40305},
      {1029, 910},       {1038, 40306}, {1031, 526},     {1032, 912},   {1024, 963},   {1030, 850},   {1218, 851},
      {1158, 520},       {1157, 820},   {1159, 40293},   {1161, 823},   {1125, 40302}, {1033, 911},   {1034, 850},
      {1035, 526},       {1021, 40311}, {1084, 40313},   {1041, 858},   {1040, 40305}, {1042, 910},   {1043, 40306},
      {1070, 50804},     {kInnerCut, 50805}, {kOuterCut, 50806}, {kPieceByPiece, 50807}, {kPageByPage, 50808},
      {1048, 18505},     {1047, 806},   {1219, 540},     {1163, 541},   {1160, 542},   {1164, 849},   {1165, 866},
      {1167, 18463},     {1168, 547},   {1169, 546},     {2029, 40292}, {2030, 820},   {2031, 520},   {2032, 40293},
      {2033, 40294},     {1026, 851},   {1066, 40295},   {1068, 40296}, {1072, 40297},
  };
  SetUpMarkerDialog(this, m_font, 12, 40291, kTexts);
  int16_t words[kOutWords];
  ReadOutWords(words);
  // Words 1, 27 and 28 have a zero in kWordBox and are shown by the radio pairs below.
  for (int i = 0; i < kBoxWords; ++i)
    if (kWordBox[i] != 0) CheckDlgButton(kWordBox[i], words[i] == 1 ? BST_CHECKED : BST_UNCHECKED);
  // In each pair the value 1 checks one button and any other value, 0 included, checks its
  // partner, so one of the two is always selected on opening.
  CheckDlgButton(kAbove, words[1] == 1 ? BST_CHECKED : BST_UNCHECKED);
  CheckDlgButton(kRight, words[1] == 1 ? BST_UNCHECKED : BST_CHECKED);
  CheckDlgButton(kInnerCut, words[27] == 1 ? BST_CHECKED : BST_UNCHECKED);
  CheckDlgButton(kOuterCut, words[27] == 1 ? BST_UNCHECKED : BST_CHECKED);
  CheckDlgButton(kPageByPage, words[28] == 1 ? BST_CHECKED : BST_UNCHECKED);
  CheckDlgButton(kPieceByPiece, words[28] == 1 ? BST_UNCHECKED : BST_CHECKED);
  int16_t parts[kPartWords];
  ReadPartWords(parts);
  for (int i = 0; i < kPartWords; ++i) CheckDlgButton(kPartBox[i], parts[i] == 1 ? BST_CHECKED : BST_UNCHECKED);
  if (CWnd* side = GetDlgItem(1068)) side->ShowWindow(SW_HIDE);
  // Has to follow the checks above, since it decides from them alone.
  UpdateEnabling();
  for (int id : kReadOnly)
    if (CWnd* w = GetDlgItem(id)) w->EnableWindow(FALSE);
  FillInformation();
  CenterWindow();
  return TRUE;
}

void COutputSettingsDlg::UpdateEnabling() {
  // In table order, so a box disabled by its own parent still decides for its dependants
  // by its check alone, as each box does when it is clicked.
  for (const Dependants& d : kDependants) {
    const bool on = IsDlgButtonChecked(d.box) == BST_CHECKED;
    for (int id : d.ids)
      if (id != 0)
        if (CWnd* w = GetDlgItem(id)) w->EnableWindow(on);
  }
}

void COutputSettingsDlg::FillInformation() {
  // For a missing layer or one not in use, the information fields are left as the template has
  // them.
  if (m_pLayer == nullptr || m_pLayer->IsInUse() != 1) return;
  // The description rebuilt for the edit only: the layer keeps its own until OK.
  const CString kept = m_pLayer->GetDescription();
  CString description;
  // A nonzero result means the rebuild failed, and the edit then shows the layer's present
  // description.
  if (m_pLayer->BuildDescription(description) != 0) description = kept;
  m_pLayer->SetDescription(kept);
  SetDlgItemText(kDescription, description.GetString());
  CString name, note;
  m_pLayer->GetName(name);
  m_pLayer->GetNote(note);
  SetDlgItemText(kFabricName, name.GetString());
  // The unit number is an offset into consecutive texts: unit 1 shows text 21.
  SetDlgItemText(kUnitName, MarkerText(20 + g_unitSetting.GetUnit()).GetString());
  const float used = m_pLayer->Beds().GetUsedLength();
  ShowFormatted(this, kWidth, "%7.3f", m_pLayer->GetWidth());
  ShowFormatted(this, kUsedLength, "%7.3f", used);
  // The utilization is a fraction, so 0.853 is shown as 85.3%.
  ShowFormatted(this, kUtilization, "%5.1f%%", m_pLayer->Beds().GetUtilization() * 100.0f);
  char text[64];
  std::snprintf(text, sizeof text, "%d", CLayerQueries(*m_pLayer).CountPiecesOnBeds());
  SetDlgItemText(kPieceCount, text);
  const float sets = m_pLayer->GetSetCount();
  ShowFormatted(this, kSetCount, "%5.1f", sets);
  // Guards the division: a used length of 12 with 4 sets shows 3.000, and a count of 0 shows the
  // fixed text.
  if (sets > 0) ShowFormatted(this, kPerSet, "%7.3f", used / sets);
  else SetDlgItemText(kPerSet, "0.00");
  int32_t mode = 0;
  float first = 0, second = 0;
  // A failed query shows zero shrinkage in both directions instead of half-filled values.
  if (m_pLayer->GetShrinkage(&mode, &first, &second) != 0) first = second = 0;
  std::snprintf(text, sizeof text, "%5.3f%%/%5.3f%%", first, second);
  SetDlgItemText(kShrinkage, text);
  SetDlgItemText(kNote, note.GetString());
}

// Works from the count now in the edit, not the layer's, so a count can be tried out before OK. A
// text that gives no positive number shows 0.00.
void COutputSettingsDlg::OnCalculate() {
  CString text;
  GetDlgItemText(kSetCount, text);
  const int sets = CUnitSetting::ParseInteger(text.GetString());
  if (m_pLayer != nullptr && sets > 0) ShowFormatted(this, kPerSet, "%7.3f", m_pLayer->Beds().GetUsedLength() / sets);
  else SetDlgItemText(kPerSet, "0.00");
}

void COutputSettingsDlg::OnOK() {
  // Reads the check whether or not the control is enabled, so choices under a switched-off box are
  // kept for the next time.
  auto checked = [this](int id) { return static_cast<int16_t>(IsDlgButtonChecked(id) == BST_CHECKED ? 1 : 0); };
  int16_t parts[kPartWords];
  for (int i = 0; i < kPartWords; ++i) parts[i] = checked(kPartBox[i]);
  WriteMarkerParWords(kPartNameFile, parts, kPartWords);
  // The words from kBoxWords up have no control and are written as 0.
  int16_t words[kOutWords] = {};
  for (int i = 0; i < kBoxWords; ++i)
    if (kWordBox[i] != 0) words[i] = checked(kWordBox[i]);
  // 1 stands for kAbove, 2 for kRight, 0 for neither. OnInitDialog tests only for 1, so 2 comes
  // back as kRight.
  words[1] = checked(kAbove) ? 1 : checked(kRight) ? 2 : 0;
  // Only 1 and 0 are used here; 0 is shown as kOuterCut on the next opening.
  words[27] = checked(kInnerCut);
  words[28] = checked(kPageByPage) ? 1 : checked(kPieceByPiece) ? 2 : 0;
  // The page order is dropped when boxes 1041, 1042 and 1070 are all clear. The resulting 0 is
  // shown as kPieceByPiece next time.
  if (!checked(1041) && !checked(1042) && !checked(1070)) words[28] = 0;
  WriteMarkerParWords(kOutFlagFile, words, kOutWords);
  if (m_pLayer != nullptr) {
    CString text;
    GetDlgItemText(kDescription, text);
    m_pLayer->SetDescription(text);
    GetDlgItemText(kSetCount, text);
    const float sets = CUnitSetting::ParseFloat(text.GetString());
    // Zero, negative or unusable input is stored as 0, the value for which FillInformation skips
    // the division.
    m_pLayer->SetSetCount(sets > 0 ? sets : 0);
    GetDlgItemText(kNote, text);
    m_pLayer->SetNote(text);
  }
  EndDialog(IDOK);
}
