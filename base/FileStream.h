// CFileStream and CTextFileStream: binary and text streams over a C file handle.
// Open types: 0 read, 1 write (truncate), 2 append, 3 read/write, 4 read/write (truncate).
#pragma once
#include <cstdio>

#include "platform/core/String.h"

class CFileStream {
 public:
  CFileStream() = default;
  CFileStream(const CFileStream&) = delete;
  CFileStream& operator=(const CFileStream&) = delete;
  virtual ~CFileStream();  // closes; a save not committed is discarded

  // false when it fails, with the error box unless `report` is false. Types 0 and
  // 3 open a missing fixed name by its case-insensitive match.
  bool Open(const char* path, int type, bool report = true);
  // false when nothing is open or closing fails (error box). A save stream is
  // committed: see OpenSave.
  bool Close();
  // Transfers exactly n bytes; the file position after them, or -1 when they
  // could not all be transferred or no file is open.
  long Read(void* buffer, long n);
  long Write(const void* data, long n);
  bool IsOpen() const { return m_file != nullptr; }
  FILE* Handle() const { return m_file; }

  // Saving without risk to the previous file: the writes go to a new temporary
  // file beside `path`; CommitSave (or Close) renames it over `path` when every
  // write succeeded, else removes it. DiscardSave, and destruction before a
  // commit, remove it and leave `path` as it was. These report nothing.
  bool OpenSave(const char* path);
  bool CommitSave();  // true when `path` now holds what was written
  void DiscardSave();

 private:
  void Drop();
  FILE* m_file = nullptr;
  CString m_savePath;  // target of a save stream, else empty
  CString m_tempPath;
  bool m_writeFailed = false;
};

class CTextFileStream {
 public:
  CTextFileStream() = default;
  CTextFileStream(const CTextFileStream&) = delete;
  CTextFileStream& operator=(const CTextFileStream&) = delete;
  virtual ~CTextFileStream();

  bool Open(const char* path, int type);
  bool Close();
  // The next line whole, however long, without its line end ("\n", or "\r\n");
  // false at the end.
  bool ReadLine(CString& line);
  bool WriteLine(const char* text);  // writes text and "\n"
  bool IsOpen() const { return m_file != nullptr; }

 private:
  FILE* m_file = nullptr;
};
