// The internal nesting engine's run: the state one run owns (its lists, free-fabric
// outline, profile, pocket, pool and notch list), laying a piece with its recording in
// the layer's pending step, the valley filling step and the run itself. A run keeps no
// static state, so independent runs may go side by side on threads. Centimetres, x
// along the fabric from 0 to the far end 10000, y across it from 0 to W.
#pragma once
#include <cstdint>
#include <functional>
#include <vector>

#include "base/FPoint.h"
#include "marker/PlacedPieceList.h"
#include "nesting/LaidPiece.h"
#include "nesting/NestProfile.h"
#include "nesting/NotchCut.h"
#include "nesting/OutlinePool.h"
#include "nesting/WorkerPool.h"

class CMarkerFile;
class CMarkerLayer;
class CPlacedPiece;

namespace nesting {

struct NestRun {
  LaidPieceReport report;  // told of each laid piece
  CMarkerFile* file = nullptr;
  CMarkerLayer* layer = nullptr;
  int32_t bed = 1;
  NestFrame frame;
  CPlacedPieceList nesting;    // still to lay, by the sort key, largest first
  CPlacedPieceList remaining;  // the same, by area, largest first
  CPlacedPieceList groups[4];  // by quarters of the key range, each smallest key first
  CPlacedPieceList laid;       // laid in the current valley
  CPlacedPieceList holeLaid;   // laid into holes
  std::vector<FPoint> free;    // the free-fabric outline
  Profile profile;
  Valley valley;
  std::vector<FPoint> pocket;
  NestOutlinePool pool;
  NotchList notches;
  WorkerPool* workers = nullptr;  // evaluate a valley's candidates and a hole's pieces; none is serial
};

// How many threads take part in the run's fan-outs (1 without a pool).
int WorkerCount(const NestRun& run);
// Calls job(i) for i in [begin, end) on the run's workers (on this thread without a
// pool), returning when all are done. The jobs must write only what is their own.
void RunOnWorkers(const NestRun& run, size_t begin, size_t end, const std::function<void(size_t)>& job);

// The piece's first outline as the engine works on it: a closed copy, turned
// counter-clockwise when stored the other way round.
std::vector<FPoint> EngineOutline(const CPlacedPiece& piece);

// Moves the piece's box centre onto `position`, puts it on the run's bed and counts it
// placed, recorded in the layer's pending step, and draws it. 0, or 1 when the layer
// refused an action.
int16_t LayPiece(NestRun& run, CPlacedPiece* piece, const FPoint& position);

// Whether the piece, its box centre moved onto `position`, lies on the fabric clear of
// the pieces on the run's bed by the placement code's collision test: the check every
// lay passes, so that no edge case of the engine's own fit tests lays an overlap.
bool ClearOnBed(const NestRun& run, const CPlacedPiece& piece, const FPoint& position);

// Takes a laid piece out of the run's nesting, remaining and group lists.
void ForgetPiece(NestRun& run, CPlacedPiece* piece);

// Lays pieces into the chosen valley's pocket, best scoring candidate first, cutting
// the free fabric, filling holes and cutting notches after each; 0 when it laid pieces
// (or none remains), 1 when it laid nothing or the pocket vanished.
int16_t FillValley(NestRun& run);

// Splits the nesting list by quarters of its key range (1 width, 2 height, 3 area); 1
// when the list is empty or its first or last entry is missing.
int16_t SplitIntoGroups(int key, const CPlacedPieceList& nesting, CPlacedPieceList groups[4]);

// Takes the layer's pieces (placed flag set, lower than the fabric) into the run's
// lists, builds the starting free outline and profile, and takes every piece on a bed
// off the fabric (recorded). False when nothing is to be nested (nothing changed).
bool PrepareNestingRun(NestRun& run, int sortKey);

// Lays the pieces of the layer on one bed, recording every change in the layer's
// pending step. `workers` threads, started once for the run, evaluate a valley's
// candidates and a hole's pieces (0: the machine's hardware threads, 1: serial); the
// choice, and so the result, is the serial one. Serial unless asked: a batch is a few
// dozen candidates of tens of microseconds each, so on markers of a hundred pieces
// waking the threads costs more than they save, the more so on a loaded machine. 0.
int16_t RunInternalNesting(const LaidPieceReport& laid, CMarkerFile& file, int32_t bed, CMarkerLayer& layer,
                           int sortKey, int workers = 1);
// The same on a pool the caller keeps across runs (one run at a time uses it fully;
// runs sharing it take its batches in turn).
int16_t RunInternalNesting(const LaidPieceReport& laid, CMarkerFile& file, int32_t bed, CMarkerLayer& layer,
                           int sortKey, WorkerPool& workers);

}  // namespace nesting
