// The box staircase: merging one box into it, and building it for a bed with the
// smoothing of narrow bands and short jogs.
#include "polygon/FrontierBoxes.h"

#include <algorithm>
#include <cmath>

#include "marker/LayerQueries.h"
#include "marker/MarkerFile.h"
#include "marker/MarkerLayer.h"
#include "marker/PlacedPiece.h"
#include "marker/PlacedPieceList.h"
#include "polygon/Overlap.h"

namespace {

struct Step {
  float x, top, bottom;
};

std::vector<Step> ToSteps(const std::vector<FPoint>& points) {
  std::vector<Step> steps;
  for (size_t i = 0; i + 1 < points.size(); i += 2) steps.push_back({points[i].x, points[i].y, points[i + 1].y});
  return steps;
}

std::vector<FPoint> ToPoints(const std::vector<Step>& steps) {
  std::vector<FPoint> points;
  for (const Step& s : steps) {
    points.push_back({s.x, s.top});
    points.push_back({s.x, s.bottom});
  }
  return points;
}

// A step lower than 0.1 takes the x of the next step (the last one that of the one
// before) and so joins its band: the staircase keeps meeting in y, where moving only
// one of its points would leave a slanted edge.
void DropLowSteps(std::vector<Step>& steps) {
  for (size_t k = 0; k < steps.size() && steps.size() > 1;) {
    if (!(steps[k].top - steps[k].bottom < 0.1f)) {
      ++k;
    } else if (k + 1 < steps.size()) {
      steps[k + 1].top = steps[k].top;
      steps.erase(steps.begin() + std::ptrdiff_t(k));
    } else {
      steps[k - 1].bottom = steps[k].bottom;
      steps.erase(steps.begin() + std::ptrdiff_t(k));
    }
  }
}

// Bands below 3 high go to a neighbour; a notch or a step between a higher and a
// lower neighbour goes to the one farther right, peaks and level neighbours stay.
void SmoothNarrowBands(std::vector<Step>& s, float width) {
  size_t k = 0;
  while (k < s.size()) {
    if (!(s[k].top - s[k].bottom < 3) || s.size() < 2) {
      ++k;
      continue;
    }
    const size_t last = s.size() - 1;
    if (k == 0) {
      s.erase(s.begin());
      s[0].top = width;
    } else if (k == last) {
      s.erase(s.begin() + std::ptrdiff_t(k));
      s[k - 1].bottom = 0;
    } else {
      const float up = s[k - 1].x, me = s[k].x, low = s[k + 1].x;
      if (up > me && low > me) {
        if (up == low) {
          s[k - 1].bottom = s[k + 1].bottom;
          s.erase(s.begin() + std::ptrdiff_t(k), s.begin() + std::ptrdiff_t(k) + 2);
        } else if (up > low) {
          s[k - 1].bottom = s[k].bottom;
          s.erase(s.begin() + std::ptrdiff_t(k));
        } else {
          s[k + 1].top = s[k].top;
          s.erase(s.begin() + std::ptrdiff_t(k));
        }
      } else if (up > me && low < me) {
        s[k - 1].bottom = s[k].bottom;
        s.erase(s.begin() + std::ptrdiff_t(k));
      } else if (up < me && low > me) {
        s[k + 1].top = s[k].top;
        s.erase(s.begin() + std::ptrdiff_t(k));
      } else {
        ++k;
        continue;
      }
    }
    k = k > 0 ? k - 1 : 0;  // back one step after a removal
  }
}

// Neighbouring steps less than 3 apart become one at the larger x.
void JoinShortJogs(std::vector<Step>& s) {
  for (size_t k = 0; k + 1 < s.size(); ++k) {
    if (std::fabs(s[k].x - s[k + 1].x) < 3) {
      s[k].x = std::max(s[k].x, s[k + 1].x);
      s[k].bottom = s[k + 1].bottom;
      s.erase(s.begin() + std::ptrdiff_t(k) + 1);
    }
  }
}

}  // namespace

int16_t MergeBoxIntoFrontier(const float box[4], std::vector<FPoint>* points) {
  const float xmax = box[2], ymax = box[3];
  const float ymin = std::max(box[1], 0.0f);
  std::vector<Step> s = ToSteps(*points);
  for (size_t k = 0; k < s.size(); ++k) {
    const Step step = s[k];
    if (!(step.x < xmax - 0.01f)) continue;  // the box does not reach past it
    FPoint contact;
    const int16_t code =
        ClassifySegmentPair({step.x, step.bottom}, {step.x, step.top}, {step.x, ymin}, {step.x, ymax}, &contact);
    bool done = true;
    switch (code) {
      case 10:  // the step's bottom inside the box's range, its top above
      case 11:  // the bottoms together, the top above
        s[k].bottom = ymax;
        s.insert(s.begin() + std::ptrdiff_t(k) + 1, Step{xmax, ymax, step.bottom});
        if (code == 10) {
          ++k;
          done = false;
        }
        break;
      case 12:  // the box's range inside the step's
        s[k].bottom = ymax;
        s.insert(s.begin() + std::ptrdiff_t(k) + 1, {Step{xmax, ymax, ymin}, Step{step.x, ymin, step.bottom}});
        break;
      case 13:
      case 16:  // the whole step within the box, which reaches on below
        s[k].x = xmax;
        done = false;
        break;
      case 14:
      case 17:  // the whole step within the box, which ends at its bottom
        s[k].x = xmax;
        break;
      case 15:
      case 18:  // the step's top within the box, its bottom below
        s[k] = {xmax, step.top, ymin};
        s.insert(s.begin() + std::ptrdiff_t(k) + 1, Step{step.x, ymin, step.bottom});
        break;
      default:  // touching only, apart or undecided: the step stays
        done = false;
        break;
    }
    if (done) break;
  }
  if (!s.empty() && s.back().bottom < -0.01f) s.back().bottom = 0;
  DropLowSteps(s);
  for (size_t k = 0; k + 1 < s.size(); ++k) {
    if (!(std::fabs(s[k].bottom - s[k + 1].top) <= 0.01f)) {
      // Broken: the first step alone, down to 0.
      if (points->size() >= 2) {
        points->resize(2);
        (*points)[1].y = 0;
      }
      return 1;
    }
  }
  *points = ToPoints(s);
  return 0;
}

int16_t BuildBoxFrontier(const CMarkerFile& file, int32_t bed, const CPlacedPieceList* exclude,
                         std::vector<FPoint>* out) {
  const CMarkerLayer* layer = file.GetLayer(file.GetCurrentLayerNumber() - 1);
  if (layer == nullptr) return -1;
  const float width = layer->GetWidth();
  std::vector<FPoint> points = {{0, width}, {0, 0}};
  CPlacedPieceList inside, outside;
  CLayerQueries(*layer).SplitPiecesByWidth(inside, outside, bed);
  for (int i = 0; i < inside.GetCount(); ++i) {
    const CPlacedPiece* piece = inside.GetAt(i);
    if (piece == nullptr || (exclude != nullptr && exclude->Contains(piece))) continue;
    float box[4];
    piece->GetBoundingBox(box);
    MergeBoxIntoFrontier(box, &points);
  }
  std::vector<Step> s = ToSteps(points);
  SmoothNarrowBands(s, width);
  JoinShortJogs(s);
  out->clear();
  out->push_back({10000, width});
  for (const FPoint& p : ToPoints(s)) out->push_back(p);
  out->push_back({10000, 0});
  return 0;
}
