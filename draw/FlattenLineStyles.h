// What the shape flattener asks of the loaded line styles: the lengths of the system
// dash and dash-dot styles and the renderers of library styles, which append the
// visible strokes of a styled path to a primitive list. The line-style set provides
// them (SetFlattenLineStyles at start-up); while none is installed every styled shape
// is flattened plain, as a shape whose user line type is not loaded is.
#pragma once
#include <cstdint>

class CDevicePainter;
class CPatternData;
class CPrimitiveArray;

class CLineStyleRenderer {
 public:
  virtual ~CLineStyleRenderer() = default;
  // Appends the strokes of one path: kind 2 a line (x1, y1, x2, y2), 3 an arc (centre,
  // radius, start and end angle), 7 a curve (count control points and the trim cell),
  // 8 a polyline (count points); `counts` holds the count for 7 and 8. `reversed`
  // runs the style from the path's end. The pattern data resolves what a custom dash
  // pattern's elements name (null when there is none).
  virtual void Flatten(bool reversed, int16_t kind, const float* values, const void* counts,
                       const CPatternData* pattern, CPrimitiveArray& out) = 0;
  // Draws the same path on screen through the painter, which gives the reverse flag,
  // the hit-test mode and the recording: 0 inside, 1 partly, 2 outside. A style that
  // has no screen form answers -1, and the painter draws the path solid.
  virtual int16_t DrawAlongPath(CDevicePainter& /*painter*/, int16_t /*kind*/, const float* /*values*/,
                                const void* /*counts*/) {
    return -1;
  }
};

// The style families whose entries live in library lists.
enum class LineStyleFamily { kDash, kDashDot, kUserLineType };

class CFlattenLineStyles {
 public:
  virtual ~CFlattenLineStyles() = default;
  // The first two lengths (cm) of the system dash style ("DashLine") and of the system
  // dash-dot style ("DashDotLine"); false when the style is not loaded.
  virtual bool GetSystemDashLengths(float out[2]) const = 0;
  virtual bool GetSystemDashDotLengths(float out[2]) const = 0;
  // The system styles as renderers (null when not loaded).
  virtual CLineStyleRenderer* GetSystemDash() = 0;
  virtual CLineStyleRenderer* GetSystemDashDot() = 0;
  virtual CLineStyleRenderer* GetSystemCut() = 0;
  // The entry of a family's library list loaded from `path`, null when there is none.
  virtual CLineStyleRenderer* FindLibraryStyle(LineStyleFamily family, const char* path) = 0;
  // The custom dash pattern, its 352-byte data replaced by `data`.
  virtual CLineStyleRenderer* GetDashPattern(const uint8_t* data) = 0;
};

// The renderer of a line-style code with the shape's 352-byte style data (null when
// it has none): the custom dash pattern (99), a user line type (from 9901), the cut
// line (999), the dash-dot (201 to 9900) and dash (101 to 200) style the data names,
// else the system one; null for other codes, a style not loaded or no styles.
CLineStyleRenderer* FindLineStyleRenderer(CFlattenLineStyles* styles, int16_t code, const uint8_t* styleData);

// Installs the line styles every flattener consults (null: none); the caller keeps
// them alive while installed.
void SetFlattenLineStyles(CFlattenLineStyles* styles);
CFlattenLineStyles* GetFlattenLineStyles();
// The installed styles; null until a set installs itself.
extern CFlattenLineStyles* g_flattenStyles;
