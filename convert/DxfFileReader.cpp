// The import program's DXF reader: the read entry, the companion, the options, and
// where its reading differs from the studio's (texts, points, lines, flavour).
#include "convert/DxfFileReader.h"

#include <iconv.h>

#include <cstring>
#include <filesystem>

#include "base/FileBytes.h"
#include "base/TextTable.h"
#include "exchange/GradeRuleFile.h"
#include "platform/sys/Files.h"
#include "platform/sys/MessageBox.h"

namespace {

constexpr int32_t kMissingFileText = 59401;
constexpr int32_t kOpenFailedText = 59402;
constexpr int32_t kOpenFailedTailText = 59403;

CString TableText(int32_t number) {
  char out[128];
  g_textTable.Query(1, number, out);
  return CString(out);
}

// UTF-8 text of a file into the GBK code page; empty when it does not convert.
CString Utf8ToGbk(const CString& text) {
  iconv_t cd = iconv_open("GBK", "UTF-8");
  if (cd == reinterpret_cast<iconv_t>(-1)) return CString();
  std::string in = text.Str();
  std::string out(in.size() * 2 + 4, '\0');
  char* src = in.data();
  size_t srcLeft = in.size();
  char* dst = out.data();
  size_t dstLeft = out.size();
  const size_t done = iconv(cd, &src, &srcLeft, &dst, &dstLeft);
  iconv_close(cd);
  if (done == size_t(-1)) return CString();
  out.resize(out.size() - dstLeft);
  return CString(out);
}

// The layer before the first ',' of a comment 999; `fallback` without a comma.
int32_t CommentLayerOf(const CString& comment, int32_t fallback) {
  const int comma = comment.Find(',');
  if (comma < 0) return fallback;
  CString head = comment.Left(comma);
  head.Trim();
  return ParseDxfInt(head);
}

}  // namespace

float DxfUnitFactor(int16_t unit) {
  switch (unit) {
    case kDxfUnitCm: return 1.0f;
    case kDxfUnitInch: return 2.54f;
    case kDxfUnitCun: return 3.33f;
    default: return 0.1f;
  }
}

CString DxfRuleCompanionPath(const char* path) {
  const std::filesystem::path full(path);
  std::string name = full.filename().string();
  bool replaced = false;
  for (size_t at = 0; at + 4 <= name.size();) {
    if (strncasecmp(name.c_str() + at, ".DXF", 4) == 0) {
      name.replace(at, 4, ".Rul");
      replaced = true;
    }
    at += 1;
  }
  std::filesystem::path companion = full.parent_path() / name;
  if (!replaced) companion.replace_extension(".rul");
  return ResolvePathNoCase(companion.string().c_str());
}

CDxfFileReader::CDxfFileReader() {
  m_valueSkipsEmptyLines = true;
  m_lastLineWithoutEnd = true;
  m_keepsCutBlock = true;
}

CDxfFileReader::~CDxfFileReader() = default;

CDxfBlockPiece* CDxfFileReader::GetPiece(int index) const {
  if (index < 0 || index >= GetPieceCount()) return nullptr;
  return static_cast<CDxfBlockPiece*>(m_blocks[size_t(index)].get());
}

void CDxfFileReader::ClearPieces() {
  m_blocks.clear();
  // The ENTITIES piece too: a second file must not be placed by the first's INSERTs.
  m_entitiesPiece = CDxfBlockPiece();
  m_entitiesPiece.m_matchValue = 0;
  m_sampleSize.Empty();
  m_author.Empty();
  m_styleName.Empty();
  for (int i = 0; i < 3; ++i) m_date[i] = 0, m_creationDate[i] = 0;
  m_extMin[0] = m_extMin[1] = 0;
  m_curvePoints = 0;
  m_ruleCompanion = 0;
  m_cutShortAt = 0;
  m_fileBox.SetEmpty();
  ResetRuleReader();
}

void CDxfFileReader::SetOptions(const DxfImportOptions& options, const DxfLayerSet& layers) {
  m_options = options;
  m_layers = layers;
}

int16_t CDxfFileReader::LoadOptions() {
  // Both files are read whichever of them exists.
  std::string optionsError, layersError;
  m_options = ReadDxfImportOptions(&optionsError);
  m_layers = ReadDxfLayerSet(&layersError);
  m_optionsError = !optionsError.empty() ? optionsError : layersError;
  return 0;
}

int16_t CDxfFileReader::Read(const char* path) {
  std::error_code ec;
  if (path == nullptr || !std::filesystem::exists(path, ec)) {
    CString text;
    text.Format("%s%s", path != nullptr ? path : "", TableText(kMissingFileText).GetString());
    AfxMessageBox(text, MB_OK);
    return 1;
  }
  std::vector<uint8_t> bytes;
  const uintmax_t size = std::filesystem::file_size(path, ec);
  if (ec || size > kMaxDxfFileBytes || !ReadWholeFile(path, bytes, false)) {
    CString text;
    text.Format("%s%s%s", TableText(kOpenFailedText).GetString(), path, TableText(kOpenFailedTailText).GetString());
    AfxMessageBox(text, MB_OK);
    return -1;
  }
  m_fileName = path;
  std::vector<uint8_t> rules;
  const CString companion = DxfRuleCompanionPath(path);
  // A file whose own name is its companion's (a ".rul" file) has none.
  const bool hasRules = !std::filesystem::equivalent(companion.GetString(), path, ec) &&
                        std::filesystem::is_regular_file(companion.GetString(), ec) &&
                        std::filesystem::file_size(companion.GetString(), ec) <= kMaxRuleFileBytes &&
                        ReadWholeFile(companion, rules, false);
  return ReadFileBytes(bytes.data(), bytes.size(), hasRules ? rules.data() : nullptr, hasRules ? rules.size() : 0);
}

void CDxfFileReader::TakeCompanion() {
  const CDxfRuleReader& rules = RuleReader();
  m_ruleCompanion = 1;
  if (m_unit == kDxfUnitAuto) {
    if (rules.m_units.CompareNoCase("METRIC") == 0) m_unit = kDxfUnitMm;
    if (rules.m_units.CompareNoCase("ENGLISH") == 0) m_unit = kDxfUnitInch;
  }
  if (m_importType == kDxfImportAuto) m_importType = kDxfImportAama;
  if (!rules.m_sampleSize.IsEmpty()) m_sampleSize = rules.m_sampleSize;
}

int16_t CDxfFileReader::ReadFileBytes(const uint8_t* data, size_t size, const uint8_t* rules, size_t ruleSize) {
  m_cutShortAt = 0;
  if (rules != nullptr) {
    // The rule bytes live only for this call: keep them while the reader holds
    // the lines of the companion.
    m_companionBytes.assign(rules, rules + ruleSize);
    RuleReader().ReadBytes(m_companionBytes.data(), m_companionBytes.size());
    if (RuleReader().Problem().IsEmpty()) TakeCompanion();
  }
  ReadBytes(data, size);
  if (!ValueIs("EOF")) m_cutShortAt = m_lineCount;
  if (m_importType == kDxfImportAama && m_ruleCompanion == 1) GradeSamplePieces();
  return 0;
}

// ---------------------------------------------------------------------------
// Where the reading differs from the studio's.

bool CDxfFileReader::ReadsVertexComments() const {
  return m_importType == kDxfImportTiip || m_importType == kDxfImportAuto;
}

void CDxfFileReader::TakePointKindComment() {
  m_importType = kDxfImportTiip;
  m_curvePoints = 1;
}

int32_t CDxfFileReader::CommentPolylineLayer(int32_t, int32_t commentLayer) const {
  return commentLayer != INT32_MIN ? commentLayer : 0;
}

bool CDxfFileReader::IsGrainLayer(int32_t layer) const {
  return layer == Layer(kLayerGrain) || (m_importType == kDxfImportTiip && layer == Layer(kLayerTiipGrain));
}

void CDxfFileReader::TakeLine(const DxfLineRecord& line) {
  CDxfBlockPiece& piece = Current();
  if (IsGrainLayer(line.layer)) {
    piece.m_grainMark = 1;
    piece.m_grainX = (line.x1 + line.x2) / 2;
    piece.m_grainY = (line.y1 + line.y2) / 2;
  }
  piece.m_lines.push_back(line);
}

bool CDxfFileReader::ReadPoint() {
  const bool tiip = m_importType == kDxfImportTiip;
  int32_t layer = -1;
  float x = 0, y = 0, length = 0, thickness = 0, angle = 0;
  if (!Next()) return false;
  while (m_code != 0) {
    switch (m_code) {
      case 8:
        layer = ParseDxfInt(m_value);
        if (tiip || layer == Layer(kLayerCurvePoints)) m_curvePoints = 1;
        break;
      case 10: x = ParseDxfFloat(m_value); break;
      case 20: y = ParseDxfFloat(m_value); break;
      case 30:
      case 38: length = ParseDxfFloat(m_value); break;
      case 39: thickness = ParseDxfFloat(m_value); break;
      case 50: angle = ParseDxfFloat(m_value); break;
      case 999: layer = CommentLayerOf(m_value, layer); break;
      default: break;
    }
    if (!Next()) return false;
  }
  if (!RoomForRecord()) return true;
  CDxfBlockPiece& piece = Current();
  if (layer == Layer(kLayerTurnPoints)) piece.m_turnPoints.push_back({x, y});
  if (layer == Layer(kLayerNotches)) piece.m_notches.push_back({x, y, length, thickness, angle});
  piece.m_points.push_back({int16_t(layer), x, y});
  return true;
}

void CDxfFileReader::TakeText(DxfTextRecord& text) {
  if (m_options.encoding == 1) {
    const CString converted = Utf8ToGbk(text.text);
    if (!converted.IsEmpty()) text.text = converted;
  }
  if (m_section == 0)
    TakePieceText(text);
  else
    TakeHeaderText(text.text);
}

void CDxfFileReader::TakePieceText(DxfTextRecord& text) {
  CString lead = text.text;
  lead.TrimLeft();
  if (!lead.IsEmpty() && lead[0] == '#') text.text = lead;
  if (StartsWithNoCase(text.text, "SAMPLE SIZE")) {
    Current().m_sizeName = ValueAfterColon(text.text);
    return;
  }
  // The studio's sorting, less the free texts when internal texts are not imported.
  const size_t before = Current().m_texts.size();
  SortBlockText(text);
  if (m_options.internalTexts != 1 && Current().m_texts.size() > before) Current().m_texts.pop_back();
}

void CDxfFileReader::TakeHeaderText(const CString& text) {
  // The studio's header annotations, taken from every text (not only those before
  // the first entity), with the companion's sample size ruling and the unit kept
  // as a unit code.
  DxfTextRecord record;
  record.text = text;
  const CString companionSample = m_ruleCompanion == 1 ? RuleReader().m_sampleSize : CString();
  m_state = kDxfStateBlocks;
  m_unitScale = -1.0f;
  SortEntitiesText(record);
  if (!companionSample.IsEmpty()) m_sampleSize = companionSample;
  if (m_unit == kDxfUnitAuto && m_unitScale == 2.54f) m_unit = kDxfUnitInch;
  for (int i = 0; i < 3; ++i) m_creationDate[i] = m_date[i];
}
