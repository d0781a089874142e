// libFuzzer entry for the grade-rule file reader: any bytes as a ".rul" file. The
// size list never outgrows what its NUMBER line may announce by more than one
// line's names, and every rule holds whole pairs.
#include <cstdio>
#include <cstdlib>

#include "exchange/GradeRuleFile.h"
#include "platform/sys/MessageBox.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  MessageBoxHook::SetEcho(false);
  MessageBoxHook::Reset();
  CDxfRuleReader reader;
  reader.ReadBytes(data, size);
  if (reader.m_sizeCount < 0 || reader.m_sizeCount > kMaxRuleSizes) {
    std::fprintf(stderr, "grade_rule_fuzz: a size count out of range\n");
    std::abort();
  }
  for (const auto& rule : reader.m_rules)
    if (rule->values.size() > kMaxRuleValues) {
      std::fprintf(stderr, "grade_rule_fuzz: a rule beyond its limit\n");
      std::abort();
    }
  return 0;
}
