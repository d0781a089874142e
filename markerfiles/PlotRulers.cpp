/*
 * Turns measurements and typed text into ready lists: ruler ticks and labels become line and text
 * shapes appended to the caller's group, and a typed list becomes sorted numbers. The ruler call
 * without a unit setting reads the global one and hands on to the other, which does the drawing.
 * The rulers and the number parser share no state.
 */
#include "markerfiles/PlotRulers.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <set>

#include "base/Containers.h"
#include "base/ElementKinds.h"
#include "base/RecordLayout.h"
#include "base/UnitSetting.h"
#include "devices/WholeMarker.h"
#include "pattern/Shape.h"
#include "pattern/ShapeGroup.h"

namespace markerfiles {

namespace {

void AddLine(CShapeGroup& group, float x1, float y1, float x2, float y2) {
  // A line that could not be made is left out and the rest of the ruler still goes in.
  if (auto shape = MakePlotLine(x1, y1, x2, y2)) group.AddShape(std::move(shape));
}

void AddLabel(CShapeGroup& group, long value, float x, float y, float angle, float height) {
  if (auto shape = MakePlotText(std::to_string(value), x, y, angle, height)) group.AddShape(std::move(shape));
}

}  // namespace

void AddRulerShapes(float length, float width, float h, CShapeGroup& group) {
  AddRulerShapes(length, width, h, group, g_unitSetting);
}

void AddRulerShapes(float length, float width, float h, CShapeGroup& group, const CUnitSetting& units) {
  const int unit = units.GetUnit();
  const int step = unit == 0 ? 100 : unit == 3 ? 4 : 10;
  float s = float(step);
  units.Convert(1, &s);
  // Written as a negated test so that NaN is caught along with zero and negative steps, all of
  // which would spoil the divisions below.
  if (!(s > 0)) return;
  // Across the width: ticks left of the edge x = 0, labels turned along it.
  const int across = int(width / s) + 1;
  // With width 150 and s = 10 there are 16 ticks, at 0 to 150. Tick 0 is drawn long but gets no
  // label.
  for (int q = 0; q < across; ++q) {
    const float y = float(q) * s;
    const bool major = q % 5 == 0;
    AddLine(group, 0, y, major ? -1.5f * h : -0.7f * h, y);
    if (major && q > 0) AddLabel(group, long(q) * step, -h, y - h, -90, h);
  }
  const int along = int(length / s) + 1;
  for (int q = 0; q < along; ++q) {
    const float x = float(q) * s;
    const bool major = q % 5 == 0;
    AddLine(group, x, 0, x, major ? -1.5f * h : -0.7f * h);
    if (major && q > 0) AddLabel(group, long(q) * step, x - h, -h, 0, h);
  }
}

void ParseNumberList(std::string& text, CIntArray& out, int limit) {
  out.RemoveAll();
  const size_t first = text.find_first_not_of(" \t\r\n");
  if (first == std::string::npos) {
    text.clear();
    return;
  }
  text = text.substr(first, text.find_last_not_of(" \t\r\n") - first + 1);
  // Decimal value of the leading digits, capped so that a long number stays bounded.
  auto value = [limit](const std::string& token) {
    long v = 0;
    for (char c : token) {
      if (c < '0' || c > '9') break;
      // With limit 9999 a longer number sticks at 10000: too big as a single item, and cut back to
      // the limit as the end of a range.
      v = std::min<long>(v * 10 + (c - '0'), long(limit) + 1);
    }
    return v;
  };
  std::set<int32_t> numbers;  // each once, ascending
  std::string token, start;
  bool range = false;
  auto finish = [&] {
    if (!range) {
      const long v = value(token);
      if (v > 0 && v <= limit) numbers.insert(int32_t(v));
    } else {
      const long a = value(start), b = value(token);
      // A start of 0 or an empty one is refused, so "-5" adds nothing, while "3-" reads b as 0 and
      // runs from 1.
      if (a > 0)
        for (long v = std::max(1L, std::min(a, b)); v <= std::min<long>(std::max(a, b), limit); ++v)
          numbers.insert(int32_t(v));
    }
    token.clear(), start.clear(), range = false;
  };
  for (char c : text) {
    if (c == ',') {
      finish();
    } else if (c == '-') {
      // A second dash replaces the start, so "1-3-5" ends up as 3 to 5.
      start = token, token.clear(), range = true;
    } else {
      token += c;
    }
  }
  // The last item has no comma after it to close it.
  finish();
  for (int32_t v : numbers) out.Add(v);
}

}  // namespace markerfiles
