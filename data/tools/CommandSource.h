// The command table's source form (data/commands/*.cmd) and its compiler: each file
// is parsed into command records with their steps, checked against what the
// controller knows (control/CommandCodes.h) and the interface texts, and written as
// the command file "Acommand.cm3" and the key-in names "VekCom.edt". The format is
// described in data/README.md. Every error names the file and line it was found at.
#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

// One step of a script as its source line gives it.
struct SourceStep {
  int line = 0;
  char letter = 0;
  int32_t count = 0;   // inputs; the dialog number of L, the action code of X
  int32_t prompt = 0;  // prompt text number; the sub-action of X
  int32_t flags = 0;   // 1 Ctrl allowed, 2 Shift allowed
  int32_t mode = 0;
  int32_t next = 0;    // 1-based; 0 ends the command, one past the last completes it
  int32_t alt = 0;     // 1-based; 0 none
  int32_t keys = 0;    // key jumps: units and tens Shift, hundreds Ctrl, 10000s follow-up
  int32_t p8 = 0;      // step parameters 8 and 9, carried as written
  int32_t p9 = 0;
};

// One command record.
struct SourceCommand {
  std::string file;
  int line = 0;
  int32_t id = 0;
  std::string name;     // the record's name field: a readable identifier
  int32_t nameText = 0;  // text number of the command's name (prompt and tool tip)
  int32_t followUp = 0;
  int32_t group = 0, first = 0, second = 0;
  std::string operation;  // the row the source names for group, first and second; empty for none
  int operationLine = 0;
  int32_t history = 0;     // history mode (signed)
  int32_t layerReset = 0;  // layer-reset bound
  int32_t restart = 0;     // restart step, 1-based, 0 none
  int32_t copied = 0;      // the word copied into the script and not read by it
  int32_t historyKind = 0;
  std::string shortName;  // key-in name, empty for none
  std::string code;       // four-character code
  int32_t page = 0;       // key-binding dialog page of the short name
  std::vector<SourceStep> steps;
};

class CCommandSourceCompiler {
 public:
  // The most steps a script may hold: the controller keeps a reference per step
  // index 0 to 19.
  static constexpr int kMaxSteps = 20;
  static constexpr int kMaxCommands = 2048;
  static constexpr size_t kMaxShortName = 9;
  static constexpr size_t kMaxName = 127;

  // textKnown answers whether the interface text table holds a number.
  explicit CCommandSourceCompiler(std::function<bool(int32_t)> textKnown);

  // Parses and checks one source file; its errors join Errors().
  void AddFile(const std::string& name, std::string_view text);
  // The checks across files (duplicate ids and key-in names, follow-up commands,
  // the table's size). Call once after the last AddFile; true when nothing failed.
  bool Finish();

  const std::vector<std::string>& Errors() const { return m_errors; }
  const std::vector<SourceCommand>& Commands() const { return m_commands; }

  // The command file's bytes and the key-binding file's text of what was read.
  std::vector<uint8_t> CommandFileBytes() const;
  std::string KeyFileText() const;

 private:
  void Error(const std::string& file, int line, const std::string& message);
  void CheckCommand(const SourceCommand& c);

  std::function<bool(int32_t)> m_textKnown;
  std::vector<SourceCommand> m_commands;
  std::vector<std::string> m_errors;
};

// Reads the text table from the bytes of "vekstr.edt" and compiles the sources, each
// a file name and its bytes; false with the errors when anything failed.
bool CompileCommandSources(const std::vector<uint8_t>& textTable,
                           const std::vector<std::pair<std::string, std::string>>& sources,
                           std::vector<uint8_t>* commandFile, std::string* keyFile,
                           std::vector<std::string>* errors);
