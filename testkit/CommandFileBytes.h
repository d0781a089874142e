// A command file (".cm3") written by hand for tests that load the command table from
// memory: a record count, then each record with its nine command words and its steps.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

class CommandFileBytes {
 public:
  explicit CommandFileBytes(uint16_t records) { U16(records); }

  // A record: its name text number, id, the nine words after the id (1, the three
  // command numbers, the history mode, then words 6 to 9) and one step per letter.
  CommandFileBytes& Record(uint16_t nameText, uint16_t id, const uint16_t (&words)[9], const std::string& letters) {
    U16(nameText).Text("name").U16(id);
    for (uint16_t w : words) U16(w);
    Text("sn").U16(0).U16(0);  // the short name, the 32-bit extra value
    U16(static_cast<uint16_t>(letters.size()));
    for (char letter : letters) {
      m_bytes.push_back(static_cast<uint8_t>(letter));
      m_bytes.insert(m_bytes.end(), 3, 0);
      U16(0).U16(0);  // the step's value and prompt text
      m_bytes.insert(m_bytes.end(), 128, 0);
      for (int p = 0; p < 7; ++p) U16(0);
    }
    return *this;
  }
  // One step with every field the controller reads.
  struct Step {
    char letter = 'P';
    int16_t count = 1;      // inputs; the dialog number of L, the action code of X
    int16_t prompt = 0;     // prompt text number; the sub-action of X
    int16_t flags = 0;      // 1 Ctrl, 2 Shift allowed
    int16_t mode = 0;
    int16_t next = 0;       // 1-based
    int16_t alternative = 0;
    int16_t keyJumps = 0;
  };
  // A record with full steps: words are the nine after the id.
  CommandFileBytes& Record(uint16_t nameText, uint16_t id, const uint16_t (&words)[9], const std::vector<Step>& steps) {
    U16(nameText).Text("name").U16(id);
    for (uint16_t w : words) U16(w);
    Text("sn").U16(0).U16(0);
    U16(static_cast<uint16_t>(steps.size()));
    for (const Step& s : steps) {
      m_bytes.push_back(static_cast<uint8_t>(s.letter));
      m_bytes.insert(m_bytes.end(), 3, 0);
      U16(static_cast<uint16_t>(s.count)).U16(static_cast<uint16_t>(s.prompt));
      m_bytes.insert(m_bytes.end(), 128, 0);
      const int16_t params[7] = {s.flags, s.mode, s.next, s.alternative, s.keyJumps, 0, 0};
      for (int16_t p : params) U16(static_cast<uint16_t>(p));
    }
    return *this;
  }
  const std::vector<uint8_t>& Bytes() const { return m_bytes; }

 private:
  CommandFileBytes& U16(uint16_t v) {
    m_bytes.push_back(static_cast<uint8_t>(v & 0xFF));
    m_bytes.push_back(static_cast<uint8_t>(v >> 8));
    return *this;
  }
  CommandFileBytes& Text(const std::string& s) {
    U16(static_cast<uint16_t>(s.size()));
    m_bytes.insert(m_bytes.end(), s.begin(), s.end());
    return *this;
  }
  std::vector<uint8_t> m_bytes;
};
