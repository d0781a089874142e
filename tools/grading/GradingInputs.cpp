/*
 * Turns a command's references into places and ids, and settings files into checked values. The
 * reference helpers stack: PickPlace takes the start point and hands it to FirstPointOf, and
 * TagNumber reduces what TagId returns. ReadCutAmounts reads one file for the counts and only then
 * sizes its buffers for the second. CGradingKindScope swaps a word of the shared g_sysAttr, so
 * whatever runs inside the scope sees the temporary kind.
 */
#include "tools/grading/GradingInputs.h"

#include <cstring>

#include "base/ElementId.h"
#include "base/Folders.h"
#include "base/ParFile.h"
#include "base/RecordLayout.h"
#include "base/SysAttr.h"
#include "control/ToolController.h"
#include "formula/PatternModel.h"
#include "pattern/LayerPiece.h"
#include "pattern/PatternData.h"
#include "pattern/PieceDrawing.h"

namespace {

// A settings file never names more sizes than a piece table holds.
constexpr int kMaxCutValues = 1024;
constexpr int kCutWords = 3;

}  // namespace

// The path is copied out of the local buffer, so c_str() of the result may go straight into a call
// but must not be kept after it.
std::string GradingParPath(const char* name) {
  char path[kPathBufferSize];
  BuildFilePath(name, g_folders.Path(CDataFolders::kPar), ".par", path);
  return path;
}

CGeoRef InputComponent(const CGeoRef& input, uint16_t k) {
  if (k < 1 || k > CGeometryEngine::GetComponentCount(input)) return {};
  return g_geometry.GetComponents(input, k, k);
}

bool FirstPointOf(const CGeoRef& ref, FPoint* out) {
  if (ref.kind == kRefEmpty) return false;
  CExpansion x;
  g_geometry.Expand(ref, x);
  if (x.points == nullptr) return false;
  *out = x.First();
  return true;
}

bool PickPlace(const CGeoRef& ref, FPoint* out) {
  const CGeoRef start = g_geometry.GetStartPoint(ref);
  return FirstPointOf(start, out);
}

int32_t TagId(const CGeoRef& ref) {
  CPatternData* owner = nullptr;
  int32_t id = 0;
  return g_geometry.GetTagPoint(ref, &owner, &id);
}

int32_t TagNumber(const CGeoRef& ref) { return GetElementIdNumber(TagId(ref)); }

CPatternData* GradingPattern(CToolController& c) {
  CPatternModel* model = c.GetModel();
  return model != nullptr ? model->GetPatternData() : nullptr;
}

bool ReadCutAmounts(int wanted, std::vector<CutAmount>& out) {
  // Clearing first means that a false return leaves the list empty, not filled with older amounts.
  out.clear();
  int16_t words[kCutWords] = {};
  if (ReadWriteParFile(1, GradingParPath("$$CutLine1").c_str(), nullptr, 0, nullptr, 0, 0, words, kCutWords) == 1)
    return false;
  const int count = words[0], form = words[1], perAmount = words[2];
  if (count != wanted || (form != 0 && form != 1)) return false;
  if (form == 1 && (perAmount < 1 || perAmount > kMaxCutValues)) return false;
  // Form 1 stores the values amount after amount: 3 amounts of 5 values make 15 floats, and amount
  // k = 2 starts at raw[10]. Form 0 has texts only, so a null buffer with count 0 is passed.
  const int floats = form == 1 ? count * perAmount : 0;
  // The file routine fills 32-bit integers; the floats arrive as bit patterns, and memcpy below
  // moves them without converting.
  std::vector<int32_t> raw(static_cast<size_t>(floats));
  std::vector<char> records(static_cast<size_t>(count) * CutAmount::kTextRoom);
  if (ReadWriteParFile(1, GradingParPath("$$CutLine2").c_str(), floats > 0 ? raw.data() : nullptr,
                       static_cast<int16_t>(floats), records.data(), CutAmount::kTextRoom,
                       static_cast<int16_t>(count), nullptr, 0) == 1)
    return false;
  out.resize(static_cast<size_t>(count));
  for (int k = 0; k < count; ++k) {
    CutAmount& a = out[static_cast<size_t>(k)];
    // A full record carries no terminator of its own.
    std::memcpy(a.text, records.data() + k * CutAmount::kTextRoom, CutAmount::kTextRoom);
    a.text[CutAmount::kTextRoom] = 0;
    if (form == 1) {
      a.values.resize(static_cast<size_t>(perAmount));
      std::memcpy(a.values.data(), raw.data() + k * perAmount, sizeof(float) * static_cast<size_t>(perAmount));
    }
  }
  return true;
}

std::string LayerPieceName(const CPatternData& data, int32_t piece, int32_t layer) {
  const CLayerPiece* lp = data.FindLayerPiece(piece, layer);
  if (lp == nullptr) return "";
  std::vector<uint8_t> info(CLayerPiece::kPieceInfoSize);
  lp->GetPieceInfo(info.data());
  // A foreign pattern's name may fill its field without a terminator: it ends there.
  const char* name = reinterpret_cast<const char*>(info.data() + PieceRec::kPieceName);
  return std::string(name, strnlen(name, PieceRec::kNameRoom));
}

// The initializer saves the old word before the body overwrites it, so nested scopes unwind to the
// outer kind.
CGradingKindScope::CGradingKindScope(int16_t kind) : m_saved(g_sysAttr.m_words[piece_drawing::kGradingKindWord]) {
  g_sysAttr.m_words[piece_drawing::kGradingKindWord] = kind;
}

CGradingKindScope::~CGradingKindScope() { g_sysAttr.m_words[piece_drawing::kGradingKindWord] = m_saved; }
