// The dialogs of dialog steps (letter L) and their answers. A dialog keeps its last
// values in the parameter file "$$" and its number (".par" in the Par folder) and
// writes its exit word there when it closes: 7 after OK, 8 after Cancel. The
// dialogs themselves belong to the subsystems above; the factory port makes them.
#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "base/Folders.h"
#include "base/ParFile.h"
#include "base/SysAttr.h"
#include "control/DesignController.h"

namespace {

constexpr int16_t kAnswerOk = 7;
constexpr int16_t kAnswerCancel = 8;
constexpr int16_t kWordKeyInBarShown = 22;  // system attribute word: 1 while the key-in bar is shown

// By number: the dialog's template and its mode field.
constexpr DialogMaker kMakers[] = {
    {10218, 1622, 1, 0},     {10220, 1622, 2, 0},     {10226, 198, 0, 0},      {10229, 204, 0, 0},
    {10405, 1682, 0, 0},     {10603, 144, 2, 10603},  {10604, 144, 2, 10604},  {10605, 144, 2, 10605},
    {10606, 144, 3, 10606},  {10808, 1653, 0, 0},     {10823, 1661, 0, 0},     {10824, 1660, 1, 0},
    {10836, 197, 0, 0},      {11001, 1654, 1, 0},     {11004, 1654, 2, 0},     {11005, 1654, 3, 0},
    {11009, 147, 1, 0},      {11010, 149, 0, 0},      {11101, 1060, 0, 0},     {11103, 1133, 0, 0},
    {11107, 1061, 2, 0},     {11108, 1640, 3, 0},     {11109, 1061, 1, 0},     {11201, 134, 1, 0},
    {11206, 5636, 1, 0},     {11227, 5637, 0, 0},     {11233, 184, 2, 0},      {11242, 1621, 0, 0},
    {11246, 184, 1, 0},      {11248, 5636, 2, 0},     {11250, 5636, 3, 0},     {11251, 5657, 0, 0},
    {11281, 205, 0, 0},      {11282, 216, 0, 0},      {11601, 1625, 1, 0},     {11603, 1081, 0, 0},
    {11604, 1625, 2, 0},     {11608, 1677, 2, 0},     {11611, 1677, 3, 0},     {11801, 1082, 1, 0},
    {11803, 1082, 2, 0},     {11804, 1083, 0, 0},     {11805, 1677, 1, 0},     {12201, 1606, 0, 0},
    {12207, 184, 3, 0},      {12215, 139, 1, 0},      {12216, 139, 2, 0},      {12401, 1626, 1, 0},
    {12416, 1626, 2, 0},     {12702, 1639, 4, 0},     {12703, 1639, 4, 0},     {12806, 199, 0, 0},
    {12901, 1644, 0, 0},     {13002, 206, 0, 0},      {14301, 163, 0, 0},      {14302, 5652, 0, 0},
    {14820, 207, 0, 0},      {16085, 1660, 2, 0},     {16091, 1660, 3, 0},
};

// By number: the file, the record length and the exit word's position; a record
// length of 0 is a fixed answer (in the position column) without a file.
constexpr DialogAnswer kAnswers[] = {
    {-14806, 0, 0, kAnswerOk}, {-14803, 0, 0, kAnswerOk}, {-14303, 0, 0, kAnswerOk},
    {-14024, 0, 0, kAnswerOk}, {-14020, 14020, 5, 3},     {-14007, 0, 0, kAnswerOk},
    {-12415, 0, 0, kAnswerOk}, {-12412, 0, 0, kAnswerOk}, {-12409, 0, 0, kAnswerOk},
    {-12408, 0, 0, kAnswerOk}, {-12407, 0, 0, kAnswerOk},
    {10218, 10218, 792, 790},  {10220, 10220, 792, 790},  {10226, 10226, 386, 384},
    {10229, 10229, 794, 792},  {10405, 10405, 16, 14},    {10504, 10504, 2, 0},
    {10603, 10603, 258, 256},  {10604, 10604, 258, 256},  {10605, 10605, 258, 256},
    {10606, 10606, 258, 256},  {10808, 10808, 328, 326},  {10823, 10823, 10, 8},
    {10824, 10824, 108, 106},  {10836, 10836, 4, 2},      {11001, 11001, 29634, 29632},
    {11004, 11004, 29634, 29632}, {11005, 11005, 29634, 29632}, {11009, 11009, 258, 256},
    {11010, 11010, 1409, 256}, {11101, 11101, 12, 10},    {11103, 11103, 2, 0},
    {11107, 11107, 458, 456},  {11108, 11108, 260, 2},    {11109, 11109, 458, 456},
    {11201, 11201, 418, 416},  {11206, 11206, 310, 308},  {11227, 11227, 1308, 1306},
    {11233, 11233, 25118, 25116}, {11242, 11242, 2, 0},   {11246, 11246, 25118, 25116},
    {11248, 11248, 310, 308},  {11250, 11250, 310, 308},  {11251, 11251, 792, 790},
    {11281, 11281, 486, 484},  {11282, 11282, 242, 240},  {11601, 11601, 4878, 4876},
    {11603, 11603, 220, 218},  {11604, 11604, 4878, 4876}, {11608, 11608, 28, 26},
    {11611, 11611, 28, 26},    {11801, 11801, 86, 84},    {11803, 11803, 86, 84},
    {11804, 11804, 12, 10},    {11805, 11805, 28, 26},    {12201, 12201, 4, 2},
    {12207, 12207, 25118, 25116}, {12215, 12215, 356, 354}, {12216, 12216, 356, 354},
    {12401, 12401, 298, 296},  {12416, 12416, 298, 296},  {12702, 12702, 260, 258},
    {12703, 12703, 280, 278},  {12806, 12806, 8, 6},      {12901, 12901, 774, 772},
    {13002, 13002, 42, 40},    {14002, 14002, 2, 0},      {14003, 14002, 2, 0},
    {14004, 14002, 2, 0},      {14005, 14002, 2, 0},      {14006, 14002, 2, 0},
    {14007, 14002, 2, 0},      {14011, 14002, 2, 0},      {14013, 14002, 2, 0},
    {14014, 14002, 2, 0},      {14027, 14002, 2, 0},      {14301, 14301, 10, 0},
    {14302, 0, 0, kAnswerOk},  {14501, 14501, 4006, 4004}, {16085, 16085, 108, 106},
    {16091, 16091, 108, 106},
};
// The part attribute dialogs that the options page may answer without showing them:
// the number and the system attribute word that shows the dialog when it is 1.
struct SuppressibleDialog {
  int16_t number;
  int16_t word;
};
constexpr SuppressibleDialog kSuppressible[] = {{11233, 1}, {11246, 0}};

template <typename T>
const T* FindByNumber(std::span<const T> table, int16_t number) {
  for (const T& row : table)
    if (row.number == number) return &row;
  return nullptr;
}

std::string ParPath(int16_t fileNumber) {
  char path[kPathBufferSize] = {};
  const std::string name = "$$" + std::to_string(fileNumber);
  BuildFilePath(name.c_str(), g_folders.Path(CDataFolders::kPar), ".par", path);
  return path;
}

// Reads the record; false when the file is missing or unreadable.
bool ReadRecord(int16_t fileNumber, std::vector<uint8_t>& record) {
  int32_t length = 0;
  return ReadWriteParFile(-1, ParPath(fileNumber).c_str(), &length, 1, record.data(),
                          static_cast<int16_t>(record.size()), 1, nullptr, 0) == 0;
}

int16_t WordAt(const std::vector<uint8_t>& record, size_t offset) {
  if (offset + 2 > record.size()) return 0;
  return static_cast<int16_t>(record[offset] | (record[offset + 1] << 8));
}

}  // namespace

std::span<const DialogAnswer> DialogAnswers() { return kAnswers; }
std::span<const DialogMaker> DialogMakers() { return kMakers; }

int16_t CDesignController::GetDialogResult(int16_t number, int16_t /*keepInput*/) {
  if (number == kCountAnswered) {
    std::vector<uint8_t> texts(160);
    int16_t words[2] = {};
    if (ReadWriteParFile(-1, ParPath(number).c_str(), nullptr, 0, texts.data(), 80, 2, words, 2) != 0)
      return kAnswerCancel;
    const int32_t count = static_cast<int32_t>(static_cast<uint16_t>(words[0]) | (static_cast<uint32_t>(static_cast<uint16_t>(words[1])) << 16));
    return count > 0 ? kAnswerOk : kAnswerCancel;
  }
  const DialogAnswer* row = FindByNumber(DialogAnswers(), number);
  // A number without an answer ends the command, as a cancelled dialog would.
  if (row == nullptr) return kAnswerCancel;
  if (row->recordSize == 0) return static_cast<int16_t>(row->exitOffset);
  std::vector<uint8_t> record(static_cast<size_t>(row->recordSize));
  // A record that was never written is no choice of the user's (this holds for the
  // line-type change too): the command ends rather than apply an all-zero record.
  int16_t answer =
      ReadRecord(row->fileNumber, record) ? WordAt(record, static_cast<size_t>(row->exitOffset)) : kAnswerCancel;
  // A dialog closes with OK or Cancel. Any other exit word (a record that no closed
  // dialog wrote) would leave the script on the dialog step, which then asks again
  // for ever; the command ends as after Cancel.
  if (answer != kAnswerOk) answer = kAnswerCancel;
  // A cancelled curve library takes its small tool bar out of the frame.
  if (number == 10606 && answer == kAnswerCancel && GetFramePort() != nullptr) GetFramePort()->HideLibraryToolBar();
  return answer;
}

std::unique_ptr<CStepDialog> CDesignController::CreateStepDialog(int16_t number) {
  if (number < 0) {
    switch (number) {
      case -14806:
      case -14803:
      case -14007:
      case -14024:
        // The point-rule panel (-14024) is the frame's too; it binds its own pattern.
        if (GetFramePort() != nullptr) GetFramePort()->ShowPanel(number);
        return nullptr;
      case -14303: case -12415: case -12412: case -12409: case -12408: case -12407:
        g_sysAttr.m_words[kWordKeyInBarShown] = 1;
        if (GetFramePort() != nullptr) GetFramePort()->ShowKeyInBar();
        return nullptr;
      default:
        return nullptr;
    }
  }
  const DialogMaker* maker = FindByNumber(DialogMakers(), number);
  if (maker == nullptr) return nullptr;
  for (const SuppressibleDialog& s : kSuppressible) {
    if (s.number != number || g_sysAttr.m_words[s.word] == 1) continue;
    // Answered without the dialog: its last record, confirmed. Only a record the
    // dialog once wrote is confirmed; without one the dialog is shown after all.
    const DialogAnswer* row = FindByNumber(DialogAnswers(), number);
    std::vector<uint8_t> record(static_cast<size_t>(row->recordSize));
    int32_t length = 0;
    const std::string path = ParPath(number);
    if (ReadWriteParFile(-1, path.c_str(), &length, 1, record.data(), static_cast<int16_t>(record.size()), 1,
                         nullptr, 0) != 0)
      break;
    record[static_cast<size_t>(row->exitOffset)] = kAnswerOk;
    record[static_cast<size_t>(row->exitOffset) + 1] = 0;
    if (ReadWriteParFile(0, path.c_str(), &length, 1, record.data(), static_cast<int16_t>(record.size()), 1,
                         nullptr, 0) != 0)
      break;
    // The step's reference names the dialog, so the tool knows it was not shown.
    if (CCommandScript* script = GetCurrentScript();
        script != nullptr && script->m_currentStep >= 0 && script->m_currentStep < CCommandScript::kPickedRoom)
      script->m_pickedFirst[script->m_currentStep] = CGeometryEngine::MakeRef(0, 0, 0, number);
    return nullptr;
  }
  if (m_dialogs == nullptr) return nullptr;
  StepDialogSpec spec;
  spec.number = number;
  spec.resource = maker->resource;
  spec.mode = maker->mode;
  spec.commandField = maker->commandField;
  spec.controller = this;
  std::unique_ptr<CStepDialog> dialog = m_dialogs->MakeStepDialog(spec);
  if (dialog == nullptr) Note("dialog " + std::to_string(number) + " is not available");
  return dialog;
}
