// Writes the plot files of the plot writer benchmark's markers and of jobs drawn from
// seeds into a folder, with the box each job left in every group, so that the files
// of two builds can be compared byte for byte (cmp -r) before and after a change to
// the writer. Each job is written a second time over the same shapes, and a second
// file that differs from the first stops the run. Usage: plot_writer_outputs FOLDER [SEEDS]
#include <cstdio>
#include <cstdlib>
#include <string>

#include "PlotLayouts.h"

namespace {

std::string ReadAll(const std::string& path) {
  std::string text;
  FILE* f = std::fopen(path.c_str(), "rb");
  if (f == nullptr) return "<missing>";
  char buffer[65536];
  for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, f)) > 0;) text.append(buffer, n);
  std::fclose(f);
  return text;
}

// The job is written twice: the second time over what its shapes kept from the
// first, which must change no byte.
bool Save(const plotlayouts::PlotJob& job, const std::string& stem) {
  const std::string plt = stem + ".plt";
  std::remove(plt.c_str());
  const bool ok = job.Write(plt.c_str());
  const std::string again = stem + ".again.plt";
  std::remove(again.c_str());
  const bool okAgain = job.Write(again.c_str());
  const bool same = okAgain == ok && ReadAll(again) == ReadAll(plt);
  std::remove(again.c_str());
  if (!same) {
    std::fprintf(stderr, "%s: written again, the job gave other bytes\n", plt.c_str());
    return false;
  }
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
