// CDevManager (g_devManager): the plotter and digitizer records the system knows, the
// names offered for choice and the current device names, kept in the program folder's
// Device.drv as one fixed block of 5,912 bytes.
#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "base/ByteSpan.h"
#include "devices/Plotter.h"
#include "platform/core/Object.h"
#include "platform/core/String.h"

class CArchive;

class CDevManager : public CObject {
  DECLARE_DYNAMIC(CDevManager)
 public:
  static constexpr size_t kBlockSize = 5912;
  // Records and names the block holds at most; a manager with more stores the first.
  static constexpr int kMaxRecords = 5;
  static constexpr size_t kNameField = 32;

  CDevManager();
  ~CDevManager() override = default;
  CDevManager(const CDevManager&) = delete;
  CDevManager& operator=(const CDevManager&) = delete;

  // Device.drv in the program folder. Load: false, the manager unchanged and nothing
  // shown, when the file cannot be read or is not a sound block. Save: through a
  // temporary file renamed over the old one; false with the message box when it fails.
  bool LoadDeviceFile();
  bool SaveDeviceFile();
  bool SaveDeviceFileAs(const char* path);
  bool LoadDeviceFileFrom(const char* path);

  // The block by the archive's direction; a load that refuses the block sets the
  // archive's bytes aside and leaves the manager as it was.
  virtual void Serialize(CArchive& ar);
  // The block from the manager.
  std::vector<uint8_t> StoreBlock() const;
  // Replaces every record and list from a block; false (manager unchanged, `error`
  // says why) when the block is short or a count is outside 0..5.
  bool LoadBlock(const uint8_t* data, size_t size, CReadError* error = nullptr);

  void SelectPlotterKind(int16_t kind) { m_plotterKind = kind; }
  int16_t GetPlotterKind() const { return m_plotterKind; }

  int GetDigitizerCount() const { return static_cast<int>(m_digitizers.size()); }
  int GetPlotterCount() const { return static_cast<int>(m_plotters.size()); }
  CDigitizer* GetDigitizerAt(int i) const { return m_digitizers[static_cast<size_t>(i)].get(); }
  CPlotter* GetPlotterAt(int i) const { return m_plotters[static_cast<size_t>(i)].get(); }

  CDigitizer* GetCurrentDigitizer() const;
  // The record of the selected current plotter name (the part after the last
  // backslash of a network printer's name); null for an empty or unknown name.
  CPlotter* GetCurrentPlotter() const;
  void SetCurrentDigitizer(const char* name) { m_currentDigitizer = name; }
  void SetCurrentPlotter(const char* name) { m_currentPlotters[m_plotterKind == 0 ? 0 : 1] = name; }
  const CString& GetCurrentDigitizerName() const { return m_currentDigitizer; }
  const CString& GetCurrentPlotterName(int kind) const { return m_currentPlotters[kind == 0 ? 0 : 1]; }

  void AddDigitizer(const CDigitizer& digitizer);
  void AddPlotter(CPlotter* plotter);  // takes ownership
  void DeletePlotter(const char* name);
  void DeleteDigitizer(const char* name);

  int GetUserDigitizerCount() const { return static_cast<int>(m_userDigitizers.size()); }
  int GetUserPlotterCount() const { return static_cast<int>(m_userPlotters.size()); }
  CDigitizer* GetUserDigitizer(int i) const;
  CPlotter* GetUserPlotter(int i) const;

  std::vector<CString> m_userDigitizers;
  std::vector<CString> m_userPlotters;
  std::vector<CString> m_extraPlotterNames;

 private:
  CPlotter* FindPlotter(const CString& name) const;
  CDigitizer* FindDigitizer(const CString& name) const;
  bool SaveTo(const char* path);

  int16_t m_plotterKind = 1;
  CString m_currentDigitizer = "Dig";
  CString m_currentPlotters[2] = {"Plotter", "Plotter"};
  std::vector<std::unique_ptr<CDigitizer>> m_digitizers;
  std::vector<std::unique_ptr<CPlotter>> m_plotters;
};

extern CDevManager g_devManager;
