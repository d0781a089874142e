// The old marker conversion: the records of a ".mrk" file or of a ".mk1"/".mk2" pair
// turned into the marker: layers, styles with their set lists, style pieces with their
// elements made shapes, the placed pieces laid where the old marker had them, and the
// halves of split pieces made pairs with style pieces of their own.
#pragma once
#include <memory>
#include <span>
#include <string>

#include "markerfiles/OldMarkerRecords.h"

class CIntArray;
class CMarkerFile;
class CMk1Converter;
class CMrkFile;
class CPlacedPiece;
class CShapeGroup;
class CStylePiece;

// What a conversion could not take over; a marker saved after it has lost these.
struct COldMarkerReport {
  int piecesWithoutStyle = 0;       // no marker style, style piece or old style piece
  int piecesWithoutLayer = 0;       // a layer number the marker has no layer for
  int halvesWithoutPartner = 0;     // a split half whose other half is missing
  int halvesWithoutWhole = 0;       // no whole piece waiting off the fabric
  int halvesWithoutStylePiece = 0;  // the old style lacks a half's style piece
  int Dropped() const {
    return piecesWithoutStyle + piecesWithoutLayer + halvesWithoutPartner + halvesWithoutWhole +
           halvesWithoutStylePiece;
  }
  // One line per reason with its count; empty when nothing was dropped.
  std::string Describe() const;
};

// Fill an emptied marker (CMarkerFile::Reset; the ".mk1" path also makes its ten
// layers first) from the records. The marker's serial and style-piece id counters
// keep the values the conversion leaves.
COldMarkerReport ConvertOldMarker(const CMrkFile& file, CMarkerFile& marker);
COldMarkerReport ConvertOldMarkerMk1(const CMk1Converter& file, CMarkerFile& marker);

// The shapes of an old style piece's elements added to `target` (texts, notches and
// the piece attributes rebuilt; the grain line kept as the attribute shape's
// geometry). With lists, the 1-based indexes of outline shapes ('M') and inner
// outline shapes ('c') are appended to them.
void ConvertOldElements(const CMkStylePiece& old, CShapeGroup& target, CIntArray* outlineList, CIntArray* innerList);

// A marker style piece from an old one (key, name, used flag, the ten layers' counts,
// quotas, placed counts, region boxes and matching points, outline, shapes); with
// idLists the chained outline lists become id lists 1 and 2.
std::unique_ptr<CStylePiece> ConvertOldStylePiece(const CMkStylePiece& old, bool rotated, bool idLists);

// Builds the placed piece's shapes from the old style piece and lays them where the
// piece lies: mode 0 by its grain line (whole pieces, transform set here), mode 1 by
// the transform set before (halves).
void PlacePieceShapes(int mode, CPlacedPiece& piece, const CMkStylePiece& old, const CMarkerFile& marker);
