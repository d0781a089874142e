// The digitizer set-up sheet: CDigitizerPage (dialog 1605) changes or deletes a listed
// digitizer model, CAddDigitPage (dialog 1609) learns a new one from the tablet's key
// test over a serial port, CKeySettingDlg (dialog 1610) assigns functions to keys.
// Records live in g_devManager; every change is saved to the device file at once.
// In the digitizer program the pages differ (SetupVariant::kDigitizerProgram): the
// change page keeps the tablet's size, holds a device list of its own and hands a
// changed model to the open input window.
#pragma once
#include <cstdint>
#include <functional>

#include "devices/DevManager.h"
#include "devices/DigitizerSetup.h"
#include "devices/SerialReader.h"
#include "platform/ui/Controls.h"
#include "platform/ui/HexDigitSpin.h"
#include "platform/ui/PropertySheet.h"

class CDigitizerSheet : public CPropertySheet {
  DECLARE_DYNAMIC(CDigitizerSheet)
 public:
  explicit CDigitizerSheet(UINT captionId, CWnd* parent = nullptr, UINT selectPage = 0);
  explicit CDigitizerSheet(const char* caption, CWnd* parent = nullptr, UINT selectPage = 0);
  BOOL OnInitDialog() override;
};

// Sixteen key selectors placed in a group box of a page: rows 0 to 7 in the left
// column (25 pixels in), 8 to 15 in the right (205 pixels in), 25 pixels apart from
// `top` pixels below the group's top.
struct CKeyRows {
  CHexDigitSpin keys[DigitizerFields::kKeyCount];
  BOOL Create(CWnd* parent, int groupId, int top);
  void Get(int rowKeys[DigitizerFields::kKeyCount]) const;
  void Set(const int rowKeys[DigitizerFields::kKeyCount]);
  // UDN_DELTAPOS from a selector's up-down: the row takes position + delta.
  bool OnDeltaPos(LPARAM lParam, LRESULT* result);
};

// Which program's pages: the studio's, or the digitizer program's with the tablet size
// and the hand-over to its input window.
enum class SetupVariant { kStudio, kDigitizerProgram };

// The digitizer program's input window takes a changed model's settings block through
// this hook (set by the input frame while it is open, cleared when it closes).
using DigitizerHandOver = std::function<void(const CDigitizer& changed)>;
void SetDigitizerHandOver(DigitizerHandOver handOver);
bool HasDigitizerHandOver();

// The tablet size presets of the digitizer program's change page: name, height, width.
struct TabletSizePreset {
  const char* name;
  const char* height;
  const char* width;
};
inline constexpr TabletSizePreset kTabletSizes[] = {
    {"A00", "152.4", "111.8"}, {"A0", "121.9", "91.4"}, {"A1", "91.4", "61.0"}, {"A2", "63.0", "47.0"}};

class CDigitizerPage : public CPropertyPage {
  DECLARE_DYNAMIC(CDigitizerPage)
 public:
  static constexpr UINT IDD = 1605;
  static constexpr int kSizeList = 2068, kHeightEdit = 2069, kWidthEdit = 2070;
  explicit CDigitizerPage(SetupVariant variant = SetupVariant::kStudio);

  BOOL OnInitDialog() override;
  BOOL OnSetActive() override;
  BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) override;
  void OnChooseName();
  void OnModify();
  void OnDelete();
  // The size list's choice: a preset's extents in disabled edits, or both edits
  // emptied and enabled for the custom entry.
  void OnSizeChange();

  // The list the page works on: g_devManager in the studio, its own in the digitizer
  // program.
  CDevManager& Devices();

  CDigitizer* m_current = nullptr;  // owned by Devices()
  CKeyRows m_rows;
  const SetupVariant m_variant;
  CDevManager m_ownDevices;

 private:
  void Fill();
  void FillSizes();
  // The size fields into the record; false (with text 58046) when an extent is empty.
  bool TakeSize(CDigitizer& d);
  void ShowRecord(const CDigitizer& d);
  void ShowCurrentOrNothing();
  DECLARE_MESSAGE_MAP()
};

class CAddDigitPage : public CPropertyPage {
  DECLARE_DYNAMIC(CAddDigitPage)
 public:
  static constexpr UINT IDD = 1609;
  static constexpr UINT_PTR kRecordTimer = 1435;
  static constexpr UINT kRecordTimeMs = 800;
  explicit CAddDigitPage(SetupVariant variant = SetupVariant::kStudio);
  ~CAddDigitPage() override;

  BOOL OnInitDialog() override;
  void OnTestKey();
  void OnAdd();
  void OnAdvance();
  LRESULT OnSerialData(WPARAM count, LPARAM bytes);
  LRESULT OnSerialStatus(WPARAM code, LPARAM text);
  void OnTimer(UINT_PTR id);
  void OnDestroy();

  // The record being received and what the key test has counted.
  const uint8_t* Received() const { return m_received; }
  int ReceivedLength() const { return m_receivedLength; }
  int KeyCounter() const { return m_keyCounter; }
  const CDigitizer& Record() const { return m_record; }
  CSerialReader& Reader() { return m_reader; }

 private:
  void AnalyseRecord();
  // False (with the message shown) when a required text is empty.
  bool Require(int id, int textNumber, CString* out);

  const SetupVariant m_variant;
  CDigitizer m_record;
  CSerialReader m_reader;
  uint8_t m_received[kMaxTabletRecord] = {};
  int16_t m_receivedLength = 0;
  bool m_newRecord = true;
  int m_keyCounter = 0;
  DECLARE_MESSAGE_MAP()
};

class CKeySettingDlg : public CDialog {
  DECLARE_DYNAMIC(CKeySettingDlg)
 public:
  static constexpr UINT IDD = 1610;
  explicit CKeySettingDlg(CWnd* parent = nullptr);

  BOOL OnInitDialog() override;
  void OnOK() override;
  BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) override;

  CKeyRows m_rows;
  int m_rowKeys[DigitizerFields::kKeyCount] = {};  // the rows' keys after OK
};

// The digitizer set-up sheet with its two pages, run modally over `parent`.
void RunDigitizerSetup(CWnd* parent, SetupVariant variant);

// Texts of the digitizer pages' messages.
inline constexpr int kTextInputError = 951;        // "Input Error"
inline constexpr int kTextError = 56053;           // "Error"
inline constexpr int kTextSameKey = 58116;         // "Two functions are on the same key."
inline constexpr int kTextPortNotOpened = 58028;   // "cannot be opened."
inline constexpr int kTextSizeMissing = 58046;     // digitizer program: "Please enter the tablet's height and width."
