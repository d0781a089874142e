#include "Nest2dPeer.h"

// Without a threading choice its parallel loops run no iteration at all (empty no-fit
// polygons, then a merge error); std::async with parallel off below is serial.
#define LIBNEST2D_THREADING_std
#define LIBNEST2D_GEOMETRIES_clipper
#define LIBNEST2D_OPTIMIZER_nlopt
#include <libnest2d/libnest2d.hpp>

int PeerNest(const std::vector<std::vector<PeerPoint>>& shapes, const std::vector<double>& rotations, int64_t length,
              int64_t height, std::vector<PeerPlacement>& out) {
  using namespace libnest2d;
  std::vector<Item> items;
  for (const auto& s : shapes) {
    ClipperLib::Path path;
    for (const PeerPoint& p : s) path.emplace_back(ClipperLib::cInt(p.x), ClipperLib::cInt(p.y));
    items.emplace_back(ClipperLib::Polygon(path));
  }
  NestConfig<NfpPlacer, FirstFitSelection> cfg;
  cfg.placer_config.rotations.assign(rotations.begin(), rotations.end());
  // Bottom-left start and alignment; the default centre ones spread the pieces out.
  cfg.placer_config.alignment = NfpPlacer::Config::Alignment::BOTTOM_LEFT;
  cfg.placer_config.starting_point = NfpPlacer::Config::Alignment::BOTTOM_LEFT;
  // One thread, as the internal engine's serial run.
  cfg.placer_config.parallel = false;
  const libnest2d::Box bin(Point(0, 0), Point(Coord(length), Coord(height)));
  size_t bins = 0;
  try {
    bins = nest(items, bin, 0, cfg);
  } catch (const std::exception&) {
    out.clear();
    return -1;
  }
  out.assign(items.size(), PeerPlacement());
  bool all = bins == 1;
  for (size_t i = 0; i < items.size(); ++i) {
    out[i].placed = items[i].binId() == 0;
    all = all && out[i].placed;
    out[i].rotation = items[i].rotation();
    out[i].dx = items[i].translation().X;
    out[i].dy = items[i].translation().Y;
  }
  return all ? 1 : 0;
}
