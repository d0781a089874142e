// Pattern handles: a tagged point of the geometry engine keeps the pattern it
// names in a 32-bit field, so it holds a handle that this registry turns back into
// the container. Handle 0 names no pattern.
#pragma once
#include <cstdint>

class CPatternData;

int32_t GetPatternHandle(CPatternData* pattern);  // registers on first use
CPatternData* PatternFromHandle(int32_t handle);  // null when unknown or forgotten
// A container forgets its handle when it is destroyed: tagged points that still
// name it then expand as missing elements instead of reaching freed memory.
void ForgetPatternHandle(CPatternData* pattern);
