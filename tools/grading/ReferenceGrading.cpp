// Reference grading (grading type 6): cut lines, point rules and single points' grading
// carried from the reference pattern into the current one, sizes laid base on base.
#include "tools/grading/ReferenceGrading.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "base/BoundBox.h"
#include "base/ElementId.h"
#include "base/GeomKernel.h"
#include "base/Outline.h"
#include "base/SysAttr.h"
#include "control/ToolController.h"
#include "pattern/PatternData.h"
#include "pattern/PatternGrading.h"
#include "pattern/PatternPoints.h"
#include "pattern/PieceTable.h"
#include "tools/grading/GradingInputs.h"
#include "tools/grading/GradingTexts.h"
#include "tools/grading/GradingTool.h"
#include "tools/grading/SplitInfo.h"

namespace {

constexpr int kWordSeveral = 68;  // a new point rule is added to the point's rules (1) or replaces them
// The margin makes every widened box at least 2 units wide and high, so a box that is flat in one
// direction, such as x from 10 to 10, becomes 9 to 11. Stretch divides by these spans and relies
// on their not being zero.
constexpr float kBoxMargin = 1.0f;

// The layer piece's box on the layer, normalised and widened; false without one.
bool WidenedBox(const CPatternData& data, int32_t piece, int32_t layer, float box[4]) {
  // The stored bounds may have min and max swapped, so each side is taken with min or max before
  // the margin is put on. The order in the result is xmin, ymin, xmax, ymax, which the ring and
  // Stretch both expect.
  CBoundBox b;
  if (data.GetLayerPieceBounds(piece, layer, b) != 0) return false;
  box[0] = std::min(b.xmin, b.xmax) - kBoxMargin;
  box[1] = std::min(b.ymin, b.ymax) - kBoxMargin;
  box[2] = std::max(b.xmin, b.xmax) + kBoxMargin;
  box[3] = std::max(b.ymin, b.ymax) + kBoxMargin;
  return true;
}

// Tests each segment against the box drawn as a closed ring, whose fifth point repeats the first,
// and stops at the first one for which the clip returns 0. Fewer than two points give no segment
// and so false.
bool PolylineMeetsRing(const FPoint* points, int n, const float box[4]) {
  const FPoint ring[5] = {{box[0], box[1]}, {box[2], box[1]}, {box[2], box[3]}, {box[0], box[3]}, {box[0], box[1]}};
  for (int i = 0; i + 1 < n; ++i) {
    FPoint from, to;
    if (ClipSegmentToPolygon(points[i], points[i + 1], ring, 5, &from, &to) == 0) return true;
  }
  return false;
}

// Maps each axis on its own, so corners of box s land on corners of box t and proportions within
// an axis are kept. With s from 0 to 10 and t from 100 to 120 in x, a point at 5 goes to 110.
FPoint Stretch(const FPoint& p, const float s[4], const float t[4]) {
  return {t[0] + (t[2] - t[0]) * (p.x - s[0]) / (s[2] - s[0]), t[1] + (t[3] - t[1]) * (p.y - s[1]) / (s[3] - s[1])};
}

// The position of the pattern's current piece among its sizes, in the form MapSizeValues takes as
// a base. A value outside the table's range makes that method leave only zeros.
int BasePosition(const CPatternData& data) {
  return data.GetPieceTable().GetPieceIndex(data.GetPieceTable().GetCurrentPiece());
}

// A per-size amount of the reference laid over the target's sizes.
std::vector<float> CarriedValues(const CPatternData& target, const CPatternData& reference, int32_t column) {
  const int tc = target.GetPieceTable().GetPieceCount(), rc = reference.GetPieceTable().GetPieceCount();
  std::vector<float> source(static_cast<size_t>(rc)), out(static_cast<size_t>(tc));
  // Table rows count from 1 while the vector counts from 0, hence the shift by one.
  for (int row = 1; row <= rc; ++row) source[static_cast<size_t>(row - 1)] = reference.GetTableValue(1, column, row);
  MapSizeValues(out.data(), tc, BasePosition(target), source.data(), rc, BasePosition(reference));
  return out;
}

// Adds a reference cut point's amount (text or per-size values) to a target line.
void AddCarriedAmount(CPatternData& target, const CPatternData& reference, int32_t line, const FPoint& at,
                      int32_t column, const char* text) {
  // The buffer has one char more than is ever copied and starts zeroed, so the text stays
  // terminated even when strncpy fills the whole room.
  char name[CutZone::kTextRoom + 1] = {};
  // A column below 1 means the amount has no per-size values, and its text is handed over with a
  // count of 0. Otherwise the values carry the amount and the name stays empty.
  if (column < 1) {
    std::strncpy(name, text, CutZone::kTextRoom);
    target.GetSpecialElementEdit().AddCutPoint(line, at.x, at.y, 0, nullptr, name);
    return;
  }
  const std::vector<float> values = CarriedValues(target, reference, column);
  target.GetSpecialElementEdit().AddCutPoint(line, at.x, at.y, static_cast<int>(values.size()), values.data(),
                                             name);
}

bool SameName(const std::string& a, const std::string& b) {
  // Empty names match nothing, not even each other; otherwise unnamed layer pieces would be paired
  // with one another.
  if (a.empty() || b.empty() || a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i]))) return false;
  return true;
}

// The layer of the first element of the input that the pattern holds; 0 for none.
int32_t LayerOfFirstHeld(const CPatternData& data, const CGeoRef& input) {
  const uint16_t n = CGeometryEngine::GetComponentCount(input);
  // Components count from 1. Ids of 0 and elements the pattern does not hold are passed over, but
  // the first held element decides: if its layer is not positive the result is 0 and later
  // components are not tried.
  for (uint16_t k = 1; k <= n; ++k) {
    const int32_t id = TagId(InputComponent(input, k));
    if (id == 0) continue;
    const int32_t piece = GetElementIdPiece(id);
    if (data.FindPieceElement(piece, id) == nullptr) continue;
    const int32_t layer = data.GetElementLayer(piece, id);
    return layer > 0 ? layer : 0;
  }
  return 0;
}


// The x and y amounts of a move rule "P3=mov(P3,x,y)": the text after the first comma
// up to the next, then after that up to the last ")". False when it cannot be taken apart.
bool MoveAmounts(const std::string& rule, std::string* x, std::string* y) {
  // "P3=mov(P3,D4,2.5)" gives x "D4" and y "2.5". Both outputs are written only when the whole
  // rule could be taken apart.
  const size_t c1 = rule.find(',');
  if (c1 == std::string::npos) return false;
  const size_t c2 = rule.find(',', c1 + 1);
  // Searching from the end lets the y amount hold brackets of its own: "P3=mov(P3,D4,(1+2))" gives
  // y "(1+2)".
  const size_t close = rule.rfind(')');
  if (c2 == std::string::npos || close == std::string::npos || close < c2) return false;
  *x = rule.substr(c1 + 1, c2 - c1 - 1);
  *y = rule.substr(c2 + 1, close - c2 - 1);
  return true;
}

// An amount starting with D refers to a value column of the reference's own table, and that number
// means nothing in the target. Such an amount, like an empty one, is replaced by a new column in
// CopyPointGrading; other text can be carried as it stands.
bool KeptAsText(const std::string& amount) {
  return !amount.empty() && amount[0] != 'D' && amount[0] != 'd';
}

}  // namespace

void MapSizeValues(float* target, int targetCount, int targetBase, const float* source, int sourceCount,
                   int sourceBase) {
  if (target == nullptr || targetCount < 1) return;
  // Zeros go in before the bases and the source are checked, so a caller gets defined values even
  // when nothing can be mapped.
  std::fill(target, target + targetCount, 0.0f);
  if (source == nullptr || sourceCount < 1 || sourceBase < 1 || sourceBase > sourceCount || targetBase < 1 ||
      targetBase > targetCount)
    return;
  auto s = [source](int position) { return source[position - 1]; };
  const float v = s(sourceBase);
  // A single source value has no step to its neighbour, so the value itself serves as the step
  // both ways. Source {2} laid on the middle of three sizes gives {0, 2, 4}.
  const float below = sourceCount >= 2 ? s(2) - s(1) : v;
  const float above = sourceCount >= 2 ? s(sourceCount) - s(sourceCount - 1) : v;
  target[targetBase - 1] = v;
  // Both loops run outward from the base because an extended size builds on the neighbour filled
  // just before. Source {1, 3, 6} with base 2, laid on five sizes with base 3, gives {-1, 1, 3, 6,
  // 9}: the step below is 2 and the step above is 3.
  for (int t = targetBase - 1; t >= 1; --t) {
    const int at = t - targetBase + sourceBase;
    target[t - 1] = at >= 1 ? s(at) : target[t] - below;
  }
  for (int t = targetBase + 1; t <= targetCount; ++t) {
    const int at = t - targetBase + sourceBase;
    target[t - 1] = at <= sourceCount ? s(at) : target[t - 2] + above;
  }
}

void CopyCutLinesFromReference(CPatternData& target, int32_t targetLayer, const CPatternData& reference,
                               int32_t referenceLayer) {
  const CSpecialElementEdit& special = reference.GetSpecialElementEdit();
  if (target.GetPieceTable().GetPieceCount() == 0 || reference.GetPieceTable().GetPieceCount() == 0 ||
      special.GetSpecialElementCount() == 0)
    return;
  float s[4], t[4];
  if (!WidenedBox(reference, reference.GetPieceTable().GetCurrentPiece(), referenceLayer, s)) return;
  // The clipped lines are gathered first and added afterwards, so additions to the target cannot
  // change the list being walked, even if both arguments are the same pattern.
  std::vector<CutZone> zones;
  for (int i = 0; i < special.GetSpecialElementCount(); ++i) {
    CutZone zone;
    if (!CGradingTool::ReadCutZone(special, special.GetSpecialElementNumber(i), zone) || zone.pointCount < 2 ||
        !PolylineMeetsRing(zone.points, zone.pointCount, s))
      continue;
    CGradingTool::ClipCutZone(s, zone);
    // Clipping can leave a zone with kind -1, which marks it as not to be carried over.
    if (zone.kind != -1) zones.push_back(zone);
  }
  // The target box is widened by the same margin as the reference box, so edge falls on edge when
  // the points are stretched.
  if (!WidenedBox(target, target.GetPieceTable().GetCurrentPiece(), targetLayer, t)) return;
  for (const CutZone& zone : zones) {
    std::vector<float> flat;
    for (int k = 0; k < zone.pointCount; ++k) {
      const FPoint p = Stretch(zone.points[k], s, t);
      flat.push_back(p.x);
      flat.push_back(p.y);
    }
    const int32_t line = target.GetSpecialElementEdit().AddSpecialElement(zone.kind, flat.data(), zone.pointCount);
    // The cut amounts are attached by the new line's number; 0 means there is no line to attach
    // them to.
    if (line == 0) continue;
    for (int k = 0; k < zone.cutCount; ++k)
      AddCarriedAmount(target, reference, line, Stretch(zone.positions[k], s, t), zone.columns[k], zone.texts[k]);
  }
}

// Measures how far the source point moves from the base size to each other size, lays those
// movements over the target's sizes and stores them as a move rule. Both value buffers belong to
// the caller and must hold twice their count: all x amounts first, then all y amounts.
void CGradingTool::CopyPointGrading(CToolController& c, CPatternData& target, int32_t targetPoint,
                                    const CPatternData& source, int32_t sourcePoint, int16_t append,
                                    float* targetValues, int targetCount, int targetBase, float* sourceValues,
                                    int sourceCount, int sourceBase) {
  CIntArray pieces;
  pieces.Add(target.GetPieceTable().GetCurrentPiece());
  const CPatternGrading& sg = source.GetGrading();
  CPatternGrading& tg = target.GetGrading();
  const int32_t f = sg.FindGradePoint(sourcePoint);
  // A target point that already has a grade point is left untouched, and so is one whose source
  // has no rules in group 0. This comes before the first write to the target.
  if (f < 1 || tg.FindGradePoint(targetPoint) >= 1 || sg.GetGradeRuleCount(f, 0) == 0) return;
  // The callers reuse the same buffers for several points, so amounts of the previous point must
  // be cleared.
  std::fill(targetValues, targetValues + 2 * targetCount, 0.0f);
  std::fill(sourceValues, sourceValues + 2 * sourceCount, 0.0f);

  const CPatternPoints& points = source.GetPoints();
  const int32_t current = source.GetPieceTable().GetCurrentPiece();
  const bool attached = points.IsAttachedPoint(sourcePoint);
  // An attached point is looked up under its own number on every piece. A plain point's number is
  // tied to the current piece, so for other sizes it has to be mapped there first.
  auto positionIn = [&](int32_t piece, FPoint* out) {
    int32_t element = 0;
    if (attached) return points.GetAttachedPoint(piece, sourcePoint, &out->x, &out->y, &element) == 0;
    if (piece == current) return points.GetPointCoords(piece, sourcePoint, &out->x, &out->y) == 0;
    int32_t mapped = 0;
    return points.MapPointToPiece(current, sourcePoint, piece, &mapped, &out->x, &out->y) == 0;
  };
  FPoint base;
  if (!positionIn(current, &base)) return;
  for (int h = 1; h <= sourceCount; ++h) {
    const int32_t piece = source.GetPieceTable().GetPieceIdAt(h);
    FPoint at;
    // The base has no movement by definition. Unchecked sizes and sizes where the point cannot be
    // found also keep the amount 0.
    if (h == sourceBase || !source.GetPieceTable().IsPieceChecked(piece) || !positionIn(piece, &at)) continue;
    sourceValues[h - 1] = at.x - base.x;
    sourceValues[sourceCount + h - 1] = at.y - base.y;
  }
  // The x and y halves are mapped separately, so the steps at the ends of one are not taken from
  // the other.
  MapSizeValues(targetValues, targetCount, targetBase, sourceValues, sourceCount, sourceBase);
  MapSizeValues(targetValues + targetCount, targetCount, targetBase, sourceValues + sourceCount, sourceCount,
                sourceBase);

  std::string amounts[2];
  bool text[2] = {false, false};
  // Text amounts are taken over only from a single rule of type 2, and each axis decides for
  // itself. With several rules, both axes use the measured movements.
  if (sg.GetGradeRuleCount(f, 0) == 1) {
    int32_t piece = 0, stamp = 0;
    int16_t type = 0;
    char rule[kGradeRuleTextSize + 1] = {};
    sg.GetGradeRule(f, 0, 1, &piece, &type, rule, &stamp);
    rule[kGradeRuleTextSize] = 0;
    if (type == 2 && MoveAmounts(rule, &amounts[0], &amounts[1]))
      for (int a = 0; a < 2; ++a) text[a] = KeptAsText(amounts[a]);
  }
  const int32_t t = tg.AddGradePoint(targetPoint);
  if (t < 1) return;
  for (int a = 0; a < 2; ++a) {
    // An amount kept as text needs no value column. With x kept as "2.5", y stored in column 7 and
    // grade point 4, the rule becomes "P4=mov(P4,2.5,D7)".
    if (text[a]) continue;
    const int column = tg.AddPieceValueColumn(targetCount, targetValues + a * targetCount);
    amounts[a] = "D" + std::to_string(column);
  }
  CompleteBetweenPoints(c, t, 0);
  const std::string rule =
      "P" + std::to_string(t) + "=mov(P" + std::to_string(t) + "," + amounts[0] + "," + amounts[1] + ")";
  tg.SetGradeRules(t, 0, pieces, 2, rule.c_str(), append);
}

// The order of the checks follows what each sub-command needs: 1 needs neither pattern, 8 and 9
// need the current one, and the rest need the reference too. The view is redrawn only when a
// copying case runs through to its break.
int16_t CGradingTool::ReferenceGradingCommand(CToolController& c, int16_t sub, CGeoRef* refs) {
  CPatternData* target = GradingPattern(c);
  const CPatternData* reference = m_host != nullptr ? m_host->GetReferencePattern() : nullptr;
  if (sub == 1) {
    if (m_host != nullptr) m_host->ShowReferenceWindow();
    return 0;
  }
  if (target == nullptr || refs == nullptr) return 0;
  if (sub == 8 || sub == 9) {
    KeepSplitInformation(c, *target, sub, refs);
    return 0;
  }
  if (reference == nullptr) return 0;
  const int32_t tPiece = target->GetPieceTable().GetCurrentPiece();
  const int32_t rPiece = reference->GetPieceTable().GetCurrentPiece();
  switch (sub) {
    case 2:
    case 5: {
      CIntArray tLayers, rLayers;
      target->GetPieceLayerNumbers(tPiece, tLayers);
      reference->GetPieceLayerNumbers(rPiece, rLayers);
      for (int i = 0; i < tLayers.GetSize(); ++i) {
        const std::string tName = LayerPieceName(*target, tPiece, tLayers.GetAt(i));
        if (tName.empty()) continue;
        // The search goes on after a match, so a target layer receives the contents of every
        // reference layer piece that bears its name.
        for (int j = 0; j < rLayers.GetSize(); ++j)
          if (SameName(tName, LayerPieceName(*reference, rPiece, rLayers.GetAt(j)))) {
            if (sub == 2) CopyCutLinesFromReference(*target, tLayers.GetAt(i), *reference, rLayers.GetAt(j));
            else CopyPointRulesFromReference(c, *target, tLayers.GetAt(i), *reference, rLayers.GetAt(j));
          }
      }
      break;
    }
    case 3:
    case 6: {
      // The reference pick is in refs[1] and the target pick in refs[3]; each is looked up in its
      // own pattern. If either yields no layer, nothing is copied.
      const int32_t rLayer = LayerOfFirstHeld(*reference, refs[1]);
      if (rLayer == 0) return 0;
      const int32_t tLayer = LayerOfFirstHeld(*target, refs[3]);
      if (tLayer == 0) return 0;
      if (sub == 3) CopyCutLinesFromReference(*target, tLayer, *reference, rLayer);
      else CopyPointRulesFromReference(c, *target, tLayer, *reference, rLayer);
      break;
    }
    case 4:
      CopyPickedReferenceLines(c, *target, *reference, refs[0]);
      break;
    case 7: {
      const int tc = target->GetPieceTable().GetPieceCount(), rc = reference->GetPieceTable().GetPieceCount();
      if (tc == 0 || rc == 0) return 0;
      // Twice the number of sizes, for the x half and the y half that CopyPointGrading fills.
      std::vector<float> tv(static_cast<size_t>(2 * tc)), rv(static_cast<size_t>(2 * rc));
      const CGradingKindScope kind(0);
      const int32_t tp = TagNumber(InputComponent(refs[0], 1));
      const int32_t rp = TagNumber(InputComponent(refs[4], 1));
      CopyPointGrading(c, *target, tp, *reference, rp, g_sysAttr.m_words[kWordSeveral], tv.data(), tc,
                       BasePosition(*target), rv.data(), rc, BasePosition(*reference));
      break;
    }
    default:
      return 0;
  }
  if (m_host != nullptr) m_host->RedrawView();
  return 0;
}

// Carries picked reference lines using geometry already made for them: component k of the input
// belongs to component k of the tool's result. The new points come from the result, while the kind
// and the cut amounts come from the reference line.
void CGradingTool::CopyPickedReferenceLines(CToolController& c, CPatternData& target,
                                            const CPatternData& reference, const CGeoRef& input) {
  const int tc = target.GetPieceTable().GetPieceCount(), rc = reference.GetPieceTable().GetPieceCount();
  const uint16_t n = CGeometryEngine::GetComponentCount(input);
  if (tc == 0 || rc == 0 || n == 0 || c.m_resultRef.kind == kRefEmpty) return;
  const CSpecialElementEdit& special = reference.GetSpecialElementEdit();
  for (uint16_t k = 1; k <= n; ++k) {
    const CGeoRef one = InputComponent(input, k);
    const int32_t number = TagNumber(one);
    int16_t count = 0;
    float chain[2 * CutZone::kMaxPoints] = {};
    if (special.GetSpecialElementPoints(number, &count, chain) != 0 || count < 2 || count > CutZone::kMaxPoints)
      continue;
    const int16_t kind = special.GetSpecialElementTag(number);
    if (kind < 0 || kind > 2) continue;
    std::vector<FPoint> old(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i) old[static_cast<size_t>(i)] = {chain[2 * i], chain[2 * i + 1]};
    std::vector<FPoint> made;
    {
      const CGeoRef newGeometry = InputComponent(c.m_resultRef, k);
      CExpansion x;
      g_geometry.Expand(newGeometry, x);
      if (x.points == nullptr) continue;
      // Geometry of other kinds counts as one point and is dropped below, since a line needs at
      // least two.
      int pts = 1;
      if (x.kind == kGeomLine) pts = 2;
      else if ((x.kind == kGeomPolyline || x.kind == kGeomSmoothCurve) && x.counts != nullptr) pts = x.CountWord();
      for (int i = 0; i < pts && i < CutZone::kMaxPoints; ++i) made.push_back({x.points[2 * i], x.points[2 * i + 1]});
    }
    if (made.size() < 2) continue;
    std::vector<float> flat;
    for (const FPoint& p : made) {
      flat.push_back(p.x);
      flat.push_back(p.y);
    }
    const int32_t line =
        target.GetSpecialElementEdit().AddSpecialElement(kind, flat.data(), static_cast<int16_t>(made.size()));
    if (line == 0) continue;
    for (int i = 1; i <= special.GetCutPointCount(number); ++i) {
      FPoint at;
      int32_t column = 0;
      char name[CutZone::kTextRoom + 1] = {};
      if (special.GetCutPoint(number, i, &at.x, &at.y, &column, name) != 0) continue;
      name[CutZone::kTextRoom] = 0;
      FPoint foot;
      // The sign tells where the nearest place lies: 3 means the segment from old[2] to old[3], -1
      // means the vertex old[0], and 0 means none was found.
      const int where = FindNearestOnPolyline(at.x, at.y, old.data(), count, &foot);
      FPoint placed;
      if (where > 0) {
        // Segment where - 1: the same share of the new segment's length.
        const size_t s = static_cast<size_t>(where - 1);
        // The new line may have fewer points than the old one; a cut point whose segment or vertex
        // has no counterpart is left out.
        if (s + 1 >= made.size()) continue;
        float oldLength = 0, newLength = 0, along = 0;
        CalcDistance(old[s], old[s + 1], &oldLength);
        CalcDistance(made[s], made[s + 1], &newLength);
        CalcDistance(old[s], foot, &along);
        SegmentRecord seg{};
        MakeSegment(made[s], made[s + 1], &seg);
        // This is a length on the new segment, not a fraction: 4 along an old segment of 10
        // becomes 10 on a new one of 25. An old segment without length gives 0.
        const float share = oldLength > 0 ? along * newLength / oldLength : 0;
        PointAtDistanceFromNearerEnd(seg, made[s], share, &placed);
      } else if (where < 0) {
        const size_t v = static_cast<size_t>(-where - 1);
        if (v >= made.size()) continue;
        placed = made[v];
      } else {
        continue;
      }
      AddCarriedAmount(target, reference, line, placed, column, name);
    }
  }
}

void CGradingTool::KeepSplitInformation(CToolController& c, const CPatternData& data, int16_t sub, CGeoRef* refs) {
  SplitRecord record;
  CollectPieceSplitInfo(data, refs, record, sub == 9 ? 1 : 0);
  // A result of 0 or more from the host settles the matter, and the dialog is not opened.
  // Otherwise the user decides there.
  if (m_host != nullptr && m_host->KeepPartInformation(record, sub == 9) >= 0) return;
  const int answer = m_host != nullptr ? m_host->RunPartInformationDialog(record) : -1;
  if (answer < 0) {
    c.Note("the part-information dialog is not available: the split information is not kept");
    return;
  }
  if (answer != 1) return;
  // The host is not null here, because without one the answer is -1 and the method has already
  // returned.
  std::vector<SplitRecord>* list = m_host->GetPartInformationList();
  if (list == nullptr) return;
  auto same = list->end();
  // Only sub-command 9 with a named record looks for an entry to replace. If the user declines the
  // replacement, the record is appended and both entries of that name stay in the list.
  if (sub == 9 && !record.name.empty())
    same = std::find_if(list->begin(), list->end(), [&](const SplitRecord& r) { return SameName(r.name, record.name); });
  if (same != list->end() && Ask(GradingText(kTextReplacePartInfo)))
    *same = std::move(record);
  else
    list->push_back(std::move(record));
  m_host->RunPartInformationListDialog();
}
