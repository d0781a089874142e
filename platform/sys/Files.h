// Files and folders: existence, create, copy, move, delete, listing with wildcards,
// the case-insensitive lookup of fixed names, and the program file's own path.
// Paths use '/'; every function here takes a '\\' in a path (as paths read from
// stored files carry it) as '/'. Failures leave the reason in GetLastError().
#pragma once
#include <cstddef>
#include <vector>

#include "platform/core/String.h"
#include "platform/core/Types.h"

// Full path of the running program file (as the system's GetModuleFileName gives
// it) in out[size]; the length written, or 0 (out empty) when it cannot be had or
// does not fit with its terminator.
DWORD GetModuleFileName(char* out, DWORD size);

bool FileExists(const char* path);    // a regular file
bool FolderExists(const char* path);  // a directory
// Creates one folder (its parent must exist); true when it exists afterwards.
bool CreateDirectory(const char* path);
// Copies a regular file, with its permissions and last-write time. With failIfExists
// an existing target is left alone and false returned. The copy is written beside
// the target and renamed over it, so a failed copy leaves the old target whole.
bool CopyFile(const char* source, const char* target, bool failIfExists);

enum : DWORD {
  MOVEFILE_REPLACE_EXISTING = 0x1,  // a file may replace an existing file
  MOVEFILE_COPY_ALLOWED = 0x2,      // a file may be copied and deleted across devices
};
// Renames a file or folder; an existing target makes it fail unless a file replaces
// a file with MOVEFILE_REPLACE_EXISTING. Folders never move across devices.
bool MoveFileEx(const char* source, const char* target, DWORD flags);
// MoveFileEx with MOVEFILE_COPY_ALLOWED: never replaces an existing target.
bool MoveFile(const char* source, const char* target);
// Deletes a file (not a folder).
bool DeleteFile(const char* path);
// Deletes an empty folder.
bool RemoveDirectory(const char* path);

// Writes `size` bytes as the whole new content of `path`: through a temporary file
// beside it, flushed and renamed over the old one, whose permissions it keeps. On
// failure the old file is untouched and no temporary file remains.
bool WriteFileAtomic(const char* path, const void* data, size_t size);

// The exact path when it exists; else the entry of the same folder whose name
// matches the last component without regard to ASCII case (the first by byte
// order when several do); else the path unchanged. Separators come back as '/'.
CString ResolvePathNoCase(const char* path);

// One entry of a folder listing.
struct FileEntry {
  CString name;  // without folder
  bool isFolder = false;  // a directory, or a link to one
};
// Entries of `folder` whose names match `pattern`, without "." and "..", sorted by
// name (bytes) so results are repeatable. '*' matches any run of characters, '?'
// one character (a double-byte character counts as one); letters match in their
// own case only, as names on Linux do; "*.*" matches every name, dot or not.
// A missing or unreadable folder gives no entries.
std::vector<FileEntry> ListFolder(const char* folder, const char* pattern = "*");
// Whether `name` matches `pattern` by the rules of ListFolder.
bool MatchFileName(const char* name, const char* pattern);
// Whether the text holds a '*' or '?'.
bool HasWildcards(const char* text);

// Converts '\\' separators to '/', leaving the second byte of a double-byte
// character alone (it may be 0x5C).
CString NormalizeSeparators(const char* path);
