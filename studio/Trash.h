// Deleting to the desktop's trash as the freedesktop trash layout has it: the file or
// folder goes to <trash>/files/<name> and <trash>/info/<name>.trashinfo records its
// original path and the deletion time, so a file manager can put it back. The trash
// is $XDG_DATA_HOME/Trash, else ~/.local/share/Trash.
#pragma once
#include <string>

// The trash folder in use (not created).
std::string TrashFolder();
// Moves a file or folder to the trash; false (nothing moved, no info left behind)
// when it is missing or cannot be moved. `trashName`, when given, gets the name it
// has in the trash; `why`, on a failure, the reason in words.
bool MoveToTrash(const char* path, std::string* trashName = nullptr, std::string* why = nullptr);
// The path as the info file's Path= value: absolute, with the bytes outside the
// unreserved set written as %XX.
std::string TrashInfoPath(const std::string& absolute);
