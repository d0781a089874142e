// The text tool's commands: texts put in (at points, in a box, on a leader), picked
// texts changed, texts replaced or deleted by their text, a text refitted, and the
// step before placing that shows the text under the cursor.
#include "tools/text/TextTool.h"

#include <cmath>
#include <cstring>
#include <set>
#include <string>

#include "base/ElementId.h"
#include "base/ElementKinds.h"
#include "base/RecordLayout.h"
#include "base/SysAttr.h"
#include "control/ToolController.h"
#include "control/ParamBranches.h"
#include "draw/DevicePainter.h"
#include "formula/CommandScript.h"
#include "formula/PatternModel.h"
#include "pattern/Shape.h"
#include "platform/ui/Window.h"
#include "platform/ui/Wnd.h"
#include "tools/draw/DrawSizes.h"
#include "tools/draw/DrawTool.h"
#include "tools/modify/ModifyTool.h"

// Each command reads its settings from a parameter record, then walks the sizes with
// CDrawSizeLoop, taking that size's share of the script's input slots. Placing collects one
// element per size and inserts them together after the loop, so that the sizes can share element
// numbers; editing instead hands each size to the geometry engine while that size is entered.
// PrepareStep runs before placing and picks which input step, and so which slot, comes next.
// PointsIn, LayerOfPoints, InsertMadePerSize and FeedbackPoint also serve the text table command.
CTextTool g_textTool;

namespace {

constexpr int32_t kInputCommand = 11001;
constexpr int32_t kModifyCommand = 11004;
constexpr int32_t kReplaceCommand = 11005;
constexpr int16_t kConfirmed = 7;
// A size factor at or below this is none.
constexpr float kLeastFactor = 0.01f;
// The engine's text operations by command mode.
constexpr int16_t kSetRecords = 1, kReplaceEqual = 2, kRefit = 4;

std::string TextIn(const uint8_t* rec, size_t offset, size_t room) {
  return std::string(reinterpret_cast<const char*>(rec + offset), RecTextLen(rec, offset, room));
}

CGeoRef Line(const FPoint& a, const FPoint& b) { return g_geometry.MakeLineXY(&a.x, &a.y, &b.x, &b.y); }
CGeoRef Point(const FPoint& p) { return g_geometry.MakePoint(&p.x, &p.y); }

// The current layer as it was when the command began, given back when it ends.
class CLayerKeeper {
 public:
  // The layer is taken at construction, so the keeper must be declared before the first
  // SetCurrentLayer of a command.
  CLayerKeeper() : m_layer(g_drawState.GetCurrentLayer()) {}
  ~CLayerKeeper() { g_drawState.SetCurrentLayer(m_layer); }
  // A copy would set the layer back a second time, at the end of its own life.
  CLayerKeeper(const CLayerKeeper&) = delete;
  CLayerKeeper& operator=(const CLayerKeeper&) = delete;

 private:
  int32_t m_layer;
};

// Leader text: the lines P1-P2 (and P2-P3), the underline from the last point away
// from the one before it, and the text at the underline's left end.
CGeoRef LeaderText(const std::vector<FPoint>& leader, uint8_t* rec) {
  // Any other number of points gives an empty reference, which InsertMadePerSize later drops for
  // that size.
  if (leader.size() != 2 && leader.size() != 3) return {};
  // The underline is horizontal, so both angles are cleared in the caller's record itself, not in
  // a copy.
  RecSetF32(rec, TextRec::kAngle, 0);
  RecSetF32(rec, TextRec::kAngle2, 0);
  const FPoint q = leader.back(), r = leader[leader.size() - 2];
  // An estimated width: half the height for each byte of text, so a double-byte character counts
  // as two. Ten bytes at height 1 give 5.
  const float width = static_cast<float>(RecTextLen(rec, TextRec::kText, TextRec::kMaxText)) *
                      RecF32(rec, TextRec::kHeight) * 0.5f;
  // With width 5, a leader from (0,0) to (4,3) gets its underline from (4,3) to (9,3) and its text
  // at (4,3). A leader to (-4,3) gets the underline out to (-9,3) and the text starts there, so it
  // still reads left to right towards the leader. A vertical last line counts as leftward.
  const bool rightward = q.x > r.x;
  const FPoint end{rightward ? q.x + width : q.x - width, q.y};
  std::vector<CGeoRef> parts;
  for (size_t i = 1; i < leader.size(); ++i) parts.push_back(Line(leader[i - 1], leader[i]));
  parts.push_back(Line(q, end));
  parts.push_back(g_geometry.MakeTextsAtPoints(Point(rightward ? q : end), rec));
  return g_geometry.MakeComposite(CGeoRef{}, parts.data(), static_cast<int16_t>(parts.size()));
}

}  // namespace

std::vector<FPoint> PointsIn(const CGeoRef& r) {
  std::vector<FPoint> out;
  const uint16_t n = CGeometryEngine::GetComponentCount(r);
  // Components are numbered from 1. As others are skipped, an index in the result need not match a
  // component number, and callers check the size before they index.
  for (uint16_t i = 1; i <= n; ++i) {
    FPoint p;
    if (ExpandPoint(g_geometry.GetComponents(r, i, i), &p)) out.push_back(p);
  }
  return out;
}

void InsertMadePerSize(CToolController& c, const std::vector<std::pair<int32_t, CGeoRef>>& made) {
  CIntArray sizes;
  CGeoRef joined;
  for (const auto& [piece, element] : made) {
    // The size list and the joined elements must stay in step, so an empty element is left out of
    // both. Pieces 101, 102 and 103 with nothing made in 102 give the sizes 101, 103 and two
    // joined elements.
    if (CGeometryEngine::GetComponentCount(element) == 0) continue;
    sizes.Add(piece);
    joined = g_geometry.JoinElements(joined, &element, 1);
  }
  if (sizes.GetSize() == 0) return;
  AddComponentsForSizeList(c, sizes, joined);
}

int32_t LayerOfPoints(CToolController& c, const CGeoRef& points) {
  std::set<int32_t> layers;
  const uint16_t n = CGeometryEngine::GetComponentCount(points);
  for (uint16_t i = 1; i <= n; ++i) {
    const int32_t id = PickedId(g_geometry.GetComponents(points, i, i));
    // A free point, or a missing model, counts as layer 0. It enters the set like any other layer,
    // so points on layers 3 and 3 give 3, but a point on layer 3 with a free one gives 1.
    const int32_t layer = id != 0 && c.GetModel() != nullptr ? c.GetModel()->GetElementLayer(id) : 0;
    layers.insert(layer);
  }
  return layers.size() == 1 && *layers.begin() > 0 ? *layers.begin() : 1;
}

int16_t CTextTool::InputText(CToolController& c, CGeoRef* refs) {
  if (refs == nullptr) return 0;
  CParRecord params(TextParams::kSize);
  params.Read(kInputCommand);
  const int16_t mode = params.Word(TextParams::kMode);
  uint8_t rec[TextRec::kSize];
  // Work goes on in a copy, so the scaled height and changed angles never reach the record that is
  // written back at the end.
  std::memcpy(rec, params.Bytes().data() + TextParams::kRecord, TextRec::kSize);
  rec[TextRec::kSize - 1] = 0;
  if (RecTextLen(rec, TextRec::kText, TextRec::kMaxText) == 0) return 0;  // an empty text makes nothing
  const float factor = params.Float(TextParams::kFactor);
  // Rotation and size factor apply only to texts at points. A height of 2 with a factor of 1.5
  // becomes 3 here, before the loop, and every size then uses that height.
  if (mode == 0) {
    RecSetF32(rec, TextRec::kAngle2, params.Float(TextParams::kRotation));
    // Once for the whole placing: a size that made nothing does not scale it again.
    if (std::fabs(factor) > kLeastFactor) RecSetF32(rec, TextRec::kHeight, RecF32(rec, TextRec::kHeight) * factor);
  }
  const int slot = mode == 1 ? TextSlots::kFitBox : mode == 2 ? TextSlots::kLeader : TextSlots::kAtPoints;
  // Lives until the function returns, so the insertion after the loop still happens on the layer
  // chosen below.
  CLayerKeeper layer;
  std::vector<std::pair<int32_t, CGeoRef>> made;
  {
    CDrawSizeLoop sizes(c, true);
    for (int k = 1; k <= sizes.Count(); ++k) {
      const int32_t piece = sizes.Enter(k);
      const CGeoRef input = PieceInput(refs[slot], k);
      // The first size's points decide the layer for all sizes; later sizes do not choose again.
      if (k == 1) g_drawState.SetCurrentLayer(LayerOfPoints(c, input));
      CGeoRef element;
      if (mode == 0) {
        element = g_geometry.MakeTextsAtPoints(input, rec);
      } else if (mode == 1) {
        // The last two components are the corners: of three, numbers 2 and 3. With fewer than two
        // the size makes nothing.
        const uint16_t n = CGeometryEngine::GetComponentCount(input);
        if (n >= 2) {
          const std::string text = TextIn(rec, TextRec::kText, TextRec::kMaxText);
          element = g_geometry.FitTextBetweenPoints(g_geometry.GetComponents(input, n - 1, n - 1),
                                                    g_geometry.GetComponents(input, n, n),
                                                    g_geometry.MakeText(text.c_str(), static_cast<int16_t>(text.size())));
        }
      } else if (mode == 2) {
        element = LeaderText(PointsIn(input), rec);
      }
      // Added even when empty; InsertMadePerSize sorts those out.
      made.push_back({piece, element});
      sizes.Leave();
    }
  }
  InsertMadePerSize(c, made);
  bool any = false;
  for (const auto& one : made) any = any || CGeometryEngine::GetComponentCount(one.second) > 0;
  // The factor is used up only by a placing that made something. After an empty one it stays in
  // the file for the next try.
  if (mode == 0 && any && std::fabs(factor) > kLeastFactor) {
    params.SetFloat(TextParams::kFactor, 0);
    params.Write(kInputCommand);
  }
  return 0;
}

int16_t CTextTool::EditTexts(int16_t mode, CToolController& c, CGeoRef* refs) {
  if (refs == nullptr || mode < 1 || mode > 3) return 0;
  CDrawSizeLoop sizes(c, true);
  for (int k = 1; k <= sizes.Count(); ++k) {
    const int32_t piece = sizes.Enter(k);
    if (mode == 1) {
      // Read afresh for each size, so the first picked text of every size starts again at the
      // first record.
      CParRecord params(TextParams::kSize);
      params.Read(kModifyCommand);
      // The picked texts in pick order, each taking the next record: other picks use
      // none, and texts past the records' room are left as they are.
      const CGeoRef picks = PieceSlot(refs[TextSlots::kPicked], k, piece);
      std::vector<CGeoRef> texts;
      const uint16_t n = CGeometryEngine::GetComponentCount(picks);
      // The limit counts texts, not picks, so a picked line uses up no record. With a line, text A
      // and text B picked, A takes the record at 804 and B the one at 1092. The hundredth ends at
      // 29604, where the flags begin, so a further text would read past the records.
      for (uint16_t i = 1; i <= n && texts.size() < TextParams::kMaxPicked; ++i) {
        const CGeoRef pick = g_geometry.GetComponents(picks, i, i);
        CShape shape;
        const int32_t id = PickedId(pick);
        if (id != 0 && c.GetElement(id, shape) != 0 && shape.GetType() == kGeomText) texts.push_back(pick);
      }
      if (!texts.empty())
        g_geometry.EditPatternTexts(&c, kSetRecords,
                                    g_geometry.MakeCompositeFromArray(texts.data(), static_cast<int16_t>(texts.size())),
                                    CGeoRef{}, params.Bytes().data() + TextParams::kRecords);
    } else if (mode == 2) {
      CParRecord params(TextParams::kSize);
      params.Read(kReplaceCommand);
      const int16_t kind = params.Word(TextParams::kMode);
      const uint8_t* rec = params.Bytes().data();
      const std::string search = TextIn(rec, TextParams::kSearch, TextParams::kTextRoom);
      const std::string replacement = TextIn(rec, TextParams::kReplacement, TextParams::kTextRoom);
      // An empty search text or an unknown kind changes nothing.
      if ((kind == 0 || kind == 1) && !search.empty()) {
        const CGeoRef a = g_geometry.MakeText(search.c_str(), static_cast<int16_t>(search.size()));
        const CGeoRef b = kind == 0 && !replacement.empty()
                              ? g_geometry.MakeText(replacement.c_str(), static_cast<int16_t>(replacement.size()))
                              : CGeoRef{};
        // Kind 0 gives operation 2, replace, and kind 1 gives operation 3, delete, which takes no
        // second text.
        g_geometry.EditPatternTexts(&c, static_cast<int16_t>(kReplaceEqual + kind), a, b);
      }
    } else {
      // Only the first picked component is refitted, into the box of the first two points; with
      // fewer points it is left alone.
      const CGeoRef text = g_geometry.GetComponents(PieceSlot(refs[TextSlots::kPicked], k, piece), 1, 1);
      const std::vector<FPoint> box = PointsIn(PieceInput(refs[TextSlots::kBox], k));
      if (box.size() >= 2) {
        const CGeoRef corners[2] = {Point(box[0]), Point(box[1])};
        g_geometry.EditPatternTexts(&c, kRefit, text, g_geometry.MakeCompositeFromArray(corners, 2));
      }
    }
    sizes.Leave();
  }
  return 0;
}

bool FeedbackPoint(CToolController& c, int32_t device[2], FPoint* world) {
  // The cast also yields null for a painter of another type; device and world are then left
  // untouched.
  auto* painter = dynamic_cast<CDevicePainter*>(c.GetPainter());
  if (painter == nullptr) return false;
  const DeviceRect& view = painter->GetDeviceRect();
  // Starts at the centre and moves to the cursor only if every test passes. The cursor arrives in
  // screen coordinates and must be turned into client ones before it is compared with the view,
  // whose right and bottom edges lie outside.
  POINT p{(view.left + view.right) / 2, (view.top + view.bottom) / 2};
  POINT cursor{0, 0};
  if (painter->m_window != nullptr && ::GetCursorPos(&cursor) &&
      ::ScreenToClient(painter->m_window->GetSafeHwnd(), &cursor) && cursor.x >= view.left && cursor.x < view.right &&
      cursor.y >= view.top && cursor.y < view.bottom)
    p = cursor;
  device[0] = p.x;
  device[1] = p.y;
  painter->ViewToWorld(p.x, p.y, &world->x, &world->y);
  return true;
}

int16_t CTextTool::PrepareStep(CToolController& c) {
  CCommandScript* script = c.GetCurrentScript();
  const ScriptStep* step = script != nullptr ? script->GetCurrentStep() : nullptr;
  if (step == nullptr) return 0;
  const int32_t command = script->GetCommandId();
  if (command == 11010) {
    PrepareTextTable(c);
    return 0;
  }
  if (command != kInputCommand) return 0;
  CParRecord params(TextParams::kSize);
  // Without a confirmed dialog record the script takes the step's alternative branch. The field is
  // one higher than the value m_nextStep takes: a field of 6 gives 5.
  if (!params.Read(kInputCommand) || params.Word(TextParams::kState) != kConfirmed) {
    script->m_nextStep = static_cast<int16_t>(StepAltField(*step) - 1);
    return 0;
  }
  const int16_t mode = params.Word(TextParams::kMode);
  if (mode == 1 || mode == 2) {
    // The slot numbers double as step numbers here, so changing a slot constant also changes where
    // the script goes.
    script->m_nextStep = static_cast<int16_t>(mode == 1 ? TextSlots::kFitBox : TextSlots::kLeader);
    return 0;
  }
  // Set before the feedback is tried, so placing goes on at the right step even when there is no
  // painter to show the text.
  script->m_nextStep = TextSlots::kAtPoints;
  int32_t device[2] = {0, 0};
  FPoint at;
  if (!FeedbackPoint(c, device, &at)) return 0;
  const CGeoRef text = g_geometry.MakeTextsAtPoints(Point(at), params.Bytes().data() + TextParams::kRecord);
  c.SetFeedbackFromElement(kFeedbackElementMove, device, text);
  // Shown once where it was made; the mouse moves take it along from there.
  script->DrawFeedback(&c, -kFeedbackElementMove, device[0], device[1]);
  return 0;
}
