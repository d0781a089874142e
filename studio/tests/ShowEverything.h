// The display settings the drawing reads, put back when it goes: the pattern design
// module with every element kind shown on white, in the shapes' own colours.
#pragma once
#include <algorithm>
#include <array>
#include <cstdint>
#include <iterator>

#include "base/SysAttr.h"

class ShowEverything {
 public:
  ShowEverything() : m_back(g_elementFilter.GetBackColor()) {
    std::copy(std::begin(g_sysAttr.m_words), std::end(g_sysAttr.m_words), m_words.begin());
    g_sysAttr.m_words[kWordModule] = 0;  // the pattern design module
    m_mask = g_elementFilter.GetMask();
    g_elementFilter.SetMask(0xFFFFFFFF);
    g_elementFilter.SetBackColor(0xFFFFFF);
    g_sysAttr.m_words[7] = 0;    // the shapes' own colours
    g_sysAttr.m_words[752] = 1;  // smoothed lines
  }
  ~ShowEverything() {
    g_sysAttr.m_words[kWordModule] = 0;
    g_elementFilter.SetMask(m_mask);
    std::copy(m_words.begin(), m_words.end(), std::begin(g_sysAttr.m_words));
    g_elementFilter.SetBackColor(m_back);
  }

 private:
  std::array<int16_t, kSysAttrWords> m_words{};
  uint32_t m_mask = 0;
  uint32_t m_back;
};
