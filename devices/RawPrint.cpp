#include "devices/RawPrint.h"

#include <cups/cups.h>

#include <cstdio>
#include <cstring>
#include <new>
#include <string>
#include <vector>

#include "base/TextTable.h"
#include "devices/DevManager.h"
#include "platform/sys/Files.h"
#include "platform/sys/MessageBox.h"
#include "platform/sys/PrintJob.h"

namespace {

// Texts of the raw-printing messages in the text table.
constexpr int32_t kTextNoPrinter = 58201;     // no printer named
constexpr int32_t kTextNoFile = 58202;        // the plot file is missing
constexpr int32_t kTextCannotOpen = 58203;    // the plot file cannot be read
constexpr int32_t kTextEmpty = 58204;         // the plot file is empty
constexpr int32_t kTextBadName = 58205;       // "%s": not a queue name
constexpr int32_t kTextNoAnswer = 58206;      // the print system gave no reason
constexpr int32_t kTextOutOfMemory = 58207;   // the file does not fit in memory

std::string Text(int32_t number) {
  char text[128];
  g_textTable.Query(1, number, text);
  return text;
}

void Show(const std::string& text) { AfxMessageBox(text.c_str(), MB_ICONSTOP); }

// The print system's reason for its last failure, the stand-in for the last system
// error's text.
void ShowPrintError() {
  const char* reason = cupsLastErrorString();
  Show(reason != nullptr && reason[0] != '\0' ? std::string(reason) : Text(kTextNoAnswer));
}

// The file's bytes; false when it cannot be opened or read whole.
bool ReadWhole(const char* path, std::vector<char>& bytes, bool* outOfMemory) {
  *outOfMemory = false;
  std::FILE* f = std::fopen(path, "rb");
  if (f == nullptr) return false;
  bool ok = true;
  try {
    char chunk[65536];
    size_t n = 0;
    while ((n = std::fread(chunk, 1, sizeof chunk, f)) > 0) bytes.insert(bytes.end(), chunk, chunk + n);
    ok = std::ferror(f) == 0;
  } catch (const std::bad_alloc&) {
    *outOfMemory = true;
    ok = false;
  }
  std::fclose(f);
  return ok;
}

std::string BaseName(const char* path) {
  const char* slash = std::strrchr(path, '/');
  return slash != nullptr ? slash + 1 : path;
}

}  // namespace

bool IsPrinterQueueName(const char* name) { return IsPrintQueueName(name); }

bool SendFileToPrinter(const char* printerName, const char* filePath, const char* documentName) {
  // Nothing is started to add a printer: queues are added by whoever runs the print
  // system.
  if (printerName == nullptr || printerName[0] == '\0') {
    Show(Text(kTextNoPrinter));
    return false;
  }
  if (filePath == nullptr || !FileExists(filePath)) {
    Show(Text(kTextNoFile));
    return false;
  }
  if (!IsPrinterQueueName(printerName)) {
    char text[512];
    std::snprintf(text, sizeof text, Text(kTextBadName).c_str(), printerName);
    Show(text);
    return false;
  }
  if (!PrintQueueExists(printerName)) {
    ShowPrintError();
    return false;
  }

  std::vector<char> bytes;
  bool outOfMemory = false;
  if (!ReadWhole(filePath, bytes, &outOfMemory)) {
    Show(Text(outOfMemory ? kTextOutOfMemory : kTextCannotOpen));
    return false;
  }
  if (bytes.empty()) {
    Show(Text(kTextEmpty));
    return false;
  }

  const std::string title =
      documentName != nullptr && documentName[0] != '\0' ? std::string(documentName) : BaseName(filePath);
  // A plot cut off part way would still move the pen or knife: a job whose bytes did
  // not all arrive is cancelled, not ended.
  std::string reason;
  if (!SubmitPrintJob(printerName, title.c_str(), kPrintFormatRaw, bytes.data(), bytes.size(), &reason)) {
    Show(!reason.empty() ? reason : Text(kTextNoAnswer));
    return false;
  }
  return true;
}

bool ArePlotterQueuesInstalled(const CDevManager& devices) {
  if (devices.m_userPlotters.empty()) return false;
  for (const CString& name : devices.m_userPlotters) {
    if (name.IsEmpty()) continue;
    if (!IsPrinterQueueName(name.GetString())) return false;
    if (!PrintQueueExists(name.GetString())) return false;
  }
  return true;
}
