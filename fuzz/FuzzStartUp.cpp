/*
 * Keeps the folder in one static pointer that later calls reuse. The exit handler shuts the
 * library down before deleting the folder it runs on.
 */
#include "fuzz/FuzzStartUp.h"

#include <cstdlib>

#include "base/StartUp.h"
#include "testkit/TempProgramFolder.h"

namespace {

TempProgramFolder* g_fuzzFolder = nullptr;

void EndFuzzProgramFolder() {
  VkShutDown();
  delete g_fuzzFolder;
  g_fuzzFolder = nullptr;
}

}  // namespace

const char* StartFuzzProgramFolder() {
  if (g_fuzzFolder == nullptr) {
    g_fuzzFolder = new TempProgramFolder();
    if (!g_fuzzFolder->Ok() || !VkStartUp(g_fuzzFolder->Path().c_str())) return "";
    std::atexit(EndFuzzProgramFolder);
  }
  return g_fuzzFolder->Path().c_str();
}
