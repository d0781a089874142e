// The fill style dialog; see FillStyleDlg.h.
#include "dialogs/library/FillStyleDlg.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "base/Folders.h"
#include "base/UnitSetting.h"
#include "studio/StudioController.h"
#include "shell/ColorGridPopup.h"
#include "dialogs/library/LibraryFolder.h"
#include "dialogs/tool/PieceTableDlg.h"
#include "formula/CommandScript.h"
#include "pattern/Shape.h"
#include "pattern/ShapeGroup.h"
#include "platform/sys/MessageBox.h"
#include "platform/ui/DialogTemplate.h"
#include "tools/draw/DrawTool.h"

namespace {

namespace R = FillStyleRecord;
constexpr int kTitle = 18001;
constexpr int kTextScaleHeld = 18020;
constexpr int kTextColourButton = 18013;
constexpr int kTextApply = 903;
constexpr int kLengthText = 64;
constexpr DWORD kPreviewStyle = WS_CHILD | WS_VISIBLE | WS_BORDER | SS_CENTER;

struct Label {
  int id;
  int text;
};
// Control id first, then its string resource. The Apply button, the two table buttons and labels A
// and B are absent because ShowControls sets their text by kind and flag.
constexpr Label kLabels[] = {{IDOK, 901},   {IDCANCEL, 902}, {2389, 18008}, {1032, 18009}, {1033, 18010},
                             {1034, 18011}, {1035, 18012},   {1036, 18006}, {1037, 18007}, {2029, 18017}};

// A number as typed back, without a unit: its own digits, which a length's precision
// would round away (a picture scale of 0.01 among them).
std::string Number(float value) {
  char text[kLengthText] = {};
  // %g gives up to six significant digits and drops trailing zeros: 2.0 shows as "2", 0.01 as
  // "0.01".
  std::snprintf(text, sizeof text, "%g", static_cast<double>(value));
  return text;
}

// The picture scale held to what the fill draws with.
float HeldScale(float scale) {
  // The test is negated because a comparison with NaN is false. So 0 and NaN give 0.01, 25 gives
  // 10, and 0.5 stays.
  if (!(scale >= R::kSmallestScale)) return R::kSmallestScale;  // NaN too
  return std::min(scale, R::kLargestScale);
}

}  // namespace

IMPLEMENT_DYNAMIC(CFillStyleDlg, CDialog)

BEGIN_MESSAGE_MAP(CFillStyleDlg, CDialog)
  ON_COMMAND_RANGE(CFillStyleDlg::kFirstKind, CFillStyleDlg::kUser, OnKindRadio)
  ON_BN_CLICKED(CFillStyleDlg::kApply, OnApply)
  ON_BN_CLICKED(CFillStyleDlg::kFlagBox, OnFlag)
  ON_BN_CLICKED(CFillStyleDlg::kTableA, OnTableA)
  ON_BN_CLICKED(CFillStyleDlg::kTableB, OnTableB)
  ON_WM_HSCROLL()
  ON_MESSAGE(WM_SHELLTREE_PATH, OnTreePath)
  ON_MESSAGE(WM_COLORGRID_CHOSEN, OnColourChosen)
END_MESSAGE_MAP()

CFillStyleDlg::CFillStyleDlg(CWnd* parent) : CDialog(IDD, parent) {}

// Used when the record cannot be read, at opening and on Cancel. Clear comes first, since it would
// wipe the values set after it.
void CFillStyleDlg::Defaults() {
  m_record.Clear();
  m_record.SetFloat(R::kNumberB, 90.0f);
  m_record.SetText(R::kExpressionA, R::kExpressionRoom, "2.0");
  m_record.SetText(R::kExpressionB, R::kExpressionRoom, "2.0");
}

// The mode must be set before the dialog opens, since it names the record read here. The base
// class call comes first because the controls must exist before they can be subclassed; the large
// preview is not in the template and is created in code.
BOOL CFillStyleDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  for (int i = 0; i < kPanes; ++i) m_panes[i].SubclassDlgItem(static_cast<UINT>(kFirstPane + i), this);
  m_scroll.SubclassDlgItem(kScroll, this);
  m_tree.SubclassDlgItem(kTree, this);
  m_preview.Create("", kPreviewStyle, CRect(kPreviewLeft, kPreviewTop, kPreviewRight, kPreviewBottom), this, kPreview);
  SetDialogFont(this, m_font, 13);
  SetWindowText(AfxLoadText(kTitle).GetString());
  for (const Label& l : kLabels) SetDlgItemText(l.id, AfxLoadText(l.text).GetString());

  if (!m_record.Read(RecordName().c_str())) Defaults();
  const int16_t kind = Kind();
  // The kind is added to kFirstKind to find its radio button, so a stored value outside 0 to 3
  // falls back to 0.
  if (kind < 0 || kind > 3) m_record.SetWord(R::kKind, 0);
  // Set before ReloadLibrary, which keeps this path if the folder lists it.
  m_pages.chosen = Browses() ? m_record.Text(R::kPath, R::kPathRoom) : std::string();
  ReloadLibrary();
  ShowControls();
  UpdatePreview();
  return TRUE;
}

// Rebuilds the tree and the file list from the record's kind and library, then settles which file
// is chosen. Kinds 0 and 2 end with an empty tree, no files and no choice.
void CFillStyleDlg::ReloadLibrary() {
  // A copy, because m_pages is refilled below while the earlier choice is still needed for
  // comparison.
  const std::string chosen = m_pages.chosen;
  m_pages.files.clear();
  m_pages.folder.clear();
  m_tree.Reset();
  if (Browses()) {
    const char* filters[] = {".bmp", ".jpg", ".gif", ".tif"};
    if (Kind() == 3) {
      m_pages.folder = std::string(g_folders.Path(CDataFolders::kImage)) + "/Meterial";
      for (const char* f : filters) m_tree.AddFilter(f);
      FillLibraryTree(m_tree, m_pages.folder.c_str(), filters[0]);
    } else {
      // The two symbol libraries differ in both folder and extension: UserDef holds .sym files,
      // SysDef .sdf files.
      const bool user = m_record.Word(R::kLibrary) == 1;
      m_pages.folder = std::string(g_folders.Path(CDataFolders::kSymbol)) + (user ? "/UserDef" : "/SysDef");
      FillLibraryTree(m_tree, m_pages.folder.c_str(), user ? ".sym" : ".sdf");
    }
    m_pages.List(m_tree, m_tree.GetSelectedItem(), chosen, true);
  }
  // The stored choice when this folder holds it, else the first file.
  m_pages.chosen = !Browses() ? std::string() : (m_pages.Lists(chosen) ? chosen : m_pages.First());
  // Page 0 shows even when the chosen file is further on: with six panes, a choice that is eighth
  // in the list is not on screen but stays chosen.
  ShowPage(0);
}

// Shows one page of the library, or blanks the six panes for kinds that have none. The choice is
// marked last, after the panes have their new contents.
void CFillStyleDlg::ShowPage(int page) {
  const int16_t kind = Kind();
  const bool user = m_record.Word(R::kLibrary) == 1;
  if (!Browses()) {
    m_pages.page = page;
    for (int i = 0; i < kPanes; ++i) {
      CLibraryPreviewPane& pane = m_panes[i];
      pane.ClearContent();
      pane.SetKind(CLibraryPreviewPane::kNothing);
      pane.SetPath("");
      pane.SetSelected(0);
      SetDlgItemText(kFirstCaption + i, "");
      pane.Invalidate();
    }
    m_pages.SetPages(kPanes, m_scroll);
  } else {
    // A picture pane draws from its path alone; a symbol fill's pane reads the symbol.
    m_pages.ShowPage(page, m_panes, kPanes,
                     kind == 3 ? CLibraryPreviewPane::kPicture
                               : (user ? CLibraryPreviewPane::kUserSymbol : CLibraryPreviewPane::kSystemSymbol),
                     CLibraryPreviewPane::kOwnerFillStyle, *this, kFirstCaption,
                     [kind, user](CLibraryPreviewPane& pane, const std::string& path) {
                       // The kind and library are captured by value, so the callback works with
                       // the same ones that picked the pane type above.
                       if (kind == 1) LoadSymbolPane(pane, path, user);
                     },
                     m_scroll);
  }
  MarkChosen();
}

// Copies the controls into the record, which the preview and the saved file are made from.
// Handlers call it before UpdatePreview or ShowControls, as the latter overwrites the boxes with
// what the record holds.
void CFillStyleDlg::ReadControls() {
  CString text;
  GetDlgItemText(kNumberAEdit, text);
  const float a = CUnitSetting::ParseFloat(text.GetString());
  // One box serves two fields. Kind() is still the record's earlier kind here, because the radio
  // buttons are read further down.
  if (Kind() == 3) {
    const float held = HeldScale(a);
    // A typed scale the fill cannot draw with is held to the range, and the user told.
    if (held != a) {
      CString message;
      message.Format(AfxLoadText(kTextScaleHeld).GetString(), Number(held).c_str());
      AfxMessageBox(message.GetString(), MB_OK);
      SetDlgItemText(kNumberAEdit, Number(held).c_str());
    }
    m_record.SetFloat(R::kPictureScale, held);
  } else {
    m_record.SetFloat(R::kNumberA, a);
  }
  // The button's offset is the kind: 1034 checked gives 2. If none is checked, the record keeps
  // its kind.
  for (int k = 0; k < 4; ++k) {
    if (IsDlgButtonChecked(kFirstKind + k)) m_record.SetWord(R::kKind, static_cast<int16_t>(k));
  }
  m_record.SetWord(R::kLibrary, IsDlgButtonChecked(kUser) ? 1 : 0);
  GetDlgItemText(kNumberBEdit, text);
  m_record.SetFloat(R::kNumberB, CUnitSetting::ParseFloat(text.GetString()));
  GetDlgItemText(kExpressionAEdit, text);
  m_record.SetText(R::kExpressionA, R::kExpressionRoom, text.GetString());
  GetDlgItemText(kExpressionBEdit, text);
  m_record.SetText(R::kExpressionB, R::kExpressionRoom, text.GetString());
  m_record.SetWord(R::kFlag, IsDlgButtonChecked(kFlagBox) ? 1 : 0);
  // The path comes from the page list, not from a control; numbers and colour fills store an empty
  // one.
  m_record.SetText(R::kPath, R::kPathRoom, Browses() ? m_pages.chosen.c_str() : "");
}

// The reverse of ReadControls: everything shown comes from the record, so text typed since the
// last read is lost.
void CFillStyleDlg::ShowControls() {
  const int16_t kind = Kind();
  CheckRadioButton(kFirstKind, kFirstKind + 3, kFirstKind + kind);
  // For a colour fill, the Apply button also opens the colour grid and is captioned for that.
  SetDlgItemText(kApply, AfxLoadText(kind == 2 ? kTextColourButton : kTextApply).GetString());
  m_preview.SetMode(kind == 0 ? -1 : kind);
  const bool flag = m_record.Word(R::kFlag) != 0;
  if (kind == 0 || kind == 1) {
    SetWindowText(AfxLoadText(kTitle).GetString());
    SetDlgItemText(kLabelA, AfxLoadText(18002).GetString());
    SetDlgItemText(kLabelB, AfxLoadText(18003).GetString());
    for (int id : {kLabelB, kTableA, kTableB, kNumberBEdit, kExpressionAEdit, kExpressionBEdit})
      GetDlgItem(id)->ShowWindow(SW_SHOW);
  } else if (kind == 3) {
    // A picture fill takes one number, its scale, so box A is relabelled and the controls for the
    // second number and the expressions are hidden.
    SetDlgItemText(kLabelA, AfxLoadText(18016).GetString());
    for (int id : {kLabelB, kTableA, kTableB, kNumberBEdit, kExpressionAEdit, kExpressionBEdit})
      GetDlgItem(id)->ShowWindow(SW_HIDE);
  }
  CheckRadioButton(kSystem, kUser, m_record.Word(R::kLibrary) == 1 ? kUser : kSystem);
  // The scale is held to its range for display only; the record changes at the next ReadControls.
  SetDlgItemText(kNumberAEdit, kind == 3 ? Number(HeldScale(m_record.Float(R::kPictureScale))).c_str()
                                         : Number(m_record.Float(R::kNumberA)).c_str());
  SetDlgItemText(kNumberBEdit, Number(m_record.Float(R::kNumberB)).c_str());
  SetDlgItemText(kExpressionAEdit, m_record.Text(R::kExpressionA, R::kExpressionRoom).c_str());
  SetDlgItemText(kExpressionBEdit, m_record.Text(R::kExpressionB, R::kExpressionRoom).c_str());
  SetDlgItemText(kTableA, AfxLoadText(flag ? 18018 : 18004).GetString());
  SetDlgItemText(kTableB, AfxLoadText(flag ? 18019 : 18005).GetString());
  CheckDlgButton(kFlagBox, flag ? 1 : 0);
}

// Serves the kind buttons and the two library buttons, since the message map covers 1032 to 1037.
// The old values are kept so that a click changing neither leaves the tree and page as they are.
void CFillStyleDlg::OnKindRadio(UINT) {
  const int16_t before = Kind();
  const int16_t library = m_record.Word(R::kLibrary);
  ReadControls();
  if (Kind() != before || m_record.Word(R::kLibrary) != library) {
    m_pages.chosen = m_record.Text(R::kPath, R::kPathRoom);
    ReloadLibrary();
    // ReloadLibrary may have settled on another file, and the record needs that path before the
    // preview is built.
    ReadControls();
  }
  ShowControls();
  UpdatePreview();
}

void CFillStyleDlg::OnHScroll(UINT code, UINT, CScrollBar*) {
  ShowPage(m_pages.Scrolled(code));  // the chosen file stays chosen whichever page shows
}

// SetChosenPath has to be called before this: ReadControls copies the chosen path into the record,
// and the preview is built from there.
void CFillStyleDlg::SelectPane(CLibraryPreviewPane* pane) {
  for (CLibraryPreviewPane& p : m_panes) {
    p.SetSelected(&p == pane ? 1 : 0);
    p.Invalidate();
  }
  ReadControls();
  UpdatePreview();
}

// A folder or file picked in the tree counts only while a library is being browsed. The list
// starts again at page 0, and the record is updated before the preview is drawn from it.
LRESULT CFillStyleDlg::OnTreePath(WPARAM kind, LPARAM lParam) {
  if (!Browses()) return 0;
  m_pages.TakeTreePath(m_tree, kind, reinterpret_cast<const char*>(lParam));
  ShowPage(0);
  ReadControls();
  UpdatePreview();
  return 0;
}

void CFillStyleDlg::OnApply() {
  ReadControls();
  // The grid answers later, through OnColourChosen, so the preview drawn at the end of this call
  // still has the old colour.
  if (Kind() == 2) {
    CRect r;
    GetDlgItem(kApply)->GetWindowRect(&r);
    auto* popup = new CColorGridPopup();
    const std::string def = AfxLoadText(18014).GetString(), custom = AfxLoadText(18015).GetString();
    // The pop-up owns itself once made; one that could not be made is ours to free.
    if (!popup->Create(r.CenterPoint(), static_cast<COLORREF>(m_record.Int(R::kColour)), this, def.c_str(),
                       custom.c_str()))
      delete popup;
  }
  UpdatePreview();
}

// The colour goes straight into the record. ReadControls does not touch that field, so later reads
// keep it.
LRESULT CFillStyleDlg::OnColourChosen(WPARAM colour, LPARAM) {
  // The default cell stands for no colour of its own: the fill keeps the one it has.
  if (static_cast<COLORREF>(colour) != kColorGridDefault) m_record.SetInt(R::kColour, static_cast<int32_t>(colour));
  UpdatePreview();
  return 0;
}

// The tick must be in the record before ShowControls runs, because the captions of the two table
// buttons depend on it.
void CFillStyleDlg::OnFlag() {
  ReadControls();
  ShowControls();
  OnApply();
}

// The table's result is not used; afterwards the focus goes to the expression box that belongs to
// the button pressed.
void CFillStyleDlg::OpenTable(int edit) {
  CPieceTableDlg table(this);
  table.DoModal();
  GetDlgItem(edit)->SetFocus();
}

// Draws from the record alone, not from the controls. The old shapes are cleared first, so the
// preview is empty when no script is running or the fill yields no shapes.
void CFillStyleDlg::UpdatePreview() {
  m_preview.ClearShapeGroups();
  CDesignController& controller = ControllerOr(m_controller);
  CCommandScript* script = controller.GetCurrentScript();
  if (script == nullptr) return;
  CShapeGroup group;
  // Must agree with RecordName: mode 1 is 10218, any other mode 10220.
  const int16_t command = m_mode == 1 ? 10218 : 10220;
  g_drawTool.BuildFillPreview(command, controller, m_record.Data(), script->m_pickedFirst, group);
  if (group.GetShapeCount() > 0) m_preview.AddShapeGroup(group);
}

// The record is written before the dialog ends, so whoever opened it finds the result in the file.
void CFillStyleDlg::OnOK() {
  ReadControls();
  m_record.SetWord(R::kResult, kExitOk);
  m_record.Write(RecordName().c_str());
  EndDialog(IDOK);
}

void CFillStyleDlg::OnCancel() {
  // What the file held (its defaults when there was none): the fields on screen are dropped.
  if (!m_record.Read(RecordName().c_str())) Defaults();
  // Cancel writes the file too, because the exit flag is part of the record.
  m_record.SetWord(R::kResult, kExitCancel);
  m_record.Write(RecordName().c_str());
  EndDialog(IDCANCEL);
}
