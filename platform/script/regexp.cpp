#include "platform/script/regexp.h"

// PCRE2's 8-bit library: the script's texts are UTF-8.
#define PCRE2_CODE_UNIT_WIDTH 8
#include <pcre2.h>

#include <memory>
#include <new>
#include <string>
#include <vector>

#include "platform/automation/error.h"
#include "platform/automation/utf8.h"
#include "platform/script/regexp_pattern.h"
#include "platform/script/script_error.h"

namespace qv::script {

namespace {

constexpr std::int32_t kRegExpSyntaxError = 5017;
constexpr const char* kRegExpSyntaxText = "Syntax error in regular expression";

// How much one Test, Execute or Replace may cost (docs/platform/script.md,
// "Regular expressions"). The match runs on the heap (PCRE2's interpreter,
// never the C stack); past any of these it ends with error 28.
constexpr std::uint32_t kMatchLimit = 10'000'000;   // PCRE2's own steps, at one start position
constexpr std::uint32_t kDepthLimit = 250'000;      // backtracking points held at once
constexpr std::uint32_t kHeapLimitKiB = 64 * 1024;  // memory for them
// Steps over all start positions: one at each callout of the pattern
// passed, and one for every 16 bytes of text an attempt reads beyond what it
// had read before (reading on is that much cheaper than a backtracking step).
constexpr std::uint64_t kStepAllowance = 10'000'000;
constexpr std::uint64_t kStepsPerTextByte = 16;
constexpr std::uint64_t kTextBytesPerStep = 16;

[[noreturn]] void RaiseSyntaxError() {
  throw AutomationError(kRegExpSyntaxError, kRuntimeSource, kRegExpSyntaxText);
}

std::string OperandText(const Variant& v) { return v.IsObject() ? v.Value().ToString() : v.ToString(); }

struct CodeFree {
  void operator()(pcre2_code* p) const { pcre2_code_free(p); }
};
struct CompileContextFree {
  void operator()(pcre2_compile_context* p) const { pcre2_compile_context_free(p); }
};
struct MatchContextFree {
  void operator()(pcre2_match_context* p) const { pcre2_match_context_free(p); }
};
struct MatchDataFree {
  void operator()(pcre2_match_data* p) const { pcre2_match_data_free(p); }
};

struct CompiledPattern {
  std::unique_ptr<pcre2_code, CodeFree> code;
  std::uint32_t groups = 0;
};

std::shared_ptr<const CompiledPattern> CompilePattern(const std::string& pattern, bool ignoreCase, bool multiline) {
  auto translated = regexp::TranslatePattern(pattern, multiline);
  if (!translated) RaiseSyntaxError();
  std::unique_ptr<pcre2_compile_context, CompileContextFree> context(pcre2_compile_context_create(nullptr));
  if (!context) throw std::bad_alloc();
  pcre2_set_newline(context.get(), PCRE2_NEWLINE_LF);
  pcre2_set_parens_nest_limit(context.get(), regexp::kMaxGroupNesting + 2);
  std::uint32_t options = PCRE2_UTF | PCRE2_NO_UTF_CHECK | PCRE2_MATCH_UNSET_BACKREF;
  if (ignoreCase) options |= PCRE2_CASELESS;
  int error = 0;
  PCRE2_SIZE offset = 0;
  auto compiled = std::make_shared<CompiledPattern>();
  compiled->code.reset(pcre2_compile(reinterpret_cast<PCRE2_SPTR>(translated->text.data()), translated->text.size(),
                                     options, &error, &offset, context.get()));
  // What PCRE2 still refuses is beyond its own sizes (a pattern too large
  // once compiled): VBScript's syntax error too.
  if (!compiled->code) RaiseSyntaxError();
  compiled->groups = translated->groups;
  return compiled;
}

// The text a match runs over: the script's text itself when it is all UTF-8;
// otherwise a copy in which each byte that is no UTF-8 is the code point
// kRawByteMatchBase + byte, knowing where each of its bytes came from.
// Offsets are into that buffer; what a script sees is cut from its own text.
class MatchText {
 public:
  explicit MatchText(const std::string& text) : text_(text) {
    std::size_t pos = 0;
    while (pos < text.size()) {
      std::size_t len = 1;
      if (vb::utf8::IsRawByte(vb::utf8::DecodeAt(text, pos, len))) break;
      pos += len;
    }
    if (pos == text.size()) return;
    mapped_ = true;
    buffer_.reserve(text.size() + text.size() / 2);
    toText_.reserve(text.size() + text.size() / 2 + 1);
    for (pos = 0; pos < text.size();) {
      std::size_t len = 1;
      char32_t c = vb::utf8::DecodeAt(text, pos, len);
      if (vb::utf8::IsRawByte(c)) c = regexp::kRawByteMatchBase + (c - vb::utf8::kRawByteBase);
      vb::utf8::Append(buffer_, c);
      toText_.resize(buffer_.size(), pos);
      pos += len;
    }
    toText_.push_back(text.size());
  }

  std::string_view Buffer() const { return mapped_ ? std::string_view(buffer_) : std::string_view(text_); }
  std::size_t Size() const { return Buffer().size(); }

  // The script's own text between two offsets of the buffer.
  std::string Slice(std::size_t from, std::size_t to) const {
    if (!mapped_) return text_.substr(from, to - from);
    return text_.substr(toText_[from], toText_[to] - toText_[from]);
  }

  // Characters before `offset`, as Len and Mid count them. Counted on from
  // the offset asked before, so a Global search counts each character once.
  std::size_t CharIndex(std::size_t offset) {
    if (offset < cursorOffset_) {
      cursorOffset_ = 0;
      cursorIndex_ = 0;
    }
    cursorIndex_ += vb::utf8::CountChars(Buffer().substr(cursorOffset_, offset - cursorOffset_));
    cursorOffset_ = offset;
    return cursorIndex_;
  }

  std::size_t CharCount(std::size_t from, std::size_t to) const {
    return vb::utf8::CountChars(Buffer().substr(from, to - from));
  }

  // The offset of the character after the one at `offset` (the buffer is
  // well-formed UTF-8, so its first byte gives its length).
  std::size_t NextChar(std::size_t offset) const {
    auto b = static_cast<unsigned char>(Buffer()[offset]);
    return offset + (b < 0x80 ? 1 : b < 0xE0 ? 2 : b < 0xF0 ? 3 : 4);
  }

 private:
  const std::string& text_;
  bool mapped_ = false;
  std::string buffer_;
  std::vector<std::size_t> toText_;
  std::size_t cursorOffset_ = 0;
  std::size_t cursorIndex_ = 0;
};

// What one call may still spend; the pattern's callouts (see
// regexp_pattern.h) draw on it.
struct StepBudget {
  std::uint64_t left = 0;
  std::size_t furthest = 0;    // the furthest position this attempt reached
  std::uint64_t unpaid = 0;    // bytes read not yet counted as a step
};

int CountMatchSteps(pcre2_callout_block* block, void* data) {
  auto& budget = *static_cast<StepBudget*>(data);
  if ((block->callout_flags & PCRE2_CALLOUT_STARTMATCH) != 0) budget.furthest = block->start_match;
  // A step, and the characters passed over since the furthest callout of
  // this attempt: a repeat that runs to the end of the text from every start
  // position costs in proportion to what it reads.
  if (block->current_position > budget.furthest) {
    budget.unpaid += block->current_position - budget.furthest;
    budget.furthest = block->current_position;
  }
  std::uint64_t cost = 1 + budget.unpaid / kTextBytesPerStep;
  budget.unpaid %= kTextBytesPerStep;
  if (cost > budget.left) return PCRE2_ERROR_CALLOUT;
  budget.left -= cost;
  return 0;
}

// One search after another through one text, for one call of Test, Execute
// or Replace. Holds the compiled pattern, so a replacement function that
// changes the RegExp's Pattern meanwhile does not pull it away.
class MatchRun {
 public:
  MatchRun(std::shared_ptr<const CompiledPattern> pattern, const std::string& text)
      : pattern_(std::move(pattern)),
        text_(text),
        data_(pcre2_match_data_create_from_pattern(pattern_->code.get(), nullptr)),
        context_(pcre2_match_context_create(nullptr)) {
    if (!data_ || !context_) throw std::bad_alloc();
    pcre2_set_match_limit(context_.get(), kMatchLimit);
    pcre2_set_depth_limit(context_.get(), kDepthLimit);
    pcre2_set_heap_limit(context_.get(), kHeapLimitKiB);
    budget_.left = kStepAllowance + kStepsPerTextByte * static_cast<std::uint64_t>(text.size());
    pcre2_set_callout(context_.get(), CountMatchSteps, &budget_);
  }

  // Searches from `from` on; false when nothing more matches.
  bool Find(std::size_t from) {
    budget_.furthest = from;
    std::string_view subject = text_.Buffer();
    int rc = pcre2_match(pattern_->code.get(), reinterpret_cast<PCRE2_SPTR>(subject.data()), subject.size(), from,
                         PCRE2_NO_UTF_CHECK, data_.get(), context_.get());
    if (rc == PCRE2_ERROR_NOMATCH) return false;
    if (rc < 0) {
      switch (rc) {
        case PCRE2_ERROR_MATCHLIMIT:
        case PCRE2_ERROR_DEPTHLIMIT:
        case PCRE2_ERROR_HEAPLIMIT:
        case PCRE2_ERROR_CALLOUT:
          Raise(rerr::OutOfStack);
        case PCRE2_ERROR_NOMEMORY:
          Raise(err::OutOfMemory);
        default:
          Raise(51);  // PCRE2 refused what this file gave it
      }
    }
    ovector_ = pcre2_get_ovector_pointer(data_.get());
    return true;
  }

  // Every match from the start (the first alone without Global), each
  // handed to `each` in turn. After an empty match the search moves on by
  // one character, as JScript's does; after another it starts where that
  // one ended, where an empty match may still be found.
  template <class F>
  void ForEach(bool global, F&& each) {
    std::size_t from = 0;
    while (Find(from)) {
      each();
      if (!global) return;
      if (End() == Start()) {
        if (End() >= text_.Size()) return;
        from = text_.NextChar(End());
      } else {
        from = End();
      }
    }
  }

  std::size_t Start() const { return ovector_[0]; }
  std::size_t End() const { return ovector_[1]; }
  std::uint32_t Groups() const { return pattern_->groups; }
  bool GroupTookPart(std::uint32_t g) const { return ovector_[2 * g] != PCRE2_UNSET; }
  // Group g's text (0: the whole match); "" for a group that took no part.
  std::string GroupText(std::uint32_t g) const {
    return GroupTookPart(g) ? text_.Slice(ovector_[2 * g], ovector_[2 * g + 1]) : std::string();
  }
  // Group g's text for SubMatches, Empty for a group that took no part.
  Variant GroupValue(std::uint32_t g) const { return GroupTookPart(g) ? Variant(GroupText(g)) : Variant(); }

  MatchText& Text() { return text_; }

 private:
  std::shared_ptr<const CompiledPattern> pattern_;
  MatchText text_;
  std::unique_ptr<pcre2_match_data, MatchDataFree> data_;
  std::unique_ptr<pcre2_match_context, MatchContextFree> context_;
  StepBudget budget_;
  PCRE2_SIZE* ovector_ = nullptr;
};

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
  std::shared_ptr<const CompiledPattern> Compiled();
  bool Test(const std::string& text);
  Variant Execute(const std::string& text);
  Variant Replace(const std::string& text, const Variant& with);

  std::string pattern_;
  bool global_ = false;
  bool ignoreCase_ = false;
  bool multiline_ = false;
  std::shared_ptr<const CompiledPattern> compiled_;
  std::string compiledPattern_;
  bool compiledIgnoreCase_ = false;
  bool compiledMultiline_ = false;
};

// Compiled when the pattern is used, as VBScript reports a bad one then.
std::shared_ptr<const CompiledPattern> RegExpObject::Compiled() {
  if (!compiled_ || compiledPattern_ != pattern_ || compiledIgnoreCase_ != ignoreCase_ ||
      compiledMultiline_ != multiline_) {
    compiled_.reset();
    compiled_ = CompilePattern(pattern_, ignoreCase_, multiline_);
    compiledPattern_ = pattern_;
    compiledIgnoreCase_ = ignoreCase_;
    compiledMultiline_ = multiline_;
  }
  return compiled_;
}

bool RegExpObject::Test(const std::string& text) {
  MatchRun run(Compiled(), text);
  return run.Find(0);
}

Variant RegExpObject::Execute(const std::string& text) {
  MatchRun run(Compiled(), text);
  std::vector<Variant> matches;
  run.ForEach(global_, [&] {
    std::vector<Variant> groups;
    for (std::uint32_t g = 1; g <= run.Groups(); ++g) groups.push_back(run.GroupValue(g));
    auto firstIndex = static_cast<long>(run.Text().CharIndex(run.Start()));
    auto length = static_cast<long>(run.Text().CharCount(run.Start(), run.End()));
    matches.push_back(Variant(ObjectPtr(
        std::make_shared<MatchObject>(run.GroupText(0), firstIndex, length, std::move(groups)))));
  });
  return Variant(ObjectPtr(std::make_shared<ListObject>("IMatchCollection2", std::move(matches))));
}

// The replacement text for the match `run` holds: $1..$99 (two digits when
// there are that many groups, else one; a group that does not exist stays
// as written), $& the match, $` the text before it, $' the text after it,
// $$ a "$". Read byte by byte: "$" and digits are never part of a longer
// UTF-8 character.
std::string ExpandReplacement(const std::string& with, const MatchRun& run, const MatchText& text) {
  std::string out;
  const std::uint32_t groups = run.Groups();
  auto digit = [&](std::size_t i) { return i < with.size() && with[i] >= '0' && with[i] <= '9'; };
  for (std::size_t i = 0; i < with.size(); ++i) {
    char c = with[i];
    if (c != '$' || i + 1 >= with.size()) {
      out.push_back(c);
      continue;
    }
    char n = with[i + 1];
    if (n == '$') {
      out.push_back('$');
      ++i;
    } else if (n == '&') {
      out += run.GroupText(0);
      ++i;
    } else if (n == '`') {
      out += text.Slice(0, run.Start());
      ++i;
    } else if (n == '\'') {
      out += text.Slice(run.End(), text.Size());
      ++i;
    } else if (digit(i + 1)) {
      auto g = static_cast<std::uint32_t>(n - '0');
      std::size_t used = 1;
      if (digit(i + 2)) {
        std::uint32_t two = g * 10 + static_cast<std::uint32_t>(with[i + 2] - '0');
        if (two >= 1 && two <= groups) {
          g = two;
          used = 2;
        }
      }
      if (g >= 1 && g <= groups) {
        out += run.GroupText(g);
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

// The replacement is text (see ExpandReplacement), or a procedure (GetRef)
// called with the match, each submatch, the position and the whole text.
Variant RegExpObject::Replace(const std::string& text, const Variant& with) {
  bool function = with.IsObject();
  if (function && !with.AsObject()) Raise(err::ObjectNotSet);
  std::string replacement;
  if (!function) {
    // A Boolean replacement reads as its number (-1 or 0), as VBScript's does.
    replacement = with.IsBoolean() ? std::string(with.ToBool() ? "-1" : "0") : OperandText(with);
  }
  MatchRun run(Compiled(), text);
  std::string out;
  std::size_t done = 0;
  run.ForEach(global_, [&] {
    out += run.Text().Slice(done, run.Start());
    if (function) {
      Args args{Variant(run.GroupText(0))};
      for (std::uint32_t g = 1; g <= run.Groups(); ++g) args.push_back(run.GroupValue(g));
      args.push_back(Variant(static_cast<std::int32_t>(run.Text().CharIndex(run.Start()))));
      args.push_back(Variant(text));
      out += OperandText(with.AsObject()->Get("", args));
    } else {
      out += ExpandReplacement(replacement, run, run.Text());
    }
    done = run.End();
  });
  out += run.Text().Slice(done, run.Text().Size());
  return Variant(std::move(out));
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
      return Variant(o.Test(OperandText(a[0])));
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
