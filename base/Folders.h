// CDataFolders (g_folders): the program folder and its fifteen sub-folders, and
// the copy, move and delete operations on files and folder trees.
#pragma once

class CDataFolders {
 public:
  enum Index {
    kProgram = 0, kData, kProtoType, kCurve, kText, kImage, kOut, kSize,
    kDxf, kAama, kTiip, kHpgl, kSymbol, kLine, kPar, kPbu, kCount
  };

  // Every path empty until SetProgramFolder (the start-up calls it).
  CDataFolders();
  // The same tree below an explicit program folder (tests, tools).
  explicit CDataFolders(const char* programFolder);
  virtual ~CDataFolders() = default;

  // Rebuilds every path below `programFolder` (no trailing separator needed) and
  // creates the missing folders. A folder that is empty or too long for the longest
  // sub-folder path to fit 256 bytes is refused: false, every path empty.
  bool SetProgramFolder(const char* programFolder);
  const char* Path(int index) const { return m_paths[index]; }

  // Paths without a trailing separator: the program folder, then its sub-folders.
  char m_paths[kCount][256];
};

extern CDataFolders g_folders;

// The running program's folder with its trailing '/'; out holds >= 260 bytes
// (empty when the program's path cannot be had).
void GetProgramFolder(char* out);

// The shell-like operations take a specification whose last component may hold
// '*' and '?', and paths of at most 258 bytes; a longer one is refused. A pattern
// that matches nothing succeeds, a plain name that is missing fails. Deleted files
// are gone for good: there is no recycle bin to undo from. 1 done, 0 failed.
// Deletes the named files and folders (folders with everything in them).
int DeleteFiles(const char* spec);
// Copies the named files and folders (folders whole) into `targetFolder`, created
// when missing. An existing file is replaced only when the user answers Yes.
int CopyFiles(const char* sourceSpec, const char* targetFolder);
// As CopyFiles, moving: a file the user keeps in the target stays in the source.
int MoveFiles(const char* sourceSpec, const char* targetFolder);

// Copies every file of `source` into `target`, sub-folders recursively. Refused
// (false) when the two are the same folder (also in another letter case), when
// `target` lies inside `source`, or when either is not an existing folder. With
// `overwrite` existing files are replaced; without it the user is asked for each.
// True when everything was copied or skipped by the user's answer; false when a
// copy failed (a failed file stops the walk, a failed sub-folder does not).
bool CopyFolderTree(const char* source, const char* target, bool overwrite);
