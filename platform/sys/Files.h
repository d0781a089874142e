// Files and folders: existence, create, copy, move, delete (with wildcards), listing,
// the case-insensitive lookup of fixed names, and the program file's own path.
// Paths use '/'; a '\\' in a path read from a stored file is taken as '/'.
#pragma once
#include <vector>

#include "platform/core/String.h"
#include "platform/core/Types.h"

// Full path of the running program file (as the system's GetModuleFileName gives
// it); 0 when it cannot be had, else the length written (out holds `size` bytes).
DWORD GetModuleFileName(char* out, DWORD size);

bool FileExists(const char* path);    // a regular file
bool FolderExists(const char* path);  // a directory
// Creates one folder; true when it exists afterwards.
bool CreateDirectory(const char* path);
// Copies a file; with failIfExists an existing target is left alone and false returned.
bool CopyFile(const char* source, const char* target, bool failIfExists);
bool MoveFile(const char* source, const char* target);
bool DeleteFile(const char* path);

// The exact path when it exists; else the entry of the same folder whose name
// matches the last component without regard to ASCII case; else the path unchanged.
CString ResolvePathNoCase(const char* path);

// One entry of a folder listing.
struct FileEntry {
  CString name;  // without folder
  bool isFolder = false;
};
// Entries of `folder` whose names match `pattern` ('*' and '?', no case folding
// on Linux), without "." and ".."; sorted by name so results are repeatable.
std::vector<FileEntry> ListFolder(const char* folder, const char* pattern = "*");

// Converts '\\' separators to '/'.
CString NormalizeSeparators(const char* path);
