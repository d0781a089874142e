// No-fit traces: where a reference vertex of a piece goes while the piece slides
// along the vertices of an outline, touching it. The piece enters negated (every
// point times -1), so a copy translated to put its vertex c on a point P holds in
// each vertex o the place of the piece's vertex c when its vertex o touches P. The
// region the piece is to lie in is on the right of each edge of the outline (a
// free-fabric outline is given clockwise). Outlines follow polygon/Overlap.h.
#pragma once
#include <cstdint>
#include <vector>

#include "base/FPoint.h"

class CObjectSet;

// One trace per vertex of the outline that has one, each a new CPointArray added
// to `traces` (the caller owns and deletes them); vertices without a trace add
// nothing. Returns 0.
int TraceNoFitOutline(const FPoint* outline, int count, const FPoint* negatedPiece, int pieceCount,
                      int reference, CObjectSet* traces);

// The trace at vertex `cur` between `prev` and `next`: 0 with the trace in *trace,
// -1 no trace (reference outside the piece, no turn or a straight-on vertex, no
// touching vertex, or a walk that does not reach its end), -2 a crossing that
// could not be computed. *trace is cleared first.
int16_t TraceVertexNoFit(FPoint prev, FPoint cur, FPoint next, const FPoint* negatedPiece,
                         int pieceCount, int reference, std::vector<FPoint>* trace);
