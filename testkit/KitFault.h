// KitFault: how the test kit reports a sample it could not build. Test binaries make
// it a failure of the running test (TestMain.cpp); fuzz and bench programs stop.
#pragma once
#include <string>

using KitFaultHandler = void (*)(const char* file, int line, const std::string& what);

// Replaces the handler; nullptr puts back the default (message on stderr, abort).
void SetKitFaultHandler(KitFaultHandler handler);
void KitFault(const char* file, int line, const std::string& what);

// Reports `what` when `condition` does not hold, and goes on.
#define KIT_CHECK(condition, what) \
  ((condition) ? static_cast<void>(0) : KitFault(__FILE__, __LINE__, (what)))
