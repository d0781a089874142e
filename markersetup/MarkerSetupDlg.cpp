/*
 * Runs a dialog that edits styles in a list of its own, apart from those in the marker file. The
 * list is filled with copies from a marker or from pattern files, and the grid shows one current
 * style for one fabric layer. Edits wait in the grid and the notch box until StoreCurrentStyle
 * writes them to the style, so that call comes first when another style is chosen or added, and
 * before printing, merging or finishing. The grid keeps a pointer to the current style and must
 * drop it before the style goes. Save merges the list into the marker; Finish just closes the
 * dialog.
 */
#include "markersetup/MarkerSetupDlg.h"

#include <sys/stat.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

#include "base/Folders.h"
#include "marker/MarkerFile.h"
#include "marker/MarkerLayer.h"
#include "marker/StylePiece.h"
#include "markerdialogs/DialogFont.h"
#include "markerdialogs/ParWord.h"
#include "markerdialogs/PexaPatternOpenDlg.h"
#include "markerdialogs/SaveMarkDlg.h"
#include "markerfiles/PackageImport.h"
#include "markerfiles/PieceBuilding.h"
#include "markerfiles/TempLayerFiles.h"
#include "markersetup/FabricTableDlg.h"
#include "markersetup/PartSetOptionDlg.h"
#include "markersetup/PlaidMatchDlg.h"
#include "markersetup/SetUpMerge.h"
#include "markerviews/MarkerGlobals.h"
#include "markerviews/MarkerPorts.h"
#include "markerviews/MarkerText.h"
#include "markerviews/MarkerWorkspace.h"
#include "platform/gdi/DC.h"
#include "platform/sys/MessageBox.h"
#include "platform/ui/CommonDialogs.h"
#include "platform/ui/Display.h"

namespace {

// False for a directory and for a path that cannot be examined, as well as for one that does not
// exist.
bool IsFile(const char* path) {
  struct stat st {};
  return ::stat(path, &st) == 0 && S_ISREG(st.st_mode);
}

std::unique_ptr<CMarkerStyle> CopyOfStyle(const CMarkerStyle& style, CMarkerFile* owner) {
  auto copy = std::make_unique<CMarkerStyle>();
  copy->CopyFrom(style);
  // Set after CopyFrom, so that the given owner is the one that stands.
  copy->SetOwner(owner);
  return copy;
}

// Positions shown to the user start at 1, so list index 0 is passed in as 1.
CString StyleItemText(int position) {
  CString text;
  text.Format("%s%d", MarkerText(CMarkerSetupDlg::kTextStyle).GetString(), position);
  return text;
}

}  // namespace

// Adds copies, so the given list is left as it is, and returns how many the marker accepted. A
// refused style does not stop the ones after it.
int AddSetUpStylesToMarker(CMarkerFile& file, const CMarkerStyleList& styles) {
  int added = 0;
  for (int i = 0; i < styles.GetCount(); ++i) {
    const CMarkerStyle* style = styles.GetAt(i);
    // A style whose pattern file never gave it pieces has nothing to place.
    if (style == nullptr || !style->IsModified()) continue;
    std::unique_ptr<CMarkerStyle> copy = CopyOfStyle(*style, &file);
    if (markerfiles::AddStyleToMarker(file, copy) == 0) ++added;
  }
  return added;
}

CMarkerSetupDlg::CMarkerSetupDlg(CWnd* parent) : CDialog(IDD, parent) {}

CMarkerSetupDlg::~CMarkerSetupDlg() {
  // The grid points into the styles: let go of them before they go.
  m_grid.SetStyle(nullptr);
}

// The grid and m_current let go of the style before the list deletes it. The counter goes back to
// 0, so that numbering follows whatever is taken in next.
void CMarkerSetupDlg::EmptyStyles() {
  if (m_grid.GetStyle() != nullptr) m_grid.SetStyle(nullptr);
  m_current = nullptr;
  m_styles.DeleteAll();
  m_styleCounter = 0;
}

void CMarkerSetupDlg::TakeStylesOf(CMarkerFile& file) {
  for (int i = 0; i < file.GetStyleCount(); ++i) {
    const CMarkerStyle* style = file.GetStyle(i);
    if (style == nullptr || !style->IsModified()) continue;
    // The counter ends at the highest number taken: after styles 1 and 4 it is 4, and the next
    // added style gets 5.
    m_styleCounter = std::max<int>(m_styleCounter, style->GetStyleNumber());
    m_styles.Add(CopyOfStyle(*style, &file));
  }
}

// ---- opening

BOOL CMarkerSetupDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  const DialogText texts[] = {
      {kFileGroup, 962},    {kStyleLabel, 962},     {kAdd, 917},      {kDelete, 815},     {kFabricLabel, 822},
      {kFabricSetUp, 40007}, {kGridOptions, 40356}, {kGridGroup, 40357}, {kShrinkBox, 40369}, {kNotchBox, 40379},
      {kOpen, 40377},       {kSave, 40378},         {kMatching, 40201}, {kPrint, 913},      {kModify, 907},
      {IDOK, 904},          {IDCANCEL, 905}};
  // The controls are bound to their members before anything below fills, places or links them.
  m_styleCombo.SubclassDlgItem(kStyleCombo, this);
  m_fabricCombo.SubclassDlgItem(kFabricCombo, this);
  m_listCombo.SubclassDlgItem(kListModeCombo, this);
  m_pictureCombo.SubclassDlgItem(kPictureModeCombo, this);
  m_notchBox.SubclassDlgItem(kNotchBox, this);
  m_shrinkBox.SubclassDlgItem(kShrinkBox, this);
  m_vBar.SubclassDlgItem(kVerticalBar, this);
  m_hBar.SubclassDlgItem(kHorizontalBar, this);
  m_edit.SubclassDlgItem(kEdit, this);
  m_grid.SubclassDlgItem(kGrid, this);
  SetUpDialogTexts(*this, m_font, kFontHeight, kCaption, texts, std::size(texts));
  SetDlgItemText(kLoad, "...");
  m_grid.SetShrinkBox(&m_shrinkBox);
  m_grid.SetEdit(&m_edit);
  m_grid.SetScrollBars(&m_vBar, &m_hBar);
  m_edit.SetGrid(&m_grid);
  m_edit.ShowWindow(SW_HIDE);

  // The whole screen (the window system's screen without a display).
  CDisplay* display = GetDisplay();
  m_screen = display != nullptr ? display->ScreenRect() : CRect(0, 0, 1024, 768);
  MoveWindow(&m_screen);

  // A combo position is passed on as the mode number, so the order of these strings matters: text
  // 40355 is picture mode 0 and 40354 is mode 1. The list modes below work the same way.
  m_pictureCombo.AddString(MarkerText(40355).GetString());
  m_pictureCombo.AddString(MarkerText(40354).GetString());
  m_listCombo.AddString(MarkerText(40352).GetString());
  m_listCombo.AddString(MarkerText(40353).GetString());
  // Placing comes before filling, so the grid and its bars have their size when the first style is
  // shown.
  PlaceControls();
  FillFromStyles();
  return TRUE;
}

// The two upper rows have fixed places; the button row and the grid follow the client's right and
// bottom edges.
void CMarkerSetupDlg::PlaceControls() {
  CRect client;
  GetClientRect(&client);
  const int w = client.Width(), h = client.Height();
  const auto place = [this](int id, int x, int y, int cx, int cy) {
    if (CWnd* item = GetDlgItem(id)) item->MoveWindow(x, y, cx, cy);
  };
  place(kFileGroup, 0, 0, w, 80);
  place(kStyleLabel, 10, 20, 40, 24);
  place(kStyleCombo, 55, 20, 120, 24);
  place(kFileTitle, 180, 20, 315, 24);
  place(kLoad, 500, 20, 25, 24);
  place(kAdd, 530, 20, 70, 24);
  place(kDelete, 605, 20, 70, 24);
  place(kFabricLabel, 10, 48, 40, 24);
  place(kFabricCombo, 55, 48, 120, 24);
  place(kFabricSetUp, 180, 48, 70, 24);
  place(kListModeCombo, 255, 48, 165, 24);
  place(kPictureModeCombo, 425, 48, 175, 24);
  place(kGridOptions, 605, 48, 70, 24);
  // With a client of 1000 by 700 the button row starts at 666, Cancel at x 920 and OK at 840. The
  // grid runs from 110 to 638, which leaves 28 above the buttons.
  const int bottom = h - 34;
  place(IDCANCEL, w - 80, bottom, 70, 24);
  place(IDOK, w - 160, bottom, 70, 24);
  place(kModify, w - 240, bottom, 70, 24);
  place(kPrint, w - 320, bottom, 70, 24);
  place(kMatching, w - 400, bottom, 70, 24);
  place(kSave, w - 510, bottom, 100, 24);
  place(kOpen, w - 620, bottom, 100, 24);
  place(kGridGroup, 0, 82, w, h - 126);
  place(kGrid, 15, 110, w - 33, h - 172);
  place(kNotchBox, 15, bottom, 70, 24);
  // The shrink box and the edit were handed to the grid, so they get no room of their own in the
  // dialog.
  place(kShrinkBox, 0, 0, 0, 0);
  place(kEdit, 0, 0, 0, 0);
  LayOutGrid();
}

// The grid works out where its scroll bars belong and the dialog moves them, so this must follow
// any change of the grid's size or of its shown columns.
void CMarkerSetupDlg::LayOutGrid() {
  CRect vertical, horizontal;
  m_grid.Layout(&vertical, &horizontal);
  m_vBar.MoveWindow(&vertical);
  m_hBar.MoveWindow(&horizontal);
  ++m_layoutCount;
}

// Brings all controls in line with m_styles, starting at the first style and fabric. It runs when
// the dialog opens and after another marker is read; with an empty list the grid gets no style and
// the title is blank.
void CMarkerSetupDlg::FillFromStyles() {
  m_styleCombo.ResetContent();
  for (int i = 0; i < m_styles.GetCount(); ++i) m_styleCombo.AddString(StyleItemText(i + 1).GetString());
  m_styleCombo.SetCurSel(0);
  FillFabricCombo();
  m_fabricCombo.SetCurSel(0);
  m_pictureCombo.SetCurSel(0);
  m_listCombo.SetCurSel(1);
  ReadShrinkBox();
  m_current = m_styles.GetCount() > 0 ? m_styles.GetAt(0) : nullptr;
  SetDlgItemText(kFileTitle, m_current != nullptr ? StyleFileTitle(m_current->GetFilePath()).GetString() : "");
  m_grid.FreeData();
  m_grid.SetStyle(m_current);
  // One mark for each style number known now, all cleared: a counter of 4 gives slots 0 to 3 for
  // styles 1 to 4. Styles added later have higher numbers and no slot.
  m_reloaded.assign(static_cast<size_t>(std::max(0, m_styleCounter)), int16_t{0});
  m_notchBox.SetCheck(ReadParWord(kNotchSettings, 0) != 0 ? BST_CHECKED : BST_UNCHECKED);
}

void CMarkerSetupDlg::ReadShrinkBox() {
  const int16_t divide = ReadParWord(kShrinkSettings, 1);
  m_shrinkBox.SetCheck(divide != 0 ? BST_CHECKED : BST_UNCHECKED);
  // Any non-zero setting counts as on and reaches the grid as 1.
  m_grid.SetShrinkFlag(divide != 0 ? 1 : 0);
}

// Lists the fabrics in use and sets m_layerNumber to match the selection. Since unused layers are
// left out, a combo position is not a layer number and has to go through GetUsedLayerNumber.
void CMarkerSetupDlg::FillFabricCombo() {
  CMarkerFile* file = GetMarkerFile();
  // Read before ResetContent clears the selection. It is kept by position, not by name.
  int kept = m_fabricCombo.GetCurSel();
  m_fabricCombo.ResetContent();
  for (int i = 0; i < file->GetLayerCount(); ++i) {
    const CMarkerLayer* layer = file->GetLayer(i);
    if (layer == nullptr || layer->IsInUse() != 1) continue;
    CString name;
    layer->GetName(name);
    m_fabricCombo.AddString(name.GetString());
  }
  if (m_fabricCombo.GetCount() > 0) {
    // No selection or one past the end falls back to the first: with position 2 kept and two
    // fabrics left, 2 >= 2 gives 0.
    if (kept <= 0 || kept >= m_fabricCombo.GetCount()) kept = 0;
    m_fabricCombo.SetCurSel(kept);
    m_layerNumber = file->GetUsedLayerNumber(kept);
  } else {
    // No fabric in use: the first one is.
    m_layerNumber = 1;
    if (CMarkerLayer* first = file->GetLayer(0)) {
      // This marks the layer in the marker file itself, not in a copy, so it lasts even if the
      // dialog is cancelled.
      first->SetInUse(1);
      CString name;
      first->GetName(name);
      m_fabricCombo.AddString(name.GetString());
      m_fabricCombo.SetCurSel(0);
    }
  }
  if (m_layerNumber < 1) m_layerNumber = 1;
  m_grid.SetLayer(m_layerNumber);
}

// ---- the current style

void CMarkerSetupDlg::StoreCurrentStyle(bool commitEdit) {
  // An open cell edit has to be committed before ApplyToStyle, or its value would miss the style.
  if (commitEdit) m_grid.CommitEdit();
  m_grid.ApplyToStyle();
  // One notch box serves all styles, so its state is written to the current style before another
  // one takes over the box.
  if (m_current != nullptr) m_current->SetNotchCut(m_notchBox.GetCheck() == BST_CHECKED ? 1 : 0);
}

// Also works without a current style: the grid is given none, the box is cleared and the title is
// blank.
void CMarkerSetupDlg::ShowCurrentStyle() {
  m_grid.SetStyle(m_current);
  m_notchBox.SetCheck(m_current != nullptr && m_current->GetNotchCut() != 0 ? BST_CHECKED : BST_UNCHECKED);
  SetDlgItemText(kFileTitle, m_current != nullptr ? StyleFileTitle(m_current->GetFilePath()).GetString() : "");
  m_grid.Invalidate();
}

void CMarkerSetupDlg::SelectStyle(int index) {
  // An index of -1, as from a combo without a selection, ends here before anything is stored.
  if (index < 0 || index >= m_styles.GetCount()) return;
  // Must run while m_current is still the old style; afterwards the grid's edits and the notch box
  // would go to the wrong one.
  StoreCurrentStyle(true);
  m_current = m_styles.GetAt(index);
  ShowCurrentStyle();
}

// Fills the current style from a pattern file the user picks. Returns true only when the file was
// imported; AddStyle relies on this to drop a style that got no pieces.
bool CMarkerSetupDlg::LoadPatternFile() {
  if (m_current == nullptr) return false;
  CPexaPatternOpenDlg dlg(kPatternFilter, this);
  if (dlg.DoModal() != IDOK) return false;
  const CString path = dlg.GetPathName();
  // The grid gives up its data before the style's pieces are replaced, and gets the style again on
  // both ways out below.
  m_grid.FreeData();
  const int number = m_current->GetStyleNumber();
  // Number n has its mark in slot n - 1. A style added since the last FillFromStyles lies past the
  // end and is not marked.
  if (number >= 1 && number <= static_cast<int>(m_reloaded.size())) m_reloaded[static_cast<size_t>(number - 1)] = 1;
  // The package is read into a scratch style first, so that a file that does not
  // import leaves the style as it was.
  CMarkerStyle scratch;
  // Owner, number and notch setting are given to the scratch style up front, because CopyFrom
  // later puts it over the current one.
  scratch.SetOwner(GetMarkerFile());
  scratch.SetStyleNumber(number);
  scratch.SetNotchCut(m_current->GetNotchCut());
  // Zero means success. On failure the grid is shown the unchanged style again.
  if (markerfiles::LoadPackageIntoStyle(*GetMarkerFile(), scratch, path.GetString()) != 0) {
    m_grid.SetStyle(m_current);
    m_grid.Invalidate();
    return false;
  }
  // The pieces' outlines, which the grid's columns go by (their areas) and the
  // matching's strip and work area draw them over; a piece without one gives nothing.
  markerfiles::BuildStyleOutlines(scratch);
  m_current->CopyFrom(scratch);
  // One set per size in every layer, normal and reversed by turns.
  const int sizes = m_current->GetSizeCount();
  std::vector<int32_t> counts(static_cast<size_t>(sizes), 1), flags(static_cast<size_t>(sizes), 0);
  // Four sizes get the flags 0, 1, 0, 1.
  for (int s = 0; s < sizes; ++s) flags[static_cast<size_t>(s)] = s % 2;
  // The same counts and flags go to each layer, so loading a file replaces the sets entered
  // before.
  for (int layer = 1; layer <= kLayers; ++layer) m_current->SetLayerSets(layer, counts.data(), 1, flags.data());
  ShowCurrentStyle();
  return true;
}

// The new style joins the list and becomes current before its file is chosen, because
// LoadPatternFile works on m_current. If the user cancels or the import fails, it is taken out
// again and the first style is shown.
void CMarkerSetupDlg::AddStyle() {
  StoreCurrentStyle(false);
  auto style = std::make_unique<CMarkerStyle>();
  style->SetOwner(GetMarkerFile());
  // The number is used up even if the style is dropped again, so numbers can have gaps.
  style->SetStyleNumber(++m_styleCounter);
  // The plain pointer is taken now because the list becomes the owner below.
  CMarkerStyle* added = style.get();
  if (m_styles.Add(std::move(style)) < 0) return;
  const int item = m_styleCombo.AddString(StyleItemText(m_styles.GetCount()).GetString());
  m_styleCombo.SetCurSel(item);
  m_current = added;
  if (LoadPatternFile()) {
    FillFabricCombo();
    return;
  }
  RemoveCurrentStyle();
}

void CMarkerSetupDlg::DeleteStyle() {
  // Ends the open edit while the style it belongs to still exists.
  m_grid.CommitEdit();
  RemoveCurrentStyle();
}

void CMarkerSetupDlg::RemoveCurrentStyle() {
  if (m_current == nullptr) return;
  // The grid must drop its pointer before the list lets the style go.
  m_grid.SetStyle(nullptr);
  m_styles.Remove(m_current);
  m_current = nullptr;
  // Items are named by their place: the last one goes.
  if (m_styleCombo.GetCount() > 0) m_styleCombo.DeleteString(static_cast<UINT>(m_styleCombo.GetCount() - 1));
  // The first remaining style becomes current, not the neighbour of the removed one. With three
  // styles, removing the second deletes the third item, and the two left again match their
  // positions.
  if (m_styles.GetCount() > 0) {
    m_styleCombo.SetCurSel(0);
    m_current = m_styles.GetAt(0);
  } else {
    m_styleCombo.SetCurSel(-1);
  }
  ShowCurrentStyle();
  m_styleCombo.Invalidate();
}

void CMarkerSetupDlg::SelectFabric(int index) {
  // Committed first, so that the value goes to the fabric it was typed for.
  m_grid.CommitEdit();
  if (index < 0 || index >= m_fabricCombo.GetCount()) return;
  m_layerNumber = GetMarkerFile()->GetUsedLayerNumber(index);
  m_grid.SetLayer(m_layerNumber);
}

void CMarkerSetupDlg::SetListMode(int mode) {
  // An open edit belongs to the cells as now listed, so it is ended before the mode changes them.
  m_grid.CommitEdit();
  m_listMode = static_cast<int16_t>(mode);
  m_grid.SetListMode(mode);
}

void CMarkerSetupDlg::SetPictureMode(int mode) {
  m_grid.CommitEdit();
  m_pictureMode = static_cast<int16_t>(mode);
  m_grid.SetPictureMode(mode);
}

// ---- the side dialogs

void CMarkerSetupDlg::FabricSetUp() {
  CFabricTableDlg dlg(this);
  if (dlg.DoModal() != IDOK) return;
  // The fabric table may have changed which layers are in use, so the list and the layer number
  // are worked out again. Cancel leaves both alone.
  FillFabricCombo();
  const int chosen = m_fabricCombo.GetCurSel();
  m_layerNumber = m_fabricCombo.GetCount() > 0 && chosen >= 0 ? GetMarkerFile()->GetUsedLayerNumber(chosen) : 1;
  m_grid.SetLayer(m_layerNumber);
}

void CMarkerSetupDlg::GridOptions() {
  const int16_t before = CPartSetOptionDlg::ReadShowWord();
  CPartSetOptionDlg dlg(this);
  if (dlg.DoModal() != IDOK) return;
  // The show setting decides the layout, so an unchanged word needs no new one.
  if (CPartSetOptionDlg::ReadShowWord() == before) return;
  LayOutGrid();
  m_grid.Invalidate();
}

// The matching dialog works on copies, so Cancel leaves the listed styles as they were. Edits in
// the grid go to the pieces first, so that the copies contain them.
void CMarkerSetupDlg::PlaidMatching() {
  m_grid.CommitEdit();
  m_grid.ApplyToPieces();
  CPlaidMatchDlg dlg(this);
  // Copies are added in list order, because the results are taken back by the same index.
  for (int i = 0; i < m_styles.GetCount(); ++i) dlg.AddStyle(CopyOfStyle(*m_styles.GetAt(i), GetMarkerFile()));
  if (dlg.DoModal() == IDOK) {
    // The style pieces take back what the matching set, piece by piece by key.
    for (int i = 0; i < m_styles.GetCount() && i < dlg.GetStyleCount(); ++i) {
      CMarkerStyle* listed = m_styles.GetAt(i);
      const CMarkerStyle* copy = dlg.GetStyle(i);
      if (listed == nullptr || copy == nullptr) continue;
      for (int p = 0; p < listed->GetPieceCount(); ++p) {
        CStylePiece* piece = listed->GetPiece(p);
        if (piece == nullptr) continue;
        // A piece whose key is not found in the copy keeps its own data.
        if (const CStylePiece* matched = copy->FindPieceByKey(piece->GetKey())) piece->CopyFrom(*matched);
      }
    }
    m_notchBox.SetCheck(m_current != nullptr && m_current->GetNotchCut() != 0 ? BST_CHECKED : BST_UNCHECKED);
  }
  // Runs after OK and Cancel alike, once the results have been taken over.
  dlg.FreeStyles();
  m_grid.Invalidate();
}

void CMarkerSetupDlg::PrintGrid() {
  StoreCurrentStyle(true);
  m_grid.Print();
}

// ---- New, Modify, Save, Open

void CMarkerSetupDlg::WriteSettings(bool withNotchCut) {
  WriteParWord(kShrinkSettings, m_shrinkBox.GetCheck() == BST_CHECKED ? 1 : 0);
  // Finish stores the notch setting as the default for the next opening; a merge leaves it alone.
  if (withNotchCut) WriteParWord(kNotchSettings, m_notchBox.GetCheck() == BST_CHECKED ? 1 : 0);
}

// Shared end of OK and Modify: the result code tells the caller which was chosen. It stores the
// edits but does not touch the marker's styles. Without any layer it shows a message, returns
// false and the dialog stays open.
bool CMarkerSetupDlg::Finish(int result) {
  if (GetMarkerFile()->GetLayerCount() == 0) {
    ShowMessage(MarkerText(kTextNoLayers).GetString());
    return false;
  }
  m_grid.SetShrinkFlag(m_shrinkBox.GetCheck() == BST_CHECKED ? 1 : 0);
  StoreCurrentStyle(true);
  WriteSettings(true);
  EndDialog(result);
  return true;
}

void CMarkerSetupDlg::OnOK() { Finish(IDOK); }

// Does nothing when there is no workspace.
void CMarkerSetupDlg::RefreshMarkerWindows() {
  CMarkerWorkspace* ws = GetMarkerWorkspace();
  if (ws == nullptr) return;
  ws->RefreshSelectors();
  ws->RedrawAllViews();
}

// Writes the dialog's styles into the marker file and leaves the dialog open. Returns false, with
// nothing changed, if the marker has no layers.
bool CMarkerSetupDlg::MergeIntoMarker() {
  CMarkerFile* file = GetMarkerFile();
  if (file->GetLayerCount() == 0) {
    ShowMessage(MarkerText(kTextNoLayers).GetString());
    return false;
  }
  m_grid.SetShrinkFlag(m_shrinkBox.GetCheck() == BST_CHECKED ? 1 : 0);
  StoreCurrentStyle(true);
  WriteSettings(false);
  // The history is dropped before the merge, since its steps describe the marker as it was until
  // now.
  file->ClearAllHistory();
  // The marks tell the merge which styles had their pattern file loaded again, by style number -
  // 1.
  markersetup::MergeSetUpIntoMarker(*file, m_styles, static_cast<int>(m_reloaded.size()), m_reloaded.data());
  file->LinkPieces();
  // Layer numbers start at 1 and style indices at 0, so both calls choose the first one.
  file->SetCurrentLayerNumber(1);
  file->SetCurrentStyleIndex(0);
  RefreshMarkerWindows();
  return true;
}

// The merge comes before the file dialog, so cancelling that dialog keeps the merged styles in the
// marker and just writes no file. Returns true once the file is saved.
bool CMarkerSetupDlg::Save() {
  if (!MergeIntoMarker()) return false;
  CMarkerFile* file = GetMarkerFile();
  CSaveMarkDlg dlg(OFN_HIDEREADONLY, CSaveMarkDlg::kFilter, this);
  if (dlg.DoModal() != IDOK) return false;
  const CString path = MarkerFileName(dlg.GetPathName());
  if (path.IsEmpty()) return false;
  if (IsFile(path.GetString())) {
    char question[1024];
    std::snprintf(question, sizeof question, "%s %s", path.GetString(), MarkerText(kTextReplace).GetString());
    if (AfxMessageBox(question, MB_YESNO) != IDYES) return false;
  }
  // Without confirmed details the marker keeps the header texts it has.
  if (dlg.IsConfirmed()) {
    const auto* design = reinterpret_cast<const char*>(dlg.GetDesignInfo());
    // Each text sits at a fixed offset in the details block. strnlen stops at the field's size, so
    // a field filled to the last byte without a terminator is still read correctly.
    const auto text = [design](size_t at, size_t size) { return std::string(design + at, strnlen(design + at, size)); };
    file->SetHeaderText(1, text(CSaveMarkDlg::kAuthorAt, CMarkerFile::kHeader1Size).c_str());
    file->SetHeaderText(2, text(CSaveMarkDlg::kSortAt, CMarkerFile::kHeader2Size).c_str());
    file->SetHeaderText(3, text(CSaveMarkDlg::kNoteAt, CMarkerFile::kHeader3Size).c_str());
  }
  // Written in memory and renamed over the old file: a failed save keeps it, and the
  // path and the title stay.
  if (file->SaveFile(path.GetString()) != 0) {
    ShowMessage(std::string(MarkerText(kTextSaveFailed).GetString()) + "\n" + path.GetString());
    return false;
  }
  SetCurrentMarkerPath(path.GetString());
  if (CMarkerWorkspace* ws = GetMarkerWorkspace())
    if (CMarkerFramePort* frame = ws->GetFramePort()) frame->SetMainTitle((CString("Pexa    ") + path).GetString());
  // The folder index is updated last, so it lists only a marker that was really written.
  dlg.AddToFolderIndex(*file);
  return true;
}

bool CMarkerSetupDlg::Open() {
  CFileDialog dlg(TRUE, nullptr, nullptr, OFN_HIDEREADONLY | OFN_FILEMUSTEXIST, kOpenFilter, this);
  if (dlg.DoModal() != IDOK) return false;
  const CString path = dlg.GetPathName();
  if (AfxMessageBox(MarkerText(kTextSaveFirst).GetString(), MB_YESNO) == IDYES) Save();
  // The file is read whole before it replaces the marker: one that does not read
  // leaves the marker and the dialog as they were.
  std::string error = "the file cannot be read";
  // A dialog without an opener fails here in the same way. The text set above is shown unless the
  // opener puts its own in its place.
  if (!m_opener || !m_opener(path.GetString(), &error)) {
    ShowMessage(std::string(MarkerText(kTextOpenFailed).GetString()) + "\n" + path.GetString() + "\n" + error);
    return false;
  }
  // From here GetMarkerFile gives the newly read marker. The old styles and their counter have to
  // go before the new ones are taken in, and the controls are filled last.
  EmptyStyles();
  TakeStylesOf(*GetMarkerFile());
  FillFromStyles();
  const int chosen = m_fabricCombo.GetCurSel();
  if (chosen >= 0) m_layerNumber = GetMarkerFile()->GetUsedLayerNumber(chosen);
  m_grid.SetLayer(m_layerNumber);
  return true;
}

void CMarkerSetupDlg::ShowMessage(const std::string& text) { AfxMessageBox(text.c_str()); }

// ---- messages

BOOL CMarkerSetupDlg::OnCommand(WPARAM wParam, LPARAM lParam) {
  const int id = LOWORD(wParam), code = HIWORD(wParam);
  switch (id) {
    case kStyleCombo:
      if (code == CBN_SELCHANGE) SelectStyle(m_styleCombo.GetCurSel());
      // Other notifications from the four combos end here too and never reach the base class.
      return TRUE;
    case kFabricCombo:
      if (code == CBN_SELCHANGE) SelectFabric(m_fabricCombo.GetCurSel());
      return TRUE;
    case kListModeCombo:
      if (code == CBN_SELCHANGE) SetListMode(m_listCombo.GetCurSel());
      return TRUE;
    case kPictureModeCombo:
      if (code == CBN_SELCHANGE) SetPictureMode(m_pictureCombo.GetCurSel());
      return TRUE;
    default: break;
  }
  // OK and Cancel are not in the list below, so they pass on to the base class, which leads OK to
  // OnOK.
  if (code == BN_CLICKED) {
    switch (id) {
      case kLoad: LoadPatternFile(); return TRUE;
      case kAdd: AddStyle(); return TRUE;
      case kDelete: DeleteStyle(); return TRUE;
      case kFabricSetUp: FabricSetUp(); return TRUE;
      case kGridOptions: GridOptions(); return TRUE;
      case kMatching: PlaidMatching(); return TRUE;
      case kPrint: PrintGrid(); return TRUE;
      // The button's own id is the dialog result, which sets Modify apart from OK.
      case kModify: Finish(kModify); return TRUE;
      case kSave: Save(); return TRUE;
      case kOpen: Open(); return TRUE;
      default: break;
    }
  }
  return CDialog::OnCommand(wParam, lParam);
}

LRESULT CMarkerSetupDlg::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case kEditDoneMessage:
      // The edit announces by this message that typing is finished; the grid then takes the value
      // over.
      m_grid.CommitEdit();
      return 0;
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN: {
      // A press on the dialog within the grid's rectangle is the grid's; one elsewhere
      // ends the grid's edit.
      CPoint at(static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam)));
      CRect grid;
      if (m_grid.GetSafeHwnd() != nullptr) {
        m_grid.GetWindowRect(&grid);
        // The rectangle arrives in screen coordinates and the press in client ones, so it is
        // converted before the two are compared.
        ScreenToClient(&grid);
      }
      if (grid.PtInRect(at)) {
        // The grid expects coordinates from its own corner: with the grid at (15, 110), a press at
        // (40, 150) becomes (25, 40).
        at.x -= grid.left;
        at.y -= grid.top;
        if (message == WM_LBUTTONDOWN) m_grid.OnLButtonDown(static_cast<UINT>(wParam), at.x, at.y);
        else m_grid.OnRButtonDown(static_cast<UINT>(wParam), at.x, at.y);
      } else {
        m_grid.CommitEdit();
      }
      return 0;
    }
    case WM_HSCROLL:
      // The bars are children of the dialog, so their messages arrive here and are handed on with
      // the bar. The sender is not checked: another scroll bar in this dialog would move the grid
      // as well.
      m_grid.OnHScroll(LOWORD(wParam), HIWORD(wParam), &m_hBar);
      return 0;
    case WM_VSCROLL:
      m_grid.OnVScroll(LOWORD(wParam), HIWORD(wParam), &m_vBar);
      return 0;
    default: break;
  }
  return CDialog::WindowProc(message, wParam, lParam);
}
