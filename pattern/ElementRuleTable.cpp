#include "pattern/ElementRuleTable.h"

#include <cstring>

#include "base/FileStream.h"
#include "base/StreamIO.h"

IMPLEMENT_DYNAMIC(CElementRule, CObject)
IMPLEMENT_DYNAMIC(CElementRuleTable, CObject)

namespace {
constexpr long kRuleRecordSize = 258;
constexpr long kOldRuleRecordSize = 250;
}  // namespace

int CElementRule::Write(CFileStream& file) const {
  return WriteI32(file, m_key) && WriteI16(file, m_ruleKind) && WriteI16(file, m_side) &&
                 WriteI16(file, m_value) && WriteI32(file, m_values[0]) &&
                 WriteI32(file, m_values[1]) && WriteBytes(file, m_data, kElementRuleDataSize)
             ? 0
             : 1;
}

int CElementRule::Read(CFileStream& file, bool old) {
  if (!ReadI32(file, m_key) || !ReadI16(file, m_ruleKind) || !ReadI16(file, m_side) ||
      !ReadI16(file, m_value))
    return 1;
  if (old) {
    m_values[0] = m_values[1] = 0;
  } else if (!ReadI32(file, m_values[0]) || !ReadI32(file, m_values[1])) {
    return 1;
  }
  return ReadBytes(file, m_data, kElementRuleDataSize) ? 0 : 1;
}

int CElementRuleTable::Set(int32_t key, const void* data, int16_t ruleKind, int16_t side,
                           int16_t value, int32_t value1, int32_t value2) {
  CElementRule* rule = Find(key);
  if (!rule) {
    m_rules.push_back(std::make_unique<CElementRule>());
    rule = m_rules.back().get();
    rule->m_key = key;
  }
  rule->m_ruleKind = ruleKind;
  rule->m_side = side;
  rule->m_value = value;
  rule->m_values[0] = value1;
  rule->m_values[1] = value2;
  if (data)
    std::memcpy(rule->m_data, data, kElementRuleDataSize);
  else
    std::memset(rule->m_data, 0, kElementRuleDataSize);
  return 0;
}

CElementRule* CElementRuleTable::Find(int32_t key) const {
  for (const auto& rule : m_rules)
    if (rule->m_key == key) return rule.get();
  return nullptr;
}

std::unique_ptr<CElementRule> CElementRuleTable::Remove(int32_t key, int* index) {
  for (auto it = m_rules.begin(); it != m_rules.end(); ++it)
    if ((*it)->m_key == key) {
      std::unique_ptr<CElementRule> rule = std::move(*it);
      if (index) *index = static_cast<int>(it - m_rules.begin());
      m_rules.erase(it);
      return rule;
    }
  return nullptr;
}

void CElementRuleTable::Insert(int index, std::unique_ptr<CElementRule> rule) {
  if (!rule) return;
  if (index < 0 || index > GetCount()) index = GetCount();
  m_rules.insert(m_rules.begin() + index, std::move(rule));
}

CElementRule* CElementRuleTable::GetAt(int index) const {
  if (index < 0 || index >= GetCount()) return nullptr;
  return m_rules[static_cast<size_t>(index)].get();
}

void CElementRuleTable::Clear() {
  m_rules.clear();
  m_values.Clear();
}

int CElementRuleTable::Write(CFileStream& file) const {
  if (!WriteI32(file, GetCount())) return 1;
  for (const auto& rule : m_rules)
    if (rule->Write(file)) return 1;
  return m_values.Write(file);
}

int CElementRuleTable::WriteEmpty(CFileStream& file) const {
  const CLabeledTable empty;
  return WriteI32(file, 0) && !empty.Write(file) ? 0 : 1;
}

int CElementRuleTable::Read(CFileStream& file, bool old) {
  int32_t count = 0;
  if (!ReadI32(file, count, "element rule count")) return 1;
  const long recordSize = old ? kOldRuleRecordSize : kRuleRecordSize;
  if (!CheckCount(file, count, kMaxElementRules, static_cast<uint64_t>(recordSize), "element rule count")) return 1;
  for (int32_t i = 0; i < count; ++i) {
    auto rule = std::make_unique<CElementRule>();
    if (rule->Read(file, old)) return 1;
    m_rules.push_back(std::move(rule));
  }
  return m_values.Read(file);
}
