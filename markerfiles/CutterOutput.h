// What the cutter output command hands the cutting-file writers: the cutting job of a
// marker layer's pieces inside the fabric width (outlines and notch marks), the file
// name with its form's extension, and the name of a plot file in the spool folder.
#pragma once
#include <cstdint>
#include <string>

#include "base/FPoint.h"

class CMarkerFile;
class CMarkerLayer;
class CShape;

namespace markerfiles {

class CCutJob;

// The cutting-file forms, as the settings file keeps them.
enum CutFileForm : int16_t { kCutTxt = 0, kCutTac = 1, kCutGgt = 2, kCutIso = 3 };

// The notch of a notch shape (type 37) as every cutting and exchange writer reads it:
// one of the record's two variants, variant B at its own base point, variant A at the
// shape's anchor point (the point the shape is placed and moved by; the record's copy
// of A's base is not kept up to date). `tip` lies `depth` along the direction from the
// base.
struct NotchReading {
  int16_t kind = 0;
  bool variantB = false;
  FPoint base, direction, tip;
  float depth = 0, width = 0;
};
// Which variant a writer takes.
enum NotchVariantRule {
  kNotchValidKind,  // B when its kind is 1 to 4, else A when its kind is 1 to 4
  kNotchOfListB,    // a piece cut along id list 2: B when it is filled in, else A
  kNotchOfListA,    // a piece cut along id list 1: A
};
// False when the rule gives no variant or the variant has no direction to cut along.
// `anchor` null: variant A at the record's own base point.
bool ReadNotchRecord(const uint8_t* record, const FPoint* anchor, NotchVariantRule rule, NotchReading* out);
bool ReadNotchShape(const CShape& shape, NotchVariantRule rule, NotchReading* out);
// The line from variant A's base (the anchor) along its full direction vector, and
// the same of variant B; false when that variant's kind is not 1 to 4.
bool NotchVariantLine(const CShape& shape, bool variantB, FPoint* from, FPoint* to);

// A notch mark of one notch shape: variant B when its kind is 1 to 4, else variant A,
// else none (false). Kinds 1 and 2 give a slit P, T (type 1), 3 a V (type 3) and 4 a
// box (type 4) of the variant's width about the line P to T. With `positionOnly`
// every kind becomes the slit P, T, which marks the place without a shape.
struct CutNotchMark {
  int type = 0;
  FPoint points[4] = {};
};
bool NotchMarkFromRecord(const uint8_t* record, const FPoint* anchor, bool positionOnly, CutNotchMark& mark);
bool NotchMarkFromShape(const CShape& shape, bool positionOnly, CutNotchMark& mark);

// How the job is gathered.
struct CutJobChoice {
  int16_t form = kCutTxt;
  int16_t outlineSource = 0;  // 0 rebuilt from the piece's elements, 1 its own outline
  int16_t notchMode = 0;      // GGT: 0 notch shapes, 1 notch positions only
  bool notchOutput = false;   // the output settings ask for notches on the cut line
};

// Appends one cut piece per placed piece inside the fabric width, in layer order; each
// keeps its own style's notch-cut flag. The number of pieces appended (0: no file is
// to be written).
int GatherCutJob(const CMarkerFile& file, const CMarkerLayer& layer, const CutJobChoice& choice, CCutJob& job);

// The chosen name with the form's extension appended unless it already ends in it
// (compared without case): ".TXT", ".tac", ".ggt", ".ISO".
std::string WithCutFileExtension(const std::string& name, int16_t form);

// The computer name of plot file names: the host name cut to 16 characters, "VEK"
// when it cannot be read or is empty.
std::string PlotComputerName();

// A plot file's path in `folder` ending in ".plt". A given name keeps only its file
// name part and is refused (empty result) when it is "." or ".."; an empty name gives
// "[Pexa-<marker title>][<computer>]<seconds>.plt", the title being the marker file's
// name without folder and last extension ("Pexa" alone for an untitled marker).
std::string PlotFilePath(const std::string& folder, const std::string& name, const char* markerPath,
                         const std::string& computer, long seconds);

}  // namespace markerfiles
