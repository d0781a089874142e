// CDataFolders (g_folders): the program folder and its fifteen sub-folders, and
// the copy, move and delete operations on files and folder trees.
#pragma once

class CDataFolders {
 public:
  enum Index {
    kProgram = 0, kData, kProtoType, kCurve, kText, kImage, kOut, kSize,
    kDxf, kAama, kTiip, kHpgl, kSymbol, kLine, kPar, kPbu, kCount
  };

  // The folder of the running program, creating the missing sub-folders.
  CDataFolders();
  // The same tree below an explicit program folder (tests, tools).
  explicit CDataFolders(const char* programFolder);
  virtual ~CDataFolders() = default;

  // Rebuilds every path below `programFolder` and creates the missing folders.
  void SetProgramFolder(const char* programFolder);
  const char* Path(int index) const { return m_paths[index]; }

  char m_paths[kCount][256];
};

extern CDataFolders g_folders;

// The running program's folder with its trailing separator; out holds >= 260 bytes.
void GetProgramFolder(char* out);
// 1 done, 0 failed. Specifications may carry wildcards in their last component.
int DeleteFiles(const char* spec);
int CopyFiles(const char* sourceSpec, const char* targetFolder);
int MoveFiles(const char* sourceSpec, const char* targetFolder);
bool CopyFolderTree(const char* source, const char* target, bool overwrite);
