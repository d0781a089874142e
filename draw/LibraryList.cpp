// The library lists' paths and items.
#include "draw/LibraryList.h"

#include <cstring>
#include <string>

#include "base/ParFile.h"
#include "draw/LibraryFolders.h"
#include "draw/LibraryItem.h"

namespace {

// The file kind of the folder listing that each scan kind stands for.
int FileKindOf(int scanKind) {
  // The two enums number the same folders differently: kScanDash is 1 but kLibDash is 10, and 1 as
  // a file kind would mean "*.pbu". No file kind is 0, so ScanFolder takes 0 as unknown.
  switch (scanKind) {
    case CLibraryList::kScanDash: return kLibDash;
    case CLibraryList::kScanDashDot: return kLibDashDot;
    case CLibraryList::kScanUserSymbol: return kLibUserSymbol;
    case CLibraryList::kScanUserLine: return kLibUserLine;
    case CLibraryList::kScanSysSymbol: return kLibSysSymbol;
    case CLibraryList::kScanSysLine: return kLibSysLine;
    default: return 0;
  }
}

}  // namespace

// Defined here, where LibraryItem.h is included, because destroying the unique_ptr items needs the
// complete CLibraryItem type and the header only forward-declares it.
CLibraryList::CLibraryList() = default;
CLibraryList::~CLibraryList() = default;

void CLibraryList::ScanFolder(int kind) {
  const int fileKind = FileKindOf(kind);
  char folder[kPathBufferSize];
  if (fileKind == 0 || !LibraryKindFolder(fileKind, folder)) return;
  for (const CString& name : ListLibraryFiles(folder, fileKind)) {
    // Joined as they stand: the name keeps its extension.
    const std::string path = std::string(folder) + "/" + name.GetString();
    // A path that would not fit a kPathBufferSize buffer with its terminator is left out whole,
    // not cut short.
    if (path.size() < kPathBufferSize) m_paths.emplace_back(path.c_str());
  }
}

void CLibraryList::GetPath(int i, CString& out) const {
  const char* path = GetPathAt(i);
  out = path != nullptr ? path : "";
}

const char* CLibraryList::GetPathAt(int i) const {
  return i >= 0 && i < GetSize() ? static_cast<const char*>(m_paths[size_t(i)]) : nullptr;
}

void CLibraryList::AddPath(const char* path) { m_paths.emplace_back(path != nullptr ? path : ""); }

CLibraryItem* CLibraryList::GetItem(int i) const {
  return i >= 0 && i < GetItemCount() ? m_items[size_t(i)].get() : nullptr;
}

void CLibraryList::AddItem(std::unique_ptr<CLibraryItem> item) {
  // Null is never stored, so SaveAll can call each entry without a test.
  if (item != nullptr) m_items.push_back(std::move(item));
}

void CLibraryList::DeleteAll() { m_items.clear(); }

void CLibraryList::SaveAll() {
  // The changed mark is cleared only when Save answers 0, so an item whose write failed is tried
  // again by the next SaveAll.
  for (const auto& item : m_items)
    if (item->NeedsSave() && item->Save() == 0) item->SetChanged(false);
}

int FindLibraryItemByName(const CLibraryList& list, const char* text) {
  if (text == nullptr) return -1;
  // The index stays below GetSize, so GetPathAt cannot hand strcmp a null.
  for (int i = 0; i < list.GetSize(); ++i)
    if (std::strcmp(list.GetPathAt(i), text) == 0) return i;
  return -1;
}
