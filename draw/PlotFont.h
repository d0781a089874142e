// Stroke fonts for pen plotters and cutters: the plot font "VekFont.ptf", built from
// a chosen outline font one character at a time (drawn into a small monochrome
// bitmap, thinned to a one-pixel skeleton and traced into polylines) and kept so that
// each character is built once; and the simple stroke font "VekSimple.fnt" for
// single-byte characters.
//
// VekFont.ptf lives in the user's data folder ($XDG_DATA_HOME/vekora, else
// ~/.local/share/vekora): plotting writes to it, and the program folder may be
// read-only and shared. Several programs may plot at once: the file is locked while a
// glyph is read or appended, and a new file is written whole and renamed into place.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "base/FPoint.h"
#include "platform/gdi/LogFont.h"

class CDC;

// A monochrome bitmap as rows of bits padded to 16 bits; 1 is a text pixel. Every
// operation on a grid without bits reads 0 and changes nothing.
class CBitGrid {
 public:
  bool Create(int width, int height);
  void Free();
  void Clear();
  int GetBit(int x, int y) const;
  void SetBit(int x, int y);
  void ClearBit(int x, int y);
  int BytesPerRow() const { return m_bytesPerRow; }
  int Height() const { return m_height; }
  uint8_t* Bits() { return m_bits.empty() ? nullptr : m_bits.data(); }
  const uint8_t* Bits() const { return m_bits.empty() ? nullptr : m_bits.data(); }

 private:
  bool Inside(int x, int y) const {
    return !m_bits.empty() && x >= 0 && y >= 0 && y < m_height && x / 8 < m_bytesPerRow;
  }
  std::vector<uint8_t> m_bits;
  int m_height = 0;
  int m_bytesPerRow = 0;
};

// Rasterises one character, thins it and hands out its strokes.
class CGlyphTracer {
 public:
  // Draws the text with the font into a bitmap sized for it (at most 240 pixels each
  // way) and thins it; false for a text that begins with a blank, a font that cannot
  // be made or a bitmap too large. With a preview context the skeleton is set black
  // there.
  bool RasterizeGlyph(const char* text, const LOGFONT& font, CDC* preview = nullptr);
  // Thins the glyph grid into the skeleton grid.
  void Thin();
  // The next stroke of more than one point (start, every turn, end) into Points();
  // false when none is left (the skeleton is then freed).
  bool NextStroke();
  // One trace from the first skeleton pixel left; false when there is none.
  bool TraceStroke();
  const std::vector<uint16_t>& Points() const { return m_points; }  // x low byte, y high byte
  int Width() const { return m_width; }
  int Height() const { return m_height; }
  CBitGrid& Glyph() { return m_glyph; }
  CBitGrid& Skeleton() { return m_skeleton; }
  // Sets the grids directly (tests, and bitmaps made elsewhere).
  void SetGlyph(int width, int height, const std::vector<std::string>& rows);

 private:
  // Moves (x, y) to the next skeleton pixel; its direction 1 to 8, 0 for none.
  int NextNeighbour(int* x, int* y) const;
  std::vector<uint16_t> m_points;
  CBitGrid m_skeleton;
  CBitGrid m_glyph;
  int m_width = 0;
  int m_height = 0;
};

// The height of the glyph bitmap the tracer last filled.
int32_t GetGlyphBitmapHeight();
extern int32_t g_glyphBitmapHeight;

class CPlotFont {
 public:
  static constexpr int kHeaderBytes = 64;     // the font and the cell size
  static constexpr int kIndexEntryBytes = 10;  // offset, stroke count, size

  CPlotFont();
  virtual ~CPlotFont() = default;

  // The file's path ("" when no user data folder can be had).
  static std::string FontFilePath();
  static int GetGlyphSlotCount(bool doubleByte) { return doubleByte ? 32896 : 256; }
  // The index slot of the character at `text` (one byte, or two for a double-byte one).
  int GetGlyphIndex(const char* text) const;

  // Makes a new font file for the font (every glyph still to build); true when written.
  bool BuildFontFile(const LOGFONT& font);
  bool IsFontFileMissing() const;
  // Loads the character's strokes (building them into the file the first time) and
  // sets the transform for a text of `size` with the cell centre at the origin and
  // the angle (radians). 1 when strokes are ready, else 0.
  int LoadGlyph(const char* text, float size, float originX, float originY, float angle);
  int32_t GetStrokeCount() const { return m_data.empty() ? 0 : m_strokeCount; }
  // The next stroke's point count (0 past the data).
  int16_t NextPointCount();
  // The next point, in world units; false past the data.
  bool NextPoint(FPoint* out);
  void MapGlyphPoint(int x, int y, FPoint* out) const;
  float GetScale() const { return m_scale; }

  bool m_doubleByte = true;

 private:
  // Appends the character's strokes to the open file; the stroke count, or -1.
  int BuildGlyph(int fd, const char* text, const LOGFONT& font);

  int32_t m_strokeCount = 0;
  size_t m_cursor = 0;
  std::vector<uint8_t> m_data;
  float m_scale = 1;
  float m_originX = 0, m_originY = 0;
  int32_t m_cellSize = 0;
  float m_angle = 0;
};

// Writes and reads the 60-byte stored font description.
void StoreLogFont(const LOGFONT& font, uint8_t out[kLogFontBytes]);
void LoadLogFont(const uint8_t in[kLogFontBytes], LOGFONT* font);

// The simple stroke font "VekSimple.fnt" of the program folder.
class CSimpleStrokeFont {
 public:
  static constexpr int kMaxStrokes = 10;
  static constexpr int kMaxPoints = 20;
  // The character's strokes, scaled to a 1-unit height and 0.4 width around its
  // middle: the stroke count, 0 when the file has no such character, -1 when the
  // file cannot be opened (after saying so). Strokes beyond 10 and points beyond 20
  // are dropped; a number without its partner is ignored.
  int LoadCharacter(char character, FPoint points[kMaxStrokes][kMaxPoints], int counts[kMaxStrokes]);
  // The same from the file's text (no message).
  int ParseCharacter(const std::string& text, char character, FPoint points[kMaxStrokes][kMaxPoints],
                     int counts[kMaxStrokes]) const;
  void ScalePoints(FPoint points[kMaxStrokes][kMaxPoints], const int counts[kMaxStrokes], int strokes) const;

  float m_xFactor = 0.4f;
  float m_yFactor = 1.0f;
};

// The plot output's reader of single-byte characters: the strokes of "VekSimple.fnt"
// in character units (1 = the character size, y up) from the character's origin at
// the foot of its half-size cell, the glyph standing in the middle of that cell.
// A character the file does not hold has no strokes (true); false when the file
// cannot be opened.
bool ReadSimpleGlyph(uint8_t character, std::vector<std::vector<FPoint>>* strokes);
