/*
 * Shows a material usage sheet as a paged form of layer columns and lets the user type into it,
 * calculate usages, load, save and print it. The controls are made once and reused for every page:
 * ShowPage copies the sheet into them and FormToSheet copies them back, so FormToSheet has to run
 * before the page changes and before the sheet is saved, printed or left. m_pages maps a page
 * number to a group of layers and a block of their sections, and it must be rebuilt whenever the
 * sheet is replaced. Printing draws from the sheet on a grid of its own, not from the controls.
 */
#include "markerdialogs/MaterialUsageDlg.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <string>

#include "markerdialogs/DialogSetup.h"
#include "markerviews/MarkerText.h"
#include "platform/gdi/DC.h"
#include "platform/sys/MessageBox.h"
#include "platform/ui/CommonDialogs.h"
#include "platform/ui/Print.h"

namespace {

using D = CMaterialUsageDlg;

// A layer's block is four cells wide, 4 * 75 = 300, so blocks start at x = 20, 320, 620.
constexpr int kLeft = 20, kBlock = 300, kCell = 75;
constexpr int kLayerTop = 55, kRow = 20;
constexpr int kSectionTop = 155;  // the first section's sizes row
constexpr const char* kDocumentName = "Pexa";
constexpr const char* kOpenFilter = "UST Rule File(*.ust)|*.ust||";
constexpr const char* kSaveFilter = "UST File (*.ust)|*.ust||";
// Both message texts are used as format strings with one string argument, the read error or the
// path.
constexpr int kReadFailedText = 40769, kSaveFailedText = 40770;

// The label texts of the four layer rows: label, field, label, field.
struct LayerRow {
  int label1, field1, label2, field2;
};
// The form and the printed page both walk this table, so a change here moves a field in both.
constexpr LayerRow kLayerRows[4] = {
    {40746, D::kFactor1, 40747, D::kText1},
    {40748, D::kText2, 40749, D::kFactor2},
    {40750, D::kText3, 40751, D::kText4},
    {40752, D::kText5, 40753, D::kText6},
};
constexpr int kSectionLabels[4] = {40754, 40755, 40756, 40757};

// Holds up to 63 characters; the largest float printed with "%.2f" needs 43, so the sheet's own
// values fit.
CString Format(const char* format, double value) {
  char text[64];
  std::snprintf(text, sizeof text, format, value);
  return text;
}
CString FormatInt(int32_t value) {
  char text[32];
  std::snprintf(text, sizeof text, "%d", value);
  return text;
}

// Returns a reference so that FormToSheet can assign through it. The two factors are numbers, not
// texts, and would fall into the default case, so callers sort them out first.
CString& LayerText(CUsageLayer& layer, int field) {
  switch (field) {
    case D::kName: return layer.name;
    case D::kText1: return layer.text1;
    case D::kText2: return layer.text2;
    case D::kText3: return layer.text3;
    case D::kText4: return layer.text4;
    case D::kText5: return layer.text5;
    default: return layer.text6;
  }
}

CString LayerValue(CUsageLayer& layer, int field) {
  if (field == D::kFactor1) return Format("%.2f", layer.factor1);
  if (field == D::kFactor2) return Format("%.2f", layer.factor2);
  return LayerText(layer, field);
}

// The default case is the usage; the count is the one value shown without decimals.
CString SectionValue(const CUsageSection& s, int field) {
  switch (field) {
    case D::kSizes: return s.sizes;
    case D::kWidth: return Format("%.2f", s.width);
    case D::kLength: return Format("%.2f", s.length);
    case D::kCount: return FormatInt(s.count);
    default: return Format("%.2f", s.usage);
  }
}

// The month and day are not padded with zeros: the fifth of March ends in "-3-5".
CString Today() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char text[32];
  std::snprintf(text, sizeof text, "%4d-%d-%d", local.tm_year + 1900, local.tm_mon + 1, local.tm_mday);
  return text;
}

// Reads the number at the start of the text and ignores the rest: "12.5 cm" gives 12.5, an empty
// or wordy text gives 0.
double Leading(const CString& text) { return std::atof(text.GetString()); }

}  // namespace

BEGIN_MESSAGE_MAP(CMaterialUsageDlg, CDialog)
  ON_BN_CLICKED(CMaterialUsageDlg::kUp, OnPageUp)
  ON_BN_CLICKED(CMaterialUsageDlg::kDown, OnPageDown)
  ON_BN_CLICKED(CMaterialUsageDlg::kOpen, OnOpenFile)
  ON_BN_CLICKED(CMaterialUsageDlg::kSave, OnSaveFile)
  ON_BN_CLICKED(CMaterialUsageDlg::kPrint, OnPrint)
  ON_BN_CLICKED(CMaterialUsageDlg::kCalculate, OnCalculate)
END_MESSAGE_MAP()

CMaterialUsageDlg::CMaterialUsageDlg(CUsageSheet* sheet, const CMarkerFile* file, CWnd* parent)
    : CDialog(kTemplate, parent), m_sheet(sheet), m_file(file) {}

// Each page is a pair: the group of kColumns neighbouring layers and the block of kRowsPerPage
// sections shown from each of them. With three columns and six rows, four layers of 7, 2, 0 and 1
// sections give (0,0), (0,1) and (1,0). The longest layer of a group decides its page count, and a
// group without sections adds no page.
std::vector<std::pair<int, int>> CMaterialUsageDlg::BuildPages(const CUsageSheet& sheet) {
  std::vector<std::pair<int, int>> pages;
  const int layers = static_cast<int>(sheet.layers.size());
  for (int g = 0; g * kColumns < layers; ++g) {
    size_t most = 0;
    for (int c = 0; c < kColumns && g * kColumns + c < layers; ++c)
      most = std::max(most, sheet.layers[static_cast<size_t>(g * kColumns + c)]->sections.size());
    // Rounds up, so 6 sections make one block of six rows and 7 make two.
    const int blocks = static_cast<int>((most + kRowsPerPage - 1) / kRowsPerPage);
    for (int k = 0; k < blocks; ++k) pages.emplace_back(g, k);
  }
  return pages;
}

BOOL CMaterialUsageDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  CreateDialogFont(m_font, 12);
  // Copied before Clear, as the sheet is about to be rebuilt from the marker; the copy is what
  // MergeTyped takes the user's entries from.
  m_backup = *m_sheet;
  if (m_file != nullptr) {
    m_sheet->Clear();
    m_sheet->BuildFromMarker(*m_file);
  }
  m_pages = BuildPages(*m_sheet);
  // Becomes -1 for a sheet without pages; the page buttons return early in that case.
  m_lastPage = static_cast<int>(m_pages.size()) - 1;
  CreateForm();
  m_page = 0;
  SetLabels();
  SetDlgItemText(TextEditId(kHeader4), MarkerText(40745));
  SetWindowText(MarkerText(40741));
  // Merged before ShowPage, which is what brings the merged entries onto the form.
  if (m_file != nullptr) m_sheet->MergeTyped(m_backup);
  ShowPage();
  CenterWindow();
  return TRUE;
}

// m_labels owns the label and keeps it alive with the dialog; the returned pointer is only
// borrowed. The id 0xFFFF is shared by all labels, so they cannot be found by id.
CStatic* CMaterialUsageDlg::AddLabel(int x0, int y0, int x1, int y1, const char* text, bool border) {
  auto label = std::make_unique<CStatic>();
  const CRect rect(x0, y0, x1, y1);
  // The static edge; the sunken style draws it where the window layer draws no edges of
  // its own on statics.
  const DWORD style = WS_CHILD | WS_VISIBLE | SS_CENTER | SS_CENTERIMAGE | (border ? SS_SUNKEN : 0);
  label->CreateEx(border ? WS_EX_STATICEDGE : 0, WC_STATIC, text, style, rect, this, 0xFFFF);
  if (m_font.GetSafeHandle() != nullptr) label->SetFont(&m_font);
  m_labels.push_back(std::move(label));
  return m_labels.back().get();
}

void CMaterialUsageDlg::AddCell(int x0, int y0, int x1, int y1, int id, DWORD style) {
  // The edit first: it lies above its cell.
  auto edit = std::make_unique<CEdit>();
  // One pixel smaller on each side, so the border of the label behind stays visible: a cell from
  // 20 to 120 holds an edit from 21 to 119.
  const CRect rect(x0 + 1, y0 + 1, x1 - 1, y1 - 1);
  edit->Create(WS_CHILD | WS_VISIBLE | WS_TABSTOP | ES_AUTOHSCROLL | style, rect, this, static_cast<UINT>(id));
  if (m_font.GetSafeHandle() != nullptr) edit->SetFont(&m_font);
  m_edits.push_back(std::move(edit));
  AddLabel(x0, y0, x1, y1, "");
}

void CMaterialUsageDlg::CreateForm() {
  // The window takes the client area of the form.
  CRect window, client;
  GetWindowRect(&window);
  GetClientRect(&client);
  // The difference between window and client size is the frame and caption, added back so that the
  // client area comes out at exactly the size wanted.
  const int frameW = window.Width() - client.Width(), frameH = window.Height() - client.Height();
  SetWindowPos(nullptr, 0, 0, kClientWidth + frameW, kClientHeight + frameH, SWP_NOMOVE | SWP_NOZORDER);

  AddLabel(20, 8, 920, 28, MarkerText(40741), false);
  // The header row.
  const int headerLabels[4] = {40742, 40743, 40744, 40745};
  // Each row gives the label's left edge, the edge shared with its field, and the field's right
  // edge. The last field ends at 790, where the date cell begins.
  const int xs[4][3] = {{20, 120, 220}, {220, 320, 420}, {420, 520, 620}, {620, 705, 790}};
  for (int i = 0; i < 4; ++i) {
    AddLabel(xs[i][0], 35, xs[i][1], 55, MarkerText(headerLabels[i]));
    AddCell(xs[i][1], 35, xs[i][2], 55, TextEditId(kHeader1 + i), i == 3 ? ES_READONLY : 0);
  }
  AddCell(790, 35, 920, 55, kDateId, ES_READONLY);
  for (int c = 0; c < kColumns; ++c) {
    const int bx = kLeft + kBlock * c;
    AddCell(bx, kLayerTop, bx + kBlock, kLayerTop + kRow, LayerEditId(c, kName));
    for (int r = 0; r < 4; ++r) {
      const int y = kLayerTop + kRow * (r + 1);
      AddLabel(bx, y, bx + kCell, y + kRow, MarkerText(kLayerRows[r].label1));
      AddCell(bx + kCell, y, bx + 2 * kCell, y + kRow, LayerEditId(c, kLayerRows[r].field1));
      AddLabel(bx + 2 * kCell, y, bx + 3 * kCell, y + kRow, MarkerText(kLayerRows[r].label2));
      AddCell(bx + 3 * kCell, y, bx + 4 * kCell, y + kRow, LayerEditId(c, kLayerRows[r].field2));
    }
    // The first section has its sizes at y = 155, heads at 175 and values at 195; the next ones
    // take 40 pixels each, with sizes at 215, 255 and so on. A sixth section ends at 415, where
    // the remarks start, so more rows need the lower part moved.
    for (int s = 0; s < kRowsPerPage; ++s) {
      // The first section has the column heads between its sizes and its values.
      const int y = s == 0 ? kSectionTop : kSectionTop + 60 + 40 * (s - 1);
      AddCell(bx, y, bx + kBlock, y + kRow, SectionEditId(c, s, kSizes));
      int values = y + kRow;
      if (s == 0) {
        for (int k = 0; k < 4; ++k)
          AddLabel(bx + k * kCell, values, bx + (k + 1) * kCell, values + kRow, MarkerText(kSectionLabels[k]));
        values += kRow;
      }
      // kWidth + k relies on the four value fields being numbered without gaps and in the order of
      // kSectionLabels.
      for (int k = 0; k < 4; ++k)
        AddCell(bx + k * kCell, values, bx + (k + 1) * kCell, values + kRow, SectionEditId(c, s, kWidth + k));
    }
  }
  const DWORD multi = ES_MULTILINE | ES_WANTRETURN | ES_AUTOVSCROLL | WS_VSCROLL;
  AddLabel(20, 415, 95, 515, MarkerText(40758));
  AddCell(95, 415, 470, 515, TextEditId(kRemark1), multi);
  AddLabel(470, 415, 545, 515, MarkerText(40759));
  AddCell(545, 415, 920, 515, TextEditId(kRemark2), multi);
  const int footerLabels[4] = {40760, 40761, 40762, 40763};
  const int fx[4][3] = {{20, 95, 245}, {245, 320, 470}, {470, 545, 695}, {695, 770, 920}};
  for (int i = 0; i < 4; ++i) {
    AddLabel(fx[i][0], 515, fx[i][1], 535, MarkerText(footerLabels[i]));
    AddCell(fx[i][1], 515, fx[i][2], 535, TextEditId(kFooter1 + i));
  }
  // The buttons of the template, moved into their row.
  const int buttons[7] = {kUp, kDown, kSave, kOpen, kPrint, kCalculate, IDCANCEL};
  for (int i = 0; i < 7; ++i)
    if (CWnd* button = GetDlgItem(buttons[i])) button->MoveWindow(70 + 120 * i, 550, 80, 25);
  // Of the section cells only the counts are typed into; the date and header 4 are shown.
  for (int c = 0; c < kColumns; ++c)
    for (int s = 0; s < kRowsPerPage; ++s)
      for (int f : {kSizes, kWidth, kLength, kUsage})
        if (CWnd* w = GetDlgItem(SectionEditId(c, s, f))) w->EnableWindow(FALSE);
  if (CWnd* w = GetDlgItem(TextEditId(kHeader4))) w->EnableWindow(FALSE);
  if (CWnd* w = GetDlgItem(kDateId)) w->EnableWindow(FALSE);
}

void CMaterialUsageDlg::SetLabels() {
  static constexpr DialogText kButtons[] = {
      {kUp, 40011}, {kDown, 40012}, {kSave, 40764}, {kOpen, 40765}, {kPrint, 40766}, {kCalculate, 40768}, {IDCANCEL, 40767},
  };
  for (const DialogText& b : kButtons) SetDlgItemText(b.id, MarkerText(b.number));
  if (m_font.GetSafeHandle() != nullptr)
    for (const DialogText& b : kButtons)
      if (CWnd* w = GetDlgItem(b.id)) w->SetFont(&m_font);
  // The date is filled in here only. ClearForm leaves it alone, so it stays through page changes.
  SetDlgItemText(kDateId, Today());
}

// Null when there is no such page or when the last group has fewer layers than columns. With three
// columns, column 0 of group 1 is layer 3. The pointer belongs to the sheet.
CUsageLayer* CMaterialUsageDlg::ShownLayer(int column) const {
  if (m_page < 0 || m_page >= static_cast<int>(m_pages.size())) return nullptr;
  const size_t index = static_cast<size_t>(m_pages[static_cast<size_t>(m_page)].first * kColumns + column);
  return index < m_sheet->layers.size() ? m_sheet->layers[index].get() : nullptr;
}

// Writes the controls into the layers of m_page, so it must run while m_page is still the page on
// display. The sheet-wide texts are stored even when there are no pages. Numbers are taken as
// displayed, with two decimals: 1.236 shown as "1.24" is stored as 1.24.
void CMaterialUsageDlg::FormToSheet() {
  for (int i = 0; i < CUsageSheet::kTexts; ++i) GetDlgItemText(TextEditId(i), m_sheet->texts[i]);
  if (m_page < 0 || m_page >= static_cast<int>(m_pages.size())) return;
  const int block = m_pages[static_cast<size_t>(m_page)].second;
  for (int c = 0; c < kColumns; ++c) {
    CUsageLayer* layer = ShownLayer(c);
    if (layer == nullptr) continue;
    CString text;
    for (int f = kName; f < kLayerFields; ++f) {
      GetDlgItemText(LayerEditId(c, f), text);
      // The factors are parsed to numbers here, because LayerText has no place for them.
      if (f == kFactor1) layer->factor1 = static_cast<float>(Leading(text));
      else if (f == kFactor2) layer->factor2 = static_cast<float>(Leading(text));
      else LayerText(*layer, f) = text;
    }
    for (int s = 0; s < kRowsPerPage; ++s) {
      const size_t index = static_cast<size_t>(block * kRowsPerPage + s);
      // Rows past the layer's last section have no record behind them, and their cells are not
      // read.
      if (index >= layer->sections.size()) break;
      CUsageSection& section = *layer->sections[index];
      GetDlgItemText(SectionEditId(c, s, kSizes), section.sizes);
      GetDlgItemText(SectionEditId(c, s, kWidth), text);
      section.width = static_cast<float>(Leading(text));
      GetDlgItemText(SectionEditId(c, s, kLength), text);
      section.length = static_cast<float>(Leading(text));
      // A usage cell that was left blank is stored as 0.
      GetDlgItemText(SectionEditId(c, s, kUsage), text);
      section.usage = static_cast<float>(Leading(text));
      GetDlgItemText(SectionEditId(c, s, kCount), text);
      section.count = std::atoi(text.GetString());
    }
  }
}

// Needed before ShowPage, which skips missing layers and sections; without it their cells would
// still show the previous page. Header 4 keeps its fixed caption.
void CMaterialUsageDlg::ClearForm() {
  for (int i = 0; i < CUsageSheet::kTexts; ++i)
    if (i != kHeader4) SetDlgItemText(TextEditId(i), "");
  for (int c = 0; c < kColumns; ++c) {
    for (int f = kName; f < kLayerFields; ++f) SetDlgItemText(LayerEditId(c, f), "");
    for (int s = 0; s < kRowsPerPage; ++s)
      for (int f = kSizes; f < kSectionFields; ++f) SetDlgItemText(SectionEditId(c, s, f), "");
  }
}

// Fills only cells that have data, and expects the rest to be empty already. The sheet-wide texts
// appear even when there is no page to show.
void CMaterialUsageDlg::ShowPage() {
  for (int i : {0, 1, 2, int{kRemark1}, int{kRemark2}, kFooter1 + 0, kFooter1 + 1, kFooter1 + 2, kFooter1 + 3})
    SetDlgItemText(TextEditId(i), m_sheet->texts[i]);
  // Header 4 shows a fixed caption from the text table, whatever the sheet holds for it.
  SetDlgItemText(TextEditId(kHeader4), MarkerText(40745));
  if (m_page < 0 || m_page >= static_cast<int>(m_pages.size())) return;
  const int block = m_pages[static_cast<size_t>(m_page)].second;
  for (int c = 0; c < kColumns; ++c) {
    CUsageLayer* layer = ShownLayer(c);
    if (layer == nullptr) continue;
    for (int f = kName; f < kLayerFields; ++f) SetDlgItemText(LayerEditId(c, f), LayerValue(*layer, f));
    for (int s = 0; s < kRowsPerPage; ++s) {
      const size_t index = static_cast<size_t>(block * kRowsPerPage + s);
      if (index >= layer->sections.size()) break;
      for (int f = kSizes; f < kSectionFields; ++f)
        SetDlgItemText(SectionEditId(c, s, f), SectionValue(*layer->sections[index], f));
    }
  }
}

void CMaterialUsageDlg::OnPageUp() {
  if (m_pages.empty()) return;
  // Stored first, under the old page number, then cleared; changing m_page before this would write
  // the entries into another page's layers. On the first page the same page is simply shown again.
  FormToSheet();
  ClearForm();
  if (m_page > 0) --m_page;
  ShowPage();
}

void CMaterialUsageDlg::OnPageDown() {
  if (m_pages.empty()) return;
  FormToSheet();
  ClearForm();
  // Stays on the last page instead of wrapping round.
  if (m_page < m_lastPage) ++m_page;
  ShowPage();
}

// Works on the controls of the shown page alone, so factors and counts just typed take part at
// once. The results reach the sheet with the next FormToSheet; other pages keep their stored
// usages.
void CMaterialUsageDlg::OnCalculate() {
  if (m_pages.empty()) return;
  CString text;
  for (int c = 0; c < kColumns; ++c) {
    GetDlgItemText(LayerEditId(c, kFactor1), text);
    const double f1 = Leading(text);
    GetDlgItemText(LayerEditId(c, kFactor2), text);
    const double f2 = Leading(text);
    for (int s = 0; s < kRowsPerPage; ++s) {
      GetDlgItemText(SectionEditId(c, s, kWidth), text);
      const double width = Leading(text);
      GetDlgItemText(SectionEditId(c, s, kLength), text);
      const double length = Leading(text);
      GetDlgItemText(SectionEditId(c, s, kCount), text);
      const double count = Leading(text);
      double usage = 0;
      const bool shown = CUsageSheet::Usage(length, width, f1, f2, count, &usage);
      // When Usage reports no result the cell is emptied, so an earlier figure does not linger.
      SetDlgItemText(SectionEditId(c, s, kUsage), shown ? Format("%.2f", usage) : CString());
    }
  }
}

void CMaterialUsageDlg::OnOpenFile() {
  CFileDialog dlg(TRUE, "ust", nullptr, OFN_HIDEREADONLY | OFN_FILEMUSTEXIST, kOpenFilter, this);
  if (dlg.DoModal() != IDOK) return;
  const CString path = dlg.GetPathName();
  // A file that cannot be opened for reading ends the command here without a message; the message
  // below is for files that Load rejects.
  if (!std::ifstream(path.GetString(), std::ios::binary).good()) return;
  // Read apart: a damaged file is refused and the sheet on the form, with what was
  // typed into it, stays as it was.
  CUsageSheet read;
  std::string error;
  if (read.Load(path.GetString(), &error) != 0) {
    CString message;
    message.Format(MarkerText(kReadFailedText).GetString(), error.c_str());
    AfxMessageBox(message);
    return;
  }
  *m_sheet = read;
  // The old pairs index the replaced sheet, so the pages are rebuilt before anything is shown, and
  // the display starts again at the first page.
  m_pages = BuildPages(*m_sheet);
  m_lastPage = static_cast<int>(m_pages.size()) - 1;
  ClearForm();
  m_page = 0;
  ShowPage();
}

void CMaterialUsageDlg::OnSaveFile() {
  // Runs before the file chooser, so the sheet takes the typed entries even when the chooser is
  // cancelled.
  FormToSheet();
  CFileDialog dlg(FALSE, "ust", nullptr, OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT, kSaveFilter, this);
  if (dlg.DoModal() != IDOK) return;
  const CString path = dlg.GetPathName();
  // Result 2 is the one reported to the user, with the chosen path in the message.
  if (m_sheet->Save(path.GetString()) == 2) {
    CString message;
    message.Format(MarkerText(kSaveFailedText).GetString(), path.GetString());
    AfxMessageBox(message);
  }
}

// Closing this way keeps the entries: they go into the caller's sheet, and m_backup is not put
// back.
void CMaterialUsageDlg::OnCancel() {
  FormToSheet();
  CDialog::OnCancel();
}

void CMaterialUsageDlg::OnPrint() {
  FormToSheet();
  CPrintDialog chooser(FALSE, PD_ALLPAGES | PD_USEDEVMODECOPIES | PD_NOPAGENUMS | PD_HIDEPRINTTOFILE | PD_NOSELECTION,
                       this);
  // Makes the dialog create a device context for the chosen printer. It then belongs to this
  // method, which deletes it after printing.
  chooser.m_pd.Flags |= PD_RETURNDC;
  if (chooser.DoModal() != IDOK) return;
  HDC handle = chooser.GetPrinterDC();
  CDC* dc = CDC::FromHandle(handle);
  if (dc == nullptr) return;
  PrintPages(*dc);
  DeleteDC(handle);
}

void CMaterialUsageDlg::MakePrintFont(CFont& font, int height) {
  // The negative height asks for the character height without the font's internal leading, so
  // kPrintFontHeight measures the letters themselves.
  font.CreateFont(-height, 0, 0, 0, 400, 0, 0, 0, 0, OUT_STROKE_PRECIS, CLIP_STROKE_PRECIS, DRAFT_QUALITY,
                  VARIABLE_PITCH, nullptr);
}

// Prints every page as one document and returns whether all of it was accepted. A page that fails
// to start or end stops the loop, and the document is then aborted instead of ended.
bool CMaterialUsageDlg::PrintPages(CDC& dc) {
  if (dc.StartDoc(kDocumentName) <= 0) return false;
  const int bkMode = dc.SetBkMode(TRANSPARENT);
  dc.SetTextColor(0);
  CFont font;
  MakePrintFont(font, kPrintFontHeight);
  CFont* keptFont = dc.SelectObject(&font);
  CPen pen;
  pen.CreatePen(PS_SOLID, 1, GetSysColor(COLOR_BTNTEXT));
  CPen* keptPen = dc.SelectObject(&pen);
  const int width = dc.GetDeviceCaps(HORZRES), height = dc.GetDeviceCaps(VERTRES);
  // The paper is divided into 12 columns and 25 rows after keeping back 50 and 30 units. At 2400 x
  // 3300 a cell is 195 x 130, and the grid starts at (30, 25), which shares the remainder between
  // opposite margins.
  const int cw = (width - 50) / 12, rh = (height - 30) / 25;
  const int grid[4] = {(width - 12 * cw) / 2, (height - 25 * rh) / 2, cw, rh};
  const int pages = static_cast<int>(m_pages.size());
  bool ok = true;
  for (int i = 0; ok && i < pages; ++i) {
    // Starts with the page on display and wraps round: with index 1 of four pages shown, the order
    // is 1, 2, 3, 0.
    const int page = (m_page + i) % pages;
    ok = dc.StartPage() > 0;
    if (!ok) break;
    DrawPage(dc, page, grid);
    ok = dc.EndPage() > 0;
  }
  // The old pen and font go back before the local ones are destroyed, since a GDI object must not
  // be deleted while it is selected.
  dc.SelectObject(keptPen);
  dc.SelectObject(keptFont);
  dc.SetBkMode(bkMode);
  if (ok) ok = dc.EndDoc() > 0;
  else dc.AbortDoc();
  return ok;
}

// Draws one entry of m_pages, so page must be a valid index there. Rows 0 and 1 hold the title and
// header, 2 to 19 the layers, 20 to 22 the remarks, 23 the footer and 24 the page number.
void CMaterialUsageDlg::DrawPage(CDC& dc, int page, const int grid[4]) {
  const int x0 = grid[0], y0 = grid[1], cw = grid[2], rh = grid[3];
  // Columns c0..c1 of row r.
  auto cell = [&](int row, int c0, int c1, const CString& text, UINT format = DT_CENTER | DT_VCENTER | DT_SINGLELINE,
                  bool outline = true, int rows = 1) {
    // The last column is included, hence c1 + 1; neighbouring cells compute the same edge and so
    // share one line.
    CRect rect(x0 + c0 * cw, y0 + row * rh, x0 + (c1 + 1) * cw, y0 + (row + rows) * rh);
    if (outline) {
      dc.MoveTo(rect.left, rect.top);
      dc.LineTo(rect.right, rect.top);
      dc.LineTo(rect.right, rect.bottom);
      dc.LineTo(rect.left, rect.bottom);
      dc.LineTo(rect.left, rect.top);
    }
    // An empty cell still has its outline, drawn above.
    if (text.IsEmpty()) return;
    // The sheet's font is sized for a fine printer; on a coarser one a text wider
    // than its cell would lose its first and last characters ("150.00" read "50.0"),
    // so such a text alone is printed smaller, to fit.
    const int room = rect.Width() * 9 / 10;
    const int wide = dc.GetTextExtent(text).cx;
    // A cell with no room at all keeps the normal font, as scaling to it would give no usable
    // height.
    if (wide <= room || room <= 0) {
      dc.DrawText(text, &rect, format);
      return;
    }
    CFont smaller;
    // The height shrinks in proportion, so a text twice as wide as its room gets half the height,
    // but not less than 8.
    MakePrintFont(smaller, std::max(8, kPrintFontHeight * room / wide));
    CFont* kept = dc.SelectObject(&smaller);
    dc.DrawText(text, &rect, format);
    dc.SelectObject(kept);
  };
  const CString* texts = m_sheet->texts;
  cell(0, 0, 11, MarkerText(40741), DT_CENTER | DT_VCENTER | DT_SINGLELINE, false);
  cell(1, 0, 0, MarkerText(40742));
  cell(1, 1, 2, texts[0]);
  cell(1, 3, 3, MarkerText(40743));
  cell(1, 4, 4, texts[1]);
  cell(1, 5, 5, MarkerText(40744));
  cell(1, 6, 7, texts[2]);
  cell(1, 8, 8, MarkerText(40745));
  // The sheet's own text is preferred; the caption fills in when it is empty.
  cell(1, 9, 9, texts[3].IsEmpty() ? MarkerText(40745) : texts[3]);
  cell(1, 10, 11, Today());
  const auto [group, block] = m_pages[static_cast<size_t>(page)];
  for (int c = 0; c < kColumns; ++c) {
    const size_t index = static_cast<size_t>(group * kColumns + c);
    // A missing layer leaves its four columns blank without outlines, while a missing section
    // below still gets empty cells.
    if (index >= m_sheet->layers.size()) continue;
    CUsageLayer& layer = *m_sheet->layers[index];
    // Each layer takes four grid columns, the third one 8 to 11, so the 12-column grid is full
    // with three.
    const int b = 4 * c;
    cell(2, b, b + 3, layer.name);
    for (int r = 0; r < 4; ++r) {
      cell(3 + r, b, b, MarkerText(kLayerRows[r].label1));
      cell(3 + r, b + 1, b + 1, LayerValue(layer, kLayerRows[r].field1));
      cell(3 + r, b + 2, b + 2, MarkerText(kLayerRows[r].label2));
      cell(3 + r, b + 3, b + 3, LayerValue(layer, kLayerRows[r].field2));
    }
    for (int k = 0; k < 4; ++k) cell(8, b + k, b + k, MarkerText(kSectionLabels[k]));
    for (int s = 0; s < kRowsPerPage; ++s) {
      const size_t si = static_cast<size_t>(block * kRowsPerPage + s);
      // The first section uses rows 7 and 9 with the column heads in row 8 between them. Later
      // ones take two rows each: 10 and 11, 12 and 13, up to 18 and 19 for the sixth, just above
      // the remarks.
      const int sizesRow = s == 0 ? 7 : 8 + 2 * s;
      const int valuesRow = s == 0 ? 9 : sizesRow + 1;
      const CUsageSection* section = si < layer.sections.size() ? layer.sections[si].get() : nullptr;
      cell(sizesRow, b, b + 3, section ? section->sizes : CString());
      for (int k = 0; k < 4; ++k) cell(valuesRow, b + k, b + k, section ? SectionValue(*section, kWidth + k) : CString());
    }
  }
  const UINT wrapped = DT_LEFT | DT_TOP | DT_WORDBREAK;
  cell(20, 0, 0, MarkerText(40758), DT_CENTER | DT_VCENTER | DT_SINGLELINE, true, 3);
  cell(20, 1, 5, texts[kRemark1], wrapped, true, 3);
  cell(20, 6, 6, MarkerText(40759), DT_CENTER | DT_VCENTER | DT_SINGLELINE, true, 3);
  cell(20, 7, 11, texts[kRemark2], wrapped, true, 3);
  const int footerLabels[4] = {40760, 40761, 40762, 40763};
  // For each footer field: the label's column, then the first and last column of its value.
  const int fc[4][3] = {{0, 1, 2}, {3, 4, 5}, {6, 7, 8}, {9, 10, 11}};
  for (int i = 0; i < 4; ++i) {
    cell(23, fc[i][0], fc[i][0], MarkerText(footerLabels[i]));
    cell(23, fc[i][1], fc[i][2], texts[kFooter1 + i]);
  }
  char number[32];
  // The number is the page's place in the sheet, not in the print run, so a run started from the
  // second of four pages begins with "2/4".
  std::snprintf(number, sizeof number, "%d/%d", page + 1, static_cast<int>(m_pages.size()));
  cell(24, 11, 11, number, DT_LEFT | DT_BOTTOM | DT_SINGLELINE, false);
}
