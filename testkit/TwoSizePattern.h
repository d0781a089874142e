// Test helper: a pattern holding the piece "Front" in two sizes (the first one
// current), its file bytes, and the check that a committed step undoes and redoes
// exactly.
#pragma once
#include <gtest/gtest.h>

#include <string>

#include "base/ElementId.h"
#include "pattern/JournalStep.h"
#include "platform/tests/TempFolder.h"
#include "testkit/PatternSamples.h"

struct TwoSizePattern {
  TwoSizePattern() {
    data.GetPieceTable().SetSizeRange(2, 1);
    data.GetPieceTable().AddPiece("Front");
    a = data.GetPieceTable().GetPieceIdAt(1);
    b = data.GetPieceTable().GetPieceIdAt(2);
    data.GetPieceTable().SetCurrentPiece(a);
  }

  int32_t Id(int32_t number) const { return PackElementId(number, a, 0); }

  // The pattern as its file stores it; "<failed>" when it cannot be written.
  std::string Bytes() { return PatternStreamBytes(data); }

  // Commits what is pending as a step, which must have changed the bytes from
  // `before`; undo then gives them back and redo those after it, twice over.
  void ExpectUndoAndRedo(const std::string& before) {
    CJournalStep(data, CJournalStep::Open::kJoin).Commit();
    const std::string after = Bytes();
    ASSERT_NE(before, "<failed>");
    ASSERT_NE(after, "<failed>");
    ASSERT_NE(before, after);
    for (int round = 0; round < 2; ++round) {
      data.Undo();
      EXPECT_TRUE(Bytes() == before);
      data.Redo();
      EXPECT_TRUE(Bytes() == after);
    }
  }

  TempFolder dir;
  TestPattern data;
  int32_t a = 0;
  int32_t b = 0;
};
