// Group 6: the notch, piece and measuring operations handed to their tools, and the
// line attributes and the symmetry reference, which the group carries out itself
// over the sizes of the command. Part files are in PartFiles.cpp.
#include <cctype>
#include <cstring>
#include <string>

#include "base/ElementId.h"
#include "base/ParFile.h"
#include "base/SysAttr.h"
#include "commands/CommandGroups.h"
#include "commands/GroupSizes.h"
#include "control/DesignController.h"
#include "control/ParamBranches.h"
#include "draw/LineStyleSet.h"
#include "formula/PatternModel.h"
#include "pattern/Shape.h"
#include "tools/dimension/DimensionRows.h"
#include "tools/draw/DrawSizes.h"
#include "tools/pattern/PatternRows.h"
#include "tools/piece/SeamRows.h"
#include "tools/draw/DrawTool.h"

namespace {

// Last word of each dialog record read here; any other value means the choice is dropped and the
// command changes nothing.
constexpr int16_t kExitOk = 7;
// Update codes of the model.
constexpr int16_t kUpdateAttributes = 8;
constexpr int16_t kUpdateFlagWord = 16;
constexpr int16_t kUpdateLineType = 24;
constexpr uint32_t kFlagMarking = 0x8000;
constexpr int16_t kTypePoint = 1, kTypeLine = 2, kTypeArc = 3;
// With this code the style data passed along is the 352-byte pattern itself.
constexpr int16_t kStyleDashPattern = 99;
// Base for line types found in the library: item n gets 9901 + n, so item 3 is stored as 9904. The
// position in the library is part of the code.
constexpr int16_t kStyleUserType = 9901;
constexpr size_t kStylePath = 96;  // the line type's path inside the style data
constexpr int16_t kSymmetryMarkBoth = 20;

// The line type a dialog chose ("$$12216", "$$12215"): a built-in kind or a file.
struct LineTypeChoice {
  int16_t kind = 0;
  // Holds the path from byte 96 on when the choice is a file; ReadChoice copies that tail into
  // `path`.
  uint8_t style[kDashPatternBytes] = {};
  // One byte longer than the tail of the style data (352 - 96 + 1 = 257). ReadChoice fills at most
  // 256 of them, so the zero set here ends the string even when the path takes the whole tail.
  char path[kDashPatternBytes - kStylePath + 1] = {};

  // Any kind outside 0 to 2 means that `path` names the line type.
  bool IsBuiltIn() const { return kind >= 0 && kind <= 2; }
  // Kinds 0, 1, 2 give the codes 0, 1 and 3.
  int16_t BuiltInCode() const { return kind == 2 ? 3 : kind; }
  // Compares only the last three letters, in either case, and does not look at the dot. A path
  // that fails this test is looked up in the line type library instead.
  bool IsDashFile() const {
    const size_t n = std::strlen(path);
    if (n < 3) return false;
    const char* end = path + n - 3;
    return std::tolower(static_cast<unsigned char>(end[0])) == 'l' &&
           std::tolower(static_cast<unsigned char>(end[1])) == 'd' &&
           std::tolower(static_cast<unsigned char>(end[2])) == 'f';
  }
  // The 352-byte dash pattern of an ".ldf" file; false when it cannot be read whole.
  bool ReadDashFile(uint8_t out[kDashPatternBytes]) const {
    return ReadWriteParFile(-1, path, nullptr, 0, out, kDashPatternBytes, 1, nullptr, 0) == 0;
  }
};

// Record layout by byte offset: the kind at 0, the 352 style bytes at 2, the exit word at 354, 356
// in all. When it returns false, `choice` is left as it was, so callers stop there.
bool ReadChoice(int16_t file, LineTypeChoice* choice) {
  CParRecord record(356);
  record.Read(file);
  if (record.Word(354) != kExitOk) return false;
  choice->kind = record.Word(0);
  std::memcpy(choice->style, record.Bytes().data() + 2, kDashPatternBytes);
  std::memcpy(choice->path, choice->style + kStylePath, sizeof choice->path - 1);
  return true;
}

// The line type of the choice given to a shape; `reversed` sets the reversal flag
// of a line type read from a file.
void ApplyLineType(const LineTypeChoice& choice, CShape& shape, bool reversed) {
  if (choice.IsBuiltIn()) {
    // A built-in type carries no direction here, so a flag left from an earlier file line type has
    // to go.
    shape.ClearFlag(CShape::kFlagReversed);
    shape.SetLineStyle(choice.BuiltInCode(), nullptr);
    return;
  }
  if (reversed)
    shape.SetFlag(CShape::kFlagReversed);
  else
    shape.ClearFlag(CShape::kFlagReversed);
  // Zeroed because a library type fills only the path part, and the rest goes to the shape as it
  // is.
  uint8_t data[kDashPatternBytes] = {};
  // A dash file is read now and its pattern kept in the shape. When it can't be read whole the
  // shape falls back to style 0, as it does for a path the library does not hold.
  if (choice.IsDashFile()) {
    if (choice.ReadDashFile(data))
      shape.SetLineStyle(kStyleDashPattern, data);
    else
      shape.SetLineStyle(0, nullptr);
    return;
  }
  const int n = FindLibraryItemByName(g_lineStyles.m_lineTypes, choice.path);
  if (n < 0) {
    shape.SetLineStyle(0, nullptr);
    return;
  }
  // The path goes to the same offset it had in the dialog's style data. It has at most 256
  // characters, just what is left after byte 96; the zeros already there end a shorter one.
  std::memcpy(data + kStylePath, choice.path, std::strlen(choice.path));
  shape.SetLineStyle(static_cast<int16_t>(kStyleUserType + n), data);
}

// The current line type for new elements (second 2).
void SetCurrentLineType() {
  LineTypeChoice choice;
  // Without a confirmed choice neither the drawing state nor the system attributes are touched.
  if (!ReadChoice(12216, &choice)) return;
  if (choice.IsBuiltIn()) {
    g_drawState.SetLineStyle(choice.BuiltInCode());
    g_sysAttr.m_words[kWordLineStyle] = choice.BuiltInCode();
  } else if (choice.IsDashFile()) {
    uint8_t data[kDashPatternBytes] = {};
    // An unreadable file keeps the current line type, unlike ApplyLineType, which falls back to
    // style 0. Each setting goes to both the drawing state and the system attributes; a change to
    // one needs the other.
    if (choice.ReadDashFile(data)) {
      g_drawState.SetDashPattern(data);
      g_sysAttr.SetBytes(data, kWordDashPattern, kDashPatternBytes);
      g_drawState.SetLineStyle(kStyleDashPattern);
      g_sysAttr.m_words[kWordLineStyle] = kStyleDashPattern;
    }
  } else {
    const int n = FindLibraryItemByName(g_lineStyles.m_lineTypes, choice.path);
    // A name the library does not hold gives code 0, and the stored path is then left alone.
    const int16_t code = n < 0 ? 0 : static_cast<int16_t>(kStyleUserType + n);
    if (n >= 0) {
      g_drawState.SetLineTypeFile(choice.path);
      char name[kLineTypeFileBytes] = {};
      // Cut to one byte less than the field, so that the zeroed buffer still ends the name.
      std::memcpy(name, choice.path, std::min(sizeof name - 1, std::strlen(choice.path)));
      g_sysAttr.SetBytes(name, kWordLineTypeFile, kLineTypeFileBytes);
    }
    g_drawState.SetLineStyle(code);
    g_sysAttr.m_words[kWordLineStyle] = code;
  }
  g_sysAttr.Save();
}

// The element ids that mirror `id` about the symmetry reference in the current
// size: a line reaches one, a point by its mark (20: three kinds, else its own).
void MirrorCounterparts(CDesignController& c, int32_t id, CIntArray& out) {
  if (c.m_symmetryRef == 0) return;
  CShape axis;
  // The reference is kept as a bare element number. Packing it with the current size gives that
  // size's own axis, so the caller must have entered the size first.
  const int32_t axisId = PackElementId(c.m_symmetryRef, g_drawState.GetCurrentSize(), 0);
  if (!ReadLiveShape(c, axisId, axis)) return;
  int16_t kinds[3] = {};
  int count = 0;
  if (axis.GetType() == kTypeLine) {
    kinds[count++] = 2;
  } else if (axis.GetType() == kTypePoint) {
    // Mark 20 asks the model for kinds 21, 22 and 24, so one element can have up to three
    // counterparts. A point with mark 22 asks for kind 22 alone.
    if (axis.m_markKind == kSymmetryMarkBoth) {
      kinds[count++] = 21, kinds[count++] = 22, kinds[count++] = 24;
    } else {
      kinds[count++] = axis.m_markKind;
    }
  }
  for (int i = 0; i < count; ++i) {
    // The model answers the counterpart's number.
    const int32_t mirrored = c.FindMirroredElement(kinds[i], axisId, id);
    // An answer of zero or less adds nothing.
    if (mirrored > 0) out.Add(PackElementId(mirrored, g_drawState.GetCurrentSize(), 0));
  }
}

// The line type change (second 6), one size.
void ChangeLineTypes(CDesignController& c, const LineTypeChoice& choice, CGeoRef picks) {
  // Components are numbered from 1, here and in the other loops over picks.
  const uint16_t n = CGeometryEngine::GetComponentCount(picks);
  for (uint16_t j = 1; j <= n; ++j) {
    const CGeoRef pick = g_geometry.GetComponents(picks, j, j);
    CPatternData* data = nullptr;
    int32_t id = 0;
    g_geometry.GetTagPoint(pick, &data, &id);
    CShape shape;
    // A pick without an element, or whose element can't be read as a live shape, is passed over
    // and the rest go on.
    if (id == 0 || !ReadLiveShape(c, id, shape)) continue;
    // Which end the element was picked nearer decides the line type's direction.
    CGeoRef startRef, endRef;
    FPoint a, b;
    g_geometry.GetEndPoints(pick, &startRef, &endRef, &a, &b);
    const CGeoRef at = g_geometry.GetStartPoint(pick);
    const float d1 = g_geometry.PointDistance(at, startRef);
    const float d2 = g_geometry.PointDistance(at, endRef);
    // Has to run before ApplyLineType, while the shape still has its old line type; the second
    // drawing shows the new one.
    DrawWhenShown(c, shape, -4);
    // Reversed when the pick is nearer the end or just midway. With d1 = 10 and d2 = 30 the picked
    // element is not reversed and its counterparts are; with d1 = d2 it is the other way round.
    ApplyLineType(choice, shape, !(d2 > d1));
    DrawWhenShown(c, shape, 0);
    c.UpdateElement(kUpdateLineType, id, shape);
    CIntArray mirrors;
    MirrorCounterparts(c, id, mirrors);
    for (int i = 0; i < mirrors.GetSize(); ++i) {
      CShape other;
      if (!ReadLiveShape(c, mirrors.GetAt(i), other)) continue;
      // Counterparts get the opposite direction, so that the pattern runs mirrored about the axis.
      // They are updated in the model but not drawn here.
      ApplyLineType(choice, other, d2 > d1);
      c.UpdateElement(kUpdateLineType, mirrors.GetAt(i), other);
    }
  }
}

// Every element of slot 0 in each size, changed by `change`, written with `code`.
template <class Change>
void ForEachPicked(CDesignController& c, CGeoRef* refs, int16_t code, Change change) {
  // The picks of a size are resolved between Enter and Leave. `change` works on a local copy of
  // the shape, which reaches the model only through UpdateElement with `code`; the code has to fit
  // the field that was changed.
  CSizeLoop sizes(c);
  for (int k = 0; k < sizes.Count(); ++k) {
    sizes.Enter(k);
    CIntArray ids;
    ElementsOfPicks(sizes.Component(refs[0], k), ids);
    for (int i = 0; i < ids.GetSize(); ++i) {
      CShape shape;
      if (!ReadLiveShape(c, ids.GetAt(i), shape)) continue;
      change(shape, sizes, k);
      DrawWhenShown(c, shape, 0);
      c.UpdateElement(code, ids.GetAt(i), shape);
    }
    sizes.Leave();
  }
}

// The value typed into a slot for a size: the slot alone when it holds one value.
float TypedValue(CDesignController& c, CGeoRef slot, const CSizeLoop& sizes, int k, int16_t mode) {
  // One typed value serves every size; otherwise size k takes its own component. A slot holding
  // only 12 gives 12 for all sizes.
  const CGeoRef value = CGeometryEngine::GetComponentCount(slot) == 1 ? slot : sizes.Component(slot, k);
  return g_geometry.EvalTextValue(&c, mode, value);
}

// The point of a size's first pick.
bool PointOf(CGeoRef slot, const CSizeLoop& sizes, int k, FPoint* out) {
  // Returns false and leaves `out` unset when the pick expands to no coordinates.
  const CGeoRef first = g_geometry.GetComponents(sizes.Component(slot, k), 1, 1);
  CExpansion x;
  g_geometry.Expand(first, x);
  if (!x.HasArrays()) return false;
  *out = x.First();
  return true;
}

}  // namespace

namespace {

using R = CommandRows::Row;

// The line attribute rows and the part file rows.
struct RowOf {
  // Wraps the bare row so that BindingOf can search these tables the way it searches the tool
  // tables.
  R row;
};
// Each row listed here also needs its case in LineAttributes, whose default does nothing; the
// check below does not see the switch.
constexpr RowOf kLineRows[] = {{R::kChangeColour},     {R::kCurrentLineType}, {R::kCurrentPenWidth},
                               {R::kChangeLineType},   {R::kChangePenWidth},  {R::kMarkingOn},
                               {R::kMarkingOff},       {R::kSymmetryFromPick}, {R::kSymmetryRemove},
                               {R::kMarkingCircles},   {R::kSymmetrySet}};
constexpr RowOf kPartFileRows[] = {{R::kPartRegister}, {R::kPartPaste}};

// Every row of the group is carried out by one of its tables.
constexpr bool EveryAttributeRowBound() {
  for (const CommandRows::CommandRow& r : CommandRows::kRows) {
    if (r.group != 6) continue;
    // Adds up the tables that hold the row: 0 means nobody carries it out, 2 that two tables claim
    // it. Either one stops the build.
    const int found = (BindingOf(r.row, PatternRows::kNotchRows) != nullptr) + (BindingOf(r.row, DimensionRows::kMarkRows) != nullptr) +
                      (BindingOf(r.row, SeamRows::kRows) != nullptr) + (BindingOf(r.row, kLineRows) != nullptr) +
                      (BindingOf(r.row, kPartFileRows) != nullptr);
    if (found != 1) return false;
  }
  return true;
}
static_assert(EveryAttributeRowBound());

}  // namespace

int16_t CAttributeGroup::RunGroup(CDesignController& c, int16_t first, int16_t second, CGeoRef* refs) {
  const CommandRows::CommandRow* named = NamedRow(c, 6, first, second);
  if (named == nullptr) return GroupResult::kDone;
  // Since each row stands in exactly one table, the order of these tests does not affect the
  // result. Whatever is left at the end belongs to the line attributes.
  if (const PatternToolRow* notch = BindingOf(named->row, PatternRows::kNotchRows)) {
    if (!Present(c, m_tools.pattern, "pattern tool")) return GroupResult::kDone;
    return ToolOutcome(notch->run(*m_tools.pattern, c, notch->mode, refs));
  }
  if (const DimensionToolRow* dimension = BindingOf(named->row, DimensionRows::kMarkRows)) {
    if (!Present(c, m_tools.dimension, "dimension tool")) return GroupResult::kDone;
    return ToolOutcome(dimension->run(*m_tools.dimension, c, dimension->mode, refs));
  }
  if (const SeamToolRow* seam = BindingOf(named->row, SeamRows::kRows)) {
    if (!Present(c, m_tools.piece, "piece tool")) return GroupResult::kDone;
    return ToolOutcome(SeamRows::Run(*seam, *m_tools.piece, c, refs));
  }
  if (BindingOf(named->row, kPartFileRows) != nullptr) return PartFiles(c, second, refs);
  return LineAttributes(c, named->row, refs);
}

int16_t CAttributeGroup::LineAttributes(CDesignController& c, CommandRows::Row row, CGeoRef* refs) {
  switch (row) {
    case R::kChangeColour: {
      CParRecord record(4);
      record.Read(12201);
      if (record.Word(2) != kExitOk) break;
      const int16_t colour = record.Word(0);
      ForEachPicked(c, refs, kUpdateAttributes, [&](CShape& shape, const CSizeLoop&, int) { shape.m_colour = colour; });
      break;
    }
    case R::kCurrentLineType: SetCurrentLineType(); break;
    case R::kCurrentPenWidth: {
      // Evaluated once from the first component, as the current width does not depend on the size.
      const int16_t width = static_cast<int16_t>(g_geometry.EvalTextValue(&c, 7, g_geometry.GetComponents(refs[0], 1, 1)));
      g_drawState.SetPenWidth(width);
      g_sysAttr.m_words[kWordPenWidth] = width;
      g_sysAttr.Save();
      break;
    }
    case R::kChangeLineType: {
      LineTypeChoice choice;
      // Read once before the loop, so one answer from the dialog serves all sizes.
      if (!ReadChoice(12215, &choice)) break;
      CSizeLoop sizes(c);
      for (int k = 0; k < sizes.Count(); ++k) {
        sizes.Enter(k);
        ChangeLineTypes(c, choice, sizes.Component(refs[0], k));
        sizes.Leave();
      }
      break;
    }
    case R::kChangePenWidth:
      ForEachPicked(c, refs, kUpdateAttributes, [&](CShape& shape, const CSizeLoop& sizes, int k) {
        // The second slot holds the widths; the value is evaluated anew for each shape, with the
        // size it belongs to.
        shape.m_penWidth = static_cast<int16_t>(TypedValue(c, refs[1], sizes, k, 7));
      });
      break;
    case R::kMarkingOn:
    case R::kMarkingOff:
      ForEachPicked(c, refs, kUpdateFlagWord, [&](CShape& shape, const CSizeLoop&, int) {
        if (row == R::kMarkingOn)
          shape.SetFlag(kFlagMarking);
        else
          shape.ClearFlag(kFlagMarking);
      });
      break;
    case R::kSymmetryFromPick: {
      CPatternData* data = nullptr;
      int32_t id = 0;
      g_geometry.GetTagPoint(g_geometry.GetComponents(refs[0], 1, 1), &data, &id);
      // Only the number is kept, so the same reference can be packed with any size later.
      c.m_symmetryRef = GetElementIdNumber(id);
      break;
    }
    case R::kSymmetryRemove: {
      CSizeLoop sizes(c);
      for (int k = 0; k < sizes.Count() && c.m_symmetryRef != 0; ++k) {
        const int32_t piece = sizes.Enter(k);
        const int32_t id = PackElementId(c.m_symmetryRef, piece, 0);
        CShape shape;
        // Only a reference point is deleted, together with what the cascade takes. A line stays in
        // the drawing and merely stops being the reference.
        if (ReadLiveShape(c, id, shape) && shape.GetType() == kTypePoint)
          c.DeleteElementCascade(c.IsCurrentPieceShown() ? c.GetPainter() : nullptr, id);
        sizes.Leave();
      }
      // Cleared after the loop, because the id in each size is built from this number.
      c.m_symmetryRef = 0;
      break;
    }
    case R::kMarkingCircles: {
      CSizeLoop sizes(c);
      for (int k = 0; k < sizes.Count(); ++k) {
        sizes.Enter(k);
        const float radius = TypedValue(c, refs[0], sizes, k, 6);
        const CGeoRef points = sizes.Component(refs[1], k);
        const uint16_t n = CGeometryEngine::GetComponentCount(points);
        for (uint16_t j = 1; j <= n; ++j) {
          CExpansion x;
          g_geometry.Expand(g_geometry.GetComponents(points, j, j), x);
          if (!x.HasArrays()) continue;
          const FPoint centre = x.First();
          CShape circle;
          c.ApplyCurrentLineStyle(circle);
          const float arc[5] = {centre.x, centre.y, radius, 0, 0};
          if (circle.SetGeometry(kTypeArc, arc, nullptr) != 0) continue;
          // The layer is looked up at the centre, so circles of one command can land on different
          // layers.
          const int32_t layer = c.GetModel()->FindLayerAtPoint(g_drawState.GetCurrentSize(), centre);
          const int32_t id = c.InsertElement(0, 0, PackElementId(layer, g_drawState.GetCurrentSize(), 0), circle);
          if (id <= 0) continue;
          // The flag is set after the insertion and reaches the model through the flag word update
          // below.
          circle.SetFlag(kFlagMarking);
          DrawWhenShown(c, circle, 0);
          c.UpdateElement(kUpdateFlagWord, id, circle);
        }
        sizes.Leave();
      }
      break;
    }
    case R::kSymmetrySet: return SetSymmetryReference(c, refs);
    default: break;
  }
  return GroupResult::kDone;
}

int16_t CAttributeGroup::SetSymmetryReference(CDesignController& c, CGeoRef* refs) {
  CParRecord record(8);
  record.Read(12806);
  if (record.Word(6) != kExitOk) return GroupResult::kDone;
  const int16_t firstChoice = record.Word(0), secondChoice = record.Word(2), mark = record.Word(4);
  // The second choice is tested first and wins when both are 1; it takes an existing element from
  // slot 2. The first choice alone draws a new line, and with neither a marked point is made in
  // each size.
  if (secondChoice == 1) {
    CPatternData* data = nullptr;
    int32_t id = 0;
    g_geometry.GetTagPoint(g_geometry.GetComponents(refs[2], 1, 1), &data, &id);
    c.m_symmetryRef = GetElementIdNumber(id);
  } else if (firstChoice == 1) {
    if (!Present(c, m_tools.draw, "draw tool")) return GroupResult::kDone;
    CGeoRef line;
    // A line through two points, from the points of slot 3.
    if (m_tools.draw->DrawLine(c, 1, refs + 3, &line) != 0) return GroupResult::kDone;
    // Into the command's sizes: a live command keeps no size list of its own.
    const CGeoRef made = AddComponentsForApplySizes(c, line);
    CPatternData* data = nullptr;
    int32_t id = 0;
    g_geometry.GetTagPoint(g_geometry.GetComponents(made, 1, 1), &data, &id);
    c.m_symmetryRef = GetElementIdNumber(id);
  } else {
    CSizeLoop sizes(c);
    // Only the id made in the first size is kept, since its number is what becomes the reference.
    // If no point was made there, the old reference stays.
    int32_t madeFirst = 0;
    for (int k = 0; k < sizes.Count(); ++k) {
      sizes.Enter(k);
      FPoint p;
      if (PointOf(refs[4], sizes, k, &p)) {
        CShape point;
        c.ApplyCurrentLineStyle(point);
        const float at[2] = {p.x, p.y};
        point.SetGeometry(kTypePoint, at, nullptr);
        // Mark 0 gives 20, which MirrorCounterparts spreads over three kinds; mark 2 gives 22, a
        // single kind.
        point.m_markKind = static_cast<int16_t>(kSymmetryMarkBoth + mark);
        const int32_t id = InsertInCurrentLayer(c, point);
        if (k == 0) madeFirst = id;
        if (id > 0) DrawWhenShown(c, point, 0);
      }
      sizes.Leave();
    }
    if (madeFirst > 0) c.m_symmetryRef = GetElementIdNumber(madeFirst);
  }
  return GroupResult::kDone;
}
