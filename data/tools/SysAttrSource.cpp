/*
 * Turns a text of settings into an array of 16-bit words, line by line. The fixed-size entry point
 * hands its block to the general one, which cuts the comment, splits the fields, turns the value
 * into raw bits and stores them in one or two words. A vector of flags beside the words catches a
 * word named twice, also when it is the second half of an earlier value.
 */
#include "data/tools/SysAttrSource.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <algorithm>
#include <sstream>
#include <vector>

namespace {

// Base 0 lets the prefix choose: 0x10 reads as 16 and 010 as 8. The whole text must be used up, so
// 12a is refused, and errno catches a value outside long long.
bool ReadLong(const std::string& s, long long* out) {
  if (s.empty()) return false;
  char* end = nullptr;
  errno = 0;
  const long long v = std::strtoll(s.c_str(), &end, 0);
  if (errno != 0 || *end != '\0') return false;
  *out = v;
  return true;
}

bool ReadFloat(const std::string& s, float* out) {
  if (s.empty()) return false;
  char* end = nullptr;
  errno = 0;
  const float v = std::strtof(s.c_str(), &end);
  if (errno != 0 || *end != '\0' || !std::isfinite(v)) return false;
  *out = v;
  return true;
}

}  // namespace

bool ParseSysAttrSource(const std::string& text, int16_t (&words)[kSourceBlockWords],
                        std::string* error) {
  return ParseParSource(text, words, kSourceBlockWords, error);
}

bool ParseParSource(const std::string& text, int16_t* words, int wordCount, std::string* error) {
  // The array is cleared first and filled as lines pass, so after a failing line it holds the
  // settings of the lines before it.
  std::fill(words, words + wordCount, int16_t{0});
  std::vector<bool> set(static_cast<size_t>(wordCount), false);
  const std::string last = std::to_string(wordCount - 1);
  std::istringstream in(text);
  std::string line;
  for (int number = 1; std::getline(in, line); ++number) {
    const auto fail = [&](const char* why) {
      *error = "line " + std::to_string(number) + ": " + why;
      return false;
    };
    if (const size_t semi = line.find(';'); semi != std::string::npos) line.erase(semi);
    std::istringstream fields(line);
    std::string wordText, kind, valueText, extra;
    if (!(fields >> wordText)) continue;  // blank or comment only
    if (!(fields >> kind >> valueText)) return fail("want: word kind value");
    if (fields >> extra) return fail("text after the value");

    long long word = 0;
    if (!ReadLong(wordText, &word) || word < 0 || word >= wordCount)
      return fail(("word must be 0 to " + last).c_str());
    uint32_t bits = 0;
    int width = 0;
    if (kind == "short") {
      long long v = 0;
      // Signed and unsigned spellings are both taken: -1 and 65535 give the same word, 0xFFFF.
      if (!ReadLong(valueText, &v) || v < INT16_MIN || v > UINT16_MAX)
        return fail("short value must be a 16-bit integer");
      bits = static_cast<uint32_t>(v) & 0xFFFF;
      width = 1;
    } else if (kind == "int") {
      long long v = 0;
      if (!ReadLong(valueText, &v) || v < INT32_MIN || v > UINT32_MAX)
        return fail("int value must be a 32-bit integer");
      bits = static_cast<uint32_t>(v);
      width = 2;
    } else if (kind == "float") {
      float v = 0;
      if (!ReadFloat(valueText, &v)) return fail("float value must be a finite number");
      std::memcpy(&bits, &v, sizeof bits);
      width = 2;
    } else {
      return fail("kind must be short, int or float");
    }
    // A two-word value needs room for its second half: of 4096 words, an int at 4095 is refused.
    if (word + width > wordCount) return fail(("value runs past word " + last).c_str());
    for (int k = 0; k < width; ++k) {
      if (set[word + k]) return fail("word already set");
      set[word + k] = true;
      // Low word first: int 70000 is 0x11170, so the named word gets 0x1170 and the next one 1.
      words[word + k] = static_cast<int16_t>(static_cast<uint16_t>(bits >> (16 * k)));
    }
  }
  return true;
}
