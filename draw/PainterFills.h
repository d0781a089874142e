// The geometry behind the painter's filled regions, pictures, drawing blocks and ticked
// polylines (CDevicePainter::DrawFilledRegion and its neighbours in PainterFills.cpp):
// the outline chained from a region's segments, a picture fitted into its frame, the
// members of a drawing block placed in its box, and the tick at a point. World units
// centimetres, y up; device units pixels, y down; angles degrees counter-clockwise.
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

#include "base/FPoint.h"
#include "base/RecordLayout.h"

// What a filled region's mode (its fill style word, taken modulo 10) draws.
enum EFillMode : int16_t {
  kFillOutline = 0,   // the segments as lines
  kFillSymbols = 1,   // 1 and 2: the region's symbol at each segment
  kFillSymbols2 = 2,
  kFillColour = 3,    // the outline filled with the fill colour
  kFillPicture = 4,   // the outline filled with the picture, repeated
};

// The ticked polyline's record is the chain record of kind 44: the tick orientation
// in its second word, the ticked points from byte 4 and their count in the word the
// cut-point count takes, which leaves room for 230 points.
namespace TickRec {
constexpr size_t kOrientation = CutRec::kMarkStyle;
constexpr size_t kPoints = CutRec::kPositions;
constexpr size_t kCount = CutRec::kCutCount;
constexpr int kMaxPoints = int((kCount - kPoints) / 8);
constexpr int16_t kHorizontal = 0, kVertical = 1;  // any other value: across the path
}  // namespace TickRec

// Two points closer than this are one point of a region's outline.
constexpr float kOutlineJoin = 0.001f;

// Chains `count` segments (x1, y1, x2, y2 each) into one polygon: the first segment
// gives both its points; each further one gives its start when the polygon's last
// point lies kOutlineJoin or more from that start, else its end, so segments stored
// in either direction join up.
std::vector<FPoint> ChainRegionOutline(const float* segments, int count);

// A device rectangle in floating pixels.
struct SPictureRect {
  float left = 0, top = 0, width = 0, height = 0;
};

// The rectangle an iw x ih picture is drawn in inside `box`: the box itself when its
// two scales (width / iw, height / ih) differ by less than 0.01, else the picture's
// proportions kept, centred across the longer side. A box of negative extent is taken
// by its corners. False (and nothing to draw) for an empty box or picture.
bool FitPictureRect(const SPictureRect& box, int imageWidth, int imageHeight, SPictureRect* drawn);

// The tick at point i of `points`: orientation 0 from (x - 4s, y) to (x + 5s, y), 1 from
// (x, y - 4s) to (x, y + 5s), any other across the direction to the next point (to
// the previous for the last point), from -4s to +5s along its left normal. False when
// that direction has no length (one point, or the neighbour on top of it).
bool TickSegment(const FPoint* points, int count, int i, int16_t orientation, float scale, float out[4]);

// The kinds a drawing block's member may be: those whose data (a count word, a text
// record or a symbol record) fits the member's data block.
constexpr bool IsDrawBlockMemberKind(int type) {
  return type == kGeomPoint || type == kGeomLine || type == kGeomArc || IsPointListKind(type) || type == kGeomText ||
         type == kGeomSymbol;
}

// Moves a drawing block's members from the centre of their bounds to the centre of the
// box (when 0.001 or more apart), turns them about that centre by the block's angle
// (beyond 0.001 degrees) and mirrors them across the horizontal through it when the
// block says so; point counts beyond the member's room are cut to it first, and
// members of other kinds are left out of it. `block`: the header and `count` members.
void PlaceDrawBlockMembers(uint8_t* block, int count, const float box[4]);
