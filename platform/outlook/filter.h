#pragma once
// The client's filter language of Items.Find, FindNext and Restrict:
//
//   filter     := or-expr
//   or-expr    := and-expr { "OR" and-expr }
//   and-expr   := unary { "AND" unary }
//   unary      := "NOT" unary | "(" or-expr ")" | comparison
//   comparison := "[" field "]" op value
//   op         := "=" | "<>" | "<" | ">" | "<=" | ">="
//   value      := 'text' | "text" | number | True | False
//
// Keywords and True/False are case-insensitive. Inside 'text' a doubled
// apostrophe stands for one apostrophe, inside "text" a doubled quotation
// mark for one quotation mark; nothing else is special, so any outside text
// can be quoted safely (see Quote). The filter parses into a mapi
// Restriction; the rules of comparison are the evaluator's (text without
// regard to case, a multi-valued field matches when any element does, a
// field the item does not have makes a comparison false).
#include <functional>
#include <string>
#include <string_view>

#include "platform/automation/variant.h"
#include "platform/mapi/restriction.h"
#include "platform/outlook/catalogue.h"

namespace qv::outlook {

// What a [field] of a filter stands for.
struct FilterField {
  std::string name;            // as the resolver knows it (for messages)
  mapi::PropTag tag = 0;       // the tag compared, with the type values take
  FieldType type = FieldType::Text;
  // For fields that are no plain property (UnRead is a flag bit): builds the
  // condition from the operator and the literal. Empty for plain properties.
  std::function<mapi::Restriction(mapi::RelOp, const Variant& literal)> build;
};

// Resolves a field name; raises the client's error for an unknown or
// unusable field (UnknownField / FieldNotAllowed).
using FilterResolver = std::function<FilterField(std::string_view name)>;

mapi::Restriction ParseFilter(std::string_view filter, const FilterResolver& resolve);
// One comparison of a filter, "[field] op literal", on its resolved field:
// the condition ParseFilter makes of each such term. Raises "Condition is
// not valid." for a literal the field's type cannot take.
mapi::Restriction FilterComparison(const FilterField& field, mapi::RelOp op, const Variant& literal);
// The same for a literal that is a text ('text').
mapi::Restriction FilterComparison(const FilterField& field, mapi::RelOp op, std::string text);

// The client's errors about filters (number 0x80020009 with these texts).
[[noreturn]] void UnknownField(std::string_view name);
[[noreturn]] void FieldNotAllowed(std::string_view name);

// 'text' with every apostrophe doubled: safe to put any value into a filter.
std::string Quote(std::string_view text);
// Quote(text) put at the end of `out`: a filter built in one piece.
void AppendQuoted(std::string& out, std::string_view text);
// "text" with every quotation mark doubled: the same safety in the form the
// view control's link-list filters are written in ([qvLinks] = "key;").
std::string QuoteDouble(std::string_view text);

}  // namespace qv::outlook
