// The device painter: construction, binding to windows and contexts, the palette, the
// style and pens of one shape, and the operations the pattern code draws through.
#include "draw/DevicePainter.h"

#include <algorithm>
#include <cstring>

#include "base/Folders.h"
#include "base/SegmentFrame.h"
#include "base/SysAttr.h"
#include "draw/FlattenLineStyles.h"
#include "draw/LineStyleSet.h"
#include "draw/PainterScopes.h"
#include "geometry/GeometryEngine.h"
#include "pattern/PatternData.h"
#include "pattern/PieceElement.h"
#include "pattern/Shape.h"
#include "platform/gdi/DC.h"
#include "platform/gdi/GdiPlus.h"
#include "platform/ui/Wnd.h"

namespace {
// Index 1 is black and 2 white among the fixed palette colours.
constexpr int16_t kIndexBlack = 1, kIndexWhite = 2, kIndexRed = 3;
// Tested in normal, size-colour and kind-colour drawing; the cut line, contrast, erase and
// fixed-index modes ignore it.
constexpr uint32_t kFlagHighlight = 0x8000;  // a shape drawn red in its own colour modes
constexpr int16_t kWordKindColours = 7;

// The system attribute word holding the colour a shape takes by its kind.
int16_t KindColourWord(const CShape& shape) {
  // Piece information is recognised by its type before the filter bit is asked for; any bit
  // without a case of its own takes word 653.
  if (shape.GetType() == kGeomPieceInfo) return 643;
  switch (GetElementFilterBit(shape.GetType(), shape.GetLinkKind())) {
    case 0x800: return 645;
    case 0x1000: return 647;
    case 0x4000: return 649;
    case 0x8000: return 651;
    case 0x10000: return 655;
    case 0x20000: return 657;
    case 0x80000: return 659;
    default: return 653;
  }
}
}  // namespace

// ---- the part tally and the preparation bracket

int16_t CPartTally::Result() const {
  // One partly inside part decides the result. Without one, a single inside part is enough:
  // results 0 and 2 give 0. An empty tally, or one given only negative results, answers outside.
  if (m_partly) return kClassPartly;
  if (!m_inside) return kClassOutside;
  return kClassInside;
}

// Opens the style of one shape for as long as the bracket lives. If a style is already prepared,
// or the mode asks for the caller's, it returns before m_open is set and the destructor undoes
// nothing, so nested drawing goes on with the outer style.
CStyleBracket::CStyleBracket(CDevicePainter& painter, const CShape* shape, int16_t mode) : m_painter(painter) {
  if (painter.m_stylePrepared != 0 || mode == kDrawPrepared) {
    // The caller's pen draws, not the one the last shape left.
    if (painter.m_stylePrepared == 0) painter.PutBackHeldPen();
    return;
  }
  // The painter's pens and graphics are moved aside first because PrepareShapeStyle assigns new
  // ones to the same members, which would destroy the old ones, possibly while still selected.
  m_keptPen = std::move(painter.m_gdiPen);
  m_keptPlusPen = std::move(painter.m_plusPen);
  m_keptGraphics = std::move(painter.m_graphics);
  // A null shape prepares nothing: the pen stays null, nothing is selected below, and the
  // destructor only moves the kept objects back.
  painter.PrepareShapeStyle(shape, mode);
  m_open = true;
  ++painter.m_openBrackets;
  CDC* dc = painter.m_dc;
  if (dc != nullptr && painter.m_gdiPen != nullptr) {
    CDevicePainter::HeldPen& held = painter.m_heldPen;
    if (held.held && held.dc == dc) {
      // The last shape's pen is still selected: what it replaced is this shape's to
      // put back, and the pen changes only when the style has.
      held.held = false;
      // The original pen is handed from shape to shape. If A replaced P, B takes over P here
      // rather than A's pen, so P is what finally returns to the context.
      m_oldPen = held.oldPen;
      m_oldBkMode = held.oldBkMode;
      // Handles are compared because a matching style reuses the spare pen, which is then the very
      // pen still selected.
      if (dc->GetCurrentPenHandle() != painter.m_gdiPen->m_hObject) dc->SelectObject(painter.m_gdiPen.get());
      if (dc->GetBkMode() != TRANSPARENT) dc->SetBkMode(TRANSPARENT);
    } else {
      painter.PutBackHeldPen();
      m_oldPen = dc->SelectObject(painter.m_gdiPen.get());
      m_oldBkMode = dc->SetBkMode(TRANSPARENT);
    }
    m_selected = true;
  }
}

CStyleBracket::~CStyleBracket() {
  if (!m_open) return;
  // The shape's pens wait as the spare ones, or stay the painter's when there were
  // none before; otherwise they go now.
  const bool toSpare = m_keptPen != nullptr && m_keptPlusPen != nullptr && m_painter.m_gdiPen != nullptr &&
                       m_painter.m_plusPen != nullptr;
  // Tells whether the pen object survives this destructor, as a spare or as the painter's own.
  // Otherwise the move of m_keptPen below destroys it, so it must not stay selected.
  const bool penStays = toSpare || m_keptPen == nullptr;
  if (m_selected) {
    CDC* dc = m_painter.m_dc;
    const CPen* pen = m_painter.m_gdiPen.get();
    // Only the outermost shape's pen is held: an enclosing drawing (a block's member,
    // a mark under a prepared pen) goes on with its own.
    if (m_painter.m_chainDepth > 0 && m_painter.m_openBrackets == 1 && !m_painter.m_markPenSelected && penStays &&
        pen != nullptr && pen->m_hObject != nullptr && dc->GetCurrentPenHandle() == pen->m_hObject) {
      // Nothing is restored on the device yet; what has to be put back is noted for the next
      // bracket or for PutBackHeldPen.
      m_painter.m_heldPen = CDevicePainter::HeldPen{dc, m_oldPen, m_oldBkMode, true};
    } else {
      if (m_oldPen != nullptr) dc->SelectObject(m_oldPen);
      dc->SetBkMode(m_oldBkMode);
    }
  }
  if (toSpare) {
    // The shape's pens, no longer selected, wait for the next shape of their kind.
    auto& spare = m_painter.m_sparePens;
    spare.rgb = m_painter.m_penRgb;
    spare.width = m_painter.m_penMadeWidth;
    spare.gdi = std::move(m_painter.m_gdiPen);
    spare.plus = std::move(m_painter.m_plusPen);
  }
  // On a fresh painter nothing was kept, so the first shape's pens stay as the painter's own. The
  // second shape's bracket sets those aside, and its pens become the first spares.
  if (m_keptPen != nullptr) m_painter.m_gdiPen = std::move(m_keptPen);
  if (m_keptPlusPen != nullptr) m_painter.m_plusPen = std::move(m_keptPlusPen);
  if (m_keptGraphics != nullptr) {
    // The shape's graphics is saved before the kept one overwrites it; PrepareShapeStyle takes it
    // up again if the next shape draws on the same context.
    if (m_painter.m_graphics != nullptr) m_painter.m_spareGraphics = std::move(m_painter.m_graphics);
    m_painter.m_graphics = std::move(m_keptGraphics);
  }
  m_painter.m_stylePrepared = 0;
  --m_painter.m_openBrackets;
}

// Ends the loan of a held pen; calling it with none held does nothing. It uses the context stored
// with the pen, so it has to run while that context still exists, which is why each change of
// device calls it first.
void CDevicePainter::PutBackHeldPen() {
  if (!m_heldPen.held) return;
  m_heldPen.held = false;
  if (m_heldPen.oldPen != nullptr) m_heldPen.dc->SelectObject(m_heldPen.oldPen);
  m_heldPen.dc->SetBkMode(m_heldPen.oldBkMode);
}

// ---- construction and binding

CDevicePainter::CDevicePainter() : CDevicePainter(g_geometry) {}

CDevicePainter::CDevicePainter(CGeometryEngine& engine) : m_engine(&engine) {
  m_currentSize = 1;
  char folder[260] = {};
  GetProgramFolder(folder);
  // A folder without the stroke fonts leaves them closed; texts then take the
  // outline and glyph renderings.
  if (folder[0] != 0) ReadStrokeGlyph(&m_fontA, &m_fontD, 0, 0, folder, nullptr, 0, nullptr);
}

// Gathered chords are drawn and the held pen is put back while the pens and the context still
// exist. The context is not owned, so a caller that destroys it earlier must detach it from the
// painter first.
CDevicePainter::~CDevicePainter() {
  FlushChains();
  PutBackHeldPen();
  ReadStrokeGlyph(&m_fontA, &m_fontD, -1, 0, nullptr, nullptr, 0, nullptr);
  m_recorded.Clear();
  // Members are destroyed after this body, so a pen of ours that is still selected is swapped for
  // a stock one beforehand.
  if (m_dc != nullptr && m_gdiPen != nullptr && m_dc->GetCurrentPen() == m_gdiPen.get())
    m_dc->SelectStockObject(BLACK_PEN);
}

// Pending chords and the held pen belong to the old context and are settled before m_dc changes.
// The returned graphics stays owned by the painter and is null without a context. DetachWindow
// releases the context obtained here.
Gdiplus::Graphics* CDevicePainter::AttachWindow(CWnd* window) {
  FlushChains();
  PutBackHeldPen();
  m_window = window;
  m_dc = window != nullptr ? window->GetDC() : nullptr;
  m_graphics.reset();
  if (m_dc != nullptr) m_graphics = std::make_unique<Gdiplus::Graphics>(m_dc->GetSafeHdc());
  return m_graphics.get();
}

// m_window is left set, so InvalidateDeviceRect still reaches the window after detaching. With a
// null window the context is dropped without being released.
void CDevicePainter::DetachWindow(CWnd* window) {
  FlushChains();
  PutBackHeldPen();
  if (window != nullptr && m_dc != nullptr) window->ReleaseDC(m_dc);
  m_graphics.reset();
  m_dc = nullptr;
}

// Binds a context the caller keeps owning; null unbinds it. m_window does not change.
void CDevicePainter::AttachDC(CDC* dc) {
  FlushChains();
  PutBackHeldPen();
  m_dc = dc;
  m_graphics.reset();
  if (dc != nullptr) m_graphics = std::make_unique<Gdiplus::Graphics>(dc->GetSafeHdc());
}

void CDevicePainter::GetViewWindow(float window[4]) const {
  const WorldRect& w = GetWorldWindow();
  window[0] = w.x0;
  window[1] = w.y0;
  window[2] = w.x1;
  window[3] = w.y1;
}

void CDevicePainter::ViewToWorld(int deviceX, int deviceY, float* x, float* y) const {
  int32_t dx = deviceX, dy = deviceY;
  // Code 2 converts device to world and code 1, used in WorldToView, world to device; both take
  // all four values by pointer, hence the local copies.
  Convert(2, x, y, &dx, &dy);
}

void CDevicePainter::WorldToView(float x, float y, int* deviceX, int* deviceY) const {
  int32_t dx = 0, dy = 0;
  Convert(1, &x, &y, &dx, &dy);
  *deviceX = dx;
  *deviceY = dy;
}

void CDevicePainter::SetViewMapping(const int deviceRect[4], const float worldBox[4]) {
  const DeviceRect d{deviceRect[0], deviceRect[1], deviceRect[2], deviceRect[3]};
  const WorldRect w{worldBox[0], worldBox[1], worldBox[2], worldBox[3]};
  SetMapping(0, &d, &w);
}

// The rectangle is left, top, right, bottom in pixels, and null means the whole client area. A
// painter that was never given a window does nothing.
void CDevicePainter::InvalidateDeviceRect(const int* rect) {
  if (m_window == nullptr) return;
  if (rect == nullptr) {
    m_window->Invalidate(TRUE);
    return;
  }
  RECT r{rect[0], rect[1], rect[2], rect[3]};
  m_window->InvalidateRect(&r, TRUE);
}

// Replaces the whole palette; null colours or a count of zero or less leave it empty.
void CDevicePainter::SetPalette(const uint32_t* colours, int16_t count) {
  m_palette.clear();
  if (colours != nullptr && count > 0) m_palette.assign(colours, colours + count);
}

void CDevicePainter::SetPattern(CPatternData* pattern, const uint32_t* colours50) {
  m_pattern = pattern;
  // The first 50 entries exist even without a pattern or colours. When given, colours50 must hold
  // 50 values.
  std::vector<uint32_t> palette(50, 0);
  if (colours50 != nullptr) std::copy(colours50, colours50 + 50, palette.begin());
  const uint32_t back = g_elementFilter.GetBackColor();
  if (pattern != nullptr) {
    int32_t largest = 0;
    for (int i = 1; i <= pattern->GetPieceTable().GetPieceCount(); ++i) largest = std::max(largest, pattern->GetPieceTable().GetPieceIdAt(i));
    // Sized by the largest id, not the number of pieces, since ids may have gaps; the last entry
    // is then largest + 49. Entries of unused ids stay black.
    palette.resize(static_cast<size_t>(largest) + 50, 0);
    for (int i = 1; i <= pattern->GetPieceTable().GetPieceCount(); ++i) {
      const int32_t id = pattern->GetPieceTable().GetPieceIdAt(i);
      int32_t colour = 0;
      if (id < 1 || pattern->GetPieceTable().GetPieceColor(id, &colour) != 0) continue;
      uint32_t rgb = static_cast<uint32_t>(colour);
      // A piece in the background colour would be invisible, so it takes the complement: white on
      // white becomes black.
      if (rgb == back) rgb = 0xFFFFFF - back;
      // Entry k is palette index k + 21, so piece 1 goes to entry 50, index 71, which is the
      // m_currentSize + 70 that normal drawing looks up.
      palette[static_cast<size_t>(id) + 49] = rgb;
    }
  }
  m_palette = std::move(palette);
}

// In RGB mode the value is returned as it is, so 0 is black there, while palette index 0 means the
// window colour.
COLORREF CDevicePainter::CurrentRgb() const {
  if (m_colourMode == 1) return static_cast<COLORREF>(m_currentColour);
  if (m_currentColour == 0 || m_currentColour == -1) return GetSysColor(COLOR_WINDOW);
  return GetPaletteColor(static_cast<int16_t>(m_currentColour), m_palette.data(), static_cast<int>(m_palette.size()));
}

// Works out colour, line style, renderer and pens for one shape but selects nothing; CStyleBracket
// and PreparePen do that. While m_stylePrepared is set it returns at once, so the first style
// holds until the flag is cleared.
void CDevicePainter::PrepareShapeStyle(const CShape* shape, int16_t mode) {
  if (m_stylePrepared != 0 || shape == nullptr) return;
  m_reverse = shape->TestFlag(CShape::kFlagReversed) ? 1 : 0;
  const uint32_t back = g_elementFilter.GetBackColor();
  const bool whiteBack = back == 0xFFFFFF;
  const int16_t contrast = whiteBack ? kIndexBlack : kIndexWhite;
  const int count = static_cast<int>(m_palette.size());
  // Swaps an index whose colour equals the background for the contrast index, black on white and
  // white on anything else.
  auto checked = [&](int16_t index) {
    return GetPaletteColor(index, m_palette.data(), count) == back ? contrast : index;
  };
  const bool highlight = shape->TestFlag(kFlagHighlight);
  const int32_t own = shape->m_colour;
  // Word 7 set to 2 turns normal drawing into drawing by kind; here the current colour becomes an
  // RGB value instead of an index.
  if (mode == kDrawKindColours || (mode == kDrawNormal && g_sysAttr.m_words[kWordKindColours] == 2)) {
    m_colourMode = 1;
    uint32_t rgb = 0;
    if (own == -1) {
      rgb = static_cast<uint32_t>(g_sysAttr.GetInt(KindColourWord(*shape)));
    } else {
      int16_t index = own == 0 ? contrast : static_cast<int16_t>(own);
      index = checked(index);
      if (highlight) index = kIndexRed;
      // Own colours wrap into the 16 fixed ones: index 17 gives the colour of index 1.
      rgb = GetPaletteColor(static_cast<int16_t>(index % 16), m_palette.data(), count);
    }
    // Repeats the red for shapes whose colour is -1, which took their kind's colour above and
    // never had an index to replace.
    if (highlight) rgb = GetPaletteColor(kIndexRed, m_palette.data(), count);
    m_currentColour = static_cast<int32_t>(rgb);
  } else {
    m_colourMode = -1;
    int16_t index = 0;
    if (mode == kDrawNormal || mode == kDrawSizeColour) {
      // Colour -1 follows the current size: size 3 gives index 73 in normal mode and 23 in
      // size-colour mode.
      index = own == -1 ? static_cast<int16_t>(m_currentSize + (mode == kDrawNormal ? 70 : 20)) : static_cast<int16_t>(own);
      if (index == 0) index = contrast;
      index = checked(index);
      if (highlight) index = kIndexRed;
    } else if (mode == kDrawCutLine) {
      index = checked(own == -1 ? static_cast<int16_t>(m_currentSize + 70) : static_cast<int16_t>(own));
    } else if (mode == kDrawContrast) {
      index = whiteBack ? kIndexBlack : kIndexWhite;
    } else if (mode == kDrawErase) {
      index = whiteBack ? kIndexWhite : kIndexBlack;
    } else {
      index = checked(mode);
    }
    m_currentColour = index;
  }

  const int16_t type = shape->GetType();
  if (mode == kDrawCutLine) {
    m_lineStyle = kDrawCutLine;
  } else {
    m_lineStyle = shape->m_lineStyle;
    // Outline links, symbols, fills and drawing blocks have their own style code replaced by
    // solid, except in cut line mode.
    if (shape->GetLinkKind() == kLinkOutline || type == kGeomSymbol || type == kGeomFill || type == kGeomDrawBlock)
      m_lineStyle = 0;
  }
  m_markKindValue = shape->m_markKind;
  m_penWidth = shape->m_penWidth;
  m_dashCarry = 0;
  // Other types leave the mark size of the last point shape in place.
  if (type == kGeomPoint) m_markSize = shape->m_markSize;
  // Every path of the shape starts its pattern with a whole dash.
  m_phaseRemainder = 0;
  m_styleRenderer = FindLineStyleRenderer(GetFlattenLineStyles(), m_lineStyle, shape->m_styleData.Get());
  if (m_lineStyle == kDrawCutLine && m_cutLineStyle != nullptr) m_styleRenderer = m_cutLineStyle;
  // The code is kept beside the renderer because SetLineStyleCode can change m_lineStyle
  // afterwards, and the renderer must then no longer be used.
  m_styleRendererCode = m_lineStyle;
  m_dashPhase = 1;
  m_stylePrepared = 1;

  const COLORREF rgb = m_ownColour != 0 ? CurrentRgb() : back;
  // Both colour and width must match. Moving the spares out leaves them empty, so no pen has two
  // owners.
  if (m_sparePens.gdi != nullptr && m_sparePens.plus != nullptr && m_sparePens.rgb == rgb &&
      m_sparePens.width == m_penWidth) {
    m_plusPen = std::move(m_sparePens.plus);
    m_gdiPen = std::move(m_sparePens.gdi);
  } else {
    // The smoothing pen is one unit wider than the GDI pen: width 1 gives 2.0 here.
    m_plusPen = std::make_unique<Gdiplus::Pen>(Gdiplus::Color(GetRValue(rgb), GetGValue(rgb), GetBValue(rgb)),
                                               static_cast<float>(m_penWidth + 1));
    m_gdiPen = std::make_unique<CPen>(PS_SOLID, m_penWidth, rgb);
  }
  m_penRgb = rgb;
  m_penMadeWidth = m_penWidth;
  // The shape draws through a graphics of its own, as a new one on the context.
  m_graphics.reset();
  if (m_dc != nullptr) {
    const HDC hdc = m_dc->GetSafeHdc();
    // A graphics is tied to its context, so the spare serves only for the same handle; Reset
    // clears the state the last shape left in it.
    if (m_spareGraphics != nullptr && m_spareGraphics->GetContextHandle() == hdc) {
      m_graphics = std::move(m_spareGraphics);
      m_graphics->Reset();
    } else {
      m_graphics = std::make_unique<Gdiplus::Graphics>(hdc);
    }
  }
}

// Selects a shape's pen that stays until RestorePen, so shapes drawn in between find the style
// prepared and use it. A second call before RestorePen is ignored, which keeps the saved original
// pen from being overwritten.
void CDevicePainter::PreparePen(const CShape* shape, int16_t colourCode) {
  if (shape == nullptr || m_markPenSelected) return;
  FlushChains();
  // Without this, the pen saved below could be a held shape's pen instead of the context's own.
  PutBackHeldPen();
  PrepareShapeStyle(shape, colourCode);
  if (m_dc != nullptr && m_gdiPen != nullptr) {
    m_markOldPen = m_dc->SelectObject(m_gdiPen.get());
    m_markOldBkMode = m_dc->SetBkMode(TRANSPARENT);
    m_markPenSelected = true;
  }
}

void CDevicePainter::RestorePen() {
  if (m_markPenSelected) {
    if (m_markOldPen != nullptr) m_dc->SelectObject(m_markOldPen);
    m_dc->SetBkMode(m_markOldBkMode);
    m_markPenSelected = false;
    m_markOldPen = nullptr;
  }
  // Cleared even when no pen was selected, so that the next shape prepares its own style.
  m_stylePrepared = 0;
}

// Turns a mode into a palette index where there is no shape to ask. With size 3, normal gives 73
// and size-colour 23; positive codes pass through, and other negative ones give the contrast
// index. The result is not compared with the background.
int16_t CDevicePainter::ColourIndexOfCode(int16_t code) const {
  const bool whiteBack = g_elementFilter.GetBackColor() == 0xFFFFFF;
  switch (code) {
    case kDrawContrast: return whiteBack ? kIndexBlack : kIndexWhite;
    case kDrawErase: return whiteBack ? kIndexWhite : kIndexBlack;
    case kDrawNormal: return static_cast<int16_t>(m_currentSize + 70);
    case kDrawSizeColour: return static_cast<int16_t>(m_currentSize + 20);
    default: return code > 0 ? code : (whiteBack ? kIndexBlack : kIndexWhite);
  }
}

// ---- the operations the pattern code draws through

int16_t CDevicePainter::DrawElements(CShape* shape, int16_t colourCode, CPatternData* pattern) {
  return DrawShapeRecorded(shape, colourCode, pattern);
}

void CDevicePainter::DrawPixelDot(float x, float y, int16_t colourCode) {
  if (m_dc == nullptr || m_hitTestMode > 0) return;
  // Pixels are set directly, so gathered chords go out first to keep the drawing order.
  FlushChains();
  // A segment of zero length lets ClipSegment test a single point; only the centre of the 3 x 3
  // block is tested.
  float seg[4] = {x, y, x, y};
  if (ClipSegment(seg) == kClassOutside) return;
  int32_t dx = 0, dy = 0;
  Convert(1, &x, &y, &dx, &dy);
  const COLORREF colour =
      GetPaletteColor(ColourIndexOfCode(colourCode), m_palette.data(), static_cast<int>(m_palette.size()));
  for (int j = -1; j <= 1; ++j)
    for (int i = -1; i <= 1; ++i) m_dc->SetPixel(dx + i, dy + j, colour);
}

int CDevicePainter::FindUserLineType(const char* name) const { return g_lineStyles.m_lineTypes.Find(name); }
