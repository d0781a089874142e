// The user's context menu file, which the customise sheet's context page writes and
// the module views read on every right click.
#pragma once
#include <cstdint>
#include <vector>

#include "platform/core/String.h"

// One entry of the user's context menu file.
struct ContextMenuEntry {
  int32_t id = 0;  // -1 a separator
  CString text;
};

// The context menu file ("$$14506.par" in the Par folder): a 32-bit count, then per
// entry a 32-bit command id and a 260-byte text. The count is bounded by the entries
// the file holds and by kContextMenuLimit. -1 when the file cannot be opened, else
// the entries read (none for a count of 0 or less, or a file too short for one).
// `damaged`, when given, is set for a file whose count names more entries than its
// bytes or the limit hold (the entries it does hold are still read).
inline constexpr int kContextMenuTextBytes = 260;
inline constexpr int kContextMenuLimit = 1024;
int ReadContextMenuFile(const char* path, std::vector<ContextMenuEntry>* entries, bool* damaged = nullptr,
                        int limit = kContextMenuLimit);
// Its path in the program folder's Par folder ("$$14506", or another file's name).
CString ContextMenuFilePath(const char* name = "$$14506");
