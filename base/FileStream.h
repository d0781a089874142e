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
  virtual ~CFileStream();

  bool Open(const char* path, int type);  // false (and the error box) when it fails
  bool Close();
  // Transfers exactly n bytes; the file position after them, or -1 when they
  // could not all be transferred or no file is open.
  long Read(void* buffer, long n);
  long Write(const void* data, long n);
  bool IsOpen() const { return m_file != nullptr; }
  FILE* Handle() const { return m_file; }

 private:
  FILE* m_file = nullptr;
};

class CTextFileStream {
 public:
  CTextFileStream() = default;
  CTextFileStream(const CTextFileStream&) = delete;
  CTextFileStream& operator=(const CTextFileStream&) = delete;
  virtual ~CTextFileStream();

  bool Open(const char* path, int type);
  bool Close();
  // The next line without its line end ("\n", or "\r\n"); false at the end.
  bool ReadLine(CString& line);
  bool WriteLine(const char* text);  // writes text and "\n"
  bool IsOpen() const { return m_file != nullptr; }

 private:
  FILE* m_file = nullptr;
};
