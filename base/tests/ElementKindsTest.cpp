#include <gtest/gtest.h>

#include <initializer_list>
#include <iterator>
#include <map>
#include <string>
#include <utility>

#include "base/ElementKinds.h"
#include "base/SegmentFrame.h"

// Every code of the three kind lists is named once: a kind given a second name, or
// two kinds given one code, would make a file's type read as the wrong primitive.
TEST(ElementKinds, EveryCodeAndNameIsUniqueAcrossTheLists) {
  std::map<int, std::string> byCode;
  std::map<std::string, int> byName;
  auto walk = [&](const KindInfo* rows, size_t n) {
    for (size_t i = 0; i < n; ++i) {
      SCOPED_TRACE(rows[i].name);
      EXPECT_TRUE(byCode.emplace(rows[i].code, rows[i].name).second) << "code named by " << byCode[rows[i].code];
      EXPECT_TRUE(byName.emplace(rows[i].name, rows[i].code).second);
      EXPECT_GT(std::string(rows[i].meaning).size(), 4u) << "every kind says what it is";
    }
  };
  walk(kElementKinds, std::size(kElementKinds));
  walk(kLinkKinds, std::size(kLinkKinds));
  walk(kEngineKinds, std::size(kEngineKinds));
}

// The ranges the code tests hold the listed kinds they name and none of the others.
TEST(ElementKinds, RangePredicatesPickTheirListedKinds) {
  struct Row {
    const char* name;
    bool (*test)(int);
    std::initializer_list<int> kinds;
  };
  static const Row rows[] = {
      {"basic", IsBasicKind, {kGeomPoint, kGeomLine, kGeomArc, kGeomSmoothCurve, kGeomPolyline}},
      {"path", IsPathKind, {kGeomLine, kGeomArc, kGeomSmoothCurve, kGeomPolyline}},
      {"point list", IsPointListKind, {kGeomSmoothCurve, kGeomPolyline}},
      {"carries a link", CanCarryLink, {kGeomLine, kGeomArc, kGeomSmoothCurve}},
      {"text or compound", IsTextOrCompoundKind,
       {kGeomText, kGeomPieceInfo, kGeomTwoArmMark, kGeomSymbol, kGeomFill, kGeomPicture, kGeomDrawBlock}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    for (const KindInfo& kind : kElementKinds) {
      bool listed = false;
      for (int k : row.kinds) listed = listed || k == kind.code;
      EXPECT_EQ(row.test(kind.code), listed) << kind.name;
    }
  }
  for (const KindInfo& kind : kLinkKinds) EXPECT_TRUE(IsLinkKind(kind.code)) << kind.name;
  for (const KindInfo& kind : kElementKinds) EXPECT_FALSE(IsLinkKind(kind.code)) << kind.name;
}

// The geometry types as files store them, written out here rather than taken from the
// list: a kind renumbered or dropped from the list would read a file's records as
// another primitive, or as none.
TEST(ElementKinds, FindElementKindAnswersTheStoredCodes) {
  static const std::map<int, std::string> kStored = {
      {1, "kGeomPoint"},     {2, "kGeomLine"},      {3, "kGeomArc"},        {7, "kGeomSmoothCurve"},
      {8, "kGeomPolyline"},  {32, "kGeomText"},     {36, "kGeomPieceInfo"}, {37, "kGeomTwoArmMark"},
      {40, "kGeomSymbol"},   {41, "kGeomFill"},     {42, "kGeomPicture"},   {43, "kGeomDrawBlock"},
      {44, "kGeomMarkChain"}, {-99, "kGeomEmpty"}};
  for (int code = -200; code <= 300; ++code) {
    SCOPED_TRACE(code);
    const KindInfo* row = FindElementKind(code);
    const auto stored = kStored.find(code);
    if (stored == kStored.end()) {
      EXPECT_EQ(row, nullptr) << row->name;
    } else {
      ASSERT_NE(row, nullptr);
      EXPECT_EQ(std::string(row->name), stored->second);
    }
  }
}

// Each filter bit and selection category is one bit of its own: two sharing a bit
// would hide or pick one category with the other.
TEST(ElementKinds, FilterBitsAndSelectionCategoriesAreSingleDistinctBits) {
  for (const auto& list : {std::pair{kFilterBits, std::size(kFilterBits)},
                           std::pair{kSelectCategories, std::size(kSelectCategories)}}) {
    int32_t seen = 0;
    for (size_t i = 0; i < list.second; ++i) {
      const KindInfo& row = list.first[i];
      SCOPED_TRACE(row.name);
      EXPECT_GT(row.code, 0);
      EXPECT_EQ(row.code & (row.code - 1), 0) << "one bit";
      EXPECT_EQ(seen & row.code, 0) << "a bit of its own";
      seen |= row.code;
      EXPECT_GT(std::string(row.meaning).size(), 4u);
    }
  }
}

// An element's filter bit, for every kind and link, is a listed bit (or, for the
// piece information, the listed bits of its parts).
TEST(ElementKinds, ElementFilterBitsAreListed) {
  int32_t listed = 0;
  for (const KindInfo& row : kFilterBits) listed |= row.code;
  for (const KindInfo& kind : kElementKinds)
    for (int link : {0, static_cast<int>(kLinkAttach), static_cast<int>(kLinkOutline)}) {
      SCOPED_TRACE(testing::Message() << kind.name << " link " << link);
      const int32_t bit = GetElementFilterBit(kind.code, link);
      EXPECT_NE(bit, 0);
      EXPECT_EQ(bit & ~listed, 0);
      if (kind.code != kGeomPieceInfo) {
        EXPECT_EQ(bit & (bit - 1), 0) << "one category";
      }
    }
}
