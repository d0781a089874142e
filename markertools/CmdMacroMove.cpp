// The nudge tool: arrow-key steps of the selected pieces.
#include "markertools/CmdMacroMove.h"

#include <cstring>
#include <memory>
#include <vector>

#include "base/BoundBox.h"
#include "base/Folders.h"
#include "base/ParFile.h"
#include "marker/LayerBeds.h"
#include "marker/MarkerFile.h"
#include "marker/MarkerLayer.h"
#include "marker/PieceAction.h"
#include "marker/PlacedPiece.h"
#include "markerviews/MarkerGlobals.h"
#include "markerviews/MarkerPainting.h"
#include "markerviews/MarkerPorts.h"
#include "markerviews/MarkerWorkspace.h"
#include "nesting/CollisionTest.h"
#include "platform/sys/MessageBox.h"
#include "platform/ui/Beep.h"

namespace markertools {

namespace {

// Used when the settings file has no path or cannot be read.
constexpr float kDefaultStep = 0.1f;
constexpr uint32_t kCollidingColour = 0x0000FF;  // red, 0x00BBGGRR

// The selected pieces' outlines in red: the colliding picture.
void DrawRed(CDevicePainter* ctx, const CPlacedPieceList& pieces) {
  // DrawPolyline is given one less than the number of points, so a five-point outline passes 4.
  // Outlines with fewer than two points have no line to draw and are skipped.
  for (int i = 0; i < pieces.GetCount(); ++i) {
    const CPlacedPiece* piece = pieces.GetAt(i);
    if (piece == nullptr || piece->GetOutlineCount() < 2) continue;
    DrawPolyline(ctx, piece->Outline().GetData(), piece->GetOutlineCount() - 1, kCollidingColour);
  }
}

}  // namespace

// The file is read anew on each call, so a step changed in the settings takes effect with the next
// arrow key.
float ReadNudgeStep() {
  char path[kPathBufferSize];
  BuildFilePath(kMoveParameterFile, g_folders.Path(CDataFolders::kPar), "", path);
  int32_t values[3] = {};
  if (path[0] == '\0' || ReadWriteParFile(1, path, values, 3, nullptr, 0, 0, nullptr, 0) != 0) return kDefaultStep;
  float step = 0;
  // The values arrive in 32-bit integer slots, but the third holds the bits of a float. They are
  // copied, not converted: the bits 0x3F000000 give 0.5, where a cast would give a huge number.
  std::memcpy(&step, &values[2], sizeof step);
  return step;
}

CCmdMacroMove::CCmdMacroMove() { m_name = "CCmdMacroMove"; }

// Records without committing, so the steps of successive keys gather in the layer's pending step.
// With a step of 0.1, two presses of left record two offsets of (-0.1, 0) for each piece.
void CCmdMacroMove::NudgeSelection(CDevicePainter*, int key) {
  CMarkerLayer* layer = GetCurrentMarkerLayer();
  if (layer == nullptr) return;
  const float step = ReadNudgeStep();
  float dx = 0, dy = 0;
  switch (key) {
    case kLeft: dx = -step; break;
    case kUp: dy = step; break;
    case kRight: dx = step; break;
    case kDown: dy = -step; break;
    default: return;
  }
  for (int i = 0; i < m_selection.GetCount(); ++i)
    if (CPlacedPiece* piece = m_selection.GetAt(i))
      layer->RecordPieceAction(piece, std::make_unique<CPieceTransformAction>(dx, dy));
}

// Gives 0 for a missing layer or an empty slot too, so 0 does not prove that a test took place.
// The piece is tested where it lies now, which is why a nudge has to be recorded first.
int CCmdMacroMove::TestPiece(CDevicePainter* ctx, int index) {
  CMarkerLayer* layer = GetCurrentMarkerLayer();
  const CPlacedPiece* piece = m_selection.GetAt(index);
  if (layer == nullptr || piece == nullptr) return 0;
  const int bed = m_workspace ? m_workspace->GetPainterBed(ctx) : 1;
  CPlacedPieceList onFabric;
  nesting::GetPiecesOnFabric(*layer, bed, &onFabric);
  FPoint fabric[5];
  int16_t fabricCount = 0;
  layer->Beds().GetFabricOutline(fabric, &fabricCount);
  float box[4];
  piece->GetBoundingBox(box);
  const int result = nesting::TestPieceCollision(0, onFabric, piece->Outline().GetData(), piece->GetOutlineCount(), box,
                                                 fabric, fabricCount, &m_selection, nullptr);
  onFabric.RemoveAll();
  if (result != 0) MessageBeep(MB_OK);
  return result;
}

// The beep comes from TestPiece, once for each colliding piece; the red outlines are drawn
// together after all tests are done.
void CCmdMacroMove::DrawSelection(CDevicePainter* ctx) {
  CPlacedPieceList colliding;
  for (int i = 0; i < m_selection.GetCount(); ++i)
    if (TestPiece(ctx, i) != 0) colliding.Add(m_selection.GetAt(i));
  DrawRed(ctx, colliding);
  colliding.RemoveAll();
}

void CCmdMacroMove::OnArrowKey(CDevicePainter* ctx, int key) {
  // Called while the pieces still lie at their old place; after the nudge their outlines would
  // already be at the new one.
  RepaintSelection();
  NudgeSelection(ctx, key);
  DrawSelection(ctx);
}

void CCmdMacroMove::Finish(CDevicePainter* ctx) {
  // The base tool finishes first, so the check below sees the layer as it is left. It takes in the
  // whole bed, not just the nudged pieces, and does not need m_selection any more.
  CCmdArrowTool::Finish(ctx);
  CMarkerLayer* layer = GetCurrentMarkerLayer();
  if (layer == nullptr) return;
  const int bed = m_workspace ? m_workspace->GetPainterBed(ctx) : 1;
  CPlacedPieceList onFabric, overlapping;
  nesting::GetPiecesOnFabric(*layer, bed, &onFabric);
  if (nesting::CollectOverlappingPieces(*layer, bed, onFabric, &overlapping) > 0) {
    DrawRed(ctx, overlapping);
    if (m_workspace) {
      m_workspace->NoteChange();
      m_workspace->UpdateInfoPanel();
    }
  }
  onFabric.RemoveAll();
  overlapping.RemoveAll();
}

}  // namespace markertools
