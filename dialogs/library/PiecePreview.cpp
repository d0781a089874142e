// The piece preview; see PiecePreview.h.
#include "dialogs/library/PiecePreview.h"

#include <cstring>

#include "base/SysAttr.h"
#include "draw/DevicePainter.h"
#include "pattern/PatternBounds.h"
#include "pattern/PatternData.h"
#include "pattern/Shape.h"

namespace {

constexpr int16_t kDrawPlain = 2;
// Every type bit set, so the studio's own filter hides nothing in the preview.
constexpr uint32_t kAllTypes = 0xFFFFFFFFu;

}  // namespace

BEGIN_MESSAGE_MAP(CPiecePreview, CLabelStatic)
  ON_WM_PAINT()
END_MESSAGE_MAP()

CPiecePreview::CPiecePreview() : m_painter(std::make_unique<CDevicePainter>()) {}

CPiecePreview::~CPiecePreview() = default;

// The pattern is only pointed to, not owned, so it must stay alive as long as the preview may
// paint it. Without a window yet, nothing is invalidated and the first paint picks the state up.
void CPiecePreview::SetPattern(CPatternData* pattern) {
  m_pattern = pattern;
  m_previewMode = kModePattern;
  if (m_hWnd) InvalidateRect(nullptr, TRUE);
}

void CPiecePreview::SetWorldBox(const float box[4]) {
  std::memcpy(m_worldBox, box, sizeof m_worldBox);
  m_previewMode = kModeElement;
  if (m_hWnd) InvalidateRect(nullptr, TRUE);
}

// The copy leaves the caller free to change or delete its group. The mode is not changed, so the
// groups appear only in the group mode.
void CPiecePreview::AddShapeGroup(const CShapeGroup& group) {
  auto copy = std::make_unique<CShapeGroup>();
  copy->CopyFrom(group);
  m_groups.Add(std::move(copy));
  if (m_hWnd) InvalidateRect(nullptr, TRUE);
}

void CPiecePreview::ClearShapeGroups() {
  m_groups.DeleteAll();
  if (m_hWnd) InvalidateRect(nullptr, TRUE);
}

// Chooses a world box by mode, maps it onto the client area and draws. The element filter is
// shared with the rest of the studio, so its background must be put back on every way out of this
// method.
void CPiecePreview::OnPaint() {
  CPaintDC dc(this);
  // Drawn as on a dark view; the studio's background colour is back after.
  const uint32_t back = g_elementFilter.GetBackColor();
  g_elementFilter.SetBackColor(0);
  CDevicePainter& painter = *m_painter;
  painter.m_window = this;
  painter.AttachDC(&dc);
  CRect client;
  GetClientRect(&client);
  dc.FillSolidRect(&client, RGB(0, 0, 0));

  CBoundBox box;
  if (m_previewMode == kModeElement) {
    box = CBoundBox(m_worldBox[0], m_worldBox[1], m_worldBox[2], m_worldBox[3]);
  } else if (m_previewMode == kModePattern) {
    if (m_pattern != nullptr) GetPatternBounds(&box, m_pattern, 0, nullptr);
  } else {
    box = m_groups.GetBoundingBox();
  }
  // The box of mode 'X' is taken exactly as given. In the others a 20 by 10 drawing gets a 30 by
  // 20 window, 5 on each side.
  if (m_previewMode != kModeElement && !box.IsEmpty()) {
    box.xmin -= kMargin, box.ymin -= kMargin, box.xmax += kMargin, box.ymax += kMargin;
  }
  m_shown = box;
  // Nothing to show (no groups, no pattern): the black ground alone.
  if (!box.IsEmpty()) {
    const DeviceRect device{client.left, client.top, client.right, client.bottom};
    const WorldRect world{box.xmin, box.ymin, box.xmax, box.ymax};
    painter.SetMapping(0, &device, &world);
    if (m_previewMode == kModeElement || m_previewMode == kModePattern) DrawPattern();
    else DrawGroups();
  }
  dc.SelectStockObject(BLACK_PEN);
  // The painter outlives this paint but dc does not, so it must not keep the pointer.
  painter.AttachDC(nullptr);
  g_elementFilter.SetBackColor(back);
}

// The null test comes before SaveMask, so that leaving early needs no RestoreMask; any later
// return would.
void CPiecePreview::DrawPattern() {
  if (m_pattern == nullptr) return;
  CDevicePainter& painter = *m_painter;
  g_elementFilter.SaveMask();
  g_elementFilter.SetMask(kAllTypes);
  painter.SetPattern(m_pattern, nullptr);
  const CPieceTable& pieces = m_pattern->GetPieceTable();
  const int16_t size = painter.GetCurrentSize();
  for (int i = 1; i <= pieces.GetShownPieceCount(); ++i) {  // shown positions count from 1
    const int id = pieces.GetShownPieceId(i);
    // Mode 'c' draws listed ids only, so an empty list draws no piece.
    if (m_previewMode == kModePattern && m_pieceIds.Find(id) < 0) continue;
    if (m_previewMode == kModeElement && id != m_pattern->GetMasterPiece()) continue;
    if (!pieces.IsPieceChecked(id)) continue;
    CShapeRefList elements;
    m_pattern->GetPieceElements(id, elements);
    // The painter's current size is borrowed here to carry the piece id, and is restored after the
    // loop.
    painter.SetCurrentSize(static_cast<int16_t>(id));  // each piece in its own colour
    for (int k = 0; k < elements.GetSize(); ++k) painter.DrawElements(elements.GetAt(k), 0, m_pattern);
  }
  painter.SetCurrentSize(size);
  if (m_previewMode == kModeElement && m_element.kind != kRefEmpty) {
    // The reference's components drawn as the shapes they make.
    const uint16_t n = CGeometryEngine::GetComponentCount(m_element);
    for (uint16_t k = 1; k <= n; ++k) {
      CShape shape;
      // A component that yields no shape is passed over and the rest are still drawn.
      if (g_geometry.StoreIntoShape(g_geometry.GetComponents(m_element, k, k), shape) != 0) continue;
      shape.m_colour = 2;
      painter.DrawShape(&shape, kDrawPlain, m_pattern);
    }
  }
  g_elementFilter.RestoreMask();
}

void CPiecePreview::DrawGroups() {
  CDevicePainter& painter = *m_painter;
  for (int g = 0; g < m_groups.GetSize(); ++g) {
    const CShapeGroup* group = m_groups.GetAt(g);
    // Runs from the last shape to the first, so shape 0 is painted last and lies on top.
    for (int k = group->GetShapeCount() - 1; k >= 0; --k) {
      CShape shape;
      if (group->GetShapeCopy(k, shape) == 0) painter.DrawShape(&shape, kDrawPlain, nullptr);
    }
  }
}
