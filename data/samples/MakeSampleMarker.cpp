// Builds the sample marker from the sample patterns of a Data folder:
//   MakeSampleMarker <Data folder> <Par folder>
// writes <Data folder>/Samples.pxm and, when the Par folder has no carry-over marker
// yet, lays the same marker there as "sys$data.tem" with "$$Pexafilename" naming the
// sample, so that the marker program's first start opens it.
#include <cstdio>
#include <cstring>
#include <string>

#include <sys/stat.h>

#include "base/ParFile.h"
#include "data/samples/SampleMarker.h"
#include "marker/MarkerFile.h"

int main(int argc, char** argv) {
  if (argc != 3) {
    fprintf(stderr, "usage: MakeSampleMarker <Data folder> <Par folder>\n");
    return 2;
  }
  const std::string data = argv[1], par = argv[2];
  CMarkerFile marker;
  std::string error;
  if (!BuildSampleMarkerFromPatterns(data, marker, &error)) {
    fprintf(stderr, "MakeSampleMarker: %s\n", error.c_str());
    return 1;
  }
  const std::string sample = data + "/Samples.pxm";
  if (marker.SaveFile(sample.c_str()) != 0) {
    fprintf(stderr, "MakeSampleMarker: cannot write %s\n", sample.c_str());
    return 1;
  }
  const std::string carryOver = par + "/sys$data.tem";
  struct stat st {};
  if (stat(carryOver.c_str(), &st) != 0) {
    if (marker.SaveFile(carryOver.c_str()) != 0) {
      fprintf(stderr, "MakeSampleMarker: cannot write %s\n", carryOver.c_str());
      return 1;
    }
    char record[256] = {};
    strncpy(record, sample.c_str(), sizeof record - 1);
    ReadWriteParFile(2, (par + "/$$Pexafilename").c_str(), nullptr, 0, record, sizeof record, 1, nullptr, 0);
  }
  return 0;
}
