/*
 * Keeps a block of words in memory that one parameter file is read into and written from, and
 * hands settings from it to a filter and a drawing state. Both work on copies: after Load they
 * follow the block only once TakeMasks and TakeFromBlock have run. Filter changes travel back
 * through PutMasks and reach the file with the next Save, whereas the drawing state does not write
 * its values back.
 */
#include "base/SysAttr.h"

#include <cstring>

#include "base/Folders.h"
#include "base/ParFile.h"

namespace {

// The block's file in the Par folder; false while the program folder is unknown.
bool SysAttrPath(char* path) {
  if (g_folders.Path(CDataFolders::kProgram)[0] == '\0') return false;
  BuildFilePath("$$SysAtr", g_folders.Path(CDataFolders::kPar), ".par", path);
  return true;
}

}  // namespace

// ---------------------------------------------------------------------------
// CSysAttrBlock

void CSysAttrBlock::Load() {
  char path[kPathBufferSize];
  if (!SysAttrPath(path)) return;
  ReadWriteParFile(1, path, nullptr, 0, nullptr, 0, 0, m_words, kSysAttrWords);
}

void CSysAttrBlock::Save() {
  char path[kPathBufferSize];
  if (!SysAttrPath(path)) return;
  ReadWriteParFile(2, path, nullptr, 0, nullptr, 0, 0, m_words, kSysAttrWords);
}

// Byte i of the block is byte i of the file: the low byte of each word first.
void CSysAttrBlock::GetBytes(int16_t pos, void* dest, int16_t count) const {
  auto* out = static_cast<uint8_t*>(dest);
  for (int k = 0; k < count; ++k) {
    // pos counts words but count counts bytes: pos 74 starts at byte 148, and 256 bytes from there
    // end with word 201.
    const int i = 2 * pos + k;
    if (i < 0 || i >= kSysAttrBytes) {
      out[k] = 0;
      continue;
    }
    const auto word = static_cast<uint16_t>(m_words[i / 2]);
    out[k] = static_cast<uint8_t>(i % 2 ? word >> 8 : word & 0xFF);
  }
}

void CSysAttrBlock::SetBytes(const void* src, int16_t pos, int16_t count) {
  const auto* in = static_cast<const uint8_t*>(src);
  for (int k = 0; k < count; ++k) {
    const int i = 2 * pos + k;
    if (i < 0 || i >= kSysAttrBytes) continue;
    auto word = static_cast<uint16_t>(m_words[i / 2]);
    // Only one half of the word is replaced, so an odd count leaves the other half of the last
    // word as it was. 0x1234 with 0xAB at an odd byte becomes 0xAB34.
    word = i % 2 ? static_cast<uint16_t>((word & 0x00FF) | (in[k] << 8))
                 : static_cast<uint16_t>((word & 0xFF00) | in[k]);
    m_words[i / 2] = static_cast<int16_t>(word);
  }
}

int32_t CSysAttrBlock::GetInt(int16_t pos) const {
  uint8_t b[4];
  GetBytes(pos, b, 4);
  // Each byte is widened before its shift, because a set top bit in b[3] would otherwise be
  // shifted into the sign of an int. Words 0x5678, 0x1234 give 0x12345678.
  return static_cast<int32_t>(static_cast<uint32_t>(b[0]) | static_cast<uint32_t>(b[1]) << 8 |
                              static_cast<uint32_t>(b[2]) << 16 | static_cast<uint32_t>(b[3]) << 24);
}

float CSysAttrBlock::GetValue(int16_t pos) const {
  const int32_t bits = GetInt(pos);
  float value;
  // The bit pattern is reinterpreted, not converted: 0x3F800000 gives 1.0f.
  std::memcpy(&value, &bits, sizeof value);
  return value;
}

void CSysAttrBlock::SetValue(const void* value, int16_t pos) {
  uint32_t bits;
  // Exactly four bytes are read whatever value points to, so a 16-bit variable must not be passed
  // here.
  std::memcpy(&bits, value, sizeof bits);
  const uint8_t b[4] = {static_cast<uint8_t>(bits), static_cast<uint8_t>(bits >> 8),
                        static_cast<uint8_t>(bits >> 16), static_cast<uint8_t>(bits >> 24)};
  SetBytes(b, pos, 4);
}

// ---------------------------------------------------------------------------
// CElementFilter

CElementFilter::CElementFilter() : CElementFilter(g_sysAttr) {}

CElementFilter::CElementFilter(CSysAttrBlock& block) : m_block(block) { TakeMasks(); }

// Writes to the block, which must therefore outlive the filter.
CElementFilter::~CElementFilter() { PutMasks(); }

void CElementFilter::TakeMasks() {
  int16_t& module = m_block.m_words[kWordModule];
  // module is a reference, so the reset changes the block itself and the next Save stores it.
  if (module < 0 || module > 3) module = 0;
  for (int i = 0; i < 4; ++i) m_masks[i] = static_cast<uint32_t>(m_block.GetInt(kWordFilterMask[i]));
}

void CElementFilter::PutMasks() {
  for (int i = 0; i < 4; ++i) m_block.SetValue(&m_masks[i], kWordFilterMask[i]);
}

void CElementFilter::SetBits(uint32_t bits, int on) {
  if (on)
    m_masks[Module()] |= bits;
  else
    m_masks[Module()] &= ~bits;
}

int CElementFilter::TestBits(uint32_t bits) const { return (m_masks[Module()] & bits) ? 1 : 0; }

// There is one slot for all four modules, so a second SaveMask replaces the first and pairs cannot
// be nested.
void CElementFilter::SaveMask() { m_savedMask = m_masks[Module()]; }

// Restores into the module current now; word 24 must be the same as at SaveMask, or another module
// receives the mask.
void CElementFilter::RestoreMask() { m_masks[Module()] = m_savedMask; }

// ---------------------------------------------------------------------------
// CDrawState

CDrawState::CDrawState() : CDrawState(g_sysAttr) {}

CDrawState::CDrawState(CSysAttrBlock& block) : m_block(block) {}

void CDrawState::TakeFromBlock() {
  // The block must be loaded by now, since this overwrites the file with whatever the block holds.
  m_block.Save();
  m_lineStyle = m_block.m_words[kWordLineStyle];
  m_penWidth = m_block.m_words[kWordPenWidth];
  // Only the buffer that the style uses is refreshed; the other keeps its earlier content.
  if (m_lineStyle == kLineStyleDashTable) {
    m_block.GetBytes(kWordDashPattern, m_dashPattern, kDashPatternBytes);
  } else {
    m_block.GetBytes(kWordLineTypeFile, m_lineTypeFile, kLineTypeFileBytes);
    m_lineTypeFile[kLineTypeFileBytes - 1] = '\0';  // the block may hold no terminator
  }
}

void CDrawState::SetDashPattern(const void* pattern) {
  std::memcpy(m_dashPattern, pattern, kDashPatternBytes);
}

void CDrawState::SetLineTypeFile(const char* name) {
  const size_t n = name ? strnlen(name, kLineTypeFileBytes - 1) : 0;
  if (n) std::memcpy(m_lineTypeFile, name, n);
  m_lineTypeFile[n] = '\0';
}

void CDrawState::GetLineTypeFile(char* out) const {
  std::memcpy(out, m_lineTypeFile, strnlen(m_lineTypeFile, kLineTypeFileBytes - 1) + 1);
}

// Layer, size and shape flags are not in the record, so a GetStyle and SetStyle pair does not
// bring them back.
void CDrawState::GetStyle(StyleRecord* style) const {
  style->color = m_color;
  style->pointMark = m_pointMark;
  style->lineStyle = m_lineStyle;
  style->penWidth = m_penWidth;
}

void CDrawState::SetStyle(const StyleRecord* style) {
  m_color = style->color;
  m_pointMark = style->pointMark;
  m_lineStyle = style->lineStyle;
  m_penWidth = style->penWidth;
}

// ---------------------------------------------------------------------------
// Palette

namespace {

constexpr uint32_t Rgb(uint32_t r, uint32_t g, uint32_t b) { return r | g << 8 | b << 16; }

// Indices 1 to 20.
constexpr uint32_t kFixedColors[20] = {
    Rgb(0, 0, 0),       Rgb(255, 255, 255), Rgb(255, 0, 0),     Rgb(0, 255, 0),
    Rgb(0, 0, 255),     Rgb(255, 255, 0),   Rgb(255, 0, 255),   Rgb(0, 255, 255),
    Rgb(128, 0, 0),     Rgb(0, 128, 0),     Rgb(0, 0, 128),     Rgb(128, 128, 0),
    Rgb(128, 0, 128),   Rgb(0, 128, 128),   Rgb(192, 192, 192), Rgb(128, 128, 128),
    Rgb(0, 0, 0),       Rgb(0, 0, 0),       Rgb(0, 0, 0),       Rgb(0, 0, 0),
};

}  // namespace

uint32_t GetPaletteColor(int16_t index, const uint32_t* table, int count) {
  if (index >= 1 && index <= 20) return kFixedColors[index - 1];
  // With count 10, index 21 gives table[0] and 30 the last entry; 31 falls through to black.
  if (index > 20 && table && index - 21 < count) return table[index - 21];
  return 0;
}
