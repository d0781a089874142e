// Notch passes with their default records, and the seam allowance's corner
// treatment read from its record.
#include "control/StepConstructions.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <string>

#include "base/ElementId.h"
#include "base/SysAttr.h"
#include "base/GeomKernel.h"
#include "base/Memory.h"
#include "base/TextTable.h"
#include "control/CommandTool.h"
#include "control/ControllerPorts.h"
#include "control/KeyInSteps.h"
#include "control/ToolGeometry.h"
#include "formula/Formula.h"
#include "formula/PatternModel.h"
#include "pattern/PatternData.h"
#include "pattern/PatternHandle.h"
#include "pattern/Shape.h"

#include "formula/StepStack.h"
#include "geometry/GeometryEngine.h"

namespace {

StepAnswer Next() { return {StepNext::kNext, 0}; }
StepAnswer Alt() { return {StepNext::kAlt, 0}; }
StepAnswer End() { return {StepNext::kEnd, 0}; }
StepAnswer Unchanged() { return {StepNext::kUnchanged, 0}; }

// The offsets passed to Word, SetWord, Float and SetFloat count bytes from the start of a record,
// so a field that is added or moved has to stay within these sizes.
constexpr size_t kNotchRecord = 4878;
constexpr size_t kSleeveRecord = 220;
constexpr size_t kCornerRecord = 86;
// The seam allowance script's step that picks a kind-12 corner's reference edge.
constexpr int kReferenceEdgeStep = 8;
constexpr int16_t kTextPickInSize = 10287;  // an element missing in a size: pick it there

// A null array counts as having nothing picked, so a step can test a reference before it looks at
// the array itself. The index is not checked against the array's length.
bool HasComponents(const CGeoRef* refs, int index) {
  return refs != nullptr && CGeometryEngine::GetComponentCount(refs[index]) > 0;
}

}  // namespace

// Keeps one entry for each element on each side: a corner that is set again overwrites its earlier
// entry, and a new element is added only while the table has room. A false return leaves the
// tables as they were.
bool SetCornerEntry(CornerTables& tables, int side, int32_t element, const CParRecord& record,
                    int32_t furtherElement) {
  const int16_t kind = record.Word(0);
  // The first value sits at 4 x kind - 2: kinds outside the record have none.
  if (kind < kCornerKindFirst || kind > kCornerKindLast || (side != 0 && side != 1)) return false;
  std::vector<CornerEntry>& table = tables.side[side];
  CornerEntry* entry = nullptr;
  for (CornerEntry& e : table)
    if (e.element == element) entry = &e;
  if (entry == nullptr) {
    if (table.size() >= CornerTables::kRoom) return false;
    table.push_back(CornerEntry{element, 0, 0, 0, 0});
    // The pointer is taken after push_back, because growing the vector can move its entries.
    entry = &table.back();
  }
  entry->kind = kind;
  // Kind 1 reads its value at byte 2, kind 4 at byte 14 and kind 12 at byte 46. These four bytes
  // for each kind are why the range check above has to come first.
  entry->first = record.Float(4 * static_cast<size_t>(kind) - 2);
  entry->second = 0;
  // Kinds with two values borrow the slot of another kind: byte 10 is also kind 3's first value,
  // and byte 2 in the next line is kind 1's.
  if (kind == 4) entry->second = record.Float(10);
  if (kind == 8 || kind == 9 || kind == 14) entry->second = record.Float(2);
  entry->further = 0;
  // The sign carries the flag at byte 82: element 57 is stored as -57 when the word is set and as
  // 57 when it is 0. An element of 0 stays 0 in both cases.
  if (kind == 12) entry->further = record.Word(82) != 0 ? -furtherElement : furtherElement;
  return true;
}

// Clears the whole record first, so that every field apart from the two words set here is zero.
void NotchRecordDefaults(CParRecord& record) {
  std::fill(record.Bytes().begin(), record.Bytes().end(), uint8_t{0});
  record.SetWord(0, 1);
  record.SetWord(2, 1);
}

// Sets only the four fixed values. The lengths and their differences from byte 20 on stay zero
// until step 11603 measures them.
void SleeveNotchDefaults(CParRecord& record) {
  std::fill(record.Bytes().begin(), record.Bytes().end(), uint8_t{0});
  record.SetFloat(4, 0.5f);
  record.SetFloat(8, 0.5f);
  record.SetFloat(12, 1.0f);
  record.SetFloat(16, 1.0f);
}

// Step 11601 gathers in rounds. Each round with a pick adds to the script's slots 2 and 3 and
// answers Next; a round without one closes the gathering, moves both sets to slots 0 and 1 and
// answers Alt. Steps 11603 and 11604 work on their own references and keep nothing in the script.
StepAnswer CNotchSteps::RunStep(CDesignController& c, uint16_t action, int16_t /*sub*/, CGeoRef* refs) {
  CCommandScript* s = c.GetCurrentScript();
  switch (action) {
    case 11601: {
      if (s == nullptr || refs == nullptr) return End();
      CGeoRef* picked = s->m_pickedFirst;
      if (HasComponents(refs, 0)) {
        // Only the first reference decides whether something was picked; the second is added along
        // with it, so the two sets grow together.
        picked[2] = g_geometry.MakeComposite(picked[2], &refs[0], 1);
        picked[3] = g_geometry.MakeComposite(picked[3], &refs[1], 1);
        picked[0] = CGeoRef{};
        picked[1] = CGeoRef{};
        // The scratch reference kept before the per-step references.
        s->m_picked = CGeoRef{};
        return Next();
      }
      // Nothing picked now and nothing gathered before: there is no notch to make, so the script
      // ends.
      if (CGeometryEngine::GetComponentCount(picked[2]) == 0) return End();
      picked[0] = picked[2];
      picked[1] = picked[3];
      g_stepStack.UpdateStepRecords(&c, picked[0], 0);
      g_stepStack.UpdateStepRecords(&c, picked[1], 1);
      CParRecord record(kNotchRecord);
      // The stored record wins over the defaults. Writing it back at once means that a first run
      // leaves the defaults stored for whatever reads the record next.
      if (!record.Read(11601)) NotchRecordDefaults(record);
      record.Write(11601);
      return Alt();
    }
    case 11603: {
      // All four references are needed, because the differences below pair the first with the
      // second and the third with the fourth. One empty reference turns the step to its other
      // branch before the record is touched.
      for (int i = 0; i < 4; ++i)
        if (!HasComponents(refs, i)) return Alt();
      CParRecord record(kSleeveRecord);
      if (!record.Read(11603)) SleeveNotchDefaults(record);
      float length[4] = {};
      // Without a port every length is 0, and so are both differences.
      for (int i = 0; i < 4; ++i) length[i] = m_port != nullptr ? m_port->Length(refs[i]) : 0.0f;
      record.SetFloat(20, length[0]);
      record.SetFloat(52, length[1]);
      record.SetFloat(116, length[2]);
      record.SetFloat(148, length[3]);
      // Second minus first, with its sign: lengths of 20 and 21.5 store 1.5, and the other way
      // round -1.5.
      record.SetFloat(84, length[1] - length[0]);
      record.SetFloat(180, length[3] - length[2]);
      record.Write(11603);
      return Next();
    }
    case 11604: {
      if (!HasComponents(refs, 0)) return Alt();
      CParRecord record(kNotchRecord);
      // Defaults used here are stored by the Write below even when no port is there to apply them.
      if (!record.Read(11604)) NotchRecordDefaults(record);
      if (m_port != nullptr) m_port->ApplyNotchRecord(c, refs[0], record);
      record.Write(11604);
      return Next();
    }
    default:
      return Unchanged();
  }
}

// Action 11801 runs through four sub-steps: the outline, the edge widths, the choice of corner
// kind and the corners themselves. Action 11817 uses the outline and then the widths only. The
// edges and corners gathered on the way live in the members, so the outline has to run first.
StepAnswer CSeamAllowanceSteps::RunStep(CDesignController& c, uint16_t action, int16_t sub, CGeoRef* refs) {
  if (action != 11801 && action != 11817) return Unchanged();
  // The size the step works in: the current one of the applied sizes off the base
  // size, with fresh renumber marks and the evaluator bound to it.
  const int k = SizePosition(c);
  CIntArray sizes;
  c.GetApplySizes(sizes);
  // Positions count from 1, so position k is index k - 1. At position 0 the current size stays as
  // it is.
  if (k > 0 && k <= sizes.GetSize()) g_drawState.SetCurrentSize(static_cast<int16_t>(sizes.GetAt(k - 1)));
  if (CPatternData* data = c.GetPatternData()) data->GetRenumberMap().ClearUsedMarks();
  if (c.GetFormula() != nullptr) c.GetFormula()->BindSize(&c, g_drawState.GetCurrentSize());
  if (action == 11817) {
    if (sub == 1) return Outline(c, static_cast<int16_t>(action), refs);
    return sub == 2 || sub == 3 ? NetWidths(c, refs) : Alt();
  }
  if (sub == 1) return Outline(c, static_cast<int16_t>(action), refs);
  if (sub < 2 || sub > 4) return Unchanged();
  if (sub == 2) {
    std::vector<PickedWidth> added;
    EdgeWidths(c, refs, added);
    // Applied only at position 0. At the other positions the widths are handed to the port edge by
    // edge, without this call.
    if (k == 0 && m_port != nullptr) m_port->ApplySeamAllowance(c, 1);
    return Next();
  }
  CParRecord record(kCornerRecord);
  // Whether the record was found matters to sub-step 3 alone; sub-step 4 goes on with what the
  // record holds.
  const bool present = record.Read(11801);
  if (sub == 3) {
    if (!present) return Alt();
    const int16_t choice = record.Word(0);
    // For choice 13 the element behind each picked component is appended to m_third, so the list
    // grows if the sub-step runs again before it is reset.
    if (choice == 13 && refs != nullptr) {
      const int n = CGeometryEngine::GetComponentCount(refs[5]);
      for (int i = 1; i <= n; ++i) {
        CPatternData* pattern = nullptr;
        int32_t element = 0;
        g_geometry.GetTagPoint(g_geometry.GetComponents(refs[5], static_cast<uint16_t>(i), static_cast<uint16_t>(i)),
                               &pattern, &element);
        m_third.push_back(element);
      }
    }
    // Kind 12 is the one that needs a reference edge, so only it answers Next here.
    return choice == 12 ? Next() : Alt();
  }
  const int n = refs != nullptr ? CGeometryEngine::GetComponentCount(refs[5]) : 0;
  for (int i = 1; i <= n && m_port != nullptr; ++i) {
    int32_t element = 0;
    int side = 0;
    const CGeoRef corner = g_geometry.GetComponents(refs[5], static_cast<uint16_t>(i), static_cast<uint16_t>(i));
    // A corner the port cannot place on an element is passed over, and the rest are still handled.
    if (!m_port->LocateCorner(corner, &element, &side)) continue;
    const int32_t further =
        record.Word(0) == 12 ? m_port->FurtherElement(c, refs[kReferenceEdgeStep]) : 0;
    // A refused corner, through its kind or a full table, is noted and the loop goes on, so one of
    // them doesn't cost the others.
    if (!SetCornerEntry(m_corners, side, element, record, further))
      c.Note("seam allowance: corner of element " + std::to_string(element) + " not kept (kind " +
             std::to_string(record.Word(0)) + ")");
  }
  // Runs even when no corner was picked or kept; the tables are then passed on as they stand.
  if (m_port != nullptr) m_port->FinishSeamAllowance(c, m_corners);
  return Next();
}

// ---- special elements mirrored

namespace {

constexpr uint16_t kFlagCtrl = 1;
constexpr uint16_t kFlagShift = 2;
constexpr int16_t kPolylineKind = 8;

// The middle of the bounding box, not a centre of gravity: for an L-shaped element it can lie
// outside the shape.
FPoint CentreOf(const CGeoRef& element) {
  FPoint centre;
  g_geometry.GetBounds(element).GetCenter(&centre);
  return centre;
}

}  // namespace

// Sub-step 1 gathers the elements and starts the feedback, and sub-step 2 mirrors them about their
// common centre. The gathered reference is the only thing carried between the two, and it is kept
// in both the script and the controller.
StepAnswer CSpecialMirrorSteps::RunStep(CDesignController& c, uint16_t action, int16_t sub, CGeoRef* refs) {
  if (action != 14111 && action != 14112) return Unchanged();
  CCommandScript* s = c.GetCurrentScript();
  if (s == nullptr || m_port == nullptr) return Next();
  if (sub == 1) {
    c.m_resultRef = CGeoRef{};
    CGeoRef gathered{};
    const int n = refs != nullptr ? CGeometryEngine::GetComponentCount(refs[0]) : 0;
    for (int i = 1; i <= n; ++i) {
      const CGeoRef line = m_port->SpecialPolyline(
          g_geometry.GetComponents(refs[0], static_cast<uint16_t>(i), static_cast<uint16_t>(i)));
      gathered = g_geometry.MakeComposite(gathered, &line, 1);
    }
    // The rubber band starts at the same centre the mirror axis later runs through.
    m_port->StartRubberBand(c, CentreOf(gathered), kPolylineKind);
    s->m_element = gathered;
    c.m_resultRef = gathered;
    return Next();
  }
  if (sub != 2) return Unchanged();
  // The point step before this one ends the script's feedback and takes its element
  // with it; the result reference still holds the gathered elements.
  const CGeoRef element = !s->m_element.IsEmpty() ? s->m_element : c.m_resultRef;
  // The old picture has to go before the mirroring, while the element still has the shape it was
  // drawn with.
  m_port->EraseFeedback(c, element);
  const FPoint centre = CentreOf(element);
  // Control is tested first and wins when both keys are held. Its axis goes through the centre and
  // a point 5 higher, so it is vertical; Shift's goes through a point 5 to the side, so it is
  // horizontal. The 5 only gives the direction. With no references the flags are 0.
  const uint16_t flags = refs != nullptr ? refs[2].GetFlags() : 0;
  // Without a modifier there is no axis: the elements are drawn back as they were.
  if ((flags & kFlagCtrl) != 0)
    m_port->MirrorInPlace(element, centre, FPoint{centre.x, centre.y + 5});
  else if ((flags & kFlagShift) != 0)
    m_port->MirrorInPlace(element, centre, FPoint{centre.x + 5, centre.y});
  c.m_resultRef = element;
  m_port->DrawFeedback(c, element);
  return Next();
}

// ---- the grading direction marker

void DirectionMarkerLines(FPoint p, float s, float degrees, MarkerLine out[8]) {
  const float x = p.x, y = p.y, h = s / 2;
  // Three lines make an arrow along x, three an arrow along y, and the last two a small cross past
  // the tip of the x arrow. With s = 80 the arms reach 40 each way, the arrowhead strokes go back
  // 10 and out 4, and the cross spans x + 41 to x + 49.
  const MarkerLine unturned[8] = {
      {{x - h, y}, {x + h, y}},
      {{x + h, y}, {x + h - 0.125f * s, y - 0.05f * s}},
      {{x + h, y}, {x + h - 0.125f * s, y + 0.05f * s}},
      {{x, y - h}, {x, y + h}},
      {{x, y + h}, {x + 0.05f * s, y + h - 0.125f * s}},
      {{x, y + h}, {x - 0.05f * s, y + h - 0.125f * s}},
      {{x + 0.5125f * s, y - 0.1125f * s}, {x + 0.6125f * s, y - 0.0125f * s}},
      {{x + 0.5125f * s, y - 0.0125f * s}, {x + 0.6125f * s, y - 0.1125f * s}},
  };
  const double r = static_cast<double>(degrees) * 3.14159265358979323846 / 180.0;
  const double cs = std::cos(r), sn = std::sin(r);
  // Turns a point about p, from x towards y for positive degrees: at 90 the tip (x + h, y) lands
  // on (x, y + h).
  const auto turn = [&](FPoint q) {
    const double dx = q.x - x, dy = q.y - y;
    return FPoint{static_cast<float>(x + dx * cs - dy * sn), static_cast<float>(y + dx * sn + dy * cs)};
  };
  // At exactly 0 the lines are copied without the rotation, so their coordinates take on no
  // rounding.
  for (int i = 0; i < 8; ++i) out[i] = degrees == 0 ? unturned[i] : MarkerLine{turn(unturned[i].from), turn(unturned[i].to)};
}

// ---- projection tags

StepAnswer CProjectionTagSteps::RunStep(CDesignController& c, uint16_t action, int16_t /*sub*/, CGeoRef* /*refs*/) {
  CCommandScript* s = c.GetCurrentScript();
  if (s == nullptr) return Next();
  // Action 10803 takes the second picked reference; every other action takes the first.
  const CGeoRef source = s->m_pickedFirst[action == 10803 ? 1 : 0];
  CFormula* formula = c.GetFormula();
  CGeoRef tagged{};
  const int n = CGeometryEngine::GetComponentCount(source);
  // Each component gets its own tag at its start point. Without a formula the loop doesn't run,
  // and the step record below is updated with an empty reference.
  for (int i = 1; i <= n && formula != nullptr; ++i) {
    const CGeoRef part = g_geometry.GetComponents(source, static_cast<uint16_t>(i), static_cast<uint16_t>(i));
    const CGeoRef point = formula->WritePrjTag(&c, part, g_geometry.GetStartPoint(part));
    tagged = g_geometry.MakeComposite(tagged, &point, 1);
  }
  g_stepStack.UpdateStepRecords(&c, tagged, action == 10807 ? 2 : 3);
  return Next();
}

// ---- pattern-tool steps over the sizes

int SizePosition(CDesignController& c) {
  // A replay runs the step once for each size, the base size among them.
  if (!c.IsWorkingOffBase() && !g_recordManager.IsReplaying()) return 0;
  // The result counts from 1: with apply sizes 36, 38, 40 and current size 38 it is 2. Callers
  // treat 0 as work on the base size, and a current size that is not in the list gives 0 as well.
  // In a replay a listed base size gets its own position and so is not 0.
  CIntArray sizes;
  c.GetApplySizes(sizes);
  const int32_t current = g_drawState.GetCurrentSize();
  for (int i = 0; i < sizes.GetSize(); ++i)
    if (sizes.GetAt(i) == current) return i + 1;
  return 0;
}

namespace {

// The references for a size: on the base size all of them; off it only the named
// ones (1-based reference numbers), each narrowed to its component k. The others
// are left empty: the tool reads only those it names.
CGeoRef* ForSize(int k, CGeoRef* refs, std::initializer_list<int> named, CGeoRef (&out)[20]) {
  // The result points either to the caller's references or to the caller's array, so that array
  // has to outlive the tool call that reads it.
  if (k == 0 || refs == nullptr) return refs;
  for (CGeoRef& r : out) r = CGeoRef{};
  // Naming {4, 5, 6} fills out[3] to out[5], each with component k of the same reference. A number
  // has to lie between 1 and 20, the room in the array.
  for (const int n : named)
    out[n - 1] = g_geometry.GetComponents(refs[n - 1], static_cast<uint16_t>(k), static_cast<uint16_t>(k));
  return out;
}

}  // namespace

StepAnswer CPatternPerSizeSteps::RunStep(CDesignController& c, uint16_t action, int16_t sub, CGeoRef* refs) {
  if (m_tool == nullptr) return Next();
  const int k = SizePosition(c);
  CGeoRef narrowed[20];
  switch (action) {
    case 11204:
    case 11205:
      if (sub == 1) {
        // The first sub-step passes the whole references at every size; only the second one
        // narrows them.
        m_tool->Step11204(c, 0, refs);
        return Next();
      }
      if (sub == 2) {
        // The mode follows from the action: 11204 gives 1 and 11205 gives 2, while 0 is the first
        // sub-step's.
        m_tool->Step11204(c, static_cast<int16_t>(action - 11203), ForSize(k, refs, {4, 5, 6}, narrowed));
        return Next();
      }
      return sub == 3 ? Next() : Unchanged();
    case 11211:
      // Reference 4 is not named, so the tool gets it empty whenever the references are narrowed.
      return m_tool->Step11211(c, 2, sub, ForSize(k, refs, {1, 2, 3, 5, 6, 7}, narrowed)) != 0 ? Alt() : Next();
    case 11214:
      if (sub <= 2) {
        m_tool->Step11214(c, sub, ForSize(k, refs, {1, 2}, narrowed));
        // Recorded after the second sub-step and only at position 0, so the runs for the other
        // sizes don't record the construction again.
        if (sub == 2 && k == 0) m_tool->RecordConstruction(c);
        return Next();
      }
      return sub == 3 ? Next() : Unchanged();
    default:
      return Next();
  }
}

// ---- the grading direction marker as a step

namespace {

// One composite instead of eight lines, so the marker can be kept and drawn as a single element.
CGeoRef MarkerElement(const MarkerLine (&lines)[8]) {
  CGeoRef parts[8];
  for (int i = 0; i < 8; ++i)
    parts[i] = g_geometry.MakeLineXY(&lines[i].from.x, &lines[i].from.y, &lines[i].to.x, &lines[i].to.y);
  return g_geometry.MakeCompositeFromArray(parts, 8);
}

}  // namespace

// Sub-step 1 shows the marker unturned with a rubber line from the grade point, and sub-step 2
// turns it by the second click. The grade point is looked up afresh from the first reference in
// both.
StepAnswer CGradingDirectionSteps::RunStep(CDesignController& c, uint16_t action, int16_t sub, CGeoRef* refs) {
  if (action != 14003 || (sub != 1 && sub != 2)) return Unchanged();
  CCommandScript* s = c.GetCurrentScript();
  if (m_port == nullptr || s == nullptr || refs == nullptr) return Alt();
  const float size = m_port->WorldLength(c, 80);
  const float h = size / 2;
  // A click on a point also takes the elements that meet there: the first component
  // that names a grade point is the point.
  FPoint p;
  bool found = false;
  const uint16_t n = CGeometryEngine::GetComponentCount(refs[0]);
  for (uint16_t k = 1; k <= n && !found; ++k) found = m_port->GradePoint(g_geometry.GetComponents(refs[0], k, k), &p);
  if (!found) return Alt();
  MarkerLine lines[8];
  if (sub == 1) {
    DirectionMarkerLines(p, size, 0, lines);
    const CGeoRef marker = MarkerElement(lines);
    // The line's free end starts at the tail of the horizontal arrow, half a marker to the left of
    // the point.
    m_port->StartRubberLine(c, p, FPoint{p.x - h, p.y});
    s->m_element = marker;
    m_port->DrawInverted(c, marker);
    return Next();
  }
  CExpansion x;
  g_geometry.Expand(refs[2], x);
  const FPoint q = x.First();
  float distance = 0, direction = 0;
  CalcDistance(p, q, &distance);
  // A click closer than 0.05 to the point gives no dependable angle, so the direction stays 0. The
  // clicked point goes in first and the grade point second; swapping them would turn the direction
  // round.
  if (x.points != nullptr && distance >= 0.05f) CalcSegmentAngle(q, p, &direction);
  m_port->SetDirection(direction);
  // The port gets the angle in radians, the marker needs degrees: 1.5708 x 57.29578 is about 90.
  DirectionMarkerLines(p, size, direction * 57.29578f, lines);
  m_port->DrawInverted(c, MarkerElement(lines));
  m_port->SetRepaintBox(c, FPoint{p.x - h, p.y - h}, FPoint{p.x + h, p.y + h}, 5);
  // The bar is optional; without it the direction is still set and the marker drawn.
  if (m_bar != nullptr) {
    m_bar->SetRunningCommand(14003);
    m_bar->ShowBar(false);
    m_bar->BeginRuleInput(0);
  }
  return Next();
}

// ---- seam widths

namespace {

// A plain number counts in the display unit; anything else (a name, a product, a
// parenthesis) is a formula whose numbers count in it too and whose names keep their
// value, as a typed length does everywhere.
float WidthOf(const std::string& part, const CUnitSetting& units, const std::function<float(const std::string&)>& formula) {
  // One of these characters anywhere in the text sends it to the evaluator, which is given the
  // units itself; the plain number below is converted here.
  if (part.find_first_of("[*/()") != std::string::npos) return EvaluateTypedLength(part, units, formula);
  float value = CUnitSetting::ParseFloat(part.c_str());
  units.Convert(1, &value);
  return value;
}

}  // namespace

SeamWidths ParseSeamWidths(const std::string& text, const CUnitSetting& units,
                           const std::function<float(const std::string&)>& formula) {
  // The first slash parts the start width from the end width: "1/1.5" gives 1 and 1.5, while "1"
  // gives 1 for both. A later slash stays in the end's part and is evaluated there as a formula.
  const size_t slash = text.find('/');
  if (slash == std::string::npos) {
    const float w = WidthOf(text, units, formula);
    return {w, w};
  }
  return {WidthOf(text.substr(0, slash), units, formula), WidthOf(text.substr(slash + 1), units, formula)};
}

std::string SeamWidthText(SeamWidths widths) {
  char start[kLengthTextSize] = {}, end[kLengthTextSize] = {};
  g_unitSetting.FormatDisplayLength(&widths.start, start);
  g_unitSetting.FormatDisplayLength(&widths.end, end);
  // The formatted texts are compared, not the numbers, so widths that differ by less than the
  // display shows are written once. Otherwise they take the slash form that ParseSeamWidths
  // splits.
  return std::string(start) == end ? std::string(start) : std::string(start) + "/" + end;
}

// The first typed width belongs to the end nearer the click. With 1/2 typed, a click 3 from the
// start and 8 from the end keeps 1 at the start; a click 8 and 3 away puts 2 there. Equal
// distances count as nearer the end.
SeamWidths OrderSeamWidths(SeamWidths typed, float toStart, float toEnd) {
  if (toEnd <= toStart) return {typed.end, typed.start};
  return typed;
}

// Gives each newly clicked edge its widths and reports it in added, so that NetWidths can record
// just the clicks of this call.
void CSeamAllowanceSteps::EdgeWidths(CDesignController& c, CGeoRef* refs, std::vector<PickedWidth>& added) {
  if (refs == nullptr || m_port == nullptr) return;
  const int k = SizePosition(c);
  // Off the base size only the click for this size counts. The typed text in refs[3] is shared by
  // the sizes and is not narrowed.
  const CGeoRef points = k == 0 ? refs[2] : g_geometry.GetComponents(refs[2], static_cast<uint16_t>(k), static_cast<uint16_t>(k));
  char text[256] = {};
  int16_t length = 0;
  g_geometry.GetText(refs[3], text, &length);
  const auto formula = [&c](const std::string& part) {
    return g_geometry.EvalTextValue(&c, 6, g_geometry.MakeText(part.c_str(), static_cast<int16_t>(part.size())));
  };
  const SeamWidths typed = ParseSeamWidths(text, g_unitSetting, formula);
  const int n = CGeometryEngine::GetComponentCount(points);
  for (int i = 1; i <= n; ++i) {
    const CGeoRef point = g_geometry.GetComponents(points, static_cast<uint16_t>(i), static_cast<uint16_t>(i));
    int32_t element = 0;
    FPoint start, end;
    if (!m_port->EdgeAt(point, &element, &start, &end)) continue;
    // An edge that already has widths keeps them: a second click on it is passed over and doesn't
    // appear in added.
    if (std::find(m_widthEdges.begin(), m_widthEdges.end(), element) != m_widthEdges.end()) continue;
    CExpansion x;
    g_geometry.Expand(point, x);
    float toStart = 0, toEnd = 0;
    CalcDistance(x.First(), start, &toStart);
    CalcDistance(x.First(), end, &toEnd);
    m_widthEdges.push_back(element);
    const SeamWidths ordered = OrderSeamWidths(typed, toStart, toEnd);
    m_port->AddEdgeWidths(element, ordered);
    added.push_back({x.First(), element, ordered});
  }
}

// Returns the numbers of the lines, arcs and smooth curves in the reference, in the order the
// engine chains them. Other kinds, and elements linked as an outline, are left out first. With
// nothing left the list is empty.
std::vector<int32_t> ChainOutlineEdges(CDesignController& c, CGeoRef reference) {
  CPatternModel* model = c.GetModel();
  std::vector<CGeoRef> parts;
  const int n = CGeometryEngine::GetComponentCount(reference);
  for (int i = 1; i <= n; ++i) {
    const CGeoRef part = g_geometry.GetComponents(reference, static_cast<uint16_t>(i), static_cast<uint16_t>(i));
    CPatternData* pattern = nullptr;
    int32_t id = 0;
    g_geometry.GetTagPoint(part, &pattern, &id);
    CShape shape;
    int16_t kind = 0, link = -1;
    // The element stored in the pattern decides the kind and link. If the reference names none or
    // it can't be found, the reference's own kind is used and the link stays -1.
    if (id != 0 && model != nullptr && model->GetElement(id, shape) != 0) {
      kind = shape.GetType();
      link = shape.GetLinkKind();
    } else {
      kind = part.GetKind();
    }
    if ((kind == kGeomLine || kind == kGeomArc || kind == kGeomSmoothCurve) && link != kLinkOutline) parts.push_back(part);
  }
  std::vector<int32_t> edges;
  if (parts.empty()) return edges;
  CGeoRef chain;
  int32_t* ids = nullptr;
  const int16_t count = g_geometry.ChainComponents(
      3, nullptr, g_geometry.MakeCompositeFromArray(parts.data(), static_cast<int16_t>(parts.size())), &chain, &ids);
  // The sign is taken off before the number is pulled out of the packed id and put back
  // afterwards, so the chain's sign reaches the caller.
  for (int i = 0; i < count && ids != nullptr; ++i)
    edges.push_back(ids[i] < 0 ? -GetElementIdNumber(-ids[i]) : GetElementIdNumber(ids[i]));
  // The engine hands over the id array, and this function releases it once the numbers are copied.
  FreeMem(ids);
  return edges;
}

StepAnswer CSeamAllowanceSteps::Outline(CDesignController& c, int16_t action, CGeoRef* refs) {
  // Without a port or references the two actions part: 11801 goes on to its next step, 11817 takes
  // the other branch.
  if (m_port == nullptr || refs == nullptr) return action == 11801 ? Next() : Alt();
  // A new piece: no edge has its widths or corners yet.
  Reset();
  m_port->PreparePieceTool(c);
  const int k = SizePosition(c);
  const CGeoRef outline =
      k == 0 ? refs[0] : g_geometry.GetComponents(refs[0], static_cast<uint16_t>(k), static_cast<uint16_t>(k));
  const std::vector<int32_t> edges = ChainOutlineEdges(c, outline);
  if (action == 11817) {
    // The allowance is taken back only from an outline of more than one edge.
    if (edges.size() < 2) return Alt();
    m_port->SetEdgeList(edges);
    m_port->ApplySeamAllowance(c, 2);
    return Next();
  }
  // The edge list is set at every size, since later sub-steps build on it, but the allowance is
  // applied only at position 0.
  m_port->SetEdgeList(edges);
  if (k == 0) m_port->ApplySeamAllowance(c, 1);
  return Next();
}

// Takes the widths, writes the clicks and their width texts to step records 4 and 5, then applies
// the allowance. Unlike sub-step 2 of action 11801, it applies it at every size.
StepAnswer CSeamAllowanceSteps::NetWidths(CDesignController& c, CGeoRef* refs) {
  CCommandScript* s = c.GetCurrentScript();
  if (s == nullptr || m_port == nullptr) return Alt();
  std::vector<PickedWidth> added;
  EdgeWidths(c, refs, added);
  // The picked positions and their widths, as the history keeps them.
  CPatternData* data = c.GetPatternData();
  const int32_t size = g_drawState.GetCurrentSize();
  CGeoRef points{}, texts{};
  // One tag and one text are added for each width, so the two composites stay parallel: text i
  // belongs to point i.
  for (const PickedWidth& w : added) {
    const CGeoRef tag = g_geometry.MakeTaggedPoint(1, &w.at, &w.at, 0, GetPatternHandle(data),
                                                   PackElementId(w.element, size, 0), nullptr);
    points = g_geometry.MakeComposite(points, &tag, 1);
    const std::string text = SeamWidthText(w.widths);
    const CGeoRef t = g_geometry.MakeText(text.c_str(), static_cast<int16_t>(text.size()));
    texts = g_geometry.MakeComposite(texts, &t, 1);
  }
  s->m_pickedFirst[4] = points;
  s->m_pickedFirst[5] = texts;
  g_stepStack.UpdateStepRecords(&c, points, 4);
  g_stepStack.UpdateStepRecords(&c, texts, 5);
  // The script's slots hold the two references only while the records are updated and are emptied
  // again before the allowance is applied.
  s->m_pickedFirst[4] = CGeoRef{};
  s->m_pickedFirst[5] = CGeoRef{};
  m_port->ApplySeamAllowance(c, 2);
  return Next();
}

// ---- a point of a special element moved

int NearestPointIndex(const FPoint* points, int count, FPoint p) {
  // Stays -1 when there are no points, which the caller has to check before indexing.
  int chosen = -1;
  float best = 0;
  for (int i = 0; i < count; ++i) {
    float d = 0;
    CalcDistance(points[i], p, &d);
    // The first point is taken whatever its distance, and a later one only if strictly nearer:
    // distances 3, 1, 1 give index 1.
    if (chosen < 0 || d < best) {
      chosen = i;
      best = d;
    }
  }
  return chosen;
}

namespace {

FPoint FirstPointOf(const CGeoRef& r) {
  CExpansion x;
  g_geometry.Expand(r, x);
  return x.First();
}

}  // namespace

// Sub-step 1 loads the element's points into the script as its stored shape, and sub-step 2 moves
// one of them there. The script's copy is the state between the two; no pattern element is written
// here.
StepAnswer CSpecialPointMoveSteps::RunStep(CDesignController& c, uint16_t action, int16_t sub, CGeoRef* refs) {
  if (action != 14104 || (sub != 1 && sub != 2)) return Unchanged();
  CCommandScript* s = c.GetCurrentScript();
  if (s == nullptr || m_port == nullptr || refs == nullptr) return Alt();
  if (sub == 1) {
    if (CGeometryEngine::GetComponentCount(refs[0]) == 0) return Alt();
    CPatternData* pattern = nullptr;
    int32_t element = 0;
    const int32_t number = g_geometry.GetTagPoint(g_geometry.GetComponents(refs[0], 1, 1), &pattern, &element);
    std::vector<FPoint> points;
    // Tested before anything is drawn, so an element without points leaves the view as it was.
    if (!m_port->SpecialPoints(number, points) || points.empty()) return Alt();
    m_port->DrawSpecialElement(c, number, -4);
    s->SetShape(kGeomPolyline, static_cast<int16_t>(points.size()), points.data());
    if (m_port->CurrentPieceShown(c)) m_port->DrawStoredCurves(c, 1);
    return Next();
  }
  int16_t kind = 0, count = 0;
  FPoint* stored = nullptr;
  // A return of 0 means the copy succeeded. The point nearest the first click, refs[2], then moves
  // to the second, refs[3].
  if (s->CopyStoredCurve(0, &kind, &count, &stored) == 0) {
    const int i = NearestPointIndex(stored, count, FirstPointOf(refs[2]));
    if (i >= 0) {
      stored[i] = FirstPointOf(refs[3]);
      // The stored curve is drawn with -1 before the new shape replaces it and with 1 afterwards.
      // After SetShape the old outline would no longer be there to take off the view.
      m_port->DrawStoredCurves(c, -1);
      s->SetShape(kind, count, stored);
      m_port->DrawStoredCurves(c, 1);
    }
  }
  // The copy belongs to this step and is released whether or not a point was moved.
  FreeMem(stored);
  return Next();
}

// ---- the joining curve

namespace {

// The two picked elements cut or extended at their corner, each keeping its part
// toward its end farther from the corner; false when they do not meet.
struct JoinCorner {
  CGeoRef first, second, corner;
};
// A pick (a tagged point naming an element) as that element's geometry; any other
// reference as it is.
CGeoRef PickedGeometry(CDesignController& c, const CGeoRef& r) {
  CPatternData* owner = nullptr;
  int32_t id = 0;
  if (r.GetKind() != kRefTagged || g_geometry.GetTagPoint(r, &owner, &id) == 0 || id == 0) return r;
  CShape shape;
  // A pick that names an element which is gone or has no type becomes an empty reference, not the
  // bare tag.
  if (c.GetElement(id, shape) == 0 || shape.GetType() <= 0) return {};
  return g_geometry.MakeElementFromShape(shape);
}

// A line or curve whose start lies nearer p than its end, turned round, so that its
// start is its far end; anything else as it is.
CGeoRef StartingAwayFrom(const CGeoRef& e, const FPoint& p) {
  CGeoRef r1, r2;
  FPoint s, t;
  if (g_geometry.GetEndPoints(e, &r1, &r2, &s, &t) != 0) return e;
  // Equal distances leave the element as it is.
  if (std::hypot(s.x - p.x, s.y - p.y) >= std::hypot(t.x - p.x, t.y - p.y)) return e;
  if (e.GetKind() == kGeomLine) return g_geometry.MakeLineXY(&t.x, &t.y, &s.x, &s.y);
  CExpansion x;
  g_geometry.Expand(e, x);
  if (x.kind != kGeomSmoothCurve || !x.HasArrays() || x.CountWord() < 2) return e;
  std::vector<float> reversed;
  // Whole x, y pairs are copied from last to first: (0,0), (1,2), (4,3) becomes (4,3), (1,2),
  // (0,0).
  for (int i = x.CountWord() - 1; i >= 0; --i) {
    reversed.push_back(x.points[2 * i]);
    reversed.push_back(x.points[2 * i + 1]);
  }
  return g_geometry.MakeCurve(reversed.data(), static_cast<int16_t>(x.CountWord()));
}

bool BuildCorner(CDesignController& c, const CGeoRef& picked, JoinCorner* out) {
  // An element step's click leaves the element and the point it lay at (a tag that
  // names no piece): the two elements are the first two of the others.
  CGeoRef elements[2] = {};
  int found = 0;
  for (int k = 1; k <= CGeometryEngine::GetComponentCount(picked) && found < 2; ++k) {
    const CGeoRef r = g_geometry.GetComponents(picked, static_cast<uint16_t>(k), static_cast<uint16_t>(k));
    CPatternData* owner = nullptr;
    int32_t id = 0;
    // Tags that can't be resolved or whose id names no piece are the click positions, so they
    // don't use up one of the two places.
    if (r.GetKind() == kRefTagged && (g_geometry.GetTagPoint(r, &owner, &id) == 0 || GetElementIdPiece(id) == 0)) continue;
    elements[found++] = r;
  }
  const CGeoRef c1 = PickedGeometry(c, elements[0]);
  const CGeoRef c2 = PickedGeometry(c, elements[1]);
  const float zero = 0;
  // Distance 0 from its own start gives the first element's start as a point, which goes to the
  // intersection as its reference point.
  const CGeoRef p1 = g_geometry.PointAtDistance(c1, &zero, g_geometry.GetStartPoint(c1));
  const CGeoRef x = g_geometry.Intersect(c1, c2, p1);
  if (x.GetKind() != kGeomPoint) return false;
  const FPoint at = g_geometry.PointOf(x);
  // Each element is first turned to start at its far end, so that the trim at the corner keeps the
  // part leading away from it.
  out->first = TrimToPoint(c, StartingAwayFrom(c1, at), at);
  out->second = TrimToPoint(c, StartingAwayFrom(c2, at), at);
  out->corner = x;
  return !out->first.IsEmpty() && !out->second.IsEmpty();
}

// The element drawn (-2) or erased (-1) in the view without going into the pattern.
void DrawUncommitted(CDesignController& c, const CGeoRef& element, int16_t mode) {
  if (element.IsEmpty()) return;
  // The commit mode is shared engine state, so the old value is put back after the one uncommitted
  // call.
  const int16_t saved = g_geometry.GetCommitMode();
  g_geometry.SetCommitMode(0);
  g_geometry.AddToPattern(&c, element, mode);
  g_geometry.SetCommitMode(saved);
}

}  // namespace

// Sub-step 1 guides the curve by a picked point, any other by a typed distance from the corner.
// Both rebuild the corner from refs[0] and leave the curve in m_resultRef, where the typed variant
// finds it to erase it.
StepAnswer CJoiningCurveSteps::RunStep(CDesignController& c, uint16_t action, int16_t sub, CGeoRef* refs) {
  if (action != 10806 || refs == nullptr) return Unchanged();
  CGeoRef guide{};
  JoinCorner corner;
  bool met = false;
  if (sub == 1) {
    met = BuildCorner(c, refs[0], &corner);
    guide = g_geometry.GetComponents(refs[1], 1, 1);
  } else {
    const float v = g_geometry.EvalTextValue(&c, 6, refs[4]);
    // Too short a distance: the curve drawn before stays.
    if (std::fabs(v) < 0.001f) return Alt();
    // Erased only after the distance has passed its check, so a refused distance leaves both the
    // drawing and m_resultRef alone.
    DrawUncommitted(c, c.m_resultRef, -1);
    met = BuildCorner(c, refs[0], &corner);
    // The guide lies at the typed distance from the corner along the trimmed first element. The
    // distance keeps its sign; only its size was tested above.
    if (met) guide = g_geometry.PointAtDistance(corner.first, &v, corner.corner);
  }
  // The engine's fillet through the guide, not turned into a curve.
  const CGeoRef joining = met ? g_geometry.MakeFilletArc(0, corner.first, corner.second, guide, nullptr, nullptr) : CGeoRef{};
  // Stored even when it is empty, so that after a failed attempt the next run doesn't erase a
  // curve that is no longer shown.
  c.m_resultRef = joining;
  DrawUncommitted(c, joining, -2);
  return joining.IsEmpty() ? Alt() : Next();
}

// ---- element presence over the sizes

StepAnswer CPresenceSteps::RunStep(CDesignController& c, uint16_t action, int16_t /*sub*/, CGeoRef* /*refs*/) {
  CCommandScript* s = c.GetCurrentScript();
  CPatternModel* model = c.GetModel();
  if (action != 10841 || s == nullptr || model == nullptr) return Next();
  CIntArray sizes;
  c.GetApplySizes(sizes);
  CPatternData* owner = nullptr;
  int32_t first = 0;
  // Only the first component of the pick starts the list; without an element behind it there is
  // nothing to look for.
  g_geometry.GetTagPoint(g_geometry.GetComponents(s->m_pickedFirst[0], 1, 1), &owner, &first);
  if (first == 0) return Next();
  // The listed elements: numbers, and each one's packed id in the size it was found.
  std::vector<int32_t> numbers{GetElementIdNumber(first)};
  std::vector<int32_t> listed{first};
  CCommandTool picker;
  // Starts at index 1, so the first apply size is never asked about.
  for (int i = 1; i < sizes.GetSize(); ++i) {
    const int32_t size = sizes.GetAt(i);
    bool lacking = false;
    // A size counts as lacking if even one listed number is absent or empty there. Numbers picked
    // for earlier sizes are in the list too: after 9 was picked for a size without 7, the next
    // size is checked for both 7 and 9.
    for (const int32_t n : numbers) {
      CShape shape;
      const int16_t type = model->GetElement(PackElementId(n, size, 0), shape) != 0 ? shape.GetType() : int16_t{-1};
      if (type == kGeomEmpty || type == -1) lacking = true;
    }
    if (!lacking || m_port == nullptr) continue;
    // The piece of this size is shown alone and the message set before the redraw, so the user
    // picks from the right view. The shown pieces are restored right after the pick, even when
    // nothing was picked.
    m_port->ShowOnlyPiece(c, size);
    char text[256] = {};
    g_textTable.Query(1, kTextPickInSize, text);
    if (c.GetFramePort() != nullptr) c.GetFramePort()->ShowMessage(text);
    m_port->RedrawView(c);
    CIntArray picked;
    picker.PickInPiece(3, m_port->PickView(), size, picked);
    m_port->RestoreShownPieces(c);
    for (int k = 0; k < picked.GetSize(); ++k) {
      numbers.push_back(picked.GetAt(k));
      listed.push_back(PackElementId(picked.GetAt(k), size, 0));
    }
  }
  // Only the ids in these tags carry information; their positions are all zero.
  CGeoRef tagged{};
  const FPoint none{};
  for (const int32_t id : listed) {
    const CGeoRef t = g_geometry.MakeTaggedPoint(-1, &none, &none, 0, GetPatternHandle(c.GetPatternData()), id, nullptr);
    tagged = g_geometry.MakeComposite(tagged, &t, 1);
  }
  // The complete list replaces the original pick in the script and in step record 0. If no size
  // lacked the element, it holds just that one.
  s->m_pickedFirst[0] = tagged;
  g_stepStack.UpdateStepRecords(&c, tagged, 0);
  return Next();
}
