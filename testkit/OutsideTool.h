// OutsideTool: whether a program that a test checks our output with (Xvfb, hp2xx,
// LibreCAD, ...) can be started, found as the shell would find it on PATH.
#pragma once

// True when `name` is an executable file in one of PATH's folders.
bool OutsideToolOnPath(const char* name);

// In a test body: skip the test, naming the tool, when it is missing. The test binary's
// main then reports the run as skipped to CTest, never as passed.
#define VK_SKIP_WITHOUT_TOOL(name) \
  if (!OutsideToolOnPath(name)) GTEST_SKIP() << (name) << " is not on PATH"
