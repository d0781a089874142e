// shapely's verdict on a whole nesting run (nest_run_shapely_check.py), independent of
// the engines' own geometry.
#pragma once
#include <string>
#include <vector>

#include "nesting/tests/NestingKit.h"

class CPlacedPiece;

// Whether /usr/bin/python3 has shapely.
bool ShapelyThere();

// "ok", or one fault a line, for the layout of `bed`: the pieces on it are the laid
// ones (no overlap, inside the fabric, only translated), every other piece must stand
// where `before` has it.
std::string JudgeRun(float width, const std::vector<CPlacedPiece*>& pieces, const std::vector<Outline>& before,
                     int bed = 1);
