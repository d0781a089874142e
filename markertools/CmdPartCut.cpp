// The cut of one piece along a line drawn in the piece cut dialog.
#include "markertools/CmdPartCut.h"

#include <cstring>
#include <memory>

#include "base/BoundBox.h"
#include "base/ElementKinds.h"
#include "base/UnitSetting.h"
#include "marker/MarkerFile.h"
#include "marker/MarkerLayer.h"
#include "marker/PlacedPiece.h"
#include "marker/StylePiece.h"
#include "markerdialogs/PieceCutDlg.h"
#include "markertools/CmdCutPartByLn.h"
#include "markerviews/MarkerGlobals.h"
#include "markerviews/MarkerPainting.h"
#include "markerviews/MarkerPorts.h"
#include "markerviews/MarkerWorkspace.h"
#include "nesting/PieceCut.h"
#include "pattern/Shape.h"
#include "platform/ui/App.h"

namespace markertools {

namespace {

constexpr int16_t kEdgeRegion = 1;  // a piece kept against a fabric edge is not cut

CCmdPartCut::CutAsker& Asker() {
  static CCmdPartCut::CutAsker asker;
  return asker;
}

bool AskCut(CPlacedPiece* piece, PieceCutAnswer* answer) {
  if (Asker()) return Asker()(piece, answer);
  CPieceCutDlg dlg(AfxGetMainWnd());
  dlg.m_pPiece = piece;
  if (dlg.DoModal() != IDOK) return false;
  answer->lineDefined = dlg.m_bValid;
  std::memcpy(answer->line, dlg.m_line, sizeof answer->line);
  answer->direction = dlg.m_nDirection;
  answer->method = dlg.m_nMethod;
  answer->mode = dlg.m_direction16;
  answer->allowance = dlg.m_fAllowance;
  return true;
}

}  // namespace

int CutPieceAlongLine(CMarkerFile& file, CMarkerLayer& layer, CPlacedPiece* piece, const PieceCutAnswer& answer) {
  if (piece == nullptr || !answer.lineDefined || piece->GetRegionKind() == kEdgeRegion) return 1;
  if (file.FindStyle(piece->GetKey().GetStyleNumber()) == nullptr || piece->GetStylePiece() == nullptr) return 1;
  float allowance = answer.allowance;
  g_unitSetting.Convert(1, &allowance);
  CShapeGroup group;
  group.CopyFrom(*piece);
  auto line = std::make_unique<CShape>();
  if (line->SetGeometry(kGeomLine, answer.line, nullptr) != 0) return 1;
  group.AddShape(std::move(line));
  std::unique_ptr<CStylePiece> parts[2] = {std::make_unique<CStylePiece>(), std::make_unique<CStylePiece>()};
  if (CutPieceByLine(group, group.GetShapeCount(), allowance, parts[0].get(), parts[1].get()) != 0) return 1;
  int32_t allowanceBits = 0;
  std::memcpy(&allowanceBits, &answer.allowance, sizeof allowanceBits);
  const int32_t record[4] = {answer.direction, answer.method, answer.mode, allowanceBits};
  return RecordPieceCut(file, layer, piece, parts, record);
}

void CCmdPartCut::SetCutAsker(CutAsker asker) { Asker() = std::move(asker); }

CCmdPartCut::CCmdPartCut() { m_name = "CCmdPartCut"; }

void CCmdPartCut::Act(CDevicePainter* ctx) {
  CBoundBox box;
  CPlacedPiece* piece = SingleSelected(ctx, &box);
  CMarkerLayer* layer = GetCurrentMarkerLayer();
  if (piece == nullptr || layer == nullptr || m_markerFile == nullptr || piece->GetRegionKind() == kEdgeRegion) return;
  PieceCutAnswer answer;
  if (!AskCut(piece, &answer)) return;
  if (answer.lineDefined && CutPieceAlongLine(*m_markerFile, *layer, piece, answer) != 0) return;
  m_selection.RemoveAll();
  InvalidateMarkerBox(box);
  RefreshAfterPieceEdit(m_workspace);
}

}  // namespace markertools
