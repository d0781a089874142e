/*
 * Measures how closely a dragged group can repeat and fills the cells the drag passed with waiting
 * pieces. The row pitch comes first, from sliding a copy of the group down onto itself; the drag
 * then fixes the rows, and the stack of those rows slid sideways gives the column pitch. For each
 * cell and model piece a waiting piece is tried out on a plain point copy, and actions are
 * recorded only after that copy has passed the fabric and overlap tests. The step is left open for
 * the caller.
 */
#include "markertools/TileGroupCopies.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "base/GeomKernel.h"
#include "marker/LayerQueries.h"
#include "marker/MarkerFile.h"
#include "marker/MarkerLayer.h"
#include "marker/MarkerStyle.h"
#include "marker/PieceAction.h"
#include "marker/PlacedPiece.h"
#include "marker/PlacedPieceList.h"
#include "marker/StyleActions.h"
#include "nesting/CollisionTest.h"
#include "nesting/SlideToContact.h"
#include "polygon/FrontierFabric.h"
#include "polygon/OverlapMeasures.h"

namespace markertools {
namespace {

constexpr float kStartPitch = 9999;  // no contact leaves the pitch here
constexpr float kFar = 30000;        // beyond any travel band: the fabric does not limit the step
constexpr int kLatticeSteps = 100;
// How near a cell must be to the group's centre to count as the group's own place, allowing for
// rounding in the lattice sums.
constexpr float kOwnPosition = 0.01f;
constexpr float kAcrossSlack = 0.001f;
constexpr float kStartSlack = 0.1f;
constexpr float kNoTurn = 0.001f;

FPoint BoxCentre(const float box[4]) { return {(box[0] + box[2]) / 2, (box[1] + box[3]) / 2}; }

// The first lattice index 0..99 whose cell [centre - pitch/2, centre + pitch/2] holds
// the value; -1 for none.
int LatticeCell(float origin, float pitch, float value) {
  // Neighbouring cells share their border and the lower one wins: with origin 5 and pitch 10 the
  // value 10 falls in cell 0, although cell 1 starts there too.
  for (int k = 0; k < kLatticeSteps; ++k) {
    const float centre = origin + float(k) * pitch;
    if (centre - pitch / 2 <= value && value <= centre + pitch / 2) return k;
  }
  return -1;
}

// The lattice origin: the centre stepped back by the pitch while it stays above 0, so
// the lattice runs through the group itself.
float LatticeOrigin(float centre, float pitch) {
  // A centre of 25 with pitch 10 steps to 15 and then 5, and stops because the next would be below
  // 0. The pitch must be above 0 or the loop would not end; TileGroupCopies refuses smaller
  // pitches before calling.
  float origin = centre;
  while (origin - pitch > 0) origin -= pitch;
  return origin;
}

// The cells a drag along one axis passes: from the start's cell to the last cell whose
// centre the end has passed, never behind the start's cell. False when either end lies
// beyond the lattice.
bool DraggedCells(float origin, float pitch, float from, float to, int* first, int* last) {
  const int s = LatticeCell(origin, pitch, from);
  const int e = LatticeCell(origin, pitch, to);
  if (s < 0 || e < 0) return false;
  // With origin 5, pitch 10 and a drag from 6 to 31, the end lies in cell 3 but short of its
  // centre 35, so cells 0 to 2 count; an end at 36 adds cell 3. Backwards from 36 to 18 the end
  // has not reached centre 15 of cell 1, so cells 2 to 3 count.
  const float centre = origin + float(e) * pitch;
  int end = 0;
  if (from < to) {
    end = std::max(to <= centre ? e - 1 : e, s);
  } else {
    end = std::min(to <= centre ? e : e + 1, s);
  }
  *first = std::min(s, end);
  *last = std::max(s, end);
  return true;
}

// On false the caller's flag is left untouched.
bool SetFlagOf(const CMarkerFile& file, const CPlacedPiece& piece, int32_t* flag) {
  const CMarkerStyle* style = file.FindStyle(piece.GetStyleNumber());
  if (style == nullptr) return false;
  *flag = style->GetSetFlag(piece.GetLayerNumber(), piece.GetSizeNumber(), piece.GetSetNumber());
  return true;
}

// The centre is measured anew on each call, so successive flips and turns each work about the box
// the previous one left. A result of 1 from Apply has the points reversed, since mirroring turns
// the running sense of an outline round.
void ApplyAboutBoxCentre(const CPieceTransform& t, std::vector<FPoint>& points) {
  float box[4];
  PointRunBox(points.data(), points.size(), box);
  if (t.Apply(points.data(), int(points.size()), BoxCentre(box)) == 1) std::reverse(points.begin(), points.end());
}

}  // namespace

int16_t FindNonOverlapStep(CViewTransform& view, CMarkerLayer& /*layer*/, int32_t /*bed*/,
                           const CPlacedPieceList& group, const FPoint& a, FPoint* b) {
  LineEquation line{};
  // Two points this close give no usable direction to slide along.
  if (std::hypot(a.x - b->x, a.y - b->y) < 0.001f || CalcLineEquation(a, *b, &line) != 0) return 1;
  // Moves the group from b to a, where the slide starts; travel is measured from a.
  const float shiftX = a.x - b->x, shiftY = a.y - b->y;
  std::vector<nesting::SlideObstacle> obstacles;
  for (int i = 0; i < group.GetCount(); ++i)
    if (const CPlacedPiece* piece = group.GetAt(i))
      obstacles.push_back({piece->Outline().GetData(), piece->Outline().GetSize(), false, true});

  const float reach[4] = {-kFar, -kFar, kFar, kFar};
  float travel = kStartPitch;
  // Without a contact *b keeps the value it came with. Both calls below pass the unshifted
  // position, so that shows up as a pitch of 0 and is refused.
  FPoint result = *b;
  std::vector<FPoint> moved, chain;
  for (int i = 0; i < group.GetCount(); ++i) {
    const CPlacedPiece* piece = group.GetAt(i);
    if (piece == nullptr) continue;
    const CPointArray& outline = piece->Outline();
    moved.assign(outline.GetData(), outline.GetData() + outline.GetSize());
    for (FPoint& p : moved) p = {p.x + shiftX, p.y + shiftY};
    chain.resize(moved.size());
    float hi = 0, lo = 0;
    const int n = nesting::GetLeadingChain(1, line, moved.data(), int(moved.size()), chain.data(), &hi, &lo);
    // Leaves *b unchanged, as the result is written at the very end.
    if (n == 0) return 1;
    FPoint band[4];
    float bandBox[4];
    nesting::BuildTravelBand(view, chain[0], chain[size_t(n - 1)], line, reach, band, bandBox);
    // A copy already cutting into a piece passes it over, as a slide does.
    float movedBox[4];
    PointRunBox(moved.data(), moved.size(), movedBox);
    // The obstacles are shared by all the moved pieces, so the mark is set anew for each one.
    for (nesting::SlideObstacle& o : obstacles) {
      float box[4];
      PointRunBox(o.points, size_t(o.count), box);
      o.cutInto = TestOverlapBeyondTolerance(moved.data(), int(moved.size()), movedBox, o.points, o.count, box,
                                             nesting::kPieceOverlapTolerance) != 0;
    }
    // The copy moves as one body, so the shortest travel of its pieces decides: contacts after 12
    // and 7 stop it at 7.
    float t = travel;
    FPoint edge[2];
    nesting::DistanceToObstacles(line, moved.data(), int(moved.size()), obstacles.data(), int(obstacles.size()), band,
                                 &t, edge);
    if (t < travel) {
      travel = t;
      MovePointAlongLine(a, line, travel, &result);
    }
  }
  *b = result;
  return 0;
}

int16_t TileGroupCopies(CViewTransform& view, CMarkerFile& file, int32_t bed, const CPlacedPieceList& selection,
                        const FPoint& start, const FPoint& end) {
  CMarkerLayer* layer = file.GetCurrentLayer();
  if (layer == nullptr || selection.GetCount() == 0) return 1;
  const int32_t layerNumber = file.GetCurrentLayerNumber();
  CPlacedPieceList onFabric;
  // Taken once. Copies placed further down are not added to this list; the two pitches space them
  // from each other.
  nesting::GetPiecesOnFabric(*layer, bed, &onFabric);
  FPoint fabric[5];
  int16_t fabricCount = 0;
  // Just the extent across is taken from this outline, and the placing test below has no limit at
  // the far end, so the length given here does not restrict the copies.
  BuildFabricOutline(layer->GetWidth(), 10000, layer->GetSkewAngle(), fabric, &fabricCount);
  float fabricBox[4];
  PointRunBox(fabric, size_t(fabricCount), fabricBox);
  const float width = fabricBox[3] - fabricBox[1];

  // An inside-out box, so the first piece sets all four sides.
  float group[4] = {1e30f, 1e30f, -1e30f, -1e30f};
  for (int i = 0; i < selection.GetCount(); ++i) {
    const CPlacedPiece* piece = selection.GetAt(i);
    // Refused before anything is recorded; the later loops use the entries without testing them
    // again.
    if (piece == nullptr) return 1;
    float box[4];
    piece->GetBoundingBox(box);
    group[0] = std::min(group[0], box[0]);
    group[1] = std::min(group[1], box[1]);
    group[2] = std::max(group[2], box[2]);
    group[3] = std::max(group[3], box[3]);
  }
  const float w = group[2] - group[0], h = group[3] - group[1];
  // Written as a negation so that a NaN is refused too, as with the pitch tests below.
  if (!(w > 0 && h > 0)) return 1;
  const FPoint c = BoxCentre(group);

  // Row pitch: a copy laid above the group comes down onto it.
  FPoint b = c;
  // For a rectangle 20 high the copy starts 30 above, slides 10 down to contact and leaves a pitch
  // of 20. Shapes that fit into each other give less than the height.
  if (FindNonOverlapStep(view, *layer, bed, selection, {c.x, c.y + h + 10}, &b) != 0) return 1;
  const float py = std::fabs(c.y - b.y);
  if (!(py > 0.001f)) return 1;
  const float ky = LatticeOrigin(c.y, py);
  int row0 = 0, row1 = 0;
  // The rows must be known before the column pitch, because that pitch is measured on a stack of
  // exactly these rows.
  if (!DraggedCells(ky, py, start.y, end.y, &row0, &row1)) return 1;

  // Column pitch: the rows of the drag, stacked at their pitch, against a copy of
  // themselves laid to the right. Only their shapes matter, so they stand anywhere.
  std::vector<std::unique_ptr<CPlacedPiece>> stack;
  // This list holds plain pointers while the stack owns the pieces, so the stack must last until
  // the slide is done; the list is not read after the clear.
  CPlacedPieceList rows;
  for (int j = 0; j <= row1 - row0; ++j) {
    for (int i = 0; i < selection.GetCount(); ++i) {
      const CPointArray& outline = selection.GetAt(i)->Outline();
      std::vector<FPoint> points(outline.GetData(), outline.GetData() + outline.GetSize());
      // Centred on the origin, so the slide towards (0, 0) yields the pitch directly as the x it
      // stops at.
      for (FPoint& p : points) p = {p.x - c.x, p.y - c.y + float(j) * py};
      auto copy = std::make_unique<CPlacedPiece>();
      copy->SetOutline(int(points.size()), points.data());
      rows.Append(copy.get());
      stack.push_back(std::move(copy));
    }
  }
  b = FPoint{0, 0};
  if (FindNonOverlapStep(view, *layer, bed, rows, {500, 0}, &b) != 0) return 1;
  const float px = std::fabs(b.x);
  stack.clear();
  if (!(px > 0.001f)) return 1;
  const float kx = LatticeOrigin(c.x, px);
  int col0 = 0, col1 = 0;
  if (!DraggedCells(kx, px, start.x, end.x, &col0, &col1)) return 1;

  const CLayerQueries queries(*layer);
  CPlacedPieceList found;
  std::vector<FPoint> copy;
  for (int i = col0; i <= col1; ++i) {
    for (int j = row0; j <= row1; ++j) {
      const float x = kx + float(i) * px, y = ky + float(j) * py;
      // The lattice runs through the group, and its own cell is already filled by the selection
      // itself.
      if (std::fabs(x - c.x) <= kOwnPosition && std::fabs(y - c.y) <= kOwnPosition) continue;
      for (int d = 0; d < selection.GetCount(); ++d) {
        const CPlacedPiece& model = *selection.GetAt(d);
        int32_t setFlag = 0;
        // A missing style, or a search that comes back with nothing at all, ends the whole run;
        // pieces placed so far stay in the open step.
        if (!SetFlagOf(file, model, &setFlag)) return 0;
        if (queries.FindPiecesOfSet(model.GetStylePiece(), model.GetSide(), setFlag, found, 0) == 0) return 0;
        CPlacedPiece* waiting = nullptr;
        for (int k = 0; k < found.GetCount() && waiting == nullptr; ++k) {
          CPlacedPiece* p = found.GetAt(k);
          // Recording the bed action puts a piece on a bed, so the next search passes it over and
          // takes another.
          if (p != nullptr && p->IsPlaced() && p->GetBedNumber() == 0 && !p->HasPairNumber()) waiting = p;
        }
        // Pieces of this kind exist but none is waiting; the other models of the cell are still
        // tried.
        if (waiting == nullptr) continue;

        // The waiting piece laid as the model lies, at the model's place in this cell.
        const CPieceTransform& mt = model.GetTransform();
        const CPieceTransform& wt = waiting->GetTransform();
        // The flips in which the two differ: if the model is flipped left-right and the waiting
        // piece both ways, top-bottom alone remains to be done.
        const int32_t flips = (mt.GetFlip() ^ wt.GetFlip()) & (CPieceTransform::kFlipLeftRight |
                                                                 CPieceTransform::kFlipTopBottom);
        const float turn = mt.GetAngle() - wt.GetAngle();
        const bool turns = std::fabs(turn) > kNoTurn;
        const CPointArray& outline = waiting->Outline();
        // The fit is tried on loose points, so a cell that turns out unusable leaves the waiting
        // piece as it was and records nothing.
        copy.assign(outline.GetData(), outline.GetData() + outline.GetSize());
        if (flips & CPieceTransform::kFlipLeftRight)
          ApplyAboutBoxCentre(CPieceTransform(CPieceTransform::kFlipLeftRight), copy);
        if (flips & CPieceTransform::kFlipTopBottom)
          ApplyAboutBoxCentre(CPieceTransform(CPieceTransform::kFlipTopBottom), copy);
        if (turns) ApplyAboutBoxCentre(CPieceTransform(turn), copy);
        float modelBox[4], box[4];
        model.GetBoundingBox(modelBox);
        // The model's offset from the group's centre is carried into the cell: model centre 30,
        // group centre 25 and cell 45 give 50.
        const FPoint target{BoxCentre(modelBox).x + x - c.x, BoxCentre(modelBox).y + y - c.y};
        PointRunBox(copy.data(), copy.size(), box);
        const FPoint shift{target.x - BoxCentre(box).x, target.y - BoxCentre(box).y};
        for (FPoint& p : copy) p = {p.x + shift.x, p.y + shift.y};
        // Measured again at the final position, as both the fabric limits and the overlap test use
        // this box.
        PointRunBox(copy.data(), copy.size(), box);
        if (box[3] > width + kAcrossSlack || box[1] < -kAcrossSlack || box[0] < -kStartSlack) continue;
        bool overlaps = false;
        for (int k = 0; k < onFabric.GetCount() && !overlaps; ++k) {
          const CPlacedPiece* other = onFabric.GetAt(k);
          if (other == nullptr) continue;
          float otherBox[4];
          other->GetBoundingBox(otherBox);
          // The selected pieces are tested like any others on the bed, so a copy cutting into the
          // group itself is dropped as well.
          overlaps = TestOverlapBeyondTolerance(copy.data(), int(copy.size()), box, other->Outline().GetData(),
                                                other->Outline().GetSize(), otherBox,
                                                nesting::kPieceOverlapTolerance) != 0;
        }
        if (overlaps) continue;

        int32_t waitingFlag = 0;
        SetFlagOf(file, *waiting, &waitingFlag);
        // The bed action comes first and decides: if it is refused, no count, flip, turn or move
        // is recorded for the piece.
        if (layer->RecordPieceAction(waiting, std::make_unique<CPieceBedAction>(bed)) != 0) continue;
        auto count = std::make_unique<CMarkerAction83>();
        // One more piece of this kind and side on the bed, the counterpart of the -1 recorded when
        // RemoveSizeSets takes a piece off.
        count->SetFields(layerNumber, waitingFlag, waiting->GetSide(), 1);
        layer->RecordStylePieceAction(waiting->GetStylePiece(), std::move(count));
        // Flips before the turn, in the same order as on the trial copy; another order could leave
        // the piece lying differently from what was tested.
        if (flips & CPieceTransform::kFlipLeftRight)
          layer->RecordPieceAction(waiting, std::make_unique<CPieceTransformAction>(CPieceTransform::kFlipLeftRight));
        if (flips & CPieceTransform::kFlipTopBottom)
          layer->RecordPieceAction(waiting, std::make_unique<CPieceTransformAction>(CPieceTransform::kFlipTopBottom));
        if (turns) layer->RecordPieceAction(waiting, std::make_unique<CPieceTransformAction>(turn));
        // The move is worked out from where the piece now lies and not from the trial's shift, so
        // the recorded flips and turn need not have kept its box centre in place.
        waiting->GetBoundingBox(box);
        const FPoint now = BoxCentre(box);
        layer->RecordPieceAction(waiting, std::make_unique<CPieceTransformAction>(target.x - now.x, target.y - now.y));
      }
    }
  }
  return 0;
}

}  // namespace markertools
