// Texts matched against a pattern with one star: "abc*" (begins with), "*xyz" (ends
// with), "ab*yz" (both, without overlapping). Double-byte (GBK) characters are never
// split: an ending that starts inside a character does not match.
#pragma once

// The pattern is cut at its first "*"; further stars are left out of what follows.
// A pattern without a star must equal the text's beginning.
bool MatchesStarPattern(const char* text, const char* pattern);
