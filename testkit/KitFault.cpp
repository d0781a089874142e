// The test kit's fault report: a handler the test main replaces, stopping by default.
#include "testkit/KitFault.h"

#include <cstdio>
#include <cstdlib>

namespace {

[[noreturn]] void StopWith(const char* file, int line, const std::string& what) {
  std::fprintf(stderr, "%s:%d: test kit: %s\n", file, line, what.c_str());
  std::abort();
}

KitFaultHandler g_kitFaultHandler = nullptr;

}  // namespace

void SetKitFaultHandler(KitFaultHandler handler) { g_kitFaultHandler = handler; }

void KitFault(const char* file, int line, const std::string& what) {
  if (g_kitFaultHandler != nullptr)
    g_kitFaultHandler(file, line, what);
  else
    StopWith(file, line, what);
}
