// The client's filter language: what parses into which condition, and what
// the client refuses with its errors.
#include <gtest/gtest.h>

#include <map>

#include "platform/outlook/errors.h"
#include "platform/outlook/filter.h"

namespace qv::outlook {
namespace {

using mapi::PropValue;
using mapi::Restriction;
using R = Restriction::Kind;

constexpr mapi::PropTag kSubject = 0x0037001E;
constexpr mapi::PropTag kImportance = 0x00170003;
constexpr mapi::PropTag kKey = 0x8001001E;
constexpr mapi::PropTag kBirthday = 0x3A420040;

FilterField Resolve(std::string_view name) {
  FilterField f;
  f.name = std::string(name);
  if (name == "Subject") {
    f.tag = kSubject;
  } else if (name == "Importance") {
    f.tag = kImportance;
    f.type = FieldType::Long;
  } else if (name == "qvSearchKey") {
    f.tag = kKey;
  } else if (name == "Birthday") {
    f.tag = kBirthday;
    f.type = FieldType::Date;
  } else if (name == "Body") {
    FieldNotAllowed(name);
  } else {
    UnknownField(name);
  }
  return f;
}

Restriction Parse(const std::string& text) { return ParseFilter(text, Resolve); }

// Evaluates a parsed filter against a row of properties.
bool Matches(const std::string& filter, std::map<mapi::PropTag, PropValue> row) {
  return mapi::Evaluate(Parse(filter), [&](mapi::PropTag tag) -> std::optional<PropValue> {
    auto it = row.find(tag);
    if (it == row.end()) return std::nullopt;
    return it->second;
  });
}

TEST(FilterGrammar, ComparisonsParseIntoPropertyConditions) {
  struct Case {
    std::string filter;
    mapi::RelOp op;
    PropValue value;
  };
  const Case cases[] = {
      {"[Subject] = 'Hello'", mapi::RelOp::EQ, PropValue::String("Hello")},
      {"[Subject]='Hello'", mapi::RelOp::EQ, PropValue::String("Hello")},
      {"[Subject] <> \"x\"", mapi::RelOp::NE, PropValue::String("x")},
      {"[Subject] = 'O''Brien'", mapi::RelOp::EQ, PropValue::String("O'Brien")},
      {"[Subject] = \"say \"\"hi\"\"\"", mapi::RelOp::EQ, PropValue::String("say \"hi\"")},
      {"[Subject] = 'SMTP:a@b.test'", mapi::RelOp::EQ, PropValue::String("SMTP:a@b.test")},
      {"[qvSearchKey] > ''", mapi::RelOp::GT, PropValue::String("")},
      {"[Importance] >= 2", mapi::RelOp::GE, PropValue::Long(2)},
      {"[Importance] < '1'", mapi::RelOp::LT, PropValue::Long(1)},
      {"[Importance] <= 1", mapi::RelOp::LE, PropValue::Long(1)},
  };
  for (const auto& c : cases) {
    Restriction r = Parse(c.filter);
    ASSERT_EQ(r.kind, R::Property) << c.filter;
    EXPECT_EQ(r.relop, c.op) << c.filter;
    EXPECT_EQ(r.value, c.value) << c.filter;
  }
}

TEST(FilterGrammar, AndBindsTighterThanOrAndNotNegates) {
  Restriction r = Parse("[Subject] = 'a' OR [Subject] = 'b' and NOT [Importance] = 2");
  ASSERT_EQ(r.kind, R::Or);
  ASSERT_EQ(r.children.size(), 2u);
  EXPECT_EQ(r.children[0].kind, R::Property);
  ASSERT_EQ(r.children[1].kind, R::And);
  EXPECT_EQ(r.children[1].children[1].kind, R::Not);

  Restriction grouped = Parse("([Subject] = 'a' OR [Subject] = 'b') AND [Importance] = 2");
  ASSERT_EQ(grouped.kind, R::And);
  EXPECT_EQ(grouped.children[0].kind, R::Or);
}

TEST(FilterGrammar, EvaluatesAsTheClientMatches) {
  std::map<mapi::PropTag, PropValue> row{{kSubject, PropValue::String("O'Brien & Co")},
                                         {kImportance, PropValue::Long(2)},
                                         {kKey, PropValue::String("00AB")}};
  struct Case {
    std::string filter;
    bool matches;
  };
  const Case cases[] = {
      {"[Subject] = 'o''brien & co'", true},          // text compares without regard to case
      {"[Subject] = 'O''Brien'", false},              // whole value, not a prefix
      {"[qvSearchKey] > ''", true},
      {"[Importance] = 2 AND [Subject] <> 'x'", true},
      {"NOT ([Importance] = 2)", false},
      {"[Importance] = 1 OR [qvSearchKey] = '00ab'", true},
  };
  for (const auto& c : cases) EXPECT_EQ(Matches(c.filter, row), c.matches) << c.filter;
  // A field the item lacks makes every comparison false, <> included.
  EXPECT_FALSE(Matches("[qvSearchKey] <> 'x'", {{kSubject, PropValue::String("s")}}));
  EXPECT_FALSE(Matches("[qvSearchKey] > ''", {{kSubject, PropValue::String("s")}}));
}

TEST(FilterGrammar, QuoteMakesAnyTextSafe) {
  for (std::string value : {"plain", "it's", "''", "a' OR [Subject] = 'b", "\"quoted\""}) {
    Restriction r = Parse("[Subject] = " + Quote(value));
    ASSERT_EQ(r.kind, R::Property) << value;
    EXPECT_EQ(r.value, PropValue::String(value)) << value;
  }
}

TEST(FilterGrammar, QuoteDoublesEveryApostropheWhereverItStands) {
  const struct {
    std::string value;
    std::string quoted;
  } cases[] = {
      {"", "''"},
      {"plain", "'plain'"},
      {"'", "''''"},
      {"it's", "'it''s'"},
      {"'a''b'", "'''a''''b'''"},
      {"a'b'c", "'a''b''c'"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Quote(c.value), c.quoted) << c.value;
    // Appended after what the filter already holds, the same text.
    std::string filter = "[Subject] = ";
    AppendQuoted(filter, c.value);
    EXPECT_EQ(filter, "[Subject] = " + c.quoted) << c.value;
  }
}

TEST(FilterGrammar, QuoteDoubleMakesAnyTextSafeInQuotationMarks) {
  for (std::string value : {"plain", "it's", "\"\"", "a\" OR [Subject] = \"b", "key;", "a=b"}) {
    const std::string quoted = QuoteDouble(value);
    EXPECT_EQ(quoted.front(), '"') << value;
    Restriction r = Parse("[Subject] = " + quoted);
    ASSERT_EQ(r.kind, R::Property) << value;
    EXPECT_EQ(r.value, PropValue::String(value)) << value;
  }
}

TEST(FilterGrammar, MalformedFiltersRaiseTheClientsError) {
  const char* bad[] = {"",
                       "Subject = 'a'",
                       "[Subject] 'a'",
                       "[Subject] = 'unterminated",
                       "[Subject] = a",
                       "[Subject] = 'a' AND",
                       "([Subject] = 'a'",
                       "[Subject] = 'a')",
                       "[Subject] == 'a'",
                       "[] = 'a'",
                       "[Subject = 'a'"};
  for (const char* f : bad) {
    try {
      Parse(f);
      ADD_FAILURE() << "accepted: " << f;
    } catch (const AutomationError& e) {
      EXPECT_EQ(e.Number(), err::Exception) << f;
      EXPECT_EQ(e.Description().rfind("Cannot parse condition. Error at \"", 0), 0u) << e.Description();
    }
  }
}

TEST(FilterGrammar, FieldAndValueErrors) {
  struct Case {
    std::string filter;
    std::string description;
  };
  const Case cases[] = {
      {"[Nope] = 'a'", "The property \"Nope\" is unknown."},
      {"[Body] = 'a'", "The property \"Body\" in the condition is not valid."},
      {"[Importance] = 'high'", "Condition is not valid."},
      {"[Birthday] = 'not a date'", "Condition is not valid."},
  };
  for (const auto& c : cases) {
    try {
      Parse(c.filter);
      ADD_FAILURE() << "accepted: " << c.filter;
    } catch (const AutomationError& e) {
      EXPECT_EQ(e.Description(), c.description) << c.filter;
    }
  }
}

TEST(FilterGrammar, NestingPastTwoHundredIsRefusedNotOverflowed) {
  // A hundred thousand NOTs or parentheses used to recurse once each, past
  // the end of the stack.
  const std::string term = "[Subject] = 'a'";
  const std::string deep[] = {
      [&] {
        std::string f;
        for (int i = 0; i < 100000; ++i) f += "NOT ";
        return f + term;
      }(),
      std::string(100000, '(') + term + std::string(100000, ')'),
  };
  for (const std::string& f : deep) {
    try {
      Parse(f);
      ADD_FAILURE() << "accepted " << f.size() << " characters of nesting";
    } catch (const AutomationError& e) {
      EXPECT_EQ(e.Description().rfind("Cannot parse condition. Error at \"", 0), 0u) << e.Description().substr(0, 80);
    }
  }
  // Nesting an ordinary filter has is fine.
  std::string nested = std::string(50, '(') + "NOT NOT " + term + std::string(50, ')');
  EXPECT_TRUE(Matches(nested, {{kSubject, PropValue::String("A")}}));
}

TEST(FilterGrammar, NumbersTheFieldCannotHoldAreNoValidCondition) {
  for (const char* f : {"[Importance] = 1e300", "[Importance] > -1e300", "[Importance] = '3000000000'",
                        "[Importance] < 2147483648"}) {
    try {
      Parse(f);
      ADD_FAILURE() << "accepted: " << f;
    } catch (const AutomationError& e) {
      EXPECT_EQ(e.Description(), "Condition is not valid.") << f;
    }
  }
  EXPECT_TRUE(Matches("[Importance] = 2147483647", {{kImportance, PropValue::Long(2147483647)}}));
  EXPECT_TRUE(Matches("[Importance] = -2147483648", {{kImportance, PropValue::Long(-2147483647 - 1)}}));
}

}  // namespace
}  // namespace qv::outlook
