// A marker made in code, shared by the marker file's tests, its fuzz seed writer and
// its benchmark: two styles of three sizes with their style pieces and set lists,
// placed pieces on two beds, a family of cut parts, length marks, polylines,
// placement rules and texts.
#pragma once

class CMarkerFile;

// Resets `file` to 50 layers of 120 x 1000 cm and fills it:
// - header texts, label height 4.5, last serial number;
// - style 1 "Shirt01" (pattern path "C:\styles\Shirt01.pac") and style 2 "Skirt02",
//   each of sizes S, M, L; in layer 1 style 1 has two sets of S (the second
//   reversed) and one of L, style 2 one set of M;
// - style pieces 1 and 2 of every size, each with a line and a polyline shape, an
//   outline, a name, a grid point and a shrinkage for layer 1; style 2 also has the
//   parts of a cut, ids 7 and 8 (of piece 1) and 11 and 12 (of part 7);
// - in layer 1 ("Denim", in use, two beds used): placed pieces of style 1 on both
//   beds and one beside them (bed 0), the cut family of style 2 (the cut piece, its
//   parts 7 and 8, part 7's parts 11 and 12; the leaves and part 8 placed), two
//   length marks, two polylines, placement rules of both families, a number list;
//   layer 2 ("Lining") has a fabric shrinkage and a note.
// `extraPlaced` further pieces of style 1 are placed along layer 1's first bed.
void BuildSampleMarker(CMarkerFile& file, int extraPlaced = 0);
