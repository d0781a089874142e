// Formula expressions: values of well-formed texts, and every kind of malformed text
// refused with its error and the value 0.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "base/TextTable.h"
#include "formula/Formula.h"

namespace {

// Feeds texts to the evaluator and compares the value, the error and the place of the error with
// what each text should give. Most cases are table rows run one after another on a single formula
// object, so a row would also fail if the text before it left something behind. SetUp gives that
// object its symbol values anew for each test. Later tests go below whole texts: they take tokens
// one by one from the lexer and check the operator table and the error messages.
constexpr FormulaError kOk = FormulaError::kNone;

// A tolerance of 0 demands the exact float; rows with trigonometry or inexact quotients allow a
// small difference.
struct Row {
  std::string text;
  float value;
  FormulaError error;
  float tolerance;
};

// An evaluator with S1..S3 = 11, 12, 13, D1 = 7, V1, V2 = 0.5, 2.5 and R1 = (3, 4).
class FormulaEvaluatorTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The lists are addressed by number: 0 holds the S values, 1 the D, 2 the V and 3 the R
    // values.
    const float d[] = {7.0f};
    const float v[] = {0.5f, 2.5f};
    const float r[] = {3.0f, 4.0f};
    m_formula.SetValueArray(1, d, 1);
    m_formula.SetValueArray(2, v, 2);
    // The count is in pairs here, so two floats make the one entry R1.
    m_formula.SetValueArray(3, r, 1);
    // Size values come from a pattern's size table (FormulaTest covers that path).
    const float s[] = {11.0f, 12.0f, 13.0f};
    m_formula.SetS(s, 3);
  }
  // The null first argument means that no pattern is bound, so symbols can only come from the
  // lists filled in SetUp.
  float Eval(const std::string& text) {
    return m_formula.Evaluate(nullptr, text.c_str(), static_cast<int>(text.size()));
  }
  void RunRows(const Row* rows, size_t count) {
    for (size_t i = 0; i < count; ++i) {
      const Row& row = rows[i];
      SCOPED_TRACE("text \"" + row.text + "\"");
      const float value = Eval(row.text);
      EXPECT_EQ(static_cast<int>(m_formula.GetLastError()), static_cast<int>(row.error));
      EXPECT_NEAR(value, row.value, row.tolerance);
      // Positions count from 1, so a refused text has one above 0, even the empty text. A position
      // of 0 is kept for success.
      if (row.error != kOk) {
        EXPECT_GT(m_formula.GetErrorPosition(), 0);
      }
    }
  }

  // Derives from CFormula to reach m_values and m_counts, which lets the S list be filled without
  // a pattern and its size table.
  struct SizedFormula : CFormula {
    void SetS(const float* s, int16_t n) {
      // The holder in m_values takes over the block on reset, so it has to be allocated with
      // AllocMem like this and not point at the caller's array.
      m_values[0].reset(static_cast<float*>(AllocMem(static_cast<size_t>(n) * sizeof(float))));
      std::memcpy(m_values[0].get(), s, static_cast<size_t>(n) * sizeof(float));
      m_counts[0] = n;
    }
  } m_formula;
};

TEST_F(FormulaEvaluatorTest, WellFormedTexts) {
  // 79 zeros and a 7 make 80 characters, the longest token accepted; the malformed texts include
  // one of 81.
  const std::string token80 = std::string(79, '0') + "7";
  std::string text126 = "1";
  while (text126.size() < 125) text126 += "+1";  // 1+1+...+1: 63 ones, then a blank
  // The first 1 and 62 times "+1" make 125 characters. The blank added next brings the text to
  // 126, the longest accepted, as 127 characters are refused.
  ASSERT_EQ(text126.size(), 125u);
  text126 += " ";
  // Some rows traced: "2^3^2" is 8^2 = 64, not 2^9. "1 2+ 3" is 12 + 3 = 15. "s 3*2" reads S3, so
  // 13 * 2 = 26. In "1.5;2+anything#" the semicolon ends the text, so the "#" that would otherwise
  // be refused is not reached.
  const Row rows[] = {
      // precedence and grouping
      {"2+3*4", 14, kOk, 0},
      {"(2+3)*4", 20, kOk, 0},
      {"2^3^2", 64, kOk, 0},  // equal priorities left to right
      {"8/2/2", 2, kOk, 0},
      {"7-2-1", 4, kOk, 0},
      {"2*3^2", 18, kOk, 0},
      {"((1+2)*(3+4))", 21, kOk, 0},
      // signs
      {"-2^2", -4, kOk, 0},
      {"(-2)^2", 4, kOk, 0},
      {"2*-3", -6, kOk, 0},  // a sign after an operator
      {"2--3", 5, kOk, 0},
      {"2^-1", 0.5f, kOk, 0},
      {"-(2+3)", -5, kOk, 0},
      {"+4", 4, kOk, 0},
      {"-2+3", 1, kOk, 0},
      {"MAX(-1,-5)", -1, kOk, 0},
      // lexical form
      {"1 2+ 3", 15, kOk, 0},  // blanks inside numbers are skipped
      {"1.5;2+anything#", 1.5f, kOk, 0},
      {"1.", 1, kOk, 0},
      {".5", 0.5f, kOk, 0},
      {token80, 7, kOk, 0},
      {text126, 63, kOk, 0},
      // division: only a zero divisor fails
      {"4/0.001", 4000, kOk, 0.01f},
      {"4/0.0009", 4444.444f, kOk, 0.01f},
      // math functions
      {"SIN(30)", 0.5f, kOk, 1e-6f},
      {"sin(30)", 0.5f, kOk, 1e-6f},
      {"COS(60)", 0.5f, kOk, 1e-6f},
      {"TAN(45)", 1, kOk, 1e-5f},
      {"TAN(-45)", -1, kOk, 1e-5f},
      {"SQRT(16)", 4, kOk, 0},
      {"SQRT(0)", 0, kOk, 0},
      {"SQRTX(9)", 3, kOk, 0},  // a name matches by its first four characters
      {"SIN (90)", 1, kOk, 1e-6f},
      {"MAX(1,5,3)", 5, kOk, 0},
      {"MIN(4,2,8)", 2, kOk, 0},
      {"MAX(-100000,-200000)", -100000, kOk, 0},  // from the first argument
      {"MIN(100000,200000)", 100000, kOk, 0},
      {"MAX(2)", 2, kOk, 0},
      {"MAX(1,2+3,SIN(90))", 5, kOk, 0},
      {"2*MAX(1,SQRT(MIN(9,16)))+1", 7, kOk, 0},
      // symbols
      {"S2", 12, kOk, 0},
      {"s 3*2", 26, kOk, 0},
      {"S99", 0, kOk, 0},  // beyond the list
      {"D1", 7, kOk, 0},
      {"V2-V1", 2, kOk, 0},
      {"R1", 3, kOk, 0},  // a pair reads as its x
      // assignment (the base evaluator leaves it to the derived one)
      {"P7=5+1", 6, kOk, 0},
  };
  RunRows(rows, sizeof rows / sizeof rows[0]);
}

TEST_F(FormulaEvaluatorTest, MalformedTextsAreRefused) {
  // 60 open parentheses are more than the 49 that still fit the stack, so this text fails although
  // it is balanced.
  std::string deep = std::string(60, '(') + "1" + std::string(60, ')');
  // Each row expects the value 0, so no partial result may escape with an error. The 81 ones stand
  // in a text of only 83 characters, so the token limit is what refuses them. -270 and 450 are 90
  // less and plus a full turn, where the tangent has no value. 10^50 and 50 nines exceed the float
  // range of about 3.4*10^38, and (-8)^0.5 has no real result.
  const Row rows[] = {
      {"", 0, FormulaError::kNoValue, 0},
      {"  ;5", 0, FormulaError::kNoValue, 0},
      {std::string(127, '1'), 0, FormulaError::kTextTooLong, 0},
      {"1+" + std::string(81, '1'), 0, FormulaError::kTokenTooLong, 0},
      {"2#3", 0, FormulaError::kBadCharacter, 0},
      {"2\n", 0, FormulaError::kBadCharacter, 0},
      {"2P", 0, FormulaError::kLetterAfterNumber, 0},
      {"1.2.3", 0, FormulaError::kSecondDecimalPoint, 0},
      {"S.2", 0, FormulaError::kDecimalPointInName, 0},
      {"1+.", 0, FormulaError::kLoneDecimalPoint, 0},
      {"*2", 0, FormulaError::kMisplacedOperator, 0},  // gave 0 silently before
      {"2*/3", 0, FormulaError::kMisplacedOperator, 0},
      {"1+,2", 0, FormulaError::kMisplacedOperator, 0},
      {"=2", 0, FormulaError::kMisplacedOperator, 0},
      {")2", 0, FormulaError::kMisplacedOperator, 0},
      {"(*2)", 0, FormulaError::kMisplacedOperator, 0},
      {"2*", 0, FormulaError::kMissingOperand, 0},
      {"-", 0, FormulaError::kMissingOperand, 0},
      {"P1=", 0, FormulaError::kMissingOperand, 0},
      {"2(3)", 0, FormulaError::kMissingOperator, 0},
      {"5+1/0", 0, FormulaError::kDivisionByZero, 0},  // gave 5 silently before
      {"1/(2-2)", 0, FormulaError::kDivisionByZero, 0},
      {"TAN(90)", 0, FormulaError::kTangentUndefined, 0},
      {"TAN(-270)", 0, FormulaError::kTangentUndefined, 0},
      {"TAN(450)", 0, FormulaError::kTangentUndefined, 0},
      {"SQRT(-1)", 0, FormulaError::kNegativeRoot, 0},
      {"10^50", 0, FormulaError::kNotFinite, 0},
      {"(-8)^0.5", 0, FormulaError::kNotFinite, 0},
      {std::string(50, '9'), 0, FormulaError::kNotFinite, 0},
      {"MIN()", 0, FormulaError::kArgumentCount, 0},
      {"SIN(1,2)", 0, FormulaError::kArgumentCount, 0},
      {deep, 0, FormulaError::kStackFull, 0},
      {std::string(60, '-') + "1", 0, FormulaError::kStackFull, 0},
      {"(2+3", 0, FormulaError::kUnclosedParenthesis, 0},
      {"SIN(30", 0, FormulaError::kUnclosedParenthesis, 0},
      {"2)+5", 0, FormulaError::kUnmatchedClose, 0},
      {"P1=2)", 0, FormulaError::kUnmatchedClose, 0},
      {"(1,2)", 0, FormulaError::kParenthesisContents, 0},
      {"()", 0, FormulaError::kParenthesisContents, 0},
      {"1,2", 0, FormulaError::kMisplacedComma, 0},
      {"1+2=3", 0, FormulaError::kMisplacedAssignment, 0},
      {"P1=2=3", 0, FormulaError::kMisplacedAssignment, 0},
      {"Q1", 0, FormulaError::kUnknownSymbol, 0},
      {"ABC12", 0, FormulaError::kUnknownSymbol, 0},  // letters are cut to two
      {"SX2", 0, FormulaError::kUnknownSymbol, 0},
      {"2+E5", 0, FormulaError::kUnknownSymbol, 0},
      {"S0", 0, FormulaError::kSymbolNumber, 0},
      {"S", 0, FormulaError::kSymbolNumber, 0},
      {"FOO(1)", 0, FormulaError::kUnknownFunction, 0},
      {"SINE(30)", 0, FormulaError::kUnknownFunction, 0},
  };
  RunRows(rows, sizeof rows / sizeof rows[0]);
}

// Malformed texts that still evaluate to their end: a value beside another that a
// call or a trailing operator takes up, an empty last argument. The error is
// reported where the fault is typed and the value the text gave is kept.
TEST_F(FormulaEvaluatorTest, MalformedTextsThatEvaluateKeepTheirValue) {
  // Kept apart from Row because here a value other than 0 may come with an error, and the exact
  // position is compared.
  struct KeptRow {
    std::string text;
    float value;
    FormulaError error;
    int position;  // 1-based, where the second value or the ")" begins
  };
  // In "(2)3+" the trailing plus finds 2 and 3 waiting and adds them to 5, and "SIN(30)2-" gives
  // 0.5 - 2 = -1.5. The position is that of the surplus value: in "MAX((2)3)" the 3 is the eighth
  // character. For an empty last argument it is the closing parenthesis, also the eighth character
  // in "SIN(30,)".
  const KeptRow rows[] = {
      {"MAX((2)3)", 3, FormulaError::kMissingOperator, 8},
      {"(2)3+", 5, FormulaError::kMissingOperator, 4},
      {"SIN(30)2-", -1.5f, FormulaError::kMissingOperator, 8},
      {"(1)(2)+0", 0, FormulaError::kMissingOperator, 4},  // ( and ) with values left over: refused
      {"MIN(4,(1)SIN(90))", 1, FormulaError::kMissingOperator, 10},
      {"SIN(30,)", 0.5f, FormulaError::kMissingOperand, 8},
      {"MAX(1,2,)", 2, FormulaError::kMissingOperand, 9},
      {"MAX(1,(2)3,)", 3, FormulaError::kMissingOperator, 10},  // the first fault is named
  };
  for (const KeptRow& row : rows) {
    SCOPED_TRACE("text \"" + row.text + "\"");
    const float value = Eval(row.text);
    EXPECT_EQ(static_cast<int>(m_formula.GetLastError()), static_cast<int>(row.error));
    EXPECT_NEAR(value, row.value, 1e-6f);
    EXPECT_EQ(m_formula.GetErrorPosition(), row.position);
  }
  // Well-formed neighbours stay clean.
  for (const char* text : {"MAX((2),3)", "(2)*3+1", "SIN(30)*2-1", "(1)+(2)"}) {
    SCOPED_TRACE(text);
    Eval(text);
    // These differ from faulty rows above by just a comma or an operator between the two values,
    // so they guard against reporting a missing operator too eagerly.
    EXPECT_EQ(m_formula.GetLastError(), kOk);
  }
}

TEST_F(FormulaEvaluatorTest, NestingWithinTheStackLimitEvaluates) {
  // 49 "(" and their markers fill the operand stack to its last entry.
  const std::string ok = std::string(24, '(') + "2" + std::string(24, ')') + "*" + std::string(24, '(') + "3" +
                         std::string(24, ')');
  // The first group closes before the second opens, so its 24 entries must be released and only
  // the 2 and the operator wait below the second group.
  EXPECT_EQ(Eval(ok), 6.0f);
  EXPECT_EQ(m_formula.GetLastError(), kOk);
  const std::string limit = std::string(49, '(') + "4" + std::string(49, ')');
  EXPECT_EQ(Eval(limit), 4.0f);
  EXPECT_EQ(m_formula.GetLastError(), kOk);
}

TEST_F(FormulaEvaluatorTest, LengthEndsTheTextAndAnErrorDoesNotStick) {
  // The given length decides, not the terminator: "+5" is within the string but is not read.
  EXPECT_EQ(m_formula.Evaluate(nullptr, "12+5", 2), 12.0f);  // only the first two characters
  // The opposite case: the length covers four characters, but the zero character after the 7 ends
  // the text, so "+1" is not read.
  EXPECT_EQ(m_formula.Evaluate(nullptr, "7\0+1", 4), 7.0f);
  EXPECT_EQ(Eval("1/0"), 0.0f);
  EXPECT_EQ(m_formula.GetLastError(), FormulaError::kDivisionByZero);
  EXPECT_EQ(Eval("1/4"), 0.25f);  // the stacks of the failed text are gone
  EXPECT_EQ(m_formula.GetLastError(), kOk);
  // A successful evaluation also clears the position that the failed one before it had set.
  EXPECT_EQ(m_formula.GetErrorPosition(), 0);
  // A null text counts as an empty one whatever length comes with it.
  EXPECT_EQ(m_formula.Evaluate(nullptr, nullptr, 5), 0.0f);
  EXPECT_EQ(m_formula.GetLastError(), FormulaError::kNoValue);
}

TEST_F(FormulaEvaluatorTest, EvaluateTextRefusesLongTextsAndEvaluatesTheRest) {
  // "S1+" and 124 digits make 127 characters, one over the limit. The text is refused as a whole,
  // with 0 and not the 11 of S1.
  const std::string text = "S1+" + std::string(124, '1');
  EXPECT_EQ(m_formula.EvaluateText(nullptr, text.c_str(), static_cast<int>(text.size())), 0.0f);
  EXPECT_EQ(m_formula.GetLastError(), FormulaError::kTextTooLong);
  EXPECT_EQ(m_formula.EvaluateText(nullptr, "S1+1", 4), 12.0f);
  EXPECT_EQ(m_formula.GetLastError(), kOk);
}

TEST_F(FormulaEvaluatorTest, ErrorPositionIsThatOfTheStoppingToken) {
  EXPECT_EQ(Eval("12+3#"), 0.0f);
  // The position is where the token begins: the 3 is the fourth character, the "#" itself only the
  // fifth.
  EXPECT_EQ(m_formula.GetErrorPosition(), 4);  // the token "3#" the lexer refused
}

TEST(FormulaLexer, TokensOfAText) {
  CFormula formula;
  const char* text = "ab12 + sin (3.5)*P1X2";
  const int length = static_cast<int>(std::strlen(text));
  // Positions start at 1. NextToken moves this one past the token it has read, so the calls below
  // have to follow the order of the text.
  int position = 1;
  FormulaToken t;
  ASSERT_EQ(formula.NextToken(text, length, &position, &t), kOk);
  EXPECT_EQ(t.kind, FormulaTokenKind::kSymbol);
  // Letters come back in upper case, so "ab12" and "AB12" name the same symbol.
  EXPECT_STREQ(t.name, "AB");
  EXPECT_EQ(t.symbolNumber, 12);
  ASSERT_EQ(formula.NextToken(text, length, &position, &t), kOk);
  EXPECT_EQ(t.op, FormulaOp::kAdd);  // binary after a symbol
  ASSERT_EQ(formula.NextToken(text, length, &position, &t), kOk);
  // The blank between the name and its parenthesis does not matter: "sin (" is still a function
  // and not a symbol.
  EXPECT_EQ(t.kind, FormulaTokenKind::kFunction);
  EXPECT_STREQ(t.name, "SIN");
  ASSERT_EQ(formula.NextToken(text, length, &position, &t), kOk);
  EXPECT_EQ(t.op, FormulaOp::kOpen);
  ASSERT_EQ(formula.NextToken(text, length, &position, &t), kOk);
  EXPECT_EQ(t.kind, FormulaTokenKind::kNumber);
  EXPECT_EQ(t.number, 3.5f);
  for (FormulaOp op : {FormulaOp::kClose, FormulaOp::kMultiply}) {
    ASSERT_EQ(formula.NextToken(text, length, &position, &t), kOk);
    EXPECT_EQ(t.op, op);
  }
  ASSERT_EQ(formula.NextToken(text, length, &position, &t), kOk);
  EXPECT_STREQ(t.name, "P");
  EXPECT_EQ(t.symbolNumber, 1);  // P1X2 has the number 1
  // The whole of "P1X2" was used up by one token, so what follows is the end and not a symbol X2.
  // Asking again at the end is allowed and does not read past the length.
  for (int i = 0; i < 2; ++i) {  // the end token repeats
    ASSERT_EQ(formula.NextToken(text, length, &position, &t), kOk);
    EXPECT_EQ(t.op, FormulaOp::kEnd);
  }
}

TEST(FormulaSyntax, OperatorTableAgreesWithItsCodes) {
  // A higher priority binds tighter. A character that is no operator is found as kNone, whose
  // priority of -1 lies below that of the real operators.
  const struct {
    char ch;
    FormulaOp found;
    int priority;
  } rows[] = {{'^', FormulaOp::kPower, 4}, {'*', FormulaOp::kMultiply, 3}, {'/', FormulaOp::kDivide, 3},
              {'+', FormulaOp::kAdd, 2},   {'-', FormulaOp::kSubtract, 2}, {'(', FormulaOp::kOpen, 1},
              {')', FormulaOp::kClose, 1}, {',', FormulaOp::kComma, 1},    {'=', FormulaOp::kAssign, 0},
              {'.', FormulaOp::kNone, -1}, {'#', FormulaOp::kNone, -1}};
  for (const auto& row : rows) {
    SCOPED_TRACE(std::string(1, row.ch));
    EXPECT_EQ(FindFormulaOp(row.ch), row.found);
    EXPECT_EQ(FormulaOpPriority(row.found), row.priority);
  }
  EXPECT_EQ(static_cast<int>(FormulaOp::kEnd), 13);
  // FindFormulaOp sees only the character and answers kSubtract for "-". The unary minus is a code
  // of its own that shares the character.
  EXPECT_EQ(FormulaOpChar(FormulaOp::kUnaryMinus), '-');
  // Being below the 4 of the power, this priority makes "-2^2" come out as -(2^2) = -4.
  EXPECT_EQ(FormulaOpPriority(FormulaOp::kUnaryMinus), 2);
}

TEST(FormulaSyntax, EveryErrorKindHasAText) {
  // Runs from kNone up to kCount, so an error kind added without a message in the text table fails
  // here.
  for (int e = 0; e < static_cast<int>(FormulaError::kCount); ++e) {
    SCOPED_TRACE(e);
    char text[128];
    // Query returns 0 when it has found the text and writes it into the buffer.
    EXPECT_EQ(g_textTable.Query(1, FormulaErrorTextId(static_cast<FormulaError>(e)), text), 0);
    EXPECT_NE(text[0], '\0');
  }
}

}  // namespace
