// libFuzzer entry for the text command's search texts: the first byte picks the mode
// (replace or delete equal or matching texts), the rest holds the search text, the
// replacement and the pattern's texts, separated by zero bytes (texts split by line
// feeds). Star matching must agree with a plain reference on one-byte texts and never
// split a double-byte character; the command changes exactly the texts it selects,
// refuses empty and over-long search texts without a change, and the pattern still
// writes afterwards.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "base/ElementId.h"
#include "base/RecordLayout.h"
#include "base/SysAttr.h"
#include "formula/CommandContext.h"
#include "formula/PatternModel.h"
#include "geometry/GeometryEngine.h"
#include "geometry/StarPattern.h"
#include "pattern/Shape.h"
#include "testkit/PatternSamples.h"

namespace {

constexpr const char* kTarget = "star_pattern_fuzz";
constexpr size_t kMaxTexts = 6;
constexpr int16_t kModes[4] = {2, 3, 5, 7};

[[noreturn]] void Fault(const char* what) {
  std::fprintf(stderr, "%s: %s\n", kTarget, what);
  std::abort();
}

// The reference: beginning before the first star, ending after it without further
// stars, the two not overlapping.
bool ReferenceMatch(const std::string& text, const std::string& pattern) {
  const size_t star = pattern.find('*');
  const std::string prefix = pattern.substr(0, star);
  std::string suffix;
  if (star != std::string::npos)
    for (char c : pattern.substr(star + 1))
      if (c != '*') suffix += c;
  return prefix.size() + suffix.size() <= text.size() && text.compare(0, prefix.size(), prefix) == 0 &&
         text.compare(text.size() - suffix.size(), suffix.size(), suffix) == 0;
}

bool OneByte(const std::string& s) {
  for (unsigned char c : s)
    if (c >= 0x80) return false;
  return true;
}

std::string TextOf(CPatternModel& model, int32_t id, bool* present) {
  CShape shape;
  *present = model.GetElement(id, shape) != 0 && shape.GetType() == kGeomText;
  if (!*present) return {};
  const auto* rec = static_cast<const uint8_t*>(shape.GetGeomDataPtr());
  return std::string(reinterpret_cast<const char*>(rec + TextRec::kText),
                     RecTextLen(rec, TextRec::kText, TextRec::kTextRoom));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  const int16_t mode = kModes[data[0] % 4];
  std::vector<std::string> fields(3);
  size_t f = 0;
  for (size_t i = 1; i < size && f < 3; ++i) {
    if (data[i] == 0) {
      ++f;
      continue;
    }
    fields[f] += static_cast<char>(data[i]);
  }
  const std::string search = fields[0].substr(0, 300), replacement = fields[1].substr(0, 300);
  std::vector<std::string> texts;
  size_t from = 0;
  while (texts.size() < kMaxTexts && from <= fields[2].size()) {
    const size_t end = fields[2].find('\n', from);
    texts.push_back(fields[2].substr(from, (end == std::string::npos ? fields[2].size() : end) - from)
                        .substr(0, TextRec::kMaxText));
    if (end == std::string::npos) break;
    from = end + 1;
  }

  for (const std::string& t : texts) {
    const bool got = MatchesStarPattern(t.c_str(), search.c_str());
    if (OneByte(t) && OneByte(search) && got != ReferenceMatch(t, search))
      Fault("star matching disagrees with the reference");
    if (got && !ReferenceMatch(t, search)) Fault("a match the bytes do not bear out");
  }

  CGeometryEngine engine;
  engine.PoolMark(kMarkCreate);
  TestPattern pattern;
  pattern.GetPieceTable().SetSizeRange(1, 1);
  pattern.GetPieceTable().AddPiece("Front");
  const int32_t piece = pattern.GetPieceTable().GetPieceIdAt(1);
  pattern.GetPieceTable().SetCurrentPiece(piece);
  pattern.SetMasterPiece(piece);
  pattern.GetPieceTable().SetPieceChecked(piece, 1);
  pattern.GetPieceTable().RebuildShownList();
  CPatternModel model;
  model.SetPatternData(&pattern);
  CCommandContext context;
  context.SetModel(&model);
  g_drawState.SetCurrentSize(static_cast<int16_t>(piece));
  int32_t number = 0;
  for (const std::string& t : texts) {
    uint8_t rec[TextRec::kSize] = {};
    std::memcpy(rec + TextRec::kText, t.data(), t.size());
    const float at[2] = {static_cast<float>(number), 0};
    if (t.empty() || strnlen(t.c_str(), t.size()) != t.size()) {
      ++number;
      continue;
    }
    pattern.Place(++number, piece, 1, kGeomText, at, rec);
  }

  const auto plain = [&](const std::string& s) {
    return engine.MakeText(s.c_str(), static_cast<int16_t>(s.size() > 255 ? 255 : s.size()));
  };
  std::vector<std::string> before;
  std::vector<bool> had;
  for (int32_t n = 1; n <= number; ++n) {
    bool present = false;
    before.push_back(TextOf(model, PackElementId(n, piece, 0), &present));
    had.push_back(present);
  }
  const int16_t status = engine.EditPatternTexts(&context, mode, plain(search), plain(replacement));
  // Over-long texts are cut to 255 characters by the plain text itself.
  const std::string cutSearch = search.substr(0, 255);
  const std::string cutReplacement = replacement.substr(0, 255);
  const bool refused = cutSearch.empty() || ((mode == 2 || mode == 5) && cutReplacement.empty());
  if ((status != 0) != refused) Fault("the status does not follow the texts");
  for (int32_t n = 1; n <= number; ++n) {
    bool present = false;
    const std::string now = TextOf(model, PackElementId(n, piece, 0), &present);
    const std::string& old = before[static_cast<size_t>(n - 1)];
    if (!had[static_cast<size_t>(n - 1)]) {
      if (present) Fault("a text appeared");
      continue;
    }
    const bool selected = status == 0 && ((mode == 2 || mode == 3) ? old == cutSearch
                                                                     : MatchesStarPattern(old.c_str(), cutSearch.c_str()));
    if (!selected) {
      if (!present || now != old) Fault("a text that was not selected changed");
    } else if (mode == 3 || mode == 7) {
      if (present) Fault("a selected text was not deleted");
    } else if (!present || now != cutReplacement) {
      Fault("a selected text did not take the replacement");
    }
  }
  if (PatternStreamBytes(pattern) == "<failed>") Fault("the pattern no longer writes");
  return 0;
}
