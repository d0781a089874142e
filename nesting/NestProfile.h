// The fabric profile of the internal nesting engine: a few horizontal bands across the
// fabric, each with the x up to which material has been laid in it, the choice of the
// lowest valley among them, the pocket of free fabric to its right and the rules that
// splice laid pieces in, close valleys and merge level bands. Centimetres: x along the
// fabric from 0 to the far end 10000, y across it from 0 to the width W.
#pragma once
#include <cstdint>
#include <ostream>
#include <vector>

#include "base/FPoint.h"

class CPlacedPieceList;

namespace nesting {

// The far end of the fabric in nesting coordinates.
constexpr float kNestFarEnd = 10000.0f;

struct NestFrame {
  float width = 0;              // W
  float farEnd = kNestFarEnd;   //
  float bedLength = 0;          // the run's bed
};

struct ProfileSegment {
  float x = 0;   // right edge of the material laid in the band
  float y0 = 0;  // lower edge
  float y1 = 0;  // upper edge
  friend bool operator==(const ProfileSegment& a, const ProfileSegment& b) {
    return a.x == b.x && a.y0 == b.y0 && a.y1 == b.y1;
  }
  friend std::ostream& operator<<(std::ostream& os, const ProfileSegment& s) {
    return os << "{x " << s.x << ", y " << s.y0 << ".." << s.y1 << "}";
  }
};
using Profile = std::vector<ProfileSegment>;

// Codes of GetListExtreme over CPlacedPiece::GetExtent.
enum ListExtreme : int {
  kLargestWidth = 1,
  kSmallestWidth = 2,
  kLargestHeight = 3,
  kSmallestHeight = 4,
  kLargestArea = 5,
  kSmallestArea = 6,
};

// The extreme of one extent component over the list's pieces (nulls skipped); 1 with
// `value` untouched when the list holds no piece or the code is unknown, else 0.
int16_t GetListExtreme(const CPlacedPieceList& list, int code, float* value);

// Mode 1 splices `added` (one segment per piece laid in the valley, sorted by y0) into
// valley `valley` (1-based); mode 2 closes that valley. 1 when the profile can no longer
// be used: mode 1 with nothing added, no piece remaining or more than four bands left
// after the reductions; mode 2 with a single band.
int16_t UpdateProfile(const CPlacedPieceList& remaining, int mode, int valley, std::vector<ProfileSegment> added,
                      Profile& profile, const NestFrame& frame);

// Fills band `number` (1-based) up to a neighbour; 0 done (also for number 0), 1 when
// the band sticks out and cannot be closed.
int16_t CloseProfileSegment(int number, Profile& profile);

// One upward pass merging neighbours whose x differ by less than 1.0 (profiles of two to
// four bands); 1 when anything merged.
int16_t MergeLevelSegments(Profile& profile);

// The valley: its number (1-based), its rectangle (lower corner A then upper corner B:
// ax, ay, bx, by) and whether the pocket is built upside down.
struct Valley {
  int number = 0;
  float rect[4] = {0, 0, 0, 0};
  int mirror = 0;
};

// Mode 1 chooses the valley from the first four bands, then builds its pocket; mode 2
// builds the pocket for the valley given. The pocket is the free fabric right of the
// valley, cut from the free-fabric outline `free` (normal form, closed), mirrored about
// y = W/2 when the valley's mirror flag is set. Returns the pocket's count, 0 when no
// free-outline vertex lies near a corner of the valley.
int SelectValley(int mode, const Profile& profile, Valley& valley, std::vector<FPoint>& pocket,
                 const std::vector<FPoint>& free, const NestFrame& frame);

}  // namespace nesting
