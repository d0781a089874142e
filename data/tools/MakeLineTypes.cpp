// Builds the sample user line types from their readable source:
//   MakeLineTypes <source> <output folder>
// writing one "<name>.lin" per block of the source (see data/linetypes.txt). A
// malformed line, an unknown word or a line type that would not load stops the build.
#include <algorithm>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "base/ElementKinds.h"
#include "draw/LineType.h"
#include "platform/sys/Files.h"

namespace {

// Takes the remaining words of a line as x y pairs. The loop ends when no further x can be read,
// and eof() then tells the end of the line from a word that is not a number. "1 2 3" fails for
// want of a y, and "1 2 , 3" fails because the comma stops the read before the end.
bool ReadPoints(std::istringstream& fields, std::vector<FPoint>& out) {
  float x = 0, y = 0;
  while (fields >> x) {
    if (!(fields >> y)) return false;
    out.push_back({x, y});
  }
  return fields.eof();
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: MakeLineTypes <source> <output folder>\n");
    return 2;
  }
  std::ifstream in(argv[1], std::ios::binary);
  if (!in) {
    std::fprintf(stderr, "%s: cannot read\n", argv[1]);
    return 1;
  }
  std::string name, line;
  std::vector<LineTypePrimitive> motif;
  std::vector<FPoint> baseline;
  for (int number = 1; std::getline(in, line); ++number) {
    // Without a ';' find returns npos and substr keeps the whole line. A carriage return may stay,
    // since the stream skips it as white space.
    line = line.substr(0, line.find(';'));
    std::istringstream fields(line);
    std::string word;
    if (!(fields >> word)) continue;
    auto fail = [&](const char* why) {
      std::fprintf(stderr, "%s:%d: %s\n", argv[1], number, why);
      return 1;
    };
    if (word == "linetype") {
      // A name that is not empty marks an open block. Only "end" clears it, so a second "linetype"
      // before that is refused.
      if (!name.empty() || !(fields >> name)) return fail("a line type without a name or inside another");
      motif.clear();
      baseline.clear();
    } else if (word == "baseline" || word == "line" || word == "polyline" || word == "curve") {
      if (name.empty()) return fail("outside a line type");
      std::vector<FPoint> points;
      if (!ReadPoints(fields, points)) return fail("an odd number of coordinates");
      if (word == "baseline") {
        if (points.size() != 2) return fail("a baseline takes two points");
        // The baseline is kept apart from the motif, and a second one in the same block replaces
        // the first.
        baseline = points;
        continue;
      }
      LineTypePrimitive p;
      p.type = word == "line" ? kGeomLine : word == "polyline" ? kGeomPolyline : kGeomSmoothCurve;
      if ((p.type == kGeomLine && points.size() != 2) || points.size() < 2) return fail("too few points");
      // The extents come from the points as read, so the extra (0, 0) appended to a curve below
      // does not count in them.
      for (const FPoint& q : points) {
        p.top = std::max(p.top, q.y);
        p.bottom = std::min(p.bottom, q.y);
      }
      p.points = points;
      if (p.type == kGeomSmoothCurve) p.points.push_back({0, 0});  // the whole curve
      motif.push_back(std::move(p));
    } else if (word == "end") {
      if (name.empty() || baseline.size() != 2) return fail("an end without a line type and its baseline");
      // The period is known only here because the baseline may follow the shapes it belongs to. A
      // baseline from x 2 to x 12 gives each primitive a period of 10.
      for (LineTypePrimitive& p : motif) p.period = baseline[1].x - baseline[0].x;
      CLineTypeItem item;
      item.SetMotif(motif, baseline[0], baseline[1]);
      const std::vector<uint8_t> bytes = item.ToBytes();
      // The bytes are read into a fresh item before anything is written, so a block that fails to
      // load leaves no file. Files of earlier blocks are already on disk by then.
      CLineTypeItem check;
      if (check.ReadBytes(bytes, nullptr) != 0) return fail("the line type would not load");
      const std::string path = std::string(argv[2]) + "/" + name + ".lin";
      if (!WriteFileAtomic(path.c_str(), bytes.data(), bytes.size())) return fail("cannot write the file");
      name.clear();
    } else {
      return fail("an unknown word");
    }
  }
  if (!name.empty()) {
    std::fprintf(stderr, "%s: the last line type has no end\n", argv[1]);
    return 1;
  }
  return 0;
}
