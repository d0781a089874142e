// INI profile files with the Windows line rules: "[section]" headers, "key=value"
// lines, names compared without regard to ASCII case, blanks around names and
// values removed, a value in double quotes taken without them, ";" lines ignored.
#pragma once
#include "platform/core/Types.h"

// Copies the value (or `def` when missing) into out[size]; returns the length copied.
DWORD GetPrivateProfileString(const char* section, const char* key, const char* def,
                              char* out, DWORD size, const char* file);
// The value read as a decimal integer (leading digits), or `def` when missing.
UINT GetPrivateProfileInt(const char* section, const char* key, int def, const char* file);
// Writes key=value (creating section and file); a null value deletes the key, a null
// key deletes the section. Writes through a temporary file renamed over the old one.
BOOL WritePrivateProfileString(const char* section, const char* key, const char* value,
                               const char* file);
