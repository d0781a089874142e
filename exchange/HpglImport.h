// CPltImporter: reads an HPGL plot file, or the one-letter plot dialect of the same
// commands, back into shapes: every stroke the pen draws becomes a line or polyline
// (centimetres, y as in the file), all of them one shape group.
#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "base/FPoint.h"
#include "platform/core/String.h"

class CPatternData;
class CShapeGroup;
class CShapeGroupList;

// Limits on a plot file: its bytes, read at once; a stroke longer than a polyline
// element holds is cut into elements of this many points, end to start.
constexpr size_t kMaxPltFileBytes = 256u << 20;
constexpr size_t kMaxStrokePoints = 32767;

class CPltImporter {
 public:
  CPltImporter();
  CPltImporter(const CPltImporter&) = delete;
  CPltImporter& operator=(const CPltImporter&) = delete;
  ~CPltImporter();

  // Empties `list` (its groups deleted), reads the file and appends one group with
  // its strokes, or nothing when it gave none. False when the file is missing or
  // cannot be read (with a message).
  bool ReadFile(const char* path, CShapeGroupList& list, int16_t pen);
  // The same over a plot file's bytes (the text ends at its first zero byte).
  void ReadBytes(const uint8_t* data, size_t size, CShapeGroupList& list, int16_t pen);

  // The import program's entry: `data` emptied, then one piece "None" (colour
  // 65280, shown, checked, current, its size row) whose layer 1 takes every stroke
  // as an element numbered from 1, point linking off. False when the file is
  // missing or cannot be read (with a message; the pattern stays empty) or the
  // parser stopped (the strokes before it stay). `mode` is kept for the parser.
  bool ReadFileIntoPattern(const char* path, CPatternData& data, int16_t mode);

  // Whether the last read used the one-letter dialect.
  bool IsOneLetterDialect() const { return m_oneLetter; }

 private:
  struct Token {
    std::string_view text;
    size_t offset;  // where it starts in the text
  };
  void DetectDialect(std::string_view text);
  // False when a command could not be carried out (the strokes before it stay).
  bool Parse(std::string_view text);
  // The values of the command at token i (word of `wordLength` characters): the
  // one attached and those after it up to the next token that begins with a letter;
  // i is left on that token. *attached: whether the first value was attached.
  void CollectValues(size_t& i, size_t wordLength, std::vector<float>& values, bool* attached) const;
  bool OnPenUp(size_t& i, size_t wordLength);
  bool OnMove(size_t& i, size_t wordLength, bool absolute);
  bool OnPenDown(size_t& i, size_t wordLength);
  bool OnSelectPen(size_t& i, size_t wordLength);
  void OnFrameAdvance();
  // Skips a label's text to its terminator; i is left on the first token after it.
  void SkipLabel(size_t& i, std::string_view text);
  void AddPoint(float x, float y);
  // Turns the pending stroke into a shape and empties it; false when the shape
  // refuses the points.
  bool FlushStroke();
  bool AddStrokeShape(int16_t type, const std::vector<FPoint>& points);
  // The stroke's start after a move with the pen up: the pen position.
  bool RestartAt(float x, float y);

  // Command words: pen up, plot absolute, plot relative, pen down, frame advance,
  // select pen.
  const char* m_words[6];
  const char* m_separators = " ,;\n";
  bool m_oneLetter = false;
  float m_unit = 0.0025f;  // centimetres per plotter unit
  float m_pen[2] = {0, 0};
  float m_frameOffset = 0;
  float m_largestX = 0;
  bool m_penDown = false;
  bool m_absolute = true;
  int16_t m_penStyle = -1;
  int16_t m_callerPen = 0;
  char m_labelEnd = '\x03';
  std::vector<FPoint> m_stroke;
  std::vector<Token> m_tokens;
  std::unique_ptr<CShapeGroup> m_group;
  // Document mode: strokes become elements of this piece of the pattern.
  CPatternData* m_target = nullptr;
  int32_t m_targetPiece = 0;
  int32_t m_targetLayer = 1;
  int32_t m_nextElement = 1;
  int16_t m_mode = 0;
};
