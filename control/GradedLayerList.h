// The piece list the grading engine's graded-layer command keeps in "$$GrdedLayer.par"
// (Par folder): a 32-bit count, then that many 32-bit piece ids, little-endian.
#pragma once
#include <cstdint>
#include <vector>

#include "base/ByteSpan.h"

// The piece ids in file order. false, and no ids, for a count below 1 or bytes that
// hold fewer ids than the count says; the count never sizes anything beyond the ids
// the bytes actually hold.
bool ParseGradedLayerList(CByteReader& reader, std::vector<int32_t>& ids);

// The list read from the Par folder; a file that cannot be opened shows the system's
// error box and gives false.
bool ReadGradedLayerList(std::vector<int32_t>& ids);
