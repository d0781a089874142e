/*
 * Prepares a PA import: it opens the chosen file's pair into a store, resets the pattern and
 * attaches it to its model, and turns the pair's header record into the design information block.
 * Header fields are fetched one at a time through PaHeaderField in its reading mode.
 */
#include "convert/PaInfoBlock.h"

#include <cstring>

#include "base/ParFile.h"
#include "convert/PaFileStore.h"
#include "formula/PatternModel.h"
#include "pattern/PatternData.h"
#include "pattern/DesignInfo.h"

namespace {

// A header field through a cleared 256-byte buffer, its first 31 bytes kept.
void CopyField(const uint8_t* header, int field, char out[32]) {
  uint8_t buffer[256] = {};
  PaHeaderField(1, field, 0, 0, buffer, const_cast<uint8_t*>(header));
  std::memcpy(out, buffer, 31);
  out[31] = 0;
}

}  // namespace

void FillPaInfoBlock(const uint8_t* header, PatternDesignInfo& info) {
  info = PatternDesignInfo{};
  std::memset(info.m_sizeNames, 0, sizeof info.m_sizeNames);
  info.m_season = 0;
  if (header == nullptr) {
    info.m_season = 1;
    return;
  }
  CopyField(header, 14, info.m_styleName);
  CopyField(header, 5, info.m_author);
  uint8_t number[256] = {};
  PaHeaderField(1, 7, 0, 0, number, const_cast<uint8_t*>(header));
  // A stored 0 becomes 1, the value also used when there is no header; a stored 4 becomes 5.
  info.m_season = static_cast<int16_t>(PaGetI16(number) + 1);
  CopyField(header, 13, info.m_note);
}

void StartPaPattern(CPatternData& data, CPatternModel& model) {
  data.Clear();
  model.SetPatternData(&data);
  data.SetChangeFlag(1);
}

int OpenPaPairOf(CPaFileStore& store, const char* path) {
  char indexPath[kPathBufferSize] = {};
  BuildFilePath(path, "", ".pa1", indexPath);
  return store.OpenPair(1, "", indexPath);
}
