// CPieceTool: a piece's boundary list from the edges on its layer, picked elements
// grouped by their boxes, and picked outline elements split into the sets joined
// end to end.
#include <algorithm>
#include <cstdlib>
#include <numeric>

#include "base/BoundBox.h"
#include "base/ElementId.h"
#include "base/ElementKinds.h"
#include "base/GeomKernel.h"
#include "base/GeomMath.h"
#include "base/Memory.h"
#include "base/TextTable.h"
#include "control/DesignController.h"
#include "formula/CommandContext.h"
#include "formula/PatternModel.h"
#include "pattern/LayerPiece.h"
#include "pattern/PatternData.h"
#include "pattern/PieceElement.h"
#include "pattern/Shape.h"
#include "pattern/ShapeGroup.h"
#include "tools/piece/PieceTool.h"

namespace {

// Added on every side of an element's box, so near neighbours group too: boxes ending at x = 10
// and starting at x = 10.8 become 10.5 and 10.3 and overlap.
constexpr float kBoxGrowth = 0.5f;
constexpr double kEndsJoin = 0.1;
constexpr int32_t kTextOutlineOpen = 21815;

bool IsEdgeType(int16_t type) { return type == kGeomLine || type == kGeomArc || type == kGeomSmoothCurve; }

int32_t Magnitude(int32_t v) { return v < 0 ? -v : v; }

}  // namespace

// Builds the signed element numbers of outline `mode` (negative for an edge run backwards) and
// stores them on the layer piece. Returns 0 when stored and 1 otherwise; every failing exit comes
// before the working seam members are touched.
int16_t CPieceTool::SetPieceBoundary(CCommandContext& context, int16_t mode, int32_t size, int32_t layer) {
  CPatternModel* model = context.GetModel();
  CPatternData* data = model != nullptr ? model->GetPatternData() : nullptr;
  if (data == nullptr || (mode != 1 && mode != 2)) return 1;
  CShapeRefList elements;
  if (model->GetPieceElementsOnLayer(size, layer, elements) <= 0) return 1;

  CIntArray boundary;
  const int32_t master = data->GetMasterPiece();
  if (CurrentSizeId() != master) {
    // The other sizes follow the master's boundary, list for list: the master's
    // outline `mode` becomes this size's outline `mode`.
    const CLayerPiece* source = model->FindLayerPiece(master, layer);
    if (source == nullptr) return 1;
    // The list holds bare element numbers without a size, so the master's entries can be packed
    // with this size further down. This size's own edges are not chained at all.
    source->GetIdList(mode, boundary);
  } else {
    CIntArray ids;
    for (int i = 0; i < elements.GetSize(); ++i) {
      const auto* e = dynamic_cast<const CPieceElement*>(elements.GetAt(i));
      if (e == nullptr || !IsEdgeType(e->GetType())) continue;
      // Outline 1 leaves out edges that carry an outline link; outline 2 takes them along with the
      // rest.
      if (mode == 1 && e->GetLinkKind() == kLinkOutline) continue;
      ids.Add(PackElementId(e->m_elementNumber, size, 0));
    }
    const CGeoRef all = g_geometry.MakeTaggedPointsForIds(data, ids);
    // Geometric repeats (an edge drawn twice) are taken once.
    std::vector<CGeoRef> taken;
    for (int i = 1; i <= CGeometryEngine::GetComponentCount(all); ++i) {
      const CGeoRef c = g_geometry.GetComponents(all, static_cast<uint16_t>(i), static_cast<uint16_t>(i));
      if (c.IsEmpty()) continue;
      const bool repeat = std::any_of(taken.begin(), taken.end(), [&](const CGeoRef& t) { return g_geometry.IsSameGeometry(t, c); });
      if (!repeat) taken.push_back(c);
    }
    if (taken.empty()) return 1;
    const CGeoRef edges = g_geometry.MakeCompositeFromArray(taken.data(), static_cast<int16_t>(taken.size()));
    CGeoRef chain;
    int32_t* order = nullptr;
    // `order` comes back as an allocated array that this method must release with FreeMem on each
    // way out. Its entries are packed ids, with the sign giving the direction of travel.
    g_geometry.ChainComponents(3, nullptr, edges, &chain, &order);
    const int n = CGeometryEngine::GetComponentCount(chain);
    if (n > 0 && order != nullptr) chain = g_geometry.MergeSplitPieces(chain, order);
    // Counted again after merging, because the loops below index `order` by the merged chain and
    // not by `n`.
    const int merged = CGeometryEngine::GetComponentCount(chain);
    if (merged == 0 || order == nullptr) {
      FreeMem(order);
      return 1;
    }
    // The list is rotated to begin at the smallest id, signs ignored, rather than wherever
    // chaining happened to begin. Entries 7, -3, 5 give start = 1 and are read as -3, 5, 7; the
    // cyclic order and the directions stay.
    int start = 0;
    for (int i = 1; i < merged; ++i)
      if (Magnitude(order[i]) < Magnitude(order[start])) start = i;
    for (int k = 0; k < merged; ++k) {
      const int32_t entry = order[(start + k) % merged];
      const int32_t number = GetElementIdNumber(Magnitude(entry));
      // An element enters the list once, whichever way it runs; its first occurrence after the
      // rotation decides the sign.
      if (boundary.Find(number) >= 0 || boundary.Find(-number) >= 0) continue;
      boundary.Add(entry < 0 ? -number : number);
    }
    FreeMem(order);
  }
  if (boundary.GetSize() == 0) return 1;
  if (model->SetLayerPieceList(size, layer, mode, boundary) != 0) return 1;

  // The working seam state follows the boundary.
  m_outlineEdges.RemoveAll();
  // m_outlineEdges and m_edgeDirections run in parallel: slot i of both describes boundary entry
  // i, with the sign moved out of the id into the direction. Both stop at kDirectionSlots entries.
  for (int i = 0; i < boundary.GetSize() && i < kDirectionSlots; ++i) {
    const int32_t entry = boundary.GetAt(i);
    m_outlineEdges.Add(PackElementId(Magnitude(entry), size, 0));
    m_edgeDirections[i] = entry < 0 ? -1 : 1;
  }
  return 0;
}

// Clusters the picked elements by their grown boxes and returns the number of groups, each a list
// of bare element numbers. When it returns 0, `groups` is left as it was passed in.
int CPieceTool::GroupElementsByOverlap(CCommandContext& context, CGeoRef picked, std::vector<CIntArray>& groups) {
  CPatternModel* model = context.GetModel();
  if (model == nullptr) return 0;
  struct Member {
    int32_t number;
    CBoundBox box;
  };
  std::vector<Member> members;
  for (int i = 1; i <= CGeometryEngine::GetComponentCount(picked); ++i) {
    CPatternData* pattern = nullptr;
    int32_t id = 0;
    g_geometry.GetTagPoint(g_geometry.GetComponents(picked, static_cast<uint16_t>(i), static_cast<uint16_t>(i)), &pattern, &id);
    const CPieceElement* e = id != 0 ? model->FindElement(id) : nullptr;
    if (e == nullptr || e->m_elementNumber <= 0 || e->GetType() <= 0) continue;
    // An element picked more than once counts as one member.
    if (std::any_of(members.begin(), members.end(), [&](const Member& m) { return m.number == e->m_elementNumber; })) continue;
    const CBoundBox& b = e->GetBox();
    members.push_back({e->m_elementNumber, CBoundBox(b.xmin - kBoxGrowth, b.ymin - kBoxGrowth, b.xmax + kBoxGrowth, b.ymax + kBoxGrowth)});
  }
  if (members.empty()) return 0;

  // Each member's group (-1 not yet grouped); a group's box covers its members.
  std::vector<int> groupOf(members.size(), -1);
  std::vector<CBoundBox> boxes;
  const auto start = [&](size_t m) {
    groupOf[m] = static_cast<int>(boxes.size());
    boxes.push_back(members[m].box);
  };
  start(0);
  // The group being grown is the last box. A pass is repeated until it adds nothing, since a grown
  // box can reach members already passed over: with A 0–2, B 5–7 and C 1–6 along x, the first pass
  // skips B, takes C and grows to 0–6, and the second takes B. Only then does the next ungrouped
  // member open a new group.
  for (;;) {
    const int current = static_cast<int>(boxes.size()) - 1;
    bool added = false;
    for (size_t m = 0; m < members.size(); ++m) {
      if (groupOf[m] >= 0 || ClassifyBoxOverlap(members[m].box, boxes[current]) == 2) continue;
      groupOf[m] = current;
      boxes[current].Union(members[m].box);
      added = true;
    }
    // Earlier groups that the current one has grown into join it.
    for (bool merged = true; merged;) {
      merged = false;
      // Each union can bring another earlier group within reach, hence the repeat. An absorbed
      // group keeps its slot with an empty box, so the indices in groupOf stay valid and the
      // current group stays last.
      for (int g = 0; g < current; ++g) {
        if (boxes[g].IsEmpty() || ClassifyBoxOverlap(boxes[g], boxes[current]) == 2) continue;
        for (int& owner : groupOf)
          if (owner == g) owner = current;
        boxes[current].Union(boxes[g]);
        boxes[g].SetEmpty();
        merged = true;
      }
    }
    const auto next = std::find(groupOf.begin(), groupOf.end(), -1);
    if (next == groupOf.end()) break;
    if (!added) start(static_cast<size_t>(next - groupOf.begin()));
  }
  groups.clear();
  // Absorbed groups own no members any more and drop out here.
  for (size_t g = 0; g < boxes.size(); ++g) {
    CIntArray numbers;
    for (size_t m = 0; m < members.size(); ++m)
      if (groupOf[m] == static_cast<int>(g)) numbers.AddUnique(members[m].number);
    if (numbers.GetSize() > 0) groups.push_back(numbers);
  }
  return static_cast<int>(groups.size());
}

// Returns the number of sets of ids connected through meeting ends, directly or through other
// elements. A set need not be closed, which is what ClosesOutline tests, and its ids keep the
// picked order, not the order along the outline.
int CPieceTool::SplitIntoLoops(CCommandContext& context, const std::vector<int32_t>& picked,
                               std::vector<std::vector<int32_t>>& loops) {
  loops.clear();
  CPatternModel* model = context.GetModel();
  CPatternData* data = model != nullptr ? model->GetPatternData() : nullptr;
  if (data == nullptr) return 0;
  CIntArray ids;
  for (int32_t id : picked)
    if (id != 0) ids.AddUnique(id);
  const int n = ids.GetSize();
  if (n == 0) return 0;
  const CGeoRef all = g_geometry.MakeTaggedPointsForIds(data, ids);
  std::vector<FPoint> ends(2 * static_cast<size_t>(n));
  std::vector<bool> present(static_cast<size_t>(n), false);
  // Component i + 1 is taken as the geometry of ids[i], and its ends go to slots 2i and 2i + 1. An
  // element that fails the checks stays not present and ends up in no set.
  for (int i = 0; i < n && i < CGeometryEngine::GetComponentCount(all); ++i) {
    const CGeoRef c = g_geometry.GetComponents(all, static_cast<uint16_t>(i + 1), static_cast<uint16_t>(i + 1));
    CShape shape;
    if (c.IsEmpty() || model->GetElement(ids.GetAt(i), shape) == 0 || shape.GetType() <= 0) continue;
    CGeoRef refs[2];
    g_geometry.GetEndPoints(c, &refs[0], &refs[1], &ends[2 * i], &ends[2 * i + 1]);
    present[static_cast<size_t>(i)] = true;
  }
  // Elements whose ends meet belong to one set.
  std::vector<int> root(static_cast<size_t>(n));
  std::iota(root.begin(), root.end(), 0);
  // Finds the representative of a's set, shortening the path on the way: with 0 → 1 → 2, find(0)
  // points 0 straight at 2 and returns 2.
  const auto find = [&](int a) {
    while (root[static_cast<size_t>(a)] != a) a = root[static_cast<size_t>(a)] = root[static_cast<size_t>(root[static_cast<size_t>(a)])];
    return a;
  };
  for (int a = 0; a < n; ++a) {
    for (int b = a + 1; b < n; ++b) {
      if (!present[static_cast<size_t>(a)] || !present[static_cast<size_t>(b)]) continue;
      bool meet = false;
      for (int u = 0; u < 2 && !meet; ++u)
        for (int v = 0; v < 2 && !meet; ++v) meet = geom::Dist(ends[2 * a + u], ends[2 * b + v]) < kEndsJoin;
      if (meet) root[static_cast<size_t>(find(a))] = find(b);
    }
  }
  // Indexed by representative, giving its place in `loops`. Sets are therefore numbered by their
  // first picked member: A, B, C, D with A–C and B–D meeting give {A, C} and {B, D}.
  std::vector<int> setOf(static_cast<size_t>(n), -1);
  for (int i = 0; i < n; ++i) {
    if (!present[static_cast<size_t>(i)]) continue;
    const int r = find(i);
    if (setOf[static_cast<size_t>(r)] < 0) {
      setOf[static_cast<size_t>(r)] = static_cast<int>(loops.size());
      loops.emplace_back();
    }
    loops[static_cast<size_t>(setOf[static_cast<size_t>(r)])].push_back(ids.GetAt(i));
  }
  return static_cast<int>(loops.size());
}

// True when every id is a live line, arc or smooth curve and each of its ends meets another. It
// does not check that the edges hang together, so two separate rings would pass; ExtractPiece
// hands it sets from SplitIntoLoops, which are already connected.
bool CPieceTool::ClosesOutline(CCommandContext& context, const std::vector<int32_t>& ids) {
  CPatternModel* model = context.GetModel();
  CPatternData* data = model != nullptr ? model->GetPatternData() : nullptr;
  if (data == nullptr || ids.empty()) return false;
  std::vector<FPoint> ends;
  for (int32_t id : ids) {
    CShape shape;
    if (model->GetElement(id, shape) == 0 || !IsEdgeType(shape.GetType())) return false;
    CIntArray one;
    one.Add(id);
    const CGeoRef edge = g_geometry.GetComponents(g_geometry.MakeTaggedPointsForIds(data, one), 1, 1);
    CGeoRef refs[2];
    FPoint a{}, b{};
    if (edge.IsEmpty()) return false;
    g_geometry.GetEndPoints(edge, &refs[0], &refs[1], &a, &b);
    ends.push_back(a);
    ends.push_back(b);
  }
  const size_t n = ends.size();
  for (size_t i = 0; i < n; ++i) {
    bool met = false;
    // Ends are stored in pairs, so j / 2 names the edge. With two edges, end 0 skips end 1 and is
    // compared with 2 and 3; with a lone edge, end 0 is compared with end 1, which lets a single
    // closed curve pass.
    for (size_t j = 0; j < n && !met; ++j) {
      // Another edge's end; the same edge's other end only for a lone edge.
      if (j == i || (j / 2 == i / 2 && n > 2)) continue;
      met = geom::Dist(ends[i], ends[j]) < kEndsJoin;
    }
    if (!met) return false;
  }
  return true;
}

// Without a frame port nothing is shown.
void CPieceTool::SayOutlineOpen(CToolController& context) {
  char text[256] = {};
  g_textTable.Query(1, kTextOutlineOpen, text);
  if (context.GetFramePort() != nullptr) context.GetFramePort()->ShowMessage(text);
}
