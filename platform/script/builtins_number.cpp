// Conversions and mathematics.
#include <cmath>
#include <cstring>
#include <limits>

#include "platform/automation/vbruntime.h"
#include "platform/script/builtins.h"
#include "platform/script/operators.h"

namespace qv::script {

namespace {

// The plain conversions make no test for Null or range of their own; the Variant method called
// decides what such input gives.
Variant CIntFn(Engine&, Frame&, Args& a) { return Variant(a[0].ToInteger()); }
Variant CLngFn(Engine&, Frame&, Args& a) { return Variant(a[0].ToLong()); }
Variant CDblFn(Engine&, Frame&, Args& a) { return Variant(a[0].ToDouble()); }
Variant CByteFn(Engine&, Frame&, Args& a) {
  // True (all bits set) is the Byte 255.
  if (a[0].IsBoolean()) return Variant(static_cast<std::uint8_t>(a[0].ToBool() ? 255 : 0));
  return Variant(a[0].ToByte());
}
Variant CCurFn(Engine&, Frame&, Args& a) { return Variant(a[0].ToCurrency()); }
Variant CBoolFn(Engine&, Frame&, Args& a) { return Variant(a[0].ToBool()); }
Variant CDateFn(Engine&, Frame&, Args& a) { return Variant(a[0].ToDate()); }
Variant CSngFn(Engine&, Frame&, Args& a) { return Variant(a[0].ToSingle()); }

// Applies a rounding to a number, keeping whole-number types as they are.
template <class F>
Variant Whole(const Variant& arg, F round) {
  Variant v = Plain(arg);
  if (v.IsNull()) return Variant::Null();
  switch (v.Type()) {
    case VarType::Empty: return Variant::Integer(0);
    // True counts as -1, so Int(True) is -1 and not 1.
    case VarType::Boolean: return Variant::Integer(v.ToBool() ? -1 : 0);
    case VarType::Byte:
    case VarType::Integer:
    case VarType::Long:
    // Whole numbers are returned without a detour through double, which could not hold every
    // LongLong above 2^53 exactly.
    case VarType::LongLong: return v;
    // Fractional types are rounded as double and then put back into their own type, so a Currency
    // stays a Currency and a Date a Date.
    case VarType::Single: return Variant(static_cast<float>(round(v.ToDouble())));
    case VarType::Currency: return Variant(Currency::FromDouble(round(v.ToDouble())));
    case VarType::Date: return Variant(Date{round(v.ToDouble())});
    // Whatever is left, such as text, gives a Double.
    default: return Variant(round(v.ToDouble()));
  }
}

// Int rounds down and Fix toward zero; they differ only below zero: -2.5 gives -3 here and -2 with
// Fix.
Variant IntFn(Engine&, Frame&, Args& a) { return Whole(a[0], [](double d) { return std::floor(d); }); }
Variant FixFn(Engine&, Frame&, Args& a) { return Whole(a[0], [](double d) { return std::trunc(d); }); }

Variant RoundFn(Engine&, Frame&, Args& a) {
  long digits = Arg(a, 1).IsEmpty() ? 0 : Arg(a, 1).ToLong();
  if (digits < 0) Raise(err::InvalidCall);
  if (a[0].IsBoolean()) return a[0];  // Round keeps a Boolean, where Int and Fix give an Integer
  // VBScript rounds ties to the even neighbour: 2.5 gives 2 and 3.5 gives 4. Whole-number types
  // leave Whole before the lambda runs, so digits has no effect on them.
  return Whole(a[0], [digits](double d) { return vb::RoundHalfEven(d, static_cast<int>(digits)); });
}

Variant AbsFn(Engine&, Frame&, Args& a) {
  Variant v = Plain(a[0]);
  if (v.IsNull()) return Variant::Null();
  if (v.IsEmpty()) return Variant::Integer(0);
  if (v.IsString()) return Variant(std::fabs(v.ToDouble()));
  // True is -1 as a number, so its absolute value is 1.
  if (v.IsBoolean()) return Variant::Integer(v.ToBool() ? 1 : 0);
  // A value that is not negative keeps its type. Negative ones go through Negate, which also
  // settles the case of the Integer -32768, whose positive counterpart does not fit the type.
  return v.ToDouble() < 0 ? Negate(v) : v;
}

Variant SgnFn(Engine&, Frame&, Args& a) {
  double d = Plain(a[0]).ToDouble();
  return Variant::Integer(d > 0 ? 1 : (d < 0 ? -1 : 0));
}

// The signature of F picks the double overload of the std functions. The result is tested rather
// than the argument: Exp(710) exceeds a double, becomes infinite and raises Overflow.
template <double (*F)(double)>
Variant Math(Engine&, Frame&, Args& a) {
  double r = F(a[0].ToDouble());
  if (!std::isfinite(r)) Raise(err::Overflow);
  return Variant(r);
}

Variant SqrFn(Engine&, Frame&, Args& a) {
  double d = a[0].ToDouble();
  if (d < 0) Raise(err::InvalidCall);
  return Variant(std::sqrt(d));
}

Variant LogFn(Engine&, Frame&, Args& a) {
  double d = a[0].ToDouble();
  // Tested beforehand because std::log would give minus infinity for 0 and NaN below it.
  if (d <= 0) Raise(err::InvalidCall);
  return Variant(std::log(d));
}

// VB's generator: a 24-bit linear congruential sequence.
float NextRnd(Engine& e) {
  // Unsigned wrap-around in the product does no harm, since the mask keeps only the low 24 bits.
  e.rndSeed = (e.rndSeed * 1140671485u + 12820163u) & 0xFFFFFFu;
  // Dividing by 2^24 gives a number from 0 up to but not including 1. A float holds 24 bits
  // exactly, so even 16777215 / 16777216 is not rounded up to 1.
  e.rndLast = static_cast<float>(e.rndSeed) / 16777216.0f;
  return e.rndLast;
}

// No argument or a positive one takes the next number, 0 repeats the last one without moving the
// sequence, and a negative one reseeds first, so the same negative argument gives the same number
// each time.
Variant RndFn(Engine& e, Frame&, Args& a) {
  Variant v = Arg(a, 0);
  if (v.IsEmpty() || v.IsMissing()) return Variant(NextRnd(e));
  double n = v.ToDouble();
  if (n == 0) return Variant(e.rndLast);
  if (n < 0) {
    // A negative argument restarts the sequence from a seed made of it.
    float f = static_cast<float>(n);
    std::uint32_t bits;
    std::memcpy(&bits, &f, sizeof bits);
    // Folds the top byte of the float into the 24 bits kept: -1 is BF800000 in hex, plus BF and
    // masked gives 8000BF.
    e.rndSeed = (bits + (bits >> 24)) & 0xFFFFFFu;
  }
  return Variant(NextRnd(e));
}

Variant RandomizeFn(Engine& e, Frame&, Args& a) {
  Variant v = Arg(a, 0);
  double n = (v.IsEmpty() || v.IsMissing()) ? vb::Timer() : v.ToDouble();
  std::uint64_t bits;
  std::memcpy(&bits, &n, sizeof bits);
  // Folds the 64 bits of the double to 32 and then to 16, placed in bits 8 to 23 of the seed: 1.0
  // folds to 3FF00000, then 3FF0, then 3FF000 in hex.
  std::uint32_t mixed = static_cast<std::uint32_t>(bits >> 32) ^ static_cast<std::uint32_t>(bits);
  mixed = ((mixed & 0xFFFFu) ^ (mixed >> 16)) << 8;
  // The low byte of the old seed survives, so Randomize with the same number need not restart the
  // same sequence; it depends on the state before it.
  e.rndSeed = (e.rndSeed & 0xFF0000FFu) | (mixed & 0x00FFFF00u);
  e.rndSeed &= 0xFFFFFFu;
  return Variant();
}

std::string Radix(const Variant& arg, int base) {
  Variant v = Plain(arg);
  std::uint32_t bits;
  if (v.Type() == VarType::Integer || v.Type() == VarType::Byte || v.Type() == VarType::Boolean ||
      v.IsEmpty()) {
    // Negative numbers show as two's complement of their own width: an Integer -1 gives FFFF in
    // hex, a Long -1 gives FFFFFFFF.
    bits = static_cast<std::uint16_t>(v.ToInteger());
  } else {
    bits = static_cast<std::uint32_t>(v.ToLong());
  }
  // The loop below would leave the text empty for zero.
  if (bits == 0) return "0";
  std::string out;
  while (bits) {
    // Digits come out lowest first and are put in front: 26 in base 16 gives A, then 1A.
    out.insert(out.begin(), "0123456789ABCDEF"[bits % static_cast<unsigned>(base)]);
    bits /= static_cast<unsigned>(base);
  }
  return out;
}

Variant HexFn(Engine&, Frame&, Args& a) {
  // Null is settled here because Radix returns a string and could not express it.
  if (Plain(a[0]).IsNull()) return Variant::Null();
  return Variant(Radix(a[0], 16));
}

Variant OctFn(Engine&, Frame&, Args& a) {
  if (Plain(a[0]).IsNull()) return Variant::Null();
  return Variant(Radix(a[0], 8));
}

int Tristate(const Args& a, std::size_t i, int fallback) {
  Variant v = Arg(a, i);
  return (v.IsEmpty() || v.IsMissing()) ? fallback : v.ToLong();
}

Variant FormatNumberFn(Engine&, Frame&, Args& a) {
  Variant v = Plain(a[0]);
  if (v.IsNull()) Raise(err::TypeMismatch);
  // The negative fallbacks tell vb::FormatNumber that an argument was left out.
  return Variant(vb::FormatNumber(v, Tristate(a, 1, -1), Tristate(a, 2, -2), Tristate(a, 3, -2), Tristate(a, 4, -2)));
}

Variant FormatCurrencyFn(Engine&, Frame&, Args& a) {
  Variant v = Plain(a[0]);
  if (v.IsNull()) Raise(err::TypeMismatch);
  return Variant(vb::FormatCurrency(v, Tristate(a, 1, -1)));
}

Variant FormatPercentFn(Engine&, Frame&, Args& a) {
  Variant v = Plain(a[0]);
  if (v.IsNull()) Raise(err::TypeMismatch);
  return Variant(vb::FormatPercent(v, Tristate(a, 1, -1)));
}

}  // namespace

// Rnd and Randomize carry the effects flag because both change the generator state held in the
// Engine, so two equal calls need not give equal results.
void AddNumberBuiltins(BuiltinTable& t) {
  const BuiltinDef defs[] = {
      {"CInt", 1, 1, CIntFn},
      {"CLng", 1, 1, CLngFn},
      {"CDbl", 1, 1, CDblFn},
      {"CSng", 1, 1, CSngFn},
      {"CByte", 1, 1, CByteFn},
      {"CCur", 1, 1, CCurFn},
      {"CBool", 1, 1, CBoolFn},
      {"CDate", 1, 1, CDateFn},
      {"Int", 1, 1, IntFn},
      {"Fix", 1, 1, FixFn},
      {"Round", 1, 2, RoundFn},
      {"Abs", 1, 1, AbsFn},
      {"Sgn", 1, 1, SgnFn},
      {"Sqr", 1, 1, SqrFn},
      {"Exp", 1, 1, Math<std::exp>},
      {"Log", 1, 1, LogFn},
      {"Sin", 1, 1, Math<std::sin>},
      {"Cos", 1, 1, Math<std::cos>},
      {"Tan", 1, 1, Math<std::tan>},
      {"Atn", 1, 1, Math<std::atan>},
      {"Rnd", 0, 1, RndFn, true},
      {"Randomize", 0, 1, RandomizeFn, true},
      {"Hex", 1, 1, HexFn},
      {"Oct", 1, 1, OctFn},
      {"FormatNumber", 1, 5, FormatNumberFn},
      {"FormatCurrency", 1, 5, FormatCurrencyFn},
      {"FormatPercent", 1, 5, FormatPercentFn},
  };
  for (const auto& d : defs) t.emplace(d.name, d);
}

}  // namespace qv::script
