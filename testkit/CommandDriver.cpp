#include "testkit/CommandDriver.h"

#include <cstring>
#include <string>

#include "base/CommandTable.h"
#include "base/SysAttr.h"
#include "base/Folders.h"
#include "base/ParFile.h"
#include "pattern/PatternData.h"

namespace {

// A dialog of the driver: shown, it stores the record the test gave as its
// parameter file, as the dialog would on OK or Cancel.
class CAnsweringDialog : public CStepDialog {
 public:
  CAnsweringDialog(int16_t number, const std::vector<uint8_t>& record) : m_number(number), m_record(record) {}
  int DoModal() override {
    char path[kPathBufferSize] = {};
    const std::string name = "$$" + std::to_string(m_number);
    BuildFilePath(name.c_str(), g_folders.Path(CDataFolders::kPar), ".par", path);
    // The tool dialogs head their records with the record's size as a float.
    const float size = static_cast<float>(m_record.size());
    int32_t length = 0;
    std::memcpy(&length, &size, sizeof length);
    ReadWriteParFile(0, path, &length, 1, m_record.data(), static_cast<int16_t>(m_record.size()), 1, nullptr, 0);
    return 1;
  }
  void ShowModeless() override { DoModal(); }

 private:
  int16_t m_number;
  std::vector<uint8_t> m_record;
};

class CCallingDialog : public CStepDialog {
 public:
  explicit CCallingDialog(std::function<void()> answer) : m_answer(std::move(answer)) {}
  int DoModal() override {
    m_answer();
    return 1;
  }
  void ShowModeless() override { DoModal(); }

 private:
  std::function<void()> m_answer;
};

}  // namespace

CCommandDriver::CCommandDriver(CPatternData& pattern, const CCommandTable& table)
    : m_pattern(pattern),
      m_controller(&m_model, &m_formula),
      m_device(std::make_shared<CRasterDevice>(400, 300, RGB(255, 255, 255))),
      m_dc(m_device) {
  m_savedSize = g_drawState.GetCurrentSize();
  m_painter.AttachDC(&m_dc);
  const DeviceRect d{0, 0, 400, 300};
  const WorldRect w{-5, -5, 35, 25};
  m_painter.SetMapping(0, &d, &w);
  m_controller.SetPainter(&m_painter);
  m_controller.SetReplyPort(this);
  m_controller.SetFramePort(this);
  m_controller.SetDialogFactory(this);
  m_controller.SetCommandTable(&table);
  m_controller.AttachPatternData(&m_pattern);
}

CCommandDriver::~CCommandDriver() {
  // A command still running ends, so its pool mark and history step go with it.
  for (int guard = 0; guard < 32 && m_controller.GetCurrentScript() != nullptr; ++guard) m_controller.EndCommand();
  g_drawState.SetCurrentSize(m_savedSize);
}

intptr_t CCommandDriver::PointAt(float x, float y) const {
  int dx = 0, dy = 0;
  m_painter.WorldToView(x, y, &dx, &dy);
  return PackPoint(dx, dy);
}

std::vector<int32_t> CCommandDriver::Messages() const {
  std::vector<int32_t> out;
  for (const Reply& r : m_replies) out.push_back(r.message);
  return out;
}

void CCommandDriver::PostReply(int32_t message, intptr_t parameter) {
  m_replies.push_back({message, parameter});
  m_queue.push_back({message, parameter});
}

std::unique_ptr<CStepDialog> CCommandDriver::MakeStepDialog(const StepDialogSpec& spec) {
  if (const auto by = m_answerers.find(spec.number); by != m_answerers.end()) {
    m_shown.push_back(spec.number);
    return std::make_unique<CCallingDialog>(by->second);
  }
  const auto it = m_answers.find(spec.number);
  if (it == m_answers.end()) return nullptr;
  m_shown.push_back(spec.number);
  return std::make_unique<CAnsweringDialog>(spec.number, it->second);
}

void CCommandDriver::AnswerDialog(int16_t number, std::vector<uint8_t> record) { m_answers[number] = std::move(record); }

void CCommandDriver::AnswerDialog(int16_t number, std::function<void()> answer) { m_answerers[number] = std::move(answer); }

void CCommandDriver::Send(int32_t message, intptr_t wParam, intptr_t lParam) {
  m_controller.OnViewMessage(message, wParam, lParam);
  Pump();
}

// Each reply goes back as the view hands it on: 1034 and 1035 through the main frame.
void CCommandDriver::Pump() {
  if (m_pumping) return;
  m_pumping = true;
  int handed = 0;
  while (m_next < m_queue.size()) {
    if (++handed > kReplyLimit) {
      m_ranAway = true;
      break;
    }
    const Reply r = m_queue[m_next++];
    switch (r.message) {
      case kInputBegin: m_controller.OnViewMessage(kInputBegin, r.parameter, 0); break;
      case kInputAdvance: m_controller.OnViewMessage(kInputAdvance, 0, r.parameter); break;
      case kInputDialog:
      case kInputExecute: m_controller.OnViewMessage(r.message, r.parameter, 0); break;
      case kInputComplete:
      case kInputEnd: m_controller.OnViewMessage(r.message, 0, r.parameter); break;
      default: m_controller.OnViewMessage(r.message, 0, 0); break;
    }
  }
  m_queue.clear();
  m_next = 0;
  m_pumping = false;
}

int16_t CCommandDriver::Start(int32_t commandId) {
  const int16_t result = m_controller.OnViewMessage(kInputBegin, commandId, 0);
  Pump();
  return result;
}

void CCommandDriver::Click(float x, float y, int32_t keyFlags) { Send(kInputLButton, keyFlags, PointAt(x, y)); }

void CCommandDriver::RightClick(float x, float y) { Send(kInputRButton, 0, PointAt(x, y)); }

void CCommandDriver::Move(float x, float y) { Send(kInputMove, 0, PointAt(x, y)); }

void CCommandDriver::Type(const std::string& text) {
  Send(kInputKeyIn, kKeyEnter, reinterpret_cast<intptr_t>(text.c_str()));
}

void CCommandDriver::Arrow(int32_t key) { Send(kInputKeyIn, key, reinterpret_cast<intptr_t>("")); }

void CCommandDriver::Escape() { Send(kInputKeyIn, kKeyEscape, reinterpret_cast<intptr_t>("")); }

void CCommandDriver::Press(int32_t key) {
  if (key == kKeyControl) m_controlDown = true;
  Send(kInputAdvance, 0, key);
}

void CCommandDriver::EndCommands() {
  while (m_controller.GetCurrentScript() != nullptr) m_controller.EndCommand();
}

void CCommandDriver::Release(int32_t key) {
  if (key == kKeyControl) m_controlDown = false;
  Send(kInputKeyUp, key, 0);
}
