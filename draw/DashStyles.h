// Dash and dash-dot line styles: the built-in dash line (".DFS"), dash-dot line
// (".DFD") and cut line (".CUT") and the user styles (".dsh", ".ddh"), each a few
// lengths read from a small text file, stepped along lines, arcs, curves and
// polylines on screen (through the painter) and for plots (as output primitives);
// and the two lists of user styles.
// Lengths are centimetres of the path they are stepped along, never view-scaled.
#pragma once
#include <cstdint>
#include <functional>
#include <vector>

#include "base/FPoint.h"
#include "draw/FlattenLineStyles.h"
#include "draw/LibraryItem.h"
#include "draw/LibraryList.h"

class CDevicePainter;
class CPrimitiveArray;

// The phases a style steps through: a dash and a gap, then for a dash-dot style
// `dots` dots, each followed by a gap of the dot's length, the last by the gap.
// Phases are numbered from 0 (the dash) to Count() - 1.
struct DashPhases {
  float dash = 0, gap = 0, dot = 0;
  int dots = 0;  // 0 for a dash style

  int Count() const { return 2 + 2 * dots; }
  float Length(int phase) const;
  bool Drawn(int phase) const { return phase == 0 || (phase >= 2 && phase % 2 == 0); }
  bool IsDot(int phase) const { return phase >= 2 && phase % 2 == 0; }
  // Positive, finite lengths and, for dash-dot styles, at least one dot: what a walk
  // needs to end.
  bool Usable() const;
  float Period() const;
};

// The points a path of kind 2 (x1, y1, x2, y2), 3 (an arc), 7 (a curve: count
// control points and the trim cell) or 8 (a polyline of count points) is stepped
// along: an arc cut for `arcSize` (its radius in plotter or device steps). Empty for
// any other kind or unusable input.
std::vector<FPoint> DashPathPoints(int16_t kind, const float* values, const void* counts, float arcSize);

// Steps the phases along the points from the first, carrying the phase and the length
// left in it (and so the count of dots) across vertices. `emit(a, b, isDot)` gets
// each drawn piece and answers true to skip the rest of that segment. A dash style
// whose dash and gap are longer than the path draws the path as one dash (a piece a
// segment); a style that cannot be stepped, or one so fine that a path would take
// more than a bounded number of phases (dashes, dots and gaps), draws each segment
// whole. `smallest` (cm, 0 for none) is the shortest length the device shows: dots
// and the gaps between them shorter than it run together into one piece, and a style
// none of whose gaps it shows draws each segment whole, so that a path gives no more
// pieces than about four per `smallest` of its length.
using DashPieceFn = std::function<bool(const FPoint& a, const FPoint& b, bool isDot)>;
void StepDashPhases(const DashPhases& phases, const std::vector<FPoint>& points, const DashPieceFn& emit,
                    float smallest = 0);

// The lengths of a style file's lines, one number a line (the first `count` as
// lengths, then the dot count when `dotCount` is given); false when a line is missing.
bool ParseDashStyleLines(const uint8_t* data, size_t size, float* out, int count, int16_t* dotCount);

// The built-in dash line and cut line and the ".dsh" user styles: dash and gap.
class CDashLineStyle : public CLibraryItem, public CLineStyleRenderer {
 public:
  CDashLineStyle() = default;
  ~CDashLineStyle() override = default;

  float m_dash = 0;
  float m_gap = 0;

  // Reads the file the name holds: line 1 the dash, line 2 the gap. 0 when it gave a
  // usable style; 1 when the file cannot be opened or its lengths cannot be stepped
  // (the lengths are then 0 and the style draws its paths solid).
  int16_t Load() override;
  // Style files are never written by the program.
  int16_t Save() override { return 0; }
  // The first two lengths, the ones codes 1 to 3 draw with; false when unusable.
  bool GetLengths(float out[2]) const;
  virtual DashPhases GetPhases() const;

  // Screen: the painter's reverse flag and scale, pieces drawn solid and recorded;
  // 0 inside, 1 partly, 2 outside (also for a kind that draws nothing); -1 when the
  // style cannot be stepped (the painter then draws the path solid).
  int16_t DrawAlongPath(CDevicePainter& painter, int16_t kind, const float* values, const void* counts) override;
  // Plot: line primitives appended to `out`; an unusable style appends the path's
  // chords. The list's count.
  int32_t PlotAlongPath(bool reversed, int16_t kind, const float* values, const void* counts, CPrimitiveArray& out);
  void Flatten(bool reversed, int16_t kind, const float* values, const void* counts, const CPatternData* pattern,
               CPrimitiveArray& out) override;

 protected:
  // The lengths read from the file's lines; false when a line is missing.
  bool ReadLengths(float* out, int count, int16_t* dotCount);
};

// The system cut line ("System.CUT"): a dash style.
class CCutLineStyle : public CDashLineStyle {};

// The built-in dash-dot line and the ".ddh" user styles: dash, gap, dot and dot count.
class CDashDotLineStyle : public CDashLineStyle {
 public:
  float m_dot = 0;
  int16_t m_dotCount = 0;

  // Lines 1 to 4: dash, gap, dot, dot count.
  int16_t Load() override;
  DashPhases GetPhases() const override;
};

// The ".dsh" files of the Line folder, each loaded into a CDashLineStyle.
class CDashStyleList : public CLibraryList {
 public:
  void Load();
};

// The ".ddh" files of the Line folder, each loaded into a CDashDotLineStyle.
class CDashDotStyleList : public CLibraryList {
 public:
  void Load();
};
