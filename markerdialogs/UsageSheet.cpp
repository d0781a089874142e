/*
 * Builds a usage sheet from a marker, carries typed values over into a rebuilt sheet, and stores
 * the sheet as a flat run of bytes. BuildFromMarker cuts each layer that has pieces on the bed
 * into sections at its length marks and lists the sizes found in each one. It empties the sheet
 * first, so MergeTyped has to follow it to bring the typed texts, factors and counts back. Write
 * and Read must agree on the field order, since the bytes carry no field names; Save and Load wrap
 * them for files.
 */
#include "markerdialogs/UsageSheet.h"

#include <algorithm>
#include <fstream>
#include <iterator>

#include "base/ByteSpan.h"
#include "marker/LayerBeds.h"
#include "marker/LayerQueries.h"
#include "marker/MarkerFile.h"
#include "marker/MarkerLayer.h"
#include "marker/MarkerStyle.h"
#include "marker/PlacedPiece.h"
#include "marker/PlacedPieceList.h"
#include "platform/sys/Files.h"

namespace {

constexpr int kOnBed = 7;
constexpr float kInset = 0.01f;

// Low byte first on any machine; the unsigned cast makes the shift plain for negative values too.
// -2 is stored as FE FF FF FF.
void PutI32(std::vector<uint8_t>& out, int32_t v) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(static_cast<uint32_t>(v) >> (8 * i)));
}
void PutF32(std::vector<uint8_t>& out, float v) {
  // The bits are copied unchanged, so a stored factor or length reads back exactly.
  uint32_t bits = 0;
  std::memcpy(&bits, &v, 4);
  PutI32(out, static_cast<int32_t>(bits));
}
void PutText(std::vector<uint8_t>& out, const CString& text) {
  PutI32(out, text.GetLength());
  out.insert(out.end(), text.GetString(), text.GetString() + text.GetLength());
}

// A text: its byte count, then the bytes; a count of 0 or less is the empty text.
bool ReadText(CByteReader& r, CString& out, const char* field) {
  int32_t n = 0;
  if (!r.ReadI32(n, field)) return false;
  if (n <= 0) {
    out.Empty();
    return true;
  }
  // The count is checked before any bytes are taken, so a damaged length cannot ask for an
  // oversized text.
  if (!r.CheckCount(n, CUsageSheet::kMaxTextBytes, 1, field)) return false;
  const uint8_t* bytes = r.Take(static_cast<size_t>(n), field);
  if (bytes == nullptr) return false;
  // Built from a C string, so the text ends at the first zero byte although all n bytes are
  // consumed.
  out = CString(std::string(reinterpret_cast<const char*>(bytes), static_cast<size_t>(n)).c_str());
  return true;
}

bool ReadCount(CByteReader& r, int32_t& n, int32_t limit, uint64_t leastEach, const char* field) {
  return r.ReadI32(n, field) && r.CheckCount(n, limit, leastEach, field);
}

}  // namespace

// Layers and sections are held by owning pointers, so each is copied into a new object and the two
// sheets share nothing. Null entries are left out, which moves later ones forward.
CUsageSheet& CUsageSheet::operator=(const CUsageSheet& other) {
  // Without this, clearing the layers below would destroy the source of the copy.
  if (this == &other) return *this;
  for (int i = 0; i < kTexts; ++i) texts[i] = other.texts[i];
  layers.clear();
  for (const auto& layer : other.layers) {
    if (!layer) continue;
    auto copy = std::make_unique<CUsageLayer>();
    copy->name = layer->name, copy->factor1 = layer->factor1, copy->factor2 = layer->factor2;
    copy->text1 = layer->text1, copy->text2 = layer->text2, copy->text3 = layer->text3;
    copy->text4 = layer->text4, copy->text5 = layer->text5, copy->text6 = layer->text6;
    for (const auto& s : layer->sections)
      if (s) copy->sections.push_back(std::make_unique<CUsageSection>(*s));
    layers.push_back(std::move(copy));
  }
  return *this;
}

void CUsageSheet::Clear() {
  layers.clear();
  for (CString& t : texts) t.Empty();
}

void CUsageSheet::BuildFromMarker(const CMarkerFile& file) {
  Clear();
  for (int index = 0; index < file.GetLayerCount(); ++index) {
    const CMarkerLayer* layer = file.GetLayer(index);
    if (layer == nullptr) continue;
    CPlacedPieceList onBed;
    // A layer with nothing on the bed gets no record, so a position in the sheet's list need not
    // match the layer's index in the marker.
    if (CLayerQueries(*layer).SelectPieces(kOnBed, 1, onBed, 1) == 0) continue;
    std::vector<float> bounds;
    int32_t lastKind = 1;  // without marks the end is bed 1's used length
    for (int m = 1; m <= layer->GetLengthMarkCount(); ++m) {
      int32_t kind = 0;
      float position = 0;
      CString first, second;
      // Marks that cannot be read are passed over and form no boundary.
      if (layer->GetLengthMark(m, &kind, &position, &first, &second) != 0) continue;
      bounds.push_back(position);
      lastKind = kind;
    }
    // The marks need not come in order of position. Marks at 300 and 120 with an end at 500 give
    // the bounds 0, 120, 300, 500, and so three sections of lengths 120, 180 and 200. Without
    // marks there is one section from 0 to the end.
    std::sort(bounds.begin(), bounds.end());
    bounds.insert(bounds.begin(), 0.0f);
    bounds.push_back(layer->Beds().GetBedLength(lastKind));
    auto record = std::make_unique<CUsageLayer>();
    layer->GetName(record->name);
    for (size_t i = 0; i + 1 < bounds.size(); ++i) {
      // Drawn in by 0.01 at both ends so that neighbouring rectangles share no edge: 120 to 300 is
      // searched from 120.01 to 299.99, while the recorded length stays 180.
      const float rect[4] = {bounds[i] + kInset, 0.0f, bounds[i + 1] - kInset, layer->GetWidth()};
      CPlacedPieceList inside;
      onBed.SelectInRect(rect, inside, 1);
      std::vector<int32_t> seen;
      std::string sizes = " ";
      for (int k = 0; k < inside.GetCount(); ++k) {
        const CPlacedPiece* piece = inside.GetAt(k);
        if (piece == nullptr) continue;
        const int32_t size = piece->GetSizeNumber();
        // Each size number is listed once per section, in the order in which the pieces bring it
        // up.
        if (std::find(seen.begin(), seen.end(), size) != seen.end()) continue;
        seen.push_back(size);
        // Each piece's size named by its own style: a section may mix styles.
        CString name;
        if (const CMarkerStyle* style = file.FindStyle(piece->GetStyleNumber())) style->GetSizeName(size, name);
        // The text already starts with a blank, so sizes S and M give two blanks, S, one blank and
        // M.
        sizes += " ";
        sizes += name.GetString();
      }
      auto section = std::make_unique<CUsageSection>();
      section->sizes = sizes.c_str();
      section->width = layer->GetWidth();
      section->length = bounds[i + 1] - bounds[i];
      record->sections.push_back(std::move(section));
    }
    layers.push_back(std::move(record));
  }
}

// Layers are matched by name and sections by position. Names, size lists, widths and lengths stay
// as built from the marker; of a section only the count is taken over.
void CUsageSheet::MergeTyped(const CUsageSheet& typed) {
  for (int i = 0; i < kTexts; ++i) texts[i] = typed.texts[i];
  for (const auto& from : typed.layers) {
    if (!from) continue;
    for (const auto& to : layers) {
      // The search goes on after a match, so every layer of that name receives the values, and a
      // later typed layer of the same name overwrites an earlier one.
      if (!to || std::strcmp(to->name.GetString(), from->name.GetString()) != 0) continue;
      to->factor1 = from->factor1, to->factor2 = from->factor2;
      to->text1 = from->text1, to->text2 = from->text2, to->text3 = from->text3;
      to->text4 = from->text4, to->text5 = from->text5, to->text6 = from->text6;
      // If the marks changed, the section numbers may differ: with three sections here and two
      // typed, the third keeps its own count.
      const size_t n = std::min(to->sections.size(), from->sections.size());
      for (size_t k = 0; k < n; ++k)
        if (to->sections[k] && from->sections[k]) to->sections[k]->count = from->sections[k]->count;
    }
  }
}

// Length 500, width 150, both factors 1 and count 10 give 0.75. When a value is zero the result is
// false and *out is left untouched, which also rules out dividing by zero.
bool CUsageSheet::Usage(double length, double width, double factor1, double factor2, double count, double* out) {
  if (length == 0 || width == 0 || factor1 == 0 || factor2 == 0 || count == 0) return false;
  *out = length * width * factor1 * factor2 / count * 0.0001;
  return true;
}

// Returns 1 at a null layer or section, with the bytes before it already in the buffer, so the
// output counts only when the result is 0.
int CUsageSheet::Write(std::vector<uint8_t>& out) const {
  out.clear();
  for (const CString& t : texts) PutText(out, t);
  PutI32(out, static_cast<int32_t>(layers.size()));
  for (const auto& layer : layers) {
    if (!layer) return 1;
    PutText(out, layer->name);
    // The two factors are not adjacent: the first stands before text 1, the second between texts 2
    // and 3, and Read takes them in the same places.
    PutF32(out, layer->factor1);
    PutText(out, layer->text1);
    PutText(out, layer->text2);
    PutF32(out, layer->factor2);
    for (const CString* t : {&layer->text3, &layer->text4, &layer->text5, &layer->text6}) PutText(out, *t);
    PutI32(out, static_cast<int32_t>(layer->sections.size()));
    for (const auto& s : layer->sections) {
      if (!s) return 1;
      PutText(out, s->sizes);
      PutF32(out, s->width);
      PutI32(out, s->count);
      PutF32(out, s->length);
      PutF32(out, s->usage);
    }
  }
  return 0;
}

int CUsageSheet::Save(const char* path) const {
  std::vector<uint8_t> bytes;
  // Nothing is written to disk when the sheet cannot be laid out; 1 stands for that case and 2 for
  // a failed write.
  if (Write(bytes) != 0) return 1;
  return WriteFileAtomic(path, bytes.data(), bytes.size()) ? 0 : 2;
}

int CUsageSheet::Read(const uint8_t* data, size_t size, std::string* error) {
  Clear();
  CByteReader r(data, size);
  // Filled on the side and copied over only when everything has been read, so a failure leaves
  // this sheet empty, not half filled.
  CUsageSheet read;
  static const char* const kTextFields[kTexts] = {"header 1", "header 2", "header 3", "header 4", "remark 1",
                                                  "remark 2", "footer 1", "footer 2", "footer 3", "footer 4"};
  // The least bytes of a layer (seven empty texts, two factors, a section count) and
  // of a section (an empty text and four numbers), so a count beyond the bytes is
  // refused before anything is made for it.
  constexpr uint64_t kLeastLayer = 7 * 4 + 2 * 4 + 4, kLeastSection = 4 + 4 * 4;
  bool ok = true;
  // Once ok is false, the loops and the chained conditions below read nothing more.
  for (int i = 0; ok && i < kTexts; ++i) ok = ReadText(r, read.texts[i], kTextFields[i]);
  int32_t layerCount = 0;
  // A layer takes at least 40 bytes, so a count of 3 with 100 bytes left is refused.
  ok = ok && ReadCount(r, layerCount, kMaxLayers, kLeastLayer, "layer count");
  for (int32_t l = 0; ok && l < layerCount; ++l) {
    auto layer = std::make_unique<CUsageLayer>();
    r.SetContext("layer record");
    ok = ReadText(r, layer->name, "layer name") && r.ReadF32(layer->factor1, "factor 1") &&
         ReadText(r, layer->text1, "text 1") && ReadText(r, layer->text2, "text 2") &&
         r.ReadF32(layer->factor2, "factor 2") && ReadText(r, layer->text3, "text 3") &&
         ReadText(r, layer->text4, "text 4") && ReadText(r, layer->text5, "text 5") &&
         ReadText(r, layer->text6, "text 6");
    int32_t sectionCount = 0;
    ok = ok && ReadCount(r, sectionCount, kMaxSections, kLeastSection, "section count");
    r.SetContext("section record");
    for (int32_t s = 0; ok && s < sectionCount; ++s) {
      auto section = std::make_unique<CUsageSection>();
      ok = ReadText(r, section->sizes, "sizes") && r.ReadF32(section->width, "width") &&
           r.ReadI32(section->count, "count") && r.ReadF32(section->length, "length") &&
           r.ReadF32(section->usage, "usage");
      // Added even if its last read failed, which does no harm because the whole local sheet is
      // then discarded.
      layer->sections.push_back(std::move(section));
    }
    read.layers.push_back(std::move(layer));
  }
  if (!ok) {
    if (error) *error = r.Error().Describe();
    return 1;
  }
  *this = read;
  return 0;
}

int CUsageSheet::Load(const char* path, std::string* error) {
  // Done before the file is opened, so a failed open also leaves the sheet empty. The result is 2
  // for that and 1 for contents that cannot be read.
  Clear();
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    if (error) *error = std::string("cannot open ") + path;
    return 2;
  }
  const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  return Read(bytes.data(), bytes.size(), error);
}
