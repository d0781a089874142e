// CLibraryList: the base of the line-style libraries' lists (user dash styles,
// dash-dot styles, symbols, line types): the files of one kind found in its folder,
// one path each, and the items loaded from them, item i belonging to path i.
#pragma once
#include <memory>
#include <vector>

#include "platform/core/String.h"

class CLibraryItem;

class CLibraryList {
 public:
  // What ScanFolder looks for (the folders of g_folders).
  enum ScanKind : int {
    kScanDash = 1,        // Line, "*.dsh"
    kScanDashDot = 2,     // Line, "*.ddh"
    kScanUserSymbol = 3,  // Symbol\UserDef, "*.sym"
    kScanUserLine = 4,    // Line\UserDef, "*.lin"
    kScanSysSymbol = 5,   // Symbol\SysDef, "*.sdf"
    kScanSysLine = 6,     // Line\SysDef, "*.ldf"
  };

  CLibraryList();
  virtual ~CLibraryList();
  CLibraryList(const CLibraryList&) = delete;
  CLibraryList& operator=(const CLibraryList&) = delete;

  // Appends the full path of every file of the kind in its folder, sorted by name
  // (the file system's own order is not stable). The list is not emptied first; a
  // kind not listed, or a folder without such files, appends nothing.
  void ScanFolder(int kind);
  // The number of paths.
  int GetSize() const { return int(m_paths.size()); }
  // The path at i; an empty text when i is out of range.
  void GetPath(int i, CString& out) const;
  const char* GetPathAt(int i) const;
  void AddPath(const char* path);
  // Empties the path list; the items stay.
  void RemoveAllPaths() { m_paths.clear(); }
  // The item at i; null when i is out of range or no item was made for it.
  CLibraryItem* GetItem(int i) const;
  int GetItemCount() const { return int(m_items.size()); }
  // Appends an item (the list owns it from now on).
  void AddItem(std::unique_ptr<CLibraryItem> item);
  // Deletes the items; the paths stay.
  void DeleteAll();
  // Writes back every item that its load and later changes ask to be written (see
  // CLibraryItem::NeedsSave): a file that failed to load keeps what it holds.
  void SaveAll();

 private:
  std::vector<std::unique_ptr<CLibraryItem>> m_items;
  std::vector<CString> m_paths;
};

// The index of the first path equal to `text` byte for byte (letter case counts);
// -1 when none.
int FindLibraryItemByName(const CLibraryList& list, const char* text);
