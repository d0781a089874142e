// Rule texts rewritten for a copied point, and the rules that follow a transform.
#include <gtest/gtest.h>

#include <string>

#include "tools/edit/EditTool.h"

namespace {

TEST(RewriteRuleText, EachKindNamesTheNewPoint) {
  struct Row {
    const char* name;
    int16_t kind;
    const char* text;
    bool ok;
    const char* want;
  };
  const std::string long70(70, '1');
  const std::string tooLong = "P7=mov(P7," + long70 + ",2)";
  const Row rows[] = {
      {"zero rule", 1, "P7=0,0", true, "P12=0,0"},
      {"move", 2, "P7=mov(P7,1.5,-0.2)", true, "P12=mov(P12,1.5,-0.2)"},
      {"move with a formula", 2, "P7=mov(P7,[S]*0.5,-(2))", true, "P12=mov(P12,[S]*0.5,-(2))"},
      {"nwr keeps three values", 3, "P7=nwr(P7,1,2,3)", true, "P12=nwr(P12,1,2,3)"},
      {"ref keeps its commas", 24, "P7=ref(P7,P3,1,2)", true, "P12=ref(P12,P3,1,2)"},
      {"move without a second comma", 2, "P7=mov(P7,1.5)", false, ""},
      {"nwr with two values", 3, "P7=nwr(P7,1,2)", false, ""},
      {"ref without a comma", 24, "P7=ref(P7)", false, ""},
      {"another kind", 5, "P7=abc(P7,1,2)", false, ""},
      // 79 characters fit the field; the copy would need 81.
      {"a text too long for the field", 2, tooLong.c_str(), false, ""},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    std::string out;
    EXPECT_EQ(CEditTool::RewriteRuleText(row.kind, row.text, 12, out), row.ok);
    if (row.ok) {
      EXPECT_EQ(out, row.want);
    }
  }
}

}  // namespace
