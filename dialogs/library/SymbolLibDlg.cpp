// The symbol library dialog; see SymbolLibDlg.h.
#include "dialogs/library/SymbolLibDlg.h"

#include <algorithm>
#include <cctype>

#include "base/Folders.h"
#include "base/UnitSetting.h"
#include "dialogs/library/LibraryFolder.h"
#include "draw/SymbolLibrary.h"
#include "platform/ui/DialogTemplate.h"

namespace {

namespace R = SymbolLibRecord;
// OnInitDialog loads this text for the caption and cuts it at the first "(".
constexpr int kTitle = 1120;
constexpr int kLengthText = 64;
constexpr DWORD kEditLabels = 0x200;
constexpr int kHeightColumn = 23101;  // the one size of a symbol sized by its height

struct Label {
  int id;
  int text;
};
constexpr Label kLabels[] = {{1032, 18181}, {1033, 18182}, {2384, 18183}, {1034, 534}, {1035, 535}, {1036, 536},
                             {2387, 18184}, {1037, 18185}, {1038, 18186}, {IDOK, 901}, {IDCANCEL, 902}};

// Lower-cases byte by byte so LoadLibrary can match file names whatever their case. The cast to
// unsigned char matters: std::tolower is undefined for negative values, which bytes above 0x7F
// would otherwise give.
std::string Lower(std::string s) {
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

// Text of a stored length in the user's display unit. ReadControls goes the other way with
// ParseLength, so the record itself stays in centimetres.
std::string Length(float centimetres) {
  char text[kLengthText] = {};
  g_unitSetting.FormatDisplayLength(&centimetres, text);
  return text;
}

}  // namespace

IMPLEMENT_DYNAMIC(CSymbolLibDlg, CDialog)

BEGIN_MESSAGE_MAP(CSymbolLibDlg, CDialog)
  ON_COMMAND_RANGE(CSymbolLibDlg::kSystem, CSymbolLibDlg::kUser, OnLibraryRadioId)
  ON_COMMAND_RANGE(CSymbolLibDlg::kPlacement0, CSymbolLibDlg::kList1, OnOptionRadioId)
  ON_WM_HSCROLL()
  ON_MESSAGE(WM_SHELLTREE_PATH, OnTreePath)
END_MESSAGE_MAP()

CSymbolLibDlg::CSymbolLibDlg(CWnd* parent) : CDialog(IDD, parent) {}

// The id is dropped because ReadControls asks the buttons themselves which one is checked.
void CSymbolLibDlg::OnLibraryRadioId(UINT) { OnLibraryRadio(); }
void CSymbolLibDlg::OnOptionRadioId(UINT) { OnOptionRadio(); }

// The record is read before LoadLibrary and ShowOptions, since both take the library, the path and
// the options from it.
BOOL CSymbolLibDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  for (int i = 0; i < kPanes; ++i) m_panes[i].SubclassDlgItem(static_cast<UINT>(kFirstPane + i), this);
  m_scroll.SubclassDlgItem(kScroll, this);
  m_tree.SubclassDlgItem(kTree, this);
  m_list.SubclassDlgItem(kList, this);
  m_list.ModifyStyle(0, kEditLabels);
  SetDialogFont(this, m_font, 13);
  // The caption is the menu's text up to its first "(".
  std::string title = AfxLoadText(kTitle).GetString();
  if (size_t cut = title.find('('); cut != std::string::npos) title.resize(cut);
  SetWindowText(title.c_str());
  for (const Label& l : kLabels) SetDlgItemText(l.id, AfxLoadText(l.text).GetString());

  if (!m_record.Read(RecordName().c_str())) {
    m_record.Clear();
    // With no stored record all 24 sizes start at 1 cm. The last one lies at 6 + 4 * 23 = 98 and
    // ends at 102, where the count begins.
    for (int i = 0; i < R::kRows; ++i) m_record.SetFloat(R::kSizes + 4 * i, 1.0f);
  }
  m_pages.chosen = m_record.Text(R::kPath, R::kPathRoom);
  GetDlgItem(kSystem)->ShowWindow(SW_SHOW);
  GetDlgItem(kUser)->ShowWindow(SW_SHOW);
  LoadLibrary();
  ShowOptions();
  return TRUE;
}

// Rebuilds the tree and file list for the library word, then shows the page with the chosen file.
// Words 1 and 2 both lead to the user folder; they differ only in how the symbol is sized.
void CSymbolLibDlg::LoadLibrary() {
  const bool user = Library() != 0;
  m_pages.folder = std::string(g_folders.Path(CDataFolders::kSymbol)) + (user ? "/UserDef" : "/SysDef");
  m_tree.Reset();
  FillLibraryTree(m_tree, m_pages.folder.c_str(), user ? ".sym" : ".sdf");
  m_pages.List(m_tree, m_tree.GetSelectedItem(), m_pages.chosen, false);
  // The page of the chosen file; a choice not in this folder gives way to the first.
  int page = 0;
  const std::string& chosen = m_pages.chosen;
  // Without a separator find_last_of gives npos, and npos + 1 wraps to 0, so the whole text counts
  // as the name.
  const std::string chosenName = Lower(chosen.substr(chosen.find_last_of("/\\") + 1));
  auto at = std::find_if(m_pages.files.begin(), m_pages.files.end(),
                         [&](const std::string& f) { return Lower(f) == chosenName; });
  if (at != m_pages.files.end() && !chosen.empty()) {
    // Integer division finds the page: file index 19 with eight panes is on page 2, counted from
    // 0.
    page = static_cast<int>(at - m_pages.files.begin()) / kPanes;
  } else {
    m_pages.chosen = m_pages.First();
  }
  ShowPage(page);
}

// Fills the panes and then frames the chosen one. The record is not touched, so callers pair this
// with ReadControls and ShowOptions.
void CSymbolLibDlg::ShowPage(int page) {
  const bool user = Library() != 0;
  m_pages.ShowPage(page, m_panes, kPanes,
                   user ? CLibraryPreviewPane::kUserSymbol : CLibraryPreviewPane::kSystemSymbol,
                   CLibraryPreviewPane::kOwnerSymbolLibrary, *this, kFirstCaption,
                   [user](CLibraryPreviewPane& pane, const std::string& path) { LoadSymbolPane(pane, path, user); },
                   m_scroll);
  MarkChosen();
}

// Redraws radios, list and enabled states from the record. The list is emptied and rebuilt, so
// anything typed into it is lost unless ReadControls has stored it first.
void CSymbolLibDlg::ShowOptions() {
  const int16_t library = Library();
  const int16_t placement = m_record.Word(R::kPlacement);
  const int16_t listKind = m_record.Word(R::kListKind);
  // Library 2 has no button of its own: kSystem + 2 would be 1034, the first placement button, so
  // it shows as kUser.
  CheckRadioButton(kSystem, kUser, library == 2 ? kUser : kSystem + library);
  CheckRadioButton(kPlacement0, kPlacement2, kPlacement0 + placement);
  CheckRadioButton(kList0, kList1, kList0 + listKind);

  m_list.DeleteAllItems();
  // The remaining columns move down after each deletion, so column 0 is deleted until the call
  // fails.
  while (m_list.DeleteColumn(0)) {
  }
  const int16_t count = m_record.Word(R::kCount);
  if (library == 2 || placement == 0) {
    m_list.InsertColumn(0, AfxLoadText(library == 2 ? kHeightColumn : 18187).GetString(), LVCFMT_LEFT, 172);
    // One size serves here, so only the first row has a value.
    for (int i = 0; i < R::kRows; ++i) m_list.InsertItem(i, i == 0 ? Length(m_record.Float(R::kSizes)).c_str() : "");
  } else if (listKind == 0) {
    m_list.InsertColumn(0, "", LVCFMT_LEFT, 24);
    m_list.InsertColumn(1, AfxLoadText(18184).GetString(), LVCFMT_LEFT, 74);
    m_list.InsertColumn(2, AfxLoadText(18187).GetString(), LVCFMT_LEFT, 76);
    for (int i = 0; i < R::kRows; ++i) {
      m_list.InsertItem(i, std::to_string(i + 1).c_str());
      // Rows past the count show just their number: a count of 3 fills rows 1 to 3 and leaves 21
      // without lengths.
      if (i < count) {
        m_list.SetItemText(i, 1, Length(m_record.Float(R::kPositions + 4 * i)).c_str());
        m_list.SetItemText(i, 2, Length(m_record.Float(R::kSizes + 4 * i)).c_str());
      }
    }
  } else {
    m_list.InsertColumn(0, AfxLoadText(18188).GetString(), LVCFMT_LEFT, 90);
    m_list.InsertColumn(1, AfxLoadText(18187).GetString(), LVCFMT_LEFT, 98);
    m_list.InsertItem(0, count > 0 ? std::to_string(count).c_str() : "");
    if (count > 0) m_list.SetItemText(0, 1, Length(m_record.Float(R::kSizes)).c_str());
  }

  // Mode 2 keeps all these controls disabled, whatever the caller asks for.
  auto enable = [&](int id, bool on) { GetDlgItem(id)->EnableWindow(on && m_mode != 2); };
  if (library == 2) {
    for (int id : {kPlacementGroup, 1034, 1035, 1036, 1037, kListGroup, 1038}) enable(id, false);
    // A symbol sized by its height allows no choice of placement, so the word is forced to 1 and
    // button 1035 is checked to agree with it.
    m_record.SetWord(R::kPlacement, 1);
    CheckRadioButton(kPlacement0, kPlacement2, 1035);
  } else {
    for (int id : {kPlacementGroup, 1034, 1035, 1036}) enable(id, true);
    // The list kind has a meaning only for placements 1 and 2; placement 0 uses the single size
    // column.
    for (int id : {kListGroup, 1037, 1038}) enable(id, placement != 0);
  }
}

// Stores list cells, radios and chosen path in the record. The cells are decoded first, by the
// words still in the record, because the list on screen was laid out before the click. Going from
// placement 0 to 1, for example, the single size is read from cell (0, 0), and only then does the
// placement word become 1.
void CSymbolLibDlg::ReadControls() {
  const int16_t library = Library();
  const int16_t placement = m_record.Word(R::kPlacement);
  const int16_t listKind = m_record.Word(R::kListKind);
  auto cell = [&](int row, int column) { return m_list.GetItemText(row, column); };
  if (library == 2 || placement == 0) {
    m_record.SetFloat(R::kSizes, g_unitSetting.ParseLength(cell(0, 0).GetString()));
  } else if (listKind == 0) {
    for (int i = 0; i < R::kRows && i < m_list.GetItemCount(); ++i) {
      m_record.SetFloat(R::kPositions + 4 * i, g_unitSetting.ParseLength(cell(i, 1).GetString()));
      m_record.SetFloat(R::kSizes + 4 * i, g_unitSetting.ParseLength(cell(i, 2).GetString()));
    }
  } else {
    m_record.SetWord(R::kCount, static_cast<int16_t>(CUnitSetting::ParseInteger(cell(0, 0).GetString())));
    m_record.SetFloat(R::kSizes, g_unitSetting.ParseLength(cell(0, 1).GetString()));
  }
  int16_t chosenLibrary = IsDlgButtonChecked(kUser) ? 1 : 0;
  // GetCheckedRadioButton returns 0 when none is checked, and the maximum turns that negative
  // difference into 0. Button 1036 gives 2.
  m_record.SetWord(R::kPlacement, static_cast<int16_t>(std::max(0, GetCheckedRadioButton(kPlacement0, kPlacement2) - kPlacement0)));
  m_record.SetWord(R::kListKind, static_cast<int16_t>(std::max(0, GetCheckedRadioButton(kList0, kList1) - kList0)));
  m_record.SetText(R::kPath, R::kPathRoom, m_pages.chosen.c_str());
  // The radios can only tell system from user. Whether a user symbol is sized by its height is
  // known from its file, so it is loaded here; if the load fails the word stays 1.
  if (chosenLibrary == 1 && !m_pages.chosen.empty()) {
    CSymbolItem symbol;
    symbol.SetName(m_pages.chosen.c_str());
    if (symbol.LoadSymbolLibrary(CSymbolItem::kKindUser) == 0 && symbol.m_kind == CSymbolItem::kKindByHeight) chosenLibrary = 2;
  }
  m_record.SetWord(R::kLibrary, chosenLibrary);
}

// The first read stores the new library word, which LoadLibrary needs to pick the folder.
// LoadLibrary may then replace the chosen file by the folder's first, so a second read stores that
// path.
void CSymbolLibDlg::OnLibraryRadio() {
  ReadControls();
  m_pages.chosen = m_record.Text(R::kPath, R::kPathRoom);
  LoadLibrary();
  ReadControls();  // the library word follows the chosen symbol's kind
  ShowOptions();
}

// Reading before showing carries the typed lengths over into the new list layout.
void CSymbolLibDlg::OnOptionRadio() {
  ReadControls();
  ShowOptions();
}

// The cells are read before ShowOptions rebuilds the list, so typed lengths survive a change of
// page.
void CSymbolLibDlg::OnHScroll(UINT code, UINT, CScrollBar*) {
  const int page = m_pages.Scrolled(code);
  ReadControls();
  ShowPage(page);  // the chosen file stays chosen whichever page shows
  ShowOptions();
}

// The chosen path has to be set before this call, because ReadControls copies it into the record
// and derives the library word from its file. A pane that is not one of the eight, or null, clears
// every frame.
void CSymbolLibDlg::SelectPane(CLibraryPreviewPane* pane) {
  ReadControls();
  for (CLibraryPreviewPane& p : m_panes) {
    p.SetSelected(&p == pane ? 1 : 0);
    p.Invalidate();
  }
  ShowOptions();
}

// The message carries the path as a character pointer in lParam. ReadControls follows TakeTreePath
// so that the record gets the file chosen by then.
LRESULT CSymbolLibDlg::OnTreePath(WPARAM kind, LPARAM lParam) {
  m_pages.TakeTreePath(m_tree, kind, reinterpret_cast<const char*>(lParam));
  ShowPage(0);
  ReadControls();
  ShowOptions();
  return 0;
}

// The record is written before the dialog ends, so the result word is in place when DoModal
// returns.
void CSymbolLibDlg::OnOK() {
  ReadControls();
  m_record.SetWord(R::kResult, kExitOk);
  m_record.Write(RecordName().c_str());
  EndDialog(IDOK);
}

// The controls are not read here, but what earlier handlers put into the record is still written
// along with the cancel word.
void CSymbolLibDlg::OnCancel() {
  m_record.SetWord(R::kResult, kExitCancel);
  m_record.Write(RecordName().c_str());
  EndDialog(IDCANCEL);
}
