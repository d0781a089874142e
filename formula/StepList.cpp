#include "formula/StepList.h"

#include <algorithm>
#include <cstring>

#include "base/FileStream.h"
#include "base/Folders.h"
#include "base/ParFile.h"
#include "base/StreamIO.h"
#include "base/UnitSetting.h"
#include "formula/ParamLinkList.h"
#include "pattern/PatternData.h"
#include "platform/sys/Files.h"

IMPLEMENT_DYNAMIC(CStepList, CObject)

namespace {

// Line style codes whose snapshot carries more than the code.
constexpr int16_t kCustomDashStyle = 99;       // the dash block's own components
constexpr int16_t kUserLineTypeAbove = 9900;   // above: a user line type, by file name

// Byte offsets in the 352-byte dash block.
constexpr int kDashHeaderWords = 3;  // two header words and the component count at 0, 2, 4
constexpr int kDashFirstComponent = 16;
constexpr int kDashComponentBytes = 16;

int16_t GetI16(const uint8_t* p) { return static_cast<int16_t>(p[0] | (p[1] << 8)); }
void PutI16(uint8_t* p, int16_t v) {
  p[0] = static_cast<uint8_t>(v);
  p[1] = static_cast<uint8_t>(static_cast<uint16_t>(v) >> 8);
}
float GetF32(const uint8_t* p) {
  float v;
  std::memcpy(&v, p, 4);
  return v;
}
void PutF32(uint8_t* p, float v) { std::memcpy(p, &v, 4); }

// The path of an embedded shape block file in the Pbu folder; empty for a name
// that is no bare file name or a path that does not fit.
std::string PbuPath(const std::string& bare) {
  if (bare.empty()) return {};
  char path[kPathBufferSize];
  BuildFilePath(bare.c_str(), g_folders.Path(CDataFolders::kPbu), ".pbu", path);
  return path;
}

bool ReadWholeFile(const std::string& path, std::vector<uint8_t>& out) {
  CFileStream file;
  if (path.empty() || !file.Open(path.c_str(), 0, false)) return false;
  out = file.TakeBytes();
  return true;
}

}  // namespace

std::string BarePbuName(const char* name) {
  if (name == nullptr) return {};
  std::string s(name);
  const size_t cut = s.find_last_of("/\\");
  if (cut != std::string::npos) s.erase(0, cut + 1);
  if (s.empty() || s == "." || s == ".." || s.size() > static_cast<size_t>(kDashNameRoom)) return {};
  for (const char c : s)
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) return {};
  return s;
}

CStepList::CStepList() { ResetLevels(); }
CStepList::~CStepList() = default;

// ---- steps and levels

CHistoryStep* CStepList::GetStep(int index) const {
  return index >= 0 && index < GetTotalCount() ? m_committed[static_cast<size_t>(index)].get() : nullptr;
}

void CStepList::ResetLevels() {
  std::fill(std::begin(m_levels), std::end(m_levels), 0);
  m_levels[0] = 1;
  m_currentLevel = 1;
}

int16_t CStepList::Undo() {
  DiscardPending();
  // Never below level 1: the level table has no word 0 of steps.
  if (CanUndo()) --m_currentLevel;
  return 0;
}

int16_t CStepList::Redo() {
  DiscardPending();
  if (CanRedo()) ++m_currentLevel;
  return 0;
}

void CStepList::Commit() {
  if (CanRedo()) {
    const size_t keep = static_cast<size_t>(std::clamp(m_levels[m_currentLevel], 0, GetTotalCount()));
    m_committed.resize(keep);
  }
  if (m_currentLevel < kUndoLevels) {
    ++m_currentLevel;
  } else {
    for (int k = 1; k < kUndoLevels; ++k) m_levels[k] = m_levels[k + 1];
  }
  for (auto& step : m_pending) m_committed.push_back(std::move(step));
  m_pending.clear();
  m_levels[m_currentLevel] = GetTotalCount();
  m_levels[0] = m_currentLevel;
}

void CStepList::DiscardPending() {
  m_pending.clear();
  if (GetTotalCount() == 1) CaptureDrawingState();
}

void CStepList::AddPendingCopy(const CHistoryStep& step) {
  auto copy = std::make_unique<CHistoryStep>();
  copy->CopyFrom(step);
  m_pending.push_back(std::move(copy));
}

void CStepList::AddCommittedCopy(const CHistoryStep& step) {
  auto copy = std::make_unique<CHistoryStep>();
  copy->CopyFrom(step);
  m_committed.push_back(std::move(copy));
  // On a list with one level the step joins it: otherwise an undo back to that
  // level would hide it, and the next commit would cut it off.
  if (m_currentLevel == 1 && m_levels[0] == 1) m_levels[1] = GetTotalCount();
}

void CStepList::DeleteStep(int index) {
  if (index < 0 || index >= GetTotalCount()) return;
  m_committed.erase(m_committed.begin() + index);
  for (int k = m_currentLevel; k <= m_levels[0] && k <= kUndoLevels; ++k)
    if (m_levels[k] > 0) --m_levels[k];
}

void CStepList::AddPbuName(const char* name) { m_pbuNames.emplace_back(name != nullptr ? name : ""); }

const char* CStepList::GetPbuName(int index) const {
  if (index < 0 || index >= GetPbuCount() || m_pbuNames[static_cast<size_t>(index)].empty()) return nullptr;
  return m_pbuNames[static_cast<size_t>(index)].c_str();
}

void CStepList::Clear() {
  m_committed.clear();
  m_pending.clear();
  ResetLevels();
  m_pbuNames.clear();
}

// ---- drawing state

namespace {
void TakeSnapshot(DrawingSnapshot* s) {
  s->lineStyle = g_drawState.GetLineStyle();
  s->penWidth = g_drawState.GetPenWidth();
  s->pointMark = g_drawState.GetPointMark();
  s->shapeFlags = g_drawState.GetShapeFlags();
  std::memcpy(s->dash, g_drawState.GetDashPattern(), kDashPatternBytes);
  s->unit = g_unitSetting.GetUnit();
  s->resolution = g_unitSetting.GetResolution();
}

void ApplySnapshot(const DrawingSnapshot& s) {
  g_drawState.SetLineStyle(s.lineStyle);
  g_drawState.SetPenWidth(s.penWidth);
  // A snapshot that never took the unit (no setting has resolution 0: a new pattern's
  // steps before the first capture) leaves the unit the steps were drafted in, so
  // that a typed length is not read again in another unit.
  if (s.resolution > 0) {
    g_unitSetting.SetUnit(s.unit);
    g_unitSetting.SetResolution(s.resolution);
  }
  g_drawState.SetPointMark(s.pointMark);
  g_drawState.SetShapeFlags(s.shapeFlags);
  g_drawState.SetDashPattern(s.dash);
}
}  // namespace

void CStepList::CaptureDrawingState() { TakeSnapshot(&m_snapshot); }

void CStepList::SaveAndApplyDrawingState(CPatternData* pattern, DrawingSnapshot* save) {
  if (save != nullptr) TakeSnapshot(save);
  ApplySnapshot(m_snapshot);
  if (pattern != nullptr) pattern->GetSizeTable(m_sizeTableCopy);
}

void CStepList::RestoreDrawingState(CPatternData* pattern, const DrawingSnapshot& save) {
  ApplySnapshot(save);
  if (pattern != nullptr) pattern->SetSizeTable(m_sizeTableCopy);
}

// ---- the section

bool CStepList::WriteSnapshot(CFileStream& stream) const {
  const DrawingSnapshot& s = m_snapshot;
  if (!WriteI16(stream, s.unit) || !WriteI16(stream, s.resolution) || !WriteI16(stream, s.lineStyle) ||
      !WriteI16(stream, s.penWidth))
    return false;
  if (s.lineStyle > kUserLineTypeAbove) {
    const char* name = reinterpret_cast<const char*>(s.dash + kDashNameOffset);
    const auto n = static_cast<int16_t>(strnlen(name, kDashNameRoom));
    if (!WriteI16(stream, n) || (n > 0 && !WriteBytes(stream, name, static_cast<size_t>(n)))) return false;
  } else if (s.lineStyle == kCustomDashStyle) {
    const int16_t n = std::clamp<int16_t>(GetI16(s.dash + 4), 0, kDashComponents);
    if (!WriteI16(stream, GetI16(s.dash)) || !WriteI16(stream, GetI16(s.dash + 2)) || !WriteI16(stream, n))
      return false;
    for (int k = 0; k < n; ++k) {
      const uint8_t* c = s.dash + kDashFirstComponent + kDashComponentBytes * k;
      if (!WriteI16(stream, GetI16(c)) || !WriteF32(stream, GetF32(c + 4)) || !WriteF32(stream, GetF32(c + 8)) ||
          !WriteF32(stream, GetF32(c + 12)))
        return false;
    }
  }
  return WriteI16(stream, s.pointMark) && WriteI32(stream, static_cast<int32_t>(s.shapeFlags));
}

int16_t CStepList::ReadSnapshot(CFileStream& stream) {
  DrawingSnapshot& s = m_snapshot;
  std::memset(s.dash, 0, sizeof s.dash);
  if (!ReadI16(stream, s.unit, "display unit") || !ReadI16(stream, s.resolution, "unit resolution") ||
      !ReadI16(stream, s.lineStyle, "line style") || !ReadI16(stream, s.penWidth, "pen width"))
    return 1;
  if (s.lineStyle > kUserLineTypeAbove) {
    int16_t n = 0;
    if (!ReadI16(stream, n, "line type name length") ||
        !CheckCount(stream, n, kDashNameRoom, 1, "line type name length"))
      return 1;
    if (n > 0 && !ReadBytes(stream, s.dash + kDashNameOffset, static_cast<size_t>(n), "line type name")) return 1;
  } else if (s.lineStyle == kCustomDashStyle) {
    int16_t words[kDashHeaderWords] = {};
    for (int16_t& w : words)
      if (!ReadI16(stream, w, "dash block header")) return 1;
    // Each component: its kind and three floats.
    if (!CheckCount(stream, words[2], kDashComponents, 14, "dash component count")) return 1;
    for (int i = 0; i < kDashHeaderWords; ++i) PutI16(s.dash + 2 * i, words[i]);
    for (int k = 0; k < words[2]; ++k) {
      uint8_t* c = s.dash + kDashFirstComponent + kDashComponentBytes * k;
      int16_t kind = 0;
      float v[3] = {};
      if (!ReadI16(stream, kind, "dash component kind") || !ReadF32(stream, v[0], "dash component") ||
          !ReadF32(stream, v[1], "dash component") || !ReadF32(stream, v[2], "dash component"))
        return 1;
      PutI16(c, kind);
      for (int i = 0; i < 3; ++i) PutF32(c + 4 + 4 * i, v[i]);
    }
  }
  int32_t flags = 0;
  if (!ReadI16(stream, s.pointMark, "point mark") || !ReadI32(stream, flags, "shape flags")) return 1;
  s.shapeFlags = static_cast<uint32_t>(flags);
  return 0;
}

bool CStepList::WriteEmbeddedFiles(CFileStream& stream) const {
  if (!WriteI16(stream, static_cast<int16_t>(std::min<size_t>(m_pbuNames.size(), INT16_MAX)))) return false;
  for (size_t i = 0; i < m_pbuNames.size() && i < INT16_MAX; ++i) {
    const std::string bare = BarePbuName(m_pbuNames[i].c_str());
    if (!WriteI16(stream, static_cast<int16_t>(bare.size()))) return false;
    if (bare.empty()) continue;
    // A file that has gone from the Pbu folder travels as an empty copy, which
    // opening never writes out: the pattern still saves.
    std::vector<uint8_t> content;
    if (!ReadWholeFile(PbuPath(bare), content) || content.size() > static_cast<size_t>(kMaxPbuBytes))
      content.clear();
    if (!WriteBytes(stream, bare.data(), bare.size()) || !WriteI32(stream, static_cast<int32_t>(content.size())) ||
        !WriteBytes(stream, content.data(), content.size()))
      return false;
  }
  return true;
}

int16_t CStepList::ReadEmbeddedFiles(CFileStream& stream) {
  int16_t count = 0;
  // An entry is at least its 2-byte name length.
  if (!ReadI16(stream, count, "embedded file count") || !CheckCount(stream, count, INT16_MAX, 2, "embedded file count"))
    return 1;
  m_pbuNames.assign(static_cast<size_t>(count), std::string());
  for (int i = 0; i < count; ++i) {
    int16_t n = 0;
    if (!ReadI16(stream, n, "embedded file name length")) return 1;
    if (n == 0) continue;
    char name[kDashNameRoom + 1] = {};
    int32_t size = 0;
    if (!CheckCount(stream, n, kDashNameRoom, 1, "embedded file name length") ||
        !ReadBytes(stream, name, static_cast<size_t>(n), "embedded file name") ||
        !ReadI32(stream, size, "embedded file length") ||
        !CheckCount(stream, size, kMaxPbuBytes, 1, "embedded file length"))
      return 1;
    std::vector<uint8_t> content(static_cast<size_t>(size));
    if (size > 0 && !ReadBytes(stream, content.data(), content.size(), "embedded file")) return 1;
    // Only a bare name is kept and written out, inside the Pbu folder, and a file
    // that is there already (in any letter case) is never replaced.
    const std::string bare = BarePbuName(name);
    m_pbuNames[static_cast<size_t>(i)] = bare;
    const std::string path = PbuPath(bare);
    if (path.empty() || size == 0) continue;
    if (!FileExists(path.c_str()) && !FileExists(ResolvePathNoCase(path.c_str())))
      WriteFileAtomic(path.c_str(), content.data(), content.size());
  }
  return 0;
}

int16_t CStepList::WriteSection(CFileStream& stream, bool withSteps) const {
  if (ReadWriteHistoryVersion(nullptr, 1, stream) || !WriteSnapshot(stream)) return 1;
  // The step count is known once the steps that record no command are left out.
  std::vector<CHistoryStep*> steps;
  if (withSteps)
    for (int i = 0; i < GetStepCount() && i < GetTotalCount(); ++i)
      if (m_committed[static_cast<size_t>(i)]->HasCommand())
        steps.push_back(m_committed[static_cast<size_t>(i)].get());
  if (!WriteI32(stream, static_cast<int32_t>(steps.size()))) return 1;
  for (CHistoryStep* step : steps)
    if (step->Write(stream)) return 1;
  return WriteEmbeddedFiles(stream) ? 0 : 1;
}

int16_t CStepList::Write(CFileStream& stream) const { return WriteSection(stream, true); }
int16_t CStepList::WriteWithoutSteps(CFileStream& stream) const { return WriteSection(stream, false); }

int16_t CStepList::Read(CFileStream& stream) {
  Clear();
  if (ReadWriteHistoryVersion(&m_version, 0, stream) || ReadSnapshot(stream)) return 1;
  int32_t count = 0;
  // The smallest step: its fixed fields and a record count.
  if (!ReadI32(stream, count, "step count") || !CheckCount(stream, count, kMaxSteps, 25, "step count")) return 1;
  int16_t result = 0;
  for (int32_t i = 0; i < count; ++i) {
    auto step = std::make_unique<CHistoryStep>();
    if (step->Read(stream)) {
      result = 1;
      break;
    }
    m_committed.push_back(std::move(step));
  }
  if (result == 0) result = ReadEmbeddedFiles(stream);
  // Whatever was read makes one level.
  m_levels[1] = GetTotalCount();
  m_levels[0] = 1;
  m_currentLevel = 1;
  return result;
}
