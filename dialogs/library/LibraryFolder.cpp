// The library folder's tree and paths; see LibraryFolder.h.
#include "dialogs/library/LibraryFolder.h"

#include <filesystem>
#include <system_error>

#include "base/ParFile.h"

void FillLibraryTree(CShellFolderTree& tree, const char* folder, const char* filter) {
  tree.AddFilter(filter);
  std::error_code ec;
  if (std::filesystem::is_directory(folder, ec)) tree.AddRoot(folder, 1);
  tree.Fill();
}

std::string LibraryFilePath(const std::string& name, const char* folder, const char* ext) {
  char path[kPathBufferSize] = {};
  BuildFilePath(name.c_str(), folder, ext, path);
  return path;
}
