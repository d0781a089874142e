// The DXF import of a generated AAMA file of about 10 MB (the export of a generated
// pattern), beside ezdxf reading the same file and the machine's own limit, a plain
// read of its bytes. The ezdxf figure is its own wall time around readfile, taken in
// a child python3 and reported as manual time; it is skipped where ezdxf is missing.
#include <benchmark/benchmark.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "FileBenchKit.h"
#include "GeneratedPattern.h"
#include "exchange/AamaWriter.h"
#include "exchange/DxfImport.h"
#include "platform/sys/MessageBox.h"
#include "testkit/PatternSamples.h"

extern char** environ;

namespace {

// About 10 MB of AAMA text: each piece writes about 3.6 KB in each of 3 sizes.
constexpr int kPieces = 1000;

const std::string& GeneratedFile() {
  static const std::string path = [] {
    const std::string p = TempPath("vk_bench_import.dxf");
    GeneratedPattern pattern(kPieces);
    CAamaWriter w;
    if (!w.Write(p.c_str(), &pattern.pattern)) std::fprintf(stderr, "the export failed\n");
    return p;
  }();
  return path;
}

void BM_ImportAama(benchmark::State& state) {
  const std::string& path = GeneratedFile();
  MessageBoxHook::SetEcho(false);
  int pieces = 0;
  for (auto _ : state) {
    TestPattern pattern;
    CDxfImporter importer;
    if (!importer.ImportFile(path.c_str(), pattern)) state.SkipWithError("the import failed");
    pieces = pattern.GetPieceTable().GetPieceCount();
  }
  state.counters["sizes"] = pieces;
  SetFileCounters(state, ReadAll(path).size());
}

// Runs python3 with ezdxf on the file and answers the seconds its readfile took, or a
// negative number when it could not be run.
double EzdxfReadSeconds(const std::string& path) {
  int out[2];
  if (::pipe(out) != 0) return -1;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
  posix_spawn_file_actions_addclose(&actions, out[0]);
  const char* script =
      "import sys, time, ezdxf\n"
      "t = time.perf_counter(); ezdxf.readfile(sys.argv[1]); print(time.perf_counter() - t)\n";
  // Debian's own python3, which has python3-ezdxf; a python3 earlier on PATH may not.
  const char* python = ::access("/usr/bin/python3", X_OK) == 0 ? "/usr/bin/python3" : "python3";
  char* argv[] = {const_cast<char*>(python), const_cast<char*>("-c"), const_cast<char*>(script),
                  const_cast<char*>(path.c_str()), nullptr};
  pid_t pid = 0;
  const int spawned = posix_spawnp(&pid, python, &actions, nullptr, argv, environ);
  posix_spawn_file_actions_destroy(&actions);
  ::close(out[1]);
  std::string text;
  char chunk[256];
  for (ssize_t got; spawned == 0 && (got = ::read(out[0], chunk, sizeof chunk)) > 0;) text.append(chunk, size_t(got));
  ::close(out[0]);
  int status = 0;
  if (spawned != 0 || ::waitpid(pid, &status, 0) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
    return -1;
  char* end = nullptr;
  const double seconds = std::strtod(text.c_str(), &end);
  return end != text.c_str() ? seconds : -1;
}

void BM_EzdxfReadOfTheSameFile(benchmark::State& state) {
  const std::string& path = GeneratedFile();
  for (auto _ : state) {
    const double seconds = EzdxfReadSeconds(path);
    if (seconds < 0) {
      state.SkipWithError("python3 with ezdxf is not available");
      break;
    }
    state.SetIterationTime(seconds);
  }
  SetFileCounters(state, ReadAll(path).size());
}

void BM_PlainReadOfTheSameFile(benchmark::State& state) { RunPlainRead(state, GeneratedFile()); }

BENCHMARK(BM_ImportAama)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EzdxfReadOfTheSameFile)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlainReadOfTheSameFile)->Unit(benchmark::kMillisecond);

}  // namespace
