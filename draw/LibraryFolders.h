// CLibraryArray: the list of bare file names of one library kind in its folder, as
// the library dialogs, the curve library and the file pickers show them; and the
// folder and file pattern that belong to each kind.
#pragma once
#include <cstdint>

#include <vector>

#include "base/Memory.h"
#include "platform/core/String.h"

// File kinds of a scan. Kind 5 and numbers not listed find nothing.
enum LibraryFileKind : int16_t {
  kLibPbu = 1,          // Pbu, "*.pbu"
  kLibCurveCrv = 2,     // Curve, "*.crv"
  kLibCurveCrb = 3,     // Curve, "*.crb"
  kLibImage = 4,        // Image, "*.bmp"
  kLibTextWzf = 6,      // Text, "*.wzf"
  kLibTextCzl = 7,      // Text, "*.czl"
  kLibUserSymbol = 8,   // Symbol\UserDef, "*.sym"
  kLibUserLine = 9,     // Line\UserDef, "*.lin"
  kLibDash = 10,        // Line, "*.dsh"
  kLibDashDot = 11,     // Line, "*.ddh"
  kLibCut = 12,         // Line, "*.cut"
  kLibSysSymbol = 13,   // Symbol\SysDef, "*.sdf"
  kLibSysLine = 14,     // Line\SysDef, "*.ldf"
};

// The folder of a kind (with its sub-folder) into out[256]: false, out empty, for a
// kind that has none or before the program folder is set.
bool LibraryKindFolder(int kind, char* out);
// The file pattern of a kind ("*.lin"), null for a kind that has none.
const char* LibraryKindPattern(int kind);
// The names (without folder) of the files of the kind's pattern in `folder`, sorted
// by name; the extension matches in any letter case, as it does on the systems the
// files come from. Sub-folders and names of 256 bytes or more are left out.
std::vector<CString> ListLibraryFiles(const char* folder, int kind);

class CLibraryArray {
 public:
  static constexpr int kSlotSize = 256;
  static constexpr int kMaxNameLength = kSlotSize - 1;
  static constexpr int16_t kGrowStep = 24;
  // The most names a list holds: the capacity stays a 16-bit number.
  static constexpr int16_t kMaxCount = INT16_MAX - kGrowStep;

  CLibraryArray() = default;
  virtual ~CLibraryArray() = default;
  CLibraryArray(const CLibraryArray&) = delete;
  CLibraryArray& operator=(const CLibraryArray&) = delete;

  // Clears the list, then appends the name of every file of the kind in the kind's
  // folder, sorted by name. A folder without such files gives an empty list.
  void ScanFolder(int kind);
  // Clears the list; a folder text holding a '.' is one file name and becomes the
  // only entry; otherwise the files of `folder` that match the pattern of kind 1 to
  // 4 or 6 to 12. Kinds 13, 14 and others find nothing here.
  void ScanPattern(int kind, const char* folder);
  // Appends a name: its length plus one, or 0 when it is refused (256 bytes or
  // more, the list full, or no memory), the list then unchanged.
  int AddName(const char* name);
  // Copies name i into out[256]: 0, or 1 (nothing copied) when i is not below the count.
  int GetName(int i, char* out) const;
  const char* GetNameAt(int i) const;  // null when i is out of range
  int16_t GetCount() const { return m_count; }
  int16_t GetCapacity() const { return m_capacity; }
  // Index of the first name equal to `name` without regard to ASCII case; -1 when none.
  int FindName(const char* name) const;
  // Frees the block: count 0, capacity 24.
  void Clear();

 private:
  void ScanFiles(const char* folder, int kind);

  HeapBlock<char> m_names;  // capacity slots of kSlotSize bytes; null while empty
  int16_t m_count = 0;
  int16_t m_capacity = kGrowStep;
};

