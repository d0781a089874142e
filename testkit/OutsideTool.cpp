// Looks a program up on PATH as execvp would.
#include "testkit/OutsideTool.h"

#include <unistd.h>

#include <cstdlib>
#include <string>

bool OutsideToolOnPath(const char* name) {
  const char* path = std::getenv("PATH");
  if (path == nullptr || name == nullptr || *name == '\0') return false;
  std::string folders(path);
  std::size_t start = 0;
  while (start <= folders.size()) {
    std::size_t end = folders.find(':', start);
    if (end == std::string::npos) end = folders.size();
    // An empty entry means the current folder, as for the shell.
    std::string folder = end > start ? folders.substr(start, end - start) : ".";
    const std::string candidate = folder + "/" + name;
    if (access(candidate.c_str(), X_OK) == 0) return true;
    start = end + 1;
  }
  return false;
}
