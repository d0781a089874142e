// The fabric profile: splicing, closing and merging bands, and the valley and its pocket.
#include "nesting/NestProfile.h"

#include <algorithm>
#include <cmath>

#include "marker/PlacedPiece.h"
#include "marker/PlacedPieceList.h"

namespace nesting {
namespace {

// Treats the front of the laid material as a row of bands ordered by y, and decides where the next
// pieces go. SelectValley picks the lowest band and cuts the free outline into a pocket beside it;
// once pieces are laid there, UpdateProfile splices their right edges in, or closes the band when
// nothing was laid. Closing and merging then bring the profile down to four bands at most, the
// number ChooseValley looks at. Nothing is kept between calls: profile, valley and pocket belong
// to the caller. Band numbers are 1-based in parameters and 0-based as vector indexes.
constexpr float kLevel = 0.01f;
// Slightly wider than kLevel, so a vertex off the corner by the full 0.01 still counts as on its
// side.
constexpr float kAnchorSlack = 0.011f;

// Band i (0-based) takes the band above's x and y1; the band above goes.
void IntoUpper(Profile& p, size_t i) {
  // Band i keeps its y0 and takes the upper y1, so the bands still join without a gap. The copy
  // must come before the erase, and i + 1 must exist.
  p[i].x = p[i + 1].x;
  p[i].y1 = p[i + 1].y1;
  p.erase(p.begin() + static_cast<long>(i) + 1);
}
// The band below takes band i's y1; band i goes.
void IntoLower(Profile& p, size_t i) {
  p[i - 1].y1 = p[i].y1;
  p.erase(p.begin() + static_cast<long>(i));
}
// The band below takes the band above's y1; band i and the one above go.
void AcrossBoth(Profile& p, size_t i) {
  // The band below keeps its own x for the whole joined stretch; i needs a neighbour on both
  // sides.
  p[i - 1].y1 = p[i + 1].y1;
  p.erase(p.begin() + static_cast<long>(i), p.begin() + static_cast<long>(i) + 2);
}

// One pass is not enough, because a merge raises x and may bring the band level with one already
// passed. With 11.2, 10, 10.5 the first pass gives 11.2, 10.5 and only the second joins them. It
// ends because each merging pass removes a band.
void MergeUntilLevel(Profile& p) {
  while (MergeLevelSegments(p)) {
  }
}

// A band lower than both neighbours by more than 0.01.
bool IsValley(const Profile& p, size_t i) {
  return p[i].x < p[i - 1].x - kLevel && p[i].x < p[i + 1].x - kLevel;
}

// Closes band i (0-based, a valley) when it is narrower than h, or shallow (below q)
// and narrower than half the fabric.
bool CloseIfNarrow(Profile& p, size_t i, float h, float q, float width) {
  // Depth is measured to the lower wall: walls at 50 and 42 over a floor at 40 give 2.
  const float depth = std::min(p[i - 1].x, p[i + 1].x) - p[i].x;
  const float span = p[i].y1 - p[i].y0;
  // With h 10, q 5 and a 150 fabric, a span of 8 is closed at any depth, a span of 60 only when
  // shallower than 5, and a span of 80 stays open.
  if (span < h || (depth < q && span < width / 2.0f)) {
    CloseProfileSegment(static_cast<int>(i) + 1, p);
    return true;
  }
  return false;
}

// The vertex (1-based, in first..last, scanned in `step` order) nearest to the corner
// among those on the corner's side; 0 for none. A later vertex wins only when nearer by
// more than 0.01.
int NearestAnchor(const std::vector<FPoint>& r, int first, int last, int step, FPoint corner, bool below) {
  // Distances here are squared, so the starting value limits the search to about 316 cm around the
  // corner, and the 0.01 margin below is in square centimetres.
  float best = 99999.9f;
  int found = 0;
  for (int v = first; step > 0 ? v <= last : v >= last; v += step) {
    const FPoint& p = r[static_cast<size_t>(v) - 1];
    if (p.x > corner.x + kAnchorSlack) continue;
    if (below ? p.y > corner.y + kAnchorSlack : p.y < corner.y - kAnchorSlack) continue;
    const float dx = p.x - corner.x, dy = p.y - corner.y;
    const float d = dx * dx + dy * dy;
    if (d < best - 0.01f) {
      best = d;
      found = v;
    }
  }
  return found;
}

void ChooseValley(const Profile& p, Valley& v) {
  // Bands after the fourth are ignored. Missing bands read as 0 below, but each branch compares
  // only bands that exist.
  const size_t n = std::min<size_t>(p.size(), 4);
  const float x0 = p[0].x;
  const float x1 = n > 1 ? p[1].x : 0, x2 = n > 2 ? p[2].x : 0, x3 = n > 3 ? p[3].x : 0;
  v.mirror = 0;
  if (n == 1) {
    v.number = 1;
  } else if (n == 2) {
    v.number = x0 <= x1 ? 1 : 2;
    // Mirror 1 means the valley is filled from its upper edge downwards, so a valley at the upper
    // fabric edge starts from that edge.
    v.mirror = v.number == 2 ? 1 : 0;
  } else if (n == 3) {
    // On equal x the first band wins, then the last; the middle one is taken only when lower than
    // both.
    if (x0 <= x1 && x0 <= x2) v.number = 1;
    else if (x2 <= x0 && x2 <= x1) v.number = 3;
    else v.number = 2;
    if (v.number == 3) v.mirror = 1;
    // A valley between two walls is worked from the wall that reaches further: mirrored when the
    // upper one does by more than 0.01.
    if (v.number == 2) v.mirror = x0 + kLevel < x2 ? 1 : 0;
  } else {
    if (x0 <= x1 && x0 <= x2 && x0 <= x3) v.number = 1;
    else if (x3 <= x0 && x3 <= x2 && x3 <= x1) v.number = 4;
    else if (x2 <= x0 && x2 <= x1 && x2 <= x3) v.number = 3;
    else v.number = 2;
    if (v.number == 4) v.mirror = 1;
    if (v.number == 3) v.mirror = x1 + kLevel <= x3 ? 1 : 0;
    if (v.number == 2) v.mirror = x0 + kLevel < x2 ? 1 : 0;
  }
  const size_t k = static_cast<size_t>(v.number) - 1;
  float* r = v.rect;
  if (n == 1) {
    // Corner A lies on the wall below the valley and B on the wall above; at a fabric edge the
    // valley's own x stands in for the wall. Bands at 50, 20, 40 with breaks at y 30 and 90 give
    // valley 2, rectangle 50, 30, 40, 90, not mirrored.
    r[0] = x0, r[1] = p[0].y0, r[2] = x0, r[3] = p[0].y1;
  } else if (k == 0) {
    r[0] = x0, r[1] = p[0].y0, r[2] = x1, r[3] = p[1].y0;
  } else if (k == n - 1) {
    r[0] = p[k - 1].x, r[1] = p[k - 1].y1, r[2] = p[k].x, r[3] = p[k].y1;
  } else {
    r[0] = p[k - 1].x, r[1] = p[k - 1].y1, r[2] = p[k + 1].x, r[3] = p[k + 1].y0;
  }
}

}  // namespace

int16_t GetListExtreme(const CPlacedPieceList& list, int code, float* value) {
  if (code < kLargestWidth || code > kSmallestArea) return 1;
  // Odd codes ask for the largest, even ones for the smallest, and (code - 1) / 2 picks the
  // component: codes 3 and 4 both give index 1, the height.
  const bool largest = code % 2 == 1;
  float best = largest ? 0.0f : 99999.9f;
  bool any = false;
  for (int i = 0; i < list.GetCount(); ++i) {
    const CPlacedPiece* piece = list.GetAt(i);
    if (!piece) continue;
    float e[3];
    piece->GetExtent(&e[0], &e[1], &e[2]);
    const float v = e[(code - 1) / 2];
    best = largest ? std::max(best, v) : std::min(best, v);
    any = true;
  }
  if (!any) return 1;
  *value = best;
  return 0;
}

int16_t CloseProfileSegment(int number, Profile& p) {
  const int n = static_cast<int>(p.size());
  if (number <= 0) return 0;
  if (number > n || n < 2) return 1;
  const size_t i = static_cast<size_t>(number) - 1;
  if (number == n) {
    // An edge band has one neighbour to be filled up to, so it is refused when it stands more than
    // 0.01 beyond it.
    if (p[i - 1].x + kLevel < p[i].x) return 1;
    IntoLower(p, i);
    return 0;
  }
  if (number == 1) {
    if (p[0].x > p[1].x + kLevel) return 1;
    IntoUpper(p, 0);
    return 0;
  }
  const float d1 = p[i].x - p[i - 1].x, d2 = p[i].x - p[i + 1].x;
  if (d1 > kLevel && d2 > kLevel) return 1;
  // A valley rises only to its nearer wall: in 50, 20, 40 the middle band joins the upper one at
  // 40 and the 50 stays. With both walls equally far, all three become one.
  if (d1 < -kLevel && d2 < -kLevel) {
    if (std::fabs(d2) + kLevel < std::fabs(d1)) IntoUpper(p, i);
    else if (std::fabs(d2) - kLevel > std::fabs(d1)) IntoLower(p, i);
    else AcrossBoth(p, i);
  } else if (d1 > kLevel && d2 < -kLevel) {
    // On a staircase the band joins the neighbour that reaches further, so closing does not
    // uncover laid material.
    IntoUpper(p, i);
  } else if (d1 < -kLevel && d2 > kLevel) {
    IntoLower(p, i);
  } else {
    AcrossBoth(p, i);
  }
  return 0;
}

int16_t MergeLevelSegments(Profile& p) {
  if (p.size() < 2 || p.size() > 4) return 0;
  int16_t merged = 0;
  size_t i = 1;
  while (i < p.size()) {
    // The larger x is kept and i stays put, so the joined band is compared with its next neighbour
    // too: 10, 10.6, 11.4 ends as one band at 11.4.
    if (std::fabs(p[i].x - p[i - 1].x) < 1.0f) {
      p[i - 1].x = std::max(p[i - 1].x, p[i].x);
      p[i - 1].y1 = p[i].y1;
      p.erase(p.begin() + static_cast<long>(i));
      merged = 1;
    } else {
      ++i;
    }
  }
  return merged;
}

int16_t UpdateProfile(const CPlacedPieceList& remaining, int mode, int valley, std::vector<ProfileSegment> added,
                      Profile& profile, const NestFrame& frame) {
  const float width = frame.width;
  if (mode == 2) {
    if (profile.size() <= 1) return 1;
    // Mode 2 uses neither the remaining pieces nor `added`.
    CloseProfileSegment(valley, profile);
    MergeUntilLevel(profile);
    return 0;
  }
  if (added.empty()) return 1;
  if (valley < 1 || valley > static_cast<int>(std::min<size_t>(profile.size(), 4))) return 1;
  Profile old(profile.begin(), profile.begin() + static_cast<long>(std::min<size_t>(profile.size(), 4)));
  const size_t k = static_cast<size_t>(valley) - 1;
  // A front may not fall back behind the valley's floor, even when a piece ends further left.
  for (ProfileSegment& s : added) s.x = std::max(s.x, old[k].x);
  Profile p(old.begin(), old.begin() + static_cast<long>(k));
  p.insert(p.end(), added.begin(), added.end());
  p.insert(p.end(), old.begin() + static_cast<long>(k) + 1, old.end());

  // Where bands overlap, the band reaching further right keeps the overlap.
  size_t i = 1;
  // The edge between two bands follows the one reaching further, which closes gaps as well as
  // overlaps. A band at x 30 over 0..50 below one at x 40 from y 45 is cut to 45; if the upper one
  // starts at 55, it is stretched to 55. Level bands are united and i stays.
  while (i < p.size()) {
    if (p[i].x - kLevel > p[i - 1].x) {
      p[i - 1].y1 = p[i].y0;
      ++i;
    } else if (p[i].x + kLevel < p[i - 1].x) {
      p[i].y0 = p[i - 1].y1;
      ++i;
    } else {
      p[i - 1].y0 = std::min(p[i - 1].y0, p[i].y0);
      p[i - 1].y1 = std::max(p[i - 1].y1, p[i].y1);
      p.erase(p.begin() + static_cast<long>(i));
    }
  }
  // The outer edges are pinned so that the bands span the whole fabric.
  p.front().y0 = 0;
  p.back().y1 = width;
  profile = p;
  if (profile.size() == 1) return 0;

  float widest = 0;
  if (GetListExtreme(remaining, kLargestWidth, &widest)) return 1;
  // With a widest remaining piece of 60, q is 5: a profile whose fronts differ by less than 5 is
  // flattened to its furthest x.
  const float q = widest / 12.0f;
  float lo = profile[0].x, hi = profile[0].x;
  for (const ProfileSegment& s : profile) lo = std::min(lo, s.x), hi = std::max(hi, s.x);
  if (hi - lo < q) {
    profile.assign(1, ProfileSegment{hi, 0, width});
    return 0;
  }

  float h = 0;
  GetListExtreme(remaining, kSmallestHeight, &h);
  // The first reduction closes bands too narrow for even the lowest remaining piece. It stops at a
  // narrowest band that is high enough, or one that sticks out.
  while (profile.size() > 4) {
    size_t narrow = 0;
    for (size_t j = 1; j < profile.size(); ++j)
      if (profile[j].y1 - profile[j].y0 < profile[narrow].y1 - profile[narrow].y0) narrow = j;
    if (profile[narrow].y1 - profile[narrow].y0 >= h) break;
    if (CloseProfileSegment(static_cast<int>(narrow) + 1, profile)) break;
  }
  // The second reduction looks for the smallest step between neighbours and closes its lower side,
  // which loses the least fabric: for 20 beside 23 the band at 20 goes.
  while (profile.size() > 4) {
    size_t pair = 1;
    for (size_t j = 2; j < profile.size(); ++j)
      if (std::fabs(profile[j].x - profile[j - 1].x) < std::fabs(profile[pair].x - profile[pair - 1].x)) pair = j;
    const size_t close = profile[pair].x - profile[pair - 1].x > 0 ? pair - 1 : pair;
    if (CloseProfileSegment(static_cast<int>(close) + 1, profile)) break;
  }
  if (profile.size() > 4) return 1;

  if (profile.size() == 4) {
    // Bands 2 and 3 cannot both be valleys, since each would have to be lower than the other.
    if (IsValley(profile, 1)) CloseIfNarrow(profile, 1, h, q, width);
    else if (IsValley(profile, 2)) CloseIfNarrow(profile, 2, h, q, width);
  } else if (profile.size() == 3 && IsValley(profile, 1)) {
    CloseIfNarrow(profile, 1, h, q, width);
  }
  MergeUntilLevel(profile);
  return 0;
}

int SelectValley(int mode, const Profile& profile, Valley& valley, std::vector<FPoint>& pocket,
                 const std::vector<FPoint>& free, const NestFrame& frame) {
  pocket.clear();
  if (mode == 1) {
    if (profile.empty()) return 0;
    ChooseValley(profile, valley);
    if (profile.size() == 1) {
      pocket = free;
      return static_cast<int>(pocket.size());
    }
  }
  const int n = static_cast<int>(free.size());
  if (n < 4) return 0;
  const float width = frame.width;
  const FPoint a{valley.rect[0], valley.rect[1]}, b{valley.rect[2], valley.rect[3]};
  // In the normal form vertex 2 is the lower end of the left contour and vertex n - 2 its upper
  // end, so a corner on a fabric edge needs no search.
  const int i1 = a.y < 0.1f ? 2 : NearestAnchor(free, 2, n - 2, 1, a, true);
  if (i1 == 0) return 0;
  const int i2 = std::fabs(b.y - width) < 0.1f ? n - 2 : NearestAnchor(free, n - 2, 2, -1, b, false);
  if (i2 == 0) return 0;
  const int ring = n - 1;  // distinct vertices
  // The pocket runs from the far end at the height of the first anchor, along the contour to the
  // second anchor, back to the far end and closes. For a plain rectangle with anchors 2 and 3 that
  // is five points.
  pocket.push_back({free[0].x, free[static_cast<size_t>(i1) - 1].y});
  for (int k = 0; k <= std::abs(i2 - i1); ++k) pocket.push_back(free[static_cast<size_t>((i1 - 1 + k) % ring)]);
  pocket.push_back({free[static_cast<size_t>(n) - 2].x, free[static_cast<size_t>(i2) - 1].y});
  pocket.push_back(pocket.front());
  if (valley.mirror) {
    for (FPoint& p : pocket) p.y = width - p.y;
    // Mirroring turns the outline the other way round; reversing all but the closing point
    // restores its sense, and the closing point is then set again.
    std::reverse(pocket.begin(), pocket.end() - 1);
    pocket.back() = pocket.front();
  }
  return static_cast<int>(pocket.size());
}

}  // namespace nesting
