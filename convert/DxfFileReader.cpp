// The import program's DXF reader: the read entry, the companion, the options, and
// where its reading differs from the studio's (texts, points, lines, flavour).
#include "convert/DxfFileReader.h"

#include <iconv.h>

#include <algorithm>
#include <climits>
#include <cstring>
#include <filesystem>

#include "base/FileBytes.h"
#include "base/TextTable.h"
#include "exchange/GradeRuleFile.h"
#include "platform/sys/Files.h"
#include "platform/sys/MessageBox.h"

namespace {

// The missing-file text is put after the path; the two open-failed texts go before and after it.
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
  // A character takes at most two bytes in GBK and at least one in UTF-8, so twice the input
  // length always has room.
  std::string out(in.size() * 2 + 4, '\0');
  char* src = in.data();
  size_t srcLeft = in.size();
  char* dst = out.data();
  size_t dstLeft = out.size();
  const size_t done = iconv(cd, &src, &srcLeft, &dst, &dstLeft);
  iconv_close(cd);
  // One sequence that is invalid or has no GBK form rejects the whole text; TakeText then keeps
  // the text as it was read.
  if (done == size_t(-1)) return CString();
  // dstLeft is the unused room: 6 bytes in give a buffer of 16, and with 12 left over the result
  // is 4 bytes long.
  out.resize(out.size() - dstLeft);
  return CString(out);
}

// The layer before the first ',' of a comment 999; `fallback` without a comma.
int32_t CommentLayerOf(const CString& comment, int32_t fallback) {
  // For "14,abc" only "14" is parsed.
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

// Only the file name is searched, so a folder with ".dxf" in its name stays as it is. Every match
// is replaced: "a.dxf.DXF" becomes "a.Rul.Rul".
CString DxfRuleCompanionPath(const char* path) {
  const std::filesystem::path full(path);
  std::string name = full.filename().string();
  bool replaced = false;
  // Adding 4 to the index, not subtracting it from the size, keeps names shorter than four
  // characters from wrapping the unsigned length.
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

// The cast holds because NewBlock makes every block a CDxfBlockPiece. The reader keeps ownership:
// the pointer dies with ClearPieces, or when DropLayoutBlocks drops the piece.
CDxfBlockPiece* CDxfFileReader::GetPiece(int index) const {
  if (index < 0 || index >= GetPieceCount()) return nullptr;
  return static_cast<CDxfBlockPiece*>(m_blocks[size_t(index)].get());
}

// The import type, unit and other settings are left alone. A read may have replaced an automatic
// type or unit with what it found, so call TakeSettings again before a file that should be
// detected afresh.
void CDxfFileReader::ClearPieces() {
  m_blocks.clear();
  // The ENTITIES piece too: a second file must not be placed by the first's INSERTs.
  m_entitiesPiece = CDxfBlockPiece();
  // The assignment above leaves the match value untouched, so it is reset by hand.
  m_entitiesPiece.m_matchValue = 0;
  m_sampleSize.Empty();
  m_author.Empty();
  m_styleName.Empty();
  for (int i = 0; i < 3; ++i) m_date[i] = 0, m_creationDate[i] = 0;
  m_extMin[0] = m_extMin[1] = 0;
  m_curvePoints = 0;
  m_ruleCompanion = 0;
  m_cutShortAt = 0;
  m_gradingNotes.clear();
  m_fileBox.SetEmpty();
  ResetRuleReader();
}

void CDxfFileReader::TakeSettings(const DxfImportSettings& s) {
  m_importType = s.importType;
  m_unit = s.unit;
  m_curveMode = s.outlineMode;
  m_splitAngle = s.splitAngle;
  m_sizeRatio = s.sizeRatio;
  m_convertByPiece = s.convertByPiece;
  m_piecesPerFile = s.piecesPerFile;
  m_convertBySize = s.convertBySize;
  m_sizesPerFile = s.sizesPerFile;
}

CString CDxfFileReader::CutShortText() const {
  if (m_cutShortAt == 0) return CString();
  CString text;
  text.Format("%s\nends at line %d before the end of its drawing (EOF): the file is damaged or cut short, "
              "nothing was imported",
              m_fileName.GetString(), int(m_cutShortAt));
  return text;
}

// Names are counted in upper case, so "Spline" and "SPLINE" are one kind. With no block open the
// count goes to the ENTITIES piece.
void CDxfFileReader::PassOver(const CString& entity) {
  CDxfBlockPiece& piece = m_currentBlock != nullptr ? Current() : m_entitiesPiece;
  CString name = entity;
  name.MakeUpper();
  for (auto& [kind, count] : piece.m_passedOver)
    if (kind == name) {
      ++count;
      return;
    }
  piece.m_passedOver.emplace_back(name, 1);
}

// Compacts the list in place and keeps the order of the remaining pieces.
void CDxfFileReader::DropLayoutBlocks() {
  size_t kept = 0;
  for (size_t i = 0; i < m_blocks.size(); ++i) {
    const auto& piece = static_cast<const CDxfBlockPiece&>(*m_blocks[i]);
    const CString& name = piece.m_blockName;
    const bool layout = !name.IsEmpty() && (name[0] == '$' || name[0] == '*');
    // Passed-over entities count as content: a block holding nothing else stays, so ImportNotes
    // can still name it.
    const bool empty = piece.m_polylines.empty() && piece.m_lines.empty() && piece.m_arcs.empty() &&
                       piece.m_points.empty() && piece.m_texts.empty() && piece.m_ruleLabels.empty() &&
                       piece.m_notches.empty() && piece.m_turnPoints.empty() && piece.m_inserts.empty() &&
                       piece.m_passedOver.empty() && piece.m_pieceName.IsEmpty() && piece.m_sizeName.IsEmpty();
    if (layout || empty) continue;
    // Until a block is dropped this moves a pointer onto itself, which unique_ptr leaves intact.
    m_blocks[kept++] = std::move(m_blocks[i]);
  }
  // Cuts off the tail, where moved-from null pointers may stand; GetPiece's callers could
  // otherwise meet them.
  m_blocks.resize(kept);
}

std::vector<CString> CDxfFileReader::ImportNotes() const {
  std::vector<CString> notes;
  // Each entity kind once, with its count and the pieces that held it.
  struct Kind {
    CString name;
    int count = 0;
    std::vector<CString> pieces;
  };
  std::vector<Kind> kinds;
  // Adds one piece's counts to the totals and lists its label once per kind. Three SPLINE in A and
  // two in B end as "5 SPLINE passed over (not read) in A, B".
  auto take = [&](const CDxfBlockPiece& piece, const CString& label) {
    for (const auto& passed : piece.m_passedOver) {
      const CString& name = passed.first;
      auto it = std::find_if(kinds.begin(), kinds.end(), [&](const Kind& k) { return k.name == name; });
      if (it == kinds.end()) it = kinds.insert(kinds.end(), Kind{name, 0, {}});
      it->count += passed.second;
      if (std::find(it->pieces.begin(), it->pieces.end(), label) == it->pieces.end()) it->pieces.push_back(label);
    }
  };
  for (int i = 0; i < GetPieceCount(); ++i) {
    const CDxfBlockPiece& piece = *GetPiece(i);
    if (!piece.m_gradedFrom.IsEmpty()) continue;  // a copy holds what its sample held
    take(piece, !piece.m_pieceName.IsEmpty() ? piece.m_pieceName : "block " + piece.m_blockName);
  }
  take(m_entitiesPiece, "the drawing outside the pieces");
  for (const Kind& k : kinds) {
    CString line;
    line.Format("%d %s passed over (not read) in ", k.count, k.name.GetString());
    for (size_t i = 0; i < k.pieces.size(); ++i) {
      if (i > 0) line += ", ";
      line += k.pieces[i];
    }
    notes.push_back(line);
  }
  for (const CString& note : m_gradingNotes) notes.push_back(note);
  return notes;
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
  // When both files report an error, only that of the options is kept.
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
  // The size is checked before anything is loaded. A path without a readable size, such as a
  // folder, sets ec and ends in the same message.
  const uintmax_t size = std::filesystem::file_size(path, ec);
  if (ec || size > kMaxDxfFileBytes || !ReadWholeFile(path, bytes, false)) {
    CString text;
    text.Format("%s%s%s", TableText(kOpenFailedText).GetString(), path, TableText(kOpenFailedTailText).GetString());
    AfxMessageBox(text, MB_OK);
    return -1;
  }
  // Set only once the bytes are in memory, so a failed read leaves the earlier name; CutShortText
  // prints this name.
  m_fileName = path;
  std::vector<uint8_t> rules;
  const CString companion = DxfRuleCompanionPath(path);
  // A file whose own name is its companion's (a ".rul" file) has none.
  const bool hasRules = !std::filesystem::equivalent(companion.GetString(), path, ec) &&
                        std::filesystem::is_regular_file(companion.GetString(), ec) &&
                        std::filesystem::file_size(companion.GetString(), ec) <= kMaxRuleFileBytes &&
                        ReadWholeFile(companion, rules, false);
  // A companion that is absent, too large or unreadable is passed as null, and the drawing is read
  // without it.
  return ReadFileBytes(bytes.data(), bytes.size(), hasRules ? rules.data() : nullptr, hasRules ? rules.size() : 0);
}

// Runs before the drawing is read, so the unit and type settled here already steer that reading. A
// choice made in the settings wins: only automatic values are replaced, and a unit word other than
// these two leaves the unit automatic.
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

// The order matters: companion first, then the drawing, then the dropping of non-pieces, and
// grading last. The result is 0 even for a cut-short file, so callers must look at CutShortAt.
int16_t CDxfFileReader::ReadFileBytes(const uint8_t* data, size_t size, const uint8_t* rules, size_t ruleSize) {
  m_cutShortAt = 0;
  m_gradingNotes.clear();
  if (rules != nullptr) {
    // The rule bytes live only for this call: keep them while the reader holds
    // the lines of the companion.
    m_companionBytes.assign(rules, rules + ruleSize);
    RuleReader().ReadBytes(m_companionBytes.data(), m_companionBytes.size());
    if (RuleReader().Problem().IsEmpty())
      TakeCompanion();
    else
      m_gradingNotes.push_back("the rule file beside it was not used (" + RuleReader().Problem() +
                               "): the sizes are not graded");
  }
  ReadBytes(data, size);
  // A file that ends before "EOF" is not the file: its last line is kept for the
  // message (as an editor counts lines: blank ones too, CR LF, LF or CR each one end).
  if (!ValueIs("EOF")) {
    // In "a", CR, LF, "b" the CR is skipped because LF follows, the LF counts one, and the
    // unfinished last line adds one: 2.
    int64_t lines = 0;
    for (size_t i = 0; i < size; ++i)
      if (data[i] == '\n' || (data[i] == '\r' && (i + 1 == size || data[i + 1] != '\n'))) ++lines;
    if (size > 0 && data[size - 1] != '\n' && data[size - 1] != '\r') ++lines;
    // At least 1 even for an empty file, since 0 means the read was whole.
    m_cutShortAt = int32_t(std::clamp<int64_t>(lines, 1, INT32_MAX));
  }
  DropLayoutBlocks();
  // Tested only after the read, because a point kind comment in the drawing can still turn the
  // type into TIIP. Grading after the dropping keeps layout blocks from being copied into every
  // size.
  if (m_importType == kDxfImportAama && m_ruleCompanion == 1) GradeSamplePieces();
  return 0;
}

// ---------------------------------------------------------------------------
// Where the reading differs from the studio's.

bool CDxfFileReader::ReadsVertexComments() const {
  // An automatic type must read these comments as well, since TakePointKindComment settles it as
  // TIIP. A companion has already made an automatic type AAMA, which leaves them unread.
  return m_importType == kDxfImportTiip || m_importType == kDxfImportAuto;
}

void CDxfFileReader::TakePointKindComment() {
  m_importType = kDxfImportTiip;
  m_curvePoints = 1;
}

// INT32_MIN stands for no comment layer. The polyline's own layer is ignored, so without a comment
// the result is 0.
int32_t CDxfFileReader::CommentPolylineLayer(int32_t, int32_t commentLayer) const {
  return commentLayer != INT32_MIN ? commentLayer : 0;
}

bool CDxfFileReader::IsGrainLayer(int32_t layer) const {
  return layer == Layer(kLayerGrain) || (m_importType == kDxfImportTiip && layer == Layer(kLayerTiipGrain));
}

// A grain line also stays among the ordinary lines. A later one overwrites the midpoint: (0, 0) to
// (0, 40) gives (0, 20).
void CDxfFileReader::TakeLine(const DxfLineRecord& line) {
  CDxfBlockPiece& piece = Current();
  if (IsGrainLayer(line.layer)) {
    piece.m_grainMark = 1;
    piece.m_grainX = (line.x1 + line.x2) / 2;
    piece.m_grainY = (line.y1 + line.y2) / 2;
  }
  piece.m_lines.push_back(line);
}

// Collects groups up to the next code 0, which stays current for the caller. Returns false when
// the input ends first, and the unfinished point is dropped.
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
      // Replaces the layer of group 8 when the comment has a comma, provided it comes after that
      // group; whichever is read last counts.
      case 999: layer = CommentLayerOf(m_value, layer); break;
      default: break;
    }
    if (!Next()) return false;
  }
  // Without room the point is skipped, but true lets the reading go on.
  if (!RoomForRecord()) return true;
  CDxfBlockPiece& piece = Current();
  // A turn point or notch is stored in its own list and again in m_points, so code that walks both
  // meets it twice.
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
  // Conversion comes first, so both sorters compare and store the converted text.
  if (m_section == 0)
    TakePieceText(text);
  else
    TakeHeaderText(text.text);
}

// Leading blanks are removed only before '#'; other texts keep theirs. A "SAMPLE SIZE" text
// becomes the piece's size name and never reaches the studio's sorting.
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
  // SortBlockText may use up a text or append it to m_texts. Only growth of the list marks a free
  // text, so a recognised annotation does not cost an earlier text its place.
  if (m_options.internalTexts != 1 && Current().m_texts.size() > before) Current().m_texts.pop_back();
}

void CDxfFileReader::TakeHeaderText(const CString& text) {
  // The studio's header annotations, taken from every text (not only those before
  // the first entity), with the companion's sample size ruling and the unit kept
  // as a unit code.
  DxfTextRecord record;
  record.text = text;
  // Taken before the sorting, which can overwrite m_sampleSize, and put back after it.
  const CString companionSample = m_ruleCompanion == 1 ? RuleReader().m_sampleSize : CString();
  m_state = kDxfStateBlocks;
  // Cleared to a value that is no scale, so that 2.54 below can only come from this text and not
  // from an earlier one.
  m_unitScale = -1.0f;
  SortEntitiesText(record);
  if (!companionSample.IsEmpty()) m_sampleSize = companionSample;
  if (m_unit == kDxfUnitAuto && m_unitScale == 2.54f) m_unit = kDxfUnitInch;
  for (int i = 0; i < 3; ++i) m_creationDate[i] = m_date[i];
}
