// A published strip-packing instance nested by the internal engine: its pieces scaled
// uniformly to a 150 cm board height and waiting on a 150 cm fabric, the run, and what
// it reached. Shared by the whole-run test and the benchmark.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "nesting/tests/EsicupLayout.h"

struct PieceDrawParams;

struct NestedInstance {
  std::unique_ptr<TestBed> bed;
  std::vector<Outline> before;  // each piece's outline before the run
  std::vector<CPlacedPiece*> pieces;
  int laid = 0;
  float usedLength = 0;   // the laid pieces' largest x
  float utilization = 0;  // laid area over used length times 150
};

constexpr float kBoardHeight = 150;

// The instance's pieces (as the first published layout holds them) scaled to the board
// height and set waiting beside the fabric; empty when the file cannot be read.
NestedInstance LoadInstance(const std::string& xmlPath);
// The same from a layout in hand.
NestedInstance LoadInstance(const Layout& layout);
// Runs the engine on bed 1 with `workers` (0: the hardware threads), drawing through
// `draw` when given, and measures the result.
void NestInstance(NestedInstance& instance, const PieceDrawParams* draw, int workers = 0);
