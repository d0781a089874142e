// The drawing surface and the library preview pane: what each kind of content draws.
#include "dialogs/library/PreviewPane.h"

#include <cstring>
#include <fstream>
#include <iterator>

#include "base/RecordLayout.h"
#include "base/SysAttr.h"
#include "pattern/LineDefinition.h"
#include "pattern/Shape.h"
#include "tools/text/MarkTool.h"

namespace {

// The element filter bit under which library items are drawn.
constexpr uint32_t kLibraryItemBit = 0x10000;
constexpr int16_t kLineStyleOwnDashes = 99;
constexpr int16_t kDrawPlain = 2;
constexpr int16_t kDrawPicture = 1;
// The biggest picture a pane reads for its paint.
constexpr std::streamoff kMostPictureBytes = 64 << 20;

// Reads a 16-bit value low byte first, at any alignment: bytes 0x34, 0x12 give 0x1234. Callers
// cast to int16_t where the sign matters.
uint16_t Word(const uint8_t* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }

}  // namespace

// Holds the global element filter in preview state for as long as the object lives. The old
// background and the bit's state are taken in the initialisers, before the body changes them.
CLibraryDrawState::CLibraryDrawState()
    : m_back(g_elementFilter.GetBackColor()), m_bitWasClear(!g_elementFilter.TestBits(kLibraryItemBit)) {
  g_elementFilter.SetBackColor(0);
  if (m_bitWasClear) g_elementFilter.SetBits(kLibraryItemBit, 1);
}

CLibraryDrawState::~CLibraryDrawState() {
  g_elementFilter.SetBackColor(m_back);
  // The bit is cleared only if the constructor set it, so a filter that already showed library
  // items keeps doing so.
  if (m_bitWasClear) g_elementFilter.SetBits(kLibraryItemBit, 0);
}

// Draws one horizontal line across the middle of the device rectangle in the given style. The
// record must hold kLineStyleSize bytes. A word of zero or less at offset 4 draws nothing, which
// covers a zeroed record.
void DrawLineStyleLine(CDevicePainter& painter, const DeviceRect& device, const uint8_t* record) {
  if (static_cast<int16_t>(Word(record + 4)) <= 0) return;
  const WorldRect world{-1, -1, 1, 1};
  painter.SetMapping(0, &device, &world);
  CShape shape;
  const float line[4] = {-1, 0, 1, 0};
  const int16_t count = 2;
  shape.SetGeometry(kGeomLine, line, &count);
  shape.m_colour = 2;
  shape.m_lineStyle = kLineStyleOwnDashes;
  std::memcpy(shape.m_styleData.Mutable(), record, CLibraryPreviewPane::kLineStyleSize);
  painter.DrawShape(&shape, kDrawPlain, nullptr);
}

// ---- drawing surface

BEGIN_MESSAGE_MAP(CPreviewEdit, CEdit)
  ON_WM_PAINT()
  ON_WM_ERASEBKGND()
  ON_WM_LBUTTONDOWN()
  ON_WM_LBUTTONDBLCLK()
  ON_WM_RBUTTONDOWN()
  ON_WM_MOUSEMOVE()
  ON_WM_SETFOCUS()
  ON_WM_CHAR()
  ON_WM_KEYDOWN()
END_MESSAGE_MAP()

void CPreviewEdit::OnPaint() {
  // CPaintDC also validates the update region; without it Windows would go on sending WM_PAINT.
  CPaintDC dc(this);
  Draw(&dc);
}

BOOL CPreviewEdit::OnEraseBkgnd(CDC*) { return TRUE; }  // Draw covers what it shows
// The mouse handlers do not pass the message on to CEdit, so a click starts no text selection.
void CPreviewEdit::OnLButtonDown(UINT flags, CPoint p) { OnClick(flags, p.x, p.y); }
void CPreviewEdit::OnLButtonDblClk(UINT flags, CPoint p) { OnDoubleClick(flags, p.x, p.y); }
void CPreviewEdit::OnRButtonDown(UINT flags, CPoint p) { OnRightClick(flags, p.x, p.y); }
void CPreviewEdit::OnMouseMove(UINT flags, CPoint p) { OnMove(flags, p.x, p.y); }
void CPreviewEdit::OnSetFocus(CWnd*) {}  // no caret: the surface is never typed into

// FrameRect draws a border one unit wide, so a second frame one unit further in makes it two wide.
void CPreviewEdit::DrawSelectionFrame(CDC* dc) {
  CRect r;
  GetClientRect(&r);
  CBrush red;
  red.CreateSolidBrush(RGB(255, 0, 0));
  dc->FrameRect(&r, &red);
  r.DeflateRect(1, 1);
  dc->FrameRect(&r, &red);
}

// ---- library preview pane

CLibraryPreviewPane::CLibraryPreviewPane()
    : m_painter(std::make_unique<CDevicePainter>()), m_systemSymbol(kSymbolBodySize, 0) {}

CLibraryPreviewPane::~CLibraryPreviewPane() = default;

// Empties the content of the current kind only; what was set for another kind stays. A picture has
// no stored content, since Draw reads it from m_path.
void CLibraryPreviewPane::ClearContent() {
  switch (m_kind) {
    case kUserSymbol: m_symbol.CopyFrom(CSymbolItem()); break;
    case kUserLineType: m_userLineType.Clear(); break;
    case kSystemSymbol: std::fill(m_systemSymbol.begin(), m_systemSymbol.end(), 0); break;
    case kSystemLineStyle: std::memset(m_lineStyle, 0, sizeof m_lineStyle); break;
    default: break;
  }
}

// The body must hold kSymbolBodySize bytes. The call is ignored unless the pane's kind is already
// kSystemSymbol, so the kind has to be set first.
void CLibraryPreviewPane::SetSymbolBody(const uint8_t* body) {
  if (m_kind == kSystemSymbol) std::memcpy(m_systemSymbol.data(), body, kSymbolBodySize);
}

void CLibraryPreviewPane::SetLineStyle(const uint8_t* record) {
  if (m_kind == kSystemLineStyle) std::memcpy(m_lineStyle, record, kLineStyleSize);
}

// Loads the two system kinds from m_path into the records Draw uses. Other kinds are left as they
// are.
void CLibraryPreviewPane::LoadContent() {
  if (m_kind == kSystemSymbol) {
    CSymbolItem item;
    item.SetName(m_path);
    if (item.LoadSymbolLibrary(CSymbolItem::kKindSystem) != 0) return;  // the body stays as it was
    std::vector<uint8_t> body = SymbolElementRecord(item, 1.0f, FPoint{1, 0});
    std::memcpy(m_systemSymbol.data(), body.data(), kSymbolBodySize);
  } else if (m_kind == kSystemLineStyle) {
    ReadLineDefinition(m_path, m_lineStyle);  // zeroed when it cannot be read
  }
}

// Reports the pane's path to the owner and marks the pane as selected. A pane without a path, or
// with an owner kind outside the range, does not react. If the parent is not a CLibraryPaneOwner,
// the pane is still marked.
void CLibraryPreviewPane::OnClick(UINT, int, int) {
  if (m_path.IsEmpty()) return;
  if (m_ownerKind < kOwnerSymbolLibrary || m_ownerKind > kOwnerFillStyle) return;
  if (auto* owner = dynamic_cast<CLibraryPaneOwner*>(GetParent())) {
    owner->SetChosenPath(m_path);
    owner->SelectPane(this);
  }
  // Set after SelectPane, so the pane ends up selected whatever the owner did to its mark there.
  m_selected = 1;
}

// Every kind shares one frame: set up the painter, fill black, draw, undo. The cases therefore
// leave with break and not return, or the painter would keep a DC that is about to go. A pane of
// kind kNothing paints nothing at all.
void CLibraryPreviewPane::Draw(CDC* dc) {
  if (m_kind == kNothing) return;
  CLibraryDrawState state;
  CDevicePainter& painter = *m_painter;
  painter.m_window = this;
  painter.AttachDC(dc);
  CRect client;
  GetClientRect(&client);
  dc->FillSolidRect(&client, RGB(0, 0, 0));
  // The inset keeps the drawing away from the edge, where the selection frame goes.
  const DeviceRect device{client.left + kInset, client.top + kInset, client.right - kInset, client.bottom - kInset};
  const int32_t colour = painter.GetCurrentColour();

  switch (m_kind) {
    case kUserSymbol: {
      if (m_symbol.m_count <= 0) break;
      CBoundBox b = m_symbol.GetBounds();
      const WorldRect world{b.xmin, b.ymin, b.xmax, b.ymax};
      painter.SetMapping(0, &device, &world);
      painter.SetCurrentColour(2);
      m_symbol.Draw(painter);
      painter.SetCurrentColour(3);
      painter.SetMarkKind(0);
      // The attributes place the origin in half steps of the box: 0 is the low edge, 1 the middle,
      // 2 the high edge. With xmin 10, xmax 30 and attribute 1 it lies at 10 + 1 * 20 / 2 = 20.
      const float origin[2] = {b.xmin + m_symbol.m_attributes[0] * (b.xmax - b.xmin) / 2,
                               b.ymin + m_symbol.m_attributes[1] * (b.ymax - b.ymin) / 2};
      painter.DrawSymbolMark(origin, nullptr);
      break;
    }
    case kUserLineType: {
      if (m_userLineType.GetPrimitiveCount() <= 0) break;
      float box[4];
      m_userLineType.GetMotifBounds(box);
      const WorldRect world{box[0], box[1], box[2], box[3]};
      painter.SetMapping(0, &device, &world);
      // Stepped along its own extent: drawn along no path it would show nothing.
      const float path[4] = {box[0], 0, box[2], 0};
      const int16_t two = 2;
      m_userLineType.SetPath(2, path, &two);
      painter.SetCurrentColour(2);
      m_userLineType.Draw(painter);
      painter.SetCurrentColour(3);
      break;
    }
    case kSystemSymbol: {
      // A zeroed body has count 0, so after ClearContent only the black ground is shown.
      if (static_cast<int16_t>(Word(m_systemSymbol.data() + SymbolRec::kCount)) <= 0) break;
      const WorldRect world{-1, -1, 1, 1};
      painter.SetMapping(0, &device, &world);
      CShape shape;
      const float at[2] = {0, 0};
      shape.SetGeometry(kGeomSymbol, at, m_systemSymbol.data());
      shape.m_colour = 2;
      painter.DrawShape(&shape, kDrawPlain, nullptr);
      painter.SetCurrentColour(3);
      painter.SetMarkKind(0);
      painter.DrawSymbolMark(at, nullptr);
      break;
    }
    case kSystemLineStyle: DrawLineStyleLine(painter, device, m_lineStyle); break;
    case kPicture: {
      // Opened at its end, so that tellg gives the size before anything is allocated; seekg then
      // returns to the start for the read.
      std::ifstream in(m_path.GetString(), std::ios::binary | std::ios::ate);
      if (!in) break;
      const std::streamoff size = in.tellg();
      if (size < 0 || size > kMostPictureBytes) break;
      // The picture block is a 4-byte length followed by the file's bytes: a file of 1000 bytes
      // makes a block of 1004.
      std::vector<uint8_t> block(static_cast<size_t>(size) + 4);
      const uint32_t n = static_cast<uint32_t>(size);
      std::memcpy(block.data(), &n, 4);
      in.seekg(0);
      in.read(reinterpret_cast<char*>(block.data() + 4), size);
      // The frame fills the whole 30 by 30 world, so the picture covers the inset area whatever
      // its own size.
      const WorldRect world{0, 0, 30, 30};
      painter.SetMapping(0, &device, &world);
      CShape shape;
      const float frame[6] = {0, 0, 30, 30, 30, 0};
      shape.SetGeometry(kGeomPicture, frame, block.data());
      painter.DrawShape(&shape, kDrawPicture, nullptr);
      break;
    }
    default: break;
  }

  // The painter is kept between paints, so the colour changed by the cases is put back.
  painter.SetCurrentColour(colour);
  // The paint context goes with the paint: the painter lets go of it now.
  dc->SelectStockObject(BLACK_PEN);
  painter.AttachDC(nullptr);
  // Comes last so that the frame lies over the content, and it needs only the DC, not the painter.
  if (m_selected) DrawSelectionFrame(dc);
}
