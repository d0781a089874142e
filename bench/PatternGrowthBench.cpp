// How editing costs grow with the pattern: building a layer by inserting lines one
// by one, undoing and redoing one fixed step in patterns of growing size, deleting
// a line with many marks on it, and loading one long layer piece. Each fits its
// growth (->Complexity): the work is linear in the range argument for the first,
// third and fourth and constant for the second.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "base/ElementId.h"
#include "base/FileStream.h"
#include "base/RecordLayout.h"
#include "formula/PatternModel.h"
#include "pattern/PatternData.h"
#include "pattern/PieceElement.h"
#include "pattern/Shape.h"
#include "pattern/ShapeGeom.h"

namespace {

constexpr int32_t kLayer = 1;
constexpr int kRowLength = 32;  // lines per row of the generated grid

// A pattern of one piece, which is the master and the current one.
struct OnePiecePattern {
  OnePiecePattern() {
    data.GetPieceTable().AddPiece("M");
    piece = data.GetPieceIdAt(1);
    data.SetMasterPiece(piece);
    data.SetCurrentPiece(piece);
    model.SetPatternData(&data);
  }
  CPatternData data;
  CPatternModel model;
  int32_t piece = 0;
};

bool MakeLine(CShape& shape, float x1, float y1, float x2, float y2) {
  const float points[4] = {x1, y1, x2, y2};
  const int16_t count = 2;
  return shape.SetGeometry(kGeomLine, points, &count) == 0;
}

// Line k of a grid of rows: each row a chain of unit-spaced lines sharing their
// ends, so that every insertion finds points to share and points to hit.
bool GridLine(CShape& shape, int k) {
  const auto x = static_cast<float>(k % kRowLength) * 2.0f;
  const auto y = static_cast<float>(k / kRowLength) * 2.0f;
  return MakeLine(shape, x, y, x + 2.0f, y);
}

// n grid lines added without the journal and without hit points, for a set-up
// that is not measured.
void BuildGrid(OnePiecePattern& p, int n) {
  p.data.EnableJournal(false);
  p.data.m_autoAttach = 0;
  CShape shape;
  for (int k = 0; k < n; ++k) {
    GridLine(shape, k);
    p.data.AddElement(p.piece, kLayer, k + 1, shape);
  }
  p.data.m_autoAttach = 1;
}

// A mark on `host` at (x, 0).
bool MakeMark(CShape& shape, float x, int32_t host) {
  uint8_t rec[Mark37Rec::kSize] = {};
  RecSetI16(rec, Mark37Rec::kSetMarker, 1);
  RecSetI16(rec, Mark37Rec::kArm1, 1);
  RecSetF32(rec, Mark37Rec::kV1, 1);
  RecSetF32(rec, Mark37Rec::kLength1, 1);
  RecSetI32(rec, Mark37Rec::kId1, host);
  const float p[2] = {x, 0};
  return shape.SetGeometry(kGeomTwoArmMark, p, rec) == 0;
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
      p.data.CommitJournalStep(0);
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
  p.data.CommitJournalStep(0);
  for (auto _ : state) {
    p.data.Undo();
    p.data.Redo();
  }
  if (p.data.FindPieceElement(p.piece, n / 2) != nullptr) state.SkipWithError("redo left the line");
  state.SetComplexityN(n);
}
BENCHMARK(BM_UndoRedoStep)->RangeMultiplier(4)->Range(1024, 65536)->Unit(benchmark::kMicrosecond)->Complexity();

// Deleting a line with d marks on it: the cascade takes every mark along.
void BM_DeleteCascade(benchmark::State& state) {
  const int d = static_cast<int>(state.range(0));
  OnePiecePattern p;
  CShape shape;
  MakeLine(shape, 0, 0, static_cast<float>(d + 1), 0);
  const int32_t line = p.data.AddElement(p.piece, kLayer, 1, shape);
  for (int k = 0; k < d; ++k) {
    MakeMark(shape, static_cast<float>(k) + 0.5f, line);
    p.data.AddElement(p.piece, kLayer, k + 2, shape);
  }
  p.data.CommitJournalStep(0);
  for (auto _ : state) {
    if (p.model.DeleteElementCascade(nullptr, line) != line || p.data.FindPieceElement(p.piece, 2) != nullptr) {
      state.SkipWithError("the cascade failed");
      return;
    }
    state.PauseTiming();
    p.data.CommitJournalStep(0);
    p.data.Undo();
    state.ResumeTiming();
  }
  state.SetComplexityN(d);
}
BENCHMARK(BM_DeleteCascade)->RangeMultiplier(2)->Range(256, 8192)->Unit(benchmark::kMillisecond)->Complexity();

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
