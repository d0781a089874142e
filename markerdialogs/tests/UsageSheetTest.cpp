// The material usage sheet: built from the sample marker (sections between the sorted
// marks, the 0.01 insets, sizes named once by each piece's own style), the merge of
// typed values, the usage figure, and the ".ust" bytes written, read and refused.
#include "markerdialogs/UsageSheet.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "marker/LayerBeds.h"
#include "marker/LayerParts.h"
#include "marker/LayerQueries.h"
#include "marker/MarkerFile.h"
#include "marker/MarkerLayer.h"
#include "marker/PlacedPiece.h"
#include "marker/PlacedPieceList.h"
#include "testkit/MarkerSamples.h"
#include "testkit/TempProgramFolder.h"

namespace {

// Gives every test a fresh sample marker. The layer pointer is borrowed from the file member, so
// it is valid just as long as the fixture.
class UsageSheetTest : public ::testing::Test {
 protected:
  void SetUp() override {
    BuildSampleMarker(file);
    layer = file.GetLayer(0);
    // The expected section lengths are taken from GetBedLength, so the bed statistics are brought
    // up to date before a test reads them.
    layer->Beds().RecalcStatistics();
  }
  // Replaces all marks of the layer. The first value of a pair goes into m_kind, which the section
  // test uses as the number of the bed the mark lies on; the second is the position along the
  // length.
  void SetMarks(const std::vector<std::pair<int32_t, float>>& marks) {
    layer->GetLengthMarks().DeleteAll();
    for (const auto& [kind, position] : marks) {
      auto mark = std::make_unique<CLengthMark>();
      mark->m_kind = kind;
      mark->m_position = position;
      layer->GetLengthMarks().Insert(-1, std::move(mark));
    }
  }
  // The first on-bed piece's box: x minimum, y minimum, x maximum, y maximum.
  std::vector<float> FirstBox() const {
    // Uses the same selection call as the tests, so index 0 here is the piece they find at index
    // 0.
    CPlacedPieceList onBed;
    CLayerQueries(*layer).SelectPieces(7, 1, onBed, 1);
    float box[4] = {};
    onBed.GetAt(0)->GetBoundingBox(box);
    return {box[0], box[1], box[2], box[3]};
  }
  CMarkerFile file;
  CMarkerLayer* layer = nullptr;
};

// A sheet with every kind of field set, one empty text among them.
CUsageSheet SampleSheet() {
  // Layer l gets l + 2 sections, so the two layers differ in size (2 and 3), and length and count
  // grow with s. A mix-up of layers or sections in the written bytes therefore shows.
  CUsageSheet sheet;
  for (int i = 0; i < CUsageSheet::kTexts; ++i) sheet.texts[i] = i == 3 ? "" : ("text " + std::to_string(i)).c_str();
  for (int l = 0; l < 2; ++l) {
    auto layer = std::make_unique<CUsageLayer>();
    layer->name = l == 0 ? "Denim" : "Lining";
    layer->factor1 = 1.5f, layer->factor2 = 0.25f;
    layer->text1 = "a", layer->text6 = "six";
    for (int s = 0; s < l + 2; ++s) {
      auto section = std::make_unique<CUsageSection>();
      section->sizes = "  S M";
      section->width = 150, section->length = 100.0f + s, section->count = s + 1, section->usage = 0.75f;
      layer->sections.push_back(std::move(section));
    }
    sheet.layers.push_back(std::move(layer));
  }
  return sheet;
}

// The text set before the build must be gone afterwards: BuildFromMarker clears the typed values
// even when it finds nothing to list. This is why a caller keeps a copy for MergeTyped.
TEST_F(UsageSheetTest, NoPieceOnABedGivesAnEmptySheet) {
  CMarkerFile empty;
  empty.Reset();
  CUsageSheet sheet;
  sheet.texts[0] = "kept only by the merge";
  sheet.BuildFromMarker(empty);
  EXPECT_TRUE(sheet.layers.empty());
  EXPECT_TRUE(sheet.texts[0].IsEmpty());
}

// Each expected length is the distance between neighbouring marks after sorting. Marks 60, 20, 40
// become 20, 40, 60, which gives 20, 20, 20 and then the used length of the bed less 60. One more
// section than marks is expected.
TEST_F(UsageSheetTest, MarksCutTheLayerIntoSortedSections) {
  const struct {
    const char* name;
    std::vector<std::pair<int32_t, float>> marks;
    std::vector<float> lengths;  // the last ends at the used length of the last mark's bed
  } rows[] = {
      {"none: bed 1's used length", {}, {layer->Beds().GetBedLength(1)}},
      {"out of order", {{1, 60}, {1, 20}, {1, 40}}, {20, 20, 20, layer->Beds().GetBedLength(1) - 60}},
      {"last mark on bed 2", {{2, 30}}, {30, layer->Beds().GetBedLength(2) - 30}},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    SetMarks(row.marks);
    CUsageSheet sheet;
    sheet.BuildFromMarker(file);
    ASSERT_FALSE(sheet.layers.empty());
    const CUsageLayer& first = *sheet.layers[0];
    EXPECT_EQ(first.name, CString("Denim"));
    ASSERT_EQ(first.sections.size(), row.lengths.size());
    for (size_t k = 0; k < row.lengths.size(); ++k) {
      EXPECT_NEAR(first.sections[k]->length, row.lengths[k], 1e-3) << k;
      EXPECT_FLOAT_EQ(first.sections[k]->width, layer->GetWidth());
      // The count is a typed value, so a fresh build leaves it 0.
      EXPECT_EQ(first.sections[k]->count, 0);
    }
  }
}

// The rows stay on both sides of the 0.01 inset: an overhang of 0.005 past the mark is too small
// to list the piece there, one of 0.05 is enough.
TEST_F(UsageSheetTest, APieceAcrossAMarkIsOnBothSidesAndOneJustPastItIsNot) {
  const std::vector<float> box = FirstBox();
  const struct {
    const char* name;
    float mark;
    bool after;  // the piece listed in the section after the mark
  } rows[] = {
      {"across", (box[0] + box[2]) / 2, true},
      {"ends 0.005 past", box[2] - 0.005f, false},
      {"ends 0.05 past", box[2] - 0.05f, true},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    // Only this piece on the bed, so the sections' sizes say where it is.
    CPlacedPieceList onBed;
    CLayerQueries(*layer).SelectPieces(7, 1, onBed, 1);
    std::vector<int32_t> beds;
    // Bed number 0 takes the other pieces off the bed. The loop starts at 1 to spare the tested
    // piece, so the old number of piece i is kept at beds[i - 1].
    for (int i = 1; i < onBed.GetCount(); ++i) {
      beds.push_back(onBed.GetAt(i)->GetBedNumber());
      onBed.GetAt(i)->SetBedNumber(0);
    }
    SetMarks({{1, row.mark}});
    CUsageSheet sheet;
    sheet.BuildFromMarker(file);
    // Put back before the ASSERT below, which may leave the test, and so that the next row starts
    // with the same pieces on the bed.
    for (int i = 1; i < onBed.GetCount(); ++i) onBed.GetAt(i)->SetBedNumber(beds[static_cast<size_t>(i - 1)]);
    ASSERT_EQ(sheet.layers[0]->sections.size(), 2u);
    // A section without pieces has a single space as its sizes text, while a filled one has names
    // after two spaces, as in "  S M".
    EXPECT_NE(sheet.layers[0]->sections[0]->sizes, CString(" "));
    EXPECT_EQ(sheet.layers[0]->sections[1]->sizes != CString(" "), row.after);
  }
}

TEST_F(UsageSheetTest, EachSizeIsNamedOnceByItsPiecesOwnStyle) {
  SetMarks({});
  // Style 2 names its sizes apart; the first on-bed piece becomes style 2's size 2,
  // the rest stay style 1's.
  file.GetStyle(1)->SetSizeNames({"XS", "XM", "XL"});
  CPlacedPieceList onBed;
  CLayerQueries(*layer).SelectPieces(7, 1, onBed, 1);
  // Three pieces are the least that bring up all three names: index 0 is XM, index 1 gets size 1 +
  // 1 * 2 = 3 (L) and index 2 gets size 1 (S).
  ASSERT_GT(onBed.GetCount(), 2);
  for (int i = 0; i < onBed.GetCount(); ++i) {
    CPlacedPiece* piece = onBed.GetAt(i);
    piece->SetStyleNumber(i == 0 ? 2 : 1);
    piece->SetSizeNumber(i == 0 ? 2 : 1 + (i % 2) * 2);  // style 1: S and L, each several times
  }
  CUsageSheet sheet;
  sheet.BuildFromMarker(file);
  const std::string sizes = sheet.layers[0]->sections[0]->sizes.GetString();
  EXPECT_EQ(sizes, "  XM L S") << "the names in list order, each once";
}

// The first row gives 100 * 150 / 10000 = 1.5. In the second the factors 2 and 0.5 cancel out and
// the count of 4 divides this to 0.375. A zero in a length, factor or count gives false, and the
// usage value is then not looked at.
TEST_F(UsageSheetTest, UsageNeedsAllFiveValues) {
  const struct {
    double length, width, f1, f2, count;
    bool shown;
    double usage;
  } rows[] = {
      {100, 150, 1, 1, 1, true, 1.5},
      {100, 150, 2, 0.5, 4, true, 0.375},
      {100, 150, 1, 1, 0, false, 0},
      {100, 150, 0, 1, 1, false, 0},
      {0, 150, 1, 1, 1, false, 0},
  };
  for (const auto& row : rows) {
    double usage = -1;
    EXPECT_EQ(CUsageSheet::Usage(row.length, row.width, row.f1, row.f2, row.count, &usage), row.shown);
    if (row.shown) EXPECT_DOUBLE_EQ(usage, row.usage);
  }
  char text[16];
  double usage = 0;
  CUsageSheet::Usage(100, 150, 1, 1, 1, &usage);
  std::snprintf(text, sizeof text, "%.2f", usage);
  EXPECT_STREQ(text, "1.50");
}

// Walks through reopening: build, type, change the marker, build again, merge. Typed values come
// back by layer name and section index, while widths and lengths stay as the new build computed
// them.
TEST_F(UsageSheetTest, ReopeningKeepsTheTypedValuesOfUnchangedNamesAndRecomputesTheRest) {
  SetMarks({{1, 40}});
  CUsageSheet sheet;
  sheet.BuildFromMarker(file);
  sheet.texts[0] = "Order 17";
  sheet.layers[0]->factor1 = 2.0f;
  sheet.layers[0]->text4 = "typed";
  sheet.layers[0]->sections[1]->count = 12;
  const float width = layer->GetWidth();
  // The pieces move, the layer gets narrower and a mark is added.
  layer->SetWidth(width - 10);
  SetMarks({{1, 40}, {1, 80}});
  // The copy has to be taken before the second build, which empties the sheet it is called on.
  const CUsageSheet typed(sheet);
  sheet.BuildFromMarker(file);
  sheet.MergeTyped(typed);
  EXPECT_EQ(sheet.texts[0], CString("Order 17"));
  ASSERT_EQ(sheet.layers[0]->sections.size(), 3u);
  EXPECT_FLOAT_EQ(sheet.layers[0]->factor1, 2.0f);
  EXPECT_EQ(sheet.layers[0]->text4, CString("typed"));
  EXPECT_EQ(sheet.layers[0]->sections[1]->count, 12);
  // Section 1 ran from 40 to the end and now runs from 40 to 80, yet keeps its 12. Section 2 is
  // new, so there is no typed count to take over.
  EXPECT_EQ(sheet.layers[0]->sections[2]->count, 0);
  EXPECT_FLOAT_EQ(sheet.layers[0]->sections[1]->width, width - 10);
  EXPECT_NEAR(sheet.layers[0]->sections[1]->length, 40, 1e-3);
  // A renamed layer keeps nothing.
  layer->SetName("Renamed");
  // The typed copy still holds the old name, so no layer matches and factor1 keeps the 0 of the
  // build.
  sheet.BuildFromMarker(file);
  sheet.MergeTyped(typed);
  EXPECT_FLOAT_EQ(sheet.layers[0]->factor1, 0.0f);
}

TEST_F(UsageSheetTest, WrittenReadAndWrittenAgainGivesTheSameBytes) {
  std::vector<uint8_t> first, second;
  ASSERT_EQ(SampleSheet().Write(first), 0);
  // The empty fourth text is its count 0 and no bytes: texts 0..2 are "text n" (6 bytes).
  int32_t fourth = -1;
  // A text is a 4-byte count followed by its bytes, so three texts of 6 bytes take 3 * 10 = 30
  // bytes and the fourth count starts at byte 30.
  std::memcpy(&fourth, first.data() + 3 * (4 + 6), 4);
  EXPECT_EQ(fourth, 0);
  CUsageSheet read;
  std::string error;
  ASSERT_EQ(read.Read(first.data(), first.size(), &error), 0) << error;
  ASSERT_EQ(read.layers.size(), 2u);
  EXPECT_EQ(read.layers[1]->sections.size(), 3u);
  EXPECT_EQ(read.layers[1]->sections[2]->count, 3);
  EXPECT_EQ(read.texts[9], CString("text 9"));
  ASSERT_EQ(read.Write(second), 0);
  EXPECT_EQ(first, second);

  TempProgramFolder folder(TempProgramFolder::kEmpty);
  const std::string path = folder / "sheet.ust";
  ASSERT_EQ(SampleSheet().Save(path.c_str()), 0);
  CUsageSheet loaded;
  ASSERT_EQ(loaded.Load(path.c_str(), &error), 0) << error;
  // The vector still holds the bytes of the previous write. The comparison below passes just if
  // Write replaces them instead of appending.
  ASSERT_EQ(loaded.Write(second), 0);
  EXPECT_EQ(first, second);
}

// The sheet is filled before each cut read, so finding it empty afterwards proves that a failed
// Read drops the old contents as well as the partly read ones.
TEST_F(UsageSheetTest, ADamagedFileLeavesTheSheetEmptyAndNamesTheField) {
  std::vector<uint8_t> good;
  ASSERT_EQ(SampleSheet().Write(good), 0);
  // Cut at every length: nothing is taken and the reason is given.
  for (size_t cut = 0; cut < good.size(); ++cut) {
    CUsageSheet sheet = SampleSheet();
    std::string error;
    ASSERT_NE(sheet.Read(good.data(), cut, &error), 0) << cut;
    EXPECT_TRUE(sheet.layers.empty()) << cut;
    EXPECT_TRUE(sheet.texts[0].IsEmpty()) << cut;
    EXPECT_NE(error.find("offset"), std::string::npos) << cut << ": " << error;
  }
  // Finds the byte offset of the layer count by stepping over the header texts, 4 bytes plus the
  // text each; a count below 0 has no bytes to step over.
  const size_t layerCountAt = [&] {
    size_t at = 0;
    for (int i = 0; i < CUsageSheet::kTexts; ++i) {
      int32_t n = 0;
      std::memcpy(&n, good.data() + at, 4);
      at += 4 + static_cast<size_t>(n > 0 ? n : 0);
    }
    return at;
  }();
  // Returns a copy of the good bytes with one 4-byte number replaced, so each row damages a single
  // field and the reported field name can be checked.
  auto with = [&](size_t at, int32_t value) {
    std::vector<uint8_t> bytes = good;
    std::memcpy(bytes.data() + at, &value, 4);
    return bytes;
  };
  const struct {
    const char* name;
    std::vector<uint8_t> bytes;
    const char* field;
  } rows[] = {
      {"layer count beyond the bytes", with(layerCountAt, 40), "layer count"},
      {"negative layer count", with(layerCountAt, -1), "layer count"},
      {"layer count over the limit", with(layerCountAt, CUsageSheet::kMaxLayers + 1), "layer count"},
      {"text beyond the bytes", with(0, 1 << 20), "header 1"},
      {"text over the limit", with(0, CUsageSheet::kMaxTextBytes + 1), "header 1"},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    CUsageSheet sheet;
    std::string error;
    EXPECT_NE(sheet.Read(row.bytes.data(), row.bytes.size(), &error), 0);
    EXPECT_TRUE(sheet.layers.empty());
    EXPECT_NE(error.find(row.field), std::string::npos) << error;
  }
  // A negative text count is the empty text, as the format has it.
  std::vector<uint8_t> negativeText = with(0, -5);
  // With a count of -5 the reader takes no text bytes, so the six of the old text must go, or they
  // would be read as the next count.
  negativeText.erase(negativeText.begin() + 4, negativeText.begin() + 10);  // "text 0" gone
  CUsageSheet sheet;
  EXPECT_EQ(sheet.Read(negativeText.data(), negativeText.size()), 0);
  EXPECT_TRUE(sheet.texts[0].IsEmpty());
  EXPECT_EQ(sheet.layers.size(), 2u);
}

// Read refuses a layer count that the remaining bytes cannot hold. These layers are the limit of
// that check: if it assumed more bytes per layer than an empty one takes, this valid sheet would
// be refused.
TEST_F(UsageSheetTest, LayersOfEmptyTextsWithoutSectionsReadBack) {
  // The smallest layers there are: every text empty and no section, nothing after them.
  CUsageSheet sheet;
  sheet.layers.push_back(std::make_unique<CUsageLayer>());
  sheet.layers.push_back(std::make_unique<CUsageLayer>());
  sheet.layers[0]->name = "Denim";
  std::vector<uint8_t> first, second;
  ASSERT_EQ(sheet.Write(first), 0);
  CUsageSheet read;
  std::string error;
  ASSERT_EQ(read.Read(first.data(), first.size(), &error), 0) << error;
  ASSERT_EQ(read.layers.size(), 2u);
  ASSERT_EQ(read.Write(second), 0);
  EXPECT_EQ(first, second);
}

// The reset leaves a null entry in the section list. Write then returns 1, but what it wrote up to
// there stays in the vector, so a caller must go by the result and not by the bytes.
TEST_F(UsageSheetTest, AMissingEntryStopsTheWrite) {
  CUsageSheet sheet = SampleSheet();
  sheet.layers[1]->sections[1].reset();
  std::vector<uint8_t> bytes;
  EXPECT_EQ(sheet.Write(bytes), 1);
  EXPECT_FALSE(bytes.empty());
}

}  // namespace
