// The key-in text of a command step rewritten into the form the key-in parser
// reads: an x and a y expression with their prefixes, lengths in centimetres.
#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "base/UnitSetting.h"
#include "formula/Formula.h"

namespace {

// Step codes whose texts are no point pairs (6) or no lengths (7).
constexpr int16_t kStepPairless = 6;
constexpr int16_t kStepUnitless = 7;

bool IsNumberChar(char c) { return (c >= '0' && c <= '9') || c == '.'; }
bool IsPlainChar(char c) { return IsNumberChar(c) || std::strchr("*+,-/()", c) != nullptr; }

void ReplaceAll(std::string& s, const std::string& from, const std::string& to) {
  for (size_t at = s.find(from); at != std::string::npos; at = s.find(from, at + to.size())) s.replace(at, from.size(), to);
}

// Whether the letter x or y at i separates the coordinates of a pair: not inside
// brackets and not within a name (a letter before it), so "[Body]" and "Body" keep
// their y. `depth` is the bracket depth before s[i].
bool IsPairLetter(const std::string& s, size_t i, int depth) {
  if (depth > 0 || (s[i] != 'x' && s[i] != 'y')) return false;
  return i == 0 || !std::isalpha(static_cast<unsigned char>(s[i - 1]));
}

// Per character, how deep it lies in brackets and parentheses: a comma or letter
// inside either separates nothing ("[Body]", "MAX(2,3)").
std::vector<int> GroupDepths(const std::string& s) {
  std::vector<int> depths(s.size(), 0);
  int brackets = 0, parentheses = 0;
  for (size_t i = 0; i < s.size(); ++i) {
    if (s[i] == '[') ++brackets;
    if (s[i] == ']' && brackets > 0) --brackets;
    if (brackets == 0 && s[i] == '(') ++parentheses;
    if (brackets == 0 && s[i] == ')' && parentheses > 0) --parentheses;
    depths[i] = brackets + parentheses;
  }
  return depths;
}

// Whether the text has a comma, or an x or y that separates a pair.
bool HasPairSeparator(const std::string& s) {
  const std::vector<int> depths = GroupDepths(s);
  for (size_t i = 0; i < s.size(); ++i)
    if (depths[i] == 0 && (s[i] == ',' || IsPairLetter(s, i, depths[i]))) return true;
  return false;
}

// "x3y4", "3,y4" and "3,4" all become "3,4"; a lone x value keeps its comma. False
// when nothing is left.
bool SplitPair(std::string& s) {
  ReplaceAll(s, ",y", ",");
  if (s == "x" || s == "y") {
    s.clear();
    return false;
  }
  if (!s.empty() && s[0] == 'x') s.erase(0, 1);
  const std::vector<int> depths = GroupDepths(s);
  bool comma = false;
  for (size_t i = 0; i < s.size(); ++i) {
    if (s[i] == 'y' && IsPairLetter(s, i, depths[i])) s[i] = ',';
    comma = comma || (s[i] == ',' && depths[i] == 0);
  }
  if (!comma) s += ',';
  return true;
}

// Every run of characters that is no number, operator, comma or parenthesis (a
// measurement's name) goes in brackets; a run followed by "(" names a function
// ("SIN(30)") and stays as typed.
void BracketNames(std::string& s) {
  std::string out;
  for (size_t i = 0; i < s.size();) {
    if (IsPlainChar(s[i])) {
      out += s[i++];
      continue;
    }
    size_t end = i;
    while (end < s.size() && !IsPlainChar(s[end])) ++end;
    const std::string run = s.substr(i, end - i);
    out += end < s.size() && s[end] == '(' ? run : "[" + run + "]";
    i = end;
  }
  s.swap(out);
}

// Whether a part holds a product, a quotient or a parenthesis outside brackets: its
// numbers are then no separate lengths ("3*2" is 6 display units, "SIN(30)" no length).
bool IsCompound(const std::string& part) {
  int depth = 0;
  for (char c : part) {
    if (c == '[') ++depth;
    if (c == ']' && depth > 0) --depth;
    if (depth == 0 && std::strchr("*/()", c) != nullptr) return true;
  }
  return false;
}

// The ends of the parts of a text: at each comma outside brackets and parentheses.
std::vector<size_t> PartEnds(const std::string& s) {
  std::vector<size_t> ends;
  const std::vector<int> depths = GroupDepths(s);
  for (size_t i = 0; i < s.size(); ++i)
    if (depths[i] == 0 && s[i] == ',') ends.push_back(i);
  ends.push_back(s.size());
  return ends;
}

// Outside brackets, each number typed in the display unit becomes centimetres,
// padded to seven characters but for the text's last; a malformed number ("1.2.3",
// ".") stays as typed. A compound part counts whole in the display unit, as a tool
// dialog's typed length does (EvaluateTypedLength): its names turned into display
// units and the part turned back, "(2*3)*0.1" in millimetres. Parenthesised, so that
// a prefix is never followed by a function's name.
void ConvertNumbers(std::string& s, const CUnitSetting& units) {
  size_t last = std::string::npos;
  int depth = 0;
  for (size_t i = 0; i < s.size(); ++i) {
    if (s[i] == '[') ++depth;
    if (s[i] == ']' && depth > 0) --depth;
    if (depth == 0 && IsNumberChar(s[i]) && (i == 0 || !IsNumberChar(s[i - 1]))) last = i;
  }
  const std::string factor = DisplayUnitFactorText(units);
  std::string out;
  size_t from = 0;
  for (size_t end : PartEnds(s)) {
    if (from > 0) out += ',';
    const std::string part = s.substr(from, end - from);
    // In centimetres a product's numbers keep their value as they are padded; only a
    // parenthesis needs the part whole.
    const bool centimetres = factor == "1";
    if (IsCompound(part) && !factor.empty() && (!centimetres || part.find('(') != std::string::npos)) {
      out += centimetres ? "(" + part + ")" : "(" + NamesInDisplayUnit(part, factor) + ")*" + factor;
      from = end + 1;
      continue;
    }
    depth = 0;
    for (size_t i = from; i < end;) {
      const char c = s[i];
      if (c == '[') ++depth;
      if (c == ']' && depth > 0) --depth;
      if (depth > 0 || !IsNumberChar(c)) {
        out += c;
        ++i;
        continue;
      }
      size_t stop = i;
      while (stop < end && IsNumberChar(s[stop])) ++stop;
      const std::string run = s.substr(i, stop - i);
      const bool factorOrDivisor = (i > 0 && (s[i - 1] == '*' || s[i - 1] == '/')) ||
                                   (stop < s.size() && (s[stop] == '*' || s[stop] == '/'));
      const size_t points = static_cast<size_t>(std::count(run.begin(), run.end(), '.'));
      if (factorOrDivisor || points > 1 || run == ".") {
        out += run;
      } else {
        float value = std::strtof(run.c_str(), nullptr);
        units.Convert(1, &value);
        char number[64];
        std::snprintf(number, sizeof number, i == last ? "%.3f" : "%7.3f", static_cast<double>(value));
        out += number;
      }
      i = stop;
    }
    from = end + 1;
  }
  s.swap(out);
}

// A pair becomes x<value>y<value>; a lone y value (",4") y<value>.
void WritePrefixes(std::string& s) {
  const std::vector<int> depths = GroupDepths(s);
  std::vector<size_t> commas;
  for (size_t i = 0; i < s.size(); ++i)
    if (s[i] == ',' && depths[i] == 0) commas.push_back(i);
  if (commas.empty()) return;
  for (size_t at : commas) s[at] = 'y';
  if (commas.front() == 0) return;
  s.insert(0, 1, 'x');
  if (commas.back() == s.size() - 2) s.pop_back();
}

// The absolute (ax, ay) and relative (dx, dy) prefixes are no names: a text that
// begins with one, as "ax3,ay4" or "dx3", keeps them where each coordinate begins and
// has only its expressions bracketed and converted. A part without a prefix takes the
// other axis of the part before it ("ax3,4" is "ax3,ay4"). False, and nothing changed,
// for any other text.
bool NormalizePrefixedPair(std::string& s, const CUnitSetting& units) {
  auto prefixAt = [&s](size_t at) -> std::string {
    for (const char* p : {"ax", "ay", "dx", "dy", "x", "y"}) {
      const size_t n = std::strlen(p);
      if (s.compare(at, n, p) == 0 && (at + n == s.size() || !std::isalpha(static_cast<unsigned char>(s[at + n]))))
        return p;
    }
    return {};
  };
  const std::string first = prefixAt(0);
  if (first.size() != 2) return false;
  std::vector<std::string> prefixes, parts;
  size_t at = 0;
  for (const size_t comma : PartEnds(s)) {
    const std::string own = prefixAt(at);
    std::string prefix = own;
    if (prefix.empty() && !prefixes.empty()) {
      prefix = prefixes.back();
      prefix.back() = prefix.back() == 'x' ? 'y' : 'x';
    }
    if (prefix.empty() || prefixes.size() == 2) return false;
    prefixes.push_back(prefix);
    parts.push_back(s.substr(at + own.size(), comma - at - own.size()));
    at = comma + 1;
  }
  // The expressions as one text, so that only the last number is left unpadded.
  std::string joined;
  for (size_t i = 0; i < parts.size(); ++i) {
    std::string part = parts[i];
    if (part.find('[') == std::string::npos) BracketNames(part);
    joined += (i > 0 ? "," : "") + part;
  }
  ConvertNumbers(joined, units);
  std::string out;
  size_t from = 0;
  const std::vector<size_t> ends = PartEnds(joined);
  if (ends.size() != prefixes.size()) return false;
  for (size_t i = 0; i < prefixes.size(); ++i) {
    out += prefixes[i] + joined.substr(from, ends[i] - from);
    from = ends[i] + 1;
  }
  s.swap(out);
  return true;
}

}  // namespace

int16_t CFormula::NormalizeKeyInText(int16_t stepCode, const CUnitSetting& units, char* text, size_t capacity) {
  if (text == nullptr || capacity == 0) return -1;
  const size_t length = strnlen(text, capacity);
  if (length == capacity) return -1;  // no terminator within the buffer
  // Blanks mean nothing to the evaluator (1 2 is 12); here they would split numbers
  // and names, so they go first, but for those inside brackets: part of a measure's
  // name ("[Back waist]").
  std::string s;
  int depth = 0;
  for (size_t i = 0; i < length; ++i) {
    if (text[i] == '[') ++depth;
    if (text[i] == ']' && depth > 0) --depth;
    if (depth > 0 || (text[i] != ' ' && text[i] != '\t')) s += text[i];
  }

  const bool pairs = stepCode != kStepPairless && stepCode != kStepUnitless;
  if (pairs && NormalizePrefixedPair(s, units)) {
    if (s.size() >= capacity || s.size() > static_cast<size_t>(INT16_MAX)) return -1;
    std::memcpy(text, s.c_str(), s.size() + 1);
    return static_cast<int16_t>(s.size());
  }
  const bool done = pairs && HasPairSeparator(s) && !SplitPair(s);
  if (!done) {
    if (s.find('[') == std::string::npos) BracketNames(s);
    if (stepCode != kStepUnitless) ConvertNumbers(s, units);
    WritePrefixes(s);
  }
  if (s.size() >= capacity || s.size() > static_cast<size_t>(INT16_MAX)) return -1;
  std::memcpy(text, s.c_str(), s.size() + 1);
  return static_cast<int16_t>(s.size());
}
