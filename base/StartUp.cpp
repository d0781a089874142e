#include "base/StartUp.h"

#include "base/CommandTable.h"
#include "base/Folders.h"
#include "base/SysAttr.h"
#include "base/TextTable.h"

namespace {
bool g_started = false;
}  // namespace

bool VkStartUp(const char* programDir) {
  // Every file below is found through the folders, so they come first.
  if (!g_folders.SetProgramFolder(programDir)) return false;
  g_textTable.Reload();
  g_sysAttr.Load();
  // The filter and the drawing state read what the block holds.
  g_elementFilter.TakeMasks();
  g_drawState.TakeFromBlock();
  g_commandTable.Load();
  g_started = true;
  return true;
}

void VkShutDown() {
  if (!g_started) return;
  g_started = false;
  g_elementFilter.PutMasks();
  g_sysAttr.Save();
}
