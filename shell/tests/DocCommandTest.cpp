// The document command history: depth, the undone tail dropped by a new command,
// partial undo and redo, failures, and commands that run without being kept.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "shell/DocCommand.h"

namespace {

// What the commands did, shared by a test's commands; "~n" when command n is deleted.
struct Log {
  std::vector<std::string> lines;
  std::string Last() const { return lines.empty() ? "" : lines.back(); }
};

class NumberedCommand : public CDocCommand {
 public:
  NumberedCommand(Log& log, int n, int executeResult = 1, int undoResult = 1)
      : CDocCommand("Pan", nullptr), m_log(log), m_n(n), m_exec(executeResult), m_undo(undoResult) {}
  ~NumberedCommand() override { m_log.lines.push_back("~" + std::to_string(m_n)); }
  int Execute() override {
    m_log.lines.push_back("do " + std::to_string(m_n));
    return m_exec;
  }
  int Unexecute() override {
    m_log.lines.push_back("undo " + std::to_string(m_n));
    return m_undo;
  }
  int m_redoResult = -1;  // -1: the default Reexecute
  int Reexecute() override {
    if (m_redoResult < 0) return CDocCommand::Reexecute();
    m_log.lines.push_back("redo " + std::to_string(m_n));
    return m_redoResult;
  }

 private:
  Log& m_log;
  int m_n;
  int m_exec;
  int m_undo;
};


void Fill(CDocCommandHistory& h, Log& log, int from, int to) {
  for (int n = from; n <= to; ++n) h.Execute(new NumberedCommand(log, n), 1);
}

bool Deleted(const Log& log, int n) {
  for (const auto& l : log.lines)
    if (l == "~" + std::to_string(n)) return true;
  return false;
}

TEST(DocCommandHistory, DepthAndUndoneTail) {
  struct Row {
    const char* name;
    int done;     // commands executed (1..done)
    int undone;   // then undone
    int expectCount, expectUndo, expectRedo;
    std::vector<int> deleted;  // by the new command 9999
    std::vector<int> kept;
  };
  const Row rows[] = {
      // the oldest drops out, the 199 others stay done
      {"full history drops the oldest", 200, 0, 200, 200, 0, {1}, {2, 200}},
      // the oldest drops first, then the 50 undone: 149 old ones and the new one
      {"full with 50 undone", 200, 50, 150, 150, 0, {1, 151, 200}, {2, 150}},
      // nothing done: everything goes, only the new command stays
      {"everything undone", 30, 30, 1, 1, 0, {1, 30}, {}},
      {"below the depth keeps all", 10, 0, 11, 11, 0, {}, {1, 10}},
      // 200 held, all undone: the oldest drops and then all others as well
      {"full and all undone", 200, 200, 1, 1, 0, {1, 2, 200}, {}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    Log log;
    auto h = std::make_unique<CDocCommandHistory>(CDocCommandHistory::kDocumentDepth);
    Fill(*h, log, 1, row.done);
    ASSERT_EQ(h->Undo(row.undone), 1);
    EXPECT_EQ(h->GetRedoCount(), row.undone);
    auto* added = new NumberedCommand(log, 9999);
    EXPECT_EQ(h->Execute(added, 1), 1);
    EXPECT_EQ(h->GetCount(), row.expectCount);
    EXPECT_EQ(h->GetUndoCount(), row.expectUndo);
    EXPECT_EQ(h->GetRedoCount(), row.expectRedo);
    EXPECT_EQ(h->GetAt(h->GetCount() - 1), added);  // the new one is current, at the tail
    for (int n : row.deleted) EXPECT_TRUE(Deleted(log, n)) << n;
    for (int n : row.kept) EXPECT_FALSE(Deleted(log, n)) << n;
    EXPECT_FALSE(Deleted(log, 9999));
    h.reset();
    EXPECT_TRUE(Deleted(log, 9999));  // the history owns what it keeps
  }
}

TEST(DocCommandHistory, UndoAndRedoCounts) {
  Log log;
  CDocCommandHistory h(CDocCommandHistory::kDocumentDepth);
  Fill(h, log, 1, 2);
  // More than is done: the two are undone, newest first, and the call succeeds.
  EXPECT_EQ(h.Undo(3), 1);
  EXPECT_EQ(h.GetUndoCount(), 0);
  EXPECT_EQ(h.GetRedoCount(), h.GetCount());
  EXPECT_EQ(log.lines[log.lines.size() - 2], "undo 2");
  EXPECT_EQ(log.Last(), "undo 1");
  // Redo runs Execute again (the default Reexecute), oldest first, and answers 0.
  EXPECT_EQ(h.Redo(5), 0);
  EXPECT_EQ(log.lines[log.lines.size() - 2], "do 1");
  EXPECT_EQ(log.Last(), "do 2");
  EXPECT_EQ(h.GetUndoCount(), 2);
  EXPECT_EQ(h.GetRedoCount(), 0);
  // Nothing undone: Redo does nothing.
  const size_t before = log.lines.size();
  EXPECT_EQ(h.Redo(1), 0);
  EXPECT_EQ(log.lines.size(), before);
}

TEST(DocCommandHistory, FailuresStopWhereTheyHappen) {
  Log log;
  CDocCommandHistory h(CDocCommandHistory::kDocumentDepth);
  h.Execute(new NumberedCommand(log, 1), 1);
  h.Execute(new NumberedCommand(log, 2, 1, /*undo fails*/ 0), 1);
  h.Execute(new NumberedCommand(log, 3), 1);
  EXPECT_EQ(h.Undo(3), 0);  // 3 undone, 2 fails: it stays done
  EXPECT_EQ(h.GetUndoCount(), 2);
  EXPECT_EQ(h.GetRedoCount(), 1);

  // A failed redo stops silently; the command stays undone.
  Log log2;
  CDocCommandHistory g(CDocCommandHistory::kDocumentDepth);
  auto* first = new NumberedCommand(log2, 1);
  auto* second = new NumberedCommand(log2, 2);
  second->m_redoResult = 0;
  g.Execute(first, 1);
  g.Execute(second, 1);
  EXPECT_EQ(g.Undo(2), 1);
  EXPECT_EQ(g.Redo(2), 0);
  EXPECT_EQ(g.GetUndoCount(), 1);
  EXPECT_EQ(g.GetRedoCount(), 1);
}

TEST(DocCommandHistory, CommandsNotKept) {
  struct Row {
    const char* name;
    int executeResult;
    int record;
  };
  // Zoom and scroll run with record 0: carried out once and deleted; a failed
  // command is deleted whatever the flag.
  const Row rows[] = {{"succeeds, not recorded", 1, 0}, {"fails, recorded", 0, 1}, {"fails, not recorded", 0, 0}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    Log log;
    CDocCommandHistory h(CDocCommandHistory::kDocumentDepth);
    Fill(h, log, 1, 3);
    h.Undo(1);
    EXPECT_EQ(h.Execute(new NumberedCommand(log, 7, row.executeResult), row.record), row.executeResult);
    EXPECT_TRUE(Deleted(log, 7));
    EXPECT_EQ(log.lines[log.lines.size() - 2], "do 7");
    // Nothing of the history changed: the undone command 3 is still there to redo.
    EXPECT_EQ(h.GetCount(), 3);
    EXPECT_EQ(h.GetUndoCount(), 2);
    EXPECT_EQ(h.GetRedoCount(), 1);
    EXPECT_FALSE(Deleted(log, 3));
  }
  CDocCommandHistory h(CDocCommandHistory::kDocumentDepth);
  EXPECT_EQ(h.Execute(nullptr, 1), 0);
  EXPECT_EQ(h.GetCount(), 0);
}

}  // namespace

TEST(DocCommandHistory, RedoFlagChoosesHowACommandIsRedone) {
  struct Row {
    const char* name;
    uint8_t flag;       // the command's redo flag
    int redoResult;     // what its Reexecute answers
    bool answers;       // the history answers results
    const char* redone; // the log line of the redo
    int expected;       // Redo's answer
  };
  const Row rows[] = {
      {"as made: Reexecute, the studio's 0", 1, 1, false, "redo 1", 0},
      {"as made: Reexecute, its answer", 1, 1, true, "redo 1", 1},
      {"cleared: Execute, its answer", 0, 1, true, "do 1", 1},
      {"a failed Reexecute answers 0 and stays undone", 1, 0, true, "redo 1", 0},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    Log log;
    CDocCommandHistory h(CDocCommandHistory::kDocumentDepth);
    h.SetRedoAnswersResult(row.answers);
    auto* command = new NumberedCommand(log, 1);
    EXPECT_EQ(command->UsesReexecute(), 1);
    command->SetRedoFlag(row.flag);
    command->m_redoResult = row.redoResult;
    h.Execute(command, 1);
    ASSERT_EQ(h.Undo(1), 1);
    EXPECT_EQ(h.Redo(1), row.expected);
    EXPECT_EQ(log.Last(), row.redone);
    EXPECT_EQ(h.GetUndoCount(), row.expected != 0 || !row.answers ? 1 : 0);
  }
  // Nothing to redo answers 0 also where results are answered.
  CDocCommandHistory empty(CDocCommandHistory::kDocumentDepth);
  empty.SetRedoAnswersResult(true);
  EXPECT_EQ(empty.Redo(1), 0);
}
