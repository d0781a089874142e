// Library folders: which folder and file pattern belong to each library kind, and the
// growable list of file names a folder scan fills.
#include "draw/LibraryFolders.h"

#include <cctype>
#include <cstring>

#include "base/Folders.h"
#include "base/ParFile.h"
#include "platform/sys/Files.h"

namespace {

// Maps each library kind to a folder and a file pattern through one constant table, lists the
// matching files, and keeps their bare names in a block of fixed-size slots. ScanFolder takes the
// folder from the table and ScanPattern takes it from the caller. Both clear the list first, and a
// folder scan then runs through ScanFiles and ListLibraryFiles to AddName, which allocates and
// grows the block.
struct KindEntry {
  int16_t kind;
  int16_t folder;       // CDataFolders index
  const char* subfolder;  // null: the folder itself
  const char* pattern;
};

constexpr KindEntry kKinds[] = {
    {kLibPbu, CDataFolders::kPbu, nullptr, "*.pbu"},
    {kLibCurveCrv, CDataFolders::kCurve, nullptr, "*.crv"},
    {kLibCurveCrb, CDataFolders::kCurve, nullptr, "*.crb"},
    {kLibImage, CDataFolders::kImage, nullptr, "*.bmp"},
    {kLibTextWzf, CDataFolders::kText, nullptr, "*.wzf"},
    {kLibTextCzl, CDataFolders::kText, nullptr, "*.czl"},
    {kLibUserSymbol, CDataFolders::kSymbol, "UserDef", "*.sym"},
    {kLibUserLine, CDataFolders::kLine, "UserDef", "*.lin"},
    {kLibDash, CDataFolders::kLine, nullptr, "*.dsh"},
    {kLibDashDot, CDataFolders::kLine, nullptr, "*.ddh"},
    {kLibCut, CDataFolders::kLine, nullptr, "*.cut"},
    {kLibSysSymbol, CDataFolders::kSymbol, "SysDef", "*.sdf"},
    {kLibSysLine, CDataFolders::kLine, "SysDef", "*.ldf"},
};

const KindEntry* FindKind(int kind) {
  for (const KindEntry& e : kKinds)
    if (e.kind == kind) return &e;
  return nullptr;
}

std::string Lower(const char* s) {
  std::string out(s);
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

}  // namespace

// The buffer must hold kPathBufferSize bytes. It is emptied before the first check, so an early
// false still leaves a valid empty text.
bool LibraryKindFolder(int kind, char* out) {
  out[0] = 0;
  const KindEntry* e = FindKind(kind);
  if (e == nullptr) return false;
  const char* folder = g_folders.Path(e->folder);
  if (folder[0] == 0) return false;
  if (e->subfolder == nullptr) {
    std::strncpy(out, folder, kPathBufferSize - 1);
    // strncpy writes no terminator when the folder text fills the whole count, so the last byte is
    // set by hand.
    out[kPathBufferSize - 1] = 0;
  } else {
    BuildFilePath(e->subfolder, folder, "", out);
  }
  return out[0] != 0;
}

const char* LibraryKindPattern(int kind) {
  const KindEntry* e = FindKind(kind);
  return e != nullptr ? e->pattern : nullptr;
}

std::vector<CString> ListLibraryFiles(const char* folder, int kind) {
  std::vector<CString> names;
  const char* pattern = LibraryKindPattern(kind);
  if (pattern == nullptr || folder == nullptr || folder[0] == 0) return names;
  // Files made on a system whose names ignore case may say ".LIN" or ".Sym".
  const std::string lowerPattern = Lower(pattern);
  // The scan asks for every name and matches here with both sides in lower case: "A.LIN" is
  // compared as "a.lin" against "*.lin", while the stored name keeps its own case.
  for (const FileEntry& entry : ListFolder(folder, "*")) {
    if (entry.isFolder || entry.name.GetLength() > CLibraryArray::kMaxNameLength) continue;
    if (MatchFileName(Lower(entry.name).c_str(), lowerPattern.c_str())) names.push_back(entry.name);
  }
  return names;
}

void CLibraryArray::Clear() {
  m_names.reset();
  m_count = 0;
  // AddName sizes its first allocation by the capacity, so this goes back to one step together
  // with the freed block.
  m_capacity = kGrowStep;
}

void CLibraryArray::ScanFolder(int kind) {
  Clear();
  char folder[kPathBufferSize];
  if (!LibraryKindFolder(kind, folder)) return;
  ScanFiles(folder, kind);
}

void CLibraryArray::ScanPattern(int kind, const char* folder) {
  Clear();
  if (folder == nullptr) return;
  // Tested before the kind, so a single file name is accepted even for kinds 13 and 14, which list
  // no folder here.
  if (std::strchr(folder, '.') != nullptr) {
    AddName(folder);
    return;
  }
  if (kind == kLibSysSymbol || kind == kLibSysLine) return;
  ScanFiles(folder, kind);
}

void CLibraryArray::ScanFiles(const char* folder, int kind) {
  for (const CString& name : ListLibraryFiles(folder, kind))
    if (AddName(name) == 0) break;  // full: what fits stays
}

int CLibraryArray::AddName(const char* name) {
  if (name == nullptr) return 0;
  // Counting stops at 256, so an overlong name is refused without being read to its end; 255
  // characters and the terminator fill a slot exactly.
  const size_t len = strnlen(name, kSlotSize);
  if (len > size_t(kMaxNameLength) || m_count >= kMaxCount) return 0;
  if (!m_names) {
    m_names.reset(static_cast<char*>(AllocMem(size_t(m_capacity) * kSlotSize)));
    if (!m_names) return 0;
  } else if (m_count >= m_capacity) {
    // Growth happens only when the count equals the capacity, and counts from 32743 up are refused
    // above. The last step therefore goes from 32736 to 32760, which still fits 16 bits.
    const int16_t grown = static_cast<int16_t>(m_capacity + kGrowStep);
    if (GrowMem(*m_names.slot(), size_t(m_capacity) * kSlotSize, size_t(grown) * kSlotSize) != 0) return 0;
    // Raised only after GrowMem succeeds, so a failed growth leaves count and capacity as they
    // were.
    m_capacity = grown;
  }
  char* slot = m_names.get() + size_t(m_count) * kSlotSize;
  std::memcpy(slot, name, len);
  slot[len] = 0;
  ++m_count;
  return static_cast<int>(len) + 1;
}

// The result points into the block: a later AddName that grows it, or a Clear, can make the
// pointer invalid.
const char* CLibraryArray::GetNameAt(int i) const {
  if (i < 0 || i >= m_count) return nullptr;
  return m_names.get() + size_t(i) * kSlotSize;
}

int CLibraryArray::GetName(int i, char* out) const {
  const char* name = GetNameAt(i);
  if (name == nullptr) return 1;
  std::memcpy(out, name, std::strlen(name) + 1);
  return 0;
}

int CLibraryArray::FindName(const char* name) const {
  if (name == nullptr) return -1;
  for (int i = 0; i < m_count; ++i)
    if (CString(GetNameAt(i)).CompareNoCase(name) == 0) return i;
  return -1;
}
