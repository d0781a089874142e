/*
 * Pages fifty fabric records through ten rows of controls and writes them to the marker's layers
 * on OK. LoadRecords fills one record per layer, ShowPage copies ten of them into the controls,
 * and ReadPage copies the controls back; RecordOfRow ties the two together through m_page. The
 * same controls serve every page, so a page has to be read before m_page changes. Records hold
 * lengths in centimetres, and only the edit texts are in the display unit. OnOK checks the records
 * before StoreFabricRecord touches the first layer.
 */
#include "markersetup/FabricTableDlg.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "base/Memory.h"
#include "base/UnitSetting.h"
#include "marker/LayerQueries.h"
#include "marker/MarkerFile.h"
#include "marker/MarkerLayer.h"
#include "marker/MarkerStyle.h"
#include "marker/PieceAction.h"
#include "marker/PlacedPiece.h"
#include "marker/PlacedPieceList.h"
#include "marker/StyleActions.h"
#include "markerdialogs/DialogFont.h"
#include "markersetup/FabricGridDlg.h"
#include "markerviews/MarkerGlobals.h"
#include "markerviews/MarkerText.h"
#include "platform/sys/MessageBox.h"

namespace {

// Row r covers y from 29 + 24r to 53 + 24r: row 0 is 29 to 53 and row 9 ends at 269, just above
// the buttons at 280. The column labels use the space from 5 to 29.
constexpr int kRowTop = 29, kRowHeight = 24;
constexpr UINT kNoId = 0xFFFF;

CRect RowRect(int left, int right, int row) {
  return CRect(left, kRowTop + kRowHeight * row, right, kRowTop + kRowHeight * (row + 1));
}

// "%8.3f" of a length in the display unit.
CString LengthText(float centimetres) {
  g_unitSetting.Convert(2, &centimetres);
  char text[48];
  std::snprintf(text, sizeof text, "%8.3f", double(centimetres));
  return text;
}

// The inverse of LengthText. atof skips the padding blanks and gives 0 for an empty or non-numeric
// text, so such an edit stores a length of 0.
float ReadLength(const CWnd& edit) {
  CString text;
  edit.GetWindowText(text);
  float value = static_cast<float>(std::atof(text.GetString()));
  g_unitSetting.Convert(1, &value);
  return value;
}

CString FabricNumber(int index, int after) {
  CString text;
  text.Format("%s%d%s", MarkerText(CFabricTableDlg::kTextFabric).GetString(), index + 1,
              MarkerText(after).GetString());
  return text;
}

}  // namespace

// The row buttons have consecutive ids, so one handler serves a column and takes the row from the
// id: 1503 is the save button of row 3. The in-use boxes need no handler, because ReadRow asks for
// their state.
BEGIN_MESSAGE_MAP(CFabricTableDlg, CDialog)
  ON_BN_CLICKED(CFabricTableDlg::kPreviousPage, CFabricTableDlg::OnPreviousPage)
  ON_BN_CLICKED(CFabricTableDlg::kNextPage, CFabricTableDlg::OnNextPage)
  ON_COMMAND_RANGE(CFabricTableDlg::kFabricPageFirst, CFabricTableDlg::kFabricPageFirst + CFabricTableDlg::kRows - 1,
                   CFabricTableDlg::OnFabricPage)
  ON_COMMAND_RANGE(CFabricTableDlg::kSaveFirst, CFabricTableDlg::kSaveFirst + CFabricTableDlg::kRows - 1,
                   CFabricTableDlg::OnSaveRow)
  ON_COMMAND_RANGE(CFabricTableDlg::kOpenFirst, CFabricTableDlg::kOpenFirst + CFabricTableDlg::kRows - 1,
                   CFabricTableDlg::OnOpenRow)
  ON_WM_DESTROY()
END_MESSAGE_MAP()

HWND CFabricTableDlg::GetNumberEdit(int row, int column) const {
  const Row& r = m_rows[static_cast<size_t>(row)];
  return column == 1 ? r.width.m_hWnd : column == 2 ? r.length.m_hWnd : r.beds.m_hWnd;
}

int16_t CFabricTableDlg::DirectionCode(float angle) {
  if (angle == 0.0f) return 1;
  if (angle == 90.0f) return 2;
  return 0;
}

// The order matters: ShowPage needs both the row controls and the records, and the font loop at
// the end reaches the row controls because they are already children of the dialog.
BOOL CFabricTableDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  const bool haveFont = CreateDialogFont(m_font, kFontHeight);
  m_page = 0;
  m_pageCount = kPageCount;
  CreateRowControls();
  LoadRecords(GetMarkerFile());
  ShowPage();
  SetDlgItemText(IDOK, MarkerText(901).GetString());
  SetDlgItemText(IDCANCEL, MarkerText(902).GetString());
  SetDlgItemText(kPreviousPage, MarkerText(40011).GetString());
  SetDlgItemText(kNextPage, MarkerText(40012).GetString());
  GetDlgItem(kPreviousPage)->EnableWindow(FALSE);
  GetDlgItem(kNextPage)->EnableWindow(TRUE);
  const struct {
    int id, left;
  } buttons[] = {{kPreviousPage, 95}, {kNextPage, 165}, {IDOK, 235}, {IDCANCEL, 305}};
  for (const auto& b : buttons)
    if (CWnd* w = GetDlgItem(b.id)) w->MoveWindow(b.left, 280, 60, 24);
  SetWindowPos(nullptr, 0, 0, 600, 340, SWP_NOMOVE | SWP_NOZORDER);
  // A view's capture would keep the mouse from the dialog.
  if (::GetCapture() != nullptr) ::ReleaseCapture();
  CenterWindow();
  if (haveFont)
    for (CWnd* child = GetWindow(GW_CHILD); child != nullptr; child = child->GetWindow(GW_HWNDNEXT))
      child->SetFont(&m_font);
  return TRUE;
}

void CFabricTableDlg::CreateRowControls() {
  const struct {
    int left, right, text;
  } headers[] = {{20, 55, 923}, {55, 195, 839}, {195, 265, 918}, {265, 335, 919}, {335, 405, 40003}};
  for (const auto& h : headers) {
    auto label = std::make_unique<CStatic>();
    label->Create(MarkerText(h.text).GetString(), WS_CHILD | WS_VISIBLE | SS_LEFT, CRect(h.left, 5, h.right, 29), this);
    m_headers.push_back(std::move(label));
  }
  // Bordered and two pixels inside the row band, so that the cells of a row stand apart.
  const DWORD editStyle = WS_CHILD | WS_VISIBLE | WS_TABSTOP | WS_BORDER | ES_LEFT | ES_AUTOHSCROLL;
  for (int r = 0; r < kRows; ++r) {
    Row& row = m_rows[static_cast<size_t>(r)];
    row.inUse.Create("", WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_AUTOCHECKBOX, RowRect(5, 15, r), this,
                     static_cast<UINT>(kInUseFirst + r));
    row.number.Create("", WS_CHILD | WS_VISIBLE | SS_LEFT, RowRect(20, 55, r), this);
    CEdit* edits[] = {&row.name, &row.width, &row.length, &row.beds};
    for (int c = 0; c < 4; ++c) {
      // The name takes 55 to 195; the numbers follow 70 wide, c = 1 giving 195 to 265 and c = 3
      // giving 335 to 405, in line with the header labels.
      CRect place = c == 0 ? RowRect(55, 195, r) : RowRect(125 + 70 * c, 195 + 70 * c, r);
      place.DeflateRect(0, 2);
      edits[c]->CreateEx(WS_EX_STATICEDGE, WC_EDIT, "", editStyle, place, this, kNoId);
    }
    row.fabricPage.Create(MarkerText(40563).GetString(), WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON,
                          RowRect(410, 480, r), this, static_cast<UINT>(kFabricPageFirst + r));
    row.save.Create(MarkerText(915).GetString(), WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON,
                    RowRect(480, 530, r), this, static_cast<UINT>(kSaveFirst + r));
    row.open.Create(MarkerText(40542).GetString(), WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON,
                    RowRect(530, 580, r), this, static_cast<UINT>(kOpenFirst + r));
  }
}

// Makes all fifty records even without a marker or a layer, since RecordOfRow indexes without a
// check. A missing layer leaves the record's defaults: not in use, 120 by 1000, one bed.
void CFabricTableDlg::LoadRecords(const CMarkerFile* marker) {
  m_records.clear();
  for (int i = 0; i < kRecords; ++i) {
    auto record = std::make_unique<CFabricRecord>();
    record->index = i;
    const CMarkerLayer* layer = marker != nullptr ? marker->GetLayer(i) : nullptr;
    if (layer != nullptr) {
      CString name;
      layer->GetName(name);
      record->SetName(name.GetString());
      record->inUse = layer->IsInUse();
      record->width = layer->GetWidth();
      record->length = layer->GetLength();
      record->bedCount = layer->GetBedCount();
      record->shape = layer->GetFabricShape();
      record->kind = layer->GetFabricOption();
      record->skewAngle = layer->GetSkewAngle();
      const CPlacementRules& rules = layer->GetRules();
      // Filled because the getters return it, then dropped: StoreFabricRecord works the direction
      // codes out of the angles again.
      int16_t code;
      rules.GetOption(&code, &record->origin1);
      rules.GetOption2(&code, &record->origin2);
      rules.GetRotation(&code, &record->angle1);
      rules.GetRotation2(&code, &record->angle2);
      float* cells = nullptr;
      const int32_t n1 = rules.CopyList(&cells);
      if (n1 > 0) record->cells1.assign(cells, cells + n1);
      FreeMem(cells);
      // Cleared so that the second FreeMem cannot get the first buffer again if CopyList2 leaves
      // the pointer alone.
      cells = nullptr;
      const int32_t n2 = rules.CopyList2(&cells);
      if (n2 > 0) record->cells2.assign(cells, cells + n2);
      FreeMem(cells);
    }
    m_records.push_back(std::move(record));
  }
}

// Overwrites all ten rows from the records; typed text that ReadRow has not taken over is lost.
void CFabricTableDlg::ShowPage() {
  for (int r = 0; r < kRows; ++r) {
    Row& row = m_rows[static_cast<size_t>(r)];
    const CFabricRecord& record = RecordOfRow(r);
    row.inUse.SetCheck(record.inUse != 0 ? BST_CHECKED : BST_UNCHECKED);
    char text[32];
    std::snprintf(text, sizeof text, "%d", record.index + 1);
    row.number.SetWindowText(text);
    row.name.SetWindowText(record.Name().GetString());
    row.width.SetWindowText(LengthText(record.width).GetString());
    row.length.SetWindowText(LengthText(record.length).GetString());
    std::snprintf(text, sizeof text, "%d", record.bedCount);
    row.beds.SetWindowText(text);
  }
}

// Takes over only what the row shows. The index, shape, kind, skew angle and grid have no control
// here and stay as they are.
void CFabricTableDlg::ReadRow(int r) {
  Row& row = m_rows[static_cast<size_t>(r)];
  CFabricRecord& record = RecordOfRow(r);
  record.inUse = row.inUse.GetCheck() == BST_CHECKED ? 1 : 0;
  CString text;
  row.name.GetWindowText(text);
  record.SetName(text.GetString());
  record.width = ReadLength(row.width);
  record.length = ReadLength(row.length);
  row.beds.GetWindowText(text);
  // Text that is not a number gives 0, which CheckBedCounts refuses on OK.
  record.bedCount = std::atoi(text.GetString());
}

void CFabricTableDlg::ReadPage() {
  for (int r = 0; r < kRows; ++r) ReadRow(r);
}

void CFabricTableDlg::OnPreviousPage() {
  // Read before m_page changes: row 3 of page 2 is record 23, and after the step the same edits
  // would be written to record 13.
  ReadPage();
  if (m_page > 0) --m_page;
  ShowPage();
  if (m_page != 0) {
    GetDlgItem(kNextPage)->EnableWindow(TRUE);
  } else {
    GetDlgItem(kPreviousPage)->EnableWindow(FALSE);
    GetDlgItem(kNextPage)->EnableWindow(TRUE);
  }
}

void CFabricTableDlg::OnNextPage() {
  ReadPage();
  if (m_page + 1 < m_pageCount) ++m_page;
  ShowPage();
  if (m_page == m_pageCount - 1) {
    GetDlgItem(kNextPage)->EnableWindow(FALSE);
    GetDlgItem(kPreviousPage)->EnableWindow(TRUE);
  } else {
    GetDlgItem(kPreviousPage)->EnableWindow(TRUE);
  }
}

// The grid page edits copies in its own m_values, so a cancel leaves the record untouched. Width
// and length go in but are not taken back; the rest is copied back on OK, the cell lists by move
// because the dialog is about to go.
void CFabricTableDlg::OnFabricPage(UINT id) {
  CFabricRecord& record = RecordOfRow(static_cast<int>(id) - kFabricPageFirst);
  CFabricGridDlg dlg(this);
  FabricGridValues& v = dlg.m_values;
  v.width = record.width;
  v.length = record.length;
  v.shape = record.shape;
  v.kind = record.kind;
  v.skewAngle = record.skewAngle;
  v.origin1 = record.origin1;
  v.origin2 = record.origin2;
  v.angle1 = record.angle1;
  v.angle2 = record.angle2;
  v.cells1 = record.cells1;
  v.cells2 = record.cells2;
  if (dlg.DoModal() != IDOK) return;
  record.shape = v.shape;
  record.kind = v.kind;
  record.skewAngle = v.skewAngle;
  record.origin1 = v.origin1;
  record.origin2 = v.origin2;
  record.angle1 = v.angle1;
  record.angle2 = v.angle2;
  record.cells1 = std::move(v.cells1);
  record.cells2 = std::move(v.cells2);
}

void CFabricTableDlg::OnSaveRow(UINT id) {
  const int row = static_cast<int>(id) - kSaveFirst;
  // The file gets what the row shows now, including typing that no page change has taken over yet.
  ReadRow(row);
  if (SaveFabricRecord(RecordOfRow(row), this) == kFabricFileFailed)
    AfxMessageBox(MarkerText(kTextSaveFailed).GetString(), MB_OK);
}

void CFabricTableDlg::OnOpenRow(UINT id) {
  CReadError error;
  const int result = LoadFabricRecord(RecordOfRow(static_cast<int>(id) - kOpenFirst), this, &error);
  if (result == kFabricFileOk) {
    ShowPage();
  } else if (result == kFabricFileFailed) {
    CString message = MarkerText(kTextOpenFailed);
    if (!error.Ok()) message += CString("\n") + error.Describe().c_str();
    AfxMessageBox(message.GetString(), MB_OK);
  }
}

// Stops at the first record with a problem, so at most one of `missing` and `first` is set. An
// in-use fabric must have a name, while an unnamed one not in use is passed over. Equal names
// count even between fabrics not in use: "Denim" at index 2 and "DENIM" at index 6 give first = 2
// and second = 6, numbered 3 and 7 in the message.
int CFabricTableDlg::CheckNames(const std::vector<std::unique_ptr<CFabricRecord>>& records, CString* message) {
  bool inUse = false;
  int missing = -1, first = -1, second = -1;
  for (size_t i = 0; i < records.size() && missing < 0 && first < 0; ++i) {
    const CFabricRecord& r = *records[i];
    const CString name = r.Name();
    if (r.inUse != 0) {
      inUse = true;
      if (name.IsEmpty()) {
        missing = static_cast<int>(i);
        break;
      }
    }
    if (name.IsEmpty()) continue;
    // Without case: the layers are found by name without it.
    for (size_t j = i + 1; j < records.size(); ++j) {
      const CString other = records[j]->Name();
      if (!other.IsEmpty() && name.CompareNoCase(other.GetString()) == 0) {
        first = static_cast<int>(i);
        second = static_cast<int>(j);
        break;
      }
    }
  }
  if (!inUse) {
    *message = MarkerText(kTextNothingInUse);
    return 1;
  }
  if (missing >= 0) {
    *message = FabricNumber(missing, kTextNoName);
    return 1;
  }
  if (first >= 0) {
    const CString fabric = MarkerText(kTextFabric);
    message->Format("%s%d, %s%d%s", fabric.GetString(), first + 1, fabric.GetString(), second + 1,
                    MarkerText(kTextSameName).GetString());
    return 1;
  }
  return 0;
}

bool CFabricTableDlg::CheckBedCounts(CString* message) const {
  for (const auto& r : m_records) {
    if (r->bedCount >= 1 && r->bedCount <= CMarkerLayer::kMaxBeds) continue;
    *message = FabricNumber(r->index, kTextBedCount);
    return false;
  }
  return true;
}

void StoreFabricRecord(const CFabricRecord& record, CMarkerFile* marker, CMarkerLayer& layer) {
  layer.SetInUse(record.inUse);
  layer.SetName(record.Name());
  layer.SetWidth(record.width);
  layer.SetLength(record.length);
  layer.SetBedCount(record.bedCount);
  layer.SetFabricShape(record.shape);
  layer.SetFabricOption(record.kind);
  layer.SetSkewAngle(record.skewAngle);
  CPlacementRules& rules = layer.GetRules();
  // The length family's angle is used as it stands, the width family's goes through
  // WidthFamilyAngle first. Each code comes from the very angle that is stored with it, so an
  // angle of 90 goes with code 2.
  const int16_t code1 = CFabricTableDlg::DirectionCode(record.angle1);
  const float angle2 = WidthFamilyAngle(record.angle2);
  const int16_t code2 = CFabricTableDlg::DirectionCode(angle2);
  rules.SetOrigins(code1, record.origin1, code2, record.origin2);
  rules.SetRotations(code1, record.angle1, code2, angle2);
  rules.SetSpacings(static_cast<int32_t>(record.cells1.size()), record.cells1.data());
  rules.SetSpacings2(static_cast<int32_t>(record.cells2.size()), record.cells2.data());

  CPlacedPieceList inside, outside;
  CLayerQueries(layer).SplitPiecesByWidth(inside, outside, -1);
  const int32_t layerNumber = record.index + 1;
  bool taken = false;
  for (int i = 0; i < inside.GetCount(); ++i) {
    CPlacedPiece* piece = inside.GetAt(i);
    // Beds up to the count stay: with a bed count of 2, a piece on bed 2 is kept and one on bed 3
    // is taken off.
    if (piece->GetBedNumber() <= record.bedCount) continue;
    layer.RecordPieceAction(piece, std::make_unique<CPieceReturnAction>());
    taken = true;
    CStylePiece* stylePiece = piece->GetStylePiece();
    const CMarkerStyle* style = marker != nullptr ? marker->FindStyle(piece->GetStyleNumber()) : nullptr;
    // The piece has been taken off by now; without its style piece or style there is just no count
    // to adjust.
    if (stylePiece == nullptr || style == nullptr) continue;
    auto count = std::make_unique<CMarkerAction83>();
    count->SetFields(layerNumber, style->GetSetFlag(layerNumber, piece->GetSizeNumber(), piece->GetSetNumber()),
                     piece->GetSide(), -1);
    layer.RecordStylePieceAction(stylePiece, std::move(count));
  }
  // One commit closes the actions of all the pieces, and none is made when no piece was taken, so
  // undo gets no empty step.
  if (taken) layer.CommitStep();
  layer.Beds().RecalcStatistics();
}

void CFabricTableDlg::OnOK() {
  ReadPage();
  CString message;
  // The bed counts are checked only when the names pass, so the message is that of the first
  // failed check. A failure leaves the dialog open and every layer unchanged.
  if (CheckNames(m_records, &message) != 0 || !CheckBedCounts(&message)) {
    AfxMessageBox(message.GetString(), MB_OK);
    return;
  }
  if (CMarkerFile* marker = GetMarkerFile()) {
    for (int i = 0; i < kRecords; ++i) {
      CMarkerLayer* layer = marker->GetLayer(i);
      if (layer != nullptr) StoreFabricRecord(*m_records[static_cast<size_t>(i)], marker, *layer);
    }
  }
  EndDialog(IDOK);
}

// The records go with the window, so GetRecord must not be called after the dialog has closed.
void CFabricTableDlg::OnDestroy() {
  m_records.clear();
  CDialog::OnDestroy();
}
