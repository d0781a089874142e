// CElementPainter: the element painter as the pattern data model uses it: drawing one
// raw primitive in the prepared style, the style words a cache replay overrides, the
// hit-test mode that ends a replay early, the primitives recorded while drawing and
// plain pixel dots.
#pragma once
#include <cstdint>
#include <vector>

class CDC;
struct CGeoRef;
class CPatternData;
class CShape;
class CShapeItemList;

// The colour code of the contrast colour: black on a white background, else white.
constexpr int16_t kContrastColourCode = -3;

class CElementPainter {
 public:
  virtual ~CElementPainter() = default;

  // Draws one primitive in the caller's style, world units: 1 point mark (x, y);
  // 2 styled line (x1, y1, x2, y2); 3 arc (centre x, centre y, radius, start and end
  // angle in degrees); 7 curve and 8 polyline (counts points at a 16-bit count; a
  // curve's points end with its trim cell); 32 text (counts at the 288-byte text
  // record, points at the anchor). Answers 0 inside, 1 partly inside, 2 outside the
  // view (or the clip box while hit testing), -1 for any other type.
  virtual int16_t DrawPrimitiveByType(int16_t type, const float* points, const void* counts) = 0;

  // Draws one element shape (or element instance) with the pen of a colour code
  // (0 and -2 its own colour, -3 the contrast colour, -4 erase, other values as the
  // painter defines them)
  // and its own line style; with a container the shape may draw from its cache.
  // Answers 0, 1 or 2 as for hit testing, -1 when nothing was drawn.
  virtual int16_t DrawElements(CShape* shape, int16_t colourCode, CPatternData* pattern) = 0;

  // Sets the 3 x 3 device pixels centred on the world point (x, y) to the colour of
  // a colour code as DrawElements takes them; no pen, style or mark is involved.
  virtual void DrawPixelDot(float x, float y, int16_t colourCode) = 0;
  // Brackets a run of DrawElements calls with nothing else drawn between them, which
  // a painter may then give its device in fewer, larger calls with the same pixels.
  virtual void BeginChains() {}
  virtual void EndChains() {}

  // The line-style code (0 solid) and the point-mark kind the primitives are drawn with.
  virtual int16_t GetLineStyleCode() const = 0;
  virtual void SetLineStyleCode(int16_t code) = 0;
  virtual int16_t GetMarkKind() const = 0;
  virtual void SetMarkKind(int16_t kind) = 0;

  // 0 draws; 1, 2 and 3 only classify: 1 stops at the first part not wholly inside,
  // 2 at the first part not wholly outside, 3 never early; below 0 draws clipped.
  virtual int16_t GetHitTestMode() const = 0;

  // What the painter recorded while it last drew a shape in full.
  virtual const CShapeItemList& GetRecordedPrimitives() const = 0;

  // ---- what the pattern container's piece drawing sets and reads (point marks,
  // labels, arrows, thumbnails, output passes). Raw primitives (DrawPrimitiveByType)
  // are drawn in the colour these select: type 1 is the point mark of the mark kind
  // at the mark size, type 2 the styled line, type 32 the text.

  // -1: the current colour is a palette index; any other value: it is an RGB value.
  virtual int16_t GetColourMode() const = 0;
  virtual void SetColourMode(int16_t mode) = 0;
  virtual int32_t GetCurrentColour() const = 0;
  virtual void SetCurrentColour(int32_t colour) = 0;
  virtual int16_t GetPenWidth() const = 0;  // device pixels
  virtual void SetPenWidth(int16_t width) = 0;
  virtual float GetMarkSize() const = 0;  // world units
  virtual void SetMarkSize(float size) = 0;

  // The view: world units (centimetres) per device pixel; world window x0, y0, x1,
  // y1; device pixels (y down) to world points and back, as the transform converts.
  virtual float GetViewScale() const = 0;
  virtual void GetViewWindow(float window[4]) const = 0;
  virtual void ViewToWorld(int deviceX, int deviceY, float* x, float* y) const = 0;
  virtual void WorldToView(float x, float y, int* deviceX, int* deviceY) const = 0;
  // Sets the hit-test mode GetHitTestMode answers (0 draws; 2 classifies a shape
  // against the world window, answering 2 for one wholly outside).
  virtual void SetHitTestMode(int16_t mode) = 0;
  // Maps the world box onto the device rectangle (left, top, right, bottom), one
  // scale for both axes so that the whole box shows.
  virtual void SetViewMapping(const int deviceRect[4], const float worldBox[4]) = 0;

  // The device context drawn into (label colours, font height); null without one.
  virtual CDC* GetDeviceContext() const { return nullptr; }
  // Has the window repaint the device rectangle (left, top, right, bottom), the
  // whole window for null; a painter without a window has nothing to repaint.
  virtual void InvalidateDeviceRect(const int* /*rect*/) {}

  // ---- what the geometry engine's measurement marks draw through
  // Draws one shape by its kind under the element filter in a drawing mode (the
  // colour codes of DrawElements; -6 draws with the pen already prepared).
  virtual int16_t DrawShape(CShape* shape, int16_t mode, CPatternData* pattern) = 0;
  // The keep-pen flag: set while a shape's pen is prepared and selected, so that
  // shapes drawn in mode -6 take it. PreparePen prepares the shape's pen in a colour
  // code and selects it (setting the flag); RestorePen selects the pen it replaced
  // and clears the flag.
  virtual bool GetKeepPen() const { return false; }
  virtual void SetKeepPen(bool /*keep*/) {}
  virtual void PreparePen(const CShape* /*shape*/, int16_t /*colourCode*/) {}
  virtual void RestorePen() {}
  // While the painter records what it draws: the element (a line as its two end
  // points) as one primitive coded code - kind (code below 1) or code + kind, or,
  // when it was just drawn, what that drawing recorded, so coded. RecordCode codes
  // the primitives recorded since the last mark alike.
  virtual void RecordMark(int32_t /*code*/, const CGeoRef& /*element*/) {}
  virtual void RecordCode(int32_t /*code*/) {}
  // The pattern the painter is bound to (null when none).
  virtual CPatternData* GetPatternData() const { return nullptr; }
  // The index of the loaded user line type of that name, -1 when none is loaded.
  virtual int FindUserLineType(const char* /*name*/) const { return -1; }

  // The piece id (size) whose per-size colours the painter draws with.
  int16_t m_currentSize = 0;
  // 0 or 1; the engine copies it into the count word of the tagged points it makes
  // for elements it has just drawn.
  int16_t m_viewFlag = 0;

  // The value labels of the dimension marks drawn since the pieces were last drawn
  // in full, so that one element's label keeps clear of another's: whose it is (the
  // element, which mark, where the label would stand unmoved) and the box it took.
  struct MarkLabel {
    int32_t element = 0;
    int16_t mark = 0;
    float homeX = 0, homeY = 0;
    float box[4] = {};  // left, bottom, right, top in world units
  };
  std::vector<MarkLabel> m_markLabels;
};
