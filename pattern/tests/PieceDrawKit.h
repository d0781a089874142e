// Test helper for the piece drawing: the display settings it reads, put back after
// each test, and a two-size pattern with both sizes checked and shown.
#pragma once
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "base/SysAttr.h"
#include "testkit/InstanceSamples.h"
#include "testkit/RecordingPainter.h"
#include "testkit/TwoSizePattern.h"

// Saves every system attribute word, the four filter masks, the background colour and
// the drawing state's size; puts them back when it goes.
class DrawSettings {
 public:
  DrawSettings() {
    std::copy(std::begin(g_sysAttr.m_words), std::end(g_sysAttr.m_words), m_words.begin());
    for (int m = 0; m < 4; ++m) {
      g_sysAttr.m_words[kWordModule] = static_cast<int16_t>(m);
      m_masks[static_cast<size_t>(m)] = g_elementFilter.GetMask();
    }
    g_sysAttr.m_words[kWordModule] = m_words[kWordModule];
    m_back = g_elementFilter.GetBackColor();
    m_size = g_drawState.GetCurrentSize();
    Mask(0xFFFFFFFF);
  }
  ~DrawSettings() {
    for (int m = 0; m < 4; ++m) {
      g_sysAttr.m_words[kWordModule] = static_cast<int16_t>(m);
      g_elementFilter.SetMask(m_masks[static_cast<size_t>(m)]);
    }
    std::copy(m_words.begin(), m_words.end(), std::begin(g_sysAttr.m_words));
    g_elementFilter.SetBackColor(m_back);
    g_drawState.SetCurrentSize(m_size);
  }
  DrawSettings(const DrawSettings&) = delete;
  DrawSettings& operator=(const DrawSettings&) = delete;

  // The module (word 24); its filter mask becomes all bits unless told.
  void Module(int16_t module) {
    g_sysAttr.m_words[kWordModule] = module;
    Mask(0xFFFFFFFF);
  }
  void Mask(uint32_t mask) { g_elementFilter.SetMask(mask); }
  // A display word of the current module: 0 special elements, 1 labels, 2 label
  // kind, 3 rule arrows.
  void Display(int which, int16_t value) {
    static const int16_t kBlock[4] = {46, 546, 586, 626};
    const int m = g_sysAttr.m_words[kWordModule];
    g_sysAttr.m_words[kBlock[m >= 0 && m <= 3 ? m : 0] + which] = value;
  }
  void Word(int16_t word, int16_t value) { g_sysAttr.m_words[word] = value; }

 private:
  std::array<int16_t, kSysAttrWords> m_words{};
  std::array<uint32_t, 4> m_masks{};
  uint32_t m_back = 0;
  int16_t m_size = 0;
};

// "Front" in sizes a (master, current) and b, both checked and shown.
struct DrawnPattern : TwoSizePattern {
  DrawnPattern() {
    data.GetPieceTable().SetPieceChecked(a, 1);
    data.GetPieceTable().SetPieceChecked(b, 1);
    data.GetPieceTable().SetPieceFilter(0);
    data.SetMasterPiece(a);
  }
  CPieceElement* Line(int32_t number, int32_t piece, int32_t layer, float x1, float y1, float x2, float y2) {
    return data.Place(number, piece, layer, *LineGeom(x1, y1, x2, y2));
  }
  DrawSettings settings;
};

// The element numbers the painter drew, in order, with their piece.
inline std::vector<std::pair<int32_t, int32_t>> Drawn(const CRecordingPainter& painter, bool classified = false) {
  std::vector<std::pair<int32_t, int32_t>> out;
  for (const CRecordingPainter::ElementCall& call : painter.elementCalls) {
    if ((call.hitTestMode != 0) != classified) continue;
    const auto* instance = static_cast<const CPieceElement*>(call.shape);
    out.emplace_back(instance->m_elementNumber, instance->m_pieceId);
  }
  return out;
}
