// The grade-rule companion file: header keywords, the size list and the rule blocks.
#include "exchange/GradeRuleFile.h"

#include <cstring>
#include <filesystem>

#include "base/FileBytes.h"
#include "platform/sys/MessageBox.h"

namespace {

constexpr const char* kSizeSeparators = " ,\t\n";
constexpr const char* kRuleSeparators = " ,:\t\n";

// The parts of `text` between any of the separator characters.
std::vector<CString> SplitAt(const CString& text, const char* separators) {
  std::vector<CString> parts;
  const std::string& s = text.Str();
  size_t i = 0;
  while (i < s.size()) {
    while (i < s.size() && std::strchr(separators, s[i]) != nullptr && s[i] != '\0') ++i;
    const size_t start = i;
    while (i < s.size() && (s[i] == '\0' || std::strchr(separators, s[i]) == nullptr)) ++i;
    if (i > start) parts.emplace_back(s.substr(start, i - start));
  }
  return parts;
}

}  // namespace

bool CDxfRuleReader::Read(const char* path) {
  std::error_code ec;
  const uintmax_t size = std::filesystem::file_size(path, ec);
  if (!ec && size > kMaxRuleFileBytes) {
    Fail("the rule file is larger than the reader takes");
    return true;
  }
  std::vector<uint8_t> bytes;
  // A file that cannot be read counts as an empty one: the DXF import goes on.
  if (!ReadWholeFile(path, bytes, false)) return true;
  ReadBytes(bytes.data(), bytes.size());
  return true;
}

void CDxfRuleReader::Fail(const char* why) {
  if (m_problem.IsEmpty()) m_problem = why;
  AfxMessageBox("Rule file error", MB_ICONSTOP);
}

void CDxfRuleReader::ReadBytes(const uint8_t* data, size_t size) {
  m_lines = CDxfLineReader(data, size);
  CString line;
  if (!ReadLine(line)) return;
  for (;;) {
    if (line.CompareNoCase("END") == 0) return;
    bool colon = false;
    const CString value = ValueAfterColon(line, &colon);
    if (StartsWithNoCase(line, "UNITS")) {
      if (colon) {
        m_units = value;
        m_units.Trim();
        m_units.MakeUpper();
      }
    } else if (StartsWithNoCase(line, "SAMPLE")) {
      if (colon) m_sampleSize = value;
    } else if (StartsWithNoCase(line, "NUMBER")) {
      if (colon) {
        m_sizeCount = ParseDxfInt(value);
        if (m_sizeCount < 0 || m_sizeCount > kMaxRuleSizes) {
          m_sizeCount = 0;
          Fail("more sizes announced than a pattern holds");
          return;
        }
      }
    } else if (StartsWithNoCase(line, "SIZE")) {
      if (int32_t(m_sizeNames.size()) < m_sizeCount) {
        // The names may go on over further lines, each with its own ':'.
        while (int32_t(m_sizeNames.size()) < m_sizeCount) {
          bool has = false;
          const CString names = ValueAfterColon(line, &has);
          if (has)
            for (CString& part : SplitAt(names, kSizeSeparators)) m_sizeNames.push_back(part);
          if (!ReadLine(line)) return;
        }
        continue;  // the line after the size lines is a keyword line
      }
    } else if (StartsWithNoCase(line, "RULE")) {
      if (!ReadRule(line)) return;
      continue;  // `line` is the header of the next rule
    }
    if (!ReadLine(line)) return;
  }
}

bool CDxfRuleReader::TakeValues(const CString& text, int skip, DxfGradeRule& rule, CString* name) {
  std::vector<CString> parts = SplitAt(text, kRuleSeparators);
  size_t first = size_t(skip);
  if (name != nullptr) {
    if (parts.size() > first) *name = parts[first];
    ++first;
  }
  if (name == nullptr && parts.empty()) return false;
  if (parts.size() <= first) return true;
  const size_t n = parts.size() - first;
  // An x without its y: the line is damaged, not to be paired with the next one.
  if (n % 2 != 0) return false;
  if (rule.values.size() + n / 2 > kMaxRuleValues) return false;
  for (size_t i = first; i + 1 < parts.size(); i += 2)
    rule.values.emplace_back(ParseDxfFloat(parts[i]), ParseDxfFloat(parts[i + 1]));
  return true;
}

bool CDxfRuleReader::ReadRule(CString& line) {
  auto rule = std::make_unique<DxfGradeRule>();
  if (!TakeValues(line, 2, *rule, &rule->name)) {
    Fail("Rule file error");
    return false;
  }
  for (;;) {
    if (!ReadLine(line)) {
      // Cut short inside a rule: neither this rule nor the file can be trusted whole.
      const std::string why = "the rule file ends inside rule " + rule->name.Str();
      Fail(why.c_str());
      return false;
    }
    if (StartsWithNoCase(line, "RULE:")) {
      m_rules.push_back(std::move(rule));
      return true;
    }
    if (StartsWithNoCase(line, "END")) {
      m_rules.push_back(std::move(rule));
      return false;
    }
    if (!TakeValues(line, 0, *rule, nullptr)) {
      Fail("Rule file error");
      return false;
    }
  }
}
