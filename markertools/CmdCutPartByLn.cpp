// The cut of a placed piece along a line across the fabric.
#include "markertools/CmdCutPartByLn.h"

#include <cmath>
#include <cstring>
#include <memory>

#include "base/Containers.h"
#include "marker/LayerAction.h"
#include "marker/LayerQueries.h"
#include "marker/MarkerFile.h"
#include "marker/MarkerLayer.h"
#include "marker/MarkerStyle.h"
#include "marker/PieceAction.h"
#include "marker/PlacedPiece.h"
#include "marker/StyleActions.h"
#include "marker/StylePiece.h"
#include "markerdialogs/ValueInputDlg.h"
#include "markerfiles/OutlineOffset.h"
#include "markerviews/MarkerGlobals.h"
#include "markerviews/MarkerPainting.h"
#include "markerviews/MarkerPorts.h"
#include "markerviews/MarkerWorkspace.h"
#include "nesting/PieceCut.h"
#include "pattern/Shape.h"
#include "platform/ui/App.h"
#include "platform/ui/Dialog.h"

namespace markertools {

namespace {

constexpr float kLineOverhang = 5.0f;  // the cut line runs this far past the piece's box
constexpr float kRegionGap = 0.01f;    // a region-box gap this small asks no shrink

CCmdCutPartByLn::DistanceAsker& Asker() {
  static CCmdCutPartByLn::DistanceAsker asker;
  return asker;
}

bool AskDistance(float* distance) {
  if (Asker()) return Asker()(distance);
  CValueInputDlg dlg(AfxGetMainWnd());  // centred on the frame as the other tool dialogs
  dlg.m_fValue = 0;
  dlg.m_nMode = CValueInputDlg::kSeamWidth;  // a length in the display unit, read in cm
  if (dlg.DoModal() != IDOK) return false;
  *distance = dlg.m_fValue;
  return true;
}

int32_t FloatBits(float v) {
  int32_t bits = 0;
  std::memcpy(&bits, &v, sizeof bits);
  return bits;
}

// A part's layer settings: the source's per-layer laying settings, and in the cut's
// layer one piece wanted and placed at the slot of the source's side and set flag.
void SetUpPart(CStylePiece& part, const CStylePiece& source, int layer, int32_t side, int32_t setFlag,
               int32_t pieceNumber) {
  for (int l = 1; l <= CStylePiece::kLayers; ++l) {
    part.SetLayerTiltLimit(l, source.GetLayerTiltLimit(l));
    part.SetLayerNoFlip(l, source.GetLayerNoFlip(l));
    part.SetLayerNoTurn(l, source.GetLayerNoTurn(l));
    float box[4];
    source.GetLayerRegionBox(l, box);
    part.SetLayerRegionBox(l, box);
    const int32_t zero[CStylePiece::kSlots] = {};
    part.SetLayerPlacedCounts(l, zero);
    part.SetLayerQuotas(l, zero);
  }
  part.SetUsed(true);
  part.SetOutlineSetting(0);
  CPieceKey key;
  key.CopyFrom(source.GetKey());
  key.SetPieceNumber(pieceNumber);
  part.SetKey(key);
  part.SetLayerUsed(layer, layer);
  part.SetName(source.GetName());
  int32_t mode = 0;
  float first = 0, second = 0;
  if (source.GetLayerShrinkage(layer, &mode, &first, &second) == 0) part.SetLayerShrinkage(layer, mode, &first, &second);
  int32_t quantitySecond = 0, quantityFirst = 0;
  part.GetLayerQuantity(layer, &quantitySecond, &quantityFirst);
  int32_t counts[CStylePiece::kSlots] = {};
  if (setFlag == 0 || setFlag == 1) {
    const int slot = 2 * int(setFlag) + (side == 2 ? 1 : 0);  // side 1 set 0 first, side 2 set 0 second, ...
    counts[slot] = 1;
    (side == 2 ? quantitySecond : quantityFirst) = 1;
  }
  part.SetLayerQuantity(layer, quantitySecond, quantityFirst);
  part.SetLayerPlacedCounts(layer, counts);
  part.SetLayerQuotas(layer, counts);
}

}  // namespace

int CutPieceAcrossBed(CMarkerFile& file, CMarkerLayer& layer, CPlacedPiece* piece, float distance, int bed) {
  if (piece == nullptr || !layer.Beds().IsRectangular()) return 1;
  CMarkerStyle* style = file.FindStyle(piece->GetKey().GetStyleNumber());
  CStylePiece* source = piece->GetStylePiece();
  if (style == nullptr || source == nullptr) return 1;
  float box[4];
  piece->GetBoundingBox(box);
  const float usedEnd = CLayerQueries(layer).GetBedLengthWithout(piece, bed);

  const float xc = usedEnd - distance;
  const float width = std::fabs(box[0] - box[2]);
  const float fraction = width > 0 ? (std::fmax(box[0], box[2]) - xc) / width : 0.0f;
  if (!(fraction > 0 && fraction < 1)) return 1;

  CShapeGroup group;
  group.CopyFrom(*piece);
  auto line = std::make_unique<CShape>();
  const float ends[4] = {xc, box[3] + kLineOverhang, xc, box[1] - kLineOverhang};
  if (line->SetGeometry(kGeomLine, ends, nullptr) != 0) return 1;
  group.AddShape(std::move(line));
  std::unique_ptr<CStylePiece> parts[2] = {std::make_unique<CStylePiece>(), std::make_unique<CStylePiece>()};
  if (CutPieceByLine(group, group.GetShapeCount(), distance, parts[0].get(), parts[1].get()) != 0) return 1;

  const int32_t record[4] = {1, FloatBits(fraction), 0, FloatBits(distance)};
  return RecordPieceCut(file, layer, piece, parts, record);
}

int RecordPieceCut(CMarkerFile& file, CMarkerLayer& layer, CPlacedPiece* piece, std::unique_ptr<CStylePiece> parts[2],
                   const int32_t cutRecord[4]) {
  CMarkerStyle* style = piece ? file.FindStyle(piece->GetKey().GetStyleNumber()) : nullptr;
  CStylePiece* source = piece ? piece->GetStylePiece() : nullptr;
  if (style == nullptr || source == nullptr || parts[0] == nullptr || parts[1] == nullptr) return 1;
  const int layerNumber = file.GetCurrentLayerNumber();
  const int32_t pairCounter = file.GetHighestPairNumber();
  const int32_t side = piece->GetSide();
  const int32_t setFlag = style->GetSetFlag(layerNumber, piece->GetKey().GetSizeNumber(), piece->GetSetNumber());
  const int32_t maxPiece = file.GetMaxPieceNumber(source->GetStyleNumber(), 2);

  // The placed parts' outlines, shrunk by the piece's region gaps, are made before
  // anything is recorded: a failed shrink then leaves the marker as it was.
  float region[4];
  piece->GetRegionBox(region);
  const bool shrink = std::fabs(region[0]) > kRegionGap || std::fabs(region[1]) > kRegionGap ||
                      std::fabs(region[2]) > kRegionGap || std::fabs(region[3]) > kRegionGap;
  CPointArray outlines[2], shrunk[2];
  for (int k = 1; k >= 0; --k) {
    outlines[k] = parts[k]->GetOutlinePoints();
    shrunk[k] = outlines[k];
    if (shrink && markerfiles::ShrinkOutline(shrunk[k], region) != 0) return 1;
  }

  layer.CancelPending();
  if (source->GetId() < 1) {
    auto id = std::make_unique<CMarkerAction87>();
    id->SetFields(pairCounter + 1);
    layer.RecordStylePieceAction(source, std::move(id));
  }
  const bool wasCut = source->GetLevel() != 0;
  CStylePiece* made[2] = {parts[0].get(), parts[1].get()};
  for (int k = 0; k < 2; ++k) {
    SetUpPart(*made[k], *source, layerNumber, side, setFlag, maxPiece + 1 + k);
    made[k]->SetLevel(source->GetLevel() + 1);
    made[k]->SetParentId(source->GetId());
    made[k]->SetId(pairCounter + (wasCut ? 1 : 3) + k);
  }
  for (int k = 0; k < 2; ++k) {
    auto add = std::make_unique<CMarkerAction61>();
    add->SetPiece(std::move(parts[k]));
    layer.RecordStyleAction(style, std::move(add));
  }
  std::unique_ptr<CPlacedPiece> placed[2];
  for (int k = 0; k < 2; ++k) {
    placed[k] = std::make_unique<CPlacedPiece>();
    placed[k]->CopyFrom(*piece);
    static_cast<CShapeGroup&>(*placed[k]).CopyFrom(*made[k]);
  }
  layer.RecordPieceAction(piece, std::make_unique<CPiecePairBaseAction>(pairCounter + 1));
  auto off = std::make_unique<CUnplacePiecesAction>();
  off->m_pieces.Add(piece);
  layer.RecordLayerAction(&layer, std::move(off));
  auto record = std::make_unique<CPieceCutRecordAction>();
  for (int k = 0; k < 4; ++k) record->m_record[k] = cutRecord[k];
  layer.RecordPieceAction(piece, std::move(record));

  const int32_t pairBase = piece->GetPairBase();
  const int32_t pairMode = piece->GetPairMode();
  for (int k = 0; k < 2; ++k) {
    CPlacedPiece& q = *placed[k];
    q.SetOutline2(outlines[k].GetSize(), outlines[k].GetData());
    q.SetOutline(shrunk[k].GetSize(), shrunk[k].GetData());
    q.SetSerialNumber(file.GetLastSerialNumber() + 1 + k);
    q.SetStylePiece(made[k]);
    float qbox[4];
    q.GetBoundingBox(qbox);
    q.BuildGrainLine((qbox[0] + qbox[2]) / 2, (qbox[1] + qbox[3]) / 2, qbox);
    CPieceKey key;
    key.CopyFrom(piece->GetKey());
    key.SetPieceNumber(made[k]->GetPieceNumber());
    q.SetKey(key);
    q.SetTransform(CPieceTransform());
    q.SetSecondTransform(CPieceTransform());
    q.SetPairNumber(pairMode == 0 ? pairBase + 2 + k : pairBase + k);
    q.SetPairMode(pairMode + 1);
    q.SetStylePieceId(made[k]->GetId());
  }
  for (int k = 0; k < 2; ++k) {
    auto add = std::make_unique<CAddPieceAction>();
    add->m_serialNumber = placed[k]->GetSerialNumber();
    add->m_piece = std::move(placed[k]);
    layer.RecordLayerAction(&layer, std::move(add));
  }
  CPlacedPieceList left;
  int remaining = 0;
  for (int32_t s = 1; s <= 2; ++s)
    for (int32_t f = 0; f <= 1; ++f) remaining += CLayerQueries(layer).FindPiecesOfSet(source, s, f, left, 2) > 0;
  left.RemoveAll();
  if (remaining == 0 && source->GetLayerUsed(layerNumber) > 0) {
    auto unused = std::make_unique<CMarkerAction85>();
    unused->SetFields(-1, layerNumber);
    layer.RecordStylePieceAction(source, std::move(unused));
  }
  layer.CommitStep();
  file.SetHighestPairNumber(pairCounter + (pairMode != 0 ? 2 : 4));
  layer.Beds().RecalcStatistics();
  return 0;
}

// ---- the tool

void CCmdCutPartByLn::SetDistanceAsker(DistanceAsker asker) { Asker() = std::move(asker); }

CCmdCutPartByLn::CCmdCutPartByLn() { m_name = "CCmdCutPartByLn"; }

void CCmdCutPartByLn::Act(CDevicePainter* ctx) {
  CBoundBox box;
  CPlacedPiece* piece = SingleSelected(ctx, &box);
  CMarkerLayer* layer = GetCurrentMarkerLayer();
  if (piece == nullptr || layer == nullptr || m_markerFile == nullptr || !layer->Beds().IsRectangular()) return;
  CMarkerStyle* style = m_markerFile->FindStyle(piece->GetKey().GetStyleNumber());
  if (style == nullptr || piece->GetStylePiece() == nullptr) return;
  float distance = 0;
  if (!AskDistance(&distance)) return;
  const int bed = m_workspace ? m_workspace->GetPainterBed(ctx) : 1;
  const int result = CutPieceAcrossBed(*m_markerFile, *layer, piece, distance, bed);
  m_selection.RemoveAll();
  InvalidateMarkerBox(box);
  if (result == 0) RefreshAfterPieceEdit(m_workspace);
}

}  // namespace markertools
