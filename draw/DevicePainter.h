// CDevicePainter: the element painter on a device context (screen raster, PDF page or
// the recording device): the drawing state of one shape (colour, line style, pen
// width, mark, dash phase), its palette and pens, the view transform it draws
// through, and the routines that draw and hit-test shapes, marks, lines, arcs,
// curves, texts and piece information. World units are centimetres, y up; device
// units pixels, y down; angles degrees counter-clockwise.
#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "base/ElementKinds.h"
#include "base/GlyphReader.h"
#include "base/FPoint.h"
#include "draw/ViewTransform.h"
#include "pattern/ElementPainter.h"
#include "pattern/ShapeItemList.h"
#include "platform/gdi/GdiTypes.h"

class CDC;
class CGeometryEngine;
class CGeomCurve;
class CLineStyleRenderer;
class CPen;
class CWnd;
class CPatternData;
class CPrimitiveArray;
class CShape;
class CPartTally;
namespace Gdiplus {
class Graphics;
class Pen;
}  // namespace Gdiplus

// Modes of shape drawing (the 16-bit mode argument): positive values are palette
// indexes.
constexpr int16_t kDrawNormal = 0;
constexpr int16_t kDrawSizeColour = -2;
constexpr int16_t kDrawContrast = -3;
constexpr int16_t kDrawErase = -4;
constexpr int16_t kDrawKindColours = -5;
constexpr int16_t kDrawPrepared = -6;  // the caller's prepared style and pens
constexpr int16_t kDrawCutLine = kLineStyleCutLine;  // the cut line's own code

// The per-shape drawing state.
class CDrawContext {
 public:
  CDrawContext() = default;
  virtual ~CDrawContext() = default;
  CDrawContext(const CDrawContext&) = delete;
  CDrawContext& operator=(const CDrawContext&) = delete;

  int16_t m_colourMode = -1;      // -1 the current colour is a palette index, 1 an RGB value
  int32_t m_currentColour = -1;
  int16_t m_markKindValue = 3;    // point-mark code of point shapes
  float m_markSize = 0;
  int16_t m_lineStyle = 0;        // 0 solid; other codes belong to the line-style libraries
  int16_t m_penWidth = 1;         // device pixels
  uint8_t m_ownColour = 1;        // 0 draws every pen in the background colour (erasing)
  uint8_t m_dashPhase = 1;        // 1 dash, 2 gap, 3 dot, 4 gap after the dot
  float m_dashCarry = 0;          // part of the phase drawn at the end of the last piece
  float m_phaseRemainder = 0;     // length still to go in the phase
  uint8_t m_lineHook = 0;         // solid lines and texts go to the hooks, not the device
  uint8_t m_reverse = 0;          // the next path is drawn end to start
  uint8_t m_stylePrepared = 0;
  // The renderer of the prepared line-style code (dash and dash-dot styles, the cut
  // line, the custom dash pattern, user line types), null when it has none; it
  // draws only while the code is still the one it was found for.
  CLineStyleRenderer* m_styleRenderer = nullptr;  // not owned
  int16_t m_styleRendererCode = 0;
  // The style of code 999 (a plot writer's cut-and-link style); null: the system cut line.
  CLineStyleRenderer* m_cutLineStyle = nullptr;  // not owned
  std::vector<uint32_t> m_palette;  // entry k is palette index k + 21
  std::unique_ptr<Gdiplus::Pen> m_plusPen;
  std::unique_ptr<CPen> m_gdiPen;
  std::unique_ptr<Gdiplus::Graphics> m_graphics;
  // The graphics of the shape drawn last, made again for the next shape on the same
  // context only by being reset.
  std::unique_ptr<Gdiplus::Graphics> m_spareGraphics;
  // The colour and width the prepared pens were made with, and the pens of the shape
  // drawn last with theirs: most shapes of a view share one pen, which is then not
  // made again for each.
  COLORREF m_penRgb = 0;
  int m_penMadeWidth = 0;
  struct SparePens {
    COLORREF rgb = 0;
    int width = 0;
    std::unique_ptr<Gdiplus::Pen> plus;
    std::unique_ptr<CPen> gdi;
  } m_sparePens;
  CDC* m_dc = nullptr;              // not owned
  CPatternData* m_pattern = nullptr;  // not owned
};

// The painter's own members beyond the drawing state and the transform, and the two
// hooks a plot writer overrides to receive solid line pieces and texts.
class CPainterBase : public CDrawContext, public CViewTransform {
 public:
  CPainterBase() = default;
  ~CPainterBase() override = default;
  virtual void DrawTextHook(const float* /*point*/, const uint8_t* /*textRecord*/) {}
  virtual void DrawLineHook(const float* /*start*/, const float* /*end*/) {}

  int16_t m_savedTextFlag = 0;  // kept here by the command context over a view change
  int16_t m_outputKind = 1;     // 1 screen; a plot writer sets 3
  CWnd* m_window = nullptr;     // not owned
  uint8_t m_windowsFontText = 0;  // texts drawn as glyph outlines
  uint8_t m_recording = 0;
  CShapeItemList m_recorded;
  CStrokeFont m_fontA, m_fontD;   // "LIBJA" and "LIBJD", when the program folder has them
};

class CDevicePainter : public CElementPainter, public CPainterBase {
 public:
  // A painter whose shape marks the application's engine works out.
  CDevicePainter();
  // A painter that asks the given engine for its shape marks.
  explicit CDevicePainter(CGeometryEngine& engine);
  ~CDevicePainter() override;

  // ---- device, window, palette and pattern
  // Draws into the window's context until DetachWindow.
  Gdiplus::Graphics* AttachWindow(CWnd* window);
  void DetachWindow(CWnd* window);
  // Draws into a caller's context (printer, memory, document or recording device).
  void AttachDC(CDC* dc);
  CDC* GetDC() const { return m_dc; }
  void SetPalette(const uint32_t* colours, int16_t count);
  const std::vector<uint32_t>& GetPalette() const { return m_palette; }
  // Binds the pattern and builds the palette: the 50 colours given (black without
  // them), then each size's colour at index piece id + 70.
  void SetPattern(CPatternData* pattern, const uint32_t* colours50);
  void SetPatternData(CPatternData* pattern) { m_pattern = pattern; }
  CPatternData* GetPatternData() const override { return m_pattern; }
  void SetWindowsFontText(uint8_t flag) { m_windowsFontText = flag; }
  // The colour (0x00BBGGRR), line style, mark and pens of one shape in a mode.
  void PrepareShapeStyle(const CShape* shape, int16_t mode);
  // The RGB value of the current colour (palette index or RGB, the window colour for
  // index 0 or -1).
  COLORREF CurrentRgb() const;

  // ---- shapes: each answers 0 inside, 1 partly, 2 outside, -1 filtered or empty
  int16_t DrawShape(CShape* shape, int16_t mode, CPatternData* pattern) override;
  // The shape with the measurement marks its flags ask for, through the engine.
  int16_t DrawShapeWithMarks(CShape* shape, int16_t mode);
  // The shape's measurement marks in a colour code, as DrawShapeWithMarks draws them.
  void DrawMarks(CShape* shape, int16_t colourCode);
  int16_t DrawShapeRecorded(CShape* shape, int16_t mode, CPatternData* pattern);
  int16_t DrawBasicShape(CShape* shape, int16_t mode);
  int16_t DrawBasicShapeCached(CShape* shape, int16_t mode, CPatternData* pattern);
  int16_t DrawPrimitive(int16_t type, const float* points, const void* counts);
  void RecordPrimitive(int16_t code, const float* points, const void* counts);
  void RetagRecorded(int16_t tag);
  // Records an engine element, expanded (a line's segment as its two end points),
  // coded type + tag for a positive tag, else tag - type.
  void RecordGeometry(int16_t tag, const CGeoRef& element);
  bool GetKeepPen() const override { return m_stylePrepared != 0; }
  void SetKeepPen(bool keep) override { m_stylePrepared = keep ? 1 : 0; }
  void PreparePen(const CShape* shape, int16_t colourCode) override;
  void RestorePen() override;
  void RecordMark(int32_t code, const CGeoRef& element) override;
  void RecordCode(int32_t code) override;
  int16_t DrawPieceInfo(CShape* shape, int16_t mode, CPatternData* pattern);
  // Kind 37: the net-line mark under filter bit 0x800, the seam-line mark under
  // 0x1000, every part recorded under its mark's category whether drawn or not.
  int16_t DrawMarkPair(CShape* shape, int16_t mode, CPatternData* pattern);
  // Kind 40: the symbol body's parts placed at the shape's point.
  int16_t DrawPlacedSymbol(CShape* shape, int16_t mode);
  // Kinds 41 to 44 (PainterFills.cpp). A filled region by its mode: its segments,
  // its symbol at each segment, or its outline filled with its colour or picture.
  int16_t DrawFilledRegion(CShape* shape, int16_t mode);
  // A picture fitted into its frame, keeping its proportions, turned with the frame.
  int16_t DrawPicture(CShape* shape, int16_t mode);
  // A drawing block's members centred in its box, turned and mirrored as it says,
  // each drawn in its own style.
  int16_t DrawShapeGroup(CShape* shape, int16_t mode);
  // A chain of points with a small circle and a tick at each ticked point.
  int16_t DrawTickedPolyline(CShape* shape, int16_t mode);
  uint8_t m_pictureErrorShown = 0;  // a picture that cannot be decoded says so once

  // ---- chains
  // Between BeginChains and EndChains the joined chords of consecutive shapes drawn
  // in one thin solid pen go to the device as one polyline (smoothed, as one batch of
  // lines each laid on its own), drawn when a chord does not join, when the pen
  // changes, before anything else is drawn and at EndChains; the pixels are those the
  // shapes give one by one. Nothing but the painter may draw on its device meanwhile.
  // Pairs nest.
  void BeginChains() override { ++m_chainDepth; }
  void EndChains() override;
  // Draws the chords gathered so far.
  void FlushChains();
  // Selects again the pen and background mode the last shape's style replaced, where
  // they were left for the next shape while chains are open.
  void PutBackHeldPen();

  // ---- primitives in the prepared style
  int16_t DrawSymbolMark(const float* point, const void* counts);
  int16_t DrawStyledLine(const float* segment);
  // kind 1 dashes, 2 dash-dot; pattern: dash and gap lengths (world units). The
  // phase, carry and remainder live in the painter, so a path drawn in pieces goes
  // on with its pattern.
  int16_t DrawDashedSegment(int16_t kind, const float* segment, const float pattern[2]);
  int16_t DrawDashSegment(const float* segment, const float pattern[2]) { return DrawDashedSegment(1, segment, pattern); }
  int16_t DrawDashDotSegment(const float* segment, const float pattern[2]) {
    return DrawDashedSegment(2, segment, pattern);
  }
  int16_t DrawArc(const float* arc);  // centre x, y, radius, start, end angle
  int16_t DrawPolyline(const float* points, int16_t count);
  // Control points followed by the trim cell.
  int16_t DrawCurve(const float* points, int16_t count);
  // The same for the control points of a curve geometry (null: none), drawn from the
  // smoothing the geometry keeps.
  int16_t DrawCurve(const float* points, int16_t count, const CGeomCurve* kept);
  // point: the anchor; record: the 288-byte text record.
  int16_t DrawText(const float* point, const uint8_t* record);
  int16_t DrawTextWithWindowsFont(const float* point, const uint8_t* record);
  bool DrawGlyphOutline(CDC* dc, int x, int y, UINT ch);

  // ---- the interface the pattern code holds
  int16_t DrawPrimitiveByType(int16_t type, const float* points, const void* counts) override;
  int16_t DrawElements(CShape* shape, int16_t colourCode, CPatternData* pattern) override;
  void DrawPixelDot(float x, float y, int16_t colourCode) override;
  int16_t GetLineStyleCode() const override { return m_lineStyle; }
  void SetLineStyleCode(int16_t code) override { m_lineStyle = code; }
  int16_t GetMarkKind() const override { return m_markKindValue; }
  void SetMarkKind(int16_t kind) override { m_markKindValue = kind; }
  int16_t GetHitTestMode() const override { return m_hitTestMode; }
  const CShapeItemList& GetRecordedPrimitives() const override { return m_recorded; }
  // The index of the loaded user line type of that name (a file name, or a path, in
  // the Line folder's UserDef) in g_lineStyles; -1 when none is loaded.
  int FindUserLineType(const char* name) const override;

  // ---- what the pattern's piece drawing sets and reads
  int16_t GetColourMode() const override { return m_colourMode; }
  void SetColourMode(int16_t mode) override { m_colourMode = mode; }
  int32_t GetCurrentColour() const override { return m_currentColour; }
  void SetCurrentColour(int32_t colour) override { m_currentColour = colour; }
  int16_t GetPenWidth() const override { return m_penWidth; }
  void SetPenWidth(int16_t width) override { m_penWidth = width; }
  float GetMarkSize() const override { return m_markSize; }
  void SetMarkSize(float size) override { m_markSize = size; }
  float GetViewScale() const override { return GetScale(); }
  void GetViewWindow(float window[4]) const override;
  void ViewToWorld(int deviceX, int deviceY, float* x, float* y) const override;
  void WorldToView(float x, float y, int* deviceX, int* deviceY) const override;
  void SetHitTestMode(int16_t mode) override { EnableClipBox(mode); }
  void SetViewMapping(const int deviceRect[4], const float worldBox[4]) override;
  CDC* GetDeviceContext() const override { return m_dc; }
  void InvalidateDeviceRect(const int* rect) override;

  int16_t GetCurrentSize() const { return m_currentSize; }
  void SetCurrentSize(int16_t size) { m_currentSize = size; }

 private:
  friend class CStyleBracket;
  friend class CPrimitiveScope;
  friend class CChordRuns;
  int16_t DrawSolidSegment(float seg[4]);
  // The chords of a point list through DrawStyledLine with the stop rules, or, where
  // that covers the same pixels, the runs of joined chords as one device polyline each.
  int16_t DrawChords(const FPoint* p, int count);
  // How the chords of the prepared pen reach the device.
  enum class ChordWay : uint8_t {
    kNone,      // a line a chord, through DrawStyledLine
    kPolyline,  // runs of joined chords, each one device polyline
    kSmoothed,  // runs of joined chords, each chord a smoothed line laid on its own
  };
  ChordWay ChordRunKind() const;
  // Whether every point is finite and inside the region, so that clipping leaves each
  // chord between them whole.
  bool AllPointsWithin(const FPoint* p, int count) const;
  // The renderer of the current code, or null.
  CLineStyleRenderer* CurrentStyleRenderer() const;
  // Draws a path of the kind through the current code's renderer; -1 when the code has
  // none (or the renderer no screen form), and the caller draws the path itself.
  int16_t DrawStyledPath(int16_t kind, const float* values, const void* counts);
  // Codes 1 to 3 along a segment with the system dash lengths; -1 when they are not loaded.
  int16_t DrawSystemDashes(const float* segment);
  // Whether the pieces of a path in the current code record themselves (the path is
  // then not recorded whole).
  bool PiecesRecordThemselves() const;
  int16_t DrawTextChars(const float* point, const uint8_t* record, bool outlines);
  int16_t ColourIndexOfCode(int16_t code) const;
  // Draws (when `show`, or while hit testing) and records the primitives, re-coding
  // what they record under the category base, into the tally; true when the hit-test
  // mode stops the drawing. Base 0 codes a line 2 as -2; kNoCategory keeps the codes.
  static constexpr int16_t kNoCategory = INT16_MAX;
  bool DrawPrimitives(const CPrimitiveArray& primitives, bool show, int16_t categoryBase, CPartTally& tally);
  // Whether the element filter lets the shape's kind be drawn.
  static bool PassesFilter(const CShape& shape);
  // Whether the shape is drawn from its kept drawing: it is current, a pattern is
  // given and the painter draws (hit tests classify the shape in full).
  bool ReplaysCache(const CShape& shape, const CPatternData* pattern) const;
  // Whether a line, arc, curve or polyline without marks lies wholly outside what is
  // drawn against (its box grown by the pen), so that drawing it would change no pixel.
  bool LiesOutsideView(const CShape& shape, int16_t type) const;
  // What drawing a notch would answer when it draws nothing in the view (no end of a
  // kind that draws, or every drawing end's reach outside the view), without
  // flattening it; kNotchInView when it is to be drawn.
  static constexpr int16_t kNotchInView = -100;
  int16_t NotchAwayFromView(const CShape& shape) const;
  // Draws the chords gathered before a shape that may draw other than chords.
  void FlushChainsBefore(const CShape& shape, int16_t type);
  // Draws the run of joined chords gathered, in the pen it was gathered with.
  void DrawChordRun();
  // The run of joined chords being gathered: its device points, box and walked
  // length, and the pen and device it belongs to.
  std::vector<POINT> m_chordRun;
  CRect m_chordBox;
  int32_t m_chordWalked = 0;
  LOGPEN m_chordPen{};
  CDC* m_chordDC = nullptr;
  // A smoothed run: its lines go through the smoothing pen of this colour and width.
  bool m_chordSmoothed = false;
  uint32_t m_chordPlusColour = 0;
  float m_chordPlusWidth = 0;
  int m_chainDepth = 0;
  std::vector<int32_t> m_chordDevicePoints;  // the device points of a chord list
  int m_primitiveDepth = 0;  // only the outermost primitive routine records itself
  int m_markStart = 0;       // recorded items from here on belong to the next mark
  // While chains are open, a shape's pen stays selected (the background mode
  // transparent) after the shape: the next shape, mostly of the same style, finds it
  // there. What it replaced is selected again when the chains end, the device
  // changes, or anything but a shape's style may draw.
  struct HeldPen {
    CDC* dc = nullptr;
    CPen* oldPen = nullptr;
    int oldBkMode = 0;
    bool held = false;
  } m_heldPen;
  int m_openBrackets = 0;  // style brackets open, the outermost first
  CPen* m_markOldPen = nullptr;  // what PreparePen replaced
  int m_markOldBkMode = 0;
  bool m_markPenSelected = false;
  bool m_recordFailed = false;  // a primitive did not fit the recorded list
  CGeometryEngine* m_engine;    // not owned: works out the shape marks
};

// The joined chords of a point list gathered into runs, each drawn as one device
// polyline when it ends (or, while the painter gathers chains, when something else is
// drawn); the device position is left at the last chord's end.
class CChordRuns {
 public:
  CChordRuns(CDevicePainter& painter, CDevicePainter::ChordWay way);
  ~CChordRuns() = default;
  CChordRuns(const CChordRuns&) = delete;
  CChordRuns& operator=(const CChordRuns&) = delete;
  // A chord in device points.
  void Add(int32_t x1, int32_t y1, int32_t x2, int32_t y2);
  // Draws the run gathered so far; the next chord starts another.
  void Break();
  // Leaves the position at the last chord's end and draws the run, unless the
  // painter gathers chains.
  void Finish();

 private:
  CDevicePainter& m_painter;
  bool m_added = false;
  bool m_smoothed = false;  // smoothed lines leave the device position where it was
  POINT m_lastEnd{0, 0};
};

// Results of several parts combined: 1 when any part was partly inside, else 2 when
// none was inside, else 0; Add tells when the hit-test mode stops the drawing.
class CPartTally {
 public:
  explicit CPartTally(int16_t hitMode) : m_mode(hitMode) {}
  // True when drawing should stop after this part. Here, as a hit test adds a part
  // for every chord it looks at.
  bool Add(int16_t result) {
    if (result < 0) return false;
    m_any = true;
    if (result == kClassPartly) m_partly = true;
    if (result == kClassInside) m_inside = true;
    return (m_mode == 1 && result != kClassInside) || (m_mode == 2 && result != kClassOutside);
  }
  int16_t Result() const;
  bool Any() const { return m_any; }

 private:
  int16_t m_mode;
  bool m_any = false, m_partly = false, m_inside = false;
};
