// Shapes: the primitive's owner, the factory, the shape record and its versions.
#include "pattern/Shape.h"

#include <algorithm>
#include <cstring>

#include "base/ElementKinds.h"
#include "base/FileStream.h"
#include "base/Folders.h"
#include "base/Memory.h"
#include "base/ParFile.h"
#include "pattern/ElementPainter.h"
#include "pattern/PrimRecords.h"
#include "pattern/RecordVersion.h"
#include "pattern/ShapeGeom.h"

// LocateUserLineType writes into CShape's style block at StyleData's offsets, so a smaller block
// would let it run past the end.
static_assert(CShape::kStyleDataSize == StyleData::kSize, "one style data layout");

namespace {

// Borrowed, not owned: a finder must be replaced, or null installed, before it is destroyed. With
// null no user line type is found.
const CUserLineTypeFinder* g_userLineTypeFinder = nullptr;

constexpr uint32_t kFlagNameFixTest = 0x400000;  // set by the 210..219 writers
constexpr uint32_t kFlagNameFixStep = 0x200000;

// Whether a record of version v carries the point mark size.
bool MarkSizeStored(int v, int16_t type, int16_t markKind) {
  // From 210 on the size is there for any type. Below that a line has none, a point with mark 12
  // has one, and a point with mark 99 has one at version 101 but not at 100. A wrong answer here
  // shifts the fields read afterwards.
  if (v >= ShapeVersion::kMarkSizeAlways) return true;
  if (type != kGeomPoint) return false;
  if (IsSizedMarkKind(markKind)) return true;
  return markKind == kMarkScaled && v >= ShapeVersion::kMark99Size;
}

}  // namespace

int16_t WriteShapeVersion(int mode, CFileStream& stream) {
  return TransferRecordVersion(mode, stream, ShapeVersion::kCurrent, &CStreamVersions::shape, "shape version");
}

// A stream without a version counts as 110, so its shape records are read with no presence word
// and no name.
int GetShapeVersion(const CFileStream& stream) {
  return VersionInForce(stream, &CStreamVersions::shape, ShapeVersion::kAtStart);
}

void SetUserLineTypeFinder(const CUserLineTypeFinder* finder) { g_userLineTypeFinder = finder; }

const CUserLineTypeFinder* GetUserLineTypeFinder() { return g_userLineTypeFinder; }

namespace {

// The full path in the Line folder's UserDef of the user line-type file name a record
// carried (its file part only: a folder a record carried is not ours), written back
// into the style data; the index of the loaded line type of that path, -1 when none
// is loaded or there is no name.
int LocateUserLineType(uint8_t styleData[CShape::kStyleDataSize]) {
  using namespace StyleData;
  char* stored = reinterpret_cast<char*>(styleData + kUserPath);
  size_t len = RecTextLen(styleData, kUserPath, kUserPathRoom - 1);
  size_t start = 0;
  // start ends just past the last separator: for "D:\set\dash.lin" it is 7, which leaves
  // "dash.lin". Text without a separator is taken whole.
  for (size_t i = 0; i < len; ++i)
    if (stored[i] == '\\' || stored[i] == '/' || stored[i] == ':') start = i + 1;
  char name[kUserPathRoom] = {};
  std::memcpy(name, stored + start, len - start);

  // The line-type library is loaded from the Line folder's UserDef, so that is
  // where a name must point to be found.
  char folder[kPathBufferSize];
  BuildFilePath("UserDef", g_folders.Path(CDataFolders::kLine), "", folder);
  char path[kPathBufferSize];
  BuildFilePath(name, folder, ".lin", path);
  // The name is already copied out, so the field can be wiped. That removes the tail of a longer
  // old path and leaves the field empty when there is no name; the copy below stops one byte short
  // to keep a terminator.
  std::memset(stored, 0, kUserPathRoom);
  if (name[0] == 0 || path[0] == 0) return -1;
  std::memcpy(stored, path, std::min(std::strlen(path), kUserPathRoom - 1));
  const int index = g_userLineTypeFinder != nullptr ? g_userLineTypeFinder->FindUserLineType(path) : -1;
  // The style code must fit 16 bits: with codes from 9901 the highest usable index is 32767 - 9901
  // = 22866. A larger one counts as not loaded.
  return index >= 0 && index <= INT16_MAX - kLineStyleUserTypeFirst ? index : -1;
}

}  // namespace

// LocateUserLineType leaves the rebuilt path behind even when no line type matches, so the failure
// case has to wipe it here.
int16_t ResolveUserLineType(uint8_t styleData[CShape::kStyleDataSize]) {
  const int index = LocateUserLineType(styleData);
  if (index >= 0) return static_cast<int16_t>(kLineStyleUserTypeFirst + index);
  std::memset(styleData + StyleData::kUserPath, 0, StyleData::kUserPathRoom);
  return 0;
}

// On success the code can differ from the one passed in, because the index counts the line types
// loaded now.
int16_t KeepUserLineType(int16_t code, uint8_t styleData[CShape::kStyleDataSize]) {
  const int index = LocateUserLineType(styleData);
  return index >= 0 ? static_cast<int16_t>(kLineStyleUserTypeFirst + index) : code;
}

const uint8_t* CShapeStyleData::Get() const {
  static const uint8_t kNone[kSize] = {};
  return m_block ? m_block.get() : kNone;
}

uint8_t* CShapeStyleData::Mutable() {
  if (!m_block) m_block = std::make_unique<uint8_t[]>(kSize);  // value-initialised: zeros
  return m_block.get();
}

void CShapeStyleData::Assign(const uint8_t* data) {
  if (data == m_block.get() && data != nullptr) return;
  if (data == nullptr || std::all_of(data, data + kSize, [](uint8_t b) { return b == 0; })) {
    m_block.reset();
    return;
  }
  std::memcpy(Mutable(), data, kSize);
}

void CShapeName::Set(const char* text) { Set(text, kNameSize - 1); }

void CShapeName::Set(const char* text, size_t length) {
  if (text == nullptr) {
    m_text.clear();
    return;
  }
  // Both limits apply before the terminator is looked for: 300 bytes without a zero, passed with
  // length 300, give 255 characters and nothing beyond them is read.
  m_text.assign(text, strnlen(text, std::min(length, size_t(kNameSize - 1))));
}

void CShapeName::CopyTo(char out[kNameSize]) const {
  std::memcpy(out, m_text.data(), m_text.size());
  std::memset(out + m_text.size(), 0, kNameSize - m_text.size());
}

CShape::CShape() = default;

// A derived part is already gone here, so Clear and the OnGeometryChanged it triggers are CShape's
// own; no override hears of the destruction.
CShape::~CShape() { Clear(); }

int16_t CShape::GetGeomData(int16_t* type, void** block) const {
  if (!m_geom) return 1;
  *type = m_geom->GetType();
  return m_geom->GetDataCopy(block);
}

void CShape::Scale(float factor, const FPoint& centre) {
  if (m_geom) m_geom->Scale(factor, centre);
  OnGeometryChanged();
}

void CShape::Rotate(float angle, const FPoint& centre) {
  if (m_geom) m_geom->Rotate(angle, centre);
  OnGeometryChanged();
}

void CShape::Mirror(int16_t subMode, const FPoint& first, const FPoint& second) {
  if (m_geom) m_geom->Mirror(subMode, first, second);
  if (m_lineStyle == kLineStyleDashTable || m_lineStyle >= kLineStyleUserTypeFirst)
    m_flags ^= kFlagReversed;
  // The else matters: with two separate tests, a side A bit just turned into 0x80000 would be
  // turned straight back into 0x40000.
  if (m_flags & kFlagMarksSideA) {
    m_flags = (m_flags & ~kFlagMarksSideA) | kFlagMarksSideB;
  } else if (m_flags & kFlagMarksSideB) {
    m_flags = (m_flags & ~kFlagMarksSideB) | kFlagMarksSideA;
  }
  m_cacheCurrent = 0;
  OnGeometryChanged();
}

void CShape::Move(const FPoint& from, const FPoint& to) {
  if (m_geom) m_geom->Move(from, to);
  OnGeometryChanged();
}

bool CShape::HitTest(const FPoint& point, float tolerance) const {
  return m_geom && m_geom->HitTest(point, tolerance);
}

bool CShape::GetHitBounds(float tolerance, float box[4]) const {
  return m_geom && m_geom->GetHitBounds(tolerance, box);
}

void CShape::ClearLink() {
  if (m_geom) m_geom->ClearLink();
}

bool CShape::IsValid() const { return m_geom && m_geom->IsValid(); }

bool CShape::GetBoundingBox(float box[4]) const { return m_geom && m_geom->GetBoundingBox(box); }

int16_t CShape::SetGeomData(int16_t type, const void* block) {
  // The note's destructor calls OnGeometryChanged on either return, after the result is computed,
  // so the hook also runs for a refused record.
  const ChangeNote note{*this};
  if (!m_geom || type != m_geom->GetType()) return 1;
  return m_geom->SetData(block);
}

int16_t CShape::GetPoints(float* out) const { return m_geom ? m_geom->GetPoints(out) : 0; }

int16_t CShape::SetLink(int16_t kind, const void* record) {
  return m_geom ? m_geom->SetLink(kind, record) : 1;
}

int16_t CShape::GetLink(void** record) const { return m_geom ? m_geom->GetLink(record) : 0; }

int16_t CShape::SetLinkKind(int16_t kind) { return m_geom ? m_geom->SetLinkKind(kind) : 1; }

int16_t CShape::GetLinkKind() const { return m_geom ? m_geom->GetLinkKind() : 0; }

// SetGeometry, CopyFrom and Read call this midway, so OnGeometryChanged can run while there is no
// primitive and again when the change ends. An override must cope with both.
void CShape::Clear() {
  const ChangeNote note{*this};
  m_geom.reset();
  m_flags = 0;
  m_cacheCurrent = 0;
  m_cache.reset();
}

int16_t CShape::GetType() const { return m_geom ? m_geom->GetType() : -1; }

int16_t CShape::SetGeometry(int16_t type, const float* points, const void* second) {
  const ChangeNote note{*this};
  if (m_geom && m_geom->GetType() == type) return m_geom->SetPoints(points, second) ? 1 : 0;
  std::unique_ptr<CShapeGeom> made = CreateShapeGeom(type);
  if (!made) return 1;
  if (!m_geom) {
    // There is no earlier primitive to protect, so the new one is kept even when it refuses the
    // points: the result is 1, yet GetType already answers the new type.
    m_geom = std::move(made);
    return m_geom->SetPoints(points, second) ? 1 : 0;
  }
  // A changed type keeps what ties the element into its piece: link and flags. The
  // new primitive takes its points first, so refused points leave the shape as it was.
  if (made->SetPoints(points, second) != 0) return 1;
  // Link and flags must be taken before Clear, which destroys the old primitive and zeroes the
  // flag word.
  HeapBlock<void> link;
  int16_t linkKind = m_geom->GetLink(link.out());
  uint32_t flags = m_flags;
  Clear();
  m_geom = std::move(made);
  if (linkKind > 0) m_geom->SetLink(linkKind, link.get());
  m_flags = flags;
  return 0;
}

int16_t CShape::CopyPoints(int16_t* type, float** points, void** second) const {
  if (!m_geom) return 1;
  *type = m_geom->GetType();
  return m_geom->CopyPoints(points, second);
}

int16_t CShape::CopyFrom(const CShape& source) {
  if (&source == this) return 0;
  const ChangeNote note{*this};
  if (!m_geom || m_geom->GetType() != source.GetType()) {
    Clear();
    if (!source.m_geom) return 1;
    m_geom = CreateShapeGeom(source.GetType());
    if (!m_geom) return 1;
  }
  // An invalid source stops the copy before the attributes, so this shape keeps its own id, colour
  // and name.
  if (!source.IsValid()) {
    m_geom->Clear();
    return 1;
  }
  int16_t type;
  HeapBlock<float> points;
  HeapBlock<void> second;
  // A failed geometry copy does not end the work: link, attributes and cache are still taken, and
  // the failure is returned at the end.
  int16_t result = source.CopyPoints(&type, points.out(), second.out());
  if (result == 0) result = m_geom->SetPoints(points.get(), second.get());

  HeapBlock<void> link;
  int16_t linkKind = source.m_geom->GetLink(link.out());
  if (linkKind > 0 && link) {
    m_geom->SetLink(linkKind, link.get());
  } else {
    // A reused primitive may hold a link of its own, which would otherwise survive the copy.
    m_geom->ClearLink();
  }

  m_flags = source.m_flags;
  m_colour = source.m_colour;
  m_lineStyle = source.m_lineStyle;
  m_markKind = source.m_markKind;
  m_penWidth = source.m_penWidth;
  m_markSize = source.m_markSize;
  m_name = source.m_name;
  m_styleData.CopyFrom(source.m_styleData);
  m_id = source.m_id;
  m_cacheCurrent = source.m_cacheCurrent;
  CopyCacheFrom(source);
  return result;
}

// Edits made through this pointer reach the primitive directly; neither OnGeometryChanged nor
// m_cacheCurrent follows them.
void* CShape::GetGeomDataPtr() const { return m_geom ? m_geom->GetDataPtr() : nullptr; }

int32_t CShape::GetFilterBit() const {
  if (!m_geom) return 0;
  int16_t type = m_geom->GetType();
  // For these three types the link outranks the type: a line with kLinkOutline gives
  // kSelectOutline, while a polyline with the same link falls through to kSelectPlain.
  if (type == kGeomLine || type == kGeomArc || type == kGeomSmoothCurve) {
    int16_t kind = m_geom->GetLinkKind();
    if (kind == kLinkOutline) return kSelectOutline;
    if (kind == kLinkAttach) return kSelectAttached;
  }
  switch (type) {
    case kGeomPoint: case kGeomSymbol: return kSelectPoint;
    case kGeomText: return kSelectText;
    case kGeomPieceInfo: return kSelectPieceInfo;
    case kGeomTwoArmMark: return kSelectTwoArmMark;
    case kGeomFill: return kSelectFill;
    case kGeomPicture: return kSelectPicture;
    case kGeomDrawBlock: return kSelectDrawBlock;
    default: return kSelectPlain;
  }
}

int CShape::GetLineStyleData(uint8_t out[kStyleDataSize]) const {
  std::memset(out, 0, kStyleDataSize);
  if (!IsValid() || !LineStyleHasData(m_lineStyle)) return 1;
  std::memcpy(out, m_styleData.Get(), kStyleDataSize);
  return m_lineStyle;
}

int CShape::SetLineStyle(int16_t code, const uint8_t data[kStyleDataSize]) {
  const ChangeNote note{*this};
  // Tested before anything changes, so refused data leaves the old code and data in place. Null
  // data passes, and the style then reads as zeros.
  if (LineStyleHasData(code) && data != nullptr && !StyleDataFits(code, data)) return 1;
  if (code != m_lineStyle) m_cacheCurrent = 0;
  m_lineStyle = code;
  m_styleData.Assign(LineStyleHasData(code) ? data : nullptr);
  return 0;
}

// The link goes with the old primitive, unlike a type change through SetGeometry; the flag word
// stays.
void CShape::MakeEmpty() {
  m_geom = CreateShapeGeom(kGeomEmpty);
  OnGeometryChanged();
}

const CShapeItemList& CShape::GetCache() const {
  static const CShapeItemList kNone;
  return m_cache ? *m_cache : kNone;
}

void CShape::TakeCacheOf(const CShapeItemList& items) {
  // Without this test an empty list of our own would be freed while items still refers to it.
  if (&items == m_cache.get()) return;
  if (items.GetCount() == 0) {
    m_cache.reset();
    return;
  }
  if (!m_cache) m_cache = std::make_unique<CShapeItemList>();
  m_cache->CopyFrom(items);
}

int16_t CShape::DrawCache(CElementPainter& painter) const { return GetCache().Draw(painter); }

void CShape::TakeCache(const CElementPainter& painter) {
  TakeCacheOf(painter.GetRecordedPrimitives());
}

// ---------------------------------------------------------------------------
// The shape record.

int16_t CShape::Read(CFileStream& stream, int version) {
  const ChangeNote note{*this};
  // Clearing first means a failed read leaves no earlier primitive behind, though attributes read
  // before the failure stay.
  Clear();
  const int v = version != 0 ? version : GetShapeVersion(stream);
  CRecordReader r(stream);
  CReadContext context(r.Span(), "shape record");
  if (v >= ShapeVersion::kPresenceWord) {
    int16_t presence;
    if (!r.I16(&presence, "shape presence word")) return 1;
    if (presence == 0) return 0;
    if (presence != 1) return 2;
  }
  int16_t type;
  int32_t flags;
  r.I32(&m_id, "shape id");
  r.I16(&type, "shape type");
  r.I32(&flags, "shape flags");
  r.I32(&m_colour, "shape colour");
  r.I16(&m_lineStyle, "line style");
  r.I16(&m_markKind, "mark kind");
  if (!r.I16(&m_penWidth, "pen width")) return 1;
  m_flags = static_cast<uint32_t>(flags);
  // When the record has no size, nothing is read and m_markSize keeps its value, which is 0 in a
  // new shape.
  if (MarkSizeStored(v, type, m_markKind) && !r.F32(&m_markSize, "mark size")) return 1;
  if (v >= ShapeVersion::kName) {
    uint8_t name[kNameSize];
    if (!r.StringTo(name, 0, kNameSize - 1, "shape name length")) return 1;
    m_name.Set(reinterpret_cast<const char*>(name));
  } else if (v >= ShapeVersion::kMarkSizeAlways) {
    m_name.Clear();
    // A subtraction, not a bit clear: 0x600000 becomes 0x400000, but 0x400000 alone becomes
    // 0x200000, so the borrow moves the flag down one bit.
    if (m_flags & kFlagNameFixTest) m_flags -= kFlagNameFixStep;
  }
  // Only a dash table or a user line type stores style data; other shapes hold none.
  m_styleData.Reset();
  if (m_lineStyle == kLineStyleDashTable || m_lineStyle >= kLineStyleUserTypeFirst) {
    uint8_t* styleData = m_styleData.Mutable();
    if (!ReadStyleData(r, m_lineStyle, styleData)) return 1;
    // Must follow ReadStyleData, which fills in the name looked up here and goes by the code as
    // stored.
    if (m_lineStyle >= kLineStyleUserTypeFirst) m_lineStyle = KeepUserLineType(m_lineStyle, styleData);
  }

  m_geom = CreateShapeGeom(type);
  if (!m_geom) {
    r.Fail("shape type", __LINE__);
    return 1;
  }
  // The argument is passed on, not v: with 0 the primitive goes by the stream's geometry version,
  // which is kept apart from the shape version. A non-zero argument governs both.
  return m_geom->Read(stream, version);
}

int16_t CShape::Write(CFileStream& stream) const {
  CRecordWriter w(stream);
  // A lone 0 is the whole record of an invalid shape, and Read takes it as an empty one. The
  // fields below follow Read's order for the current version, so a change here needs a new version
  // and a matching branch there.
  if (!IsValid()) return w.I16(0) ? 0 : 1;
  w.I16(1);
  w.I32(m_id);
  w.I16(m_geom->GetType());
  w.I32(static_cast<int32_t>(m_flags));
  w.I32(m_colour);
  w.I16(m_lineStyle);
  w.I16(m_markKind);
  w.I16(m_penWidth);
  w.F32(m_markSize);
  w.StringFrom(reinterpret_cast<const uint8_t*>(m_name.c_str()), 0, kNameSize, kNameSize - 1);
  if (!WriteStyleData(w, m_lineStyle, m_styleData.Get())) return 1;
  return m_geom->Write(stream) ? 1 : 0;
}
