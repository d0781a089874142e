// StyleInfoRecord and CInfoDB: the installation's style-information index
// "InfoDB.dat" in the program folder, a plain run of 1574-byte records (no header, no
// count), and the GBK text helpers its writers share.
#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

struct PatternDesignInfo;

// One record, byte-packed in the file: texts are zero-terminated GBK bytes in fixed
// fields. Every byte is kept as read, the bytes after a terminator too, so a load
// and a save give the same file.
struct StyleInfoRecord {
  static constexpr size_t kBytes = 1574;
  static constexpr size_t kItems = 50;
  char style[32] = {};
  char author[32] = {};
  int16_t season = 0;  // 0 to 3 the seasons (texts 28 to 31), -1 none
  char sort[20] = {};
  char note[32] = {};
  char path[256] = {};  // the file the record describes: the index's key
  char itemName[kItems][20] = {};
  float itemValue[kItems] = {};
};

// The record's bytes as the file holds them, and back.
void PackStyleInfoRecord(const StyleInfoRecord& record, uint8_t out[StyleInfoRecord::kBytes]);
void UnpackStyleInfoRecord(const uint8_t in[StyleInfoRecord::kBytes], StyleInfoRecord* record);
// The same block as a pattern document carries it.
void StyleInfoFromDesign(const PatternDesignInfo& info, StyleInfoRecord* record);
void DesignFromStyleInfo(const StyleInfoRecord& record, PatternDesignInfo* info);

// Copies at most `maxBytes` bytes of `text` into `out` (which holds maxBytes + 1),
// never splitting a double-byte character, and terminates it. The bytes copied.
size_t CutTextAtCharacter(const char* text, size_t maxBytes, char* out);
// Compares two GBK texts without regard to the case of single-byte letters; the
// two bytes of a double-byte character compare exactly (its second byte may look
// like a letter). <0, 0, >0 as strcmp.
int CompareTextNoCase(const char* a, const char* b);
// Whether `path` lies inside (or is) `folder`: its first bytes equal the folder
// without regard to case, and the path ends there or goes on with a separator.
bool PathIsInside(const char* path, const char* folder);
// Puts a path into the record's 256-byte field; false (nothing changed) when it
// holds more than 255 bytes.
bool SetRecordPath(StyleInfoRecord* record, const char* path);

// The index in memory for one operation: load, work, save when something changed,
// destroy. Loading holds the index's lock until the save or the object's end, so a
// read and the write after it are one step that another program cannot come between.
class CInfoDB {
 public:
  // How long a load waits for another program's read, change and write to end.
  static constexpr int kLockWaitMs = 5000;
  explicit CInfoDB(int lockWaitMs = kLockWaitMs);
  virtual ~CInfoDB();
  CInfoDB(const CInfoDB&) = delete;
  CInfoDB& operator=(const CInfoDB&) = delete;

  // Appends the whole records of the file (a trailing part of fewer than 1574 bytes
  // is dropped). False when the file is missing or cannot be read, the array then
  // unchanged. A file that exists but could not be read is never written by this
  // object.
  bool LoadFrom(const char* path);
  bool Load();
  // Writes every record (the whole new file, through a temporary beside it, so a
  // failed save leaves the old file whole). False when it cannot be written, or when
  // the file exists and this object did not read it.
  bool SaveTo(const char* path);
  bool Save();

  // Appends a copy; the new record count. Duplicates of a path are kept.
  int AddRecord(const StyleInfoRecord& record);
  // The first record of that path (compared without regard to case), or none.
  StyleInfoRecord* FindRecord(const char* path);
  int GetCount() const { return static_cast<int>(m_records.size()); }
  const StyleInfoRecord* GetAt(int index) const;

  // After a file or folder got a new name or place on disk: the records of the old
  // path (every record inside it when the new path is a folder) take the new one,
  // and the index is saved. False when nothing was written: no index, no record of
  // the path, a new path that would not fit the record, or a failed save.
  bool RelocatePath(const char* oldPath, const char* newPath);
  // After a file or folder was copied into `targetFolder`: a record is appended for
  // each copy of a recorded file, and the index is saved. False as RelocatePath.
  bool CopyPath(const char* sourcePath, const char* targetFolder);
  // After a file or folder was deleted: its records (every record inside a folder)
  // are removed and the index saved. The number removed; -1 when the index could
  // not be read or written (then nothing is changed on disk).
  int RemovePath(const char* path);

  // The program folder's InfoDB.dat.
  static void DefaultPath(char out[260]);

 private:
  bool TakeLock(const char* path);
  void ReleaseLock();
  std::vector<std::unique_ptr<StyleInfoRecord>> m_records;
  std::vector<std::string> m_readPaths;  // files this object read (it may rewrite them)
  int m_lockWaitMs;
  int m_lockFd = -1;
};
