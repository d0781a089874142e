// The plot-file import: dialect, tokens, the pen commands and the strokes they draw.
#include "exchange/HpglImport.h"

#include <cmath>
#include <cstring>
#include <filesystem>

#include "base/FileBytes.h"
#include "base/GeomKernel.h"
#include "exchange/DxfTextLines.h"
#include "pattern/PatternData.h"
#include "pattern/Shape.h"
#include "pattern/ShapeGroup.h"
#include "platform/sys/MessageBox.h"

namespace {

// Fixed texts (GBK): "%s does not exist.", "opening %s failed".
constexpr const char* kMissingText = "%s\xB2\xBB\xB4\xE6\xD4\xDA.";
constexpr const char* kOpenFailedText = "\xB4\xF2\xBF\xAA\xCE\xC4\xBC\xFE%s\xCA\xA7\xB0\xDC";

// Both tables follow the order of enum Word, which indexes them, so a word added or moved has to
// change in all three places.
constexpr const char* kHpglWords[6] = {"PU", "PA", "PR", "PD", "FR", "SP"};
constexpr const char* kLetterWords[6] = {"U", "A", "R", "D", "F", "P"};
enum Word { kPenUp, kAbsolute, kRelative, kPenDown, kFrame, kSelectPen };

// Pen positions are held within this many plotter units, so that no run of
// relative moves grows beyond what a float holds.
constexpr float kMaxPlotterCoordinate = 1.0e12f;

bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool IsLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }
bool IsNumberStart(char c) { return IsDigit(c) || c == '-'; }
bool StartsWith(std::string_view s, const char* word) { return s.substr(0, std::strlen(word)) == word; }

// The view has no terminator of its own, so a std::string copy gives the number parser its zero
// byte.
float NumberOf(std::string_view s) { return ParseDxfFloat(std::string(s).c_str()); }

// std::fmin and std::fmax return the other operand when one is NaN, so a NaN comes out as the
// upper limit and does not spread through later relative moves.
float Clamp(float v) { return std::fmax(-kMaxPlotterCoordinate, std::fmin(kMaxPlotterCoordinate, v)); }

// Empty parts are dropped ("1,,2" gives "1" and "2"), so callers may read a part's first character
// unchecked. std::strchr also finds the terminator, which would make a zero byte a separator;
// callers cut the text there first.
void Split(std::string_view text, const char* separators, std::vector<std::string_view>* parts,
           std::vector<size_t>* offsets) {
  size_t i = 0;
  while (i < text.size()) {
    while (i < text.size() && std::strchr(separators, text[i]) != nullptr) ++i;
    const size_t start = i;
    while (i < text.size() && std::strchr(separators, text[i]) == nullptr) ++i;
    if (i > start) {
      parts->push_back(text.substr(start, i - start));
      if (offsets) offsets->push_back(start);
    }
  }
}

void ShowPathMessage(const char* format, const char* path) {
  CString text;
  text.Format(format, path);
  AfxMessageBox(text, MB_ICONEXCLAMATION);
}

}  // namespace

CPltImporter::CPltImporter() { std::memcpy(m_words, kHpglWords, sizeof m_words); }

CPltImporter::~CPltImporter() = default;

bool CPltImporter::ReadFile(const char* path, CShapeGroupList& list, int16_t pen) {
  list.DeleteAll();
  std::error_code ec;
  if (!std::filesystem::exists(path, ec)) {
    ShowPathMessage(kMissingText, path);
    return false;
  }
  const uintmax_t size = std::filesystem::file_size(path, ec);
  if (!ec && size > kMaxPltFileBytes) return false;  // no memory for its text
  std::vector<uint8_t> bytes;
  if (!ReadWholeFile(path, bytes, false)) {
    ShowPathMessage(kOpenFailedText, path);
    return false;
  }
  ReadBytes(bytes.data(), bytes.size(), list, pen);
  return true;
}

void CPltImporter::ReadBytes(const uint8_t* data, size_t size, CShapeGroupList& list, int16_t pen) {
  list.DeleteAll();
  m_group = std::make_unique<CShapeGroup>();
  m_group->m_autoUpdate = 0;
  m_callerPen = pen;
  std::string_view text(reinterpret_cast<const char*>(data), size);
  text = text.substr(0, text.find('\0'));  // the text ends at a zero byte
  DetectDialect(text);
  Parse(text);
  // Parse's result is not looked at: strokes drawn before a damaged command still reach the list.
  if (m_group->GetShapeCount() > 0) list.Add(std::move(m_group));
  m_group.reset();
}

void CPltImporter::DetectDialect(std::string_view text) {
  std::vector<std::string_view> tokens;
  Split(text, " ,;\n", &tokens, nullptr);
  m_oneLetter = false;
  for (size_t k = 0; k < tokens.size(); ++k) {
    const std::string_view t = tokens[k];
    if (k > 0 && t[0] == '\r') break;  // the end of the first line
    // "U100", "U-5" or a lone "U" marks the one-letter dialect; "PU100" begins with another letter
    // and does not.
    if (t[0] == 'U' && (t.size() == 1 || IsDigit(t[1]) || t[1] == '-')) {
      m_oneLetter = true;
      break;
    }
  }
  std::memcpy(m_words, m_oneLetter ? kLetterWords : kHpglWords, sizeof m_words);
  // Parse splits at these characters, so detection has to run first. In the one-letter dialect a
  // ';' does not end a token.
  m_separators = m_oneLetter ? " ,\n" : " ,;\n";
}

bool CPltImporter::ReadFileIntoPattern(const char* path, CPatternData& data, int16_t mode) {
  static constexpr const char* kNone = "None";
  static constexpr int32_t kNoneColour = 65280;
  // While m_target is set, AddStrokeShape sends strokes to the pattern instead of m_group. Each
  // return below clears it, so a later ReadBytes fills a group again.
  m_target = &data;
  m_mode = mode;
  data.Clear();
  std::error_code ec;
  if (!std::filesystem::exists(path, ec)) {
    ShowPathMessage(kMissingText, path);
    m_target = nullptr;
    return false;
  }
  const uintmax_t size = std::filesystem::file_size(path, ec);
  std::vector<uint8_t> bytes;
  if ((!ec && size > kMaxPltFileBytes) || !ReadWholeFile(path, bytes, false)) {
    // An oversized file is refused silently; the message is for one that could not be read. `size`
    // means nothing when ec is set, hence the test of ec first.
    if (ec || size <= kMaxPltFileBytes) ShowPathMessage(kOpenFailedText, path);
    m_target = nullptr;
    return false;
  }
  CPieceTable& table = data.GetPieceTable();
  m_targetPiece = data.AddPiece(kNone);
  table.SetPieceName(m_targetPiece, kNone);
  table.SetPieceColor(m_targetPiece, kNoneColour);
  table.SetPieceShown(m_targetPiece, 1);
  data.GetSizeTable().AppendRow(static_cast<int>(std::strlen(kNone)), kNone);
  table.SetPieceChecked(m_targetPiece, 1);
  table.SetCurrentPiece(m_targetPiece);
  table.SetSizeRange(0, 0);
  table.SetPieceFilter(0);
  data.SetAutoAttach(0);
  m_targetLayer = 1;
  m_nextElement = 1;
  // `mode` stands in for the caller's pen here: OnSelectPen compares the selected pen numbers with
  // it.
  m_callerPen = mode;
  std::string_view text(reinterpret_cast<const char*>(bytes.data()), bytes.size());
  text = text.substr(0, text.find('\0'));
  DetectDialect(text);
  const bool ok = Parse(text);
  m_target = nullptr;
  return ok;
}

bool CPltImporter::Parse(std::string_view text) {
  std::vector<std::string_view> parts;
  std::vector<size_t> offsets;
  Split(text, m_separators, &parts, &offsets);
  m_tokens.clear();
  // Tokens are views into `text` and stay valid just as long as its buffer. The offsets let
  // SkipLabel match a position in the text to a token.
  for (size_t k = 0; k < parts.size(); ++k) m_tokens.push_back({parts[k], offsets[k]});

  size_t i = 0;
  bool ok = true;
  // Each branch has to move i on or shorten the token at i, otherwise the loop would not end.
  while (ok && i < m_tokens.size()) {
    const std::string_view t = m_tokens[i].text;
    if (StartsWith(t, m_words[kPenUp])) {
      ok = OnPenUp(i, std::strlen(m_words[kPenUp]));
    } else if (StartsWith(t, m_words[kAbsolute])) {
      ok = OnMove(i, std::strlen(m_words[kAbsolute]), true);
    } else if (StartsWith(t, m_words[kRelative])) {
      ok = OnMove(i, std::strlen(m_words[kRelative]), false);
    } else if (StartsWith(t, m_words[kPenDown])) {
      ok = OnPenDown(i, std::strlen(m_words[kPenDown]));
      if (!ok) AfxMessageBox("Plt file error", MB_ICONSTOP);
    } else if (StartsWith(t, m_words[kFrame]) || StartsWith(t, "PG")) {
      // PG is matched ahead of the one-letter select word P, so it advances the frame in both
      // dialects.
      OnFrameAdvance();
      ++i;
    } else if (StartsWith(t, m_words[kSelectPen])) {
      ok = OnSelectPen(i, std::strlen(m_words[kSelectPen]));
    } else if (!m_oneLetter && StartsWith(t, "DT") && t.size() > 2) {
      m_labelEnd = t[2];  // a label terminator of its own
      ++i;
    } else if (!m_oneLetter && StartsWith(t, "LB")) {
      SkipLabel(i, text);  // a label's words are text, never commands
    } else {
      ++i;
    }
  }
  // The pending stroke is drawn even after a failed command. Folding this call into `ok &&
  // FlushStroke()` would lose that stroke whenever ok is false.
  const bool flushed = FlushStroke();
  return ok && flushed;
}

void CPltImporter::SkipLabel(size_t& i, std::string_view text) {
  const size_t from = m_tokens[i].offset + 2;
  const size_t end = text.find(m_labelEnd, from);
  if (end == std::string_view::npos) {
    // Without a terminator the whole rest of the text counts as label.
    i = m_tokens.size();
    return;
  }
  while (i < m_tokens.size() && m_tokens[i].offset + m_tokens[i].text.size() <= end) ++i;
  if (i == m_tokens.size()) return;
  // A command written right after the terminator shares its token: the token's rest
  // after the terminator is read on.
  Token& last = m_tokens[i];
  if (last.offset > end) return;
  // For "LBabc", the terminator and "PU10" in one token at offset 0, end is 5 and used is 6, so
  // "PU10" remains with offset 6 and Parse reads it as a command.
  const size_t used = end + 1 - last.offset;
  if (used >= last.text.size()) {
    ++i;
    return;
  }
  last.text.remove_prefix(used);
  last.offset = end + 1;
}

void CPltImporter::CollectValues(size_t& i, size_t wordLength, std::vector<float>& values, bool* attached) const {
  values.clear();
  const std::string_view rest = m_tokens[i].text.substr(wordLength);
  *attached = !rest.empty() && IsNumberStart(rest[0]);
  if (*attached) values.push_back(NumberOf(rest));
  // Stepping past the command token first guarantees progress even without values. "PU100,200 PD"
  // yields 100 and 200 and leaves i on "PD".
  for (++i; i < m_tokens.size(); ++i) {
    const std::string_view t = m_tokens[i].text;
    if (IsLetter(t[0])) break;
    // A token starting with something else, such as a lone carriage return, is passed over without
    // ending the list.
    if (IsNumberStart(t[0])) values.push_back(NumberOf(t));
  }
}

// m_pen and m_largestX are kept without the frame offset, which is added as the point is stored;
// relative moves and the frame's extent are thus measured within the current frame.
void CPltImporter::AddPoint(float x, float y) {
  if (m_absolute) {
    m_pen[0] = Clamp(x);
    m_pen[1] = Clamp(y);
  } else {
    m_pen[0] = Clamp(m_pen[0] + x);
    m_pen[1] = Clamp(m_pen[1] + y);
  }
  if (m_pen[0] > m_largestX) m_largestX = m_pen[0];
  // A stroke longer than one element holds goes on in the next element.
  if (m_stroke.size() >= kMaxStrokePoints) {
    // Copied before the flush, which empties m_stroke. Starting the next element at this point
    // joins the two without a gap, and the limit keeps the count within AddStrokeShape's int16_t.
    const FPoint last = m_stroke.back();
    FlushStroke();
    m_stroke.assign(1, last);
  }
  m_stroke.push_back({m_pen[0] + m_frameOffset, m_pen[1]});
}

bool CPltImporter::RestartAt(float x, float y) {
  if (!FlushStroke()) return false;
  AddPoint(x, y);
  return true;
}

bool CPltImporter::OnPenUp(size_t& i, size_t wordLength) {
  m_penDown = false;
  if (!FlushStroke()) return false;
  std::vector<float> values;
  bool attached = false;
  CollectValues(i, wordLength, values, &attached);
  // An x without its y: at the end of the text parsing just ends.
  if (values.size() % 2 != 0) {
    if (i >= m_tokens.size()) return false;
    AfxMessageBox("Plt file error", MB_ICONSTOP);
    return false;
  }
  if (values.empty()) {
    // A bare pen up leaves the current position as the start, so "PU;PD400,0" draws from where the
    // pen stands.
    m_stroke.push_back({m_pen[0] + m_frameOffset, m_pen[1]});
    return true;
  }
  // Every pair moves the pen; the last one starts the next stroke.
  for (size_t k = 0; k + 1 < values.size(); k += 2) {
    // The stroke holds at most one point here, which draws nothing: after an absolute
    // "PU0,0,400,0" just (400, 0) is left.
    if (!FlushStroke()) return false;
    AddPoint(values[k], values[k + 1]);
  }
  return true;
}

bool CPltImporter::OnMove(size_t& i, size_t wordLength, bool absolute) {
  // The mode outlasts this command and also governs later pen-up and pen-down pairs; the word
  // without values merely switches it.
  m_absolute = absolute;
  std::vector<float> values;
  bool attached = false;
  CollectValues(i, wordLength, values, &attached);
  for (size_t k = 0; k + 1 < values.size(); k += 2) {
    if (m_penDown)
      AddPoint(values[k], values[k + 1]);
    else if (!RestartAt(values[k], values[k + 1]))  // the pen moves up too
      return false;
  }
  return values.size() % 2 == 0;
}

bool CPltImporter::OnPenDown(size_t& i, size_t wordLength) {
  m_penDown = true;
  std::vector<float> values;
  bool attached = false;
  CollectValues(i, wordLength, values, &attached);
  // The pairs extend m_stroke from the point the last pen-up move left there. Without values, the
  // following absolute or relative moves extend it instead.
  for (size_t k = 0; k + 1 < values.size(); k += 2) AddPoint(values[k], values[k + 1]);
  return values.size() % 2 == 0;
}

void CPltImporter::OnFrameAdvance() {
  // With offset 0 and a largest x of 4000, an x of 100 in the next frame is stored as 4100. Points
  // already in the pending stroke keep their old offset.
  m_frameOffset = Clamp(m_frameOffset + m_largestX);
  m_largestX = 0;
}

bool CPltImporter::OnSelectPen(size_t& i, size_t wordLength) {
  // The pending stroke belongs to the old pen, and AddStrokeShape reads m_penStyle when the shape
  // is made, so the flush has to precede the change.
  if (!FlushStroke()) return false;
  const std::string_view t = m_tokens[i].text;
  m_penStyle = -1;
  if (t.size() > wordLength) {
    const int32_t pen = ParseDxfInt(std::string(t.substr(wordLength)).c_str());
    // The caller's pen, or a command without a number, keeps style -1.
    if (pen != m_callerPen) m_penStyle = 3;
  }
  ++i;
  return true;
}

bool CPltImporter::FlushStroke() {
  std::vector<FPoint> points;
  // The swap empties m_stroke on each way out, including the early returns.
  points.swap(m_stroke);
  if (points.size() < 2) return true;
  for (FPoint& p : points) {
    p.x *= m_unit;
    p.y *= m_unit;
  }
  if (points.size() == 2) {
    float distance = 0;
    CalcDistance(points[0], points[1], &distance);
    // At 0.0025 cm per unit, a stroke of three units (0.0075 cm) is dropped and one of five
    // (0.0125 cm) becomes a line. Dropping is not a failure.
    return distance > 0.01f ? AddStrokeShape(kGeomLine, points) : true;
  }
  // Repeated points go; the last point takes the place of a repeat before it.
  const auto differs = [](const FPoint& a, const FPoint& b) {
    return std::fabs(a.x - b.x) >= 0.005f || std::fabs(a.y - b.y) >= 0.005f;
  };
  // Points are compared with the last one kept, not with their neighbour, so a run of tiny steps
  // adds up until it counts. For x at 0, 400 and 401 units, 401 lies 0.0025 cm from 400 and
  // replaces it, which preserves the stroke's true end.
  std::vector<FPoint> kept{points.front()};
  for (size_t k = 1; k + 1 < points.size(); ++k)
    if (differs(points[k], kept.back())) kept.push_back(points[k]);
  if (differs(points.back(), kept.back()))
    kept.push_back(points.back());
  else
    kept.back() = points.back();
  return kept.size() > 1 ? AddStrokeShape(kGeomPolyline, kept) : true;
}

bool CPltImporter::AddStrokeShape(int16_t type, const std::vector<FPoint>& points) {
  auto shape = std::make_unique<CShape>();
  const int16_t count = int16_t(points.size());
  // The coordinates are passed as one run of floats, x before y, starting at the first point. A
  // non-zero result refuses the shape, and that stops Parse.
  if (shape->SetGeometry(type, &points[0].x, &count) != 0) return false;
  shape->m_colour = m_penStyle;
  shape->m_lineStyle = 0;
  shape->m_markKind = 0;
  shape->m_penWidth = 1;
  // A zero from AddElement stops Parse like refused geometry; the element number is used up either
  // way.
  if (m_target != nullptr) return m_target->AddElement(m_targetPiece, m_targetLayer, m_nextElement++, *shape) != 0;
  m_group->AddShape(std::move(shape));
  return true;
}
