// The construction records of point, pick, text, click, step-end, element-list and
// two-point inputs (types 1, 2, 3, 5, 6, 7, 8 and 11). Each keeps what survives a
// change of the pattern and rebuilds an element reference from it in the current size
// (the drawing state's current size). Lengths centimetres, y up.
#pragma once
#include <cstdint>
#include <vector>

#include "base/Containers.h"
#include "base/FPoint.h"
#include "formula/ConstructionRecord.h"

// Type 1: one point text per input point (a tag, or a fraction of the segment between
// the anchors around a free point).
class CPointRecord : public CConstructionRecord {
  DECLARE_DYNAMIC(CPointRecord)

 public:
  // Point texts one record holds at most: the input points of one command step.
  static constexpr int32_t kMaxTexts = 1024;

  CPointRecord() { m_typeCode = kRecordPoint; }

  int16_t Read(CByteReader& reader, int32_t stepVersion) override;
  CGeoRef Evaluate(CCommandContext* context) override;
  void Clear() override;
  int16_t Write(CByteWriter& writer) const override;
  void Copy(const CConstructionRecord& other) override;

  // Two or more components: EncodePointTexts; fewer: each component's tag text. 0.
  int16_t Capture(CCommandContext* context, CGeoRef input, int16_t argumentIndex);
  // Texts of a chain of tagged points: anchored points keep their tags, free ("FIX")
  // points become "CRV" fractions of the segment between the anchors around them, or
  // "LST" offsets from the last anchor.
  void EncodePointTexts(CGeoRef input);
  // The points of the texts, as tagged points without element appended to *result.
  // 1 for fewer than two texts or a "FRM" or "PRE" text (nothing appended), else 0.
  int16_t DecodePointTexts(CCommandContext* context, CGeoRef* result);

  int16_t GetCount() const { return static_cast<int16_t>(m_texts.size()); }
  const CRecordText& GetText(int i) const { return m_texts[static_cast<size_t>(i)]; }
  // Replaces the texts (cut to kMaxTexts, each to kMaxTextLength).
  void SetTexts(const std::vector<CRecordText>& texts);

 protected:
  std::vector<CRecordText> m_texts;
};

// Type 11: a point record of an auxiliary-point step.
class CAuxPointRecord : public CPointRecord {
  DECLARE_DYNAMIC(CAuxPointRecord)

 public:
  CAuxPointRecord() { m_typeCode = kRecordAuxPoint; }
  int16_t Capture(CCommandContext* context, CGeoRef input, int16_t argumentIndex);
};

// Type 2: picked elements as "number,side" texts (side 1 the start, 2 the end). A
// negative count switches the record off: it then evaluates to nothing but keeps its
// texts.
class CElementPickRecord : public CConstructionRecord {
  DECLARE_DYNAMIC(CElementPickRecord)

 public:
  static constexpr int32_t kMaxTexts = 4096;

  CElementPickRecord() { m_typeCode = kRecordElementPick; }

  int16_t Read(CByteReader& reader, int32_t stepVersion) override;
  CGeoRef Evaluate(CCommandContext* context) override;
  void Clear() override;
  int16_t Write(CByteWriter& writer) const override;
  void Copy(const CConstructionRecord& other) override;

  int16_t Capture(CCommandContext* context, CGeoRef input, int16_t argumentIndex);

  // The stored count, negative while switched off.
  int16_t GetCount() const { return m_count; }
  bool IsSwitchedOff() const { return m_count < 0; }
  // Negates the count (the step stack switches a pick off and on this way).
  void Toggle() { m_count = static_cast<int16_t>(-m_count); }
  const CRecordText& GetText(int i) const { return m_texts[static_cast<size_t>(i)]; }
  int GetTextCount() const { return static_cast<int>(m_texts.size()); }
  // Replaces the "number,side" texts (cut to kMaxTexts, each to kMaxTextLength); a
  // switched-off record stays off.
  void SetTexts(const std::vector<CRecordText>& texts);

 private:
  int16_t m_count = 0;
  std::vector<CRecordText> m_texts;  // |count| entries
};

// Type 3: typed texts; with the numeric flag, formulas evaluated again at replay.
class CTextInputRecord : public CConstructionRecord {
  DECLARE_DYNAMIC(CTextInputRecord)

 public:
  static constexpr int32_t kMaxTexts = 1024;
  // A typed text is kept whole: the stream stores any length, and a text element
  // holds 255 characters, so nothing a step can be given is cut when recorded.
  static constexpr int32_t kMaxTypedTextLength = 255;

  CTextInputRecord() { m_typeCode = kRecordTextInput; }

  int16_t Read(CByteReader& reader, int32_t stepVersion) override;
  CGeoRef Evaluate(CCommandContext* context) override;
  void Clear() override;
  int16_t Write(CByteWriter& writer) const override;
  void Copy(const CConstructionRecord& other) override;

  // One text per component, the component's text whole (kMaxTypedTextLength at most).
  int16_t Capture(CCommandContext* context, CGeoRef input, int16_t argumentIndex);

  int16_t GetNumeric() const { return m_numeric; }
  void SetNumeric(int16_t numeric) { m_numeric = numeric; }
  int16_t GetCount() const { return static_cast<int16_t>(m_texts.size()); }
  const CRecordText& GetText(int i) const { return m_texts[static_cast<size_t>(i)]; }
  // Replaces the typed texts (cut to kMaxTexts, each to kMaxTypedTextLength).
  void SetTexts(const std::vector<CRecordText>& texts);

 private:
  int16_t m_numeric = 0;
  std::vector<CRecordText> m_texts;
};

// Type 5: a click; the step hands its inputs to the controller's click handler.
class CClickRecord : public CConstructionRecord {
  DECLARE_DYNAMIC(CClickRecord)

 public:
  CClickRecord() { m_typeCode = kRecordClick; }
};

// Type 6: the end of the command; a step is complete when its last record is one.
class CStepEndRecord : public CConstructionRecord {
  DECLARE_DYNAMIC(CStepEndRecord)

 public:
  CStepEndRecord() { m_typeCode = kRecordStepEnd; }
};

// The reference pair of an element-list record: the first two components of its
// input. Kept as what rebuilds them in another session (an element number and a
// point each), not as pool references, which name nothing once the pool has moved
// on. Never a record of its own.
class CRefPairRecord : public CConstructionRecord {
  DECLARE_DYNAMIC(CRefPairRecord)

 public:
  // One side of the pair: element > 0 a tagged point on that element at `point`;
  // 0 a point; -1 nothing (an empty reference).
  struct Entry {
    int32_t element = -1;
    FPoint point;
  };

  CRefPairRecord() { m_typeCode = kRecordElementList; }

  void SetPair(const CGeoRef& first, const CGeoRef& second);
  const Entry& GetEntry(int i) const { return m_pair[i]; }
  // The two references in the current size.
  void RebuildPair(CCommandContext* context, CGeoRef out[2]) const;
  void Clear() override;

 protected:
  // The 24 stored bytes of the pair. Files of earlier versions hold pool references
  // there (bytes 0 to 23 of the two 16-byte references); they read as empty sides.
  bool ReadPair(CByteReader& reader, bool rebuildable);
  void WritePair(CByteWriter& writer) const;

  Entry m_pair[2];
};

// Type 7: element numbers (each once) and the reference pair.
class CElementListRecord : public CRefPairRecord {
  DECLARE_DYNAMIC(CElementListRecord)

 public:
  // Element numbers at most: with the reference pair they fit one composite.
  static constexpr int32_t kMaxElements = 32765;

  int16_t Read(CByteReader& reader, int32_t stepVersion) override;
  CGeoRef Evaluate(CCommandContext* context) override;
  void Clear() override;
  int16_t Write(CByteWriter& writer) const override;
  void Copy(const CConstructionRecord& other) override;

  int16_t Capture(CCommandContext* context, CGeoRef input, int16_t argumentIndex);
  const CIntArray& GetElements() const { return m_elements; }

 private:
  CIntArray m_elements;
};

// Type 8: two points, kept as texts, or as fractions of the box of the elements
// given before them.
class CTwoPointRecord : public CConstructionRecord {
  DECLARE_DYNAMIC(CTwoPointRecord)

 public:
  // Element numbers at most: with the reference pair they fit one composite.
  static constexpr int32_t kMaxElements = 32765;

  CTwoPointRecord() { m_typeCode = kRecordTwoPoint; }

  int16_t Read(CByteReader& reader, int32_t stepVersion) override;
  CGeoRef Evaluate(CCommandContext* context) override;
  void Clear() override;
  int16_t Write(CByteWriter& writer) const override;
  void Copy(const CConstructionRecord& other) override;

  // 1 for an input of fewer than two components, else 0.
  int16_t Capture(CCommandContext* context, CGeoRef input, int16_t argumentIndex);

  const CRecordText& GetText(int i) const { return m_text[i]; }
  const FPoint& GetPoint(int i) const { return m_point[i]; }
  const std::vector<int32_t>& GetElements() const { return m_elements; }
  // The two points as these point texts (each cut to kMaxTextLength). A record kept
  // as fractions of its elements' box is kept as texts from then on, unless both
  // texts are the ones it has.
  void SetTexts(const CRecordText& first, const CRecordText& second);

 private:
  CRecordText m_text[2];
  FPoint m_point[2];
  std::vector<int32_t> m_elements;
};
