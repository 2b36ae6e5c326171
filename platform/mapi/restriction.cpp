#include "platform/mapi/restriction.h"

#include <algorithm>

#include "platform/mapi/errors.h"
#include "platform/mapi/store.h"
#include "platform/mapi/text.h"

namespace qv::mapi {

Restriction Restriction::And(std::vector<Restriction> r) {
  Restriction x;
  x.kind = Kind::And;
  x.children = std::move(r);
  return x;
}
Restriction Restriction::Or(std::vector<Restriction> r) {
  Restriction x;
  x.kind = Kind::Or;
  x.children = std::move(r);
  return x;
}
Restriction Restriction::Not(Restriction r) {
  Restriction x;
  x.kind = Kind::Not;
  x.children.push_back(std::move(r));
  return x;
}
Restriction Restriction::Prop(PropTag tag, RelOp op, PropValue v) {
  Restriction x;
  x.kind = Kind::Property;
  x.tag = tag;
  x.relop = op;
  x.value = std::move(v);
  return x;
}
Restriction Restriction::Content(PropTag tag, PropValue v, std::uint32_t fuzzy) {
  Restriction x;
  x.kind = Kind::Content;
  x.tag = tag;
  x.value = std::move(v);
  x.fuzzy = fuzzy;
  return x;
}
Restriction Restriction::Exist(PropTag tag) {
  Restriction x;
  x.kind = Kind::Exist;
  x.tag = tag;
  return x;
}
Restriction Restriction::Compare(PropTag left, RelOp op, PropTag right) {
  Restriction x;
  x.kind = Kind::CompareProps;
  x.tag = left;
  x.tag2 = right;
  x.relop = op;
  return x;
}
Restriction Restriction::BitMask(PropTag tag, std::uint32_t mask, bool nonZero) {
  Restriction x;
  x.kind = Kind::BitMask;
  x.tag = tag;
  x.mask = mask;
  x.maskNonZero = nonZero;
  return x;
}

void Restriction::CollectTags(std::vector<PropTag>& out) const {
  switch (kind) {
    case Kind::And:
    case Kind::Or:
    case Kind::Not:
      for (const auto& c : children) c.CollectTags(out);
      return;
    case Kind::CompareProps: out.push_back(tag2); [[fallthrough]];
    default: out.push_back(tag);
  }
}

const Restriction* Restriction::IndexableTerm() const {
  auto ok = [](const Restriction& r) {
    return r.kind == Kind::Property && r.relop == RelOp::EQ && !r.value.IsMulti() && !r.value.IsNull() &&
           Store::Indexed(r.tag);
  };
  if (ok(*this)) return this;
  if (kind == Kind::And) {
    for (const auto& c : children) {
      if (ok(c)) return &c;
    }
  }
  return nullptr;
}

namespace {

int Sign(double d) { return d < 0 ? -1 : d > 0 ? 1 : 0; }

int CompareBytes(const Bytes& a, const Bytes& b) {
  auto r = std::lexicographical_compare_three_way(a.begin(), a.end(), b.begin(), b.end());
  return r < 0 ? -1 : r > 0 ? 1 : 0;
}

bool IsText(const PropValue& v) { return BaseType(v.Type()) == PT_STRING8 || BaseType(v.Type()) == PT_UNICODE; }
bool IsBinary(const PropValue& v) { return BaseType(v.Type()) == PT_BINARY || BaseType(v.Type()) == PT_CLSID; }

// The restriction's value in the form of the row's value, so that a Long
// compares with a Double and text with text.
bool Comparable(const PropValue& a, const PropValue& b) {
  if (IsText(a) || IsText(b)) return IsText(a) && IsText(b);
  if (IsBinary(a) || IsBinary(b)) return IsBinary(a) && IsBinary(b);
  return !a.IsNull() && !b.IsNull();
}

bool Relate(int c, RelOp op) {
  switch (op) {
    case RelOp::LT: return c < 0;
    case RelOp::LE: return c <= 0;
    case RelOp::GT: return c > 0;
    case RelOp::GE: return c >= 0;
    case RelOp::EQ: return c == 0;
    case RelOp::NE: return c != 0;
    case RelOp::RE: return false;
  }
  return false;
}

bool ContentMatch(const PropValue& v, const PropValue& pattern, std::uint32_t fuzzy) {
  const std::uint32_t level = fuzzy & 0xFFFF;
  if (IsText(v) && IsText(pattern)) {
    std::string text = v.Str(), pat = pattern.Str();
    if (fuzzy & (FL_IGNORECASE | FL_LOOSE)) {
      text = FoldCase(text);
      pat = FoldCase(pat);
    }
    if (level == FL_SUBSTRING) return text.find(pat) != std::string::npos;
    if (level == FL_PREFIX) return text.compare(0, pat.size(), pat) == 0;
    return text == pat;
  }
  if (IsBinary(v) && IsBinary(pattern)) {
    const Bytes &b = v.Bin(), &p = pattern.Bin();
    if (level == FL_SUBSTRING) return std::search(b.begin(), b.end(), p.begin(), p.end()) != b.end();
    if (level == FL_PREFIX) return b.size() >= p.size() && std::equal(p.begin(), p.end(), b.begin());
    return b == p;
  }
  return false;
}

// Applies a test to a value or, for a multi-valued one, to its elements.
template <class Test>
bool AnyElement(const PropValue& v, Test test) {
  if (!v.IsMulti()) return test(v);
  for (const auto& e : v.Values()) {
    if (test(e)) return true;
  }
  return false;
}

}  // namespace

int CompareValues(const PropValue& a, const PropValue& b) {
  if (IsText(a) && IsText(b)) {
    return CompareFolded(a.Str(), b.Str());
  }
  if (IsBinary(a) && IsBinary(b)) return CompareBytes(a.Bin(), b.Bin());
  if (a.IsMulti() || b.IsMulti()) {
    // Element by element, then by count.
    const auto& xs = a.Values();
    const auto& ys = b.Values();
    for (std::size_t i = 0; i < std::min(xs.size(), ys.size()); ++i) {
      if (int c = CompareValues(xs[i], ys[i])) return c;
    }
    return xs.size() < ys.size() ? -1 : xs.size() > ys.size() ? 1 : 0;
  }
  return Sign(a.Real() - b.Real());
}

bool EvaluateProperty(const Restriction& r, const PropValue& v) {
  if (r.relop == RelOp::NE && v.IsMulti() && !r.value.IsMulti()) {
    for (const auto& e : v.Values()) {
      if (Comparable(e, r.value) && CompareValues(e, r.value) == 0) return false;
    }
    return true;
  }
  if (v.IsMulti() && r.value.IsMulti()) return Relate(CompareValues(v, r.value), r.relop);
  return AnyElement(v, [&](const PropValue& e) {
    return Comparable(e, r.value) && Relate(CompareValues(e, r.value), r.relop);
  });
}

bool Evaluate(const Restriction& r, const PropReader& read) {
  using K = Restriction::Kind;
  switch (r.kind) {
    case K::And:
      for (const auto& c : r.children) {
        if (!Evaluate(c, read)) return false;
      }
      return true;
    case K::Or:
      for (const auto& c : r.children) {
        if (Evaluate(c, read)) return true;
      }
      return false;
    case K::Not:
      if (r.children.size() != 1) Fail(err::INVALID_PARAMETER, "a Not restriction has one term");
      return !Evaluate(r.children.front(), read);
    case K::Exist: return read(WithType(r.tag, PT_UNSPECIFIED)).has_value();
    case K::Property: {
      auto v = read(r.tag);
      return v && EvaluateProperty(r, *v);
    }
    case K::Content: {
      auto v = read(r.tag);
      if (!v) return false;
      return AnyElement(*v, [&](const PropValue& e) { return ContentMatch(e, r.value, r.fuzzy); });
    }
    case K::CompareProps: {
      auto a = read(r.tag);
      auto b = read(r.tag2);
      if (!a || !b || !Comparable(*a, *b)) return false;
      return Relate(CompareValues(*a, *b), r.relop);
    }
    case K::BitMask: {
      auto v = read(r.tag);
      if (!v || v->IsMulti() || IsText(*v) || IsBinary(*v)) return false;
      bool nonZero = (static_cast<std::uint32_t>(v->Int()) & r.mask) != 0;
      return r.maskNonZero ? nonZero : !nonZero;
    }
    case K::Size: return false;
  }
  return false;
}

}  // namespace qv::mapi
