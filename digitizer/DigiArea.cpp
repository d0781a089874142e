// Special-area input: the section of a piece outline between two points picked in the
// view, and its replacement by the elements digitized in the run when the mode stops.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "base/ElementId.h"
#include "base/ElementKinds.h"
#include "base/Memory.h"
#include "base/RecordLayout.h"
#include "base/SmoothCurve.h"
#include "digitizer/DigiFrame.h"
#include "digitizer/DigiGlobals.h"
#include "digitizer/DigiView.h"
#include "pattern/Element.h"
#include "pattern/PatternData.h"
#include "pattern/PieceElement.h"
#include "pattern/PieceTable.h"

namespace {

constexpr int kTextSectionCountDiffers = 56069;  // new and old element counts differ

// A line gives two points; a smooth curve gives as many as the first 16-bit word of the second
// block says. A failed copy or another type gives an empty vector, so callers must check the size
// before taking front() or back().
std::vector<FPoint> ElementPoints(const CShape& shape) {
  std::vector<FPoint> out;
  int16_t type = 0;
  HeapBlock<float> points;
  HeapBlock<void> second;
  if (shape.CopyPoints(&type, points.out(), second.out()) != 0 || points.get() == nullptr) return out;
  const int n = type == kGeomLine ? 2 : type == kGeomSmoothCurve && second.get() != nullptr ? *static_cast<const int16_t*>(second.get()) : 0;
  for (int i = 0; i < n; ++i) out.push_back({points.get()[2 * i], points.get()[2 * i + 1]});
  return out;
}

// The polyline the outline draws for an element: a line's ends, a curve smoothed.
std::vector<FPoint> Flattened(const CShape& shape) {
  std::vector<FPoint> control = ElementPoints(shape);
  if (shape.GetType() != kGeomSmoothCurve || control.size() < 2) return control;
  const int n = static_cast<int>(control.size());
  // n is taken before this spare slot is appended: the smoother is told n points but gets an array
  // one longer. The slot must not reach the caller, hence the pop_back when smoothing fails and
  // the control points stand in for the curve.
  control.push_back({0, 0});
  // Room for eight output points per control point plus eight, so 5 control points get 48; the
  // vector is cut to the reported count afterwards.
  std::vector<FPoint> out(static_cast<size_t>(n) * 8 + 8);
  int count = 0;
  if (SmoothCurve(3, control.data(), n, out.data(), &count) != 0 || count < 2) {
    control.pop_back();
    return control;
  }
  out.resize(static_cast<size_t>(count));
  return out;
}

bool Same(FPoint a, FPoint b) { return std::fabs(a.x - b.x) <= 0.01f && std::fabs(a.y - b.y) <= 0.01f; }

}  // namespace

// Snaps the two picked corners to the nearest element ends of the first shown piece and sets piece
// and layer from them. With answer 0 it also walks the outline and lists the elements between the
// corners. It returns 1 on success and 0 on refusal; a refusal after the snap leaves the corners
// moved.
int CDigiFrame::PickSection(int answer) {
  m_pickedSection.clear();
  // ReplaceSection works only with direction 1, so any answer but 0 leaves the outline alone at
  // the stop.
  m_areaDirection = answer == 0 ? 1 : 0;
  CPatternData* pattern = Pattern();
  if (pattern == nullptr) return 0;
  const CPieceTable& pieces = pattern->GetPieceTable();
  int32_t piece = 0;
  for (int i = 1; i <= pieces.GetShownPieceCount() && piece == 0; ++i)
    if (pieces.IsPieceShown(pieces.GetShownPieceId(i))) piece = pieces.GetShownPieceId(i);
  if (piece == 0) return 0;
  struct Nearest {
    bool found = false;
    float distance = 0;
    int32_t number = 0;  // negative: the element's end
    FPoint at{0, 0};
  } nearest[2];
  for (int k = 0; k < pattern->GetElementCount(); ++k) {
    CElement* element = pattern->GetElementAt(k);
    CPieceElement* e = element != nullptr ? element->FindInstance(piece) : nullptr;
    if (e == nullptr || (e->GetType() != kGeomLine && e->GetType() != kGeomSmoothCurve)) continue;
    // A section can only consist of outline elements, so without an attach link an element is no
    // candidate here.
    if (answer == 0) {
      HeapBlock<void> link;
      if (e->GetLink(link.out()) != kLinkAttach) continue;
    }
    const std::vector<FPoint> p = ElementPoints(*e);
    if (p.size() < 2) continue;
    const int32_t number = element->GetNumber();
    for (int c = 0; c < 2; ++c) {
      for (int end = 0; end < 2; ++end) {
        const FPoint q = end == 0 ? p.front() : p.back();
        const float d = std::hypot(q.x - m_targetCorner[c].x, q.y - m_targetCorner[c].y);
        // The strict comparison keeps the first element found when two share a corner. The point
        // is the same either way; only the number and its sign differ.
        if (!nearest[c].found || d < nearest[c].distance) nearest[c] = {true, d, end == 0 ? number : -number, q};
      }
    }
  }
  if (!nearest[0].found || !nearest[1].found) return 0;
  m_targetCorner[0] = nearest[0].at;
  m_targetCorner[1] = nearest[1].at;
  m_currentPieceId = piece;
  const int32_t layer1 = pattern->GetElementLayer(piece, PackElementId(std::abs(nearest[0].number), piece, 0));
  const int32_t layer2 = pattern->GetElementLayer(piece, PackElementId(std::abs(nearest[1].number), piece, 0));
  // Both ends must lie on one layer, because the outline list read below belongs to a single
  // layer.
  if (layer1 < 0 || layer1 != layer2) return 0;
  m_currentLayer = m_pickedLayer = layer1;
  if (answer != 0) return 1;

  CIntArray list;
  pattern->GetLayerPieceIdList(piece, layer1, 1, list);
  if (list.GetSize() == 0) return 0;
  // The outline's polygon in outline order, for its turning sense.
  struct Entry {
    int32_t number;
    FPoint start, end;  // in outline order
  };
  std::vector<Entry> entries;
  std::vector<FPoint> polygon;
  for (int i = 0; i < list.GetSize(); ++i) {
    const int32_t signedNumber = list.GetAt(i);
    const CPieceElement* e = pattern->FindPieceElement(piece, PackElementId(std::abs(signedNumber), piece, 0));
    if (e == nullptr) return 0;
    if (e->GetType() != kGeomLine && e->GetType() != kGeomSmoothCurve) return 0;
    std::vector<FPoint> flat = Flattened(*e);
    if (flat.size() < 2) return 0;
    // A negative list entry runs against the outline, so its points are turned round; start and
    // end of each entry then follow the outline's order.
    if (signedNumber < 0) std::reverse(flat.begin(), flat.end());
    entries.push_back({std::abs(signedNumber), flat.front(), flat.back()});
    for (const FPoint& q : flat) polygon.push_back(q);
  }
  // Shoelace sum, twice the signed area: (0,0), (1,0), (1,1) gives +1, counter-clockwise with y
  // upwards. Orientation 1 is walked backwards and -1 forwards, so the section runs clockwise from
  // the first corner to the second whichever way the outline is stored.
  double area = 0;
  for (size_t i = 0; i < polygon.size(); ++i) {
    const FPoint& a = polygon[i];
    const FPoint& b = polygon[(i + 1) % polygon.size()];
    area += static_cast<double>(a.x) * b.y - static_cast<double>(b.x) * a.y;
  }
  const int orientation = area < 0 ? -1 : 1;
  const bool forwards = orientation == -1;
  const int n = static_cast<int>(entries.size());
  // Where the walk leaves and reaches an element.
  auto from = [&](const Entry& e) { return forwards ? e.start : e.end; };
  auto to = [&](const Entry& e) { return forwards ? e.end : e.start; };
  int begin = -1;
  for (int i = 0; i < n && begin < 0; ++i)
    if (Same(from(entries[static_cast<size_t>(i)]), m_targetCorner[0])) begin = i;
  if (begin < 0) return 0;
  bool reached = false;
  // The bound ends the walk when no element reaches the second corner.
  for (int step = 0; step < 2 * n && !reached; ++step) {
    // The second modulo brings a negative index back into range: begin 1, step 3, n 4 gives -2,
    // then 2.
    const int i = forwards ? (begin + step) % n : ((begin - step) % n + n) % n;
    const Entry& e = entries[static_cast<size_t>(i)];
    m_pickedSection.push_back(e.number);
    // Tested after the push, so the element that arrives at the second corner belongs to the
    // section and a section has at least one element.
    reached = Same(to(e), m_targetCorner[1]);
  }
  if (!reached) {
    // A partial walk must not stay behind, since ReplaceSection takes any non-empty section as
    // picked.
    m_pickedSection.clear();
    return 0;
  }
  m_areaOrientation = static_cast<int16_t>(orientation);
  if (CDigiView* view = GetDigiView(); view != nullptr && view->GetSafeHwnd() != nullptr) view->Invalidate();
  return 1;
}

// Run by StopMode. It pairs the i-th new element with the i-th picked one, so the new ones have to
// be digitized in the order of the walk. It returns 0 after a replacement and 1 when the outline
// was left as it was.
int CDigiFrame::ReplaceSection() {
  CPatternData* pattern = Pattern();
  if (pattern == nullptr || m_pickedSection.empty() || m_areaDirection != 1) return 1;
  const int32_t piece = m_currentPieceId;
  std::vector<int32_t> fresh, freshNotches;
  // StartMode set m_runFirstElement one above the highest number then in use, so the scan meets
  // just what was added since. Piece and layer are still checked.
  for (int32_t number = m_runFirstElement; number <= pattern->GetMaxElementNumber(); ++number) {
    const int32_t id = PackElementId(number, piece, 0);
    const CPieceElement* e = pattern->FindPieceElement(piece, id);
    if (e == nullptr || pattern->GetElementLayer(piece, id) != m_pickedLayer) continue;
    if (e->GetType() == kGeomLine || e->GetType() == kGeomSmoothCurve) fresh.push_back(number);
    else if (e->GetType() == kGeomTwoArmMark) freshNotches.push_back(number);
  }
  if (fresh.size() != m_pickedSection.size()) {
    // Both stay as they are; the user is told why.
    char text[300];
    std::snprintf(text, sizeof text, DigitText(kTextSectionCountDiffers).GetString(), static_cast<int>(fresh.size()),
                  static_cast<int>(m_pickedSection.size()));
    m_stopNote = text;
    return 1;
  }
  auto packed = [&](int32_t number) { return PackElementId(number, piece, 0); };
  // Answers 0 for a number outside the section, which the callers below read as "leave it".
  auto replacement = [&](int32_t oldNumber) {
    for (size_t i = 0; i < m_pickedSection.size(); ++i)
      if (m_pickedSection[i] == oldNumber) return fresh[i];
    return 0;
  };
  // The new elements take the outline links of the ones they replace.
  for (size_t i = 0; i < fresh.size(); ++i) {
    CPieceElement* old = pattern->FindPieceElement(piece, packed(m_pickedSection[i]));
    HeapBlock<void> link;
    if (old == nullptr || old->GetLink(link.out()) != kLinkAttach || link.get() == nullptr) continue;
    auto* rec = static_cast<uint8_t*>(link.get());
    RecSetI16(rec, LinkRec::kSide, -1);
    RecSetI16(rec, LinkRec::kStartValue, 3);
    RecSetI16(rec, LinkRec::kEndValue, 3);
    // The record is a copy of the old element's link, so its own id has to be turned to the new
    // element before it is stored.
    RecSetI32(rec, LinkRec::kId1, packed(fresh[i]));
    // Adding is tried first; a non-zero answer falls back to overwriting the link.
    if (pattern->AddElementLink(piece, packed(fresh[i]), kLinkAttach, rec) != 0)
      pattern->SetElementLink(piece, packed(fresh[i]), kLinkAttach, rec);
  }
  // Every other link and notch that named an old element names its replacement.
  CIntArray ids;
  pattern->GetLayerPieceShapeIds(piece, m_pickedLayer, ids);
  for (int k = 0; k < ids.GetSize(); ++k) {
    const int32_t id = ids.GetAt(k);
    const int32_t number = GetElementIdNumber(id);
    // The new elements are not skipped: the links they just copied can still name old neighbours
    // as start or end, and these are turned here too.
    if (std::find(m_pickedSection.begin(), m_pickedSection.end(), number) != m_pickedSection.end()) continue;
    CPieceElement* e = pattern->FindPieceElement(piece, id);
    if (e == nullptr) continue;
    HeapBlock<void> link;
    if (e->GetLink(link.out()) == kLinkAttach && link.get() != nullptr) {
      auto* rec = static_cast<uint8_t*>(link.get());
      bool changed = false;
      for (size_t at : {LinkRec::kStartId, LinkRec::kEndId}) {
        const int32_t to = replacement(GetElementIdNumber(RecI32(rec, at)));
        if (to != 0) {
          RecSetI32(rec, at, packed(to));
          changed = true;
        }
      }
      if (changed) pattern->SetElementLink(piece, id, kLinkAttach, rec);
    }
    if (e->GetType() != kGeomTwoArmMark) continue;
    int16_t type = 0;
    HeapBlock<void> data;
    if (e->GetGeomData(&type, data.out()) != 0 || data.get() == nullptr) continue;
    auto* rec = static_cast<uint8_t*>(data.get());
    // Offset 56 of a mark's data is the packed id of the element it sits on; offsets 8 and 12 are
    // its x and y.
    const int32_t to = replacement(GetElementIdNumber(RecI32(rec, 56)));
    if (to == 0) continue;
    // Onto the new host: the nearest point of it.
    RecSetI32(rec, 56, packed(to));
    const CPieceElement* host = pattern->FindPieceElement(piece, packed(to));
    if (host != nullptr) {
      const std::vector<FPoint> flat = Flattened(*host);
      FPoint at{RecF32(rec, 8), RecF32(rec, 12)};
      // Starting from the old place keeps the mark where it is when the host yields no segment.
      FPoint best = at;
      float bestDistance = -1;
      for (size_t i = 0; i + 1 < flat.size(); ++i) {
        const FPoint a = flat[i], b = flat[i + 1];
        const float dx = b.x - a.x, dy = b.y - a.y, l2 = dx * dx + dy * dy;
        // The foot of the perpendicular, held within the segment. For a (0,0), b (10,0) and a mark
        // at (12,3), t is 1.2, cut to 1, and the mark goes to (10,0). A segment of no length uses
        // its start.
        const float t = l2 > 0 ? std::clamp(((at.x - a.x) * dx + (at.y - a.y) * dy) / l2, 0.0f, 1.0f) : 0;
        const FPoint q{a.x + t * dx, a.y + t * dy};
        const float d = std::hypot(q.x - at.x, q.y - at.y);
        if (bestDistance < 0 || d < bestDistance) {
          bestDistance = d;
          best = q;
        }
      }
      RecSetF32(rec, 8, best.x);
      RecSetF32(rec, 12, best.y);
      CShape moved;
      const float point[2] = {best.x, best.y};
      // Point and data record must agree, so both go into a copy that replaces the shape at once.
      // If that fails, the data alone is stored below.
      if (moved.CopyFrom(*e) == 0 && moved.SetGeometry(kGeomTwoArmMark, point, rec) == 0) {
        pattern->ReplaceElementShape(piece, id, moved);
        continue;
      }
    }
    pattern->SetElementGeomData(piece, id, rec, kGeomTwoArmMark);
  }
  // Outline list 1 names the replacements.
  CIntArray list;
  pattern->GetLayerPieceIdList(piece, m_pickedLayer, 1, list);
  CIntArray rebuilt;
  for (int i = 0; i < list.GetSize(); ++i) {
    const int32_t entry = list.GetAt(i);
    const int32_t to = replacement(std::abs(entry));
    // New elements follow the walk. With orientation 1 the walk runs against the list, so element
    // 21 replacing 7 is entered as -21, whatever sign the 7 had.
    rebuilt.Add(to == 0 ? entry : (m_areaOrientation == -1 ? to : -to));
  }
  pattern->SetLayerPieceList(piece, m_pickedLayer, 1, rebuilt);
  // Deleting comes last, because the loops above read the links of the old elements and need
  // m_pickedSection to find the replacements.
  for (int32_t number : m_pickedSection) pattern->DeleteElement(piece, number);
  m_pickedSection.clear();
  if (CDigiView* view = GetDigiView(); view != nullptr && view->GetSafeHwnd() != nullptr) view->Invalidate();
  return 0;
}
