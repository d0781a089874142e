#include "markerfiles/OldMarkerLayers.h"

#include <algorithm>
#include <vector>

#include "marker/LayerAction.h"
#include "marker/MarkerFile.h"
#include "marker/MarkerLayer.h"
#include "marker/MarkerStyle.h"
#include "markerfiles/MrkFile.h"

namespace {

// Sets of one kind a size entry gives a layer; counts below 0 mean "not laid". The
// readers refuse larger counts, so the bound only keeps other callers' tables small.
int32_t Sets(int32_t count) { return std::clamp(count, 0, mrk::kMaxSets); }

constexpr float kNewLayerWidth = 120.0f;
constexpr float kNewLayerLength = 1000.0f;
constexpr int kMarkerLayers = CMarkerFile::kMaxLayers;

// The stored mode truncated; one that no integer holds (not a number, or huge) is
// taken as none.
int32_t ShrinkMode(float mode) {
  if (!(mode > -2147483648.0f && mode < 2147483648.0f)) return -1;
  return static_cast<int32_t>(mode);
}

void ConvertRules(const CMkPlacementRules& old, CPlacementRules& rules) {
  if (old.enabled == 0 || (old.arrayA.empty() && old.arrayB.empty())) return;
  rules.SetRotations(1, 0.0f, 2, 90.0f);
  rules.SetOrigins(1, old.firstValue, 2, old.secondValue);
  rules.SetSpacings(static_cast<int32_t>(old.arrayA.size()), old.arrayA.data());
  rules.SetSpacings2(static_cast<int32_t>(old.arrayB.size()), old.arrayB.data());
  rules.SetFlag(1);
}

}  // namespace

int ConvertOldLayers(std::span<const std::unique_ptr<CMkLayer>> layers, CMarkerFile& marker) {
  marker.SetLastSerialNumber(0);
  if (layers.empty()) return 0;
  const int count = static_cast<int>(std::min<size_t>(layers.size(), kMarkerLayers));
  marker.CreateLayers(count, kNewLayerWidth, kNewLayerLength);
  for (int i = 0; i < count; ++i) {
    const CMkLayer* old = layers[static_cast<size_t>(i)].get();
    CMarkerLayer* layer = marker.GetLayer(i);
    if (old == nullptr || layer == nullptr) continue;
    layer->SetName(CString(old->name.c_str()));
    layer->SetDescription(CString(old->description.c_str()));
    layer->SetNote(CString(old->note.c_str()));
    layer->SetShrinkage(ShrinkMode(old->shrinkMode), static_cast<float>(old->shrinkFirst),
                        static_cast<float>(old->shrinkSecond));
    layer->SetSetCount(old->setCount);
    layer->SetLength(old->length);
    layer->SetWidth(old->width);
    layer->SetInUse(1);
    // The marks go in as the length-mark action does them, with no undo step: the
    // open is not a change the user takes back. The old first text is shown second.
    for (const auto& mark : old->lengthMarks) {
      CAddLengthMarkAction add;
      add.m_mark = std::make_unique<CLengthMark>();
      add.m_mark->m_kind = 1;
      add.m_mark->m_position = mark->position;
      add.m_mark->m_firstText = CString(mark->secondText.c_str());
      add.m_mark->m_secondText = CString(mark->firstText.c_str());
      layer->DoAction(&add);
    }
    ConvertRules(old->rules, layer->GetRules());
  }
  return count;
}

std::unique_ptr<CMarkerStyle> ConvertOldStyleSettings(const CMkStyle& old) {
  auto style = std::make_unique<CMarkerStyle>();
  style->SetStyleNumber(old.styleNumber);
  style->SetOption(old.currentPiece);
  style->SetModified(true);
  style->SetFilePath(old.filePath.c_str());
  style->SetStyleName(old.name.c_str());
  style->SetNotchCut(old.flag);
  std::vector<CString> names;
  names.reserve(old.sizeNames.size());
  for (const CMkSizeName& name : old.sizeNames) names.emplace_back(name.name.c_str());
  style->SetSizeNames(names);

  const int sizes = style->GetSizeCount();
  for (int layer = 1; layer <= kMkLayers; ++layer) {
    const size_t t = static_cast<size_t>(layer - 1);
    int32_t most = 0;
    for (const CMkSizeEntry& e : old.sizeEntries) most = std::max(most, Sets(e.normalCount[t]) + Sets(e.reversedCount[t]));
    if (most <= 0 || sizes == 0) continue;
    std::vector<int32_t> counts(static_cast<size_t>(sizes), 0);
    std::vector<int32_t> flags(static_cast<size_t>(sizes) * static_cast<size_t>(most), 0);
    for (const CMkSizeEntry& e : old.sizeEntries) {
      if (e.sizeNumber < 1 || e.sizeNumber > sizes) continue;  // a size the style does not name
      const size_t s = static_cast<size_t>(e.sizeNumber - 1);
      const int32_t normal = Sets(e.normalCount[t]);
      const int32_t total = normal + Sets(e.reversedCount[t]);
      counts[s] = e.present[t] != 0 ? total : -1;
      for (int32_t k = normal; k < total; ++k) flags[s * static_cast<size_t>(most) + static_cast<size_t>(k)] = 1;
    }
    style->SetLayerSets(layer, counts.data(), most, flags.data());
  }
  for (int layer = kMkLayers + 1; layer <= kMarkerLayers; ++layer) style->SetLayerSets(layer, nullptr, 0, nullptr);
  return style;
}
