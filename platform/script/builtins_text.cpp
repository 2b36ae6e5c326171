// String built-ins, over the VB runtime of platform/automation.
#include "platform/automation/utf8.h"
#include "platform/automation/vbruntime.h"
#include "platform/script/builtins.h"

namespace qv::script {

namespace {

using vb::CompareMode;

// Reads the compare argument at position i. Left out or 0 means binary; 1 and 2 both mean text;
// anything else is an invalid call.
CompareMode Mode(const Args& a, std::size_t i) {
  Variant v = Arg(a, i);
  if (v.IsEmpty() || v.IsMissing()) return CompareMode::Binary;
  long m = v.ToLong();
  if (m < 0 || m > 2) Raise(err::InvalidCall);
  return m == 0 ? CompareMode::Binary : CompareMode::Text;
}

Variant Str(std::string s) { return Variant(std::move(s)); }

// Text of an argument; objects give their default value.
std::string Text(const Variant& v) { return v.ToString(); }

Variant LenFn(Engine&, Frame&, Args& a) {
  // An object is replaced by its value first, so that a Null behind it is caught by the next test.
  // Numbers are measured as text: Len(123) is 3.
  Variant v = a[0].IsObject() ? a[0].Value() : a[0];
  if (v.IsNull()) return Variant::Null();
  return Variant::Long(vb::Len(Text(v)));
}

Variant LeftFn(Engine&, Frame&, Args& a) {
  // Null text answers Null before the length is converted, so a bad length goes unreported in that
  // case.
  if (a[0].IsNull()) return Variant::Null();
  return Str(vb::Left(Text(a[0]), a[1].ToLong()));
}

Variant RightFn(Engine&, Frame&, Args& a) {
  if (a[0].IsNull()) return Variant::Null();
  return Str(vb::Right(Text(a[0]), a[1].ToLong()));
}

Variant MidFn(Engine&, Frame&, Args& a) {
  if (a[0].IsNull()) return Variant::Null();
  long length = Arg(a, 2).IsEmpty() ? -1 : Arg(a, 2).ToLong();
  // -1 is the internal mark for "up to the end", so a -1 written by the script must be told apart
  // from an omitted length: Mid("abc", 2) passes, Mid("abc", 2, -1) raises.
  if (length < -1 || (length == -1 && !Arg(a, 2).IsEmpty())) Raise(err::InvalidCall);
  return Str(vb::Mid(Text(a[0]), a[1].ToLong(), length));
}

// InStr([start, ]string1, string2[, compare])
Variant InStrFn(Engine&, Frame&, Args& a) {
  long start = 1;
  std::size_t first = 0;
  // Three or more arguments mean that the first is the start, so a compare mode can only be given
  // together with a start. The variable first then shifts the positions of both texts and of the
  // mode.
  if (a.size() >= 3) {
    if (a[0].IsNull()) Raise(err::InvalidUseOfNull);
    start = a[0].ToLong();
    first = 1;
  }
  if (start < 1) Raise(err::InvalidCall);
  if (a[first].IsNull() || a[first + 1].IsNull()) return Variant::Null();
  return Variant::Long(vb::InStr(start, Text(a[first]), Text(a[first + 1]), Mode(a, first + 2)));
}

Variant InStrRevFn(Engine&, Frame&, Args& a) {
  // Unlike InStr, a Null here is no answer but an error.
  if (a[0].IsNull() || a[1].IsNull() || Arg(a, 2).IsNull()) Raise(err::InvalidUseOfNull);
  // -1 stands for an omitted start, and unlike the length of Mid it may also be passed explicitly.
  long start = Arg(a, 2).IsEmpty() ? -1 : Arg(a, 2).ToLong();
  if (start == 0 || start < -1) Raise(err::InvalidCall);
  return Variant::Long(vb::InStrRev(Text(a[0]), Text(a[1]), start, Mode(a, 3)));
}

Variant ReplaceFn(Engine&, Frame&, Args& a) {
  // Only a Null source text gives Null; the other two texts go straight to conversion.
  if (a[0].IsNull()) return Variant::Null();
  long start = Arg(a, 3).IsEmpty() ? 1 : Arg(a, 3).ToLong();
  long count = Arg(a, 4).IsEmpty() ? -1 : Arg(a, 4).ToLong();
  if (start < 1 || count < -1) Raise(err::InvalidCall);
  return Str(vb::Replace(Text(a[0]), Text(a[1]), Text(a[2]), start, count, Mode(a, 5)));
}

Variant SplitFn(Engine&, Frame&, Args& a) {
  std::string s = Text(a[0]);
  std::string delimiter = Arg(a, 1).IsEmpty() ? std::string(" ") : Text(Arg(a, 1));
  long limit = Arg(a, 2).IsEmpty() ? -1 : Arg(a, 2).ToLong();
  if (limit < -1) Raise(err::InvalidCall);
  std::vector<Variant> parts;
  // An empty text gives an array without elements, not one holding an empty string.
  if (!s.empty()) {
    for (auto& p : vb::Split(s, delimiter, limit, Mode(a, 3))) parts.emplace_back(std::move(p));
  }
  return Variant::MakeArray(std::move(parts));
}

// Shared by Join and Filter. Anything but an array, or an array of more than one dimension, is a
// type mismatch; the elements are converted to text in storage order.
std::vector<std::string> Strings(const Variant& list) {
  if (!list.IsArray()) Raise(err::TypeMismatch);
  const SafeArray& arr = list.AsArray();
  if (arr.Dimensions() > 1) Raise(err::TypeMismatch);
  std::vector<std::string> out;
  for (const auto& v : arr.data) out.push_back(Text(v));
  return out;
}

Variant JoinFn(Engine&, Frame&, Args& a) {
  std::string delimiter = Arg(a, 1).IsEmpty() ? std::string(" ") : Text(Arg(a, 1));
  return Str(vb::Join(Strings(a[0]), delimiter));
}

Variant FilterFn(Engine&, Frame&, Args& a) {
  if (a[1].IsNull()) Raise(err::InvalidUseOfNull);
  std::string value = Text(a[1]);
  bool include = Arg(a, 2).IsEmpty() ? true : Arg(a, 2).ToBool();
  CompareMode mode = Mode(a, 3);
  std::vector<Variant> out;
  for (auto& s : Strings(a[0])) {
    bool has = vb::InStr(1, s, value, mode) > 0;
    // One comparison serves both directions: with include False, the texts that lack the value are
    // kept. The text is moved only after the search has read it, and the list it leaves is a
    // temporary.
    if (has == include) out.emplace_back(std::move(s));
  }
  return Variant::MakeArray(std::move(out));
}

// Turns a text-to-text function into a BuiltinFn, adding the rule that Null gives Null.
template <std::string (*F)(std::string_view)>
Variant Map(Engine&, Frame&, Args& a) {
  if (a[0].IsNull()) return Variant::Null();
  return Str(F(Text(a[0])));
}

// Texts beyond this many characters are "Out of string space" (14) rather
// than an attempt to allocate gigabytes.
constexpr long kMaxBuiltText = 1L << 26;

Variant SpaceFn(Engine&, Frame&, Args& a) {
  long n = a[0].ToLong();
  if (n < 0) Raise(err::InvalidCall);
  // The size is tested before vb::Space is asked to build anything.
  if (n > kMaxBuiltText) Raise(err::OutOfStringSpace);
  return Str(vb::Space(n));
}

Variant StringFn(Engine&, Frame&, Args& a) {
  long n = a[0].ToLong();
  if (n < 0) Raise(err::InvalidCall);
  if (n > kMaxBuiltText) Raise(err::OutOfStringSpace);
  // The count is checked first, so String(-1, Null) raises while String(1, Null) gives Null.
  if (a[1].IsNull()) return Variant::Null();
  // A string is taken as text, even if it holds digits; any other value is a character code
  // reduced to one byte: 321 becomes 65, the letter A.
  std::string ch = a[1].IsString() ? a[1].AsString() : vb::Chr(a[1].ToLong() % 256);
  if (ch.empty()) Raise(err::InvalidCall);
  return Str(vb::String(n, ch));
}

Variant StrCompFn(Engine&, Frame&, Args& a) {
  if (a[0].IsNull() || a[1].IsNull()) return Variant::Null();
  return Variant::Integer(vb::StrComp(Text(a[0]), Text(a[1]), Mode(a, 2)));
}

Variant AscFn(Engine&, Frame&, Args& a) {
  std::string s = Text(a[0]);
  // An empty text has no first character whose code could be given.
  if (s.empty()) Raise(err::InvalidCall);
  return Variant::Integer(vb::Asc(s));
}

Variant AscWFn(Engine&, Frame&, Args& a) {
  std::string s = Text(a[0]);
  if (s.empty()) Raise(err::InvalidCall);
  long code = vb::AscW(s);
  // An Integer ends at 32767, so higher codes come back as a positive Long.
  return code < 32768 ? Variant::Integer(code) : Variant::Long(code);
}

Variant ChrFn(Engine&, Frame&, Args& a) { return Str(vb::Chr(a[0].ToLong())); }

Variant ChrWFn(Engine&, Frame&, Args& a) {
  long code = a[0].ToLong();
  if (code < 0) code += 65536;  // ChrW(-1) is U+FFFF, as the 16-bit value it stands for
  // A code still negative after the addition was below -65536. The upper limit is the last Unicode
  // code point.
  if (code < 0 || code > 0x10FFFF) Raise(err::InvalidCall);
  return Str(vb::ChrW(code));
}

Variant CStrFn(Engine&, Frame&, Args& a) { return Str(a[0].ToString()); }

// Escape: every character but letters, digits and @*_+-./ becomes %XX
// (below 256) or %uXXXX (a UTF-16 unit; two for characters beyond them).
Variant EscapeFn(Engine&, Frame&, Args& a) {
  if (a[0].IsNull()) return Variant::Null();
  std::string s = Text(a[0]), out;
  static const char* hex = "0123456789ABCDEF";
  // Writes one unit in the shorter form that holds it, with leading zeros kept: 9 gives %09, E9 in
  // hex gives %E9 and 20AC gives %u20AC.
  auto unit = [&](unsigned u) {
    if (u < 256) {
      out += '%';
      out += hex[u >> 4];
      out += hex[u & 15];
    } else {
      out += "%u";
      for (int shift = 12; shift >= 0; shift -= 4) out += hex[(u >> shift) & 15];
    }
  };
  for (std::size_t i = 0; i < s.size();) {
    std::size_t len = 1;
    char32_t c = vb::utf8::DecodeAt(s, i, len);
    // The step is the length reported by DecodeAt, since a character may take several bytes.
    i += len;
    // Tested first so that a raw byte is written as its own value, less the base, and not treated
    // as an ordinary character.
    if (vb::utf8::IsRawByte(c)) {
      unit(static_cast<unsigned>(c - vb::utf8::kRawByteBase));
    } else if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
               std::string_view("@*_+-./").find(static_cast<char>(c)) != std::string_view::npos) {
      out += static_cast<char>(c);
    } else if (c > 0xFFFF) {
      // Splits the character into a surrogate pair: for 1F600 in hex the rest is F600, whose upper
      // bits give D83D and whose low ten bits give DE00.
      unit(0xD800 + ((c - 0x10000) >> 10));
      unit(0xDC00 + ((c - 0x10000) & 0x3FF));
    } else {
      unit(static_cast<unsigned>(c));
    }
  }
  return Str(std::move(out));
}

// Unescape: %XX and %uXXXX back to characters; anything else stays.
Variant UnescapeFn(Engine&, Frame&, Args& a) {
  if (a[0].IsNull()) return Variant::Null();
  std::string s = Text(a[0]), out;
  // Reads exactly n hex digits at a position and fails on a short text or another character. After
  // a failure, value may hold a partial result and must not be used.
  auto hexAt = [&](std::size_t at, std::size_t n, unsigned& value) {
    if (at + n > s.size()) return false;
    value = 0;
    for (std::size_t k = 0; k < n; ++k) {
      char h = s[at + k];
      int d = (h >= '0' && h <= '9') ? h - '0' : (h >= 'a' && h <= 'f') ? h - 'a' + 10 : (h >= 'A' && h <= 'F') ? h - 'A' + 10 : -1;
      if (d < 0) return false;
      value = value * 16 + static_cast<unsigned>(d);
    }
    return true;
  };
  // Holds a high surrogate until its partner arrives; 0 means none is waiting. Each path through
  // the loop must either complete it or replace it with U+FFFD, or the half would be lost.
  unsigned pendingHigh = 0;
  for (std::size_t i = 0; i < s.size();) {
    unsigned v = 0;
    std::size_t used = 0;
    // The long form is tried first. A broken one such as %u12 also fails the short form, because u
    // is no hex digit, and its percent sign is then copied as it stands.
    if (s[i] == '%' && i + 1 < s.size() && s[i + 1] == 'u' && hexAt(i + 2, 4, v)) used = 6;
    else if (s[i] == '%' && hexAt(i + 1, 2, v)) used = 3;
    if (!used) {
      if (pendingHigh) vb::utf8::Append(out, 0xFFFD);
      pendingHigh = 0;
      // Copies a single byte; the bytes of a longer UTF-8 character follow one by one and arrive
      // unchanged.
      out += s[i++];
      continue;
    }
    i += used;
    if (v >= 0xD800 && v <= 0xDBFF) {
      if (pendingHigh) vb::utf8::Append(out, 0xFFFD);
      pendingHigh = v;
      continue;
    }
    if (v >= 0xDC00 && v <= 0xDFFF && pendingHigh) {
      // Reverses the split made by Escape: D83D and DE00 in hex give 10000 + F400 + 200 = 1F600.
      vb::utf8::Append(out, 0x10000 + ((pendingHigh - 0xD800) << 10) + (v - 0xDC00));
      pendingHigh = 0;
      continue;
    }
    if (pendingHigh) vb::utf8::Append(out, 0xFFFD);
    pendingHigh = 0;
    // A low surrogate gets here only without a high one before it, and alone it is no character,
    // so it becomes U+FFFD.
    vb::utf8::Append(out, (v >= 0xD800 && v <= 0xDFFF) ? 0xFFFD : v);
  }
  // The text may end right after a high surrogate, which the loop has then not yet written.
  if (pendingHigh) vb::utf8::Append(out, 0xFFFD);
  return Str(std::move(out));
}

}  // namespace

// Join and Filter carry the effects flag: they convert array elements to text, and an element may
// be an object that has to give its default value. The argument limits matter to InStr in
// particular, which tells its forms apart by count.
void AddTextBuiltins(BuiltinTable& t) {
  const BuiltinDef defs[] = {
      {"Len", 1, 1, LenFn},
      {"Left", 2, 2, LeftFn},
      {"Right", 2, 2, RightFn},
      {"Mid", 2, 3, MidFn},
      {"InStr", 2, 4, InStrFn},
      {"InStrRev", 2, 4, InStrRevFn},
      {"Replace", 3, 6, ReplaceFn},
      {"Split", 1, 4, SplitFn},
      {"Join", 1, 2, JoinFn, true},
      {"Filter", 2, 4, FilterFn, true},
      {"Trim", 1, 1, Map<vb::Trim>},
      {"LTrim", 1, 1, Map<vb::LTrim>},
      {"RTrim", 1, 1, Map<vb::RTrim>},
      {"LCase", 1, 1, Map<vb::LCase>},
      {"UCase", 1, 1, Map<vb::UCase>},
      {"StrReverse", 1, 1, Map<vb::StrReverse>},
      {"Space", 1, 1, SpaceFn},
      {"String", 2, 2, StringFn},
      {"StrComp", 2, 3, StrCompFn},
      {"Asc", 1, 1, AscFn},
      {"AscW", 1, 1, AscWFn},
      {"Chr", 1, 1, ChrFn},
      {"ChrW", 1, 1, ChrWFn},
      {"CStr", 1, 1, CStrFn},
      {"Escape", 1, 1, EscapeFn},
      {"Unescape", 1, 1, UnescapeFn},
  };
  for (const auto& d : defs) t.emplace(d.name, d);
}

}  // namespace qv::script
