// The design information a PA import takes from the pair's header record.
#pragma once
#include <cstdint>

struct PatternDesignInfo;

// The block cleared, then the style name, author, the number (+1) and the note from
// header fields 14, 5, 7 and 13, each text cut at 31 bytes.
void FillPaInfoBlock(const uint8_t* header, PatternDesignInfo& info);
