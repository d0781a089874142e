// How an engine tells its caller of each piece it lays, the moment the piece lies
// there: the caller draws it (the engines draw nothing themselves). An empty report is
// told nothing.
#pragma once
#include <functional>

class CPlacedPiece;

namespace nesting {

using LaidPieceReport = std::function<void(CPlacedPiece& piece)>;

}  // namespace nesting
