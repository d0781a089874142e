// The temporary layer files of the Par folder ("TempLayer1.lts" .. "TempLayer20.lts"),
// which hold copied layers while a marker is worked on; they are deleted whenever the
// marker gets new content (a new, opened or set-up marker).
#pragma once

constexpr int kTempLayerFileCount = 20;

// The path of temporary layer file n (1..20) in `folder`; out holds 256 bytes (empty
// when the path does not fit).
void GetTempLayerFilePath(const char* folder, int n, char* out);
// Deletes the twenty files in `folder`; a missing file is no failure. Answers the
// number of files deleted.
int DeleteTempLayerFiles(const char* folder);
