// Group 6, part files: picked elements of the base size registered as a part file
// (".pbu"), and a part file pasted into every size of the command, fitted into a box
// of two picked points or centred on one.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>

#include "base/Folders.h"
#include "base/ElementId.h"
#include "base/ElementKinds.h"
#include "base/ParFile.h"
#include "commands/CommandGroups.h"
#include "commands/DrawBlockData.h"
#include "commands/GroupSizes.h"
#include "control/DesignController.h"
#include "control/ParamBranches.h"
#include "draw/ShapeBlockFile.h"
#include "formula/PatternModel.h"
#include "formula/StepStack.h"
#include "pattern/PatternData.h"
#include "pattern/Shape.h"

namespace {

constexpr int16_t kCombineElements = 1;  // every shape an element of its own
constexpr char kPartFilter[] = "*.pbu|*.pbu||";

bool IsPartShapeType(int16_t type) {
  return type == kGeomPoint || type == kGeomLine || type == kGeomArc || type == kGeomSmoothCurve ||
         type == kGeomPolyline || type == kGeomText || type == kGeomSymbol;
}

// The paste's parameter record: combine mode, placement mode and the path.
struct PasteRecord {
  int16_t combine = 0;
  int16_t placement = 0;
  std::string path;
};

PasteRecord ReadPaste(int16_t second) {
  PasteRecord out;
  const bool two = second == 2;
  CParRecord record(two ? 260 : 280);
  record.Read(two ? 12702 : 12703);
  out.combine = record.Word(0);
  out.placement = two ? 0 : record.Word(2);
  const size_t at = two ? 2 : 22;
  const auto& bytes = record.Bytes();
  const auto end = std::find(bytes.begin() + static_cast<long>(at), bytes.end() - 2, uint8_t{0});
  out.path.assign(bytes.begin() + static_cast<long>(at), end);
  return out;
}

// The point of a component that is no empty reference.
bool PointOfComponent(CGeoRef c, FPoint* out) {
  if (c.GetKind() == 0) return false;
  CExpansion x;
  g_geometry.Expand(c, x);
  if (x.points == nullptr) return false;
  *out = x.First();
  return true;
}

// Moves (and for two points scales) the part by one size's picks; false when the
// picks are not a usable placement.
bool PlacePart(CShapeFile& part, CGeoRef picks, bool onePoint) {
  const uint16_t n = CGeometryEngine::GetComponentCount(picks);
  const CBoundBox bounds = part.GetBounds();
  FPoint centre;
  bounds.GetCenter(&centre);
  if (onePoint) {
    FPoint p;
    if (n != 1 || !PointOfComponent(g_geometry.GetComponents(picks, 1, 1), &p)) return false;
    part.MoveAll(centre, p);
    return true;
  }
  FPoint a, b;
  if (n < 2 || !PointOfComponent(g_geometry.GetComponents(picks, n - 1, n - 1), &a) ||
      !PointOfComponent(g_geometry.GetComponents(picks, n, n), &b))
    return false;
  const FPoint middle{(a.x + b.x) / 2, (a.y + b.y) / 2};
  part.MoveAll(centre, middle);
  // A part without width (or height) is scaled by its other extent alone.
  const float w = bounds.GetWidth(), h = bounds.GetHeight();
  const float sx = w > 0 ? std::abs(b.x - a.x) / w : 0, sy = h > 0 ? std::abs(b.y - a.y) / h : 0;
  const float factor = w > 0 && h > 0 ? std::min(sx, sy) : std::max(sx, sy);
  if (factor > 0) part.ScaleAll(factor, middle);
  return true;
}

// The part's shapes into the current size: each an element, or one composite.
// Shapes a composite cannot hold become elements of their own. The count inserted.
int InsertPart(CDesignController& c, const CShapeFile& part, int16_t combine) {
  int inserted = 0;
  CDrawBlockData block;
  for (int i = 0; i < part.GetSize(); ++i) {
    const CShape* shape = part.GetAt(i);
    if (shape == nullptr) continue;
    if (combine != kCombineElements && block.AppendShape(*shape)) continue;
    if (InsertInCurrentLayer(c, *shape) > 0) ++inserted;
  }
  if (block.Count() > 0) {
    CShape composite;
    if (block.MakeShape(composite)) {
      c.ApplyCurrentLineStyle(composite);
      if (InsertInCurrentLayer(c, composite) > 0) ++inserted;
    }
  }
  return inserted;
}

}  // namespace

int16_t CAttributeGroup::PartFiles(CDesignController& c, int16_t second, CGeoRef* refs) {
  if (second == 1) {
    if (!Present(c, m_tools.windows, "file dialog")) return GroupResult::kDone;
    char chosen[kPathBufferSize] = {};
    // New part names must be accepted: the dialog does not ask for an existing file.
    if (!m_tools.windows->ChooseFile(true, false, kPartFilter, g_folders.Path(CDataFolders::kPbu), chosen))
      return GroupResult::kDone;
    CShapeFile part;
    const int32_t master = c.GetPatternData() != nullptr ? c.GetPatternData()->GetMasterPiece() : 0;
    CIntArray ids;
    ElementsOfPicks(refs[0], ids);
    for (int i = 0; i < ids.GetSize(); ++i) {
      auto shape = std::make_unique<CShape>();
      if (c.GetElement(ids.GetAt(i), *shape) == 0) continue;
      if (IsPartShapeType(shape->GetType()) && GetElementIdPiece(ids.GetAt(i)) == master) part.Add(std::move(shape));
    }
    char path[kPathBufferSize] = {};
    BuildFilePath(chosen, "", ".pbu", path);
    if (path[0] != '\0') part.Save(path);
    return GroupResult::kDone;
  }
  if (second != 2 && second != 3) return GroupResult::kDone;
  const PasteRecord record = ReadPaste(second);
  const bool onePoint = second == 3 && record.placement != 0;
  const CGeoRef slot = onePoint ? refs[3] : (second == 2 ? refs[1] : refs[2]);
  int pasted = 0;
  {
    CSizeLoop sizes(c);
    for (int k = 0; k < sizes.Count(); ++k) {
      sizes.Enter(k);
      // Each size loads the file afresh, so one size's scaling never reaches the next.
      CShapeFile part;
      part.Load(record.path.c_str());
      if (part.GetSize() > 0) {
        if (!PlacePart(part, sizes.Component(slot, k), onePoint)) break;
        pasted += InsertPart(c, part, record.combine);
      }
      sizes.Leave();
    }
  }
  // Only a part that was placed goes into the style's history.
  if (pasted > 0) {
    const size_t cut = record.path.find_last_of("\\/");
    const std::string name = cut == std::string::npos ? record.path : record.path.substr(cut + 1);
    g_recordManager.AddPbuName(&c, name.c_str());
  }
  if (m_tools.windows != nullptr) m_tools.windows->RedrawView();
  return GroupResult::kDone;
}
