#include "digitizer/TextLibDlg.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "base/Folders.h"
#include "digitizer/DigiGlobals.h"
#include "digitizer/DigitTextAttrDlg.h"
#include "digitizer/PieceNameDlg.h"
#include "platform/gdi/DC.h"
#include "platform/ui/CommonDialogs.h"
#include "platform/ui/Print.h"

namespace {

struct KeyRow {
  int label, text, edit, button;
};
// Keys 1 to 9, A to D (key index 1 to 13 uses record index - 1).
constexpr KeyRow kKeyRows[kKeyTextCount] = {
    {1107, 58004, 1109, 1119}, {1108, 58005, 1110, 1120}, {1111, 58006, 1028, 1121}, {1113, 58007, 1037, 1122},
    {1112, 58008, 1038, 1123}, {1114, 58009, 1039, 1124}, {1115, 58010, 1040, 1125}, {1116, 58011, 1041, 1126},
    {1117, 58012, 1042, 1127}, {1118, 58013, 1043, 1131}, {1128, 58014, 1044, 1132}, {1129, 58015, 1045, 1133},
    {1130, 58016, 1046, 1134}};
// Keys 0# to F#.
constexpr KeyRow kNameRows[kPieceNameCount] = {
    {1146, 58601, 1135, 1152}, {1145, 58602, 1136, 1153}, {1137, 58603, 1088, 1154}, {1138, 58604, 1089, 1155},
    {1139, 58605, 1090, 1156}, {1141, 58606, 1091, 1157}, {1140, 58607, 1092, 1158}, {1142, 58608, 1105, 1159},
    {1143, 58609, 1094, 1160}, {1144, 58610, 1020, 1161}, {1103, 58611, 1095, 1162}, {1104, 58612, 1096, 1163},
    {1097, 58613, 1098, 1164}, {1099, 58614, 1021, 1165}, {1100, 58615, 1106, 1166}, {1101, 58616, 1102, 1167}};

constexpr int kOpenButton = 3, kSaveButton = 5, kPrintButton = 6;
const DigitDialogText kOtherTexts[] = {
    {1151, 58600}, {1149, 839}, {1150, 58617}, {1169, 840}, {1213, 20047}, {1214, 58619},
    {IDOK, 58618}, {IDCANCEL, 902}, {kOpenButton, 914}, {kSaveButton, 915}, {kPrintButton, 913},
};
constexpr int kCaption = 527;
constexpr int kFabricEdit = 1147, kRemarkEdit = 1148, kCountEdit = 1168;
constexpr int kTextKeyTitle = 817, kTextNameTitle = 963;
constexpr const char* kFilter = "Digit Text Files(*.dwz)|*.dwz||";
constexpr const char* kKeyNames = "123456789ABCD";
constexpr const char* kNameKeys = "0123456789ABCDEF";

}  // namespace

BEGIN_MESSAGE_MAP(CDigitTextLibDlg, CDialog)
  ON_BN_CLICKED(kOpenButton, OnOpen)
  ON_BN_CLICKED(kSaveButton, OnSave)
  ON_BN_CLICKED(kPrintButton, OnPrint)
END_MESSAGE_MAP()

CDigitTextLibDlg::CDigitTextLibDlg() : CDialog(kTemplate, nullptr) {
  m_keys.fill(NewTextRecord());
  m_pieces.fill(NewPieceRecord());
}

BOOL CDigitTextLibDlg::Create(CWnd* parent) { return CDialog::Create(kTemplate, parent); }

BOOL CDigitTextLibDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  // The texts and the font first, so that the fabric name and the remark, set from the
  // file below, show in the dialog's font.
  DigitDialogText texts[kKeyTextCount + kPieceNameCount + std::size(kOtherTexts)];
  size_t n = 0;
  for (const KeyRow& r : kKeyRows) texts[n++] = {r.label, r.text};
  for (const KeyRow& r : kNameRows) texts[n++] = {r.label, r.text};
  for (const DigitDialogText& t : kOtherTexts) texts[n++] = t;
  SetUpDigitDialog(*this, m_font, kCaption, texts, n);
  LoadStored();
  return TRUE;
}

void CDigitTextLibDlg::LoadStored() {
  SKeyTexts keys;
  keys.records = m_keys;
  LoadKeyTexts(DigitParFolder(), keys);
  m_keys = keys.records;
  SetDlgItemText(kCountEdit, "1");
  CheckDlgButton(kSplitBox, BST_UNCHECKED);
  SPieceNames names;
  names.records = m_pieces;
  if (LoadPieceNames(DigitParFolder(), names) != 1) {
    CString count;
    count.Format("%d", names.count);
    SetDlgItemText(kCountEdit, count.GetString());
    CheckDlgButton(kSplitBox, names.split != 0 ? BST_CHECKED : BST_UNCHECKED);
    SetDlgItemText(kFabricEdit, names.fabric.c_str());
    SetDlgItemText(kRemarkEdit, names.remark.c_str());
  }
  m_pieces = names.records;
  ShowRecords();
}

void CDigitTextLibDlg::ShowRecords() {
  for (int k = 0; k < kKeyTextCount; ++k) SetDlgItemText(kKeyRows[k].edit, TextRecordText(m_keys[k]).c_str());
  for (int p = 0; p < kPieceNameCount; ++p) SetDlgItemText(kNameRows[p].edit, PieceRecordName(m_pieces[p]).c_str());
}

CString CDigitTextLibDlg::Item(int id) const {
  CString s;
  GetDlgItemText(id, s);
  return s;
}

BOOL CDigitTextLibDlg::OnCommand(WPARAM wParam, LPARAM lParam) {
  const int id = LOWORD(wParam);
  if (HIWORD(wParam) == BN_CLICKED) {
    for (int k = 0; k < kKeyTextCount; ++k) {
      if (kKeyRows[k].button == id) {
        EditKeyText(k + 1);
        return TRUE;
      }
    }
    for (int p = 0; p < kPieceNameCount; ++p) {
      if (kNameRows[p].button == id) {
        EditPieceName(p);
        return TRUE;
      }
    }
  }
  return CDialog::OnCommand(wParam, lParam);
}

void CDigitTextLibDlg::EditKeyText(int key) {
  if (key < 1 || key > kKeyTextCount) return;
  CDigitTextAttrDlg dlg;
  dlg.m_record = m_keys[key - 1];
  if (dlg.DoModal() != IDOK) return;
  m_keys[key - 1] = dlg.m_record;
  SetDlgItemText(kKeyRows[key - 1].edit, TextRecordText(dlg.m_record).c_str());
}

void CDigitTextLibDlg::EditPieceName(int n) {
  if (n < 0 || n >= kPieceNameCount) return;
  CPieceNameDlg dlg;
  dlg.m_record = m_pieces[n];
  if (dlg.DoModal() != IDOK) return;
  m_pieces[n] = dlg.m_record;
  SetDlgItemText(kNameRows[n].edit, PieceRecordName(dlg.m_record).c_str());
}

void CDigitTextLibDlg::TakeEdits() {
  for (int k = 0; k < kKeyTextCount; ++k) SetTextRecordText(m_keys[k], Item(kKeyRows[k].edit).GetString());
  for (int p = 0; p < kPieceNameCount; ++p) SetPieceRecordName(m_pieces[p], Item(kNameRows[p].edit).GetString());
}

SPieceNames CDigitTextLibDlg::PieceNamesFromControls() const {
  SPieceNames names;
  names.records = m_pieces;
  names.count = std::atoi(Item(kCountEdit).GetString());
  names.split = IsDlgButtonChecked(kSplitBox) == BST_CHECKED ? 1 : 0;
  names.fabric = CutLibraryText(Item(kFabricEdit).GetString());
  names.remark = CutLibraryText(Item(kRemarkEdit).GetString());
  return names;
}

void CDigitTextLibDlg::OnOK() {
  TakeEdits();
  SKeyTexts keys;
  keys.records = m_keys;
  SaveKeyTexts(DigitParFolder(), keys);
  SavePieceNames(DigitParFolder(), PieceNamesFromControls());
}

void CDigitTextLibDlg::OnCancel() { ShowWindow(SW_HIDE); }

bool CDigitTextLibDlg::IsSymmetricInput() const {
  return GetSafeHwnd() != nullptr && IsDlgButtonChecked(kSymmetricBox) == BST_CHECKED;
}

void CDigitTextLibDlg::OnOpen() {
  CFileDialog chooser(TRUE, "dwz", nullptr, OFN_HIDEREADONLY | OFN_FILEMUSTEXIST, kFilter, this);
  chooser.m_ofn.lpstrInitialDir = g_folders.Path(CDataFolders::kText);
  if (chooser.DoModal() != IDOK) return;
  OpenFile(chooser.GetPathName().GetString());
}

void CDigitTextLibDlg::OpenFile(const char* path) {
  SDigitText library;
  for (TextRecord& r : library.keys) r.fill(0);
  for (PieceRecord& r : library.pieces) r.fill(0);
  // Read into the cleared records; the fabric name and the remark change only when the
  // file gives them.
  const CString fabric = Item(kFabricEdit), remark = Item(kRemarkEdit);
  library.fabric = fabric.GetString();
  library.remark = remark.GetString();
  if (LoadDigitText(path, library) != 1) {
    SetDlgItemText(kFabricEdit, library.fabric.c_str());
    SetDlgItemText(kRemarkEdit, library.remark.c_str());
  }
  m_keys = library.keys;
  m_pieces = library.pieces;
  ShowRecords();
}

void CDigitTextLibDlg::OnSave() {
  CFileDialog chooser(FALSE, "dwz", nullptr, OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT, kFilter, this);
  chooser.m_ofn.lpstrInitialDir = g_folders.Path(CDataFolders::kText);
  if (chooser.DoModal() != IDOK) return;
  SaveFile(chooser.GetPathName().GetString());
}

void CDigitTextLibDlg::SaveFile(const char* path) {
  TakeEdits();
  SDigitText library;
  library.keys = m_keys;
  library.pieces = m_pieces;
  const SPieceNames names = PieceNamesFromControls();
  library.fabric = names.fabric;
  library.remark = names.remark;
  SaveDigitText(path, library);
  OnOK();
}

void CDigitTextLibDlg::OnPrint() {
  CPrintDialog chooser(FALSE, PD_ALLPAGES | PD_USEDEVMODECOPIES | PD_NOPAGENUMS | PD_HIDEPRINTTOFILE | PD_NOSELECTION,
                       this);
  chooser.m_pd.Flags |= PD_RETURNDC;
  if (chooser.DoModal() != IDOK) return;
  HDC handle = chooser.GetPrinterDC();
  CDC* dc = CDC::FromHandle(handle);
  if (dc == nullptr) return;
  bool ok = dc->StartDoc("textlib") > 0 && dc->StartPage() > 0;
  if (ok) {
    DrawPrintPage(*dc);
    ok = dc->EndPage() > 0;
  }
  if (ok) dc->EndDoc();
  else dc->AbortDoc();
  DeleteDC(handle);
}

void CDigitTextLibDlg::DrawPrintPage(CDC& dc) {
  const CSize extent = dc.GetTextExtent("\xD6\xD0", 2);  // one double-byte character
  const int step = static_cast<int>(std::trunc(extent.cy * 1.2));
  constexpr int kLeft = 100;
  int y = 100;
  const CString keyTitle = DigitText(kTextKeyTitle);
  dc.TextOut(kLeft, y, keyTitle.GetString(), keyTitle.GetLength());
  y += 2 * step;
  for (int k = 0; k < kKeyTextCount; ++k) {
    CString line;
    line.Format("%c# %s", kKeyNames[k], Item(kKeyRows[k].edit).GetString());
    dc.TextOut(kLeft, y, line.GetString(), line.GetLength());
    y += step;
  }
  y += 2 * step;
  const CString nameTitle = DigitText(kTextNameTitle);
  dc.TextOut(kLeft, y, nameTitle.GetString(), nameTitle.GetLength());
  y += 2 * step;
  for (int p = 0; p < kPieceNameCount; ++p) {
    CString line;
    line.Format("%c# %s", kNameKeys[p], Item(kNameRows[p].edit).GetString());
    dc.TextOut(kLeft, y, line.GetString(), line.GetLength());
    y += step;
  }
}

void ShowTextLibrary(CDigitTextLibDlg& library, CWnd* parent) {
  if (library.GetSafeHwnd() == nullptr && !library.Create(parent)) return;
  library.ShowWindow(SW_SHOWNORMAL);
}
