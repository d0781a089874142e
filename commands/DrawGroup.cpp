// Group 1: the draw tool's operation of the drawing row the parameters name; what it built is
// inserted into each size of the command and, with a symmetry reference set,
// mirrored about that size's own mirror line or point.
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
#include "tools/draw/DrawSizes.h"

namespace {

constexpr int16_t kMirrorBothAxes = 20, kMirrorHorizontal = 21, kMirrorVertical = 22;
constexpr int16_t kMirrorAboutLine = 3;  // CShape::Mirror about the line through two points
constexpr int16_t kScaleAnswered = 10221;  // slot 8's pool index once the scale dialog answered
constexpr char kPictureFilter[] = "BMP Files(*.bmp)|*.bmp|GIF Files(*.gif)|*.gif|JPEG Files(*.jpg)|*.jpg||";

using R = CommandRows::Row;
// The draw tool's operation of each drawing row, and its mode at the row's lowest
// second (the row's next seconds count on from it).
struct DrawRow {
  R row;
  DrawOperation op;
  int16_t mode;
};
constexpr DrawRow kDrawRows[] = {
    {R::kPolyline, DrawOperation::kMakePolyline, 0},       {R::kLine, DrawOperation::kMakeLineFromPoints, 1},
    {R::kCircle, DrawOperation::kDrawCircle, 1},           {R::kCurve, DrawOperation::kDrawCurve, 0},
    {R::kRectangle, DrawOperation::kDrawRectangle, 0},     {R::kParallel, DrawOperation::kDrawParallel, 1},
    {R::kPerpendicular, DrawOperation::kDrawPerpendicular, 0}, {R::kTangent, DrawOperation::kDrawTangent, 0},
    {R::kLengthLine, DrawOperation::kDrawLengthLine, 2},   {R::kAngleLine, DrawOperation::kDrawAngleLine, 0},
    {R::kDividingLines, DrawOperation::kDrawDividingLine, 0}, {R::kAngleBisector, DrawOperation::kDrawAngleBisector, 0},
    {R::kAreaFill, DrawOperation::kFillArea, 1},           {R::kPieceFill, DrawOperation::kFillPiece, 0},
    {R::kPicture, DrawOperation::kInsertPicture, 0},       {R::kRegionTransfer, DrawOperation::kPlaceScaled, 0},
    {R::kArcChain, DrawOperation::kDrawArcChain, 0},       {R::kSmartLine, DrawOperation::kDrawSmartLine, 0},
    {R::kTrapezoid, DrawOperation::kDrawTrapezoid, 0},     {R::kConnectingLines, DrawOperation::kDrawConnectingLines, 0},
    {R::kWaveLine, DrawOperation::kDrawWaveLine, 0},       {R::kTriangle, DrawOperation::kDrawTriangle, 0},
};
static_assert(BindsEveryRow(1, kDrawRows));

// The scale of a placement: the dialog's factor once it was answered. A record that
// cannot be read, or a factor of 0, would collapse the placement: 1.0 then.
float PlacementScale(const CGeoRef& answered) {
  if (answered.GetPoolIndex() != kScaleAnswered) return 1.0f;
  CParRecord record(6);
  if (!record.Read(kScaleAnswered)) return 1.0f;
  const float factor = record.Float(0);
  return factor != 0.0f ? factor : 1.0f;
}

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
  const DrawRow* bound = named != nullptr ? BindingOf(named->row, kDrawRows) : nullptr;
  if (bound == nullptr) return GroupResult::kDrawFailed;
  if (!Present(c, m_tools.draw, "draw tool")) return GroupResult::kDone;
  const DrawRow& row = *bound;
  if (const char* missing = m_tools.draw->Missing(row.op)) {
    c.Note(std::string("the draw tool's ") + missing + " is not available: nothing done");
    if (row.op == DrawOperation::kFillArea) m_tools.draw->ClearFillReference();
    return GroupResult::kDone;
  }
  CGeoRef result;
  ToolCall call;
  call.mode = static_cast<int16_t>(row.mode + (second - named->secondLow));
  call.refs = refs;
  call.result = &result;
  char path[kPathBufferSize] = {};
  float factor = 1.0f;
  if (row.op == DrawOperation::kMakePolyline) {
    call.single = refs[0];
  } else if (row.op == DrawOperation::kInsertPicture) {
    if (!Present(c, m_tools.windows, "file dialog")) return GroupResult::kDone;
    if (!m_tools.windows->ChooseFile(false, false, kPictureFilter, g_folders.Path(CDataFolders::kProgram), path))
      return GroupResult::kDrawFailed;
    call.text = path;
  } else if (row.op == DrawOperation::kPlaceScaled) {
    factor = PlacementScale(refs[8]);
    call.factor = &factor;
  }
  const int16_t code = m_tools.draw->Run(row.op, c, call);
  // The next fill starts without the reference this one kept.
  if (row.op == DrawOperation::kFillArea) m_tools.draw->ClearFillReference();
  if (code != 0) return GroupResult::kDrawFailed;
  // Fills, pictures and region copies are in the pattern already.
  if (row.op == DrawOperation::kFillArea || row.op == DrawOperation::kFillPiece ||
      row.op == DrawOperation::kInsertPicture || row.op == DrawOperation::kPlaceScaled)
    return GroupResult::kDone;
  // Component i goes into the command's i-th target size: the list the history
  // gave when replaying, else the sizes the command applies to now (a live command
  // has no list of its own, and would insert nothing).
  result = AddComponentsForApplySizes(c, result);
  if (c.m_symmetryRef != 0) MirrorAboutReference(c, result);
  return GroupResult::kDone;
}
