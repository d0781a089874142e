// How editing costs grow with the pattern: building a layer by inserting lines one
// by one, undoing and redoing one fixed step in patterns of growing size, deleting
// a line with many marks on it and undoing that, and loading one long layer piece.
// Each fits its growth (->Complexity): the work is linear in the range argument for
// all but the fixed step, which is constant. cascade_work counts the cascade's work.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "base/ElementId.h"
#include "base/FileStream.h"
#include "MarkedLine.h"
#include "pattern/JournalStep.h"
#include "pattern/PatternData.h"

namespace {

using growth::GridLine;
using growth::kLayer;
using growth::MakeLine;
using growth::OnePiecePattern;


// n grid lines added without the journal and without hit points, for a set-up
// that is not measured.
void BuildGrid(OnePiecePattern& p, int n) {
  p.data.EnableJournal(false);
  p.data.SetAutoAttach(0);
  CShape shape;
  for (int k = 0; k < n; ++k) {
    GridLine(shape, k);
    p.data.AddElement(p.piece, kLayer, k + 1, shape);
  }
  p.data.SetAutoAttach(1);
}

// Builds n grid lines through the editing model, one committed step each, the way
// a user draws them.
void BM_InsertLines(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  for (auto _ : state) {
    OnePiecePattern p;
    CShape shape;
    for (int k = 0; k < n; ++k) {
      GridLine(shape, k);
      if (p.model.InsertElement(0, 0, PackElementId(kLayer, p.piece, 0), shape) < 1) {
        state.SkipWithError("an insertion failed");
        return;
      }
      CJournalStep(p.data, CJournalStep::Open::kJoin).Commit();
    }
  }
  state.SetComplexityN(n);
}
BENCHMARK(BM_InsertLines)->RangeMultiplier(2)->Range(256, 4096)->Unit(benchmark::kMillisecond)->Complexity();

// Undo and redo of deleting one line, in a pattern of n lines.
void BM_UndoRedoStep(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  OnePiecePattern p;
  BuildGrid(p, n);
  p.data.EnableJournal(true);
  if (p.data.DeleteElement(p.piece, n / 2) != 0) {
    state.SkipWithError("the delete failed");
    return;
  }
  CJournalStep(p.data, CJournalStep::Open::kJoin).Commit();
  for (auto _ : state) {
    p.data.Undo();
    p.data.Redo();
  }
  if (p.data.FindPieceElement(p.piece, n / 2) != nullptr) state.SkipWithError("redo left the line");
  state.SetComplexityN(n);
}
BENCHMARK(BM_UndoRedoStep)->RangeMultiplier(4)->Range(1024, 65536)->Unit(benchmark::kMicrosecond)->Complexity();

// Deleting a line with d marks on it, the cascade taking every mark along, and
// undoing that; one of the two is timed.
void CascadeAndUndo(benchmark::State& state, bool timeUndo) {
  const int d = static_cast<int>(state.range(0));
  OnePiecePattern p;
  const int32_t line = growth::AddMarkedLine(p, d);
  for (auto _ : state) {
    state.PauseTiming();
    CJournalStep step(p.data, growth::kCommandTag);
    if (!timeUndo) state.ResumeTiming();
    const bool cut = growth::CutMarkedLine(p, line);
    if (!timeUndo) state.PauseTiming();
    step.Commit();
    if (timeUndo) state.ResumeTiming();
    p.data.Undo();
    if (!timeUndo) state.ResumeTiming();
    if (!cut || !growth::MarkedLineIsBack(p, d)) {
      state.SkipWithError("the cascade or its undo failed");
      return;
    }
  }
  state.SetComplexityN(d);
}

void BM_DeleteCascade(benchmark::State& state) { CascadeAndUndo(state, false); }
BENCHMARK(BM_DeleteCascade)->RangeMultiplier(2)->Range(256, 32768)->Unit(benchmark::kMillisecond)->Complexity();

void BM_UndoCascade(benchmark::State& state) { CascadeAndUndo(state, true); }
BENCHMARK(BM_UndoCascade)->RangeMultiplier(2)->Range(256, 32768)->Unit(benchmark::kMillisecond)->Complexity();

// Loading a pattern whose only layer piece holds n lines.
void BM_LoadLayerPiece(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  OnePiecePattern p;
  BuildGrid(p, n);
  const char* dir = std::getenv("TMPDIR");
  const std::string path = std::string(dir && *dir ? dir : "/tmp") + "/vk_bench_growth.pac";
  if (p.data.SaveFile(path.c_str()) != 0) {
    state.SkipWithError("the save failed");
    return;
  }
  for (auto _ : state) {
    CPatternData loaded;
    CFileStream in;
    if (!in.Open(path.c_str(), 0, false) || loaded.Read(in) != 0) state.SkipWithError("the load failed");
  }
  std::remove(path.c_str());
  state.SetComplexityN(n);
}
BENCHMARK(BM_LoadLayerPiece)->RangeMultiplier(4)->Range(1024, 65536)->Unit(benchmark::kMillisecond)->Complexity();

}  // namespace
