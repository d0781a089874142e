// CLibraryItem: the common base of every line-style library entry (dash styles, line
// types, symbols): the file it comes from, and the three operations its lists call
// through the base: draw onto the painter, save to its file, load from its file.
#pragma once
#include <cstdint>
#include <vector>

#include "base/FileBytes.h"
#include "base/FileStream.h"
#include "platform/core/Object.h"
#include "platform/core/String.h"

class CDevicePainter;

// What became of an item's last load: an entry whose file failed to load is never
// written back over that file, and one that loaded is written back only when changed.
enum class LibraryLoadState : uint8_t {
  kNotLoaded,  // made in the program (or not read yet): saving writes a new file
  kLoaded,     // read from its file
  kFailed,     // its file was missing, damaged or of a newer version
};

class CLibraryItem : public CObject, public CTextFileStream {
  DECLARE_DYNAMIC(CLibraryItem)

 public:
  CLibraryItem() = default;
  ~CLibraryItem() override = default;
  CLibraryItem(const CLibraryItem&) = delete;
  CLibraryItem& operator=(const CLibraryItem&) = delete;

  // Draws the item onto the painter: 0 inside, 1 partly, 2 outside; the base draws
  // nothing and answers 0.
  virtual int16_t Draw(CDevicePainter& painter);
  // Writes the item to its file: 0 written (or nothing to write), 1 not written.
  virtual int16_t Save();
  // Reads the item from its file: 0 read, 1 not read (the item then says why).
  virtual int16_t Load();

  // The item's file path (or file name).
  void SetName(const char* name) { m_name = name != nullptr ? name : ""; }
  const CString& GetName() const { return m_name; }

  LibraryLoadState GetLoadState() const { return m_loadState; }
  void SetLoadState(LibraryLoadState state) { m_loadState = state; }
  // Set by whatever changes the item after its load (an upgrade of an old file
  // version counts); cleared by a save that wrote it.
  bool IsChanged() const { return m_changed; }
  void SetChanged(bool changed) { m_changed = changed; }
  // Whether the exit save should write this item: changed, and not read from a file
  // that failed to load (that file keeps what it holds).
  bool NeedsSave() const { return m_changed && m_loadState != LibraryLoadState::kFailed; }

 protected:
  // Reads the file whole into `bytes` and hands them to `parse` (0: read); the load
  // state follows. Whether the item was read.
  template <class Parse>
  bool LoadFile(const char* path, std::vector<uint8_t>& bytes, Parse&& parse) {
    const bool read = path[0] != 0 && ReadWholeFile(path, bytes, false) && parse(bytes) == 0;
    SetLoadState(read ? LibraryLoadState::kLoaded : LibraryLoadState::kFailed);
    return read;
  }

  CString m_name;

 private:
  LibraryLoadState m_loadState = LibraryLoadState::kNotLoaded;
  bool m_changed = false;
};
