#pragma once
// VBScript's operators on Variants: result types widen as VBScript widens
// them (Integer overflows into Long, Long into Double), Null propagates, and
// the logical operators work bitwise on numbers.
#include "platform/automation/variant.h"
#include "platform/script/ast.h"

namespace qv::script {

// Any binary operator except Is. For comparisons, `aLiteral`/`bLiteral` say
// that the side is a number written in the code (a numeric or date literal):
// text compared with a literal must read as a number (else 13), while text
// compared with a computed number compares as text.
Variant BinaryOp(Op op, const Variant& a, const Variant& b, bool aLiteral = false, bool bLiteral = false);
Variant Negate(const Variant& v);
Variant NotOp(const Variant& v);
// "a Is b": both must hold objects (Nothing included), else 424.
bool SameObject(const Variant& a, const Variant& b);
// The truth of a condition (If, While, Until): Null and Empty are False.
bool Truth(const Variant& v);
// An object operand by its default value, any other as it is.
inline Variant Plain(const Variant& v) { return v.IsObject() ? v.Value() : v; }

}  // namespace qv::script
