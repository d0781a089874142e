// Parametric link list: the link section of the pattern file, matching links to
// edited elements, and the propagation that applies them size by size.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "base/FileStream.h"
#include "base/SysAttr.h"
#include "formula/CommandContext.h"
#include "formula/ParamLinkList.h"
#include "formula/PatternModel.h"
#include "testkit/HistoryBytes.h"

namespace {

ParamLinkData Link(int16_t mode, std::vector<int32_t> a, std::vector<int32_t> b) {
  ParamLinkData d;
  d.mode = mode;
  d.countA = static_cast<int16_t>(a.size());
  d.countB = static_cast<int16_t>(b.size());
  for (size_t i = 0; i < a.size(); ++i) d.elementsA[i] = a[i];
  for (size_t i = 0; i < b.size(); ++i) d.elementsB[i] = b[i];
  return d;
}

CIntArray Ints(std::vector<int32_t> v) {
  CIntArray out;
  for (int32_t x : v) out.Add(x);
  return out;
}

std::vector<int32_t> Values(const CIntArray& a) {
  return std::vector<int32_t>(a.GetData(), a.GetData() + a.GetSize());
}

// The parametric level as the link list sees it: it notes every application.
class RecordingModel : public CPatternModel, public CLinkApplier {
 public:
  struct Call {
    int32_t size;
    int16_t direction;
    int32_t firstElement;  // the link's first element of its first group
  };
  int16_t ApplyLinkFromFirst(CCommandContext*, int32_t size, ParamLinkData data) override {
    calls.push_back({size, 1, data.elementsA[0]});
    return 0;
  }
  int16_t ApplyLinkFromSecond(CCommandContext*, int32_t size, ParamLinkData data) override {
    calls.push_back({size, 2, data.elementsA[0]});
    return 0;
  }
  std::vector<Call> calls;
};

std::string Section(const CParamLinkList& list) {
  return WrittenToMemory([&](CFileStream& s) { return list.Write(s); });
}

int16_t ReadSection(CParamLinkList& list, const std::string& bytes, CReadError* error = nullptr) {
  return ReadFromMemory(bytes, [&](CFileStream& s) { return list.Read(s); }, error);
}

TEST(ParamLinkList, SectionRoundTripKeepsEveryField) {
  CParamLinkList list;
  ParamLinkData twoWay = Link(0, {4, 5}, {9});
  twoWay.keptA = 7, twoWay.directionA = 1, twoWay.reversedA[1] = 1, twoWay.table1A[0] = 11, twoWay.table2A[1] = -3;
  twoWay.keptB = 8, twoWay.directionB = 0, twoWay.table1B[0] = 12;
  twoWay.ratio = 1, twoWay.values[0] = 1.05f, twoWay.values[1] = 9.0f;
  list.Add(twoWay);
  list.Add(Link(1, {1}, {2, 3}));

  const std::string first = Section(list);
  CParamLinkList back;
  ASSERT_EQ(ReadSection(back, first), 0);
  ASSERT_EQ(back.GetCount(), 2);
  const ParamLinkData& d = back.GetAt(0)->Data();
  EXPECT_EQ(d.mode, 0);
  EXPECT_EQ(d.countA, 2);
  EXPECT_EQ(d.elementsA[1], 5);
  EXPECT_EQ(d.keptA, 7);
  EXPECT_EQ(d.directionA, 1);
  EXPECT_EQ(d.reversedA[1], 1);
  EXPECT_EQ(d.table1A[0], 11);
  EXPECT_EQ(d.table2A[1], -3);
  EXPECT_EQ(d.table1B[0], 12);
  EXPECT_EQ(d.ratio, 1);
  EXPECT_FLOAT_EQ(d.values[0], 1.05f);
  EXPECT_FLOAT_EQ(d.values[1], 0.0f);  // only the first size's value is stored
  EXPECT_EQ(back.GetAt(1)->Data().mode, 1);
  EXPECT_EQ(Section(back), first);
}

TEST(ParamLinkList, OldSectionReadsEveryModeAsTwoWay) {
  // A version 109 section stores no mode: a link that is one-way in memory is
  // written by hand without it.
  HistoryBytes b;
  b.I32(109).I32(1);
  b.I16(0).I16(0).I16(1).I16(0).I32(6).I32(0).I32(0);  // first group: element 6
  b.I16(0).I16(0).I16(1).I16(0).I32(7).I32(0).I32(0);  // second group: element 7
  b.I16(0).F32(2.5f);
  CParamLinkList list;
  ASSERT_EQ(ReadSection(list, b.Bytes()), 0);
  ASSERT_EQ(list.GetCount(), 1);
  EXPECT_EQ(list.m_version, 109);
  EXPECT_EQ(list.GetAt(0)->Data().mode, 0);
  EXPECT_EQ(list.GetAt(0)->Data().elementsB[0], 7);
  EXPECT_FLOAT_EQ(list.GetAt(0)->Data().values[0], 2.5f);
}

TEST(ParamLinkList, MalformedSectionsAreRefused) {
  auto group = [](HistoryBytes& b, int16_t count) {
    b.I16(0).I16(0).I16(count);
    for (int i = 0; i < count && i < 12; ++i) b.I16(0);
    for (int i = 0; i < count && i < 12; ++i) b.I32(i + 1).I32(0).I32(0);
  };
  struct Row {
    const char* name;
    HistoryBytes bytes;
    ReadErrorKind kind;
    int linksKept;
  };
  std::vector<Row> rows;
  {
    HistoryBytes b;
    b.I32(200).I32(1).I16(0);
    group(b, 11);  // one more than a group holds
    rows.push_back({"group of 11", b, ReadErrorKind::kOutOfRange, 0});
  }
  {
    HistoryBytes b;
    b.I32(200).I32(1).I16(0);
    group(b, -1);
    b.Raw(std::string(16, '\0'));  // enough bytes that the count is what fails
    rows.push_back({"negative group count", b, ReadErrorKind::kOutOfRange, 0});
  }
  {
    HistoryBytes b;
    b.I32(200).I32(-1);
    rows.push_back({"negative link count", b, ReadErrorKind::kOutOfRange, 0});
  }
  {
    HistoryBytes b;
    b.I32(200).I32(1000);
    rows.push_back({"link count beyond the bytes", b, ReadErrorKind::kTruncated, 0});
  }
  {
    HistoryBytes b;
    b.I32(201).I32(0);
    rows.push_back({"newer section", b, ReadErrorKind::kNewerVersion, 0});
  }
  {
    HistoryBytes b;
    b.I32(200).I32(2).I16(1);
    group(b, 1);
    group(b, 1);
    b.I16(0).F32(1.0f);
    b.I16(0);
    group(b, 2);
    b.Cut(10);  // the second link ends inside its first group
    rows.push_back({"second link cut short", b, ReadErrorKind::kTruncated, 1});
  }
  for (Row& row : rows) {
    SCOPED_TRACE(row.name);
    CParamLinkList list;
    CReadError error;
    EXPECT_EQ(ReadSection(list, row.bytes.Bytes(), &error), 1);
    EXPECT_EQ(error.kind, row.kind) << error.Describe();
    EXPECT_EQ(list.GetCount(), row.linksKept);
  }
}

TEST(ParamLinkList, MatchByDirectionAndMode) {
  CParamLinkList list;
  list.Add(Link(0, {1, 2}, {3}));  // two-way
  list.Add(Link(1, {4}, {5, 6}));  // one-way
  struct Row {
    int16_t direction;
    int32_t element;
    int16_t twoWay, oneWay;  // Match of each link
    std::vector<int32_t> reached;
  };
  const Row rows[] = {
      {0, 2, 1, 0, {3}},     // two-way entered through its first group
      {0, 3, 2, 0, {1, 2}},  // ... and through its second
      {1, 2, 0, 0, {}},      // not by direction 1
      {1, 4, 0, 1, {5, 6}},  // one-way from its first group
      {1, 5, 0, 0, {}},      // never from its second
      {0, 4, 0, 0, {}},      // nor by direction 0
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(testing::Message() << "direction " << row.direction << " element " << row.element);
    CIntArray reached = Ints({99});
    EXPECT_EQ(list.GetAt(0)->Match(row.direction, row.element, reached), row.twoWay);
    CIntArray reached2;
    EXPECT_EQ(list.GetAt(1)->Match(row.direction, row.element, reached2), row.oneWay);
    const std::vector<int32_t> got = row.twoWay != 0 ? Values(reached) : Values(reached2);
    EXPECT_EQ(got, row.reached);
  }
  // A link that names the edited element in both groups is entered once per group.
  list.Add(Link(0, {8}, {8}));
  std::vector<FoundLink> found;
  CIntArray reached;
  EXPECT_EQ(list.CollectLinks(0, nullptr, Ints({8, 8}), found, reached), 1);
  EXPECT_EQ(found[0].direction, 1);
}

class LinkPropagation : public ::testing::Test {
 protected:
  LinkPropagation() {
    m_savedSize = g_drawState.GetCurrentSize();
    context.SetModel(&model);
    for (int32_t size : {3, 5, 7}) context.GetSizeList().Add(size);
  }
  ~LinkPropagation() override { g_drawState.SetCurrentSize(m_savedSize); }

  // The links applied, each as (first element of its first group, direction), once
  // per link: the size loop is checked on its own.
  std::vector<std::pair<int32_t, int16_t>> Applied() const {
    std::vector<std::pair<int32_t, int16_t>> out;
    for (size_t i = 0; i < model.calls.size(); i += 3) out.emplace_back(model.calls[i].firstElement, model.calls[i].direction);
    return out;
  }

  RecordingModel model;
  CCommandContext context;
  CParamLinkList list;
  int16_t m_savedSize = 0;
};

TEST_F(LinkPropagation, ApplyToSizesRunsEverySizeInOrder) {
  list.Add(Link(0, {1}, {2}));
  list.GetAt(0)->ApplyToSizes(2, &context);
  ASSERT_EQ(model.calls.size(), 3u);
  for (size_t k = 0; k < 3; ++k) {
    EXPECT_EQ(model.calls[k].size, context.GetSizeList().GetAt(static_cast<int>(k)));
    EXPECT_EQ(model.calls[k].direction, 2);
  }
  EXPECT_EQ(g_drawState.GetCurrentSize(), 7);  // left at the last size
}

TEST_F(LinkPropagation, OneWayChainThenTwoWayLinks) {
  list.Add(Link(1, {10}, {20}));  // A to B
  list.Add(Link(1, {20}, {30}));  // B to C
  list.Add(Link(0, {40}, {30}));  // two-way, reached through C's element
  list.Add(Link(0, {10}, {50}));  // two-way on A
  list.Add(Link(0, {60}, {70}));  // not reached
  CIntArray edited = Ints({10});
  EXPECT_EQ(list.Propagate(&context, edited), 3);
  EXPECT_EQ(Values(edited), (std::vector<int32_t>{10, 20, 30}));
  const std::vector<std::pair<int32_t, int16_t>> expected = {{10, 1}, {20, 1}, {40, 2}, {10, 1}};
  EXPECT_EQ(Applied(), expected);
}

TEST_F(LinkPropagation, OneWayCycleEnds) {
  list.Add(Link(1, {1}, {2}));
  list.Add(Link(1, {2}, {1}));
  CIntArray edited = Ints({1});
  EXPECT_EQ(list.Propagate(&context, edited), 2);
  // Each one-way link applied once, and no two-way link to find.
  const std::vector<std::pair<int32_t, int16_t>> expected = {{1, 1}, {2, 1}};
  EXPECT_EQ(Applied(), expected);
}

TEST_F(LinkPropagation, ModelWithoutLinkLevelChangesNothing) {
  CPatternModel plain;
  context.SetModel(&plain);
  list.Add(Link(0, {1}, {2}));
  CIntArray edited = Ints({2});
  EXPECT_EQ(list.Propagate(&context, edited), 1);
  EXPECT_TRUE(model.calls.empty());
}

}  // namespace
