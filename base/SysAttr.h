// The system attribute block (g_sysAttr), the element filter (g_elementFilter), the
// drawing state that new shapes take (g_drawState) and the colour palette.
#pragma once
#include <cstdint>

#include "base/ElementKinds.h"

// The block: 4096 16-bit words, the file "$$SysAtr.par" in the Par folder.
constexpr int kSysAttrWords = 4096;
constexpr int kSysAttrBytes = 2 * kSysAttrWords;

// Word positions the shared library keeps its own settings at.
constexpr int16_t kWordModule = 24;  // current module 0..3: selects the filter mask
constexpr int16_t kWordFilterMask[4] = {50, 550, 590, 630};  // 32 bits each
constexpr int16_t kWordLineStyle = 71;
constexpr int16_t kWordPenWidth = 72;
constexpr int16_t kWordLineTypeFile = 74;   // 256 bytes
constexpr int16_t kWordDashPattern = 210;   // 352 bytes

constexpr int kDashPatternBytes = 352;
constexpr int kLineTypeFileBytes = 256;

class CSysAttrBlock {
 public:
  // Every word 0: the file is read by Load (the start-up does), never here.
  CSysAttrBlock() = default;
  virtual ~CSysAttrBlock() = default;
  CSysAttrBlock(const CSysAttrBlock&) = delete;
  CSysAttrBlock& operator=(const CSysAttrBlock&) = delete;

  // Reads the file into the block; a missing file leaves every word 0. Nothing is
  // read while the program folder is unknown.
  void Load();
  // Writes the block to the file, creating it; nothing while the folder is unknown.
  void Save();

  // Values wider than a word sit in consecutive words, low word first. Bytes that
  // would lie outside the block read as 0 and are not written.
  int32_t GetInt(int16_t pos) const;
  float GetValue(int16_t pos) const;
  void SetValue(const void* value, int16_t pos);  // a 32-bit value
  void GetBytes(int16_t pos, void* dest, int16_t count) const;
  void SetBytes(const void* src, int16_t pos, int16_t count);

  // Single words are read and set here directly (word 24, the display switches).
  int16_t m_words[kSysAttrWords] = {};
};

// Which element categories are shown: one mask per module, the module taken from
// word 24 of the block at every call.
class CElementFilter {
 public:
  // Resets word 24 to 0 unless it is 0..3, then takes the masks from the block.
  explicit CElementFilter(CSysAttrBlock& block);
  CElementFilter();  // over g_sysAttr
  virtual ~CElementFilter();  // puts the masks back into the block
  // As the constructor, again: after the block was loaded (start-up).
  void TakeMasks();
  // The masks back into the block (before it is written).
  void PutMasks();
  CElementFilter(const CElementFilter&) = delete;
  CElementFilter& operator=(const CElementFilter&) = delete;

  // Inline: the plot writer and the painter read and set the mask for every group
  // and shape drawn.
  uint32_t GetMask() const { return m_masks[Module()]; }
  void SetMask(uint32_t mask) { m_masks[Module()] = mask; }
  void SetBits(uint32_t bits, int on);
  int TestBits(uint32_t bits) const;  // 1 when any of the bits is set
  void SaveMask();
  void RestoreMask();
  // The view background colour (0x00BBGGRR) the shared drawing code erases with.
  uint32_t GetBackColor() const { return m_backColor; }
  void SetBackColor(uint32_t colour) { m_backColor = colour; }

 private:
  // Word 24 may be changed at any time by its owners; a value outside 0..3 reads as
  // module 0 rather than reaching past the four masks.
  int Module() const {
    const int module = m_block.m_words[kWordModule];
    return module >= 0 && module <= 3 ? module : 0;
  }

  CSysAttrBlock& m_block;
  uint32_t m_masks[4] = {};
  uint32_t m_savedMask = 0;
  uint32_t m_backColor = 0xFFFFFF;
};

// The four drawing values a shape keeps with its geometry.
struct StyleRecord {
  int32_t color = 0;
  int16_t pointMark = 0;
  int16_t lineStyle = 0;
  int16_t penWidth = 0;
};

// The values that new shapes take.
class CDrawState {
 public:
  // Start values only; the block is read by TakeFromBlock.
  explicit CDrawState(CSysAttrBlock& block);
  CDrawState();  // over g_sysAttr
  virtual ~CDrawState() = default;
  // Saves the block, then takes line style, pen width and the dash pattern (code 99)
  // or the line-type file name from it (start-up, once the block is loaded).
  void TakeFromBlock();
  CDrawState(const CDrawState&) = delete;
  CDrawState& operator=(const CDrawState&) = delete;

  int16_t GetCurrentLayer() const { return static_cast<int16_t>(m_currentLayer); }
  void SetCurrentLayer(int32_t layer) { m_currentLayer = layer; }
  void SetCurrentSize(int16_t pieceId) { m_currentSize = pieceId; }
  int16_t GetCurrentSize() const { return m_currentSize; }
  void SetColor(int16_t color) { m_color = color; }
  int16_t GetColor() const { return static_cast<int16_t>(m_color); }
  void SetPointMark(int16_t mark) { m_pointMark = mark; }
  int16_t GetPointMark() const { return m_pointMark; }
  void SetLineStyle(int16_t code) { m_lineStyle = code; }
  int16_t GetLineStyle() const { return m_lineStyle; }
  void SetPenWidth(int16_t width) { m_penWidth = width; }
  int16_t GetPenWidth() const { return m_penWidth; }
  void SetShapeFlags(uint32_t flags) { m_shapeFlags = flags; }
  uint32_t GetShapeFlags() const { return m_shapeFlags; }
  void SetDashPattern(const void* pattern);  // 352 bytes
  const uint8_t* GetDashPattern() const { return m_dashPattern; }
  // A longer name is cut to 255 bytes; out holds 256 bytes.
  void SetLineTypeFile(const char* name);
  void GetLineTypeFile(char* out) const;

  void GetStyle(StyleRecord* style) const;
  void SetStyle(const StyleRecord* style);

 private:
  CSysAttrBlock& m_block;
  int32_t m_currentLayer = 1;
  int16_t m_currentSize = 1;
  int32_t m_color = -1;
  int16_t m_pointMark = 0;
  int16_t m_lineStyle = 0;
  int16_t m_penWidth = 0;
  uint32_t m_shapeFlags = 0;
  uint8_t m_dashPattern[kDashPatternBytes] = {};
  char m_lineTypeFile[kLineTypeFileBytes] = {};
};

// The colour (0x00BBGGRR) of a palette index: 1 to 20 the fixed colours, from 21
// entry index - 21 of `table` (count entries). Indices beyond the table, without
// a table, 0 and below give black.
uint32_t GetPaletteColor(int16_t index, const uint32_t* table, int count);

extern CSysAttrBlock g_sysAttr;
extern CElementFilter g_elementFilter;
extern CDrawState g_drawState;
