/*
 * Saves a layer's placement into numbered plan slots and brings one back into the marker. The
 * dialog shows one row per slot, filled by ShowSlot from the slot's header, and both buttons work
 * on the slot whose radio button is checked. OnRecall loads the header and pieces and passes them
 * to RecallLayerPlan, which changes the layer; afterwards it brings the workspace's selectors and
 * views up to date. RecallLayerPlan uses no dialog state, so it can also be called by itself.
 */
#include "markerdialogs/MarkerPlansDlg.h"

#include <sys/stat.h>

#include <cstdio>
#include <cstring>

#include "base/Folders.h"
#include "marker/LayerBeds.h"
#include "marker/LayerQueries.h"
#include "marker/MarkerFile.h"
#include "marker/MarkerLayer.h"
#include "marker/MarkerStep.h"
#include "marker/MarkerStyle.h"
#include "marker/PieceAction.h"
#include "marker/PlacedPiece.h"
#include "marker/PlacedPieceList.h"
#include "marker/StyleActions.h"
#include "markerdialogs/DialogSetup.h"
#include "markerfiles/TempLayerFiles.h"
#include "markerviews/MarkerGlobals.h"
#include "markerviews/MarkerText.h"
#include "markerviews/MarkerWorkspace.h"
#include "platform/sys/MessageBox.h"
#include "platform/ui/Controls.h"

namespace {

// One more or one fewer of the piece's side and set kind placed in the layer.
void RecordQuota(CMarkerFile& file, CMarkerLayer& layer, CPlacedPiece* piece, int32_t change) {
  CStylePiece* stylePiece = piece->GetStylePiece();
  if (stylePiece == nullptr) return;
  const int32_t layerNumber = file.GetCurrentLayerNumber();
  const CMarkerStyle* style = file.FindStyle(piece->GetStyleNumber());
  // The flag is part of what is counted, so normal and reversed sets are kept apart; without a
  // style it counts as 0.
  const int32_t setFlag = style ? style->GetSetFlag(layerNumber, piece->GetSizeNumber(), piece->GetSetNumber()) : 0;
  auto count = std::make_unique<CMarkerAction83>();
  // The side is read from the piece at the moment of the call, so the caller has to call before or
  // after changing the piece according to which side it means.
  count->SetFields(layerNumber, setFlag, piece->GetSide(), change);
  layer.RecordStylePieceAction(stylePiece, std::move(count));
}

void ShowText(CWnd* dlg, int id, const char* format, double value) {
  char text[64];
  std::snprintf(text, sizeof text, format, value);
  dlg->SetDlgItemText(id, text);
}

}  // namespace

int RecallLayerPlan(CMarkerFile& file, const SLayerSlotHeader& header,
                    std::vector<std::unique_ptr<CPlacedPiece>>& pieces) {
  // The number is read back below because the marker may have no such layer. In that case the
  // pieces are dropped and 1 is returned before any placement is touched.
  file.SetCurrentLayerNumber(header.layerNumber);
  CMarkerLayer* layer = file.GetCurrentLayer();
  if (layer == nullptr || file.GetCurrentLayerNumber() != header.layerNumber) {
    pieces.clear();
    return 1;
  }
  CPlacedPieceList placed;
  CLayerQueries(*layer).SelectPieces(CPlacedPiece::kCritPlaced, 1, placed, 1);
  {
    CMarkerStep step(*layer);
    for (int i = 0; i < placed.GetCount(); ++i) {
      CPlacedPiece* piece = placed.GetAt(i);
      if (piece->IsOnBed()) {
        auto retract = std::make_unique<CPieceReturnAction>();
        retract->m_bed = 0;
        layer->RecordPieceAction(piece, std::move(retract));
        // Counted off before CopyFrom can change the side. A piece lying on side 1 that was saved
        // on side 2 gives -1 for side 1 here and +1 for side 2 below.
        RecordQuota(file, *layer, piece, -1);
      }
      for (auto& saved : pieces) {
        // Saved and live pieces are matched by serial number. A live piece without a match stays
        // off the bed, and a saved one without a match is discarded by the clear after the loop.
        if (saved == nullptr || saved->GetSerialNumber() != piece->GetSerialNumber()) continue;
        // The saved piece gets the live piece's style piece before it is copied over it, so that
        // both refer to the same one.
        saved->SetStylePiece(piece->GetStylePiece());
        piece->CopyFrom(*saved);
        RecordQuota(file, *layer, piece, +1);
        break;
      }
    }
    pieces.clear();
    // The header's figures replace the layer's own before the statistics are recalculated, and all
    // of it belongs to the step committed here.
    layer->SetWidth(header.width);
    layer->Beds().SetUsedLength(header.usedLength);
    layer->Beds().SetUsedArea(header.area);
    layer->Beds().RecalcStatistics();
    step.Commit();
  }
  // Earlier undo steps describe the placement that was just replaced, so they are dropped along
  // with the recall's own step.
  layer->ClearHistory();
  file.LinkPieces();
  return 0;
}

BEGIN_MESSAGE_MAP(CMarkerPlansDlg, CDialog)
  ON_BN_CLICKED(CMarkerPlansDlg::kSave, OnSave)
  ON_BN_CLICKED(CMarkerPlansDlg::kRecall, OnRecall)
END_MESSAGE_MAP()

namespace {
constexpr int kTextRecallFailed = 40774, kTextSaveFailed = 40775;
}  // namespace

CMarkerPlansDlg::CMarkerPlansDlg(CMarkerFile* file, CWnd* parent, const char* folder)
    : CDialog(kTemplate, parent), m_file(file), m_folder(folder) {}

const char* CMarkerPlansDlg::Folder() const {
  // Without a folder of its own the dialog uses the kPar folder.
  return m_folder != nullptr ? m_folder : g_folders.Path(CDataFolders::kPar);
}

BOOL CMarkerPlansDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  static constexpr DialogText kTexts[] = {
      {2317, 40262}, {2102, 822}, {2103, 40006}, {2104, 919}, {2105, 918}, {2107, 823},
      {kSave, 40264}, {kRecall, 40265}, {IDCANCEL, 905},
  };
  SetUpMarkerDialog(this, m_font, 12, 40261, kTexts);
  CString counts;
  counts.Format("%s/%s", MarkerText(40263).GetString(), MarkerText(840).GetString());
  SetDlgItemText(2106, counts);
  for (int n = 1; n <= kSlots; ++n) {
    // No slot is chosen at the start, so Save and Recall do nothing until the user picks one.
    CheckDlgButton(kFirstRadio + n - 1, BST_UNCHECKED);
    // One less than the buffer size, which leaves room for the terminating zero in m_note.
    if (CWnd* note = GetDlgItem(kNoteIds[n - 1])) note->SendMessage(EM_LIMITTEXT, kLayerSlotNoteSize - 1, 0);
    ShowSlot(n);
  }
  CenterWindow();
  return TRUE;
}

void CMarkerPlansDlg::ShowSlot(int n) {
  if (n < 1 || n > kSlots) return;
  SLayerSlotHeader header;
  std::vector<std::unique_ptr<CPlacedPiece>> none;
  // A failed load may have left the header half filled, so it is reset and the row shows an unused
  // slot.
  if (LoadLayerSlot(Folder(), n, 1, header, none) != 0) header = SLayerSlotHeader{};
  const int i = n - 1;
  ShowText(this, kLengthIds[i], "%.2f", header.usedLength);
  ShowText(this, kWidthIds[i], "%.2f", header.width);
  // Utilization is stored as a fraction: 0.853 is shown as 85.30%.
  ShowText(this, kUtilIds[i], "%.2f%%", header.utilization * 100.0);
  char counts[32];
  // Placed pieces out of all: 40 stored and 5 waiting give "40/45".
  std::snprintf(counts, sizeof counts, "%d/%d", header.storedPieces, header.storedPieces + header.waitingPieces);
  SetDlgItemText(kCountIds[i], counts);
  SetDlgItemText(kNoteIds[i], header.note);
  CString name;
  // Layer numbers start at 1 but GetLayer counts from 0. The name comes from the open marker, not
  // from the slot.
  if (m_file != nullptr && header.layerNumber > 0)
    if (const CMarkerLayer* layer = m_file->GetLayer(header.layerNumber - 1)) layer->GetName(name);
  SetDlgItemText(kNameIds[i], name);
}

// Besides finding the checked slot, from 1 up or 0 for none, this copies that row's note into
// m_note, which OnSave then stores.
int CMarkerPlansDlg::ChosenSlot() {
  for (int n = 1; n <= kSlots; ++n) {
    if (IsDlgButtonChecked(kFirstRadio + n - 1) != BST_CHECKED) continue;
    CString note;
    GetDlgItemText(kNoteIds[n - 1], note);
    std::memset(m_note, 0, sizeof m_note);
    std::strncpy(m_note, note.GetString(), kLayerSlotNoteSize - 1);
    return n;
  }
  return 0;
}

void CMarkerPlansDlg::OnSave() {
  const int n = ChosenSlot();
  if (n == 0 || m_file == nullptr) return;
  char path[256];
  GetTempLayerFilePath(Folder(), n, path);
  SLayerSlotHeader header;
  std::vector<std::unique_ptr<CPlacedPiece>> none;
  struct stat st{};
  // A file that exists but can't be read as a plan still counts as used, so the user is asked
  // before it is overwritten. The load is tried only when no file was found by path.
  const bool used = (path[0] != 0 && ::stat(path, &st) == 0) || LoadLayerSlot(Folder(), n, 1, header, none) == 0;
  if (used && AfxMessageBox(MarkerText(49267), MB_YESNO | MB_ICONQUESTION) != IDYES) return;
  if (SaveLayerSlot(*m_file, Folder(), n, m_note) == 0) {
    // Read back from the slot, so the row shows what was really stored.
    ShowSlot(n);
    return;
  }
  // Not saved: said, and the row keeps what was typed into it.
  CString message;
  message.Format(MarkerText(kTextSaveFailed).GetString(), n);
  AfxMessageBox(message.GetString(), MB_OK | MB_ICONEXCLAMATION);
}

void CMarkerPlansDlg::OnRecall() {
  const int n = ChosenSlot();
  if (n == 0 || m_file == nullptr) return;
  if (AfxMessageBox(MarkerText(49266), MB_YESNO | MB_ICONQUESTION) != IDYES) return;
  SLayerSlotHeader header;
  std::vector<std::unique_ptr<CPlacedPiece>> pieces;
  CReadError error;
  if (LoadLayerSlot(Folder(), n, 3, header, pieces, &error) != 0) {
    // A missing or damaged plan is said, with where it is damaged; the marker stays.
    CString message;
    // A failed load that reports no read error means there was no plan to read.
    const std::string where = error.Ok() ? std::string("no plan is saved in it") : error.Describe();
    // The text is a format taking the slot number and then the reason; each translation has to
    // keep that order and those types.
    message.Format(MarkerText(kTextRecallFailed).GetString(), n, where.c_str());
    AfxMessageBox(message.GetString(), MB_OK | MB_ICONEXCLAMATION);
    return;
  }
  if (RecallLayerPlan(*m_file, header, pieces) != 0) return;
  // The recall itself is complete at this point; only the refresh of the views is skipped.
  if (m_file != GetMarkerFile()) return;  // a marker the views do not show
  CMarkerWorkspace* ws = GetMarkerWorkspace();
  // The selectors are filled again from the marker, which makes the first used layer
  // current; the plan's layer is made current again after it.
  ws->RefreshSelectors();
  ws->SelectLayer(header.layerNumber);
  // The selector lists used layers only, so its index is looked up and can differ from the layer
  // number.
  if (CComboBox* selector = ws->GetLayerSelector()) selector->SetCurSel(m_file->FindUsedLayerIndex(header.layerNumber));
  ws->NoteChange();
  ws->RedrawAllViews();
}
