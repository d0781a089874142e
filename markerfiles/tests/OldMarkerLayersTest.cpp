/*
 * Converts the layers and style settings of old markers, without their pieces, and checks the
 * results through the getters of the new marker. ConvertFixture runs the whole path: a fixture is
 * written as ".mrk" bytes, read back, and its layers are converted before its styles are added.
 * The cases on shrink modes and set lists build the old objects by hand instead, to reach values
 * the fixture does not have. The last case saves, loads and saves again to show that nothing is
 * lost or added.
 */
#include "markerfiles/OldMarkerLayers.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <utility>

#include "base/FileStream.h"
#include "marker/MarkerFile.h"
#include "marker/MarkerLayer.h"
#include "marker/MarkerStyle.h"
#include "markerfiles/MrkFile.h"
#include "markerfiles/tests/MrkWriterKit.h"

namespace {

// Hands back a copy of the bytes, since the stream ends with this function.
std::vector<uint8_t> Saved(const CMarkerFile& marker) {
  CFileStream out;
  out.OpenMemory();
  EXPECT_EQ(marker.Save(out), 0);
  const auto span = out.Writer()->Bytes();
  return {span.begin(), span.end()};
}

// An old marker as the ".mrk" reader gives it, converted into `marker`.
void ConvertFixture(const MrkFixture& f, CMarkerFile& marker) {
  CMrkFile old;
  ASSERT_EQ(old.LoadBytes(MrkWriterKit(f).Write()), 0) << old.Error().Describe();
  // Reached only after a good read. A failed ASSERT returns from this helper alone, and the
  // calling test goes on with the marker as it was.
  marker.Reset();
  ConvertOldLayers(old.layers, marker);
  for (const auto& style : old.styles) marker.AddStyle(ConvertOldStyleSettings(*style));
}

// t counts layers from 0, so t = 0 is layer 1. The other layers keep the defaults of a new entry.
CMkSizeEntry Entry(int size, int t, int present, int normal, int reversed) {
  CMkSizeEntry e;
  e.sizeNumber = size;
  e.present[static_cast<size_t>(t)] = present;
  e.normalCount[static_cast<size_t>(t)] = normal;
  e.reversedCount[static_cast<size_t>(t)] = reversed;
  return e;
}

}  // namespace

TEST(OldMarkerLayers, LayersTakeTheOldFabricTextsMarksAndGrid) {
  CMarkerFile marker;
  ConvertFixture(MrkFixture{}, marker);
  ASSERT_EQ(marker.GetLayerCount(), 2);
  const CMarkerLayer& layer = *marker.GetLayer(1);
  CString name;
  layer.GetName(name);
  EXPECT_STREQ(name, "Layer2");
  EXPECT_STREQ(layer.GetDescription(), "denim");
  EXPECT_FLOAT_EQ(layer.GetWidth(), 151.0f);
  EXPECT_FLOAT_EQ(layer.GetLength(), 900.0f);
  EXPECT_FLOAT_EQ(layer.GetSetCount(), 2.5f);
  EXPECT_EQ(layer.IsInUse(), 1);
  int32_t mode = 0;
  float first = 0.0f, second = 0.0f;
  layer.GetShrinkage(&mode, &first, &second);
  EXPECT_EQ(mode, 1);
  EXPECT_FLOAT_EQ(first, 4.0f);
  EXPECT_FLOAT_EQ(second, 5.0f);
  // The old mark (50, "x", "y") shows its texts the other way round.
  ASSERT_EQ(layer.GetLengthMarkCount(), 2);
  int32_t kind = 0;
  float position = 0.0f;
  CString text1, text2;
  layer.GetLengthMark(1, &kind, &position, &text1, &text2);
  EXPECT_EQ(kind, 1);
  EXPECT_FLOAT_EQ(position, 50.0f);
  EXPECT_STREQ(text1, "y");
  EXPECT_STREQ(text2, "x");
  const CPlacementRules& rules = layer.GetRules();
  EXPECT_EQ(rules.GetFlag(), 1);
  EXPECT_EQ(rules.GetSpacingCount(), 1);   // the first list (30)
  EXPECT_EQ(rules.GetSpacingCount2(), 2);  // the second (10, 20)
  int16_t originMode = 0;
  float origin = 0.0f;
  rules.GetOption2(&originMode, &origin);
  EXPECT_EQ(originMode, 2);
  EXPECT_FLOAT_EQ(origin, 2.0f);
  // Nothing of the conversion is in the undo history.
  EXPECT_FALSE(marker.CanUndo());
}

TEST(OldMarkerLayers, ShrinkModeIsTruncatedOrNone) {
  // The fraction is cut off, not rounded: 1.9 gives 1 and 0.5 gives 0. NaN and -2.1e37 have no int
  // value, and converting them directly is undefined in C++, so they must be caught first; they
  // end as -1, like a plain -1.
  const std::pair<float, int32_t> rows[] = {{1.9f, 1}, {0.5f, 0}, {-1.0f, -1}, {std::nanf(""), -1}, {-2.1e37f, -1}};
  std::vector<std::unique_ptr<CMkLayer>> layers;
  for (const auto& row : rows) {
    layers.push_back(std::make_unique<CMkLayer>());
    layers.back()->shrinkMode = row.first;
  }
  CMarkerFile marker;
  marker.Reset();
  ASSERT_EQ(ConvertOldLayers(layers, marker), 5);
  for (int i = 0; i < 5; ++i) {
    // No row expects 7, so a getter that left the mode untouched would be noticed.
    int32_t mode = 7;
    float first = 0.0f, second = 0.0f;
    marker.GetLayer(i)->GetShrinkage(&mode, &first, &second);
    EXPECT_EQ(mode, rows[i].second) << rows[i].first;
  }
}

TEST(OldMarkerLayers, NoOldLayersMakeNone) {
  CMarkerFile marker;
  marker.Reset();
  EXPECT_EQ(ConvertOldLayers({}, marker), 0);
  EXPECT_EQ(marker.GetLayerCount(), 0);
}

TEST(OldMarkerLayers, SetListsFollowTheSizeEntries) {
  CMkStyle old;
  old.styleNumber = 2;
  old.currentPiece = 9;
  old.flag = 1;
  old.name = "Coat";
  old.filePath = "styles/coat.pac";
  old.sizeNames = {{1, "S"}, {2, "M"}, {3, "L"}};
  old.sizeEntries = {Entry(1, 0, 1, 2, 1),   // two normal sets, one reversed
                     Entry(2, 0, 0, 1, 1),   // not present: -1
                     Entry(3, 0, 1, 0, 0),   // present without sets
                     Entry(9, 0, 1, 5, 5)};  // a size the style does not name
  // In layer 5 only "not laid" counts: no sets there.
  old.sizeEntries[0].present[4] = 1;
  // Index 4 is layer 5. The -1 must not be taken for a number of sets: the layer ends up with no
  // lists, just like layer 2, which has no entries.
  old.sizeEntries[0].reversedCount[4] = -1;
  const auto style = ConvertOldStyleSettings(old);
  EXPECT_EQ(style->GetStyleNumber(), 2);
  EXPECT_EQ(style->GetOption(), 9);
  EXPECT_EQ(style->GetNotchCut(), 1);
  EXPECT_TRUE(style->IsModified());
  EXPECT_STREQ(style->GetStyleName(), "Coat");
  // Size 9 has an entry but no name, so it adds no size.
  ASSERT_EQ(style->GetSizeCount(), 3);

  struct Row {
    int size;
    int32_t count;
    std::vector<int32_t> flags;
  };
  // Normal sets come first with flag 0, then reversed ones with 1: 2 and 1 give {0, 0, 1}. Size 2
  // has counts too, but it is not present, and that alone makes it -1.
  const Row rows[] = {{1, 3, {0, 0, 1}}, {2, -1, {}}, {3, 0, {}}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.size);
    EXPECT_EQ(style->GetSetCount(1, row.size), row.count);
    // Eight places are more than any list here needs. Only as many as the row expects are kept for
    // the comparison, so the 7s after them do not matter.
    std::vector<int32_t> flags(8, 7);
    ASSERT_EQ(style->GetSetFlags(1, row.size, flags.data()), 0);
    flags.resize(row.flags.size());
    EXPECT_EQ(flags, row.flags);
  }
  // A layer whose most sets are 0 keeps the new style's empty lists; the layers
  // beyond the old ten get one empty list per size.
  EXPECT_EQ(style->GetLayerSetListCount(2), 0);
  EXPECT_EQ(style->GetLayerSetListCount(5), 0);
  EXPECT_EQ(style->GetLayerSetListCount(11), 3);
  // A layer that has only empty lists counts 0 sets, not the -1 of a size that is not present.
  EXPECT_EQ(style->GetSetCount(50, 3), 0);
}

TEST(OldMarkerLayers, ConvertedMarkerSavesReadsBackAndSavesTheSame) {
  // Runs once with the versions given one by one and once with the defaults of MrkVersions, as the
  // reader may take another path for each.
  for (const MrkVersions& v : {MrkVersions{1, 1, 1, 1, 0, 1}, MrkVersions{}}) {
    SCOPED_TRACE(v.file);
    MrkFixture f;
    f.v = v;
    CMarkerFile marker;
    ConvertFixture(f, marker);
    const std::vector<uint8_t> first = Saved(marker);
    CMarkerFile back;
    back.Reset();
    // Reopened into as many layers as it has: the file keeps its layer count, and
    // layers beyond it would be saved as empty ones.
    back.CreateLayers(marker.GetLayerCount(), 120.0f, 1000.0f);
    CFileStream in;
    in.OpenBytes(first.data(), first.size());
    ASSERT_EQ(back.Load(in), 0);
    const std::vector<uint8_t> second = Saved(back);
    // Compares only the length both saves share, so a shorter second save is not read past its end
    // and the first differing byte is still reported beside the size.
    const size_t common = std::min(first.size(), second.size());
    const auto diff = std::mismatch(first.begin(), first.begin() + static_cast<std::ptrdiff_t>(common), second.begin());
    EXPECT_EQ(second.size(), first.size());
    EXPECT_EQ(diff.first - first.begin(), static_cast<std::ptrdiff_t>(common)) << "first difference";
    ASSERT_EQ(back.GetStyleCount(), 1);
    EXPECT_STREQ(back.GetStyle(0)->GetFilePath(), "styles/coat.pac");
  }
}
