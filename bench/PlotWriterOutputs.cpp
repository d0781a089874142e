// Writes the plot files of the plot writer benchmark's markers and of jobs drawn from
// seeds into a folder, with the box each job left in every group, so that the files
// of two builds can be compared byte for byte (cmp -r) before and after a change to
// the writer. Usage: plot_writer_outputs FOLDER [SEEDS]
#include <cstdio>
#include <cstdlib>
#include <string>

#include "PlotLayouts.h"

namespace {

bool Save(const plotlayouts::PlotJob& job, const std::string& stem) {
  const std::string plt = stem + ".plt";
  std::remove(plt.c_str());
  const bool ok = job.Write(plt.c_str());
  FILE* f = std::fopen((stem + ".boxes").c_str(), "w");
  if (f == nullptr) return false;
  std::fprintf(f, "written %d\n", ok ? 1 : 0);
  for (const CShapeGroup* g : job.pointers)
    std::fprintf(f, "%d %a %a %a %a\n", g->m_id, g->m_box.xmin, g->m_box.ymin, g->m_box.xmax, g->m_box.ymax);
  return std::fclose(f) == 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: plot_writer_outputs FOLDER [SEEDS]\n");
    return 2;
  }
  const std::string dir = argv[1];
  const int seeds = argc > 2 ? std::atoi(argv[2]) : 200;
  for (int n = 256; n <= 4096; n *= 2) {
    plotlayouts::PlotJob job;
    plotlayouts::MakeBenchMarker(n, &job);
    if (!Save(job, dir + "/bench_" + std::to_string(n))) return 1;
  }
  for (int seed = 1; seed <= seeds; ++seed) {
    plotlayouts::PlotJob job;
    plotlayouts::MakeRandomJob(static_cast<uint32_t>(seed), 3 + (seed * 37) % 300, &job);
    if (!Save(job, dir + "/random_" + std::to_string(seed))) return 1;
  }
  return 0;
}
