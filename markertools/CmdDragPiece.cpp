/*
 * Carries a selection of placed pieces on the pointer and records turns, flips and slides on the
 * layer as piece actions. HandleEvent is the hub: pointer moves shift the pieces themselves, keys
 * go through HandleKey, where the pad's keys also arrive by way of OnPadKey, and a right click
 * runs the function named in the settings file. The outline is drawn inverted at the pieces'
 * present place, so HideFeedback has to come before a change and ShowFeedback after it. An arrow
 * key that succeeds commits the step, ends the tool and repaints the old and the new places.
 */
#include "markertools/CmdDragPiece.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>

#include "base/Folders.h"
#include "base/ParFile.h"
#include "devices/MarkerDrawing.h"
#include "draw/DevicePainter.h"
#include "marker/LayerQueries.h"
#include "marker/MarkerFile.h"
#include "marker/MarkerLayer.h"
#include "marker/PieceAction.h"
#include "marker/PlacedPiece.h"
#include "markertools/GroupSlides.h"
#include "markerviews/MarkerGlobals.h"
#include "markerviews/MarkerPainting.h"
#include "markerviews/MarkerPorts.h"
#include "markerviews/MarkerText.h"
#include "markerviews/MarkerWorkspace.h"
#include "markerviews/PexaView.h"
#include "platform/ui/App.h"
#include "platform/ui/Window.h"
#include "nesting/CollisionTest.h"
#include "nesting/MarkerGeometry.h"
#include "platform/sys/MessageBox.h"

namespace markertools {

using namespace nesting;

namespace {

constexpr int kDragCursor = 4;
// Stands in for the fabric's right edge when a piece's box is compared with the fabric, whatever
// length the marker has.
constexpr float kFabricEnd = 10000.0f;

// Within (-180, 180]: the accumulated angle of a piece may have gone round.
float NormalAngle(float degrees) {
  // fmod keeps the sign and stays within one turn, so a single correction is enough: 350 becomes
  // -10, and -180 becomes 180.
  float a = std::fmod(degrees, 360.0f);
  if (a <= -180.0f) a += 360.0f;
  if (a > 180.0f) a -= 360.0f;
  return a;
}

FPoint GrainCentre(const CPlacedPiece& piece) {
  // A non-zero return means the grain line gave no centre; the middle of the piece's box takes its
  // place.
  FPoint c{0, 0};
  if (piece.GetGrainLineCenter(&c) != 0) piece.GetBoxCenter(&c);
  return c;
}

void Refuse(int text) { AfxMessageBox(MarkerText(text)); }

// A turn in degrees as the prompt shows it: no trailing zeros.
CString DegreesText(float degrees) {
  CString text;
  text.Format("%g", static_cast<double>(degrees));
  return text;
}

}  // namespace

// A hidden line is reported as -1. The line tools store positions of 0 or more, so the two cannot
// be confused.
void GetAlignmentLimits(const CMarkerWorkspace& ws, float horizontal[3], float* vertical) {
  const bool h = ws.GetDisplayOption(CMarkerWorkspace::kHorizontalLines) != 0;
  const float* ys = ws.GetHorizontalLinePositions();
  for (int i = 0; i < 3; ++i) horizontal[i] = h ? ys[i] : -1.0f;
  *vertical = ws.GetDisplayOption(CMarkerWorkspace::kVerticalLine) != 0 ? ws.GetVerticalLinePosition() : -1.0f;
}

// Moves a piece off each fabric edge that CompareBoxSide matches with its box, by the gap the
// piece's region box holds for that side. Returns 1 only when stopAtOverlap is set and a step
// would hit another piece; steps already recorded for earlier sides then remain.
int StepOffFabricEdges(CViewTransform& /*view*/, CMarkerLayer& layer, int32_t bed, CPlacedPiece* piece,
                       const CPlacedPieceList& exclude, bool stopAtOverlap) {
  if (piece == nullptr) return 0;
  const float fabric[4] = {0, 0, kFabricEnd, layer.GetWidth()};
  float gaps[4];  // top, bottom, left, right
  piece->GetRegionBox(gaps);
  CPlacedPieceList inside, outside;
  CLayerQueries(layer).SplitPiecesByWidth(inside, outside, bed);
  for (int16_t side = kSideLeft; side <= kSideBottom; ++side) {
    float box[4];
    // Read anew for each side, because a step recorded for an earlier side has changed the piece's
    // place.
    piece->GetBoundingBox(box);
    float difference = 0;
    if (CompareBoxSide(side, box, fabric, &difference) != 0) continue;
    FPoint offset{0, 0};
    switch (side) {
      case kSideLeft: offset = {-gaps[2], 0}; break;
      case kSideTop: offset = {0, gaps[0]}; break;
      case kSideRight: offset = {gaps[3], 0}; break;
      default: offset = {0, -gaps[1]}; break;
    }
    if (offset.x == 0 && offset.y == 0) continue;
    // The step is tried on a copy of the outline and on a shifted box, so a refused step leaves
    // the piece as it was.
    std::vector<FPoint> outline(static_cast<size_t>(piece->GetOutlineCount()));
    const int count = piece->GetOutline(outline.data());
    for (FPoint& p : outline) p = FPoint{p.x + offset.x, p.y + offset.y};
    const float moved[4] = {box[0] + offset.x, box[1] + offset.y, box[2] + offset.x, box[3] + offset.y};
    if (TestOverlapWithPieces(0, inside, outline.data(), count, moved, &exclude, nullptr) != 0) {
      if (stopAtOverlap) return 1;
      // Without stopAtOverlap only this side's step is dropped; the remaining sides are still
      // tried.
      continue;
    }
    layer.RecordPieceAction(piece, std::make_unique<CPieceTransformAction>(offset.x, offset.y));
  }
  return 0;
}

// ---- CCmdPartDrag

CCmdPartDrag::CCmdPartDrag(const CPlacedPieceList& selection, const FPoint& start) : m_reference(start) {
  m_ownFlags = kFlags;
  m_selection.Copy(selection);
  // These values serve the prompt. A right click reads the file again into locals, so settings
  // changed during the carry take effect at the next click.
  ReadButtonSettings(&m_buttonFunction, &m_buttonAngle);
}

CCmdPartDrag::~CCmdPartDrag() = default;

CString CCmdPartDrag::GetPrompt() const {
  if (m_workspace == nullptr) return CString();
  int code = 0;
  float small = 0, large = 0;
  // F4 and F6 are translated here only to learn the turn each one stands for, so the prompt
  // follows the workspace's key settings.
  m_workspace->TranslateKey(VK_F1 + 3, &code, &small);
  m_workspace->TranslateKey(VK_F1 + 5, &code, &large);
  CString button;
  // The turn's prompt has a place for the angle and is formatted; the others are used as they are.
  // The prompts are numbered from function 1, and max lets a function of 0 take the first.
  if (m_buttonFunction == kButtonRotate) button.Format(MarkerText(kButtonPrompts + kButtonRotate - 1).GetString(),
                                                       DegreesText(m_buttonAngle).GetString());
  else button = MarkerText(kButtonPrompts + std::max(0, m_buttonFunction - 1));
  CString prompt;
  prompt.Format(MarkerText(kCarryPrompt).GetString(), DegreesText(small).GetString(), DegreesText(large).GetString());
  return prompt + "; " + button;
}

void CCmdPartDrag::ReadButtonSettings(int* function, float* angle) {
  int32_t bits = 0;
  int16_t word = 0;
  const std::string path = std::string(g_folders.Path(CDataFolders::kPar)) + "/" + kButtonFile;
  // When the file cannot be read both outputs still get values, so callers need no check: the
  // button then ends the tool.
  if (ReadWriteParFile(1, path.c_str(), &bits, 1, nullptr, 0, 0, &word, 1) != 0) {
    *function = kButtonEnd;
    *angle = 1.0f;
    return;
  }
  // The integer carries the float's bits, not its value: 0x3F800000 is 1.0. A plain conversion
  // would give 1065353216.
  std::memcpy(angle, &bits, sizeof bits);
  *function = word;
}

// m_shown records whether the inverted outline is on the screen. Without the check a second call
// would erase the outline it was meant to show.
void CCmdPartDrag::ShowFeedback(CDevicePainter* ctx) {
  if (m_shown) return;
  DrawFeedback(ctx);
  m_shown = true;
}

// Has to run while the pieces still stand where the outline was drawn. Once they have moved, the
// second drawing misses the first, and both stay on the screen.
void CCmdPartDrag::HideFeedback(CDevicePainter* ctx) {
  if (!m_shown) return;
  DrawFeedback(ctx);
  m_shown = false;
}

void CCmdPartDrag::DrawFeedback(CDevicePainter* ctx) {
  if (ctx == nullptr || m_workspace == nullptr || m_selection.GetCount() == 0) return;
  PieceDrawParams params = MarkerPieceDrawParams(ctx);
  params.style = 2;  // the inverting outline
  DrawPieceOutlines(params, m_markerFile, m_selection);
}

void CCmdPartDrag::Draw(CDevicePainter* ctx) {
  CCmdAppList::Draw(ctx);
  // A repaint has wiped the outline, so it is drawn again directly; m_shown stays true because it
  // describes the state after the repaint.
  if (m_shown) DrawFeedback(ctx);
}

void CCmdPartDrag::Suspend(CDevicePainter* ctx) {
  CCmdAppList::Suspend(ctx);
  HideFeedback(ctx);
}

void CCmdPartDrag::Resume(CDevicePainter* ctx) {
  CCmdAppList::Resume(ctx);
  ShowFeedback(ctx);
}

void CCmdPartDrag::Finish(CDevicePainter* ctx) {
  CCmdAppList::Finish(ctx);
  HideFeedback(ctx);
}

int CCmdPartDrag::OnEvent(CDevicePainter* ctx, int kind, int value, int x, int y) {
  if (kind == EV_CHAR && m_workspace) {
    int code = 0;
    float amount = 0;
    m_workspace->TranslateKey(static_cast<uint32_t>(value), &code, &amount);
    if (code == CMarkerWorkspace::kKeyTab) m_inside = 0;
  }
  return CCmdAppList::OnEvent(ctx, kind, value, x, y);
}

void CCmdPartDrag::FirstGrainCentre(FPoint* out) const {
  // With an empty selection the caller's point keeps its value.
  if (const CPlacedPiece* first = m_selection.GetAt(0)) *out = GrainCentre(*first);
}

// Turns and flips call this first, so that they start from the last stored pointer position. The
// reference is then read back from the piece, which makes the next move start from where the piece
// really stands.
void CCmdPartDrag::MoveToPointer(CDevicePainter* ctx) {
  MoveSelection(ctx, m_reference, m_pointer);
  FirstGrainCentre(&m_reference);
}

int CCmdPartDrag::HandleEvent(CDevicePainter* ctx, int kind, int value, int x, int y) {
  if (m_workspace) m_workspace->SetViewCursor(kDragCursor);
  if (kind == EV_ENTER) m_inside = 1;
  CMarkerLayer* layer = GetCurrentMarkerLayer();
  if (layer == nullptr || ctx == nullptr) return 0;
  const FPoint at = DeviceToWorld(ctx, CPoint(x, y));
  int function = 0;
  float angle = 0;
  if (m_state == 0) {
    if (kind == EV_RDOWN) {
      ReadButtonSettings(&function, &angle);
      if (function == kButtonEnd || function == kButtonRestore) Cancel(ctx);
      return 1;
    }
    // The carry starts with the first move. State 1 is set below and the same event falls through
    // to the switch, so the first piece's grain centre goes to the pointer at once.
    if (kind != EV_MOVE || m_selection.GetCount() == 0) return 0;
    m_pointer = at;
    FirstGrainCentre(&m_reference);
    ShowFeedback(ctx);
    m_state = 1;
  }
  if (m_state != 1) return 0;
  switch (kind) {
    case EV_MOVE:
      HideFeedback(ctx);
      MoveSelection(ctx, m_reference, m_pointer);
      FirstGrainCentre(&m_reference);
      m_pointer = at;
      ShowFeedback(ctx);
      return 1;
    case EV_ENTER:
      // The first enter after the pad was opened only clears the flag; m_pointer keeps the
      // position it had before the pad.
      if (m_dialogOpen) {
        m_dialogOpen = 0;
        return 1;
      }
      m_pointer = at;
      ShowFeedback(ctx);
      return 1;
    case EV_LEAVE:
      m_inside = 0;
      HideFeedback(ctx);
      return 1;
    case EV_LDOWN:
      Cancel(ctx);
      return 1;
    case EV_RDOWN:
      ReadButtonSettings(&function, &angle);
      // Restore is handled like End here, so ApplyButtonFunction gets neither of the two from this
      // place.
      if (function == kButtonEnd || function == kButtonRestore) Cancel(ctx);
      else ApplyButtonFunction(ctx, function, angle);
      return 1;
    case EV_KEY: {
      int code = 0;
      float amount = 0;
      m_workspace->TranslateKey(static_cast<uint32_t>(value), &code, &amount);
      if (code == CMarkerWorkspace::kKeyShift) {
        // The rotation and flip pad at the pointer, its buttons acting as keys here until
        // the key is released; the pointer comes back where it was.
        m_dialogOpen = 1;
        POINT at{};
        ::GetCursorPos(&at);
        CRotateFlipPad pad(AfxGetMainWnd());
        pad.m_bMultiple = m_selection.GetCount() > 1 ? 1 : 0;
        pad.m_pTool = this;
        // Lends the event's painter to OnPadKey for as long as the modal pad runs. It is cleared
        // right after, since a painter kept beyond its event must not be used.
        m_padPainter = ctx;
        pad.DoModal();
        m_padPainter = nullptr;
        ::SetCursorPos(at.x, at.y);
        return 1;
      }
      if (code == CMarkerWorkspace::kKeyDelete) {
        Cancel(ctx);
        return 1;
      }
      // The range test relies on the four arrow codes being consecutive, with left first and down
      // last.
      if (code >= CMarkerWorkspace::kKeyLeft && code <= CMarkerWorkspace::kKeyDown) {
        // The pieces are copied before the slide, because RepaintAfterDrop needs the boxes they
        // leave.
        m_snapshot.clear();
        for (int i = 0; i < m_selection.GetCount(); ++i) {
          auto copy = std::make_unique<CPlacedPiece>();
          copy->CopyFrom(*m_selection.GetAt(i));
          m_snapshot.push_back(std::move(copy));
        }
        // A slide that returns 0 is not committed, and the tool goes on carrying the selection.
        if (HandleKey(ctx, value) == 0) return 0;
        layer->CommitStep();
        m_workspace->NoteChange();
        Cancel(ctx);
        RepaintAfterDrop(ctx);
        // Emptied last: RepaintAfterDrop still draws the pieces from this list.
        m_selection.RemoveAll();
        return 1;
      }
      return HandleKey(ctx, value);
    }
    case EV_CHAR:
      return HandleKey(ctx, value);
    default:
      return 0;
  }
}

void CCmdPartDrag::OnPadKey(UINT key, CDevicePainter* painter) {
  // The main view's painter, or without one the painter of the event that opened the pad.
  if (painter == nullptr) painter = m_padPainter;
  if (painter != nullptr) HandleKey(painter, static_cast<int>(key));
}

// Only Slide can return 0. Unknown keys and refused turns or flips return 1, so they count as
// handled.
int CCmdPartDrag::HandleKey(CDevicePainter* ctx, int key) {
  if (m_workspace == nullptr) return 1;
  int code = 0;
  float amount = 0;
  m_workspace->TranslateKey(static_cast<uint32_t>(key), &code, &amount);
  switch (code) {
    case CMarkerWorkspace::kKeyRotate: return Rotate(ctx, amount, std::fabs(amount) == 180.0f);
    case CMarkerWorkspace::kKeyF1:
    case CMarkerWorkspace::kKeyF2: return Flip(ctx, code);
    case CMarkerWorkspace::kKeyF8: return ResetTurn(ctx);
    case CMarkerWorkspace::kKeyLeft:
    case CMarkerWorkspace::kKeyRight:
    case CMarkerWorkspace::kKeyUp:
    case CMarkerWorkspace::kKeyDown: return Slide(ctx, code, amount);
    default: return 1;
  }
}

void CCmdPartDrag::ApplyButtonFunction(CDevicePainter* ctx, int function, float angle) {
  switch (function) {
    // The horizontal flip is the F2 key's left to right mirror, the vertical one that of F1.
    case kButtonFlipH: Flip(ctx, CMarkerWorkspace::kKeyF2); break;
    case kButtonFlipV: Flip(ctx, CMarkerWorkspace::kKeyF1); break;
    case kButtonRotate: Rotate(ctx, angle, std::fabs(angle) == 180.0f); break;
    // End, Restore and any number without a case of its own end the tool.
    default: Cancel(ctx); break;
  }
}

// Checks all the pieces before touching one, so a single refusal leaves the whole selection
// unturned. A half turn asks only for the no-turn mark, any other amount only for the tilt limit.
int CCmdPartDrag::Rotate(CDevicePainter* ctx, float amount, bool halfTurn) {
  CMarkerLayer* layer = GetCurrentMarkerLayer();
  const int n = m_selection.GetCount();
  if (layer == nullptr || n == 0 || m_workspace->GetDisplayOption(CMarkerWorkspace::kRotationLock) != 0) return 1;
  for (int i = 0; i < n; ++i) {
    const CPlacedPiece* piece = m_selection.GetAt(i);
    if (halfTurn) {
      if (piece->GetNoTurn() == 1) {
        Refuse(n == 1 ? kNoTurnOne : kNoTurnSeveral);
        return 1;
      }
      continue;
    }
    const float t = piece->GetTiltLimit();
    const float v = std::fabs(NormalAngle(piece->GetTransform().GetAngle() + amount));
    // The limit holds around 0 and around 180 alike, and a limit of 0 means none. With a limit of
    // 5, a result of 90 is refused (90 > 5 and 5 < 90), while 177 passes, being only 3 away from
    // 180.
    if (t > 0 && v > t && t < std::fabs(v - 180.0f)) {
      Refuse(kTiltRefused);
      return 1;
    }
  }
  HideFeedback(ctx);
  MoveToPointer(ctx);
  if (n == 1) {
    m_reference = GrainCentre(*m_selection.GetAt(0));
    layer->RecordPieceAction(m_selection.GetAt(0), std::make_unique<CPieceTransformAction>(amount));
  } else {
    // The box is taken after MoveToPointer, so the group turns about its middle at the present
    // place.
    CBoundBox box;
    GetSelectionBox(&box);
    const float cx = (box.xmin + box.xmax) / 2, cy = (box.ymin + box.ymax) / 2;
    const double a = amount * 0.017453292;
    const float c = static_cast<float>(std::cos(a)), s = static_cast<float>(std::sin(a));
    for (int i = 0; i < n; ++i) {
      CPlacedPiece* piece = m_selection.GetAt(i);
      const FPoint g = GrainCentre(*piece);
      // The group turns as one: each grain centre circles the middle of the box, then the piece
      // itself gets the angle. With the middle at (10, 10), a centre at (12, 10) and 90 degrees,
      // the new centre is (10, 12), a shift of (-2, 2).
      const float rx = cx + (g.x - cx) * c - (g.y - cy) * s;
      const float ry = cy + (g.x - cx) * s + (g.y - cy) * c;
      layer->RecordPieceAction(piece, std::make_unique<CPieceTransformAction>(rx - g.x, ry - g.y));
      layer->RecordPieceAction(piece, std::make_unique<CPieceTransformAction>(amount));
    }
  }
  ShowFeedback(ctx);
  return 1;
}

int CCmdPartDrag::Flip(CDevicePainter* ctx, int code) {
  CMarkerLayer* layer = GetCurrentMarkerLayer();
  const int n = m_selection.GetCount();
  if (layer == nullptr || n == 0 || m_workspace->GetDisplayOption(CMarkerWorkspace::kFlipLock) != 0) return 1;
  // As with turns, one piece that may not be flipped refuses the flip for the whole selection.
  for (int i = 0; i < n; ++i) {
    if (m_selection.GetAt(i)->GetNoFlip() == 1) {
      Refuse(n == 1 ? kNoFlipOne : kNoFlipSeveral);
      return 1;
    }
  }
  // F1 mirrors top to bottom (across a horizontal line), F2 left to right.
  const bool acrossHorizontal = code == CMarkerWorkspace::kKeyF1;
  // The type matters: a single float argument makes the action a turn, a single int32_t makes it a
  // flip.
  const int32_t mode = acrossHorizontal ? CPieceTransform::kFlipTopBottom : CPieceTransform::kFlipLeftRight;
  HideFeedback(ctx);
  MoveToPointer(ctx);
  if (n == 1) {
    m_reference = GrainCentre(*m_selection.GetAt(0));
    layer->RecordPieceAction(m_selection.GetAt(0), std::make_unique<CPieceTransformAction>(mode));
  } else {
    CBoundBox box;
    GetSelectionBox(&box);
    const float cx = (box.xmin + box.xmax) / 2, cy = (box.ymin + box.ymax) / 2;
    for (int i = 0; i < n; ++i) {
      CPlacedPiece* piece = m_selection.GetAt(i);
      const FPoint g = GrainCentre(*piece);
      // Mirrors the grain centre in the middle of the box: with cy 5 and a centre at y 3 the shift
      // is 4, which puts it at 7. The second action then mirrors the piece itself.
      const FPoint offset = acrossHorizontal ? FPoint{0, 2 * (cy - g.y)} : FPoint{2 * (cx - g.x), 0};
      layer->RecordPieceAction(piece, std::make_unique<CPieceTransformAction>(offset.x, offset.y));
      layer->RecordPieceAction(piece, std::make_unique<CPieceTransformAction>(mode));
    }
  }
  ShowFeedback(ctx);
  return 1;
}

int CCmdPartDrag::ResetTurn(CDevicePainter* ctx) {
  CMarkerLayer* layer = GetCurrentMarkerLayer();
  // Works on a single piece only; a larger selection is left as it is.
  if (layer == nullptr || m_selection.GetCount() != 1) return 1;
  HideFeedback(ctx);
  MoveToPointer(ctx);
  m_reference = GrainCentre(*m_selection.GetAt(0));
  layer->RecordPieceAction(m_selection.GetAt(0), std::make_unique<CPieceResetTurnAction>());
  ShowFeedback(ctx);
  return 1;
}

// Pushes the selection in the arrow's direction until SlideGroupToContact stops it, or puts a
// single piece on the selvedge. The distance is found before the outline is hidden or an action
// recorded, so a failed search returns 0 with nothing changed.
int CCmdPartDrag::Slide(CDevicePainter* ctx, int code, float /*amount*/) {
  CMarkerLayer* layer = GetCurrentMarkerLayer();
  const int n = m_selection.GetCount();
  if (layer == nullptr || n == 0) return 0;
  const int32_t bed = m_workspace->GetPainterBed(ctx);
  float horizontal[3], vertical = -1;
  GetAlignmentLimits(*m_workspace, horizontal, &vertical);
  const bool skip = m_workspace->GetDisplayOption(CMarkerWorkspace::kOverlapAllowed) != 0;
  const bool alongX = code == CMarkerWorkspace::kKeyLeft || code == CMarkerWorkspace::kKeyRight;
  const bool up = code == CMarkerWorkspace::kKeyUp;

  if (!alongX && n == 1) {
    CPlacedPiece* piece = m_selection.GetAt(0);
    const int mode = layer->GetFabricOption();
    // Fabric option 1 allows both selvedges, 2 only the upper and 3 only the lower. Where it does
    // not allow the side, the ordinary slide below runs instead.
    const bool sideAllowed = up ? (mode == 1 || mode == 2) : (mode == 1 || mode == 3);
    if (piece->GetOutlineSetting() != 0 && sideAllowed) {
      FPoint d{0, 0};
      if (PlacePieceOnSelvedge(*ctx, up ? kUpperSelvedge : kLowerSelvedge, *layer, bed, piece, &d) != 0) return 0;
      HideFeedback(ctx);
      layer->RecordPieceAction(piece, std::make_unique<CPieceTransformAction>(d.x, d.y));
      // The region kind notes which selvedge the piece lies on, 2 for the upper and 3 for the
      // lower. A later ordinary slide sets it back to 1.
      layer->RecordPieceAction(piece, std::make_unique<CPieceRegionKindAction>(static_cast<int16_t>(up ? 2 : 3)));
      ShowFeedback(ctx);
      return 1;
    }
  }

  CPlacedPieceList copy;
  copy.Copy(m_selection);
  // A unit step that gives only the direction; up is +y in marker coordinates.
  const FPoint target = alongX ? FPoint{code == CMarkerWorkspace::kKeyLeft ? -1.0f : 1.0f, 0}
                               : FPoint{0, up ? 1.0f : -1.0f};
  FPoint d{0, 0};
  if (SlideGroupToContact(*ctx, *layer, bed, 1, copy, FPoint{0, 0}, target, &d, horizontal, vertical, skip) != 0)
    return 0;
  // Only the part along the arrow's axis is used, so a slide cannot drift sideways.
  const FPoint offset = alongX ? FPoint{d.x, 0} : FPoint{0, d.y};
  HideFeedback(ctx);
  for (int i = 0; i < n; ++i) {
    CPlacedPiece* piece = m_selection.GetAt(i);
    layer->RecordPieceAction(piece, std::make_unique<CPieceTransformAction>(offset.x, offset.y));
    // Kinds -1 and 1 stay as they are, which avoids recording an action that changes nothing.
    if (piece->GetRegionKind() != -1 && piece->GetRegionKind() != 1)
      layer->RecordPieceAction(piece, std::make_unique<CPieceRegionKindAction>(static_cast<int16_t>(1)));
  }
  int result = 1;
  // The selection is passed as the list to exclude, so that the piece is not tested against
  // itself. When an overlap stops the step the result is 0, but the slide recorded above remains.
  if (n == 1 && m_workspace->GetDisplayOption(CMarkerWorkspace::kGapBeyondSelvedge) == 1 &&
      StepOffFabricEdges(*ctx, *layer, bed, m_selection.GetAt(0), m_selection, true) != 0)
    result = 0;
  ShowFeedback(ctx);
  return result;
}

// The snapshot supplies the area to clear at the old places, while the pieces are painted directly
// at their new ones.
void CCmdPartDrag::RepaintAfterDrop(CDevicePainter* ctx) {
  CBoundBox old;
  old.SetEmpty();
  for (const auto& copy : m_snapshot) old.Union(copy->GetBoundingBox());
  InvalidateMarkerArea(old);
  RepaintPieces(ctx, m_selection);
}

// The main view refreshes only the box, the auxiliary view as a whole and only while its bar is
// visible. An empty box does nothing.
void InvalidateMarkerArea(const CBoundBox& box) {
  CMarkerWorkspace* ws = GetMarkerWorkspace();
  if (ws == nullptr || box.IsEmpty()) return;
  if (auto* main = dynamic_cast<CPexaView*>(ws->GetMainView())) main->InvalidateBox(box);
  if (CMarkerFramePort* frame = ws->GetFramePort()) {
    if (frame->IsAuxBarVisible())
      if (CMarkerViewPort* aux = frame->GetAuxView()) aux->RedrawPort();
  }
}

void RepaintPieces(CDevicePainter* ctx, const CPlacedPieceList& pieces) {
  CMarkerLayer* layer = GetCurrentMarkerLayer();
  CMarkerWorkspace* ws = GetMarkerWorkspace();
  if (layer == nullptr || ws == nullptr || ctx == nullptr) return;
  ws->UpdateGridFlag(ctx);
  RefreshUsedLength();
  CMarkerFile* file = GetMarkerFile();
  const auto paint = [&](CDevicePainter* painter) {
    DrawPlacedPieces(MarkerPieceDrawParams(painter), file, pieces);
    // The piece grids are drawn in the main view only.
    if (ws->IsMainViewPainter(painter)) DrawPieceGrids(painter, *layer, pieces);
    DrawFabric(painter, *layer);
  };
  paint(ctx);
  // The other view is painted only when both show the same bed; otherwise these pieces would
  // appear on a bed they do not lie on.
  if (ws->GetAuxBed() == ws->GetMainBed()) {
    const bool fromMain = ws->IsMainViewPainter(ctx);
    CDevicePainter* other = fromMain ? ws->GetAuxPainter() : ws->GetMainPainter();
    if (other != nullptr && other != ctx) {
      paint(other);
      // Only the painter fetched here is released; ctx belongs to the caller.
      ws->ReleasePainter(other);
    }
  }
  ws->UpdateInfoPanel();
}

}  // namespace markertools
