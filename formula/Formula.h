// CFormula: the formula object of the construction history as the pattern data
// model sets it up: its value arrays (the size values of the piece being evaluated
// and three further arrays of the evaluator), its mode word and the context block the
// tools and the history fill before point texts are evaluated.
#pragma once
#include <cstdint>

#include "base/Memory.h"
#include "platform/core/Object.h"

class CPatternModel;

class CFormula : public CObject {
  DECLARE_DYNAMIC(CFormula)

 public:
  static constexpr int kContextBlockSize = 32;
  static constexpr int kCallerContextSize = 8;  // the first bytes, the block's users fill them
  static constexpr int kValueArrays = 4;        // array 0 holds the size values

  CFormula() = default;
  CFormula(const CFormula&) = delete;
  CFormula& operator=(const CFormula&) = delete;
  ~CFormula() override = default;  // the value arrays free their blocks

  // The size values of the piece: one per measurement column of the pattern's size
  // table, the cells of the piece's row (its 1-based place in the piece table); all 0
  // for a piece not in the table or beyond the table's rows. A table without columns
  // keeps the old block with count 0. Nothing without pattern data.
  virtual void LoadSizeValues(CPatternModel* model, int32_t pieceId);
  // Copies the six 32-bit values of a construction record in after the first 8 bytes
  // of the context block. 0.
  int16_t SetContext(const int32_t context[6]);
  uint8_t* GetContextBlock() { return m_context; }

  // Array k (0 the size values); null with count 0 when empty or out of range.
  const float* GetValueArray(int k, int16_t* count) const;
  int16_t GetMode() const { return m_mode; }

 protected:
  int16_t m_mode = 1;
  HeapBlock<float> m_values[kValueArrays];
  int16_t m_counts[kValueArrays] = {0, 0, 0, 0};
  uint8_t m_context[kContextBlockSize] = {};
};
