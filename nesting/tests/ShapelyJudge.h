// shapely's verdict on laid pieces, independent of the engine's own geometry: each
// piece's outline before and after, the pieces on bed 1 counted as laid (the checker
// is tests/nest_run_shapely_check.py). For the whole-run tests of the engines.
#pragma once
#include <string>
#include <vector>

#include "nesting/tests/NestingKit.h"

class CPlacedPiece;

// Whether /usr/bin/python3 has shapely.
bool ShapelyThere();
// "ok", or one fault a line.
std::string JudgeWithShapely(float width, const std::vector<CPlacedPiece*>& pieces, const std::vector<Outline>& before);
