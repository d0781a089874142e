// Starting other programs: by an argument vector, never a shell line, so a path with
// spaces, quotes or semicolons stays one argument. The started program runs on its
// own; the caller never waits for it.
#pragma once
#include <string>
#include <vector>

// The first executable file named `name` in the folders of PATH; empty when none.
std::string FindOnPath(const char* name);

// Starts argv[0] (a path) with the arguments after it. 0 when it started, else the
// error number (ENOENT for a missing program, EACCES for one not executable).
int SpawnProgram(const std::vector<std::string>& argv);
