// Reading a pattern file for a preview or its style information, quietly: no error
// box, no question about a damaged file (a preview redraws often; a bad file is shown
// as nothing, never as a message on every paint).
#pragma once

class CParametricPattern;

// The pattern of `path` into `pattern` (emptied first), its construction steps
// skipped when asked; false when the file cannot be read or is damaged.
bool ReadPatternQuietly(const char* path, CParametricPattern* pattern, bool skipHistory);
