#include "studio/StyleFile.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "base/ElementKinds.h"
#include "base/FileStream.h"
#include "base/Folders.h"
#include "base/SysAttr.h"
#include "base/TextTable.h"
#include "formula/CommandContext.h"
#include "formula/PatternModel.h"
#include "geometry/GeometryEngine.h"
#include "pattern/Element.h"
#include "pattern/PieceElement.h"
#include "platform/sys/Files.h"
#include "platform/sys/MessageBox.h"
#include "platform/sys/Profile.h"

IMPLEMENT_DYNAMIC(CStyleFile, CParametricPattern)
IMPLEMENT_DYNAMIC(CStyleRegistry, CObject)

CStyleRegistry g_styleRegistry;

namespace {

constexpr int kTextDamagedFile = 971;  // "the file is damaged: keep what was read?"
constexpr int kTextDroppedRules = 23255;  // "the file lacks these grading rules"
constexpr int kDroppedRulesNamed = 10;    // rules named in the message, the rest counted
constexpr int kProfileValueSize = 260;
constexpr const char* kAutoSaveSection = "AutoSave";

std::string MainIniPath() { return std::string(g_folders.Path(CDataFolders::kProgram)) + "/Main.ini"; }

// A GBK lead byte: the byte after it is the second half of one character.
bool IsLeadByte(unsigned char c) { return c >= 0x81 && c <= 0xFE; }

// Case-insensitive compare of GBK texts: only single-byte letters fold, so that a
// character's second byte is never taken for a letter.
bool SameTextNoCase(const char* a, const char* b) {
  const auto* p = reinterpret_cast<const unsigned char*>(a);
  const auto* q = reinterpret_cast<const unsigned char*>(b);
  while (*p != 0 && *q != 0) {
    if (IsLeadByte(*p) || IsLeadByte(*q)) {
      if (p[0] != q[0] || p[1] != q[1]) return false;
      if (p[1] == 0) return true;  // both end inside a character: equal so far
      p += 2;
      q += 2;
      continue;
    }
    unsigned char x = *p, y = *q;
    if (x >= 'A' && x <= 'Z') x = static_cast<unsigned char>(x - 'A' + 'a');
    if (y >= 'A' && y <= 'Z') y = static_cast<unsigned char>(y - 'A' + 'a');
    if (x != y) return false;
    ++p;
    ++q;
  }
  return *p == *q;
}

int ReadListCount(const char* ini) {
  char value[kProfileValueSize] = {};
  GetPrivateProfileString(kAutoSaveSection, "Count", "", value, sizeof value, ini);
  return std::atoi(value);
}

std::string KeyName(int i) {
  char key[32];
  std::snprintf(key, sizeof key, "Name%d", i);
  return key;
}

}  // namespace

// ---- CStyleFile

CStyleFile::CStyleFile() { AddJournalObserver(&m_autoSaver); }

CStyleFile::~CStyleFile() { RemoveJournalObserver(&m_autoSaver); }

CString CStyleFile::AutoSavePath(const char* path) {
  CString out(path != nullptr ? path : "");
  out += ".tem";
  return out;
}

void CStyleFile::Clear() {
  m_changes = 0;
  m_modifications = 0;
  CParametricPattern::Clear();
}

int CStyleFile::Load(CCommandContext& context, const char* path) {
  m_changes = 0;
  m_modifications = 0;
  Clear();
  CFileStream stream;
  if (!stream.Open(path, 0)) return 0;
  const bool failed = Read(stream) != 0 || HasDamagedHistory();
  if (failed) {
    char text[128] = {};
    g_textTable.Query(1, kTextDamagedFile, text);
    if (AfxMessageBox(text, MB_YESNO) != IDYES) {
      stream.Close();
      return 0;
    }
    AcceptDamagedHistory();  // kept as read: later saves write what is there
  }
  stream.Close();
  m_path = path;

  // Fills depend on the size: each size's fill is worked out again with that
  // size's values, through this style as the model's pattern.
  CPatternModel* model = context.GetModel();
  CPatternData* previous = model != nullptr ? model->GetPatternData() : nullptr;
  if (model != nullptr) model->SetPatternData(this);
  const CPieceTable& pieces = GetPieceTable();
  for (int e = 0; e < GetElementCount(); ++e) {
    CElement* element = GetElementAt(e);
    if (element == nullptr) continue;
    for (int position = 1; position <= pieces.GetPieceCount(); ++position) {
      const int32_t pieceId = pieces.GetPieceIdAt(position);
      CPieceElement* instance = element->FindInstance(pieceId);
      if (instance == nullptr || instance->GetType() != kGeomFill) continue;
      const int16_t before = g_drawState.GetCurrentSize();
      g_drawState.SetCurrentSize(static_cast<int16_t>(pieceId));
      if (context.GetFormula() != nullptr) context.BindEvaluatorSize(pieceId);
      g_geometry.RecomputeFill(&context, *instance);
      g_drawState.SetCurrentSize(before);
      instance->UpdateBounds();
    }
  }
  if (model != nullptr) model->SetPatternData(previous);
  return 1;
}

std::string CStyleFile::DroppedRulesText() {
  // The rules the last write could not store: kind-1 rules of a piece it left out.
  const std::vector<int32_t>& saved = GetSavedPieceIds();
  CGradeRuleTable& table = GetGradeRules();
  std::string names;
  int named = 0, more = 0;
  for (int i = 1; i <= table.GetCount(); ++i) {
    const CGradeRuleEntry* entry = table.GetAt(i);
    if (entry == nullptr) continue;
    for (int n = 1; n <= entry->GetRuleCount(1); ++n) {
      int32_t piece = 0, stamp = 0;
      int16_t code = 0;
      char text[kGradeRuleTextSize + 1] = {};
      if (entry->GetRule(1, n, &piece, &code, text, &stamp) != 0) continue;
      if (std::find(saved.begin(), saved.end(), piece) != saved.end()) continue;
      if (named == kDroppedRulesNamed) {
        ++more;
        continue;
      }
      char line[160];
      std::snprintf(line, sizeof line, "\n%s (piece %d)", text, static_cast<int>(piece));
      names += line;
      ++named;
    }
  }
  if (more > 0) names += "\n... " + std::to_string(more) + " more";
  char lead[256] = {};
  g_textTable.Query(1, kTextDroppedRules, lead);
  return lead + names;
}

bool CStyleFile::Save(const char* path, int variant) {
  (void)variant;  // the whole style is written in every case
  if (path == nullptr || *path == 0) return false;
  // 2: written, with grading rules of removed pieces left out (they stay in memory).
  const int16_t result = SaveFile(path);
  if (result != 0 && result != kSaveDroppedRules) return false;
  if (result == kSaveDroppedRules) {
    // The file holds less than memory: the style stays changed (and its auto-save
    // copy listed), and the user learns which rules the file lacks.
    m_path = path;
    AfxMessageBox(DroppedRulesText().c_str(), MB_OK | MB_ICONEXCLAMATION);
    return true;
  }
  m_changes = 0;
  m_modifications = 0;
  RemoveAutoSave();
  m_path = path;
  return true;
}

int CStyleFile::SaveVariant(const char* path, int32_t pieceId) {
  if (path == nullptr || *path == 0 || pieceId == 0) return 0;
  return SaveFile(path, pieceId) == 0 ? 1 : 0;
}

bool CStyleFile::AutoSave(const char* path) {
  if (path == nullptr || *path == 0) return false;
  const CString copy = AutoSavePath(path);
  const int16_t result = SaveFile(copy.GetString());
  if (result != 0 && result != kSaveDroppedRules) return false;
  m_changes = 0;
  ListAutoSave(copy.GetString());
  return true;
}

void CStyleFile::ListAutoSave(const char* path) {
  const std::string ini = MainIniPath();
  const int count = ReadListCount(ini.c_str());
  for (int i = 1; i <= count; ++i) {
    char value[kProfileValueSize] = {};
    GetPrivateProfileString(kAutoSaveSection, KeyName(i).c_str(), "", value, sizeof value, ini.c_str());
    if (SameTextNoCase(value, path)) return;
  }
  char number[16];
  std::snprintf(number, sizeof number, "%d", count + 1);
  WritePrivateProfileString(kAutoSaveSection, "Count", number, ini.c_str());
  WritePrivateProfileString(kAutoSaveSection, KeyName(count + 1).c_str(), path, ini.c_str());
}

void CStyleFile::RemoveAutoSave() {
  const CString copy = AutoSavePath(m_path.GetString());
  if (!m_path.IsEmpty() && FileExists(copy.GetString())) DeleteFile(copy.GetString());
  const std::string ini = MainIniPath();
  const int count = ReadListCount(ini.c_str());
  std::vector<std::string> kept;
  for (int i = 1; i <= count; ++i) {
    char value[kProfileValueSize] = {};
    GetPrivateProfileString(kAutoSaveSection, KeyName(i).c_str(), "", value, sizeof value, ini.c_str());
    if (!SameTextNoCase(value, copy.GetString())) kept.emplace_back(value);
  }
  char number[16];
  std::snprintf(number, sizeof number, "%d", static_cast<int>(kept.size()));
  WritePrivateProfileString(kAutoSaveSection, "Count", number, ini.c_str());
  // Keys past the new count stay in the file; readers stop at Count.
  for (size_t i = 0; i < kept.size(); ++i)
    WritePrivateProfileString(kAutoSaveSection, KeyName(static_cast<int>(i) + 1).c_str(), kept[i].c_str(), ini.c_str());
}

void CStyleFile::CAutoSaver::OnJournalCommit(CPatternData& data, bool stepClosed) {
  if (&data != &m_style) return;
  ++m_style.m_changes;
  ++m_style.m_modifications;
  if (stepClosed && m_style.IsAutoSaveDue()) {
    const CString path = m_style.m_path;  // a copy: the save must not see a path that changes
    m_style.AutoSave(path.GetString());
  }
}

void CStyleFile::InitNew() {
  const bool recording = IsJournalEnabled();
  EnableJournal(false);
  Clear();
  const int32_t piece = AddPiece("");
  CPieceTable& pieces = GetPieceTable();
  pieces.SetPieceChecked(piece, 1);
  pieces.ShowOnlyPiece(piece);
  pieces.SetPieceColor(piece, g_elementFilter.GetBackColor() == 0xFFFFFF ? 0 : 0xFFFFFF);
  AddPieceToLayer(piece, 1);
  pieces.SetCurrentPiece(piece);
  SetMasterPiece(piece);
  pieces.SetSizeRange(0, 0);
  pieces.SetPieceFilter(0);
  EnableJournal(recording);
}

void CStyleFile::ClearAll() {
  // The pieces stay: piece 1 must be there to go on layer 1.
  ClearHistoryAndElements();
  AddPieceToLayer(1, 1);
  SetMasterPiece(GetPieceTable().GetCurrentPiece());
}

// ---- CStyleRegistry

CStyleRegistry::~CStyleRegistry() { RemoveAll(); }

CStyleFile* CStyleRegistry::CreateStyle() {
  auto style = std::make_unique<CStyleFile>();
  style->InitNew();
  m_styles.push_back(std::move(style));
  m_counts.push_back(0);
  return m_styles.back().get();
}

int CStyleRegistry::IndexOf(const CStyleFile* style) const {
  for (size_t i = 0; i < m_styles.size(); ++i)
    if (m_styles[i].get() == style) return static_cast<int>(i);
  return -1;
}

int CStyleRegistry::AddRef(CStyleFile* style) {
  const int i = IndexOf(style);
  if (style == nullptr || i < 0) return 0;
  return ++m_counts[static_cast<size_t>(i)];
}

int CStyleRegistry::Release(CStyleFile* style) {
  const int i = IndexOf(style);
  if (style == nullptr || i < 0) return 0;
  const size_t at = static_cast<size_t>(i);
  if (--m_counts[at] > 0) return m_counts[at];
  m_styles.erase(m_styles.begin() + i);
  m_counts.erase(m_counts.begin() + i);
  return 0;
}

int CStyleRegistry::GetRefCount(const CStyleFile* style) const {
  const int i = IndexOf(style);
  return i < 0 ? -1 : m_counts[static_cast<size_t>(i)];
}

void CStyleRegistry::RemoveAll() {
  m_styles.clear();
  m_counts.clear();
}
