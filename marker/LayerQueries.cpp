// What a layer answers about itself from its owner's styles.
#include <cstdio>
#include <cstring>
#include <string>

#include "marker/MarkerFile.h"
#include "marker/MarkerLayer.h"
#include "marker/MarkerStyle.h"

int CMarkerLayer::BuildDescription(CString& text) {
  const CMarkerStyle* style = m_owner ? m_owner->GetStyle(m_owner->GetCurrentStyleIndex()) : nullptr;
  if (style == nullptr) return 1;
  std::string title = style->GetFilePath();
  if (const size_t slash = title.find_last_of('\\'); slash != std::string::npos) title.erase(0, slash + 1);
  if (const size_t dot = title.find('.'); dot != std::string::npos) title.erase(dot);
  std::string list;
  for (int size = 1; size <= style->GetSizeCount(); ++size) {
    int32_t counts[2];
    style->CountSets(m_layerNumber, size, counts);
    CString name;
    if ((counts[0] > 0 || counts[1] > 0) && style->GetSizeName(size, name) == 0) {
      const int64_t sum = static_cast<int64_t>(counts[0]) + counts[1];
      if (sum > 0) list += std::string(name.GetString()) + "*" + std::to_string(sum) + ";";
    }
  }
  m_description = (title + ":" + list).c_str();
  text = m_description;
  return 0;
}
