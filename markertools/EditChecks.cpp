/*
 * Answers questions about the pieces on a marker: which break their turn and flip limits, where
 * the fabric's start is cut and how far the outside pieces reach. GetStartCutShift picks the plain
 * or the skewed way of finding the cut by the skew angle, and ShiftRuleOrigins takes such a shift
 * off the origins of the rule lines.
 */
#include "markertools/EditChecks.h"

#include <cmath>

#include "marker/LayerAction.h"
#include "marker/LayerParts.h"
#include "marker/LayerQueries.h"
#include "marker/LayerBeds.h"
#include "marker/MarkerLayer.h"
#include "marker/PlacedPiece.h"
#include "marker/PlacedPieceList.h"

namespace {

// An accumulated turn brought into (-180, 180].
float NormalTurn(float angle) {
  // fmod keeps the sign of the angle: 540 leaves 180, -190 stays and becomes 170, and -180 becomes
  // 180.
  float a = std::fmod(angle, 360.0f);
  if (a > 180.0f) a -= 360.0f;
  if (a <= -180.0f) a += 360.0f;
  return a;
}

// Signed distance of p from the line a -> b: positive on its left.
double SignedDistance(FPoint a, FPoint b, FPoint p) {
  const double dx = b.x - a.x, dy = b.y - a.y;
  const double length = std::hypot(dx, dy);
  if (length == 0) return 0;
  return (dx * (p.y - a.y) - dy * (p.x - a.x)) / length;
}

}  // namespace

int FindOutOfLimitPieces(const CPlacedPieceList& pieces, CPlacedPieceList& out) {
  out.RemoveAll();
  for (int i = 0; i < pieces.GetCount(); ++i) {
    CPlacedPiece* piece = pieces.GetAt(i);
    if (piece == nullptr) continue;
    const CPieceTransform& t = piece->GetTransform();
    const float a = std::fabs(NormalTurn(t.GetAngle()));
    // With a tilt limit of 10 a turn of 175 passes, being 5 from the half turn, while 90 fails
    // both tests. A limit of 0 or less switches the tilt test off.
    const float fromHalfTurn = 180.0f - a;
    const float tilt = piece->GetTiltLimit();
    bool out_of_limit = tilt > 0 && a > tilt && fromHalfTurn > tilt;
    if (!out_of_limit && piece->GetNoTurn() == 1 && fromHalfTurn < 20.0f) out_of_limit = true;
    if (!out_of_limit && piece->GetNoFlip() == 1 && t.GetFlip() != 0) out_of_limit = true;
    if (out_of_limit) out.Add(piece);
  }
  return out.GetCount();
}

int16_t GetSkewedStartCut(const CMarkerLayer& layer, int32_t bed, FPoint* cut) {
  if (layer.GetFabricShape() != 1) return 1;
  CPlacedPieceList inside, beside;
  CLayerQueries(layer).SplitPiecesByWidth(inside, beside, bed);
  *cut = {0, 0};
  if (inside.GetCount() == 0) return 0;
  const double a = layer.GetSkewAngle();
  const double tanA = std::tan(a * M_PI / 180.0);
  const double w = layer.GetWidth();
  // A line at the skew angle, far to the left. Pieces on its right have a negative signed
  // distance, so the largest negative value marks the nearest centre.
  const FPoint refStart{-10000.0f, 0.0f}, refEnd{static_cast<float>(w / tanA - 10000.0), static_cast<float>(w)};
  // The leading piece: its box centre nearest the reference line far before the start.
  double best = -10000.0;
  FPoint lead{0, 0};
  bool found = false;
  for (int i = 0; i < inside.GetCount(); ++i) {
    FPoint c;
    inside.GetAt(i)->GetBoxCenter(&c);
    const double d = SignedDistance(refStart, refEnd, c);
    if (d < 0 && d > best) {
      best = d;
      lead = c;
      found = true;
    }
  }
  if (!found) return 0;
  // The lead centre carried along the skew angle to the lower selvedge: at 45 degrees (30, 10)
  // lands on x = 20.
  const FPoint base{static_cast<float>(lead.x - lead.y / tanA), 0.0f};
  double minimum = base.x;
  *cut = base;
  for (int i = 0; i < inside.GetCount(); ++i) {
    const CPlacedPiece* piece = inside.GetAt(i);
    float box[4];
    piece->GetBoundingBox(box);
    // The box corner farthest to the left across a line of this slant. If even that corner is
    // right of the line through the lead centre, no outline point can reach further forward, and
    // the piece is skipped.
    const FPoint corner{box[0], a > 90 ? box[1] : box[3]};
    if (SignedDistance(base, lead, corner) < 0) continue;
    const CPointArray& outline = piece->Outline();
    for (int k = 0; k < outline.GetSize(); ++k) {
      const FPoint g = outline.GetData()[k];
      const double x0 = g.x - g.y / tanA;
      if (x0 < minimum) {
        minimum = x0;
        *cut = {static_cast<float>(x0), 0.0f};
      }
    }
  }
  return 0;
}

float GetOutsideRightEnd(const CMarkerLayer& layer) {
  CPlacedPieceList onBeds, outside;
  layer.GetPieces().Select(CPlacedPiece::kCritOnBed, 1, onBeds, 1);
  const float used[4] = {0, 0, layer.Beds().GetUsedLength(), layer.GetWidth()};
  onBeds.SelectInRect(used, outside, 0);
  float end = 0;
  for (int i = 0; i < outside.GetCount(); ++i) {
    float box[4];
    outside.GetAt(i)->GetBoundingBox(box);
    if (box[2] > end) end = box[2];
  }
  return end;
}

namespace {

// An origin moved back by `shift`, brought into 0..repeat.
float ShiftedOrigin(float origin, float shift, float repeat) {
  float o = origin - shift;
  if (repeat > 0) {
    // Origin 3, shift 10 and repeat 8 give -7, which fmod leaves negative; adding the repeat gives
    // 1, on the same family of lines.
    o = std::fmod(o, repeat);
    if (o < 0) o += repeat;
  }
  return o;
}

bool IsHorizontal(int16_t mode, float angle) { return mode == 1 || std::fmod(std::fabs(angle), 180.0f) == 0.0f; }

}  // namespace

void ShiftRuleOrigins(const CPlacementRules& rules, float shift, CRulesOriginAction& action) {
  int16_t rotation;
  float angle, repeat;
  // The mode and origin go straight into the action, so a horizontal family needs no further step.
  rules.GetOption(&action.m_mode1, &action.m_origin1);
  rules.GetRotation(&rotation, &angle);
  rules.GetListValue(&repeat);
  if (!IsHorizontal(rotation, angle)) action.m_origin1 = ShiftedOrigin(action.m_origin1, shift, repeat);
  rules.GetOption2(&action.m_mode2, &action.m_origin2);
  rules.GetRotation2(&rotation, &angle);
  rules.GetListValue2(&repeat);
  if (!IsHorizontal(rotation, angle)) action.m_origin2 = ShiftedOrigin(action.m_origin2, shift, repeat);
}

bool GetStartCutShift(const CMarkerLayer& layer, int32_t bed, float* shift) {
  *shift = 0;
  if (layer.GetSkewAngle() != 90.0f) {
    FPoint cut;
    if (GetSkewedStartCut(layer, bed, &cut) != 0) return false;
    *shift = cut.x;
    return true;
  }
  CPlacedPieceList inside, beside;
  CLayerQueries(layer).SplitPiecesByWidth(inside, beside, bed);
  for (int i = 0; i < inside.GetCount(); ++i) {
    float box[4];
    inside.GetAt(i)->GetBoundingBox(box);
    if (box[0] < 0) return false;
    // The first piece sets the value, since no box that passed the check could go below the
    // starting 0. After a false answer *shift may hold a partial minimum.
    if (i == 0 || box[0] < *shift) *shift = box[0];
  }
  return true;
}
