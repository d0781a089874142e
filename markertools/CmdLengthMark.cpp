// Deleting length marks and editing their texts.
#include "markertools/CmdLengthMark.h"

#include <memory>

#include "base/BoundBox.h"
#include "marker/LayerAction.h"
#include "marker/MarkerLayer.h"
#include "markerdialogs/LengthMarkDlgs.h"
#include "markerviews/MarkerGlobals.h"
#include "markerviews/MarkerWorkspace.h"
#include "platform/ui/App.h"

namespace markertools {

namespace {

// In world units on each side of the place along the fabric, so the strip is 2 wide.
constexpr float kStripHalfWidth = 1.0f;  // the repainted strip round a deleted mark

// The asker lives in a function-local static, built on first use and empty until SetTextAsker
// assigns through this reference.
CCmdLabelLineMod::TextAsker& Asker() {
  static CCmdLabelLineMod::TextAsker asker;
  return asker;
}

// A set asker replaces the dialog entirely. Otherwise both strings seed the dialog and are
// overwritten only on OK, so Cancel leaves the caller's texts as they were.
bool AskTexts(CString* before, CString* after) {
  if (Asker()) return Asker()(before, after);
  CLengthMarkTextDlg dlg(AfxGetMainWnd());
  dlg.m_strBefore = *before;
  dlg.m_strAfter = *after;
  if (dlg.DoModal() != IDOK) return false;
  *before = dlg.m_strBefore;
  *after = dlg.m_strAfter;
  return true;
}

// The mark of the view's bed nearest the click along the fabric; 0 for none.
int MarkAt(CDevicePainter* ctx, const CMarkerLayer& layer, CMarkerWorkspace* ws, int x, int y, float* at) {
  *at = DeviceToWorld(ctx, CPoint(x, y)).x;
  // Without a workspace there is no view to ask, and bed 1 stands in.
  const int bed = ws ? ws->GetPainterBed(ctx) : 1;
  return layer.GetLengthMarkIndex(bed, *at);
}

}  // namespace

// The index is checked before anything is cancelled, so a wrong one, such as 0 or 4 among three
// marks, leaves a pending step untouched.
int DeleteLengthMark(CMarkerLayer& layer, int index) {
  if (index < 1 || index > layer.GetLengthMarkCount()) return 1;
  // Uncommitted work is dropped first; otherwise it would be committed together with the deletion
  // as one undo step.
  layer.CancelPending();
  auto remove = std::make_unique<CDeleteLengthMarkAction>();
  remove->m_index = index;
  if (layer.RecordLayerAction(&layer, std::move(remove)) != 0) {
    // A refused action must not leave a half-made step for a later commit to pick up.
    layer.CancelPending();
    return 1;
  }
  layer.CommitStep();
  return 0;
}

// Follows the same order as DeleteLengthMark: check, cancel, record, commit. Both texts are always
// replaced, so a caller changing one must pass the other's present value.
int SetLengthMarkTexts(CMarkerLayer& layer, int index, const CString& before, const CString& after) {
  if (index < 1 || index > layer.GetLengthMarkCount()) return 1;
  layer.CancelPending();
  auto texts = std::make_unique<CLengthMarkTextAction>();
  texts->m_index = index;
  texts->m_firstText = before;
  texts->m_secondText = after;
  if (layer.RecordLayerAction(&layer, std::move(texts)) != 0) {
    layer.CancelPending();
    return 1;
  }
  layer.CommitStep();
  return 0;
}

// ---- deleting

CCmdLabelLineDel::CCmdLabelLineDel() : CCmdAppList(kFlags) {
  m_name = "CCmdLabelLineDel";
}

int CCmdLabelLineDel::HandleEvent(CDevicePainter* ctx, int kind, int, int x, int y) {
  if (kind == EV_RDOWN) {
    Abort(ctx);
    return 1;
  }
  CMarkerLayer* layer = GetCurrentMarkerLayer();
  if (kind != EV_LDOWN || layer == nullptr) return 1;
  float at = 0;
  const int index = MarkAt(ctx, *layer, m_workspace, x, y, &at);
  if (index == 0 || DeleteLengthMark(*layer, index) != 0) return 1;
  InvalidateMarkerBox(CBoundBox(at - kStripHalfWidth, -1.0f, at + kStripHalfWidth, layer->GetWidth()));
  if (m_workspace) m_workspace->NoteChange();
  return 1;
}

// ---- editing the texts

void CCmdLabelLineMod::SetTextAsker(TextAsker asker) { Asker() = std::move(asker); }

CCmdLabelLineMod::CCmdLabelLineMod() : CCmdAppList(kFlags) {
  m_name = "CCmdLabelLineMod";
}

int CCmdLabelLineMod::HandleEvent(CDevicePainter* ctx, int kind, int, int x, int y) {
  if (kind == EV_RDOWN) {
    Abort(ctx);
    return 1;
  }
  CMarkerLayer* layer = GetCurrentMarkerLayer();
  if (kind != EV_LDOWN || layer == nullptr) return 1;
  float at = 0;
  const int index = MarkAt(ctx, *layer, m_workspace, x, y, &at);
  if (index == 0) return 1;
  int32_t markKind = 0;
  float position = 0;
  CString before, after;
  // The present texts are read first so that the dialog opens with them; the kind and position are
  // only received here.
  if (layer->GetLengthMark(index, &markKind, &position, &before, &after) != 0) return 1;
  // Cancel leaves before anything is recorded, so it makes no undo step.
  if (!AskTexts(&before, &after)) return 1;
  // The texts are committed even without a workspace; only the notice and the redraw are skipped
  // then.
  if (SetLengthMarkTexts(*layer, index, before, after) != 0 || m_workspace == nullptr) return 1;
  m_workspace->NoteChange();
  m_workspace->RedrawAllViews();  // the new texts shown at once
  return 1;
}

}  // namespace markertools
