/*
 * Chooses the colours of a placed piece and builds, places, draws and measures its text label.
 * Colours and label item flags come from two parameter files; while a label pass is open on the
 * thread, their contents are kept in a thread-local record and read at most once, otherwise each
 * request reads them again. Drawing and measuring share one preparation step, which builds the
 * text, then sets its angle, then shifts its anchor off the grain line, so the measured box
 * belongs to the label that is drawn.
 */
#include "devices/PieceLabels.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "base/BoundBox.h"
#include "base/ByteSpan.h"
#include "base/ElementGeom.h"
#include "base/ElementKinds.h"
#include "base/FileBytes.h"
#include "base/Folders.h"
#include "base/ParFile.h"
#include "pattern/ElementPainter.h"
#include "marker/MarkerFile.h"
#include "marker/MarkerStyle.h"
#include "marker/PlacedPiece.h"
#include "marker/StylePiece.h"
#include "pattern/Shape.h"

namespace {

constexpr uint32_t kBlack = 0x000000;
constexpr uint32_t kWhite = 0xFFFFFF;

constexpr const char* kColorFile = "$$PexaPartColor";
constexpr const char* kLabelFile = "$$PexaPartName";

// The bytes of a parameter file of the Par folder; empty when it cannot be read.
std::vector<uint8_t> ReadParBytes(const char* name) {
  char path[kPathBufferSize];
  BuildFilePath(name, g_folders.Path(CDataFolders::kPar), ".par", path);
  std::vector<uint8_t> bytes;
  // A file that can't be read and an empty one look the same to the callers: no bytes.
  if (path[0] == '\0' || !ReadWholeFile(path, bytes, false)) bytes.clear();
  return bytes;
}

// What the open drawing pass of this thread has read of the two files.
struct PassFiles {
  // Counts the passes open on this thread, so that they may be nested; the kept data counts only
  // while it is above zero.
  int depth = 0;
  bool haveColors = false;
  bool haveLabels = false;
  bool colorsRead = false;  // the colour file read without error (and not empty)
  uint32_t colors[kPieceColors] = {};
  bool present[kPieceColors] = {};
  int16_t show[kLabelItems] = {};
};

// One record per thread needs no locking, but a pass must begin and end on the same thread.
thread_local PassFiles t_pass;

// The piece colours: from the pass when one is open, else from the file read now.
// False when the file cannot be read.
bool PieceColorTable(const uint32_t** colors, const bool** present, uint32_t ownColors[kPieceColors],
                     bool ownPresent[kPieceColors]) {
  PassFiles& pass = t_pass;
  if (pass.depth > 0 && pass.haveColors) {
    *colors = pass.colors;
    *present = pass.present;
    // A failed read is remembered too, so a missing colour file is tried once per pass and not for
    // every piece.
    return pass.colorsRead;
  }
  const std::vector<uint8_t> bytes = ReadParBytes(kColorFile);
  uint32_t* c = pass.depth > 0 ? pass.colors : ownColors;
  bool* p = pass.depth > 0 ? pass.present : ownPresent;
  const bool read = !bytes.empty();
  // After a failed read the arrays aren't filled, so the caller may look at them only when the
  // answer is true.
  if (read) ParsePieceColorFile(bytes.data(), bytes.size(), c, p);
  if (pass.depth > 0) {
    pass.haveColors = true;
    pass.colorsRead = read;
  }
  *colors = c;
  *present = p;
  return read;
}

// The six label item flags, from the pass when one is open, else from the file.
void LabelItems(int16_t show[kLabelItems]) {
  PassFiles& pass = t_pass;
  if (pass.depth > 0 && pass.haveLabels) {
    std::memcpy(show, pass.show, sizeof pass.show);
    return;
  }
  const std::vector<uint8_t> bytes = ReadParBytes(kLabelFile);
  // With no bytes every flag becomes 1, so a missing file shows all label items.
  ParseLabelItemFile(bytes.data(), bytes.size(), show);
  if (pass.depth > 0) {
    std::memcpy(pass.show, show, sizeof pass.show);
    pass.haveLabels = true;
  }
}

// The colour index by the request's basis; -1 when there is none.
int ColorIndex(const PieceDrawParams& params, const CMarkerStyle& style, int32_t layer, const CPlacedPiece& piece) {
  const int32_t n = piece.GetStyleNumber();
  const int32_t s = piece.GetSizeNumber();
  switch (params.colorBasis) {
    case 1:
      // Style numbers start at 1 and the colours repeat: style 1 and style kPieceColors + 1 both
      // take index 0.
      return n > 0 ? (n - 1) % kPieceColors : -1;
    case 2:
      return n > 0 ? (s - 1) % kPieceColors : -1;
    case 3: {
      // Numbers the sets through all sizes: the piece's set number plus the set counts of the
      // sizes before its own. With 2 and 3 sets in sizes 1 and 2, set 1 of size 3 is number 6 and
      // takes index 5 % kPieceColors.
      int64_t t = piece.GetSetNumber();
      for (int i = 1; i < s; ++i) t += style.GetSetCount(layer, i);
      return t > 0 ? static_cast<int>((t - 1) % kPieceColors) : -1;
    }
    default:
      return -1;
  }
}

// "text" joined by "-" to the item; an empty text takes the item alone.
void AppendItem(std::string& text, const std::string& item) {
  if (text.empty()) {
    text = item;
  } else {
    text += '-';
    text += item;
  }
}

}  // namespace

CPieceLabelPass::CPieceLabelPass() { ++t_pass.depth; }

CPieceLabelPass::~CPieceLabelPass() {
  // Only the end of the outermost pass drops the kept data; the next pass then reads the files
  // afresh and sees changes made in between.
  if (--t_pass.depth == 0) t_pass = PassFiles{};
}

// Any scheme other than 1 or 2 leaves the colour as the caller set it, so it needs a value
// beforehand. The same holds for the contrast colour.
void GetOutlineColor(const PieceDrawParams& params, uint32_t* color) {
  if (params.scheme == 1) *color = kBlack;
  if (params.scheme == 2) *color = kWhite;
}

void GetContrastColor(const PieceDrawParams& params, uint32_t* color) {
  if (params.scheme == 1) *color = kWhite;
  if (params.scheme == 2) *color = kBlack;
}

// Both colours are in-out: they keep the caller's values when the style is unknown or the layer
// number is out of range. With fillWithPieceColor 0 only the line colour can change; with 1 the
// line takes the outline colour and the fill the piece colour; other values change nothing.
void GetPieceColors(const PieceDrawParams& params, const CMarkerFile& file, const CPlacedPiece& piece,
                    uint32_t* fillColor, uint32_t* lineColor) {
  const CMarkerStyle* style = file.FindStyle(piece.GetStyleNumber());
  if (style == nullptr) return;
  const int32_t layer = file.GetCurrentLayerNumber();
  if (layer < 1 || layer > CMarkerFile::kMaxLayers) return;

  bool havePieceColor = false;
  uint32_t pieceColor = 0;
  const int k = ColorIndex(params, *style, layer, piece);
  if (k >= 0 && k < kPieceColors) {
    uint32_t ownColors[kPieceColors];
    bool ownPresent[kPieceColors];
    const uint32_t* colors = nullptr;
    const bool* present = nullptr;
    if (PieceColorTable(&colors, &present, ownColors, ownPresent)) {
      // A colour the file was too short to hold counts as none, and the scheme's colour is used
      // instead.
      havePieceColor = present[k];
      pieceColor = colors[k];
    }
  }
  if (params.fillWithPieceColor == 0) {
    if (havePieceColor) {
      *lineColor = pieceColor;
    } else {
      GetOutlineColor(params, lineColor);
    }
  } else if (params.fillWithPieceColor == 1) {
    GetOutlineColor(params, lineColor);
    if (havePieceColor) {
      *fillColor = pieceColor;
    } else {
      GetContrastColor(params, fillColor);
    }
  }
}

// Answers 0 with a label and 1 without one. With all items shown, style name A, style number 2,
// piece SLEEVE, size M, side 2, no flip and set 3 give A-2-SLEEVE-M/R-3.
int16_t BuildPieceLabel(const CMarkerFile& file, const CPlacedPiece& piece, uint8_t record[TextRec::kSize]) {
  // Cleared before the early returns, so the record holds no old text when there is no label.
  std::memset(record + TextRec::kText, 0, TextRec::kTextRoom);
  int16_t show[kLabelItems];
  LabelItems(show);

  const int32_t n = piece.GetStyleNumber();
  if (n < 1) return 1;
  const int index = file.FindStyleIndex(n);
  if (index == -1) return 1;
  const CMarkerStyle* style = file.GetStyle(index);
  if (style == nullptr) return 1;
  const CStylePiece* stylePiece = piece.GetStylePiece();
  if (stylePiece == nullptr) return 1;

  std::string text;
  if (show[kItemStyleName] == 1 && style->GetStyleName()[0] != '\0') text = style->GetStyleName();
  // Style number 1 is left out, as is set number 1 further down unless its flag is set.
  if (show[kItemStyleNumber] == 1 && n > 1) AppendItem(text, std::to_string(n));
  if (show[kItemPieceName] == 1) AppendItem(text, stylePiece->GetName().GetString());
  if (show[kItemSizeName] == 1) {
    CString sizeName;
    style->GetSizeName(piece.GetSizeNumber(), sizeName);
    AppendItem(text, sizeName.GetString());
  }

  std::string suffix;
  if (show[kItemSide] == 1) {
    const int32_t flip = piece.GetTransform().GetFlip();
    // The letter's case tells whether the piece is flipped: R becomes r for flips 1 to 3.
    const bool lower = flip == 1 || flip == 2 || flip == 3;
    suffix = piece.GetSide() == 2 ? (lower ? "r" : "R") : (lower ? "l" : "L");
  }
  if (show[kItemSetNumber] == 1) {
    const int32_t m = piece.GetSetNumber();
    const int32_t f = style->GetSetFlag(piece.GetLayerNumber(), piece.GetSizeNumber(), m);
    std::string item;
    if (f == 1) {
      // A set flag of 1 is shown as a plus sign: set 3 gives 3+, set 1 just +.
      item = m > 1 ? std::to_string(m) + "+" : "+";
    } else if (m > 1) {
      item = std::to_string(m);
    }
    if (!item.empty()) AppendItem(suffix, item);
  }
  if (!suffix.empty()) text += "/" + suffix;

  // A text that is too long loses its end, so the side and set suffix goes first.
  const size_t length = std::min(text.size(), TextRec::kMaxText);
  std::memcpy(record + TextRec::kText, text.data(), length);
  RecSetI16(record, TextRec::kSetMarker, 1);
  RecSetI16(record, TextRec::kQuarterTurn, 0);
  RecSetI16(record, TextRec::kHAlign, 2);
  RecSetI16(record, TextRec::kVAlign, 2);
  RecSetF32(record, TextRec::kAngle, 0);
  RecSetF32(record, TextRec::kAngle2, 0);
  RecSetF32(record, TextRec::kHeight, file.GetDefaultValue());
  return 0;
}

// A flip about one axis reverses the sense of turning, so 30 degrees becomes -30; other flip
// values keep the angle.
float PieceLabelAngle(const CPlacedPiece& piece) {
  const CPieceTransform& t = piece.GetTransform();
  const int32_t flip = t.GetFlip();
  return flip == CPieceTransform::kFlipLeftRight || flip == CPieceTransform::kFlipTopBottom ? -t.GetAngle()
                                                                                          : t.GetAngle();
}

// Starts at the grain line's centre and moves along the line's normal until the text clears the
// line. Answers 1 when there is no centre. The record must already hold its final angle and
// height, as both decide the shift.
int PieceLabelAnchor(const CPlacedPiece& piece, const uint8_t record[TextRec::kSize], FPoint* anchor) {
  if (piece.GetGrainLineCenter(anchor) != 0) return 1;
  std::vector<FPoint> grain(static_cast<size_t>(piece.GetGrainLineCount()));
  piece.GetGrainLine(grain.data());
  const double dx = double(grain[1].x) - grain[0].x, dy = double(grain[1].y) - grain[0].y;
  const double length = std::hypot(dx, dy);
  const float height = RecF32(record, TextRec::kHeight);
  // Without a direction or a text height no shift can be worked out, and the anchor stays at the
  // centre. The negated tests also catch NaN.
  if (!(length > 0) || !(height > 0)) return 0;
  // The text's directions: along its baseline and towards its top.
  const double a = double(RecF32(record, TextRec::kAngle)) * 0.017453292519943295;
  const double ux = std::cos(a), uy = std::sin(a), upx = -uy, upy = ux;
  double nx = -dy / length, ny = dx / length;
  // Of the line's two normals the one on the side of the text's top is taken, so the result
  // doesn't depend on which way the line runs: for level text, lines running left or right both
  // give (0, 1).
  if (nx * upx + ny * upy < 0) {
    nx = -nx;
    ny = -ny;
  }
  // The text's own box, unturned about its anchor, turned onto the normal: the shift
  // takes its nearest corner to the line's other side and a quarter height beyond.
  uint8_t upright[TextRec::kSize];
  std::memcpy(upright, record, TextRec::kSize);
  RecSetF32(upright, TextRec::kAngle, 0);
  const float origin[2] = {0, 0};
  CBoundBox box;
  CalcElementBounds(kGeomText, origin, upright, &box);
  box.Normalize();
  if (box.IsEmpty()) return 0;
  // Shares of the normal in the text's two directions. A corner (x, y) of the unturned box then
  // lies x * along + y * across out along the normal, with no need to turn the box.
  const double along = nx * ux + ny * uy, across = nx * upx + ny * upy;
  double lowest = 0;
  for (const float x : {box.xmin, box.xmax})
    for (const float y : {box.ymin, box.ymax}) lowest = std::min(lowest, x * along + y * across);
  // Past the grain line's farthest point that way too: its arrowhead's stroke rises
  // from the line.
  double highest = 0;
  for (const FPoint& p : grain) highest = std::max(highest, (p.x - anchor->x) * nx + (p.y - anchor->y) * ny);
  // With a lowest corner at -0.5, a farthest line point at 0.2 and height 1, the shift is 0.2 +
  // 0.5 + 0.25 = 0.95. Both extremes start at 0, so the shift never turns negative.
  const double shift = highest - lowest + 0.25 * height;
  anchor->x = static_cast<float>(anchor->x + nx * shift);
  anchor->y = static_cast<float>(anchor->y + ny * shift);
  return 0;
}

namespace {

// The label's record with its angle, and its anchor; false without a label.
bool PrepareLabel(const CMarkerFile& file, const CPlacedPiece& piece, uint8_t record[TextRec::kSize],
                  FPoint* anchor) {
  std::memset(record, 0, TextRec::kSize);
  if (BuildPieceLabel(file, piece, record) != 0) return false;
  // Has to come before the anchor is sought, which reads the angle from the record; building the
  // label leaves it 0.
  RecSetF32(record, TextRec::kAngle, PieceLabelAngle(piece));
  PieceLabelAnchor(piece, record, anchor);
  return true;
}

}  // namespace

void DrawPieceLabel(CElementPainter& painter, const CMarkerFile& file, const CPlacedPiece& piece,
                    int16_t colorCode) {
  uint8_t record[TextRec::kSize];
  FPoint anchor;
  if (!PrepareLabel(file, piece, record, &anchor)) return;
  CShape shape;
  const float point[2] = {anchor.x, anchor.y};
  if (shape.SetGeometry(kGeomText, point, record) != 0) return;
  painter.SetCurrentColour(colorCode);
  painter.DrawElements(&shape, colorCode, nullptr);
}

// Answers 0 with or without a label; a piece that has none is known by the box staying empty.
int GetPieceLabelBox(const CMarkerFile& file, const CPlacedPiece& piece, CBoundBox* box) {
  box->SetEmpty();
  uint8_t record[TextRec::kSize];
  FPoint anchor;
  if (!PrepareLabel(file, piece, record, &anchor)) return 0;
  const float point[2] = {anchor.x, anchor.y};
  CalcElementBounds(kGeomText, point, record, box);
  box->Normalize();
  return 0;
}
