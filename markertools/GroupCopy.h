// Copies of a group of placed pieces made from the layer's waiting pieces: every group
// piece gets a partner still waiting (same style and piece, the side and set kind the
// copy variant asks for) that takes its place in the arrangement; each copy becomes a
// new group laid in a row above the fabric, past the pieces already beyond the used
// rectangle, for the user to drag in. Variants: 1 the same kind, 2 left and right
// (mirrored across), 3 turned (the other set kind, turned by 180 degrees), 4 left and
// right turned (mirrored along). The actions go into the current layer's open step,
// which the caller commits.
#pragma once
#include <cstdint>

class CMarkerFile;
class CPlacedPiece;
class CPlacedPieceList;

namespace markertools {

// The waiting piece (placed, on no bed) of the style piece of `size` with the piece's
// piece number, of the side and set kind of `variant`, not in `excluded`, of the
// highest set number; null when there is none.
CPlacedPiece* FindPartnerPiece(const CMarkerFile& file, int variant, int32_t size, const CPlacedPiece& piece,
                               const CPlacedPieceList& excluded);

// Modes 1..4: a partner of that variant in each group piece's own size, into
// `partners` in group order; 0 when every piece got one, else 1. Mode 5: variants 1 to
// 4 in turn in `size`, answering 1 + the first variant that partners every piece, or
// 1. A group of fewer than two pieces answers 1.
int FindGroupPartners(const CMarkerFile& file, int mode, int32_t size, const CPlacedPieceList& group,
                      CPlacedPieceList& partners);

// Up to `count` copies of variant 1..4 of the group onto `bed` (0: as many as the
// waiting pieces allow). 0 when at least one copy was made; 1 for a negative count, no
// current layer, fewer than two pieces, a missing or paired piece, no partners, or
// (variants 2 to 4) pieces of sets of different kinds, which is said in a message.
int CopyGroupVariant(CMarkerFile& file, int32_t bed, int variant, int32_t count, const CPlacedPieceList& group);

// One copy of the group in every other size of its style that has sets in the current
// layer, of the first variant whose partners the size has for every piece, pushed
// together within its box and laid in the row above the fabric. 0 when at least one
// size was copied; 1 otherwise, said in a message when the pieces differ in set kind
// (40911), size (40912) or style (40913).
int CopyGroupToOtherSizes(CMarkerFile& file, int32_t bed, const CPlacedPieceList& group);

// The copy parameters of the group copy: the counts of variants 1 to 4 (-1 not
// wanted, 0 as many as the waiting pieces allow, n at most n), then 0 to copy into the
// other sizes too, -1 not.
struct GroupCopyCounts {
  int32_t counts[4] = {-1, -1, -1, -1};
  int32_t otherSizes = -1;
};

// Every wanted variant in turn, then the other sizes. 0 when any of them copied, else 1.
int CopyGroupAllDirections(CMarkerFile& file, int32_t bed, const CPlacedPieceList& group,
                           const GroupCopyCounts& counts);

}  // namespace markertools
