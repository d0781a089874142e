// Parallels at a distance or through a point, their ends fitted to the elements that
// meet the picked element's ends: cut back or lengthened until they reach them.
#include <cmath>
#include <vector>

#include "base/ElementId.h"
#include "base/ElementKinds.h"
#include "base/TextTable.h"
#include "control/CandidatePicks.h"
#include "control/ControllerPorts.h"
#include "control/ToolController.h"
#include "formula/StepStack.h"
#include "pattern/Shape.h"
#include "tools/draw/DrawSizes.h"
#include "tools/draw/DrawTool.h"

namespace {

constexpr int16_t kLengthClass = 6;
constexpr int16_t kTowardSide = 0;      // OffsetElement: toward the side point
constexpr int16_t kWithExtension = 0;   // IntersectExtended: the element run on
constexpr int16_t kItselfOnly = 1;      // IntersectExtended: the element as drawn
// A parallel nearer than this is none.
constexpr float kNearest = 0.001f;
// An element passes through an end when it comes this near.
constexpr float kAtEnd = 0.001f;
// The chain walk gives up after this many elements (two that lead to each other
// would keep it going for ever); the end then keeps its default.
constexpr int kLongestWalk = 64;
// Inputs (0-based): the neighbours chosen at the start and the far end.
constexpr int kStartChoice = 6, kEndChoice = 7;
// The question put before the user picks one of several neighbours.
constexpr int32_t kChooseNeighbourText = 21504;
// The feedback's draw mode: highlighted, stored nowhere (with commit mode 0).
constexpr int16_t kHighlighted = 3;

struct Neighbour {
  int32_t number = 0;  // 0: none
  CGeoRef element;
};

Neighbour ElementOfPiece(CToolController& c, int32_t number, int32_t pieceId) {
  CShape shape;
  if (c.GetElement(PackElementId(number, pieceId, 0), shape) == 0 || shape.GetType() <= 0) return {};
  return {number, g_geometry.MakeElementFromShape(shape)};
}

// Where V (run on) meets the element as drawn, near `near`; empty when it does not.
CGeoRef Crossing(const CGeoRef& v, const CGeoRef& element, const CGeoRef& nearRef) {
  const CGeoRef at = g_geometry.IntersectExtended(kItselfOnly, element, kWithExtension, v, nearRef);
  return at.kind == kGeomPoint ? at : CGeoRef{};
}

float Distance(const FPoint& a, const FPoint& b) { return std::hypot(a.x - b.x, a.y - b.y); }

// One end of the parallel: the element it is fitted to, when any.
class CEndFitter {
 public:
  // `ask`: where several neighbours qualify the user picks one in the view (the
  // first target piece only; the later ones take that choice).
  CEndFitter(CToolController& c, int32_t pieceId, int32_t ownId, const CGeoRef& v, const CGeoRef& vEnd, bool ask)
      : m_c(c), m_piece(pieceId), m_own(GetElementIdNumber(ownId)), m_v(v), m_vEnd(vEnd), m_ask(ask) {}

  // The neighbour at end point `at`; `chosen` is the number kept from the first
  // piece's choice (0: none yet), and *choice receives the number chosen here among
  // several (0 when there was no choice to make).
  Neighbour Find(const FPoint& at, int32_t chosen, int32_t* choice) {
    *choice = 0;
    std::vector<Neighbour> candidates = At(at, m_own);
    std::vector<Neighbour> kept = Crossing(candidates);
    if (kept.size() == 1) return kept[0];
    if (kept.size() > 1) return Choose(kept, chosen, choice);
    if (candidates.size() != 1) return {};
    // Along the chain that leaves the end, until an element reaches the parallel.
    std::vector<int32_t> walked = {m_own};
    Neighbour from = candidates[0];
    for (int step = 0; step < kLongestWalk; ++step) {
      walked.push_back(from.number);
      const CGeoRef meet = g_geometry.Intersect(m_v, from.element, m_vEnd);
      FPoint crossing;
      if (!ExpandPoint(meet, &crossing)) return {};
      CGeoRef s, e;
      FPoint start, end;
      g_geometry.GetEndPoints(from.element, &s, &e, &start, &end);
      const FPoint onward = Distance(crossing, start) >= Distance(crossing, end) ? end : start;
      std::vector<Neighbour> hit = At(onward, PackElementId(from.number, m_piece, 0));
      kept = Crossing(hit);
      if (kept.size() == 1) return kept[0];
      if (kept.size() > 1) return Choose(kept, chosen, choice);
      if (hit.size() != 1) return {};
      for (int32_t seen : walked)
        if (seen == hit[0].number) return {};  // back where it has been
      from = hit[0];
    }
    return {};
  }

 private:
  std::vector<Neighbour> At(const FPoint& at, int32_t excludedId) {
    CIntArray numbers;
    m_c.CollectElementsAtPoint(m_piece, excludedId, at, numbers, kAtEnd);
    std::vector<Neighbour> out;
    for (int k = 0; k < numbers.GetSize(); ++k) {
      if (numbers.GetAt(k) == m_own) continue;
      const Neighbour n = ElementOfPiece(m_c, numbers.GetAt(k), m_piece);
      if (n.number != 0) out.push_back(n);
    }
    return out;
  }

  std::vector<Neighbour> Crossing(const std::vector<Neighbour>& candidates) const {
    std::vector<Neighbour> kept;
    for (const Neighbour& n : candidates)
      if (::Crossing(m_v, n.element, m_vEnd).kind != kRefEmpty) kept.push_back(n);
    return kept;
  }

  // Among several: the one chosen before; else the one the user picks in the view;
  // without a view to pick in, the one whose crossing lies nearest V's end. What is
  // picked or taken is remembered; a pick refused leaves the end as it is.
  Neighbour Choose(const std::vector<Neighbour>& kept, int32_t chosen, int32_t* choice) const {
    if (chosen != 0) {
      for (const Neighbour& n : kept)
        if (n.number == chosen) return n;
      return {};
    }
    if (CCandidatePickSource* source = GetCandidatePickSource()) {
      // A later piece without the first piece's choice keeps its end as it is.
      CPickPort* view = m_ask ? source->CandidatePicks() : nullptr;
      if (view == nullptr) return {};
      const int32_t picked = Ask(*view, kept);
      for (const Neighbour& n : kept)
        if (n.number == picked) {
          *choice = picked;
          return n;
        }
      return {};
    }
    const FPoint end = PointOfRef(m_vEnd);
    const Neighbour* best = nullptr;
    float nearest = 0;
    for (const Neighbour& n : kept) {
      const float d = Distance(PointOfRef(::Crossing(m_v, n.element, m_vEnd)), end);
      if (best == nullptr || d < nearest) best = &n, nearest = d;
    }
    *choice = best->number;
    return *best;
  }

  // The question, the parallel and the candidates with their crossings shown
  // highlighted, then the view's pick among the candidates: its element number, 0
  // when the user refused.
  int32_t Ask(CPickPort& view, const std::vector<Neighbour>& kept) const {
    char text[256] = {};
    g_textTable.Query(1, kChooseNeighbourText, text);
    if (CFramePort* frame = m_c.GetFramePort()) frame->ShowMessage(text);
    const int16_t mode = g_geometry.GetCommitMode();
    g_geometry.SetCommitMode(0);
    g_geometry.AddToPattern(&m_c, m_v, kHighlighted);
    CIntArray numbers;
    for (const Neighbour& n : kept) {
      g_geometry.AddToPattern(&m_c, n.element, kHighlighted);
      g_geometry.AddToPattern(&m_c, ::Crossing(m_v, n.element, m_vEnd), kHighlighted);
      numbers.Add(n.number);
    }
    g_geometry.SetCommitMode(mode);
    const CGeoRef got = g_geometry.GetComponents(g_drawTool.PickInPiece(1, view, m_piece, numbers), 1, 1);
    CPatternData* data = nullptr;
    int32_t id = 0;
    if (got.kind != kRefTagged || g_geometry.GetTagPoint(got, &data, &id) == 0) return 0;
    return GetElementIdNumber(id);
  }

  CToolController& m_c;
  int32_t m_piece;
  int32_t m_own;
  CGeoRef m_v, m_vEnd;
  bool m_ask;
};

// The element number a choice input keeps for piece i (0: none).
int32_t ChosenNumber(const CGeoRef& input, int i) {
  const CGeoRef kept = g_geometry.GetComponents(PieceInput(input, i), 1, 1);
  CPatternData* data = nullptr;
  int32_t id = 0;
  if (kept.kind != kRefTagged || g_geometry.GetTagPoint(kept, &data, &id) == 0) return 0;
  return GetElementIdNumber(id);
}

// The choice input: element `number` tagged in every target piece, one component a
// piece, kept in the script and recorded for the replay.
void KeepChoice(CToolController& c, const CIntArray& pieces, int32_t number, CGeoRef* refs, int index) {
  CPatternData* data = c.GetPatternData();
  CGeoRef joined;
  for (int k = 0; k < pieces.GetSize(); ++k) {
    CIntArray ids;
    ids.Add(PackElementId(number, pieces.GetAt(k), 0));
    const CGeoRef tagged = g_geometry.MakeTaggedPointsForIds(data, ids);
    joined = g_geometry.JoinElements(joined, &tagged, 1);
  }
  refs[index] = joined;
  g_stepStack.UpdateStepRecords(&c, joined, static_cast<int16_t>(index));
}

}  // namespace

int16_t CDrawTool::DrawParallel(int16_t type, CToolController& c, CGeoRef* refs, CGeoRef* result) {
  *result = CGeoRef{};
  if (type != 1 && type != 2) return 1;
  const CGeoRef& elementInput = type == 1 ? refs[3] : refs[0];
  const CGeoRef& sideInput = type == 1 ? refs[5] : refs[1];
  CIntArray pieces;
  c.GetApplySizes(pieces);
  bool made = false;
  CDrawSizeLoop sizes(c, true);
  for (int i = 1; i <= sizes.Count(); ++i) {
    const int32_t piece = sizes.Enter(i);
    int32_t id = 0;
    const CGeoRef element = PieceElement(c, elementInput, i, 1, piece, &id);
    const CGeoRef side = g_geometry.GetComponents(PieceInput(sideInput, i), 1, 1);
    FPoint p;
    if (element.kind == kRefEmpty || !ExpandPoint(side, &p)) {
      // Nothing at all without the first piece's inputs; a later piece keeps its place.
      if (i == 1) return 1;
      const CGeoRef none;
      *result = g_geometry.JoinElements(*result, &none, 1);
      sizes.Leave();
      continue;
    }
    float d = 0;
    if (type == 1) {
      d = g_geometry.EvalTextValue(&c, kLengthClass, PieceInput(refs[0], i));
    } else {
      FPoint foot;
      if (ExpandPoint(g_geometry.ProjectPoint(element, side, side), &foot)) d = Distance(foot, p);
    }
    const float both[2] = {d, d};
    CGeoRef v = std::fabs(d) >= kNearest ? g_geometry.OffsetElement(kTowardSide, element, both, side) : CGeoRef{};
    if (v.kind != kRefEmpty && id != 0) {
      CGeoRef ps, pe, vs, ve;
      FPoint start, end, vStart, vEnd;
      g_geometry.GetEndPoints(element, &ps, &pe, &start, &end);
      g_geometry.GetEndPoints(v, &vs, &ve, &vStart, &vEnd);
      int32_t choice = 0;
      CEndFitter atStart(c, piece, id, v, vs, i == 1);
      const Neighbour first = atStart.Find(start, ChosenNumber(refs[kStartChoice], i), &choice);
      if (choice != 0 && i == 1) KeepChoice(c, pieces, choice, refs, kStartChoice);
      CEndFitter atEnd(c, piece, id, v, ve, i == 1);
      const Neighbour last = atEnd.Find(end, ChosenNumber(refs[kEndChoice], i), &choice);
      if (choice != 0 && i == 1) KeepChoice(c, pieces, choice, refs, kEndChoice);
      if (first.number != 0 || last.number != 0) {
        const CGeoRef fitted = g_geometry.GetSubElement(v, first.number != 0 ? first.element : vs, ps,
                                                        last.number != 0 ? last.element : ve, pe);
        if (fitted.kind != kRefEmpty) v = fitted;
      }
    }
    made = made || v.kind != kRefEmpty;
    *result = g_geometry.JoinElements(*result, &v, 1);
    sizes.Leave();
  }
  return made ? 0 : 1;
}
