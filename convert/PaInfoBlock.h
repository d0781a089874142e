// The design information a PA import takes from the pair's header record.
#pragma once
#include <cstdint>

class CPaFileStore;
class CPatternData;
class CPatternModel;
struct PatternDesignInfo;

// The pattern emptied, attached to the import's editing model, its change flag set.
void StartPaPattern(CPatternData& data, CPatternModel& model);
// The pair of the chosen file (its ".pa1" and ".pa2") into the store: OpenPair's
// answer.
int OpenPaPairOf(CPaFileStore& store, const char* path);

// The block cleared, then the style name, author, the number (+1) and the note from
// header fields 14, 5, 7 and 13, each text cut at 31 bytes.
void FillPaInfoBlock(const uint8_t* header, PatternDesignInfo& info);
