// CFileStream and CTextFileStream: binary and text streams over files.
// Open types: 0 read, 1 write (truncate), 2 append, 3 read/write, 4 read/write (truncate).
// Type 0 maps a regular file read-only at the open (a pipe, an empty file or one
// that cannot be mapped is read whole into memory instead) and parses from that
// span; a save stream (OpenSave) builds the bytes in memory and writes them at the
// commit.
#pragma once
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <vector>

#include "base/ByteSpan.h"
#include "platform/core/String.h"

// Record versions a stream's header declared, in force for the rest of that one
// read. 0 is "not declared": each record kind then reads in its starting form.
struct CStreamVersions {
  int geometry = 0;
  int shape = 0;
  int element = 0;
  int layer = 0;
  int layerPiece = 0;
  int pieceElement = 0;
  int shapeGroup = 0;
};

class CFileStream {
 public:
  CFileStream() = default;
  CFileStream(const CFileStream&) = delete;
  CFileStream& operator=(const CFileStream&) = delete;
  virtual ~CFileStream();  // closes; a save not committed is discarded

  // false when it fails, with the error box unless `report` is false. Types 0 and
  // 3 open a missing fixed name by its case-insensitive match.
  bool Open(const char* path, int type, bool report = true);
  // A read stream over a copy of `size` bytes in memory (as type 0 over a file).
  bool OpenBytes(const void* data, size_t size);
  // A write stream into memory only, for building bytes without a file: what was
  // written is Writer()->Bytes(). It has nothing to commit (CommitSave is false).
  bool OpenMemory();
  // false when nothing is open or closing fails (error box). A save stream is
  // committed: see OpenSave.
  bool Close();
  // Transfers exactly n bytes; the position after them, or -1 when they could not
  // all be transferred or no file is open.
  long Read(void* buffer, long n);
  long Write(const void* data, long n);
  // Reads up to n bytes; how many were read (fewer at the end).
  size_t ReadUpTo(void* buffer, size_t n);
  bool IsOpen() const { return m_file != nullptr || m_reading || m_saving; }
  // The C handle of types 1 to 4; null for a read or save stream, which hold their
  // bytes in memory.
  FILE* Handle() const { return m_file; }

  // The parser of a read stream (type 0 or OpenBytes), over the whole file; null
  // otherwise. Its error is the stream's last read error.
  CByteReader* Reader() { return m_reading ? &m_reader : nullptr; }
  const CReadError& LastReadError() const { return m_reader.Error(); }
  // False when the mapped file of this read stream was cut short by another program
  // while it was read: what was parsed is not the file, and the reader's error now
  // says damaged. A whole-file reader asks this after its last field. True for
  // every other stream.
  bool ReadIntact();
  // The whole bytes of a read stream, handed over to a parser of its own; the
  // stream is closed after. Empty when no read stream is open. A mapped file is
  // read again from its start, as it is now.
  std::vector<uint8_t> TakeBytes();
  // The bytes of a save stream so far; null otherwise.
  CByteWriter* Writer() { return m_saving ? &m_out : nullptr; }
  // Bytes left to read: the span's remaining count, or for types 3 and 4 the file's
  // size after the position; -1 when nothing is open for reading.
  long BytesRemaining() const;

  // The record versions of this read, set by the header readers and handed down.
  CStreamVersions& Versions() { return m_versions; }
  const CStreamVersions& Versions() const { return m_versions; }

  // Saving without risk to the previous file: the bytes are built in memory;
  // CommitSave (or Close) writes them in one go to a new temporary file beside
  // `path`, flushes it to disk and renames it over `path`. DiscardSave, and
  // destruction before a commit, leave `path` as it was. These report nothing.
  // Temporaries that earlier saves of `path` left behind (a process killed
  // midway) are removed when their process no longer runs.
  bool OpenSave(const char* path);
  // For a large save built in pieces, or one whose bytes the caller holds: `n`
  // bytes of the caller's own go to the temporary file now, after whatever the
  // stream holds in memory, without a copy. The previous file stays as it was until
  // the commit. False when the bytes could not be written; the commit then fails
  // too.
  bool WriteThrough(const void* data, size_t n);
  // The flush step of a save, apart from its rename: what the stream holds goes to
  // the temporary file and the file is flushed to disk; `path` is still the previous
  // file. False when the bytes could not be written or flushed (the commit then
  // fails too). Bytes written after it are flushed by the commit.
  bool FlushSave();
  bool CommitSave();  // true when `path` now holds what was written
  void DiscardSave();
  // Commits n saves as one: every temporary is written and flushed before any name
  // changes (their writing to disk starts together, so one flush of the disk serves
  // them), then each is renamed over its path in turn. A failure at any step leaves
  // every path with its previous file (a file already replaced is put back, a new
  // one removed) and discards every save; *failed (when given) then receives the
  // index of the save that failed. True when every path holds what was written.
  // The saves are closed either way.
  static bool CommitSaves(CFileStream* const* saves, size_t n, size_t* failed = nullptr);

 private:
  void Drop();
  bool MapFile(int fd, size_t size);  // false, and nothing changed, when it cannot be
  FILE* m_file = nullptr;
  bool m_reading = false;
  bool m_saving = false;
  std::vector<uint8_t> m_bytes;  // a read stream's whole file, when not mapped
  const uint8_t* m_mapped = nullptr;  // a read stream's file mapped read-only, or null
  size_t m_mappedSize = 0;
  int m_mappedSlot = -1;  // its entry in the table of live mappings
  int m_mappedFd = -1;    // its file, kept open while mapped
  CByteReader m_reader;
  CByteWriter m_out;             // a save stream's bytes
  CStreamVersions m_versions;
  CString m_savePath;  // target of a save stream, else empty
  CString m_tempPath;
  int m_tempFd = -1;
  size_t m_writtenThrough = 0;  // bytes of a save already in its temporary file
  bool m_memoryOnly = false;
  bool m_writeFailed = false;
  bool m_flushed = false;  // the temporary is on disk as far as written
};

// Removes the temporaries `<path>.~<pid>-<n>` whose process no longer runs; the
// number removed.
int RemoveStaleSaveTemporaries(const char* path);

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
