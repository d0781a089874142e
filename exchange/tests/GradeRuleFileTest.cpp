// The grade-rule companion: header keywords, size lists over several lines, rule
// blocks, and the malformed files that stop reading with "Rule file error".
#include "exchange/GradeRuleFile.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/sys/MessageBox.h"

namespace {

// Holds the reader's results as standard types, so that they outlive the reader, which is local to
// ReadRules, and gtest can compare them whole.
struct Parsed {
  std::vector<std::string> sizes;
  int32_t count;
  std::string units, sample;
  std::vector<std::string> ruleNames;
  // Runs parallel to ruleNames: entry k is the number of value pairs in rule k.
  std::vector<size_t> pairs;
  bool error;
};

Parsed ReadRules(const std::string& text) {
  MessageBoxHook::Reset();
  MessageBoxHook::SetEcho(false);
  CDxfRuleReader r;
  r.ReadBytes(reinterpret_cast<const uint8_t*>(text.data()), text.size());
  // The braces follow the member order of Parsed. The three lists start empty and are filled by
  // the loops below; error is true as soon as the reader holds a problem text.
  Parsed p{{}, r.m_sizeCount, r.m_units.Str(), r.m_sampleSize.Str(), {}, {}, !r.Problem().IsEmpty()};
  for (const CString& s : r.m_sizeNames) p.sizes.push_back(s.Str());
  for (const auto& rule : r.m_rules) {
    p.ruleNames.push_back(rule->name.Str());
    p.pairs.push_back(rule->values.size());
  }
  // Every text read through this helper also checks that a failed read shows exactly one message
  // and a good one none. The Reset above keeps earlier reads out of the count.
  EXPECT_EQ(MessageBoxHook::ShownCount(), p.error ? 1 : 0);
  return p;
}

}  // namespace

TEST(GradeRuleFileTest, HeaderOfTheAamaWriter) {
  const Parsed p = ReadRules(
      "ASTM/D13Proposal 1 VERSION: 1.0.0\r\nPRODUCT: VEKORA\r\nUNITS: metric \r\n"
      "NUMBER OF SIZES: 3\r\nSIZE LIST: S M L\r\nSAMPLE SIZE: M\r\nEND\r\n");
  // The file says "metric " with a trailing blank, so the value must come back trimmed and in
  // capitals.
  EXPECT_EQ(p.units, "METRIC");
  EXPECT_EQ(p.count, 3);
  EXPECT_EQ(p.sizes, (std::vector<std::string>{"S", "M", "L"}));
  EXPECT_EQ(p.sample, "M");
  EXPECT_TRUE(p.ruleNames.empty());
  EXPECT_FALSE(p.error);
}

TEST(GradeRuleFileTest, SizeListsAndRules) {
  struct Row {
    const char* name;
    std::string text;
    std::vector<std::string> sizes;
    std::vector<std::string> rules;
    std::vector<size_t> pairs;
    bool error;
  };
  // Pairs may stand on the RULE line itself: "DELTA 2 5 6" followed by "2,2" gives the pairs (5,6)
  // and (2,2), hence 2. One line may also hold several, as "1 2 3 4" does.
  const Row rows[] = {
      {"sizes over two lines", "NUMBER: 4\nSIZE LIST: 34,36\nnext: 38\t40\nEND\n", {"34", "36", "38", "40"}, {}, {},
       false},
      {"continuation without colon adds nothing", "NUMBER: 2\nSIZE: S\nno colon here\nmore: M\n", {"S", "M"}, {}, {},
       false},
      {"size before number", "SIZE: S M\nNUMBER: 2\nEND\n", {}, {}, {}, false},
      {"lower-case keywords", "number: 1\nsize: XL\nrule: delta 7\n1 2 3 4\nend\n", {"XL"}, {"7"}, {2}, false},
      {"two rules", "RULE: DELTA 1\n0,0\n1,1\nRULE: DELTA 2 5 6\n2,2\nEND\n", {}, {"1", "2"}, {2, 2}, false},
      // A file cut inside a rule is damaged: the rule is dropped and the file counts
      // as failed, so that no import takes a part of its rules for all of them.
      {"rule cut short is an error", "RULE: DELTA 1\n0,0\nRULE: DELTA 2\n3 4\n", {}, {"1"}, {1}, true},
      {"blank line inside a rule", "RULE: DELTA 1\n0,0\n   \n1 1\nEND\n", {}, {}, {}, true},
      {"x without its y", "RULE: DELTA 1\n0,0\n1 2 3\nEND\n", {}, {}, {}, true},
      {"header with an odd value", "RULE: DELTA 1 5\nEND\n", {}, {}, {}, true},
      {"blank line between keywords is passed over", "NUMBER: 1\n \t\nSIZE: M\nEND\n", {"M"}, {}, {}, false},
      {"more sizes than a pattern holds", "NUMBER: 5000000\nSIZE: M\n", {}, {}, {}, true},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    const Parsed p = ReadRules(row.text);
    EXPECT_EQ(p.sizes, row.sizes);
    EXPECT_EQ(p.ruleNames, row.rules);
    EXPECT_EQ(p.pairs, row.pairs);
    EXPECT_EQ(p.error, row.error);
  }
}

TEST(GradeRuleFileTest, AFileThatCannotBeReadIsEmpty) {
  CDxfRuleReader r;
  // Read returns true even here, so its result does not tell a missing file from one without
  // rules.
  EXPECT_TRUE(r.Read("/nonexistent/folder/x.rul"));
  EXPECT_TRUE(r.m_sizeNames.empty());
  EXPECT_TRUE(r.m_rules.empty());
}
