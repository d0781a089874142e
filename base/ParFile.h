// Parameter files (".par"): headerless blocks of N ints, C records of S bytes and
// M shorts; the path builder, the bare file name and the system error box.
#pragma once
#include <cstdint>

// Paths built by BuildFilePath fit this buffer, terminator included.
constexpr int kPathBufferSize = 256;

// Mode 1 or -1 reads, any other mode writes; mode >= 1 puts ".par" on the name.
// Returns 0 done; 1 file missing on reading (buffers zero-filled) or not written;
// 2 on reading a file shorter than its blocks (what it holds is read, the rest of
// the buffers zero-filled). Reading takes read access only; writing goes to a
// temporary file renamed over the old one, so a failed write keeps the old file.
// A path that does not fit 256 bytes is refused (1).
int16_t ReadWriteParFile(int mode, const char* name, int32_t* ints, int16_t n,
                         void* records, int16_t recordSize, int16_t recordCount,
                         int16_t* shorts, int16_t m);

// Puts name, folder and extension (with its dot) together into out[256].
// A name holding a separator ('\\' or '/'; a colon is part of a name) is a path of
// its own; a folder not ending in one gets '/'. The extension replaces everything
// from the first '.' of the file name (an empty one only cuts). A result longer
// than 255 bytes is refused: out is left empty.
void BuildFilePath(const char* name, const char* folder, const char* ext, char* out);

// The file name of a path without folder and extension; the result lives in one
// static buffer that the next call overwrites.
const char* GetFileBaseName(const char* path);

// Shows the calling thread's last system error in a message box with the stop icon.
void ReportLastError();
