// Group 1: the draw tool's operation of the drawing row the parameters name; what it built is
// inserted into each size of the command and, with a symmetry reference set,
// mirrored about that size's own mirror line or point.
#include <cstdlib>
#include <string>

#include "base/ElementId.h"
#include "base/ElementKinds.h"
#include "base/Folders.h"
#include "base/ParFile.h"
#include "commands/CommandGroups.h"
#include "commands/GroupSizes.h"
#include "control/CommandRows.h"
#include "control/DesignController.h"
#include "control/ParamBranches.h"
#include "formula/PatternModel.h"
#include "pattern/Shape.h"
#include "tools/draw/DrawRows.h"
#include "tools/draw/DrawSizes.h"

namespace {

constexpr int16_t kMirrorBothAxes = 20, kMirrorHorizontal = 21, kMirrorVertical = 22;
constexpr int16_t kMirrorAboutLine = 3;  // CShape::Mirror about the line through two points
constexpr int16_t kScaleAnswered = 10221;  // slot 8's pool index once the scale dialog answered
constexpr char kPictureFilter[] = "BMP Files(*.bmp)|*.bmp|GIF Files(*.gif)|*.gif|JPEG Files(*.jpg)|*.jpg||";

static_assert(BindsEveryRow(1, DrawRows::kRows));

}  // namespace

float PlacementScale(const CGeoRef& answered) {
  // A recorded run keeps the factor as a text: the first size's, in the run of its
  // record's texts.
  CGeoRef first = answered;
  for (int depth = 0; depth < 3 && first.kind != kGeomText && first.kind != kRefEmpty; ++depth)
    first = g_geometry.GetComponents(first, 1, 1);
  if (first.kind == kGeomText) {
    char text[256] = {};
    int16_t length = 0;
    g_geometry.GetText(first, text, &length);
    char* end = nullptr;
    const float value = length > 0 ? std::strtof(text, &end) : 0.0f;
    return end != nullptr && end != text && value > 0 ? value : 1.0f;
  }
  if (answered.kind != kRefEmpty || answered.GetPoolIndex() != kScaleAnswered) return 1.0f;
  CParRecord record(6);
  if (!record.Read(kScaleAnswered)) return 1.0f;
  const float factor = record.Float(0);
  return factor != 0.0f ? factor : 1.0f;
}

namespace {

// A mirrored copy of the element inserted beside it in the current size.
void InsertMirrored(CDesignController& c, int32_t id, const FPoint& a, const FPoint& b, CShape* mirrored = nullptr) {
  CShape copy;
  if (!ReadLiveShape(c, id, copy)) return;
  copy.Mirror(kMirrorAboutLine, a, b);
  if (mirrored != nullptr) mirrored->CopyFrom(copy);
  const int32_t layer = c.GetModel()->GetElementLayer(id);
  const int32_t made = c.InsertElement(GetElementIdNumber(id), 0, PackElementId(layer, GetElementIdPiece(id), 0), copy);
  if (made > 0) DrawWhenShown(c, copy, 0);
}

// Inserts a shape (already mirrored) as a copy of element `id`.
void InsertShapeFor(CDesignController& c, int32_t id, CShape& shape) {
  const int32_t layer = c.GetModel()->GetElementLayer(id);
  const int32_t made = c.InsertElement(GetElementIdNumber(id), 0, PackElementId(layer, GetElementIdPiece(id), 0), shape);
  if (made > 0) DrawWhenShown(c, shape, 0);
}

void MirrorAboutReference(CDesignController& c, CGeoRef result) {
  CSizeLoop sizes(c);
  for (int k = 0; k < sizes.Count(); ++k) {
    const int32_t piece = sizes.Enter(k);
    CShape axis;
    if (!ReadLiveShape(c, PackElementId(c.m_symmetryRef, piece, 0), axis)) continue;
    CIntArray ids;
    ElementsOfPicks(sizes.Component(result, k), ids);
    float p[4] = {};
    const int16_t type = axis.GetType();
    if (type == kGeomLine || type == kGeomSmoothCurve) {
      axis.GetPoints(p);
      for (int i = 0; i < ids.GetSize(); ++i) InsertMirrored(c, ids.GetAt(i), {p[0], p[1]}, {p[2], p[3]});
    } else if (type == kGeomPoint && axis.m_markKind >= kMirrorBothAxes && axis.m_markKind <= kMirrorVertical) {
      axis.GetPoints(p);
      const FPoint at{p[0], p[1]}, right{p[0] + 10, p[1]}, up{p[0], p[1] + 10};
      const int16_t mark = axis.m_markKind;
      for (int i = 0; i < ids.GetSize(); ++i) {
        const int32_t id = ids.GetAt(i);
        if (mark != kMirrorVertical) InsertMirrored(c, id, at, right);
        if (mark == kMirrorHorizontal) continue;
        CShape vertical;
        InsertMirrored(c, id, at, up, &vertical);
        if (mark == kMirrorBothAxes && vertical.GetType() > 0) {
          // Mirrored about both axes: the point-symmetric copy.
          vertical.Mirror(kMirrorAboutLine, at, right);
          InsertShapeFor(c, id, vertical);
        }
      }
    } else {
      continue;
    }
    sizes.Leave();
  }
}

}  // namespace

int16_t CDrawGroup::RunGroup(CDesignController& c, int16_t first, int16_t second, CGeoRef* refs) {
  const CommandRows::CommandRow* named = CommandRows::FindRow(1, first, second);
  const DrawToolRow* row = named != nullptr ? BindingOf(named->row, DrawRows::kRows) : nullptr;
  if (row == nullptr) return GroupResult::kDrawFailed;
  if (!Present(c, m_tools.draw, "draw tool")) return GroupResult::kDone;
  CDrawTool& tool = *m_tools.draw;
  CGeoRef result;
  DrawRowCall call;
  call.mode = static_cast<int16_t>(row->mode + (second - named->secondLow));
  call.refs = refs;
  call.result = &result;
  char path[kPathBufferSize] = {};
  float factor = 1.0f;
  if (named->row == CommandRows::Row::kPicture) {
    if (!Present(c, m_tools.windows, "file dialog")) return GroupResult::kDone;
    if (!m_tools.windows->ChooseFile(false, false, kPictureFilter, g_folders.Path(CDataFolders::kProgram), path))
      return GroupResult::kDrawFailed;
    call.path = path;
  } else if (named->row == CommandRows::Row::kRegionTransfer) {
    factor = PlacementScale(refs[8]);
    call.factor = &factor;
  }
  const int16_t code = row->run(tool, c, call);
  // The next fill starts without the reference this one kept.
  if (named->row == CommandRows::Row::kAreaFill) tool.m_remembered = CGeoRef{};
  if (code != 0) return GroupResult::kDrawFailed;
  if (!row->handsBack) return GroupResult::kDone;
  // Component i goes into the command's i-th target size: the list the history
  // gave when replaying, else the sizes the command applies to now (a live command
  // has no list of its own, and would insert nothing).
  result = AddComponentsForApplySizes(c, result);
  if (c.m_symmetryRef != 0) MirrorAboutReference(c, result);
  return GroupResult::kDone;
}
