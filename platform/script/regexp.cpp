#include "platform/script/regexp.h"

#include <optional>
#include <regex>
#include <string>
#include <vector>

#include "platform/automation/error.h"
#include "platform/automation/utf8.h"

namespace qv::script {

namespace {

constexpr std::int32_t kRegExpSyntaxError = 5017;
constexpr const char* kRegExpSyntaxText = "Syntax error in regular expression";

// OperandText is matched as characters, not bytes, so "." takes one character and
// FirstIndex counts characters as Mid does. Bytes that are no UTF-8 keep
// their own values (above the Unicode range) and come back unchanged.
std::wstring ToWide(std::string_view s) {
  std::wstring out;
  out.reserve(s.size());
  for (std::size_t i = 0; i < s.size();) {
    std::size_t len = 1;
    out.push_back(static_cast<wchar_t>(vb::utf8::DecodeAt(s, i, len)));
    i += len;
  }
  return out;
}

std::string Narrow(std::wstring_view w) {
  std::string out;
  out.reserve(w.size());
  for (wchar_t c : w) {
    auto cp = static_cast<char32_t>(c);
    if (vb::utf8::IsRawByte(cp)) out.push_back(static_cast<char>(cp - vb::utf8::kRawByteBase));
    else vb::utf8::Append(out, cp);
  }
  return out;
}

std::string OperandText(const Variant& v) { return v.IsObject() ? v.Value().ToString() : v.ToString(); }

// A read-only list reached by index (the default member) and For Each.
class ListObject : public Object {
 public:
  ListObject(std::string typeName, std::vector<Variant> items)
      : typeName_(std::move(typeName)), items_(std::move(items)) {}
  std::string TypeName() const override { return typeName_; }
  const MemberTable& Members() const override {
    static const MemberTable table = [] {
      MemberTable t;
      t.Property<ListObject>("Count", [](ListObject& o) {
        return Variant(static_cast<std::int32_t>(o.items_.size()));
      });
      t.IndexedProperty<ListObject>("Item", [](ListObject& o, Args& a) {
        ArgCount(a, 1, 1, "Item");
        long i = a[0].ToLong();
        if (i < 0 || i >= static_cast<long>(o.items_.size())) Raise(err::InvalidCall);
        return o.items_[static_cast<std::size_t>(i)];
      });
      t.Default("Item");
      return t;
    }();
    return table;
  }
  std::vector<Variant> Enumerate() override { return items_; }

 private:
  std::string typeName_;
  std::vector<Variant> items_;
};

class MatchObject : public Object {
 public:
  MatchObject(std::string value, long firstIndex, long length, std::vector<Variant> subMatches)
      : value_(std::move(value)), firstIndex_(firstIndex), length_(length), subMatches_(std::move(subMatches)) {}
  std::string TypeName() const override { return "IMatch2"; }
  const MemberTable& Members() const override {
    static const MemberTable table = [] {
      MemberTable t;
      t.Property<MatchObject>("Value", [](MatchObject& o) { return Variant(o.value_); });
      t.Property<MatchObject>("FirstIndex", [](MatchObject& o) {
        return Variant(static_cast<std::int32_t>(o.firstIndex_));
      });
      t.Property<MatchObject>("Length", [](MatchObject& o) { return Variant(static_cast<std::int32_t>(o.length_)); });
      // match.SubMatches(1) indexes the collection the property gives.
      t.IndexedProperty<MatchObject>("SubMatches", [](MatchObject& o, Args& a) {
        ArgCount(a, 0, 1, "SubMatches");
        auto list = std::make_shared<ListObject>("ISubMatches", o.subMatches_);
        if (a.empty()) return Variant(ObjectPtr(list));
        return list->Get("", a);
      });
      t.Default("Value");
      return t;
    }();
    return table;
  }

 private:
  std::string value_;
  long firstIndex_;
  long length_;
  std::vector<Variant> subMatches_;
};

class RegExpObject : public Object {
 public:
  std::string TypeName() const override { return "IRegExp2"; }
  const MemberTable& Members() const override;

 private:
  const std::wregex& Compiled();
  // A Match for `m`, found `at` characters into the text.
  ObjectPtr MakeMatch(const std::wsmatch& m, std::size_t at) const;
  Variant Execute(const std::string& text);
  Variant Replace(const std::string& text, const Variant& with);

  std::string pattern_;
  bool global_ = false;
  bool ignoreCase_ = false;
  bool multiline_ = false;
  std::optional<std::wregex> compiled_;
  std::string compiledPattern_;
  std::regex_constants::syntax_option_type compiledFlags_{};
};

const std::wregex& RegExpObject::Compiled() {
  auto flags = std::regex_constants::ECMAScript;
  if (ignoreCase_) flags |= std::regex_constants::icase;
  if (multiline_) flags |= std::regex_constants::multiline;
  if (!compiled_ || compiledPattern_ != pattern_ || compiledFlags_ != flags) {
    compiled_.reset();
    try {
      compiled_.emplace(ToWide(pattern_), flags);
    } catch (const std::regex_error&) {
      // Reported when the pattern is used, as VBScript does.
      throw AutomationError(kRegExpSyntaxError, "Microsoft VBScript runtime error", kRegExpSyntaxText);
    }
    compiledPattern_ = pattern_;
    compiledFlags_ = flags;
  }
  return *compiled_;
}

ObjectPtr RegExpObject::MakeMatch(const std::wsmatch& m, std::size_t at) const {
  std::vector<Variant> groups;
  for (std::size_t i = 1; i < m.size(); ++i) {
    // A group that took no part in the match is Empty.
    groups.push_back(m[i].matched ? Variant(Narrow(m[i].str())) : Variant());
  }
  return std::make_shared<MatchObject>(Narrow(m[0].str()), static_cast<long>(at), static_cast<long>(m.length(0)),
                                       std::move(groups));
}

Variant RegExpObject::Execute(const std::string& text) {
  const std::wregex& re = Compiled();
  std::wstring w = ToWide(text);
  std::vector<Variant> matches;
  try {
    for (auto it = std::wsregex_iterator(w.begin(), w.end(), re); it != std::wsregex_iterator(); ++it) {
      const std::wsmatch& m = *it;
      matches.push_back(Variant(MakeMatch(m, static_cast<std::size_t>(m[0].first - w.cbegin()))));
      if (!global_) break;
    }
  } catch (const std::regex_error&) {
    // The matcher gave up (a pattern too complex for this text).
    throw AutomationError(kRegExpSyntaxError, "Microsoft VBScript runtime error", kRegExpSyntaxText);
  }
  return Variant(ObjectPtr(std::make_shared<ListObject>("IMatchCollection2", std::move(matches))));
}

// The replacement text for one match: $1..$99 (two digits when there are
// that many groups, else one; a group that does not exist stays as written),
// $& the match, $` the text before it, $' the text after it, $$ a "$".
std::wstring Expand(const std::wstring& with, const std::wsmatch& m, const std::wstring& text) {
  std::wstring out;
  const std::size_t groups = m.size() - 1;
  for (std::size_t i = 0; i < with.size(); ++i) {
    wchar_t c = with[i];
    if (c != L'$' || i + 1 >= with.size()) {
      out.push_back(c);
      continue;
    }
    wchar_t n = with[i + 1];
    if (n == L'$') {
      out.push_back(L'$');
      ++i;
    } else if (n == L'&') {
      out += m[0].str();
      ++i;
    } else if (n == L'`') {
      out.append(text.cbegin(), m[0].first);
      ++i;
    } else if (n == L'\'') {
      out.append(m[0].second, text.cend());
      ++i;
    } else if (n >= L'0' && n <= L'9') {
      std::size_t g = static_cast<std::size_t>(n - L'0');
      std::size_t used = 1;
      if (i + 2 < with.size() && with[i + 2] >= L'0' && with[i + 2] <= L'9') {
        std::size_t two = g * 10 + static_cast<std::size_t>(with[i + 2] - L'0');
        if (two >= 1 && two <= groups) {
          g = two;
          used = 2;
        }
      }
      if (g >= 1 && g <= groups) {
        if (m[g].matched) out += m[g].str();
        i += used;
      } else {
        out.push_back(c);
      }
    } else {
      out.push_back(c);
    }
  }
  return out;
}

// The replacement is text (see Expand), or a procedure (GetRef) called with
// the match, each submatch, the position and the whole text.
Variant RegExpObject::Replace(const std::string& text, const Variant& with) {
  const std::wregex& re = Compiled();
  std::wstring w = ToWide(text);
  bool function = with.IsObject();
  if (function && !with.AsObject()) Raise(err::ObjectNotSet);
  std::wstring pattern;
  if (!function) {
    // A Boolean replacement reads as its number (-1 or 0), as VBScript's does.
    pattern = ToWide(with.IsBoolean() ? std::string(with.ToBool() ? "-1" : "0") : OperandText(with));
  }
  try {
    std::wstring out;
    std::size_t done = 0;
    for (auto it = std::wsregex_iterator(w.begin(), w.end(), re); it != std::wsregex_iterator(); ++it) {
      const std::wsmatch& m = *it;
      auto at = static_cast<std::size_t>(m[0].first - w.cbegin());
      out.append(w, done, at - done);
      if (function) {
        Args args{Variant(Narrow(m[0].str()))};
        for (std::size_t i = 1; i < m.size(); ++i) {
          args.push_back(m[i].matched ? Variant(Narrow(m[i].str())) : Variant());
        }
        args.push_back(Variant(static_cast<std::int32_t>(at)));
        args.push_back(Variant(text));
        out += ToWide(OperandText(with.AsObject()->Get("", args)));
      } else {
        out += Expand(pattern, m, w);
      }
      done = at + static_cast<std::size_t>(m.length(0));
      if (!global_) break;
    }
    out.append(w, done, std::wstring::npos);
    return Variant(Narrow(out));
  } catch (const std::regex_error&) {
    throw AutomationError(kRegExpSyntaxError, "Microsoft VBScript runtime error", kRegExpSyntaxText);
  }
}

const MemberTable& RegExpObject::Members() const {
  static const MemberTable table = [] {
    MemberTable t;
    t.Property<RegExpObject>(
        "Pattern", [](RegExpObject& o) { return Variant(o.pattern_); },
        [](RegExpObject& o, const Variant& v) { o.pattern_ = OperandText(v); });
    t.Property<RegExpObject>(
        "Global", [](RegExpObject& o) { return Variant(o.global_); },
        [](RegExpObject& o, const Variant& v) { o.global_ = v.ToBool(); });
    t.Property<RegExpObject>(
        "IgnoreCase", [](RegExpObject& o) { return Variant(o.ignoreCase_); },
        [](RegExpObject& o, const Variant& v) { o.ignoreCase_ = v.ToBool(); });
    t.Property<RegExpObject>(
        "Multiline", [](RegExpObject& o) { return Variant(o.multiline_); },
        [](RegExpObject& o, const Variant& v) { o.multiline_ = v.ToBool(); });
    t.Method<RegExpObject>("Test", [](RegExpObject& o, Args& a) {
      ArgCount(a, 1, 1, "Test");
      std::wstring w = ToWide(OperandText(a[0]));
      const std::wregex& re = o.Compiled();
      try {
        return Variant(std::regex_search(w, re));
      } catch (const std::regex_error&) {
        throw AutomationError(kRegExpSyntaxError, "Microsoft VBScript runtime error", kRegExpSyntaxText);
      }
    });
    t.Method<RegExpObject>("Execute", [](RegExpObject& o, Args& a) {
      ArgCount(a, 1, 1, "Execute");
      return o.Execute(OperandText(a[0]));
    });
    t.Method<RegExpObject>("Replace", [](RegExpObject& o, Args& a) {
      ArgCount(a, 2, 2, "Replace");
      return o.Replace(OperandText(a[0]), a[1]);
    });
    return t;
  }();
  return table;
}

}  // namespace

bool IsBuiltinClass(std::string_view name) { return EqualsNoCase(name, "RegExp"); }

ObjectPtr NewBuiltinObject(std::string_view name) {
  if (!IsBuiltinClass(name)) Raise(506);
  return std::make_shared<RegExpObject>();
}

}  // namespace qv::script
