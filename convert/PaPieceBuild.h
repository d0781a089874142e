// What the PA1/PA2 and PA3 piece builders share: the size pieces, the element style
// by colour code, the piece attribute collectors with their grain candidates and
// material entries, and the end of a pass that turns each collector into a piece
// attribute element. Coordinates are centimetres, angles degrees.
#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "base/FPoint.h"

class CPatternData;
class CPatternModel;
class CShape;

constexpr int kPaMaxMaterials = 10;
constexpr int kPaMaterialListSize = 50;
constexpr int32_t kPaMaterialValue = 255;
constexpr int32_t kPaNoMaterialValue = 0xFFFFFF;
constexpr int32_t kPaWhite = 0xFFFFFF;

// The fields of a piece attribute record (148 bytes) both formats store alike.
struct CPaPieceAttributes {
  FPoint position;
  std::string name, annotation, secondName;  // each at most 31 bytes
  int16_t quantity = 0;
  int16_t pairCount = 0;
  uint16_t materialFlags = 0;
  float textHeight = 1.0f;
  float labelAngle = 0;
};
constexpr size_t kPaPieceAttributesSize = 148;
// False when fewer than 148 bytes are given.
bool ParsePieceAttributes(const uint8_t* data, size_t size, CPaPieceAttributes* out);

struct CPaStyleWords {
  int16_t lineStyle = 0, markKind = 0, third = 0;
};

// One garment piece in one size: its grain line, candidates, names and materials.
struct CPaCollector {
  int32_t sizePiece = 0;
  int32_t garment = 0;   // the layer
  float grain[4] = {};   // x1, y1, x2, y2
  bool hasPosition = false;  // an attribute record gave the grain's start
  float grainLength = 0;
  std::string name, secondName, annotation;
  float textHeight = 1.0f;
  float labelAngle = 0;
  std::vector<int16_t> materials;   // material numbers 1 to 10
  std::vector<int16_t> quantities;  // parallel to materials
  CPaStyleWords style;
  // Every candidate is kept for the grain choice, however many a piece has.
  std::vector<std::array<float, 4>> candidates;
};

class CPaPieceBuild {
 public:
  CPaPieceBuild(CPatternModel& model, uint32_t background);

  CPatternData& Data() { return *m_data; }
  // The colour of an element of colour code `code`.
  int32_t ColourOf(int16_t code) const;
  // A size piece named `name` (its `length` bytes) with the slot's colour kept apart
  // from the background; checked, shown, with its size table row. Its id.
  int32_t AddSizePiece(const char* name, int length, uint32_t colour);
  // The element through the model on the garment's layer of the size piece, numbered
  // the highest number + 1. Skipped when the size piece is 0 (a size without a name).
  void AddElement(int32_t sizePiece, int32_t garment, const CShape& shape);

  // The collector of (size piece, garment) among those of the running pass; null
  // when none is open.
  CPaCollector* Find(int32_t sizePiece, int32_t garment);
  CPaCollector& Open(int32_t sizePiece, int32_t garment, const CPaStyleWords& style);
  // A grain line: the collector's grain segment and a candidate. `keepLength`: an
  // open collector keeps its grain length (the PA3 rule).
  void AddGrainCandidate(int32_t sizePiece, int32_t garment, const float line[4], const CPaStyleWords& style,
                         bool keepLength);
  // A piece attribute record into its collector; pa3 sets the grain length from
  // the grain segment every time.
  void AddPieceAttributes(int32_t sizePiece, int32_t garment, const CPaPieceAttributes& record,
                          const CPaStyleWords& style, bool pa3);
  // Every open collector becomes a piece attribute element, in the order opened.
  void EndPass();
  // The pattern's 50 material entries.
  void FillMaterialList();

  int MaterialTally() const { return m_tally; }
  std::vector<CPaCollector>& Collectors() { return m_collectors; }

  // The material entries of the flags, quantity and pair count.
  void MakeMaterials(CPaCollector& c, uint16_t flags, int16_t quantity, int16_t pairCount);
  // The grain segment the candidates choose (unchanged with fewer than two).
  static void ChooseGrain(CPaCollector& c);
  // "<material label><n>", cut to 31 bytes.
  std::string MaterialName(int n) const;

 private:
  void EndCollector(CPaCollector& c);

  CPatternModel& m_model;
  CPatternData* m_data;
  uint32_t m_background;
  std::string m_materialLabel;
  int m_tally = 0;
  std::vector<CPaCollector> m_collectors;
};
