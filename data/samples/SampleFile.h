// The sample generators' last step: a sample written, read back and written again,
// so that the file holds what opening it gives and opening and saving changes no byte.
#pragma once
#include <string>

#include "base/FileStream.h"
#include "formula/ParametricPattern.h"

// False when a write or the read failed.
inline bool WriteSampleFile(CParametricPattern& data, const std::string& path) {
  CParametricPattern again;
  CFileStream stream;
  return data.SaveFile(path.c_str()) == 0 && stream.Open(path.c_str(), 0) && again.Read(stream) == 0 &&
         stream.Close() && again.SaveFile(path.c_str()) == 0;
}
