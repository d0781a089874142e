// What the feedback tests share: a sample pattern of the program folder read into a
// pattern, a view of all of it, and a command that pulls a band from a picked point.
#pragma once
#include <string>
#include <vector>

#include "base/FileStream.h"
#include "draw/DevicePainter.h"
#include "formula/ParametricPattern.h"
#include "testkit/CommandFileBytes.h"

// Data/<name> of the built program folder into `pattern`; false when it cannot be read.
inline bool ReadSample(const char* name, CParametricPattern& pattern) {
  CFileStream stream;
  const std::string path = std::string(VK_TEST_PROGRAM_DIR) + "/Data/" + name;
  if (!stream.Open(path.c_str(), 0)) return false;
  const bool read = pattern.Read(stream) == 0;
  stream.Close();
  return read;
}

// A 400 x 300 view of world (-5, -5) to (95, 70): every size of a sample.
inline void ShowWholeSample(CDevicePainter& painter) {
  const DeviceRect d{0, 0, 400, 300};
  const WorldRect w{-5, -5, 95, 70};
  painter.SetMapping(0, &d, &w);
}

// The first point is taken, the U step starts a line band at it, the second point
// step follows the cursor with it, snapping as `secondMode` says.
inline std::vector<CommandFileBytes::Step> BandSteps(int16_t secondMode = 1) {
  CommandFileBytes::Step first;
  first.letter = 'P';
  first.mode = 1;
  first.next = 2;
  CommandFileBytes::Step band;
  band.letter = 'U';
  band.count = 3;  // the line from the first point
  band.next = 3;
  CommandFileBytes::Step second = first;
  second.mode = secondMode;
  second.next = 4;
  return {first, band, second};
}
