// What the library dialogs share about their library folder: its tree and the path a
// library name takes in it.
#pragma once
#include <string>

#include "studio/ShellFolderTree.h"

// Gives the tree the filter and, when the folder exists, the folder as its only root,
// expanded; then fills it.
void FillLibraryTree(CShellFolderTree& tree, const char* folder, const char* filter);
// The file a name takes in the folder with the extension ("" when it would not fit).
std::string LibraryFilePath(const std::string& name, const char* folder, const char* ext);
