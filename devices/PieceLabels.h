// Piece labels and piece colours of placed pieces: the one-line label that the marker
// views and the plot output show on each piece, the colour each piece is drawn in,
// the drawing request every marker drawing routine takes, and the readers of the two
// parameter files ("$$PexaPartColor", "$$PexaPartName") the marker program writes.
// Colours are 32-bit values 0x00BBGGRR; world coordinates in centimetres, degrees.
#pragma once
#include <cstddef>
#include <cstdint>

#include "base/FPoint.h"
#include "base/RecordLayout.h"

class CBoundBox;
class CElementPainter;
class CMarkerFile;
class CPlacedPiece;

// The drawing request of the marker drawing routines, passed by value.
struct PieceDrawParams {
  CElementPainter* painter = nullptr;
  int16_t regionOutline = 0;       // 1: the simple form also draws the second outline
  int16_t entityForm = 0;          // nonzero: pieces drawn from their elements
  int16_t colorBasis = 0;          // 1 style number, 2 size number, 3 set counted through the sizes
  int16_t fillWithPieceColor = 0;  // 1: the piece colour fills; 0: it draws the outline
  int16_t scheme = 0;              // 1 dark on light, 2 light on dark
  int16_t showGridPoints = 0;
  int16_t style = 0;
};

// The piece colour file: 50 colour entries, of which the first 16 are piece colours.
constexpr int kPieceColorEntries = 50;
constexpr int kPieceColors = 16;
// The label item file: six flags, 1 = shown.
constexpr int kLabelItems = 6;
enum LabelItem { kItemStyleNumber = 0, kItemPieceName, kItemSizeName, kItemSide, kItemSetNumber, kItemStyleName };

// The colours of the piece colour file's bytes into colors[16]; present[k] says
// whether entry k was in the file (a file shorter than its 200 bytes lacks the
// entries past its end, which then give the scheme's default colours).
void ParsePieceColorFile(const uint8_t* data, size_t size, uint32_t colors[kPieceColors],
                         bool present[kPieceColors]);
// The label item flags of the file's bytes into flags[6]; a flag past the end of a
// short file is shown (1), as every flag is when there is no file.
void ParseLabelItemFile(const uint8_t* data, size_t size, int16_t flags[kLabelItems]);

// One drawing pass over the placed pieces: while a pass is open on this thread, the
// piece colour and label item files are each read once, at their first use, and the
// pieces drawn in it take what was read then; without one they are read afresh on
// every call. Passes nest: the outermost one keeps the bytes, and a file changed
// between two passes shows at the next. Open one around every full drawing of a view.
class CPieceLabelPass {
 public:
  CPieceLabelPass();
  ~CPieceLabelPass();
  CPieceLabelPass(const CPieceLabelPass&) = delete;
  CPieceLabelPass& operator=(const CPieceLabelPass&) = delete;
};

// Scheme 1: 0x000000 (outline) and 0xFFFFFF (contrast); scheme 2 the reverse; any
// other scheme leaves *color unchanged.
void GetOutlineColor(const PieceDrawParams& params, uint32_t* color);
void GetContrastColor(const PieceDrawParams& params, uint32_t* color);
// The fill and line colour of the piece by the request's colour basis, from the piece
// colour file read afresh; writes nothing when the piece's style or the current layer
// cannot be found.
void GetPieceColors(const PieceDrawParams& params, const CMarkerFile& file, const CPlacedPiece& piece,
                    uint32_t* fillColor, uint32_t* lineColor);

// Fills the 288-byte text record with the piece's label, as the label item file says
// (text cut to 255 characters, centred, height the marker file's label height); 0, or
// 1 when the piece has no label (no style, style piece or a style number below 1).
int16_t BuildPieceLabel(const CMarkerFile& file, const CPlacedPiece& piece, uint8_t record[TextRec::kSize]);
// The label's angle: the piece's turn, negated when it is mirrored exactly once.
float PieceLabelAngle(const CPlacedPiece& piece);
// Where the label (its record's text, height and angle filled) stands: beside the
// grain line's middle, moved along the line's normal to the side the text's top faces
// until the text's box clears the line by a quarter height; the grain line's middle
// when the line has no direction or the text no box.
// 1 without a grain line, else 0.
int PieceLabelAnchor(const CPlacedPiece& piece, const uint8_t record[TextRec::kSize], FPoint* anchor);
// Draws the label beside the grain line, turned with the piece, in a colour code.
void DrawPieceLabel(CElementPainter& painter, const CMarkerFile& file, const CPlacedPiece& piece,
                    int16_t colorCode);
// The world box of the label as DrawPieceLabel draws it; empty without a label. 0.
int GetPieceLabelBox(const CMarkerFile& file, const CPlacedPiece& piece, CBoundBox* box);
