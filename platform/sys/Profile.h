// INI profile files with the Windows line rules: "[section]" headers, "key=value"
// lines, names compared without regard to ASCII case, blanks around names and
// values removed, a value in matching double or single quotes taken without them,
// ";" lines ignored, "\r\n" read like "\n". The first section of a name and the
// first key of a name in it count. A file whose exact name is missing is found
// without regard to case (Main.ini as main.ini).
#pragma once
#include "platform/core/Types.h"

// Copies the value (or `def`, trailing blanks removed, when the file, section or
// key is missing) into out[size], cut to size - 1 bytes; returns the length copied.
// Section and key must be given (listing names is not offered).
DWORD GetPrivateProfileString(const char* section, const char* key, const char* def,
                              char* out, DWORD size, const char* file);
// The value read as a decimal integer (optional sign, leading digits; 0 when there
// are none), or `def` when missing or empty.
UINT GetPrivateProfileInt(const char* section, const char* key, int def, const char* file);
// A structure stored as its bytes in hexadecimal, two upper- or lower-case digits a
// byte, followed by one more byte: the low eight bits of the sum of the bytes. TRUE
// with `size` bytes copied to out when the value holds exactly that many and its sum
// matches; FALSE (out untouched) when the key is missing or the value is damaged.
BOOL GetPrivateProfileStruct(const char* section, const char* key, void* out, UINT size, const char* file);
// Writes key=value (creating section and file); a null value deletes the key, a null
// key deletes the section; deleting what is not there succeeds and writes nothing.
// Every other line keeps its bytes and place; new lines take the file's line end.
// Writes through a temporary file renamed over the old one. Refuses (FALSE) a
// section, key or value holding a line break, which would break the file apart.
BOOL WritePrivateProfileString(const char* section, const char* key, const char* value,
                               const char* file);
