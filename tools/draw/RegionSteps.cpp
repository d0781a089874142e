// The steps that collect a closed region while the area fill's and the region
// transfer's boundary elements are picked one after another, close it in every size
// the command applies to and record it for the replay.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "base/BoundBox.h"
#include "base/ElementId.h"
#include "base/ElementKinds.h"
#include "base/Memory.h"
#include "base/RecordLayout.h"
#include "base/SysAttr.h"
#include "base/TextTable.h"
#include "control/CandidatePicks.h"
#include "control/ToolController.h"
#include "control/ParamBranches.h"
#include "formula/CommandScript.h"
#include "formula/Formula.h"
#include "formula/StepStack.h"
#include "geometry/PlaneTests.h"
#include "pattern/ElementPainter.h"
#include "pattern/PatternData.h"
#include "pattern/PatternHandle.h"
#include "pattern/Shape.h"
#include "tools/draw/DrawSizes.h"
#include "tools/draw/DrawTool.h"
#include "tools/draw/Regions.h"

namespace {

constexpr int16_t kAreaFill = 10218, kPieceFill = 10220, kRegionTransfer = 10221;
constexpr int32_t kTextNotClosed = 21760;
// The region transfer's factor record: the record size 6 as a float, a factor of 0
// (no wheel turned yet) and the word 7.
constexpr int32_t kFactorRecordSize = 0x40C00000;
constexpr float kBoxGrowth = 0.5f;
constexpr int16_t kDragFeedback = 8;

void RecordStep(CToolController& c, CGeoRef v, int16_t k) {
  g_stepStack.UpdateStepRecords(&c, v, static_cast<int16_t>(k - 1));
}

void SetInput(CCommandScript& script, CGeoRef* refs, int slot, const CGeoRef& value) {
  refs[slot] = value;
  script.m_pickedFirst[slot] = value;
}

// The element numbers the tagged points of a reference name, in order, each once.
std::vector<int32_t> NumbersOf(const CGeoRef& r) {
  std::vector<int32_t> numbers;
  const uint16_t n = CGeometryEngine::GetComponentCount(r);
  for (uint16_t k = 1; k <= n; ++k) {
    CPatternData* data = nullptr;
    int32_t id = 0;
    const CGeoRef part = g_geometry.GetComponents(r, k, k);
    // The point a click leaves beside its element names no piece: no element.
    if (part.kind != kRefTagged || g_geometry.GetTagPoint(part, &data, &id) == 0 || GetElementIdPiece(id) == 0) continue;
    const int32_t number = GetElementIdNumber(id);
    if (std::find(numbers.begin(), numbers.end(), number) == numbers.end()) numbers.push_back(number);
  }
  return numbers;
}

// The region of the collected numbers chained in the piece; the component count.
int ChainRegion(CToolController& c, const std::vector<int32_t>& numbers, int32_t piece, CGeoRef* outline,
                HeapBlock<int32_t>& senses) {
  const CGeoRef tags = NumberTags(c, numbers, piece);
  if (CGeometryEngine::GetComponentCount(tags) == 0) return 0;
  return g_geometry.ChainComponents(1, nullptr, tags, outline, senses.out());
}

std::vector<int32_t> Collected(const CDrawTool& tool) {
  std::vector<int32_t> numbers;
  for (int i = 0; i < tool.m_numbers.GetSize(); ++i) numbers.push_back(tool.m_numbers.GetAt(i));
  return numbers;
}

// Only the piece that does not close is shown while the message says so and, with a
// view to pick in, while the user picks the region's missing elements there one by
// one (the region shown meanwhile) until it closes or a right click ends the picking;
// their numbers join the region. The pieces shown before
// are shown again afterwards. Whether a pick loop ran: without one, picking goes on
// in the command itself.
bool ShowNotClosed(CDrawTool& tool, CToolController& c, int32_t piece, std::vector<int32_t>& numbers) {
  CIntArray shown;
  c.SaveShownPieces(shown);
  c.HideAllPieces();
  CIntArray only;
  only.Add(piece);
  c.RestoreShownPieces(only);
  char text[256] = {};
  g_textTable.Query(1, kTextNotClosed, text);
  if (c.GetFramePort() != nullptr) c.GetFramePort()->ShowMessage(text);
  c.Note("the region does not close in a size: pick more of its boundary");
  CCandidatePickSource* source = GetCandidatePickSource();
  CPickPort* port = source != nullptr ? source->CandidatePicks() : nullptr;
  if (port != nullptr) {
    const int16_t mode = g_geometry.GetCommitMode();
    g_geometry.SetCommitMode(0);
    CGeoRef region;
    for (int32_t number : numbers) {
      CShape shape;
      if (c.GetElement(PackElementId(number, piece, 0), shape) == 0 || shape.GetType() <= 0) continue;
      const CGeoRef element = g_geometry.MakeElementFromShape(shape);
      region = g_geometry.JoinElements(region, &element, 1);
    }
    g_geometry.AddToPattern(&c, region, 0);
    g_geometry.SetCommitMode(mode);
    // One element a click, until the region closes there or the user stops.
    CGeoRef outline;
    HeapBlock<int32_t> senses;
    do {
      CIntArray picked;
      if (tool.PickInPiece(3, *port, piece, picked).IsEmpty()) break;
      for (int i = 0; i < picked.GetSize(); ++i) {
        const int32_t number = picked.GetAt(i);
        if (std::find(numbers.begin(), numbers.end(), number) == numbers.end()) numbers.push_back(number);
        tool.m_numbers.AddUnique(number);
      }
    } while (ChainRegion(c, numbers, piece, &outline, senses) == 0);
  }
  c.RestoreShownPieces(shown);
  return port != nullptr;
}

// Variant 3: the region closed in every target piece, recorded, and its frame made.
// False when a piece does not close.
bool CloseRegion(CDrawTool& tool, CToolController& c, CCommandScript& script, int command, CGeoRef* refs) {
  std::vector<int32_t> numbers = Collected(tool);
  if (numbers.empty()) return false;
  int32_t firstPiece = 0;
  {
    CDrawSizeLoop sizes(c, false);
    for (int i = 1; i <= sizes.Count(); ++i) {
      const int32_t piece = sizes.Enter(i);
      CGeoRef outline;
      HeapBlock<int32_t> senses;
      // A size that lacks every element of the region has nothing to close.
      if (CGeometryEngine::GetComponentCount(NumberTags(c, numbers, piece)) == 0) continue;
      // After the pick in the piece the command goes on, closed there or not.
      if (ChainRegion(c, numbers, piece, &outline, senses) == 0 && !ShowNotClosed(tool, c, piece, numbers))
        return false;
      if (firstPiece == 0) firstPiece = piece;
    }
  }
  if (firstPiece == 0) return false;
  // Every number as it stands after any pick in a piece that did not close, also one
  // the first piece lacks (picked in another), so that every size finds its elements.
  std::vector<int32_t> ids;
  for (int32_t number : numbers) ids.push_back(PackElementId(number, firstPiece, 0));
  const CGeoRef firstTags = IdTags(c, ids);
  SetInput(script, refs, 1, firstTags);
  RecordStep(c, firstTags, 2);
  // The frame in the current size: the tags and a point inside the outline, kept as
  // its fractions of the outline's box.
  CGeoRef outline;
  HeapBlock<int32_t> senses;
  if (ChainRegion(c, numbers, g_drawState.GetCurrentSize(), &outline, senses) == 0) return true;
  const CBoundBox box = g_geometry.GetBounds(outline);
  const float frame[4] = {box.xmin, box.ymin, box.xmax, box.ymax};
  const FPoint inside = InsidePoint(outline, senses.get());
  CFormula* formula = c.GetFormula();
  const CGeoRef tag = formula != nullptr ? formula->BuildFrameTag(&c, frame, inside) : CGeoRef{};
  const CGeoRef tags = NumberTags(c, numbers, g_drawState.GetCurrentSize());
  const int tagSlot = command == kAreaFill ? 8 : 10;
  SetInput(script, refs, tagSlot, tags);
  RecordStep(c, tags, static_cast<int16_t>(tagSlot + 1));
  SetInput(script, refs, tagSlot + 1, tag);
  RecordStep(c, tag, static_cast<int16_t>(tagSlot + 2));
  if (command == kRegionTransfer && c.GetPainter() != nullptr) {
    // The region is dragged from the centre of its box, where the pointer goes.
    int x = 0, y = 0;
    c.GetPainter()->WorldToView((box.xmin + box.xmax) / 2, (box.ymin + box.ymax) / 2, &x, &y);
    const int32_t device[2] = {x, y};
    c.SetFeedbackFromElement(kDragFeedback, device, g_geometry.CloneComposite(outline));
  }
  return true;
}

// Variant 4 of the region transfer: the elements that lie inside the region, at least
// in part, but not its boundary, in any piece of the command: tagged points in the
// first piece, each number once (the copy looks at each piece's own again).
CGeoRef ElementsInside(CDrawTool& tool, CToolController& c) {
  const std::vector<int32_t> numbers = Collected(tool);
  CPatternData* data = c.GetPatternData();
  std::vector<int32_t> found;
  int32_t firstPiece = 0;
  CDrawSizeLoop sizes(c, false);
  for (int i = 1; i <= sizes.Count(); ++i) {
    const int32_t piece = sizes.Enter(i);
    if (firstPiece == 0) firstPiece = piece;
    CGeoRef outline;
    HeapBlock<int32_t> senses;
    if (data != nullptr && ChainRegion(c, numbers, piece, &outline, senses) > 0) {
      CPointArray polygon;
      g_geometry.GetOutlinePoints(outline, senses.get(), &polygon);
      CBoundBox box = g_geometry.GetBounds(outline);
      box.xmin -= kBoxGrowth, box.ymin -= kBoxGrowth, box.xmax += kBoxGrowth, box.ymax += kBoxGrowth;
      for (int32_t number = 1; number <= data->GetMaxElementNumber(); ++number) {
        if (std::find(numbers.begin(), numbers.end(), number) != numbers.end()) continue;
        const int32_t id = PackElementId(number, piece, 0);
        CShape shape;
        if (c.GetElement(id, shape) == 0) continue;
        const int16_t type = shape.GetType();
        if (type < 1 || type == kGeomPieceInfo || type == kGeomFill || type == kGeomPicture) continue;
        HeapBlock<void> link;
        if (shape.GetLink(link.out()) == kLinkOutline) continue;
        bool keep = false;
        if (type == kGeomText || type == kGeomTwoArmMark || type == kGeomSymbol) {
          // Taken by its reference point: a text's geometry has no extent to test. A
          // shape of three points shows two.
          float xy[4] = {};
          keep = shape.GetPoints(xy) >= 1 &&
                 PointInPolygonByAngles({xy[0], xy[1]}, polygon.GetData(), polygon.GetSize()) != 0;
        } else {
          const CGeoRef g = g_geometry.MakeElementFromShape(shape);
          if (g.IsEmpty()) continue;
          const CBoundBox extent = g_geometry.GetBounds(g);
          if (extent.xmax < box.xmin || extent.xmin > box.xmax || extent.ymax < box.ymin || extent.ymin > box.ymax)
            continue;
          keep = CGeometryEngine::GetComponentCount(g_geometry.ClipToOutline(polygon, outline, g)) > 0;
        }
        if (keep && std::find(found.begin(), found.end(), number) == found.end()) found.push_back(number);
      }
    }
    sizes.Leave();
  }
  std::vector<int32_t> ids;
  for (int32_t number : found) ids.push_back(PackElementId(number, firstPiece, 0));
  return IdTags(c, ids);
}

// Variant 5 of the region transfer: the factor the wheel left in the command's
// settings file, kept as its value (no factor, or one of 0 or below, is 1).
CGeoRef ScaleValue() {
  CParRecord record(6);
  const float stored = record.Read(kRegionTransfer) ? record.Float(0) : 0;
  char text[32] = {};
  std::snprintf(text, sizeof text, "%.9g", stored > 0 ? stored : 1.0f);
  return g_geometry.MakeText(text, static_cast<int16_t>(std::strlen(text)));
}

}  // namespace

namespace {

// Formula texts of fills evaluate as lengths.
constexpr int16_t kFillTextClass = 6;

// The chained region becomes the tool's: the outline as its remembered reference,
// the members' numbers in chain order as its number list, the outline's points.
void TakeChain(CDrawTool& tool, const CGeoRef& outline, const HeapBlock<int32_t>& ids, int n) {
  tool.m_remembered = outline;
  tool.m_numbers.RemoveAll();
  for (int k = 0; k < n && ids.get() != nullptr; ++k) tool.m_numbers.Add(GetElementIdNumber(std::abs(ids.get()[k])));
  tool.m_points.RemoveAll();
  g_geometry.GetOutlinePoints(outline, ids.get(), &tool.m_points);
}

// The point a formula text gives with the box of the tool's outline as its frame.
bool PointOfText(CToolController& c, const CDrawTool& tool, const std::string& text, FPoint* out) {
  if (text.empty() || !c.HasEvaluator()) return false;
  const CBoundBox box = g_geometry.GetBounds(tool.m_remembered);
  const float frame[6] = {box.xmin, box.ymin, box.xmin, box.ymin, box.xmax, box.ymax};
  c.SetEvaluatorFrame(frame);
  c.EvaluateText(text.c_str(), static_cast<int>(text.size()), kFillTextClass);
  *out = c.EvaluatorPoint();
  return true;
}

// The fill's reference point: the reference input's tag text evaluated, else a
// placed point as it is, else the outline's first point.
FPoint ReferencePointOf(CToolController& c, const CDrawTool& tool, const CGeoRef& reference) {
  FPoint point{};
  if (PointOfText(c, tool, TagTextOf(reference), &point)) return point;
  if (CGeometryEngine::GetComponentCount(reference) == 1) {
    const CGeoRef first = g_geometry.GetComponents(reference, 1, 1);
    if (first.kind == kGeomPoint || first.kind == kRefTagged) return PointOfRef(first);
  }
  return tool.m_points.GetSize() > 0 ? tool.m_points[0] : FPoint{};
}

// Variant 4 of the area fill: the region's elements chained in the size shown, from
// the point inside it that the frame tag (input 10) gives, else from anywhere. False
// when they make no chain there.
bool PrepareAreaFill(CDrawTool& tool, CToolController& c, CGeoRef* refs) {
  tool.m_remembered = CGeoRef{};
  const CGeoRef tags = RegionTags(c, refs[8], g_drawState.GetCurrentSize());
  if (CGeometryEngine::GetComponentCount(tags) == 0) return false;
  CGeoRef outline;
  HeapBlock<int32_t> ids;
  int n = 0;
  if (CGeometryEngine::GetComponentCount(refs[9]) == 1) {
    const FPoint seed = PointOfRef(g_geometry.GetComponents(refs[9], 1, 1));
    n = g_geometry.ChainComponents(2, &seed, tags, &outline, ids.out());
  }
  if (n < 1) n = g_geometry.ChainComponents(1, nullptr, tags, &outline, ids.out());
  if (n < 1) return false;
  TakeChain(tool, outline, ids, n);
  tool.m_lastPoint = ReferencePointOf(c, tool, refs[1]);
  return true;
}

// The piece fill's step: the picked fill's boundary chained again in the size shown,
// from the point its start text gives when it has one. 0 done, 1 no chain (the
// alternative), 2 stopped with the script left as it is.
int PreparePieceFill(CDrawTool& tool, CToolController& c, CGeoRef* refs) {
  const int32_t piece = g_drawState.GetCurrentSize();
  CPatternData* data = nullptr;
  int32_t id = 0;
  const CGeoRef picked = g_geometry.GetComponents(refs[0], 1, 1);
  if (picked.kind != kRefTagged || g_geometry.GetTagPoint(picked, &data, &id) == 0) return 2;
  CShape fill;
  HeapBlock<float> points;
  HeapBlock<void> block;
  int16_t type = 0;
  const int32_t at = PackElementId(GetElementIdNumber(id), piece, 0);
  if (c.GetElement(at, fill) == 0 || fill.GetType() == -1 || fill.GetType() == -99 ||
      fill.GetType() != kGeomFill || fill.CopyPoints(&type, points.out(), block.out()) != 0 || !block)
    return 2;
  const auto* rec = static_cast<const uint8_t*>(block.get());
  std::vector<int32_t> numbers;
  for (int k = 0; k < FillIdCount(rec); ++k) numbers.push_back(RecI32(rec, FillRec::kIds + 4 * static_cast<size_t>(k)));
  const CGeoRef tags = NumberTags(c, numbers, piece);
  tool.m_remembered = CGeoRef{};
  CGeoRef outline;
  HeapBlock<int32_t> ids;
  if (CGeometryEngine::GetComponentCount(tags) == 0) return 1;
  int n = g_geometry.ChainComponents(1, nullptr, tags, &outline, ids.out());
  if (n < 1) return 1;
  const std::string start(reinterpret_cast<const char*>(rec + FillRec::kSeedText),
                          RecTextLen(rec, FillRec::kSeedText, FillRec::kTextRoom));
  if (!start.empty() && c.HasEvaluator()) {
    tool.m_remembered = outline;
    FPoint seed{};
    PointOfText(c, tool, start, &seed);
    n = g_geometry.ChainComponents(2, &seed, tags, &outline, ids.out());
    if (n < 2) n = g_geometry.ChainComponents(1, nullptr, tags, &outline, ids.out());
    if (n < 2) return 2;
  }
  TakeChain(tool, outline, ids, n);
  tool.m_lastPoint = ReferencePointOf(c, tool, refs[1]);
  return 0;
}

}  // namespace

CGeoRef NumberTags(CToolController& c, const std::vector<int32_t>& numbers, int32_t pieceId) {
  std::vector<int32_t> ids;
  for (int32_t number : numbers) {
    const int32_t id = PackElementId(number, pieceId, 0);
    CShape shape;
    if (c.GetElement(id, shape) != 0 && shape.GetType() > 0) ids.push_back(id);
  }
  return IdTags(c, ids);
}

CGeoRef RegionTags(CToolController& c, const CGeoRef& input, int32_t pieceId) {
  return NumberTags(c, NumbersOf(input), pieceId);
}

CGeoRef IdTags(CToolController& c, const std::vector<int32_t>& ids) {
  const int32_t handle = GetPatternHandle(c.GetPatternData());
  std::vector<CGeoRef> tags;
  const FPoint none{};
  for (int32_t id : ids) {
    const CGeoRef t = g_geometry.MakeTaggedPoint(-1, &none, &none, 0, handle, id, nullptr);
    if (t.kind != kRefEmpty) tags.push_back(t);
  }
  return g_geometry.MakeCompositeFromArray(tags.data(), static_cast<int16_t>(tags.size()));
}

std::string TagTextOf(const CGeoRef& r) {
  if (CGeometryEngine::GetComponentCount(r) == 0) return {};
  char text[256] = {};
  g_geometry.GetTagText(g_geometry.GetComponents(r, 1, 1), text);
  return std::string(text, strnlen(text, sizeof text - 1));
}

FPoint InsidePoint(const CGeoRef& outline, const int32_t* senses) {
  CPointArray polygon;
  g_geometry.GetOutlinePoints(outline, senses, &polygon);
  const CBoundBox box = g_geometry.GetBounds(outline);
  const float diagonals[2][4] = {{box.xmin, box.ymin, box.xmax, box.ymax}, {box.xmin, box.ymax, box.xmax, box.ymin}};
  for (const auto& d : diagonals) {
    float x0 = d[0], y0 = d[1], x1 = d[2], y1 = d[3];
    const CGeoRef line = g_geometry.MakeLineXY(&x0, &y0, &x1, &y1);
    const CGeoRef inside = g_geometry.ClipToOutline(polygon, outline, line);
    if (CGeometryEngine::GetComponentCount(inside) == 0) continue;
    const FPoint m = PointOfRef(g_geometry.MidPoint(g_geometry.GetComponents(inside, 1, 1)));
    return m;
  }
  return {(box.xmin + box.xmax) / 2, (box.ymin + box.ymax) / 2};
}

void RegionStep(CDrawTool& tool, CToolController& c, CCommandScript& script, int command, int16_t variant,
                int16_t next, int16_t alternative, CGeoRef* refs) {
  script.m_nextStep = next;
  // Run again over a region transfer's recorded inputs, every step has done its part:
  // they hold the region, what lies inside it, the click and the scale.
  if (command == kRegionTransfer && c.IsReplayingClick()) return;
  if (command == kPieceFill) {
    const int prepared = PreparePieceFill(tool, c, refs);
    if (prepared == 1) script.m_nextStep = alternative;
    return;
  }
  switch (variant) {
    case 1:
      tool.m_numbers.RemoveAll();
      tool.m_remembered = CGeoRef{};
      if (command == kRegionTransfer) {
        // The wheel's factor starts at 0 (not turned); the transfer reads it back.
        CParRecord record(6);
        record.SetWord(4, 7);
        record.Write(kRegionTransfer, kFactorRecordSize);
        const CGeoRef answered = CGeometryEngine::MakeRef(0, 0, 0, kRegionTransfer);
        SetInput(script, refs, 8, answered);
        RecordStep(c, answered, 9);
      }
      break;
    case 2: {
      for (int32_t number : NumbersOf(refs[1])) tool.m_numbers.AddUnique(number);
      SetInput(script, refs, 1, CGeoRef{});
      CGeoRef outline;
      HeapBlock<int32_t> senses;
      if (ChainRegion(c, Collected(tool), g_drawState.GetCurrentSize(), &outline, senses) > 0) {
        // The region so far is shown, not inserted.
        const int16_t mode = g_geometry.GetCommitMode();
        g_geometry.SetCommitMode(0);
        g_geometry.AddToPattern(&c, outline, 0);
        g_geometry.SetCommitMode(mode);
      }
      break;
    }
    case 3:
      if (!CloseRegion(tool, c, script, command, refs)) script.m_nextStep = alternative;
      break;
    case 4:
      if (command == kAreaFill && !PrepareAreaFill(tool, c, refs)) script.m_nextStep = alternative;
      if (command == kRegionTransfer) {
        const CGeoRef inside = ElementsInside(tool, c);
        SetInput(script, refs, 9, inside);
        RecordStep(c, inside, 10);
      }
      break;
    case 5:
      if (command == kRegionTransfer) {
        const CGeoRef scale = ScaleValue();
        SetInput(script, refs, 8, scale);
        RecordStep(c, scale, 9);
      }
      break;
    default: break;
  }
}
