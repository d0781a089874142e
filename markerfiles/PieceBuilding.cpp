/*
 * Turns one style piece into the placed pieces its sets and quantities call for. Build prepares
 * the outlines once per style piece and layer, then for each copy orients them through
 * OrientPieceCopy, applies the same moves to the drawing and fills in a CPlacedPiece, which Sink
 * sends to the marker's layers or to a caller's lists. Outlines, grid points and drawing are moved
 * separately, so their moves must agree. The marker's last serial number is shared state, read and
 * advanced for every piece in both uses.
 */
#include "markerfiles/PieceBuilding.h"

#include <cmath>
#include <vector>

#include "marker/LayerParts.h"
#include "marker/MarkerFile.h"
#include "marker/MarkerLayer.h"
#include "marker/MarkerStyle.h"
#include "marker/PieceValues.h"
#include "marker/PlacedPiece.h"
#include "marker/StylePiece.h"
#include "markerfiles/NotchCuts.h"
#include "markerfiles/OutlineOffset.h"
#include "markerfiles/PieceScaling.h"
#include "nesting/MarkerGeometry.h"
#include "pattern/PieceOutline.h"

namespace markerfiles {

namespace {

// Works in double and rounds to float at the end. The point (3, 1) turned by 90 degrees about (1,
// 1) has dx = 2, dy = 0 and lands on (1, 3).
FPoint Turned(const FPoint& p, const FPoint& c, double degrees) {
  const double a = degrees * M_PI / 180.0, s = std::sin(a), k = std::cos(a);
  const double dx = double(p.x) - c.x, dy = double(p.y) - c.y;
  return {float(c.x + dx * k - dy * s), float(c.y + dx * s + dy * k)};
}
// Only y changes: with the centre at y = 2, a point at y = 5 goes to -1.
FPoint Mirrored(const FPoint& p, const FPoint& c) { return {p.x, 2 * c.y - p.y}; }

void TurnAll(CPointArray& a, const FPoint& c, double degrees) {
  for (int i = 0; i < a.GetSize(); ++i) {
    const FPoint p = Turned(a[i], c, degrees);
    a.SetAt(i, p.x, p.y);
  }
}

void MirrorAll(CPointArray& a, const FPoint& c) {
  for (int i = 0; i < a.GetSize(); ++i) {
    const FPoint p = Mirrored(a[i], c);
    a.SetAt(i, p.x, p.y);
  }
  // Mirroring flips the direction the outline runs in; reversing the order restores it.
  a.Reverse();
}

// The family's lines run along x: the rules' direction mode 1, or a free angle of 0.
bool RunsAtZeroDegrees(int16_t mode, float angle) { return mode == 1 || (mode == 0 && std::fabs(angle) <= 0.01f); }

// For each of the two line families, whether its repeat applies, and the repeat itself: x for the
// first family, y for the second.
struct Repeat {
  bool first = false, second = false;
  float x = 0, y = 0;
};

Repeat RepeatOf(const CMarkerLayer& layer) {
  const CPlacementRules& rules = layer.GetRules();
  Repeat r;
  int16_t mode = 0;
  float angle = 0;
  rules.GetRotation(&mode, &angle);
  // A family counts only when its repeat is positive and its lines run at zero degrees.
  r.first = rules.GetListValue(&r.x) > 0 && RunsAtZeroDegrees(mode, angle);
  rules.GetRotation2(&mode, &angle);
  r.second = rules.GetListValue2(&r.y) > 0 && RunsAtZeroDegrees(mode, angle);
  return r;
}

// Moves a matched grid point with `move`, and its offset within the repeat when asked.
template <class Move>
void MovePoint(CGridPoint& g, const Move& move, bool complement, const Repeat& r) {
  if (!g.IsActive()) return;
  FPoint p, offset;
  int16_t numbers[2];
  g.GetAll(&p, &offset, numbers);
  p = move(p);
  // Across a flip the offset is measured from the other end of the repeat: with a repeat of 10, an
  // offset of 3 becomes 7. The first family takes precedence, so at most one coordinate changes.
  if (complement) {
    if (r.first)
      offset.x = r.x - offset.x;
    else if (r.second)
      offset.y = r.y - offset.y;
  }
  g.SetAll(p.x, p.y, offset, numbers);
}

template <class Move>
void MovePoints(CGridPoint& mainPoint, CGridPointList& points, const Move& move, bool complement, const Repeat& r) {
  MovePoint(mainPoint, move, complement, r);
  for (int i = 0; i < points.GetSize(); ++i)
    if (CGridPoint* g = points.GetAt(i)) MovePoint(*g, move, complement, r);
}

// The true outline of the style piece's shapes: the first list built when it has
// points, else the second; false when there is none.
bool TrueOutline(CShapeGroup& shapes, CPointArray& out) {
  CPointArray first, second;
  if (BuildPieceOutlines(shapes, &first, &second, kMaxOutlinePoints, 1, nullptr) != 0) return false;
  out = first.GetSize() > 0 ? first : second;
  // `out` has been overwritten even when this is false, so callers must not use it after a
  // failure.
  return out.GetSize() > 0 && out.GetSize() <= kMaxOutlinePoints;
}

// Where the new pieces go: the layers of the marker, or the lists of a merge.
struct Sink {
  CMarkerFile& file;
  COwnedPlacedPieces* lists;
  // `layer` counts from 1. Without lists the marker must have that layer, which Build checks
  // before it makes any piece.
  void Put(int layer, std::unique_ptr<CPlacedPiece> piece) const {
    if (lists != nullptr)
      lists[layer - 1].Adopt(std::move(piece));
    else
      file.GetLayer(layer - 1)->AddPiece(std::move(piece));
  }
};

int Build(const Sink& sink, const CMarkerStyle& style, CStylePiece& piece) {
  CMarkerFile& file = sink.file;
  CPointArray whole;
  if (!TrueOutline(piece, whole)) return 1;
  // The style piece keeps the outline as drawn; an unfolded outline goes only into the placed
  // pieces.
  piece.SetOutline(whole.GetSize(), whole.GetData());

  // A half piece is completed at its fold line; if that fails it is built as it is.
  int32_t foldId = piece.GetOutlineSetting();
  CShapeGroup unfolded;
  const CShapeGroup* shapes = &piece;
  // A negative setting marks a half piece, and its absolute value names the fold line: -4 unfolds
  // at 4. The work is done on a copy and a separate outline, so a failure leaves `whole` and
  // `shapes` as they were.
  if (foldId < 0) {
    unfolded.CopyFrom(piece);
    CPointArray opened;
    if (nesting::UnfoldPiece(unfolded, -foldId) == nesting::UnfoldResult::kUnfoldDone &&
        TrueOutline(unfolded, opened)) {
      whole = opened;
      shapes = &unfolded;
    } else {
      foldId = 0;
    }
  }

  piece.ClearLayerCounts();  // every new piece starts off the fabric
  const int32_t size = piece.GetSizeNumber();
  // `w` is a layer number from 1; GetLayer and IsLayerUsed take an index from 0, the other calls
  // here the number itself.
  for (int w = 1; w <= kMarkerLayers; ++w) {
    const CMarkerLayer* layer = file.GetLayer(w - 1);
    if (layer == nullptr || !piece.IsLayerUsed(w - 1) || !style.HasSetList(w, size)) continue;
    int32_t sets[2];
    style.CountSets(w, size, sets);
    int32_t right = 0, left = 0;
    piece.GetLayerQuantity(w, &right, &left);
    if (sets[0] + sets[1] <= 0 || left + right <= 0) continue;

    const float angle = piece.GetLayerAngle(w);
    float bounds[4];
    whole.GetBounds(bounds);
    // The centre of the unturned outline is the pivot for every turn and mirror below, which keeps
    // outlines, grid points and drawing together.
    const FPoint centre{(bounds[0] + bounds[2]) / 2, (bounds[1] + bounds[3]) / 2};
    float gaps[4];
    piece.GetLayerRegionBox(w, gaps);
    // Two outlines are carried along: `gap` is offset by the side gaps, `outline` is not. Notches
    // are cut after the offset, in both.
    CPointArray gap(whole), outline(whole);
    bool anyGap = false;
    for (float g : gaps) anyGap = anyGap || std::fabs(g) > 0.01f;
    if (anyGap && ShrinkOutline(gap, gaps) != 0) gap = whole;  // a failed offset keeps the true outline
    if (style.GetNotchCut() == 1) {
      CutNotches(*shapes, gap);
      CutNotches(*shapes, outline);
    }
    float fx = 1, fy = 1;
    const bool stretch = StylePieceStretch(piece, w, &fx, &fy);
    CGridPoint mainPoint;
    piece.GetLayerMainGridPoint(w, &mainPoint);
    CGridPointList gridPoints;
    piece.GetLayerGridPoints(w, &gridPoints);

    // Plain sets come first, then the reversed ones; within a set, left pieces come before right
    // ones. With 2 plain and 1 reversed set, 3 left and 2 right, 15 pieces are made and the last 5
    // are reversed.
    for (int32_t set = 0; set < sets[0] + sets[1]; ++set) {
      const bool reversed = set >= sets[0];
      for (int k = 0; k < left + right; ++k) {
        const int side = k < left ? 1 : 2;
        // OrientPieceCopy changes its arguments in place, so every piece starts from fresh copies.
        CPointArray g(gap), t(outline);
        CGridPoint m;
        m.CopyFrom(mainPoint);
        CGridPointList list;
        list.CopyFrom(gridPoints);
        OrientPieceCopy(side, piece.GetLayerSetting(w), reversed, angle, centre, g, t, m, list, *layer);

        auto placed = std::make_unique<CPlacedPiece>();
        placed->CShapeGroup::CopyFrom(*shapes);
        if (std::fabs(angle) > 0.01f) placed->Rotate(angle, &centre);
        // OrientPieceCopy mirrors before the half turn, here it is the other way round; about one
        // centre both orders take an offset (dx, dy) to (-dx, dy).
        if (reversed) placed->Rotate(180, &centre);
        if (side == 2) placed->Mirror(1, &centre, centre);
        placed->SetPlaced(true);
        CPieceKey key;
        key.Set(style.GetStyleNumber(), piece.GetPieceNumber(), size, side);
        placed->SetKey(key);
        placed->SetSetNumber(set + 1);
        placed->SetLayerNumber(w);
        placed->SetRegionBox(gaps);
        placed->SetSerialNumber(file.GetLastSerialNumber() + 1);
        placed->SetBedNumber(0);
        placed->SetMainGridPoint(m);
        placed->SetGridPoints(list);
        // The placed piece refers back to the style piece, which therefore has to outlive it.
        placed->SetStylePiece(&piece);
        placed->SetOutlineSetting(foldId);
        if (foldId != 0) placed->SetRegionKind(1);
        if (stretch) {
          // The stretch is centred on the oriented gap outline, and the same centre serves the
          // true outline and the shapes so that they stay in register.
          float box[4];
          g.GetBounds(box);
          const float cx = (box[0] + box[2]) / 2, cy = (box[1] + box[3]) / 2;
          ScalePoints(cx, cy, g, fx, fy);
          ScalePoints(cx, cy, t, fx, fy);
          ScaleShapes(*placed, cx, cy, fx, fy);
        }
        placed->SetOutline(g.GetSize(), g.GetData());
        placed->SetOutline2(t.GetSize(), t.GetData());
        float box[4];
        // Taken after any stretch, so the grain line is built for the piece's final box.
        placed->GetBoundingBox(box);
        placed->BuildGrainLine(centre.x, centre.y, box);
        placed->SetTiltLimit(piece.GetLayerTiltLimit(w));
        placed->SetNoTurn(piece.GetLayerNoTurn(w));
        placed->SetNoFlip(piece.GetLayerNoFlip(w));
        sink.Put(w, std::move(placed));
        file.SetLastSerialNumber(file.GetLastSerialNumber() + 1);
      }
    }
  }
  return 0;
}

}  // namespace

void OrientPieceCopy(int side, int16_t modeWord, bool reversed, float angle, const FPoint& centre, CPointArray& gap,
                     CPointArray& outline, CGridPoint& mainPoint, CGridPointList& points, const CMarkerLayer& layer) {
  const Repeat repeat = RepeatOf(layer);
  // The layer's turn must precede the mirror: a right piece is the mirror image of the turned left
  // one, and the other order would turn it the opposite way.
  if (std::fabs(angle) > 0.01f) {
    TurnAll(gap, centre, angle);
    TurnAll(outline, centre, angle);
    MovePoints(mainPoint, points, [&](const FPoint& p) { return Turned(p, centre, angle); }, false, repeat);
  }
  if (side == 2) {
    MirrorAll(gap, centre);
    MirrorAll(outline, centre);
    MovePoints(mainPoint, points, [&](const FPoint& p) { return Mirrored(p, centre); }, modeWord == 0, repeat);
  }
  if (reversed) {
    TurnAll(gap, centre, 180);
    TurnAll(outline, centre, 180);
    MovePoints(mainPoint, points, [&](const FPoint& p) { return Turned(p, centre, 180); }, true, repeat);
  }
}

bool StylePieceStretch(const CStylePiece& piece, int layer, float* fx, float* fy) {
  const CShrinkage* shrinkage = piece.GetLayerShrinkage(layer);
  // The factors may already be written when this returns false, so callers have to test the result
  // before using them.
  if (shrinkage == nullptr || shrinkage->GetFactors(fx, fy) != 0) return false;
  return std::isfinite(*fx) && std::isfinite(*fy) && *fx > 0 && *fy > 0;
}

int BuildPlacedPieces(CMarkerFile& file, const CMarkerStyle& style, CStylePiece& piece) {
  return Build(Sink{file, nullptr}, style, piece);
}

// The marker's layers receive no pieces here, yet its serial counter advances and the style
// piece's outline and layer counts are reset as in a direct build.
int BuildPlacedPieceLists(CMarkerFile& file, const CMarkerStyle& style, CStylePiece& piece,
                          COwnedPlacedPieces lists[kMarkerLayers]) {
  return Build(Sink{file, lists}, style, piece);
}

int AddStyleToMarker(CMarkerFile& file, std::unique_ptr<CMarkerStyle>& style) {
  if (style == nullptr || style->GetStyleNumber() < 1 || file.FindStyle(style->GetStyleNumber()) != nullptr) return -1;
  // Kept as a plain pointer because the caller's pointer is empty once the style has been moved
  // into the marker.
  CMarkerStyle* added = style.get();
  file.AddStyle(std::move(style));
  for (int i = added->GetPieceCount() - 1; i >= 0; --i) {
    CStylePiece* piece = added->GetPiece(i);
    if (piece == nullptr) continue;
    if (piece->HasParent())
      added->RemovePiece(piece);  // the part of a cut: deleted with the handed-back owner
    else
      BuildPlacedPieces(file, *added, *piece);
  }
  return 0;
}

}  // namespace markerfiles
