#include "tools/grading/RuleText.h"

#include <cctype>
#include <cstring>

namespace {

bool IsDigit(char c) { return std::isdigit(static_cast<unsigned char>(c)) != 0; }

// A "-" at `at` stands for a sign, not for a subtraction, when nothing that ends an
// operand comes before it.
bool IsUnaryAt(const std::string& s, size_t at) {
  if (at == 0) return true;
  return std::strchr("(,=+-*/^", s[at - 1]) != nullptr;
}

// The ")" that closes the "(" at `open`; npos when it is never closed.
size_t ClosingBracket(const std::string& s, size_t open) {
  int depth = 0;
  for (size_t i = open; i < s.size(); ++i) {
    if (s[i] == '(') ++depth;
    if (s[i] == ')' && --depth == 0) return i;
  }
  return std::string::npos;
}

void DropSignBeforeZero(std::string& s) {
  for (size_t at = s.find("-0"); at != std::string::npos; at = s.find("-0", at + 1)) {
    const size_t after = at + 2;
    const bool whole = after >= s.size() || (!IsDigit(s[after]) && s[after] != '.');
    if (!whole || !IsUnaryAt(s, at)) continue;
    s.erase(at, 1);
    return;
  }
}

void CancelSignBeforeBracket(std::string& s) {
  const size_t at = s.find("--(");
  if (at == std::string::npos) return;
  if (!IsUnaryAt(s, at)) {
    // a - -(...) is a + (...): the brackets stay.
    s.replace(at, 2, "+");
    return;
  }
  const size_t close = ClosingBracket(s, at + 2);
  if (close != std::string::npos) s.erase(close, 1);
  s.erase(at, 3);
}

void CancelDoubleSign(std::string& s) {
  const size_t at = s.find("--");
  if (at == std::string::npos) return;
  if (IsUnaryAt(s, at)) s.erase(at, 2);
  else s.replace(at, 2, "+");
}

void BracketNegativeTerm(std::string& s) {
  const size_t at = s.find(",-");
  if (at == std::string::npos) return;
  const size_t term = at + 2;
  if (term < s.size()) {
    const char c = s[term];
    if (c == 'D') return;
    if ((c == 'x' || c == 'y') && term + 1 < s.size() && s[term + 1] == '(') return;
  }
  // The term runs to the comma or closing bracket of its own level: a bracket inside
  // it ("-2+(3*4)*5") belongs to it, or the sign would be regrouped with part of it.
  size_t end = term;
  for (int depth = 0; end < s.size(); ++end) {
    if (s[end] == '(') ++depth;
    if (s[end] == ')' && depth-- == 0) break;
    if (s[end] == ',' && depth == 0) break;
  }
  if (end - term <= 4) return;
  s.insert(end, ")");
  s.insert(at + 1, "(");
}

}  // namespace

int16_t ExtractMoveArgument(int part, std::string& text) {
  const size_t first = text.find(',');
  if (first == std::string::npos) return 1;
  const size_t second = text.find(',', first + 1);
  if (second == std::string::npos) return 1;
  if (part == 0) {
    text = text.substr(first + 1, second - first - 1);
    return 0;
  }
  const size_t close = text.rfind(')');
  if (close == std::string::npos || close < second) return 1;
  text = text.substr(second + 1, close - second - 1);
  return 0;
}

int16_t NormaliseRuleText(std::string& text) {
  DropSignBeforeZero(text);
  CancelSignBeforeBracket(text);
  CancelDoubleSign(text);
  BracketNegativeTerm(text);
  return 0;
}
