/*
 * Keeps the device records, the names offered for choice and the current names in memory, and
 * moves them to and from a file or an archive as one block of fixed size. Both routes pass through
 * StoreBlock and LoadBlock, which must agree on the offsets in DevBlock. Lists and current names
 * refer to records by text, so a lookup can fail and a delete has to clear the names too. The
 * plotter kind selects which of the two current plotter names is meant and has to be set before
 * those are used. Loading replaces the record objects, so pointers to them do not outlive a load.
 */
#include "devices/DevManager.h"

#include <algorithm>
#include <cstring>

#include "base/FileBytes.h"
#include "base/Folders.h"
#include "base/RecordLayout.h"
#include "platform/sys/Files.h"
#include "platform/sys/MessageBox.h"
#include "platform/ui/Doc.h"

IMPLEMENT_DYNAMIC(CDevManager, CObject)

CDevManager g_devManager;

namespace {

// The device block, offsets from its start.
namespace DevBlock {
// Each offset is built from the one before it, so a change of one field's size moves everything
// behind it and makes existing device files unreadable.
constexpr size_t kKind = 0;
constexpr size_t kDigitizerCount = 4;
constexpr size_t kDigitizerNames = 6;
constexpr size_t kDigitizerSettings = kDigitizerNames + 5 * CDevManager::kNameField;  // 166
constexpr size_t kPlotterCount = kDigitizerSettings + 5 * CDigitizer::kSettingsSize;  // 1526
constexpr size_t kPlotters = kPlotterCount + 2;                                        // 1528
constexpr size_t kCurrentDigitizer = kPlotters + 5 * CPlotter::kRecordSize;            // 5328
constexpr size_t kCurrentPlotters = kCurrentDigitizer + CDevManager::kNameField;       // 5360
constexpr size_t kReserved = kCurrentPlotters + 2 * CDevManager::kNameField;           // 5424
constexpr size_t kUserDigitizers = kReserved + 2;                                      // 5426
constexpr size_t kUserPlotters = kUserDigitizers + 2 + 5 * CDevManager::kNameField;    // 5588
constexpr size_t kExtraNames = kUserPlotters + 2 + 5 * CDevManager::kNameField;        // 5750
constexpr size_t kEnd = kExtraNames + 2 + 5 * CDevManager::kNameField;
// Ties the sum of the fields to the size LoadBlock demands: 5750 + 2 + 5 * 32 = 5912. It catches a
// changed total, but not two changes that cancel each other.
static_assert(kEnd == CDevManager::kBlockSize);
constexpr int32_t kKindWord = 2;
}  // namespace DevBlock

const char kDeviceFileName[] = "Device.drv";
const char kSaveFailed[] = "Device.drv failed to save\n Can the file read only?";

// Copies at most 31 bytes and writes no terminator: the zero after the name comes from the block,
// which must be zero-filled beforehand. A name of 40 characters keeps its first 31.
void StoreName(uint8_t* block, size_t off, const CString& name) {
  const size_t n = std::min(static_cast<size_t>(name.GetLength()), CDevManager::kNameField - 1);
  std::memcpy(block + off, name.GetString(), n);
}

CString LoadName(const uint8_t* block, size_t off) {
  return CString(reinterpret_cast<const char*>(block + off),
                 static_cast<int>(RecTextLen(block, off, CDevManager::kNameField)));
}

// Limits a count to the five slots of the block. The count word and the copy loop must both use
// this result, or the block would announce entries it does not hold.
int StoredCount(size_t n) { return static_cast<int>(std::min<size_t>(n, CDevManager::kMaxRecords)); }

// A list is a 16-bit count followed by name fields of 32 bytes: the first name is at off + 2, the
// second at off + 34.
void StoreNameList(uint8_t* block, size_t off, const std::vector<CString>& names) {
  const int n = StoredCount(names.size());
  RecSetI16(block, off, static_cast<int16_t>(n));
  for (int k = 0; k < n; ++k) StoreName(block, off + 2 + k * CDevManager::kNameField, names[k]);
}

// A count word of the block, refused outside 0..5.
bool ReadCount(CByteReader& r, size_t off, const char* field, int* count) {
  int16_t v = 0;
  if (!r.Seek(off) || !r.ReadI16(v, field)) return false;
  // The count becomes a loop bound over fixed slots, so it is checked before use. With six
  // digitizers the sixth name would be read at 6 + 5 * 32 = 166, where the settings begin.
  if (v < 0 || v > CDevManager::kMaxRecords) return r.OutOfRange(field, v, CDevManager::kMaxRecords, __LINE__);
  *count = v;
  return true;
}

// Does not check the count itself: it must come from ReadCount, and the block must have its full
// size.
std::vector<CString> LoadNameList(const uint8_t* block, size_t off, int count) {
  std::vector<CString> names;
  for (int k = 0; k < count; ++k) names.push_back(LoadName(block, off + 2 + k * CDevManager::kNameField));
  return names;
}

// Takes out the first exact match and leaves any further one; false when the name is not in the
// list.
bool RemoveFirst(std::vector<CString>& names, const CString& name) {
  auto it = std::find(names.begin(), names.end(), name);
  if (it == names.end()) return false;
  names.erase(it);
  return true;
}

}  // namespace

CDevManager::CDevManager() = default;

// ---- the block

std::vector<uint8_t> CDevManager::StoreBlock() const {
  // The zero fill ends the names, clears the slots of absent records and gives the reserved word
  // its value.
  std::vector<uint8_t> block(kBlockSize, 0);
  uint8_t* b = block.data();
  RecSetI32(b, DevBlock::kKind, DevBlock::kKindWord);
  const int digitizers = StoredCount(m_digitizers.size());
  RecSetI16(b, DevBlock::kDigitizerCount, static_cast<int16_t>(digitizers));
  for (int k = 0; k < digitizers; ++k) {
    StoreName(b, DevBlock::kDigitizerNames + k * kNameField, m_digitizers[k]->m_name);
    std::memcpy(b + DevBlock::kDigitizerSettings + k * CDigitizer::kSettingsSize, m_digitizers[k]->m_settings,
                CDigitizer::kSettingsSize);
  }
  const int plotters = StoredCount(m_plotters.size());
  RecSetI16(b, DevBlock::kPlotterCount, static_cast<int16_t>(plotters));
  // Plotters write their own record of kRecordSize bytes; digitizers are laid out here instead,
  // with names and settings in two separate arrays.
  for (int k = 0; k < plotters; ++k) m_plotters[k]->StoreRecord(b + DevBlock::kPlotters + k * CPlotter::kRecordSize);
  StoreName(b, DevBlock::kCurrentDigitizer, m_currentDigitizer);
  StoreName(b, DevBlock::kCurrentPlotters, m_currentPlotters[0]);
  StoreName(b, DevBlock::kCurrentPlotters + kNameField, m_currentPlotters[1]);
  StoreNameList(b, DevBlock::kUserDigitizers, m_userDigitizers);
  StoreNameList(b, DevBlock::kUserPlotters, m_userPlotters);
  StoreNameList(b, DevBlock::kExtraNames, m_extraPlotterNames);
  return block;
}

// Works in two steps: size and counts are checked with nothing but local variables written, then
// the members are replaced. A new check belongs in the first step, otherwise a refused block would
// leave the manager half changed.
bool CDevManager::LoadBlock(const uint8_t* data, size_t size, CReadError* error) {
  CByteReader r(data, size);
  CReadContext context(r, "device file");
  int digitizers = 0, plotters = 0, userDigitizers = 0, userPlotters = 0, extraNames = 0;
  // A block of another size is not one this program wrote: refused whole rather than
  // read in part.
  bool ok = r.Need(kBlockSize, "device block");
  // Need covers a block that is too short; this line refuses one that is too long.
  if (ok && size != kBlockSize) ok = r.Damaged("device block size", __LINE__, size);
  // The chain stops at the first bad count, so the error handed to the caller names that field.
  ok = ok && ReadCount(r, DevBlock::kDigitizerCount, "digitizer count", &digitizers) &&
       ReadCount(r, DevBlock::kPlotterCount, "plotter count", &plotters) &&
       ReadCount(r, DevBlock::kUserDigitizers, "user digitizer count", &userDigitizers) &&
       ReadCount(r, DevBlock::kUserPlotters, "user plotter count", &userPlotters) &&
       ReadCount(r, DevBlock::kExtraNames, "extra plotter name count", &extraNames);
  if (!ok) {
    if (error != nullptr) *error = r.Error();
    return false;
  }
  // The old records are destroyed from here on. Pointers from GetDigitizerAt, GetCurrentPlotter
  // and the like are dangling after a successful load and must be fetched again.
  m_digitizers.clear();
  for (int k = 0; k < digitizers; ++k) {
    auto d = std::make_unique<CDigitizer>();
    d->m_name = LoadName(data, DevBlock::kDigitizerNames + k * kNameField);
    std::memcpy(d->m_settings, data + DevBlock::kDigitizerSettings + k * CDigitizer::kSettingsSize,
                CDigitizer::kSettingsSize);
    m_digitizers.push_back(std::move(d));
  }
  m_plotters.clear();
  for (int k = 0; k < plotters; ++k) {
    auto p = std::make_unique<CPlotter>();
    p->LoadRecord(data + DevBlock::kPlotters + k * CPlotter::kRecordSize);
    m_plotters.push_back(std::move(p));
  }
  m_currentDigitizer = LoadName(data, DevBlock::kCurrentDigitizer);
  m_currentPlotters[0] = LoadName(data, DevBlock::kCurrentPlotters);
  m_currentPlotters[1] = LoadName(data, DevBlock::kCurrentPlotters + kNameField);
  m_userDigitizers = LoadNameList(data, DevBlock::kUserDigitizers, userDigitizers);
  m_userPlotters = LoadNameList(data, DevBlock::kUserPlotters, userPlotters);
  m_extraPlotterNames = LoadNameList(data, DevBlock::kExtraNames, extraNames);
  return true;
}

void CDevManager::Serialize(CArchive& ar) {
  if (ar.IsStoring()) {
    const std::vector<uint8_t> block = StoreBlock();
    ar.Write(block.data(), static_cast<UINT>(block.size()));
    return;
  }
  std::vector<uint8_t> block(kBlockSize, 0);
  const UINT got = ar.Read(block.data(), static_cast<UINT>(kBlockSize));
  // The number of bytes really read is passed on, so an archive that ends early is refused as a
  // short block instead of being loaded with zeros at its end.
  LoadBlock(block.data(), got);
}

// ---- the file

bool CDevManager::LoadDeviceFileFrom(const char* path) {
  std::vector<uint8_t> bytes;
  if (!ReadWholeFile(path, bytes, false)) return false;
  return LoadBlock(bytes.data(), bytes.size());
}

bool CDevManager::LoadDeviceFile() {
  const CString path = CString(g_folders.Path(CDataFolders::kProgram)) + "/" + kDeviceFileName;
  return LoadDeviceFileFrom(path);
}

// Shared end of both saves. The user has already seen a message when this returns false, so
// callers need none of their own for the write error.
bool CDevManager::SaveTo(const char* path) {
  const std::vector<uint8_t> block = StoreBlock();
  if (WriteFileAtomic(path, block.data(), block.size())) return true;
  AfxMessageBox(kSaveFailed);
  return false;
}

bool CDevManager::SaveDeviceFile() {
  const CString path = CString(g_folders.Path(CDataFolders::kProgram)) + "/" + kDeviceFileName;
  return SaveTo(path);
}

bool CDevManager::SaveDeviceFileAs(const char* path) {
  return SaveTo(NormalizeSeparators(path));
}

// ---- records and names

CPlotter* CDevManager::FindPlotter(const CString& name) const {
  for (const auto& p : m_plotters)
    if (p->m_name == name) return p.get();
  return nullptr;
}

CDigitizer* CDevManager::FindDigitizer(const CString& name) const {
  for (const auto& d : m_digitizers)
    if (d->m_name == name) return d.get();
  return nullptr;
}

CDigitizer* CDevManager::GetCurrentDigitizer() const { return FindDigitizer(m_currentDigitizer); }

CPlotter* CDevManager::GetCurrentPlotter() const {
  CString name = m_currentPlotters[m_plotterKind == 0 ? 0 : 1];
  if (name.IsEmpty()) return nullptr;
  // A network name such as \\host\Plotter is looked up as Plotter; a name without a backslash is
  // used whole.
  const int slash = name.ReverseFind('\\');
  if (slash >= 0) name = name.Mid(slash + 1);
  return FindPlotter(name);
}

// Stores a copy, so the caller may go on using its own record. The limit of five is not applied
// here: callers check it, since a sixth record would not be saved.
void CDevManager::AddDigitizer(const CDigitizer& digitizer) {
  m_digitizers.push_back(std::make_unique<CDigitizer>(digitizer));
}

void CDevManager::AddPlotter(CPlotter* plotter) {
  if (plotter != nullptr) m_plotters.emplace_back(plotter);
}

void CDevManager::DeletePlotter(const char* name) {
  // The name is copied first because the pointer passed in may belong to one of the strings erased
  // below.
  const CString key(name);
  auto it = std::find_if(m_plotters.begin(), m_plotters.end(), [&](const auto& p) { return p->m_name == key; });
  if (it != m_plotters.end()) m_plotters.erase(it);
  RemoveFirst(m_userPlotters, key);
  RemoveFirst(m_extraPlotterNames, key);
  // Runs after the erase, so the replacement is the first of the remaining records, or an empty
  // name when none is left.
  for (CString& current : m_currentPlotters)
    if (current == key) current = m_plotters.empty() ? CString() : m_plotters.front()->m_name;
}

void CDevManager::DeleteDigitizer(const char* name) {
  const CString key(name);
  auto it =
      std::find_if(m_digitizers.begin(), m_digitizers.end(), [&](const auto& d) { return d->m_name == key; });
  if (it != m_digitizers.end()) m_digitizers.erase(it);
  // The user list can hold a name without a record, so it is cleaned whether or not a record was
  // found.
  RemoveFirst(m_userDigitizers, key);
  if (m_currentDigitizer == key) m_currentDigitizer = m_digitizers.empty() ? CString() : m_digitizers.front()->m_name;
}

// Null has two meanings: an index outside the list, or a user name for which there is no record.
// Callers that walk the list must skip the null ones.
CDigitizer* CDevManager::GetUserDigitizer(int i) const {
  if (i < 0 || i >= GetUserDigitizerCount()) return nullptr;
  return FindDigitizer(m_userDigitizers[static_cast<size_t>(i)]);
}

CPlotter* CDevManager::GetUserPlotter(int i) const {
  if (i < 0 || i >= GetUserPlotterCount()) return nullptr;
  return FindPlotter(m_userPlotters[static_cast<size_t>(i)]);
}
