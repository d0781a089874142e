// Entries 1 and 2: an element's picked end moved onto a target (the element turned and
// scaled about its other end), and the defining points inside a window moved by a
// displacement.
#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "base/ElementId.h"
#include "base/SysAttr.h"
#include "control/ToolController.h"
#include "formula/CommandScript.h"
#include "formula/StepStack.h"
#include "pattern/Shape.h"
#include "tools/draw/DrawSizes.h"
#include "tools/draw/DrawTool.h"
#include "tools/modify/ModifyTool.h"

namespace {

constexpr int16_t kScaleOperation = 5;
// Both codes go to TransformPatternElements with slot 0 the pick and slot 1 the target. The copy
// form's result is read, since its components name the new elements that still need mirror images;
// after the in-place form the picked id goes on naming the moved element.
constexpr int16_t kEndInPlace = 2;
constexpr int16_t kEndOnCopy = 12;

// The key-in kinds of SplitKeyInText that give an offset.
constexpr int16_t kKeyInAxis = 2, kKeyInOffset = 3;

// Whether a typed text names an axis ("x", "y", "dx", ... outside brackets).
bool NamesAnAxis(const std::string& text) {
  // Letters inside square brackets are skipped, so "[x1]+3" names no axis while "dx3" does. Just
  // lower-case x and y count, and a bracket that is never closed hides the rest of the text.
  bool inBrackets = false;
  for (char ch : text) {
    if (ch == '[') inBrackets = true;
    else if (ch == ']') inBrackets = false;
    else if (!inBrackets && (ch == 'x' || ch == 'y')) return true;
  }
  return false;
}

// The typed offset "dx,dy" or "x..y.." (either may be missing or empty: 0), each part a plain
// number in the display unit or a length formula.
FPoint TypedOffset(CToolController& c, const CGeoRef& text) {
  char buffer[256] = {};
  int16_t length = 0;
  if (text.IsEmpty() || g_geometry.GetText(g_geometry.GetComponents(text, 1, 1), buffer, &length) <= 0) return {};
  const std::string all(buffer, strnlen(buffer, sizeof buffer));
  // The first comma divides the text: "12,5" gives 12 and 5, ",5" gives 0 and 5. Without a comma
  // the whole text is dx and dy stays empty. When an axis is named, both parts are replaced below
  // by what SplitKeyInText finds.
  const size_t comma = all.find(',');
  std::string dx = all.substr(0, comma), dy = comma == std::string::npos ? "" : all.substr(comma + 1);
  if (NamesAnAxis(all)) {
    // "x3y-2", "dx3,dy-2": the offsets the key-in names; a place ("ax", "ay") is no
    // offset and moves nothing.
    char x[CCommandScript::kKeyInRoom] = {}, y[CCommandScript::kKeyInRoom] = {};
    // Blanks separate the parts as a comma does.
    std::string parts = all;
    std::replace(parts.begin(), parts.end(), ',', ' ');
    const int16_t kind = SplitKeyInText(parts.c_str(), x, y);
    if (kind != kKeyInAxis && kind != kKeyInOffset) return {};
    dx = x, dy = y;
  }
  // A blank part counts as 0 here and never reaches the evaluator, so leaving out one axis is no
  // error.
  const auto value = [&](const std::string& s) {
    return s.find_first_not_of(" \t") == std::string::npos ? 0.0f
                                                            : EvalDialogLength(c, s.c_str(), static_cast<int>(s.size()));
  };
  return {value(dx), value(dy)};
}

}  // namespace

int16_t CModifyTool::MoveElementEnd(CToolController& c, CGeoRef* refs) {
  const bool copy = (refs[0].GetFlags() & 1) != 0;
  CDrawSizeLoop sizes(c, true);
  for (int k = 1; k <= sizes.Count(); ++k) {
    const int32_t piece = sizes.Enter(k);
    const CGeoRef picks = PieceSlot(refs[0], k, piece);
    const int n = CGeometryEngine::GetComponentCount(picks);
    // The pieces handled before this one keep their changes, as nothing is rolled back.
    if (n == 0) return 1;
    // The target: the picked point, else the last pick's nearer end moved by the offset.
    FPoint target;
    const CGeoRef point = PieceSlot(refs[2], k, piece);
    if (!point.IsEmpty()) {
      target = PointOfRef(g_geometry.GetComponents(point, 1, 1));
    } else {
      const CGeoRef last = g_geometry.GetComponents(picks, static_cast<uint16_t>(n), static_cast<uint16_t>(n));
      const CGeoRef element = StoredElement(c, PickedId(last));
      if (element.IsEmpty()) continue;
      const float zero = 0;
      // Distance 0, measured from the end nearer to the point the pick was made at, is that end
      // itself. With the end at (10, 20) and the text "3,-2" the target becomes (13, 18).
      const FPoint base = PointOfRef(g_geometry.PointAtDistance(element, &zero, g_geometry.GetStartPoint(last)));
      const FPoint d = TypedOffset(c, PieceSlot(refs[3], k, piece));
      target = {base.x + d.x, base.y + d.y};
    }
    // The target is fixed before the first pick is changed. Worked out inside the loop, it would
    // shift with the last pick's own end; this way every pick of the piece is moved onto the same
    // point.
    const CGeoRef t = g_geometry.MakePoint(&target.x, &target.y);
    const std::vector<MirrorCode> mirrors = SymmetryMirrors(c, piece);
    for (int i = 1; i <= n; ++i) {
      const CGeoRef pick = g_geometry.GetComponents(picks, static_cast<uint16_t>(i), static_cast<uint16_t>(i));
      if (pick.IsEmpty()) continue;
      const CGeoRef slots[5] = {pick, t, {}, {}, {}};
      if (copy) {
        const CGeoRef made = g_geometry.TransformPatternElements(&c, kScaleOperation, kEndOnCopy, slots);
        // Each copy's mirror images go in as further new elements.
        const int m = CGeometryEngine::GetComponentCount(made);
        for (int j = 1; j <= m; ++j) {
          CShape shape;
          const int32_t id = PickedId(g_geometry.GetComponents(made, static_cast<uint16_t>(j), static_cast<uint16_t>(j)));
          if (id == 0 || c.GetElement(id, shape) == 0 || shape.GetType() <= 0) continue;
          // Taken once from the new element, so each mirror starts from the unmirrored geometry
          // and the images do not build on one another.
          const CGeoRef g = g_geometry.MakeElementFromShape(shape);
          for (const MirrorCode& mirror : mirrors) {
            CShape image;
            // The image starts as the new element's own stored shape and then has its geometry
            // overwritten by the mirrored one. A mirror for which either step fails is passed
            // over, and the others still go in.
            if (c.GetElement(id, image) == 0 || g_geometry.StoreIntoShape(MirroredCopy(mirror, g), image) != 0) continue;
            c.InsertElement(GetElementIdNumber(id), 0, PackElementId(g_drawState.GetCurrentLayer(), piece, 0), image);
          }
        }
        continue;
      }
      const int32_t id = PickedId(pick);
      // The partners are looked up while the element still has its old geometry, the one they
      // mirror. The transform follows, and then the updates, which are given the element's id and
      // so need it already moved.
      std::vector<std::pair<int16_t, int32_t>> partners;
      for (const MirrorCode& mirror : mirrors) {
        const int32_t number = c.FindMirroredElement(mirror.code, c.m_symmetryRef, id);
        if (number > 0) partners.push_back({mirror.code, number});
      }
      g_geometry.TransformPatternElements(&c, kScaleOperation, kEndInPlace, slots);
      for (const auto& [code, number] : partners)
        c.UpdateMirroredElement(code, c.m_symmetryRef, PackElementId(number, piece, 0), id);
    }
    sizes.Leave();
  }
  return 0;
}

int16_t CModifyTool::StretchWindow(CToolController& c, CGeoRef* refs) {
  CDrawSizeLoop sizes(c, true);
  for (int k = 1; k <= sizes.Count(); ++k) {
    const int32_t piece = sizes.Enter(k);
    const CGeoRef all = PieceSlot(refs[0], k, piece);
    const int n = CGeometryEngine::GetComponentCount(all);
    // The least that makes sense is one pick and two window corners. With n = 5, components 1 to 3
    // are the elements and 4 and 5 the window.
    if (n < 3) return 1;
    const CGeoRef window = g_geometry.GetComponents(all, static_cast<uint16_t>(n - 1), static_cast<uint16_t>(n));
    const CGeoRef elements = g_geometry.GetComponents(all, 1, static_cast<uint16_t>(n - 2));
    const CGeoRef shift = PieceSlot(refs[1], k, piece);
    const std::vector<MirrorCode> mirrors = SymmetryMirrors(c, piece);
    // The partners of the elements, found before anything moves.
    std::vector<std::pair<int16_t, std::pair<int32_t, int32_t>>> partners;
    for (int i = 1; i <= n - 2; ++i) {
      const int32_t id = PickedId(g_geometry.GetComponents(all, static_cast<uint16_t>(i), static_cast<uint16_t>(i)));
      if (id == 0) continue;
      for (const MirrorCode& mirror : mirrors) {
        const int32_t number = c.FindMirroredElement(mirror.code, c.m_symmetryRef, id);
        // Stored as mirror code, then partner id and source id. The search gives a bare number,
        // which is packed with the current piece to name the partner in this size.
        if (number > 0) partners.push_back({mirror.code, {PackElementId(number, piece, 0), id}});
      }
    }
    // All elements go in one call with the same window and displacement. The partners are brought
    // up to date after it, each from its source element.
    g_geometry.StretchPatternElements(&c, window, shift, elements);
    for (const auto& [code, pair] : partners) c.UpdateMirroredElement(code, c.m_symmetryRef, pair.first, pair.second);
    sizes.Leave();
  }
  return 0;
}

// Brings the inputs into the layout StretchWindow reads, with the corners as the last two
// components of input 1. It treats everything in input 1 as picks, so it has to run once per
// collected input: run on its own result it would append the corners again.
void CModifyTool::StretchWindowStep(CToolController& c, CGeoRef* refs) {
  CCommandScript* script = c.GetCurrentScript();
  if (script == nullptr || refs == nullptr) return;
  std::vector<CGeoRef> parts;
  const uint16_t picks = CGeometryEngine::GetComponentCount(refs[0]);
  // The picks must come first and the corners last, because StretchWindow finds the window by
  // counting back from the end. Three picks and two corners give five components.
  for (uint16_t k = 1; k <= picks; ++k) parts.push_back(g_geometry.GetComponents(refs[0], k, k));
  const uint16_t corners = CGeometryEngine::GetComponentCount(refs[2]);
  for (uint16_t k = 1; k <= corners; ++k) parts.push_back(g_geometry.GetComponents(refs[2], k, k));
  CGeoRef joined = g_geometry.MakeCompositeFromArray(parts.data(), static_cast<int16_t>(parts.size()));
  // The composite is a new reference, so the flags of input 1 are carried over by hand.
  joined.flags = refs[0].flags;
  // The caller's inputs and the script's picked inputs are set to the same references, so that
  // both see the new layout. Input 4 must still be untouched when it is copied to input 2.
  refs[0] = script->m_pickedFirst[0] = joined;
  refs[1] = script->m_pickedFirst[1] = refs[3];
  // The step records are written last, from the inputs already rearranged; the final argument is
  // the input's index counted from 0.
  g_stepStack.UpdateStepRecords(&c, refs[0], 0);
  g_stepStack.UpdateStepRecords(&c, refs[1], 1);
}
