/*
 * Turns command scripts written as text into a binary command table and a comma-separated
 * key-binding list. CompileCommandSources feeds the sources to AddFile in order, then calls
 * Finish, and asks for the two outputs only when Finish reports no errors. AddFile reads line by
 * line, and CheckCommand tests a record once its "end" line is reached; Finish makes the tests
 * that need the whole table. Problems do not stop the reading: they gather in m_errors as
 * "file:line: message", so one run can report many. Both outputs list commands in the order they
 * were read.
 */
#include "data/tools/CommandSource.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <map>
#include <optional>

#include "base/TextTable.h"
#include "control/CommandCodes.h"
#include "control/CommandRows.h"

namespace {

// A source line cut into blank-separated words, without its comment.
std::vector<std::string_view> Words(std::string_view line) {
  // A '#' cuts the line even inside a word, so "ab#c" reads as "ab" and no name, short name or
  // code can hold one.
  if (size_t hash = line.find('#'); hash != std::string_view::npos) line = line.substr(0, hash);
  // The words are views into the caller's text, not copies; whatever must outlive that text is
  // copied into a std::string.
  std::vector<std::string_view> words;
  size_t i = 0;
  while (i < line.size()) {
    while (i < line.size() && (line[i] == ' ' || line[i] == '\t' || line[i] == '\r')) ++i;
    size_t start = i;
    while (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != '\r') ++i;
    if (i > start) words.push_back(line.substr(start, i - start));
  }
  return words;
}

// Makes a source word fit for a one-line message. The cast matters: where char is signed, bytes
// from 128 up would be negative and would turn into '?' too, while here they pass unchanged.
std::string Quoted(std::string_view word) {
  std::string out = "\"";
  for (char c : word) out += (static_cast<unsigned char>(c) < 32 || c == 127) ? '?' : c;
  return out + "\"";
}

// A decimal integer in [low, high]; the error text when it is not one.
std::optional<std::string> ParseNumber(std::string_view word, int32_t low, int32_t high, const char* what,
                                       int32_t* out) {
  // strtoll needs a terminating zero, which a string_view does not promise, hence the copy.
  std::string text(word);
  const char* p = text.c_str();
  bool digits = *p != '\0';
  // One leading '-' is allowed, a '+' is not. A lone "-" passes this loop because nothing follows
  // the sign, so it is tested by name below.
  for (const char* q = (*p == '-' ? p + 1 : p); *q; ++q)
    if (*q < '0' || *q > '9') digits = false;
  if (!digits || text == "-") return std::string(what) + " " + Quoted(word) + " is not a number";
  // strtoll sets errno on overflow but does not clear it on success, so an old ERANGE would
  // otherwise reject a good number.
  errno = 0;
  long long v = std::strtoll(p, nullptr, 10);
  // The comparison is made in long long, before narrowing, and *out is written only after it
  // passes. With 0 to 65535, "70000" gives an error and leaves the target as it was.
  if (errno == ERANGE || v < low || v > high)
    return std::string(what) + " " + text + " is outside " + std::to_string(low) + " to " + std::to_string(high);
  *out = static_cast<int32_t>(v);
  return std::nullopt;
}

// Spelled out as ranges so that the result does not depend on the locale; bytes from 128 up fail.
bool IsNameChar(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_';
}
// Printable ASCII other than the comma, which would end the name in the key file.
bool IsKeyChar(char c) { return c > ' ' && c < 127 && c != ','; }

// Ranges that run from kI16Low to kU16 accept a 16-bit word in signed or unsigned spelling: -1 and
// 65535 end up as the same two bytes.
constexpr int32_t kU16 = 0xFFFF;
// Feedback shapes a U step may name (by absolute value).
constexpr int32_t kFeedbackShapes = 13;
constexpr int32_t kI16Low = -32768;
constexpr int32_t kI16High = 32767;

// What a record line's keyword sets, with its range.
struct RecordField {
  const char* keyword;
  // A pointer to member lets one lookup loop store into whichever field the keyword selects.
  int32_t SourceCommand::*field;
  int32_t low, high;
};
constexpr RecordField kRecordFields[] = {
    {"name", &SourceCommand::nameText, 1, kU16},
    {"follow", &SourceCommand::followUp, 0, kI16High},
    {"history", &SourceCommand::history, kI16Low, kI16High},
    {"layer-reset", &SourceCommand::layerReset, 0, kU16},
    {"restart", &SourceCommand::restart, 0, kU16},
    {"copied", &SourceCommand::copied, kI16Low, kU16},
    {"history-kind", &SourceCommand::historyKind, kI16Low, kU16},
};

// The named fields of a step line ("next=3"), with their ranges.
struct StepField {
  const char* keyword;
  int32_t SourceStep::*field;
  int32_t low, high;
};
// ParseStep lists these keywords by hand in its error text, so a new row belongs there as well.
constexpr StepField kStepFields[] = {
    {"flags", &SourceStep::flags, 0, 3},
    {"mode", &SourceStep::mode, kI16Low, kU16},
    {"next", &SourceStep::next, 0, kU16},
    {"alt", &SourceStep::alt, 0, kU16},
    {"keys", &SourceStep::keys, 0, kU16},
    {"p8", &SourceStep::p8, kI16Low, kU16},
    {"p9", &SourceStep::p9, kI16Low, kU16},
};

// Writes the low byte first. Negative values come out in two's complement: -2 becomes FE FF.
// Anything above 16 bits is cut off, so ranges must be checked before this point.
void PutU16(std::vector<uint8_t>& out, int32_t v) {
  out.push_back(static_cast<uint8_t>(v & 0xFF));
  out.push_back(static_cast<uint8_t>((v >> 8) & 0xFF));
}
// The text follows its two-byte length with no terminator; an empty text is just two zero bytes.
void PutText(std::vector<uint8_t>& out, const std::string& text) {
  PutU16(out, static_cast<int32_t>(text.size()));
  out.insert(out.end(), text.begin(), text.end());
}

// A step line: "step <letter> <count> <prompt> [field=value ...]". A line that does not
// read still takes its place in the script, as a step without letter, so that the
// steps after it keep their numbers and are checked as written.
SourceStep ParseStep(const std::vector<std::string_view>& w, int line, int32_t index,
                     const std::function<void(const std::string&)>& error) {
  SourceStep blank;
  blank.line = line;
  // The index counts from 0 but steps are numbered from 1: index 0 is step 1, so its default is 2.
  // For the last of n steps this gives n + 1, which CheckCommand accepts as completion.
  blank.next = index + 2;  // the following step by default
  // Values are read into a copy, so a failure halfway returns the untouched blank and no half-read
  // step.
  SourceStep s = blank;
  if (w.size() < 2) {
    error("step letter is missing");
    return blank;
  }
  if (w[1].size() != 1 || CommandCodes::FindStepLetter(w[1][0]) == nullptr) {
    error("unknown step letter " + Quoted(w[1]));
    return blank;
  }
  const char letter = w[1][0];
  // X carries its action code and sub-action as unsigned words.
  const bool execute = letter == 'X';
  // Names and ranges for words 2 and 3 of the line. An X step takes 1 to 65535 as its first
  // number, other letters -32768 to 32767.
  const std::pair<const char*, std::pair<int32_t, int32_t>> positional[2] = {
      {execute ? "action code" : "step count", {execute ? 1 : kI16Low, execute ? kU16 : kI16High}},
      {execute ? "sub-action" : "prompt text number", {0, kU16}}};
  // The order must match the table above, since both are indexed by the same i.
  int32_t* targets[2] = {&s.count, &s.prompt};
  for (size_t i = 0; i < 2; ++i) {
    std::optional<std::string> e = w.size() <= i + 2
                                       ? std::optional<std::string>(std::string(positional[i].first) + " is missing")
                                       : ParseNumber(w[i + 2], positional[i].second.first, positional[i].second.second,
                                                     positional[i].first, targets[i]);
    if (e) {
      error(*e);
      return blank;
    }
  }
  for (size_t i = 4; i < w.size(); ++i) {
    // "next=3" splits at 4 into "next" and "3". "next=" leaves an empty word, which ParseNumber
    // rejects; a word without '=' leaves field null. When a field is repeated, the last value
    // wins.
    const size_t eq = w[i].find('=');
    const StepField* field = nullptr;
    if (eq != std::string_view::npos)
      for (const StepField& sf : kStepFields)
        if (w[i].substr(0, eq) == sf.keyword) field = &sf;
    if (!field) {
      error("unknown step field " + Quoted(w[i]) + " (flags, mode, next, alt, keys, p8, p9)");
      return blank;
    }
    if (auto e = ParseNumber(w[i].substr(eq + 1), field->low, field->high, field->keyword, &(s.*field->field))) {
      error(*e);
      return blank;
    }
  }
  // The letter is set last, once every word has been read, so a step that carries a letter was
  // read in full.
  s.letter = letter;
  return s;
}

// What a file's parse keeps between lines.
struct FileParse {
  explicit FileParse(const std::string& name) : file(name) {}
  // Only a reference is kept, so the name must outlive this object; in AddFile it is the caller's
  // argument.
  const std::string& file;
  // Holds for the commands that follow until another page line changes it, and starts at 0 again
  // for each file.
  int32_t page = 0;
  bool inCommand = false;
  SourceCommand command;
  // Which of the three required lines the current command has had; cleared at each "command" line.
  bool haveName = false, haveGroup = false, haveHistory = false;
};

}  // namespace

// The callback is kept and called from CheckCommand during AddFile, so whatever it refers to must
// live that long.
CCommandSourceCompiler::CCommandSourceCompiler(std::function<bool(int32_t)> textKnown)
    : m_textKnown(std::move(textKnown)) {}

// A single entry here is enough to make Finish return false.
void CCommandSourceCompiler::Error(const std::string& file, int line, const std::string& message) {
  m_errors.push_back(file + ":" + std::to_string(line) + ": " + message);
}

void CCommandSourceCompiler::AddFile(const std::string& name, std::string_view text) {
  FileParse f(name);
  int lineNumber = 0;
  size_t pos = 0;
  while (pos <= text.size()) {
    size_t end = text.find('\n', pos);
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = text.substr(pos, end - pos);
    // Steps over the newline. At the last line this goes past text.size() and ends the loop,
    // whether or not the text ends in a newline.
    pos = end + 1;
    // Counted before blank and comment lines are skipped, so messages match the line numbers in
    // the source.
    ++lineNumber;
    const std::vector<std::string_view> w = Words(line);
    if (w.empty()) continue;
    const std::string_view key = w[0];
    auto error = [&](const std::string& message) { Error(name, lineNumber, message); };
    // Reads word number index of the line. On failure it reports the error and leaves *out at its
    // former value, so callers may carry on with the rest of the line.
    auto number = [&](size_t index, int32_t low, int32_t high, const char* what, int32_t* out) {
      if (index >= w.size()) {
        error(std::string(what) + " is missing");
        return false;
      }
      if (auto e = ParseNumber(w[index], low, high, what, out)) {
        error(*e);
        return false;
      }
      return true;
    };
    // Reports only the first surplus word; the values already read stay in place.
    auto noMore = [&](size_t count) {
      if (w.size() > count) error("unexpected " + Quoted(w[count]) + " after " + std::string(key));
    };

    if (f.inCommand && key == "command") {
      // The command before lacks its end: it is dropped, and this line begins the next.
      Error(name, f.command.line, "command " + std::to_string(f.command.id) + " has no \"end\" line");
      f.inCommand = false;
    }
    if (!f.inCommand) {
      if (key == "command") {
        // A fresh record, so that no step or field of the previous command carries over, even if
        // that one was dropped or moved away.
        f.command = SourceCommand{};
        f.command.file = name;
        f.command.line = lineNumber;
        // The page is copied at this moment. A page line must therefore come before the command;
        // inside one it is reported as an unknown record field.
        f.command.page = f.page;
        f.inCommand = true;
        f.haveName = f.haveGroup = f.haveHistory = false;
        // The result is ignored on purpose of going on: with a bad id, the name and the body are
        // still read and checked.
        number(1, 1, kI16High, "command id", &f.command.id);
        if (w.size() < 3) {
          error("command name is missing");
        } else {
          const std::string_view n = w[2];
          bool ok = n.size() <= kMaxName;
          for (char c : n) ok = ok && IsNameChar(c);
          if (!ok)
            error("command name " + Quoted(n) + " is not a name of at most 127 letters, digits and '_'");
          else
            f.command.name = std::string(n);
          noMore(3);
        }
      } else if (key == "page") {
        number(1, 0, 1, "key-binding page", &f.page);
        noMore(2);
      } else {
        error("expected \"command\" or \"page\", found " + Quoted(key));
      }
      continue;
    }

    // From here on the line belongs to an open command.
    SourceCommand& c = f.command;
    if (key == "end") {
      noMore(1);
      if (!f.haveName) Error(name, c.line, "command " + std::to_string(c.id) + " has no \"name\" line");
      if (!f.haveGroup) Error(name, c.line, "command " + std::to_string(c.id) + " has no \"group\" line");
      if (!f.haveHistory) Error(name, c.line, "command " + std::to_string(c.id) + " has no \"history\" line");
      // Must come before the push, which moves the record's contents out of c.
      CheckCommand(c);
      // Stored even when it has errors, so Finish still knows its id and does not also report
      // follow-ups that point to it.
      m_commands.push_back(std::move(c));
      f.inCommand = false;
      continue;
    }
    if (key == "step") {
      // The size before the push is the new step's index, counted from 0.
      c.steps.push_back(ParseStep(w, lineNumber, static_cast<int32_t>(c.steps.size()), error));
      continue;
    }
    if (key == "group") {
      f.haveGroup = true;
      if (w.size() == 2 && w[1] == "none") {
        c.group = c.first = c.second = CommandCodes::kNoGroup;
      } else if (number(1, kI16Low, kI16High, "group", &c.group) &&
                 number(2, kI16Low, kI16High, "first parameter", &c.first) &&
                 number(3, kI16Low, kU16, "second parameter", &c.second)) {
        noMore(4);
        // The no-group triple may also be written out as numbers; other triples must fall within a
        // known range.
        if (!CommandCodes::IsNoGroup(c.group, c.first, c.second) &&
            CommandCodes::FindGroupRange(c.group, c.first, c.second) == nullptr)
          error("no command group handles group " + std::to_string(c.group) + ", first " +
                std::to_string(c.first) + ", second " + std::to_string(c.second));
      }
      continue;
    }
    if (key == "operation") {
      // The row the group line must resolve to, checked once the record is read whole.
      if (w.size() < 2) {
        error("operation is missing its name");
        continue;
      }
      if (CommandRows::FindRowNamed(w[1]) == nullptr) error("no operation is named " + Quoted(w[1]));
      // Stored even when unknown. CheckCommand looks the name up again and skips its comparison if
      // there is no such row, so the mistake is reported once.
      c.operation = std::string(w[1]);
      c.operationLine = lineNumber;
      noMore(2);
      continue;
    }
    if (key == "short" || key == "code") {
      const bool isShort = key == "short";
      // The limit of 4 for a code matches the four bytes CommandFileBytes writes for it.
      const size_t room = isShort ? kMaxShortName : 4;
      if (w.size() < 2) {
        error(std::string(key) + " is missing its text");
        continue;
      }
      // A text that is too long or has a forbidden character is refused whole, not shortened, and
      // the field keeps its earlier value.
      bool fits = w[1].size() <= room;
      for (char ch : w[1]) fits = fits && IsKeyChar(ch);
      if (!fits) {
        error(std::string(isShort ? "short name " : "code ") + Quoted(w[1]) + " is not " +
              std::to_string(room) + " or fewer printable characters without a comma");
        continue;
      }
      (isShort ? c.shortName : c.code) = std::string(w[1]);
      noMore(2);
      continue;
    }
    const RecordField* field = nullptr;
    for (const RecordField& rf : kRecordFields)
      if (key == rf.keyword) field = &rf;
    if (!field) {
      error("unknown record field " + Quoted(key));
      continue;
    }
    // Marked before the number is read, so a line with a bad value is not reported as missing as
    // well.
    if (field->field == &SourceCommand::nameText) f.haveName = true;
    if (field->field == &SourceCommand::history) f.haveHistory = true;
    if (number(1, field->low, field->high, field->keyword, &(c.*field->field))) noMore(2);
  }
  if (f.inCommand)
    Error(name, f.command.line, "command " + std::to_string(f.command.id) + " has no \"end\" line");
}

// Holds the tests that need the complete record, above all the step count, since jumps may point
// forward. Messages name the line of the step or operation at fault where there is one, otherwise
// the command's own line.
void CCommandSourceCompiler::CheckCommand(const SourceCommand& c) {
  const std::string& file = c.file;
  const int n = static_cast<int>(c.steps.size());
  if (const CommandRows::CommandRow* named = CommandRows::FindRowNamed(c.operation); named != nullptr) {
    const CommandRows::CommandRow* row = CommandRows::FindRow(c.group, c.first, c.second);
    // This compares addresses: the group line must resolve to the very row the operation name
    // gives, not just to one with similar numbers.
    if (row != named)
      Error(file, c.operationLine,
            "operation " + c.operation + " is group " + std::to_string(named->group) + ", first " +
                std::to_string(named->first) + ", seconds " + std::to_string(named->secondLow) + " to " +
                std::to_string(named->secondHigh) + ", not the group line's " + std::to_string(c.group) + " " +
                std::to_string(c.first) + " " + std::to_string(c.second) +
                (row != nullptr ? std::string(" (") + row->name + ")" : std::string()));
  }
  // A name line accepts 1 and up, so 0 is not a number a source can ask for and is not looked up.
  if (c.nameText != 0 && !m_textKnown(c.nameText))
    Error(file, c.line, "name text " + std::to_string(c.nameText) + " is not in vekstr.edt");
  // Index kMaxSteps is the first step over the limit, so the message points there.
  if (n > kMaxSteps)
    Error(file, c.steps[kMaxSteps].line,
          "a script holds at most " + std::to_string(kMaxSteps) + " steps; this is step " + std::to_string(kMaxSteps + 1));
  // 0 and n both pass, but unlike a jump, n + 1 does not. Negative values were already refused
  // when the line was read.
  if (c.restart > n)
    Error(file, c.line, "restart step " + std::to_string(c.restart) + " is outside the script's " + std::to_string(n) +
                            " steps");
  if (c.layerReset > n)
    Error(file, c.line, "layer-reset bound " + std::to_string(c.layerReset) + " is outside the script's " +
                            std::to_string(n) + " steps");
  for (int i = 0; i < n; ++i) {
    const SourceStep& s = c.steps[static_cast<size_t>(i)];
    auto error = [&](const std::string& message) { Error(file, s.line, message); };
    // A jump may name a step, 0 (end), or one past the last step (complete).
    if (s.next > n + 1) error("next step " + std::to_string(s.next) + " is outside the script of " + std::to_string(n) + " steps");
    if (s.alt > n + 1)
      error("alternative step " + std::to_string(s.alt) + " is outside the script of " + std::to_string(n) + " steps");
    // Three values are packed in decimal. With keys=10203, Shift goes to step 3 (10203 % 100),
    // Ctrl to step 2 (203 / 100), and being 10000 or more means Shift begins the follow-up. Each
    // jump has two digits, so it cannot name a step above 99.
    const int shiftTo = s.keys % 100;
    const int ctrlTo = (s.keys % 10000) / 100;
    // Key jumps must name a real step; n + 1 is not accepted here, and 0 means no jump.
    if (shiftTo > n) error("Shift key jump to step " + std::to_string(shiftTo) + " is outside the script");
    if (ctrlTo > n) error("Ctrl key jump to step " + std::to_string(ctrlTo) + " is outside the script");
    // A jump needs its bit in flags: keys=3 requires flags 2 or 3, and keys=200 requires 1 or 3.
    if (shiftTo > 0 && (s.flags & 2) == 0) error("Shift key jump on a step whose flags do not allow Shift (2)");
    if (ctrlTo > 0 && (s.flags & 1) == 0) error("Ctrl key jump on a step whose flags do not allow Ctrl (1)");
    if (s.keys >= 10000 && c.followUp == 0) error("Shift key begins the follow-up command, but the command has none");
    if (s.letter == 'X') {
      // ParseStep limits both numbers of an X step to 16 unsigned bits, so these casts lose
      // nothing.
      const CommandCodes::ActionCode* action = CommandCodes::FindActionCode(static_cast<uint16_t>(s.count));
      if (!action)
        error("action code " + std::to_string(s.count) + " is not one the execute step knows");
      else if (!CommandCodes::IsKnownSubAction(*action, static_cast<uint16_t>(s.prompt)))
        error("sub-action " + std::to_string(s.prompt) + " of action code " + std::to_string(s.count) +
              " is not one the execute step knows");
      continue;  // an X step shows no prompt: its prompt field is the sub-action
    }
    // The sign is allowed but 0 is not: -13 to -1 and 1 to 13 pass.
    if (s.letter == 'U' && (s.count == 0 || s.count < -kFeedbackShapes || s.count > kFeedbackShapes))
      error("feedback shape " + std::to_string(s.count) + " of a U step is not 1 to " + std::to_string(kFeedbackShapes));
    if (s.letter == 'L' && CommandCodes::FindDialogNumber(s.count) == nullptr)
      error("dialog number " + std::to_string(s.count) + " is not one the step dialogs know");
    if (s.prompt != 0 && !m_textKnown(s.prompt))
      error("prompt text " + std::to_string(s.prompt) + " is not in vekstr.edt");
  }
}

// Call after the last AddFile. The tests add to m_errors, and the result also covers everything
// reported while reading, so false may come from a file parsed long before.
bool CCommandSourceCompiler::Finish() {
  // The maps point into m_commands, which must not grow while they are in use.
  std::map<int32_t, const SourceCommand*> ids;
  std::map<std::string, const SourceCommand*> shortNames;
  for (const SourceCommand& c : m_commands) {
    // emplace keeps the existing entry when the id is taken, so "at" is the first command with
    // that id and the message can say where it stands.
    auto [at, added] = ids.emplace(c.id, &c);
    if (!added)
      Error(c.file, c.line, "duplicate command id " + std::to_string(c.id) + " (first at " + at->second->file + ":" +
                                std::to_string(at->second->line) + ")");
    // Commands without a short name get no key line, so any number of them may exist.
    if (c.shortName.empty()) continue;
    auto [sat, sadded] = shortNames.emplace(c.shortName, &c);
    if (!sadded)
      Error(c.file, c.line, "duplicate short name " + Quoted(c.shortName) + " (first at " + sat->second->file + ":" +
                                std::to_string(sat->second->line) + ")");
  }
  // A second pass, because a follow-up may name a command that comes later or in another file; the
  // ids must all be collected first.
  for (const SourceCommand& c : m_commands)
    if (c.followUp != 0 && ids.find(c.followUp) == ids.end())
      Error(c.file, c.line, "follow-up command " + std::to_string(c.followUp) + " is not in the table");
  if (m_commands.size() > static_cast<size_t>(kMaxCommands))
    Error(m_commands[kMaxCommands].file, m_commands[kMaxCommands].line,
          "the table holds at most " + std::to_string(kMaxCommands) + " commands");
  return m_errors.empty();
}

// Lays out the table after a 16-bit command count. Page, operation and source positions are not
// written. The order and width of the fields are the format: a command named "LINE" with no short
// name and no steps takes 36 bytes.
std::vector<uint8_t> CCommandSourceCompiler::CommandFileBytes() const {
  std::vector<uint8_t> out;
  PutU16(out, static_cast<int32_t>(m_commands.size()));
  for (const SourceCommand& c : m_commands) {
    PutU16(out, c.nameText);
    PutText(out, c.name);
    PutU16(out, c.id);
    for (int32_t word : {c.followUp, c.group, c.first, c.second, c.history, c.layerReset, c.restart, c.copied,
                         c.historyKind})
      PutU16(out, word);
    PutText(out, c.shortName);
    // Always four bytes: a shorter code is filled up with zeros and has no length in front.
    for (size_t i = 0; i < 4; ++i) out.push_back(i < c.code.size() ? static_cast<uint8_t>(c.code[i]) : 0);
    PutU16(out, static_cast<int32_t>(c.steps.size()));
    // Each step takes 150 bytes: 1 for the letter, 3 zeros, 4 for count and prompt, 128 zeros, and
    // 14 for the seven words.
    for (const SourceStep& s : c.steps) {
      out.push_back(static_cast<uint8_t>(s.letter));
      out.insert(out.end(), 3, 0);
      PutU16(out, s.count);
      PutU16(out, s.prompt);
      out.insert(out.end(), 128, 0);
      for (int32_t p : {s.flags, s.mode, s.next, s.alt, s.keys, s.p8, s.p9}) PutU16(out, p);
    }
  }
  return out;
}

// The first line is the number of entries, known only after the loop, so the lines are gathered
// apart and joined at the end. Id 12 on page 0 with name text 345 and short name L gives
// "0,12,345,L".
std::string CCommandSourceCompiler::KeyFileText() const {
  std::string lines;
  int count = 0;
  for (const SourceCommand& c : m_commands) {
    if (c.shortName.empty()) continue;
    ++count;
    lines += std::to_string(c.page) + "," + std::to_string(c.id) + "," + std::to_string(c.nameText) + "," +
             c.shortName + "\n";
  }
  return std::to_string(count) + "\n" + lines;
}

bool CompileCommandSources(const std::vector<uint8_t>& textTable,
                           const std::vector<std::pair<std::string, std::string>>& sources,
                           std::vector<uint8_t>* commandFile, std::string* keyFile,
                           std::vector<std::string>* errors) {
  // Declared before the compiler, whose callback refers to it, so it is destroyed after the
  // compiler.
  CTextTable texts;
  texts.Parse(textTable.data(), textTable.size());
  CCommandSourceCompiler compiler([&texts](int32_t number) {
    char text[128];
    // Only the result counts, with 0 taken as "the number exists"; the text itself is thrown away.
    return texts.Query(1, number, text) == 0;
  });
  for (const auto& [name, text] : sources) compiler.AddFile(name, text);
  const bool ok = compiler.Finish();
  // Set on success too, where it replaces any earlier content with an empty list.
  if (errors) *errors = compiler.Errors();
  // On failure neither output is touched. On success each is written only if its pointer is not
  // null.
  if (!ok) return false;
  if (commandFile) *commandFile = compiler.CommandFileBytes();
  if (keyFile) *keyFile = compiler.KeyFileText();
  return true;
}
