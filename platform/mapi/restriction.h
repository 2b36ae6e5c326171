#pragma once
// Restrictions: one tree and one evaluator behind every filter dialect (CDO
// message filters, MAPI tables, and the mail client's Find/Restrict which
// parse into it).
//
// Rules (see docs/platform/mapi.md, "Restriction rules"):
// - Property (relop) on text compares without regard to case; on binary byte
//   by byte (shorter first when one is a prefix); numbers and times by value.
// - A property the row does not have makes a Property or Content test false
//   (and so its Not true); Exist tests presence.
// - A multi-valued property matches a single value when any element does
//   (for NE: when no element equals the value).
// - Content: FL_FULLSTRING / FL_SUBSTRING / FL_PREFIX, FL_IGNORECASE; on
//   binary the bytes are compared the same way.
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "platform/mapi/propvalue.h"

namespace qv::mapi {

enum class RelOp : int { LT = 0, LE = 1, GT = 2, GE = 3, EQ = 4, NE = 5, RE = 6 };

// Fuzzy levels of a content restriction.
enum FuzzyLevel : std::uint32_t {
  FL_FULLSTRING = 0x00000,
  FL_SUBSTRING = 0x00001,
  FL_PREFIX = 0x00002,
  FL_IGNORECASE = 0x10000,
  FL_IGNORENONSPACE = 0x20000,
  FL_LOOSE = 0x40000,
};

struct Restriction {
  // The numbers are those of MAPI's RES_ constants.
  enum class Kind : int {
    And = 0,
    Or = 1,
    Not = 2,
    Content = 3,
    Property = 4,
    CompareProps = 5,
    BitMask = 6,
    Size = 7,
    Exist = 8,
  };

  Kind kind = Kind::And;
  std::vector<Restriction> children;  // And, Or; Not has one
  PropTag tag = 0;                    // Content, Property, CompareProps (left), BitMask, Exist
  PropTag tag2 = 0;                   // CompareProps (right)
  RelOp relop = RelOp::EQ;
  PropValue value;                    // Content, Property
  std::uint32_t fuzzy = FL_FULLSTRING;  // Content
  std::uint32_t mask = 0;               // BitMask
  bool maskNonZero = true;              // BitMask: BMR_NEZ (true) or BMR_EQZ

  static Restriction And(std::vector<Restriction> r);
  static Restriction Or(std::vector<Restriction> r);
  static Restriction Not(Restriction r);
  static Restriction Prop(PropTag tag, RelOp op, PropValue v);
  static Restriction Content(PropTag tag, PropValue v, std::uint32_t fuzzy);
  static Restriction Exist(PropTag tag);
  static Restriction Compare(PropTag left, RelOp op, PropTag right);
  static Restriction BitMask(PropTag tag, std::uint32_t mask, bool nonZero);

  // Every tag the restriction reads.
  void CollectTags(std::vector<PropTag>& out) const;
  // An equality on one indexed property that every matching row must satisfy
  // (the restriction itself or a term of its top-level And); used to find
  // candidates through the property index.
  const Restriction* IndexableTerm() const;
};

// Reads a property of the row being tested; nothing when absent.
using PropReader = std::function<std::optional<PropValue>(PropTag)>;

bool Evaluate(const Restriction& r, const PropReader& read);
// A Property restriction's test of the row's value of its tag (what
// Evaluate makes of that value), for a caller that holds the value and
// need not copy it out.
bool EvaluateProperty(const Restriction& r, const PropValue& value);

// Orders two values of the same type: negative, 0, positive. Text without
// regard to case.
int CompareValues(const PropValue& a, const PropValue& b);

}  // namespace qv::mapi
