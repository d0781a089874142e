/*
 * Runs the dialog in which stripe and plaid match points are set on the pieces of the marker's
 * styles, and solves them when OK is pressed. Choosing a style or fabric selects the match table
 * of that pair and loads its pieces, turned by their angle for the fabric; they must be turned
 * back before another list is loaded or the solving starts. The radios and offset fields are read
 * into the work area, which gets the pieces the user presses in the strip. Because the strip shows
 * copies, marks and cleared points are carried across by hand. OK solves the fabrics that have a
 * grid before it writes any result, so a conflict leaves the grid points as they were and the
 * dialog open.
 */
#include "markersetup/PlaidMatchDlg.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <string>

#include "base/BoundBox.h"
#include "marker/LayerParts.h"
#include "marker/MarkerFile.h"
#include "marker/MarkerLayer.h"
#include "marker/MarkerStyle.h"
#include "marker/PieceValues.h"
#include "marker/StylePiece.h"
#include "markerdialogs/DialogFont.h"
#include "markersetup/FabricRecord.h"
#include "markersetup/FabricTableDlg.h"
#include "markersetup/MatchTable.h"
#include "markersetup/SizeShowDlg.h"
#include "markersetup/StripeSolver.h"
#include "markerviews/MarkerGlobals.h"
#include "markerviews/MarkerText.h"
#include "platform/sys/MessageBox.h"
#include "platform/ui/ToolBar.h"

namespace {

constexpr float kTurnLimit = 1.0f;  // degrees: smaller per-fabric angles are never turned

// The tip of each tool bar command.
struct CommandTip {
  int command, text;
};
constexpr CommandTip kTips[] = {
    {CPlaidMatchDlg::kCmdZoomBox, 40928},       {CPlaidMatchDlg::kCmdZoomOut, 40929},
    {CPlaidMatchDlg::kCmdFit, 40935},           {CPlaidMatchDlg::kCmdRedrawAll, 40920},
    {CPlaidMatchDlg::kCmdEmptyArea, 40936},     {CPlaidMatchDlg::kCmdAllPieces, 40937},
    {CPlaidMatchDlg::kCmdClearPoints, 40206},   {CPlaidMatchDlg::kCmdRedraw, 948},
    {CPlaidMatchDlg::kCmdFabricTable, 40007},   {CPlaidMatchDlg::kCmdSaveFabric, 40204},
    {CPlaidMatchDlg::kCmdOpenFabric, 40008},    {CPlaidMatchDlg::kCmdSizes, 40202},
    {CPlaidMatchDlg::kCmdPreviousPage, 40938},  {CPlaidMatchDlg::kCmdNextPage, 40939},
};

// The hint texts by code; code 2 depends on the action and the direction.
constexpr int kHintTexts[] = {40216, 40217, 40218, 40219, 40220, 40221, 40222,
                              40227, 40223, 40224, 40225, 40226, 40228, 40229};

// A fabric counts as having a grid when at least one of its two spacing counts is above zero. The
// matching pass skips the others both when solving and when writing results, and the two loops
// must use the same test.
bool HasGridCells(const CMarkerLayer& layer) {
  return layer.GetRules().GetSpacingCount() > 0 || layer.GetRules().GetSpacingCount2() > 0;
}

// Group 0 gives flag 1, a positive group gives 0 and a negative one gives -1, so groups {3, -1}
// become flags {0, -1}.
int16_t FabricFlagOf(int16_t group) { return group == 0 ? 1 : group > 0 ? 0 : -1; }

// A match point for a grid point of a piece: its groups, offsets and the fabric flags
// its groups give.
std::unique_ptr<CMatchPoint> MatchPointOf(const CStylePiece& piece, int index, const CGridPoint& g) {
  auto m = std::make_unique<CMatchPoint>();
  m->m_pieceNumber = piece.GetPieceNumber();
  m->m_sizeNumber = piece.GetSizeNumber();
  // The index ties the match point to its grid point: 0 is the piece's main point and n is entry n
  // - 1 of its extra point list. BuildMatchTables numbers them this way and the matching pass
  // relies on it to find the grid point again.
  m->m_index = index;
  FPoint at, offsets;
  int16_t numbers[2] = {-1, -1};
  g.GetAll(&at, &offsets, numbers);
  for (int d = 0; d < 2; ++d) {
    m->m_group[d] = numbers[d];
    m->m_fabricFlag[d] = FabricFlagOf(numbers[d]);
  }
  m->m_offset[0] = offsets.x;
  m->m_offset[1] = offsets.y;
  return m;
}

// Each row is a group box followed by its radios, padded with zeros that EnableGroups skips.
const int kGroups[][5] = {
    // group box, then its radios (0 ends)
    {CPlaidMatchDlg::kModeGroup, CPlaidMatchDlg::kSinglePiece, CPlaidMatchDlg::kPieceToPiece, 0, 0},
    {CPlaidMatchDlg::kDirectionGroup, CPlaidMatchDlg::kFirstDirection, CPlaidMatchDlg::kSecondDirection, 0, 0},
    {CPlaidMatchDlg::kPointGroup, CPlaidMatchDlg::kIntersection, CPlaidMatchDlg::kMidpoint, CPlaidMatchDlg::kEndPoint,
     0},
};
// These are row indexes into kGroups, so the order here must follow the order of the rows there.
enum { kModeRow, kDirectionRow, kPointRow };

}  // namespace

// Sets up two flags per size, where entry i stands for size number i + 1. In both vectors 2 means
// that no listed piece has the size; otherwise controlled is 1, and shown is 1 for a single size
// and 0 for the rest. With four sizes and listed pieces of sizes 2, 2 and 3, shown becomes {2, 0,
// 1, 2} and controlled {2, 1, 1, 2}.
void InitialSizeFlags(const CStylePieceList& pieces, int sizeCount, std::vector<int>* shown,
                      std::vector<int>* controlled) {
  // A negative size count is taken as zero, so both vectors come out empty and the range tests
  // below reject every size number.
  shown->assign(static_cast<size_t>(std::max(sizeCount, 0)), 2);
  controlled->assign(shown->size(), 2);
  // The sizes in the order each first occurs, with their piece counts.
  std::vector<std::pair<int32_t, int>> groups;
  int listed = 0;
  for (int i = 0; i < pieces.GetCount(); ++i) {
    const CStylePiece* p = pieces.GetAt(i);
    if (p == nullptr) continue;
    ++listed;
    auto it = std::find_if(groups.begin(), groups.end(), [&](const auto& g) { return g.first == p->GetSizeNumber(); });
    if (it == groups.end()) groups.emplace_back(p->GetSizeNumber(), 1);
    else ++it->second;
  }
  int32_t showing = 0;
  for (const auto& g : groups) {
    // Size numbers outside 1 to sizeCount have no entry in the vectors and are passed over.
    if (g.first < 1 || g.first > sizeCount) continue;
    (*controlled)[static_cast<size_t>(g.first - 1)] = 1;
    (*shown)[static_cast<size_t>(g.first - 1)] = 0;
    // This holds only when all listed pieces share one size, since its count must equal the whole
    // list.
    if (showing == 0 && g.second == listed) showing = g.first;
  }
  // With mixed sizes, the size that first occurs last in the list is the one shown. It may be out
  // of range, hence the test before it is used as an index.
  if (showing == 0 && !groups.empty()) showing = groups.back().first;
  if (showing >= 1 && showing <= sizeCount) (*shown)[static_cast<size_t>(showing - 1)] = 1;
}

// Cuts the folder at the last slash of either kind, then everything from the first dot, so
// "C:\work\shirt.v2.dat" gives "shirt". The folder has to go first, or a dot in a folder name
// would end the title too early. A null path gives an empty title.
CString StyleFileTitle(const char* path) {
  std::string s = path != nullptr ? path : "";
  const size_t slash = s.find_last_of("\\/");
  if (slash != std::string::npos) s = s.substr(slash + 1);
  const size_t dot = s.find('.');
  if (dot != std::string::npos) s = s.substr(0, dot);
  return CString(s.c_str());
}

// ---- the strip

BEGIN_MESSAGE_MAP(CPlaidMatchStrip, CPieceStrip)
  ON_WM_LBUTTONDOWN()
END_MESSAGE_MAP()

void CPlaidMatchStrip::OnLButtonDown(UINT, CPoint point) {
  if (m_dlg != nullptr) m_dlg->StripPress(point);
}

// ---- the dialog

BEGIN_MESSAGE_MAP(CPlaidMatchDlg, CDialog)
  ON_CBN_SELCHANGE(CPlaidMatchDlg::kStyleCombo, OnStyleChosen)
  ON_CBN_SELCHANGE(CPlaidMatchDlg::kFabricCombo, OnFabricChosen)
  ON_COMMAND_RANGE(CPlaidMatchDlg::kStripeMatching, CPlaidMatchDlg::kDeletePoint, OnActionRadio)
  ON_COMMAND_RANGE(CPlaidMatchDlg::kSinglePiece, CPlaidMatchDlg::kPieceToPiece, OnModeRadio)
  ON_COMMAND_RANGE(CPlaidMatchDlg::kIntersection, CPlaidMatchDlg::kEndPoint, OnPointRadio)
  ON_COMMAND_RANGE(CPlaidMatchDlg::kFirstDirection, CPlaidMatchDlg::kSecondDirection, OnDirectionRadio)
  ON_BN_CLICKED(CPlaidMatchDlg::kOffsetCheck, OnOffsetChanged)
  ON_EN_KILLFOCUS(CPlaidMatchDlg::kOffsetEdit1, OnOffsetChanged)
  ON_EN_KILLFOCUS(CPlaidMatchDlg::kOffsetEdit2, OnOffsetChanged)
  ON_COMMAND_RANGE(CPlaidMatchDlg::kCmdOpenFabric, CPlaidMatchDlg::kCmdFabricTable, OnToolCommand)
  ON_COMMAND_RANGE(CPlaidMatchDlg::kCmdClearPoints, CPlaidMatchDlg::kCmdClearPoints, OnToolCommand)
  ON_COMMAND_RANGE(CPlaidMatchDlg::kCmdFit, CPlaidMatchDlg::kCmdFit, OnToolCommand)
  ON_UPDATE_COMMAND_UI(CPlaidMatchDlg::kCmdPreviousPage, OnUpdatePreviousPage)
  ON_UPDATE_COMMAND_UI(CPlaidMatchDlg::kCmdNextPage, OnUpdateNextPage)
  ON_NOTIFY_EX_RANGE(TTN_NEEDTEXTA, 0, 0xFFFF, OnNeedTip)
  ON_NOTIFY_EX_RANGE(TTN_NEEDTEXTW, 0, 0xFFFF, OnNeedTip)
  ON_WM_LBUTTONDOWN()
END_MESSAGE_MAP()

CPlaidMatchDlg::CPlaidMatchDlg(CWnd* parent) : CDialog(IDD, parent) {
  // The strip and the work area call back into the dialog through these pointers, so they are set
  // before either control is attached to a window.
  m_strip.m_dlg = this;
  m_workArea.m_host = this;
}

CPlaidMatchDlg::~CPlaidMatchDlg() { FreeStyles(); }

void CPlaidMatchDlg::AddStyle(std::unique_ptr<CMarkerStyle> style) { m_styles.push_back(std::move(style)); }

// Everything that points at pieces or tables is let go before the tables and styles are destroyed:
// the work area's contents, both table pointers, the piece list and the turn centres, which are
// keyed by piece address. Keep the styles last.
void CPlaidMatchDlg::FreeStyles() {
  m_workArea.Reset();
  m_workArea.m_matchTable = nullptr;
  m_matchTable = nullptr;
  m_pieces.RemoveAll();
  m_strip.FreePieces();
  m_turnCentres.clear();
  m_tables.clear();
  m_styles.clear();
}

// Gives null both for an index out of range and for a style slot that is itself empty, so callers
// have to test the result.
CMarkerStyle* CPlaidMatchDlg::CurrentStyle() const {
  return m_styleIndex >= 0 && m_styleIndex < GetStyleCount() ? m_styles[static_cast<size_t>(m_styleIndex)].get()
                                                             : nullptr;
}

// The index counts the used layers and equals the row in the fabric combo. It is not the layer
// number: the second row may well be layer 4. Marks, grid points, angles and match tables go by
// the number, which GetFabricNumber gives.
CMarkerLayer* CPlaidMatchDlg::LayerOfFabric(int fabricIndex) const {
  const CMarkerFile* marker = GetMarkerFile();
  return marker != nullptr && fabricIndex >= 0 ? marker->GetUsedLayer(fabricIndex) : nullptr;
}

// Returns 0 when no fabric is selected or there is no marker. LoadPieces takes 0 as an old number
// to mean that nothing is turned, and as a new number to mean that nothing is to be loaded.
int CPlaidMatchDlg::GetFabricNumber() const {
  const CMarkerLayer* layer = LayerOfFabric(m_fabricIndex);
  return layer != nullptr ? layer->GetLayerNumber() : 0;
}

CMatchTable* CPlaidMatchDlg::FindMatchTable(int32_t layerNumber, int32_t styleNumber) const {
  for (const auto& t : m_tables)
    if (t->m_layerNumber == layerNumber && t->m_styleNumber == styleNumber) return t.get();
  return nullptr;
}

// ---- opening

BOOL CPlaidMatchDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  const DialogText texts[] = {
      {kActionGroup, 40185},    {kStripeMatching, 40184}, {kPlaidMatching, 40207},  {kToPiece, 40208},
      {kDeletePoint, 40214},    {kMovePiece, 40205},      {kModeGroup, 40186},      {kSinglePiece, 40209},
      {kPieceToPiece, 40210},   {kDirectionGroup, 40181}, {kFirstDirection, 40182}, {kSecondDirection, 40183},
      {kPointGroup, 40187},     {kIntersection, 40211},   {kMidpoint, 40212},       {kEndPoint, 40213},
      {kOffsetCheck, 40215},    {kOffsetLabel1, 40482},   {kOffsetLabel2, 40483},   {IDOK, 901},
      {IDCANCEL, 905}};
  // The controls have to be attached before anything is added to the combos or set on the strip
  // and the work area, as those calls need their windows.
  m_styleCombo.SubclassDlgItem(kStyleCombo, this);
  m_fabricCombo.SubclassDlgItem(kFabricCombo, this);
  m_strip.SubclassDlgItem(kStrip, this);
  m_workArea.SubclassDlgItem(kWorkArea, this);
  SetUpDialogTexts(*this, m_font, kFontHeight, kCaption, texts, std::size(texts));
  SetDlgItemText(kOffsetEdit1, "0");
  SetDlgItemText(kOffsetEdit2, "0");
  if (CWnd* hidden = GetDlgItem(kToPiece)) hidden->ShowWindow(SW_HIDE);

  // The styles by their pattern files, a missing one by its place.
  for (int i = 0; i < GetStyleCount(); ++i) {
    CString name;
    if (const CMarkerStyle* style = GetStyle(i)) name = StyleFileTitle(style->GetFilePath());
    else name.Format("%s%d", MarkerText(kTextNoStyleName).GetString(), i + 1);
    m_styleCombo.AddString(name.GetString());
  }
  FillFabricCombo();
  const CMarkerFile* marker = GetMarkerFile();
  m_firstFabricNumber = marker != nullptr && marker->GetUsedLayer(0) != nullptr ? marker->GetUsedLayerNumber(0) : 0;
  // Setting a combo's selection from code sends no change message, so the indexes are set here by
  // hand and the tables are built and selected directly.
  m_styleCombo.SetCurSel(0);
  m_fabricCombo.SetCurSel(0);
  m_styleIndex = 0;
  m_fabricIndex = 0;
  BuildMatchTables();
  SelectMatchTable();

  CenterWindow();
  // The radios get their starting state before ApplySettings and EnableGroups, which read the
  // action, mode, point kind and direction back from the buttons.
  CheckRadioButton(kStripeMatching, kDeletePoint, kStripeMatching);
  CheckRadioButton(kSinglePiece, kPieceToPiece, kSinglePiece);
  CheckRadioButton(kIntersection, kEndPoint, kEndPoint);
  CheckRadioButton(kFirstDirection, kSecondDirection, kFirstDirection);
  m_workArea.m_layer = LayerOfFabric(0);
  m_workArea.SetLayerNumber(m_firstFabricNumber);
  m_strip.SetLayerNumber(m_firstFabricNumber);

  ApplySettings();
  EnableGroups();
  // The old number 0 tells LoadPieces that no pieces are turned yet.
  LoadPieces(0, m_firstFabricNumber);
  m_workArea.ZoomToExtents();
  CreateToolBar();
  return TRUE;
}

// Rows are added in used-layer order without gaps, because the row number serves as the index for
// LayerOfFabric. The earlier selection is kept by row and pulled in when the list has become
// shorter: row 3 of a list that now has two entries becomes row 1. On the first call nothing is
// selected, and OnInitDialog picks row 0 itself.
void CPlaidMatchDlg::FillFabricCombo() {
  const int old = m_fabricCombo.GetCurSel();
  m_fabricCombo.ResetContent();
  if (const CMarkerFile* marker = GetMarkerFile()) {
    for (int i = 0; const CMarkerLayer* layer = marker->GetUsedLayer(i); ++i) {
      CString name;
      layer->GetName(name);
      m_fabricCombo.AddString(name.GetString());
    }
  }
  if (old >= 0 && m_fabricCombo.GetCount() > 0) m_fabricCombo.SetCurSel(std::min(old, m_fabricCombo.GetCount() - 1));
}

// Makes one table for each pair of used fabric and style, filled from the active grid points the
// pieces already carry, so that earlier work can be carried on. Clearing the tables invalidates
// m_matchTable and the work area's pointer to it, so SelectMatchTable has to follow.
void CPlaidMatchDlg::BuildMatchTables() {
  m_tables.clear();
  const CMarkerFile* marker = GetMarkerFile();
  if (marker == nullptr) return;
  for (int i = 0; const CMarkerLayer* layer = marker->GetUsedLayer(i); ++i) {
    const int32_t number = layer->GetLayerNumber();
    for (const auto& style : m_styles) {
      if (style == nullptr) continue;
      auto table = std::make_unique<CMatchTable>();
      table->m_layerNumber = number;
      table->m_styleNumber = style->GetStyleNumber();
      for (int k = 0; k < style->GetPieceCount(); ++k) {
        const CStylePiece* piece = style->GetPiece(k);
        if (piece == nullptr) continue;
        CMatchPointList* list = table->GetPointList(piece->GetPieceNumber(), piece->GetSizeNumber());
        CGridPoint main;
        if (piece->GetLayerMainGridPoint(number, &main) == 0 && main.IsActive())
          list->Add(MatchPointOf(*piece, 0, main));
        if (const CGridPointList* extras = piece->GetLayerGridPointList(number))
          for (int e = 0; e < extras->GetSize(); ++e)
            if (const CGridPoint* g = extras->GetAt(e); g != nullptr && g->IsActive())
              list->Add(MatchPointOf(*piece, e + 1, *g));
      }
      m_tables.push_back(std::move(table));
    }
  }
}

// Points the dialog and the work area at the table of the current fabric and style, making an
// empty one if the pair has none. It reads m_fabricIndex and m_styleIndex, so it has to run after
// they change. The tables are held by pointer, so adding one doesn't move those already in use.
void CPlaidMatchDlg::SelectMatchTable() {
  const int32_t fabric = GetFabricNumber();
  const CMarkerStyle* style = CurrentStyle();
  const int32_t styleNumber = style != nullptr ? style->GetStyleNumber() : 0;
  CMatchTable* table = FindMatchTable(fabric, styleNumber);
  if (table == nullptr) {
    auto made = std::make_unique<CMatchTable>();
    made->m_layerNumber = fabric;
    made->m_styleNumber = styleNumber;
    // The address is taken before the ownership moves into m_tables; afterwards `made` is null.
    table = made.get();
    m_tables.push_back(std::move(made));
  }
  m_matchTable = table;
  m_workArea.m_matchTable = table;
}

void CPlaidMatchDlg::CreateToolBar() {
  // If the bar can't be created the dialog goes on without it, which is why the later update
  // messages first test its window handle.
  if (!m_toolBar.Create(this, WS_CHILD | WS_VISIBLE | CBRS_ALIGN_TOP | CBRS_TOOLTIPS | CBRS_FLYBY, AFX_IDW_TOOLBAR) ||
      !m_toolBar.LoadBar())
    return;
  const CSize size = m_toolBar.CalcFixedLayout(FALSE, TRUE);
  CRect place(0, 0, 0, 0);
  // A placeholder control in the template gives the upper left corner and is then hidden; without
  // one the bar goes to the corner of the dialog. The size comes from the bar's own layout plus 4
  // each way.
  if (CWnd* marker = GetDlgItem(kToolBarPlace)) {
    marker->GetWindowRect(&place);
    ScreenToClient(&place);
    marker->ShowWindow(SW_HIDE);
  }
  place.right = place.left + size.cx + 4;
  place.bottom = place.top + size.cy + 4;
  m_toolBar.MoveWindow(&place);
  m_toolBar.SendMessage(CMarkerDialogToolBar::kUpdateMessage, FALSE, 0);
}

// ---- turning the pieces for a fabric

void CPlaidMatchDlg::TurnPiece(CStylePiece& piece, int layerNumber, int sign) {
  const float angle = piece.GetLayerAngle(layerNumber);
  // The limit itself is included: 1.0 and -0.5 degrees leave the piece as it is, in both
  // directions, so no centre is kept for it.
  if (std::fabs(angle) <= kTurnLimit) return;
  FPoint centre{0, 0};
  const auto kept = m_turnCentres.find(&piece);
  if (sign < 0 && kept != m_turnCentres.end()) {
    centre = kept->second;
    m_turnCentres.erase(kept);
  } else {
    // A forward turn takes the current centre and overwrites one kept earlier. Turning a piece
    // twice without turning it back in between would lose the first centre.
    CBoundBox box;
    piece.GetBoundingBox(box);
    box.GetCenter(&centre);
    if (sign > 0) m_turnCentres[&piece] = centre;
  }
  piece.Rotate(sign > 0 ? angle : -angle, centre);
}

void CPlaidMatchDlg::TurnListed(int layerNumber, int sign) {
  for (int i = 0; i < m_pieces.GetCount(); ++i)
    if (CStylePiece* p = m_pieces.GetAt(i)) TurnPiece(*p, layerNumber, sign);
}

// Replaces the piece list with the current style's pieces for the new fabric. The old number is
// the fabric the present list is turned for. Strip, work area and size flags are cleared first, so
// leaving early because of a missing layer, style or piece leaves an empty dialog and not the
// previous contents.
void CPlaidMatchDlg::LoadPieces(int oldNumber, int newNumber) {
  // This has to come before the list is emptied, as the list is the only record here of which
  // pieces were turned.
  if (oldNumber != 0) TurnListed(oldNumber, -1);
  m_pieces.RemoveAll();
  CMarkerStyle* style = CurrentStyle();
  const CMarkerFile* marker = GetMarkerFile();
  // Layer numbers start at 1 while GetLayer takes an index from 0.
  CMarkerLayer* layer = marker != nullptr && newNumber >= 1 ? marker->GetLayer(newNumber - 1) : nullptr;
  m_stripPageCount = m_stripPage = 0;
  m_workArea.Reset();
  m_workArea.m_layer = layer;
  m_workArea.m_sizeFilter = reinterpret_cast<intptr_t>(style);
  m_shown.clear();
  m_controlled.clear();
  const CStylePieceList none;
  m_strip.SetPieces(none);
  m_strip.SetPage(0);
  if (layer == nullptr || style == nullptr) return;
  // The size count comes before SendSizeFlags, which copies no more flags than the work area has
  // sizes.
  m_workArea.SetSizeCount(style->GetSizeCount());
  if (style->GetSizeCount() == 0 || style->SelectPieces(CStylePiece::kByLayer, newNumber, m_pieces, 0, 1) == 0) {
    m_pieces.RemoveAll();
    return;
  }
  // Turning comes before the boxes are measured and before the strip takes its copies, so the
  // centre and the cells both show the pieces as they lie on the fabric.
  TurnListed(newNumber, 1);
  CBoundBox all;
  for (int i = 0; i < m_pieces.GetCount(); ++i) {
    CBoundBox b;
    m_pieces.GetAt(i)->GetBoundingBox(b);
    if (!b.IsEmpty()) all.Union(b);
  }
  FPoint centre{0, 0};
  all.GetCenter(&centre);
  m_workArea.m_piecesCentre = centre;
  m_strip.SetPieces(m_pieces);
  // This is the index of the last page, not the number of pages: with ten to a page, 20 pieces
  // give 1 and 21 give 2. The next-page command and its button compare against it directly.
  m_stripPageCount = (m_pieces.GetCount() - 1) / kStripPage;
  m_strip.SetPage(0);
  InitialSizeFlags(m_pieces, style->GetSizeCount(), &m_shown, &m_controlled);
  SendSizeFlags();
  FitAndRedraw();
}

// Copies only as many flags as both sides have, so neither the work area's arrays nor the vectors
// are read or written past their end.
void CPlaidMatchDlg::SendSizeFlags() {
  const int n = std::min(m_workArea.m_sizeCount, static_cast<int>(m_shown.size()));
  for (int i = 0; i < n; ++i) {
    m_workArea.m_shownSizes[i] = m_shown[static_cast<size_t>(i)];
    m_workArea.m_controlledSizes[i] = m_controlled[static_cast<size_t>(i)];
  }
}

void CPlaidMatchDlg::FitAndRedraw() {
  m_workArea.ZoomToExtents();
  InvalidateWorkArea();
}

// ---- the settings

int CPlaidMatchDlg::ReadAction() const {
  if (IsDlgButtonChecked(kStripeMatching) == BST_CHECKED) return 1;
  if (IsDlgButtonChecked(kPlaidMatching) == BST_CHECKED) return 2;
  if (IsDlgButtonChecked(kToPiece) == BST_CHECKED) return 3;
  if (IsDlgButtonChecked(kDeletePoint) == BST_CHECKED) return 4;
  if (IsDlgButtonChecked(kMovePiece) == BST_CHECKED) return 5;
  return -1;
}

int CPlaidMatchDlg::ReadMode() const {
  if (IsDlgButtonChecked(kSinglePiece) == BST_CHECKED) return 0;
  if (IsDlgButtonChecked(kPieceToPiece) == BST_CHECKED) return 1;
  return -1;
}

int CPlaidMatchDlg::ReadPointType() const {
  if (IsDlgButtonChecked(kIntersection) == BST_CHECKED) return 0;
  if (IsDlgButtonChecked(kMidpoint) == BST_CHECKED) return 1;
  if (IsDlgButtonChecked(kEndPoint) == BST_CHECKED) return 2;
  return -1;
}

int CPlaidMatchDlg::ReadDirection() const {
  if (IsDlgButtonChecked(kFirstDirection) == BST_CHECKED) return 0;
  if (IsDlgButtonChecked(kSecondDirection) == BST_CHECKED) return 1;
  return -1;
}

void CPlaidMatchDlg::TakeOffsets() {
  m_workArea.m_offsetOn = IsDlgButtonChecked(kOffsetCheck) == BST_CHECKED ? 1 : 0;
  const int edits[2] = {kOffsetEdit1, kOffsetEdit2};
  for (int i = 0; i < 2; ++i) {
    CString text;
    GetDlgItemText(edits[i], text);
    // With the box unchecked both offsets are 0 while the text stays in the fields, so checking it
    // again brings the values back. Text that isn't a number reads as 0.
    m_workArea.m_offset[i] = m_workArea.m_offsetOn ? static_cast<float>(std::atof(text.GetString())) : 0.0f;
  }
}

// Hands the current state of the controls to the work area. Direction, point kind and offsets go
// in before SetMode, so they are current when the mode changes. Piece-to-piece matching shifts the
// mode by 5: stripe matching goes from 1 to 6 and plaid matching from 2 to 7. The other actions
// ignore the single or pairwise radio.
void CPlaidMatchDlg::ApplySettings() {
  m_workArea.m_stripeDirection = ReadDirection();
  m_workArea.m_pointKind = ReadPointType();
  TakeOffsets();
  const int action = ReadAction();
  const bool pairwise = ReadMode() == 1 && (action == 1 || action == 2);
  m_workArea.SetMode(pairwise ? action + 5 : action);
}

void CPlaidMatchDlg::EnableGroups() {
  const int action = ReadAction();
  if (action == -1) return;
  const auto enable = [this](int row, bool on) {
    for (int id : kGroups[row])
      if (id != 0)
        if (CWnd* w = GetDlgItem(id)) w->EnableWindow(on ? TRUE : FALSE);
  };
  // All groups are enabled first and then cut back by action, so no action has to know what the
  // one before it disabled. Stripe matching keeps all three; plaid matching drops the direction;
  // deleting and moving drop everything.
  for (int row : {kModeRow, kDirectionRow, kPointRow}) enable(row, true);
  if (action == 2) enable(kDirectionRow, false);
  if (action == 3) {
    enable(kModeRow, false);
    enable(kDirectionRow, false);
  }
  if (action == 4 || action == 5) {
    enable(kModeRow, false);
    enable(kDirectionRow, false);
    enable(kPointRow, false);
  }
}

// Shows the hint with the given code, an index into kHintTexts; -1 clears the line, and other
// codes outside the table are ignored. Code 2 is replaced by a text for the chosen direction
// unless the action is plaid matching.
void CPlaidMatchDlg::ShowHint(int code) {
  if (code == -1) {
    SetDlgItemText(kHintLine, "");
    return;
  }
  if (code < 0 || code >= static_cast<int>(std::size(kHintTexts))) return;
  int text = kHintTexts[code];
  if (code == 2 && ReadAction() != 2) {
    const int direction = ReadDirection();
    if (direction < 0) return;  // the line stays as it was
    text = direction == 0 ? 40188 : 40189;
  }
  SetDlgItemText(kHintLine, MarkerText(text).GetString());
}

// Picks the first hint of the chosen action, or clears the line when the work area holds no
// pieces. The action is tested before the mode, because deleting and moving pay no heed to the
// mode radios even though one of them stays checked.
void CPlaidMatchDlg::UpdateHint() {
  if (m_workArea.GetPieces().GetCount() == 0) {
    ShowHint(-1);
    return;
  }
  ApplySettings();
  const int action = ReadAction(), mode = ReadMode();
  const bool intersection = ReadPointType() == 0;
  int code = 0;
  if (action == 4) code = 11;
  else if (action == 5) code = 7;
  else if (mode == 1) code = intersection ? 5 : 10;
  else code = intersection ? 0 : 8;
  ShowHint(code);
}

void CPlaidMatchDlg::InvalidateWorkArea() {
  if (m_workArea.m_hWnd != nullptr) m_workArea.Invalidate();
}

void CPlaidMatchDlg::OnActionRadio(UINT) {
  ApplySettings();
  EnableGroups();
  UpdateHint();
}

void CPlaidMatchDlg::OnModeRadio(UINT) {
  ApplySettings();
  UpdateHint();
}

void CPlaidMatchDlg::OnDirectionRadio(UINT) {
  m_workArea.m_stripeDirection = ReadDirection();
  ApplySettings();
}

void CPlaidMatchDlg::OnPointRadio(UINT) {
  m_workArea.m_pointKind = ReadPointType();
  // Only the point kind changes, so the work area repeats the hint for the state it is in. Going
  // through UpdateHint would show the first hint of the action again.
  m_workArea.ShowStateHint();
}

void CPlaidMatchDlg::OnOffsetChanged() { TakeOffsets(); }

// ---- style and fabric

void CPlaidMatchDlg::OnStyleChosen() {
  const int chosen = m_styleCombo.GetCurSel();
  if (chosen == m_styleIndex || m_fabricCombo.GetCurSel() < 0) return;
  // The work area is emptied while the old style is still current, before the table changes and
  // the old pieces are turned back.
  m_workArea.RemoveAllPieces();
  m_styleIndex = chosen;
  SelectMatchTable();
  // The listed pieces are still the old style's: loading turns them back first.
  const int fabric = GetFabricNumber();
  LoadPieces(fabric, fabric);
}

void CPlaidMatchDlg::OnFabricChosen() {
  const int chosen = m_fabricCombo.GetCurSel();
  if (chosen == m_fabricIndex) return;
  const CMarkerLayer* now = LayerOfFabric(chosen);
  const int newNumber = now != nullptr ? now->GetLayerNumber() : 0;
  // The old number must be read before m_fabricIndex changes, since GetFabricNumber goes by that
  // index and LoadPieces needs the old angle to turn the pieces back.
  const int oldNumber = GetFabricNumber();
  // A row without a layer changes nothing; the previous fabric, its table and its pieces stay in
  // use.
  if (newNumber == 0) return;
  m_workArea.RemoveAllPieces();
  m_fabricIndex = chosen;
  m_strip.SetLayerNumber(newNumber);
  m_workArea.SetLayerNumber(newNumber);
  SelectMatchTable();
  LoadPieces(oldNumber, newNumber);
}

// ---- the strip

void CPlaidMatchDlg::OnLButtonDown(UINT flags, CPoint point) {
  // A static control without the SS_NOTIFY style lets mouse presses through to its parent. A press
  // over the strip can thus arrive here and is moved into the strip's coordinates, as if the strip
  // had received it.
  if (m_strip.m_hWnd != nullptr) {
    CRect strip;
    m_strip.GetWindowRect(&strip);
    ScreenToClient(&strip);
    if (strip.PtInRect(point)) {
      StripPress(CPoint(point.x - strip.left, point.y - strip.top));
      return;
    }
  }
  CDialog::OnLButtonDown(flags, point);
}

// Adds all listed pieces with this number, whatever their size, and places each by its main grid
// point before the work area takes them. `added` is only ever set, never cleared, so a caller can
// collect the outcome over several numbers.
void CPlaidMatchDlg::AddPieceNumber(int32_t pieceNumber, bool* added) {
  CStylePieceList same;
  for (int i = 0; i < m_pieces.GetCount(); ++i)
    if (CStylePiece* p = m_pieces.GetAt(i); p != nullptr && p->GetPieceNumber() == pieceNumber) same.Add(p);
  for (int i = 0; i < same.GetCount(); ++i) m_workArea.PlaceByMainGridPoint(*same.GetAt(i));
  if (m_workArea.AddPieces(same) > 0) *added = true;
}

// Handles a press in the strip. A press on a mark box sets the mark on the pieces themselves;
// elsewhere in a cell it brings the piece into the work area. Once the piece's number is in the
// work area neither is allowed.
void CPlaidMatchDlg::StripPress(CPoint point) {
  int box = 0;
  CStylePiece* hit = m_strip.HitTest(point, &box);
  const int fabric = m_strip.GetLayerNumber();
  if (hit == nullptr || CurrentStyle() == nullptr || m_workArea.HasPieceNumber(hit->GetPieceNumber())) {
    // The strip flipped its own copy's mark; the pieces keep theirs, so the strip shows
    // theirs again.
    if (hit != nullptr && box == 1) {
      // HitTest has already flipped the mark by now, so this flips it back: a mark that went from
      // 0 to 1 returns to 0. The strip is redrawn because the box was painted with the flipped
      // mark.
      const int16_t now = hit->GetMatchMark(fabric);
      hit->SetMatchMark(fabric, now == 1 ? int16_t{0} : static_cast<int16_t>(1 - now));
      if (m_strip.m_hWnd != nullptr) m_strip.Invalidate();
    }
    return;
  }
  if (box == 1) {
    const int16_t mark = hit->GetMatchMark(fabric);
    // The hit piece is the strip's copy, so its new mark is carried to the listed pieces by
    // number, which covers every size of the piece.
    for (int i = 0; i < m_pieces.GetCount(); ++i)
      if (CStylePiece* p = m_pieces.GetAt(i); p != nullptr && p->GetPieceNumber() == hit->GetPieceNumber())
        p->SetMatchMark(fabric, mark);
    return;
  }
  bool added = false;
  AddPieceNumber(hit->GetPieceNumber(), &added);
  if (!added) return;
  FitAndRedraw();
  UpdateHint();
}

// ---- the tool bar

void CPlaidMatchDlg::OnToolCommand(UINT id) {
  const int fabric = GetFabricNumber();
  switch (static_cast<int>(id)) {
    case kCmdZoomBox:
      m_workArea.StartZoomBox();
      break;
    case kCmdZoomOut:
      m_workArea.ZoomOut();
      InvalidateWorkArea();
      break;
    case kCmdFit:
      FitAndRedraw();
      break;
    case kCmdRedrawAll:
      InvalidateWorkArea();
      if (m_strip.m_hWnd != nullptr) m_strip.Invalidate();
      break;
    case kCmdRedraw:
      InvalidateWorkArea();
      break;
    case kCmdEmptyArea:
      if (m_workArea.RemoveAllPieces() > 0) InvalidateWorkArea();
      ShowHint(-1);
      break;
    case kCmdAllPieces: {
      CStylePieceList strip;
      m_strip.GetPieces(strip);
      bool added = false;
      for (int i = 0; i < strip.GetCount(); ++i)
        if (const CStylePiece* p = strip.GetAt(i); p != nullptr && !m_workArea.HasPieceNumber(p->GetPieceNumber()))
          AddPieceNumber(p->GetPieceNumber(), &added);
      if (added) FitAndRedraw();
      UpdateHint();
      break;
    }
    case kCmdClearPoints: {
      const CGridPointList noPoints;
      for (int i = 0; i < m_pieces.GetCount(); ++i) {
        CStylePiece* p = m_pieces.GetAt(i);
        if (p == nullptr) continue;
        // An empty main point, mark 0 and an empty extra list clear the piece for this fabric
        // only; what it holds for other fabrics stays.
        p->SetLayerMainGridPoint(fabric, CGridPoint());
        p->SetMatchMark(fabric, 0);
        p->SetLayerGridPoints(fabric, noPoints);
        // The table forgets them too: a point made later must not inherit their links.
        if (m_matchTable != nullptr)
          if (CMatchPointList* list = m_matchTable->FindPointList(p->GetPieceNumber(), p->GetSizeNumber()))
            while (list->GetCount() > 0)
              m_matchTable->RemovePoint(p->GetPieceNumber(), p->GetSizeNumber(), list->GetAt(0)->m_index);
      }
      const int page = m_strip.GetPage();
      // The strip's copies still have the old points and marks, so it is given the pieces anew,
      // and the page noted beforehand is set again.
      m_strip.SetPieces(m_pieces);
      m_strip.SetPage(page);
      InvalidateWorkArea();
      break;
    }
    case kCmdFabricTable: {
      CFabricTableDlg table(this);
      if (table.DoModal() != IDOK) break;
      FillFabricCombo();
      ApplySettings();
      EnableGroups();
      InvalidateWorkArea();
      break;
    }
    case kCmdSaveFabric: {
      const CMarkerLayer* layer = LayerOfFabric(m_fabricIndex);
      if (layer == nullptr) break;
      const CString path = ChooseFabricFile(true, this);
      // An empty path means that no file was chosen, which is not reported as a failure.
      if (!path.IsEmpty() && SaveLayerFile(path.GetString(), *layer) != kFabricFileOk)
        AfxMessageBox(MarkerText(kTextSaveFailed).GetString(), MB_OK);
      break;
    }
    case kCmdOpenFabric: {
      CMarkerLayer* layer = LayerOfFabric(m_fabricIndex);
      if (layer == nullptr) break;
      const CString path = ChooseFabricFile(false, this);
      if (path.IsEmpty()) break;
      CReadError error;
      if (LoadLayerFile(path.GetString(), *layer, &error) != kFabricFileOk) {
        CString message = MarkerText(kTextOpenFailed);
        if (!error.Ok()) message += CString("\n") + error.Describe().c_str();
        AfxMessageBox(message.GetString(), MB_OK);
        break;
      }
      // The loaded file may have changed the layer's name, so the combo is filled again; it keeps
      // its row.
      FillFabricCombo();
      ApplySettings();
      EnableGroups();
      InvalidateWorkArea();
      break;
    }
    case kCmdSizes: {
      const CMarkerStyle* style = CurrentStyle();
      if (style == nullptr || style->GetSizeCount() == 0) break;
      CSizeShowDlg sizes(this);
      std::vector<int> listed;
      for (size_t i = 0; i < m_shown.size() && i < m_controlled.size(); ++i) {
        // Sizes without listed pieces have flag 2 and are left out, so dialog rows and size
        // indexes differ. `listed` maps them: with shown flags {2, 0, 1, 2} it holds {1, 2}, and
        // row 0 is written back to entry 1.
        if (m_shown[i] == 2 || m_controlled[i] == 2) continue;
        CString name;
        style->GetSizeName(static_cast<int>(i) + 1, name);
        sizes.m_names.push_back(name);
        sizes.m_flags.push_back({m_shown[i], m_controlled[i]});
        listed.push_back(static_cast<int>(i));
      }
      if (sizes.DoModal() != IDOK) break;
      for (size_t k = 0; k < listed.size() && k < sizes.m_flags.size(); ++k) {
        m_shown[static_cast<size_t>(listed[k])] = sizes.m_flags[k][0];
        m_controlled[static_cast<size_t>(listed[k])] = sizes.m_flags[k][1];
      }
      SendSizeFlags();
      InvalidateWorkArea();
      break;
    }
    case kCmdPreviousPage:
      // m_stripPage is changed together with the strip's page and stays between 0 and
      // m_stripPageCount, the limits the two button updates use.
      if (m_stripPage > 0) m_strip.SetPage(--m_stripPage);
      break;
    case kCmdNextPage:
      if (m_stripPage < m_stripPageCount) m_strip.SetPage(++m_stripPage);
      break;
    default:
      return;
  }
  if (m_toolBar.m_hWnd != nullptr) m_toolBar.SendMessage(CMarkerDialogToolBar::kUpdateMessage, FALSE, 0);
}

void CPlaidMatchDlg::OnUpdatePreviousPage(CCmdUI* ui) { ui->Enable(m_stripPage > 0 ? TRUE : FALSE); }
void CPlaidMatchDlg::OnUpdateNextPage(CCmdUI* ui) { ui->Enable(m_stripPage < m_stripPageCount ? TRUE : FALSE); }

BOOL CPlaidMatchDlg::OnNeedTip(UINT, NMHDR* nm, LRESULT* result) {
  // Both the narrow and the wide request are routed here but only the narrow one is answered.
  // FALSE for the other leaves it unhandled.
  if (nm == nullptr || nm->code != TTN_NEEDTEXTA) return FALSE;
  auto* tt = reinterpret_cast<TOOLTIPTEXTA*>(nm);
  CString tip;
  for (const CommandTip& t : kTips)
    if (static_cast<UINT_PTR>(t.command) == nm->idFrom) tip = MarkerText(t.text);
  // The tip is cut to kMaxTipChars, and since memcpy adds no terminator, it is written right after
  // the copied characters. An id missing from kTips gives an empty tip.
  const size_t n = std::min(static_cast<size_t>(tip.GetLength()), static_cast<size_t>(kMaxTipChars));
  std::memcpy(tt->szText, tip.GetString(), n);
  tt->szText[n] = '\0';
  tt->lpszText = tt->szText;
  // Brings the tip window to the top without moving, sizing or activating it, so the dialog keeps
  // the focus.
  if (nm->hwndFrom != nullptr)
    ::SetWindowPos(nm->hwndFrom, HWND_TOP, 0, 0, 0, 0, SWP_NOACTIVATE | SWP_NOMOVE | SWP_NOSIZE);
  if (result != nullptr) *result = 0;
  return TRUE;
}

BOOL CPlaidMatchDlg::PreTranslateMessage(MSG* msg) {
  // Every turn of the modal loop brings the tool bar's buttons up to date.
  if (m_toolBar.m_hWnd != nullptr) m_toolBar.SendMessage(CMarkerDialogToolBar::kUpdateMessage, FALSE, 0);
  return CDialog::PreTranslateMessage(msg);
}

// ---- OK: the matching pass

void CPlaidMatchDlg::ShowConflict(int layerNumber, const CMarkerStyle* style) {
  CString fabric;
  if (const CMarkerFile* marker = GetMarkerFile())
    if (const CMarkerLayer* layer = marker->GetLayer(layerNumber - 1)) layer->GetName(fabric);
  if (fabric.IsEmpty()) fabric.Format("%d", layerNumber);
  CString name = style != nullptr ? StyleFileTitle(style->GetFilePath()) : CString();
  if (name.IsEmpty() && style != nullptr) name = style->GetStyleName();
  CString message;
  message.Format(MarkerText(kTextConflict).GetString(), fabric.GetString(), name.GetString());
  AfxMessageBox(message.GetString(), MB_OK | MB_ICONEXCLAMATION);
}

// Solves the match points and stores the results, returning false on a conflict. Pieces are turned
// for one fabric at a time and turned back before the next, so no piece carries two turns. Without
// a marker both loops are skipped and the result is true.
bool CPlaidMatchDlg::RunMatchingPass() {
  const int current = GetFabricNumber();
  // The listed pieces are still turned for the fabric on show. They go back first, or the loop
  // below would turn them a second time and overwrite their kept centres.
  TurnListed(current, -1);
  const CMarkerFile* marker = GetMarkerFile();
  CStripeSolverSet solvers;
  // Solve every fabric with a grid, style by style, each style's pieces turned for the
  // fabric while its points go in and turned back right after.
  for (int i = 0; marker != nullptr && marker->GetUsedLayer(i) != nullptr; ++i) {
    const CMarkerLayer* layer = marker->GetUsedLayer(i);
    if (!HasGridCells(*layer)) continue;
    const int32_t number = layer->GetLayerNumber();
    for (const auto& style : m_styles) {
      if (style == nullptr) continue;
      CMatchTable* table = FindMatchTable(number, style->GetStyleNumber());
      if (table == nullptr) continue;
      table->ResetGroups();
      int16_t highest = 0;
      for (int k = 0; k < style->GetPieceCount(); ++k) {
        CStylePiece* piece = style->GetPiece(k);
        if (piece == nullptr) continue;
        TurnPiece(*piece, number, 1);
        // The highest group number is gathered after ResetGroups and before NumberGroups, so it
        // reflects the table as the reset left it. It starts at 0, so negative groups don't count.
        if (const CMatchPointList* list = table->FindPointList(piece->GetPieceNumber(), piece->GetSizeNumber()))
          for (int m = 0; m < list->GetCount(); ++m)
            highest = std::max({highest, list->GetAt(m)->m_group[0], list->GetAt(m)->m_group[1]});
      }
      table->NumberGroups(highest);
      bool conflict = false;
      // A conflict ends these loops through the flag and not by returning, so that the pieces are
      // still turned back below.
      for (int k = 0; k < style->GetPieceCount() && !conflict; ++k) {
        CStylePiece* piece = style->GetPiece(k);
        const CMatchPointList* list =
            piece != nullptr ? table->FindPointList(piece->GetPieceNumber(), piece->GetSizeNumber()) : nullptr;
        if (list == nullptr) continue;
        CStripeSolver* solver = solvers.GetSolver(number, style->GetStyleNumber(), piece->GetSizeNumber());
        solver->m_layer = layer;
        solver->Reset();
        const CGridPointList* extras = piece->GetLayerGridPointList(number);
        for (int m = 0; m < list->GetCount() && !conflict; ++m) {
          CMatchPoint* point = list->GetAt(m);
          CGridPoint grid;
          // Index 0 is the main point, which is skipped when missing or inactive; a higher index
          // is looked up one place lower in the extra list, so index 3 is entry 2.
          if (point->m_index == 0) {
            if (piece->GetLayerMainGridPoint(number, &grid) != 0 || !grid.IsActive()) continue;
          } else {
            const CGridPoint* g = extras != nullptr ? extras->GetAt(point->m_index - 1) : nullptr;
            if (g == nullptr) continue;
            grid.CopyFrom(*g);
          }
          FPoint at, offsets;
          int16_t numbers[2], flags[2];
          grid.GetAll(&at, &offsets, numbers);
          grid.GetFlags(&flags[0], &flags[1]);
          const float offset[2] = {offsets.x, offsets.y};
          conflict = solver->AddPoint(at.x, at.y, flags, numbers, offset, point) == 1;
        }
        if (!conflict) conflict = solver->MergeBands() == 1;
      }
      // All pieces of the style are turned back whether or not there was a conflict, before the
      // result is looked at.
      for (int k = 0; k < style->GetPieceCount(); ++k)
        if (CStylePiece* piece = style->GetPiece(k)) TurnPiece(*piece, number, -1);
      if (conflict) {
        // The dialog stays open after a conflict, so the listed pieces are turned again for the
        // fabric on show, undoing the turn back at the start.
        TurnListed(current, 1);
        ShowConflict(number, style.get());
        return false;
      }
    }
  }
  // The results into the extra grid points.
  for (int i = 0; marker != nullptr && marker->GetUsedLayer(i) != nullptr; ++i) {
    const CMarkerLayer* layer = marker->GetUsedLayer(i);
    if (!HasGridCells(*layer)) continue;
    const int32_t number = layer->GetLayerNumber();
    for (const auto& style : m_styles) {
      if (style == nullptr) continue;
      const CMatchTable* table = FindMatchTable(number, style->GetStyleNumber());
      if (table == nullptr) continue;
      for (int k = 0; k < style->GetPieceCount(); ++k) {
        CStylePiece* piece = style->GetPiece(k);
        const CMatchPointList* list =
            piece != nullptr ? table->FindPointList(piece->GetPieceNumber(), piece->GetSizeNumber()) : nullptr;
        if (list == nullptr) continue;
        const CStripeSolver* solver = solvers.GetSolver(number, style->GetStyleNumber(), piece->GetSizeNumber());
        // The extra points are fetched into a local list, changed there and put back as a whole
        // after the loop. The main grid point is not written here.
        CGridPointList extras;
        piece->GetLayerGridPoints(number, &extras);
        for (int e = 0; e < extras.GetSize(); ++e) {
          CGridPoint* grid = extras.GetAt(e);
          // The main point holds index 0, so entry e of the extra list belongs to match point e +
          // 1.
          const CMatchPoint* point = list->FindByIndex(e + 1);
          if (grid == nullptr || point == nullptr) continue;
          for (int d = 1; d <= 2; ++d) {
            int16_t group = 0;
            float offset = 0;
            if (!solver->GetGridResult(d, point, &group, &offset)) continue;
            FPoint at, offsets;
            int16_t numbers[2], flags[2];
            // The point's values are read anew for each direction, so writing direction 2 keeps
            // what direction 1 has just stored. Directions run from 1 to 2 and their array places
            // from 0 to 1. A direction without a result keeps its old group, offset and flag.
            grid->GetAll(&at, &offsets, numbers);
            grid->GetFlags(&flags[0], &flags[1]);
            flags[d - 1] = 1;
            numbers[d - 1] = group;
            (d == 1 ? offsets.x : offsets.y) = offset;
            grid->SetAll(at.x, at.y, offsets, numbers);
            grid->SetFlags(flags[0], flags[1]);
          }
        }
        piece->SetLayerGridPoints(number, extras);
      }
    }
  }
  return true;
}

void CPlaidMatchDlg::OnOK() {
  if (!RunMatchingPass()) return;  // the dialog stays open
  EndDialog(IDOK);
}

void CPlaidMatchDlg::OnCancel() { EndDialog(IDCANCEL); }
