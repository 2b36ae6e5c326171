#include "addin/parameters/translate.h"

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstring>
#include <exception>
#include <filesystem>
#include <memory>
#include <optional>
#include <string_view>
#include <system_error>

#include "addin/parameters/cls_language.h"
#include "addin/parameters/language_session.h"
#include "addin/parameters/table_files.h"
#include "addin/parameters/translation_table.h"
#include "addin/runtime/message_pump.h"
#include "addin/runtime/error_report.h"
#include "addin/runtime/execution_log.h"
#include "addin/runtime/trace_execution.h"
#include "platform/ado/errors.h"
#include "platform/automation/try.h"
#include "platform/automation/undo_on_throw.h"
#include "platform/automation/vbruntime.h"

namespace qv::modLanguage {

namespace {

constexpr const char* kProcedure = "Translate";

using Id = TranslationIndex::Id;
using Ids = TranslationIndex::Ids;
using Rows = TranslationIndex::Rows;

bool Contains(std::string_view text, std::string_view part) { return text.find(part) != std::string_view::npos; }

// The value a VB string variable would receive: Null cannot be assigned (94).
std::string TextValue(const IndexValue& v) {
  if (v.IsNull()) Raise(err::InvalidUseOfNull, kLanguageModule);
  return v.ToString();
}

// The same, into `target`: a stored text is copied once, where it goes.
void AssignTextValue(std::string& target, const IndexValue& v) {
  if (v.IsString()) target = v.AsString();
  else target = TextValue(v);
}

// Whether `text` holds any of the characters C1, C2 and C3: sixteen bytes a
// step (GCC and Clang vector types, SSE2 or NEON), for this runs over every
// text shown.
typedef char TranslateBlock __attribute__((vector_size(16)));
template <char C1, char C2, char C3>
bool HoldsAnyOf(std::string_view text) {
  const std::size_t size = text.size();
  if (size < sizeof(TranslateBlock)) {
    for (char ch : text) {
      if (ch == C1 || ch == C2 || ch == C3) return true;
    }
    return false;
  }
  auto hits = [&](std::size_t at) {
    TranslateBlock block;
    std::memcpy(&block, text.data() + at, sizeof block);
    const auto found = (block == C1) | (block == C2) | (block == C3);
    std::uint64_t halves[2];
    std::memcpy(halves, &found, sizeof halves);
    return (halves[0] | halves[1]) != 0;
  };
  for (std::size_t at = 0; at + sizeof(TranslateBlock) < size; at += sizeof(TranslateBlock)) {
    if (hits(at)) return true;
  }
  return hits(size - sizeof(TranslateBlock));  // the last block, overlapping
}

bool EmptyOrNull(const IndexValue& v) { return v.IsNull() || v.IsEmpty() || (v.IsString() && v.AsString().empty()); }

// Replaces the first "{var}" (any case) of `text`; false when none is left.
// The marker is ASCII and no other character folds to one of its letters,
// so the search compares bytes and the replacement is made in place.
bool ReplaceFirstMarker(std::string& text, const std::string& replacement) {
  constexpr std::string_view marker = kPlaceholderMarker;
  for (std::size_t at = text.find(marker.front()); at != std::string::npos && text.size() - at >= marker.size();
       at = text.find(marker.front(), at + 1)) {
    bool same = true;
    for (std::size_t i = 1; i < marker.size() && same; ++i) {
      same = std::tolower(static_cast<unsigned char>(text[at + i])) == marker[i];
    }
    if (!same) continue;
    text.replace(at, marker.size(), replacement);
    return true;
  }
  return false;
}

// Drops the row being edited or added, if any; a failure to do so is passed
// over, for the error that led here is the one the caller hears of.
void CancelPendingEdit(ado::Recordset& rs) {
  Try([&] {
    if (rs.EditMode() != ado::adEditNone) rs.CancelUpdate();
  });
}

// The text between the first and the last character other than a space.
std::string_view TrimmedSpaces(std::string_view text) {
  const std::size_t b = text.find_first_not_of(' ');
  if (b == std::string_view::npos) return {};
  return text.substr(b, text.find_last_not_of(' ') - b + 1);
}

// One call of Translate. Until a text has been learned, any error ends the
// call through the error path (the text comes back unchanged), as does any
// error in a call that found its text; after learning, errors are ignored
// and noted as pending.
//
// A call runs for every text the program shows, so the texts it works on
// are views of the text passed in wherever they equal it, and only the
// result is a string of its own.
class TranslateCall {
 public:
  TranslateCall(LanguageSession& session, const std::string& text, bool fromNative, bool addNativeKey,
                const std::string& translation, bool keepText)
      : session_(session),
        input_(text), fromNative_(fromNative), addNativeKey_(addNativeKey), translation_(translation),
        keepText_(keepText), logText_(text) {}
  // The views below point into the call's own members.
  TranslateCall(const TranslateCall&) = delete;
  TranslateCall& operator=(const TranslateCall&) = delete;

  std::string Run() {
    std::string result;
    // Before the session's language is loaded (the start-up's first texts)
    // the text comes back as the failed lookup gives it, without raising
    // the error first: a raise costs far more than the lookup.
    if (!session_.GlobalLanguage()) return LoggedError(AutomationError(err::ObjectNotSet, kLanguageModule));
    if (std::optional<AutomationError> error = CaughtError([&] { result = Lookup(); })) result = ErrorPath(*error);
    LogTranslation(result);
    return result;
  }

 private:
  std::string LoggedError(const AutomationError& e) {
    std::string result = ErrorPath(e);
    LogTranslation(result);
    return result;
  }

  std::string ErrorPath(const AutomationError& e) {
    std::string procedure = std::string(kProcedure) + " - Error: " + e.Description() + "\t" + input_;
    modQVL::TraceExecution(session_.Tracer(), kLanguageModule, procedure, modQVL::kInitialize);
    modQVL::TraceExecution(session_.Tracer(), kLanguageModule, procedure, modQVL::kTerminate);
    return input_;
  }

  // While logging is on, the caller's module and procedure with the text
  // looked up and its result go to the system error log.
  void LogTranslation(const std::string& result) {
    const modQVL::ExecutionLog& tracer = session_.Tracer();
    if (!tracer.LoggingOn || tracer.CallStack.size() <= 1) return;
    const auto& caller = tracer.CallStack[tracer.CallStack.size() - 2];
    if (!caller) return;
    // Nothing reaches the caller from the log.
    Try([&] {
      modQVL::WriteErrorReport(session_.Tracer().reportFile, caller->ModuleName() + "\t" + caller->ProcName() + "\t" +
                                                                 std::string(logText_) + " -> " + result);
    });
  }

  // A step that may fail: before learning its error ends the call; after
  // learning it is noted and the call goes on. True when it completed.
  template <class F>
  bool Step(F&& step) {
    if (!learned_) {
      step();
      return true;
    }
    if (Try(std::forward<F>(step))) return true;
    errorPending_ = true;
    return false;
  }

  std::string Lookup() {
    language_ = session_.GlobalLanguage().get();
    if (!language_) Raise(err::ObjectNotSet, kLanguageModule);
    rs_ = language_->rs().get();
    if (!rs_) return input_;
    if (input_.empty()) return {};
    double number = 0;
    if (vb::ParseNumber(input_, number)) return input_;  // IsNumeric of a text

    // Most texts hold none of the characters the lookup rewrites.
    const bool plain = !HoldsAnyOf<'{', '\'', '&'>(input_);
    std::size_t open = plain ? std::string::npos : input_.find('{');
    if (open != std::string::npos && input_.find('}', open + 1) != std::string::npos) {
      placeholders_ = ExtractPlaceholders(input_);
      working_ = placeholders_.workingText;
    } else {
      working_ = input_;
    }
    logText_ = working_;
    if (keepText_) return input_;

    const bool doubleAmpersand = !plain && Contains(working_, "&&");
    if (doubleAmpersand || (!plain && Contains(working_, "'"))) {
      keyText_ = LookupKey(working_);
      key_ = keyText_;
    } else {
      key_ = working_;
    }
    logText_ = key_;
    // What the lookup filter compares: the key with its apostrophes single.
    if (doubleAmpersand) {
      comparedText_ = vb::Replace(working_, "&&", "&");
      compared_ = comparedText_;
    } else {
      compared_ = working_;
    }
    languageName_ = &session_.CurrentLanguage();

    if (!rs_->IsOpen()) ado::RaiseAdo(ado::err::ObjectClosed, "ADODB.Recordset");
    language_->RequireIndex();
    TranslationIndex& index = language_->Index();

    // The index's own rows: looked at before the index next changes.
    Rows rows = Candidates(fromNative_);
    if (rows.empty()) {
      AddRow(*languageName_, std::string(key_), std::string(compared_));
      learned_ = true;
      Step([&] { SaveTableFile(*rs_, LearningTarget()); });
      rows = index.DefaultRows(compared_);
    }

    std::string result;
    // A row nobody has translated takes the text itself, for the language
    // file's translators to see.
    if (!rows.empty() && EmptyOrNull(index.At(rows.front()).nativeText)) {
      const Id untranslated = rows.front();
      if (Step([&] { SetNative(untranslated, Variant(*languageName_), Variant(std::string(key_))); })) result = key_;
      Step([&] { SaveTableFile(*rs_, LanguageFilePath(*languageName_)); });
      rows = Candidates(fromNative_);
    }

    std::optional<Id> chosen = Choose(rows);
    bool plainResult = false;

    if (fromNative_) {
      if (errorPending_) {
        result = key_;
      } else if (!Step([&] {
                   if (!chosen) ado::RaiseAdo(ado::err::NoCurrentRecord, "ADODB.Recordset");
                   AssignTextValue(result, index.At(*chosen).defaultText);
                 })) {
        result = key_;
      }
      if (addNativeKey_) AddNativeKey(result);
    } else if (errorPending_) {
      result = key_;
      Finish(result);
      return result;
    } else {
      Step([&] {
        if (!chosen) ado::RaiseAdo(ado::err::NoCurrentRecord, "ADODB.Recordset");
        if (!translation_.empty()) {
          SetNative(*chosen, index.At(*chosen).native.ToVariant(), Variant(translation_));
          result = translation_;
          SaveTableFile(*rs_, LanguageFilePath(*languageName_));
        } else {
          AssignTextValue(result, index.At(*chosen).nativeText);
          plainResult = index.NativeTextIsPlain(*chosen);
        }
      });
      if (addNativeKey_) AddNativeKey(result);
    }
    // A translation holding no "''" and no "{var}" is the result as it is.
    if (!plainResult || result.empty()) Finish(result);
    return result;
  }

  Rows Candidates(bool native) const {
    const TranslationIndex& index = language_->Index();
    return native ? index.NativeRows(*languageName_, compared_) : index.DefaultRows(compared_);
  }

  // The first row, in table order, whose text has the length of the text
  // looked up. A row found by its "&"-for-"&&" form counts too, so such a
  // text is learned once rather than added again on every call.
  std::optional<Id> Choose(const Rows& found) {
    if (found.empty()) return std::nullopt;
    if (found.size() == 1) return Fits(found.front()) ? std::optional<Id>(found.front()) : std::nullopt;
    // Messages are pumped between rows, and a handler may translate (and
    // learn) too: the rows are the ones found before the scan.
    const Ids rows(found.begin(), found.end());
    for (std::size_t i = 0; i < rows.size(); ++i) {
      if (i > 0) PumpMessages();
      if (Fits(rows[i])) return rows[i];
    }
    return std::nullopt;
  }

  bool Fits(Id id) {
    const auto& entry = language_->Index().At(id);
    const IndexValue& text = fromNative_ ? entry.nativeText : entry.defaultText;
    if (!text.IsString()) return false;
    const std::string_view candidate = text.AsString();
    // The row found by the very text compared has its length.
    if (candidate == compared_) return true;
    long length = vb::Len(candidate);
    return length == vb::Len(TrimmedSpaces(working_)) || length == vb::Len(compared_) ||
           (!fromNative_ && length == vb::Len(input_));
  }

  void PumpMessages() {
    // A handler may switch the language, releasing the instance and the
    // table this call works on: the call keeps them, and the language's
    // name, from here on.
    if (!heldLanguage_) {
      heldLanguage_ = language_->shared_from_this();
      heldRs_ = rs_->shared_from_this();
      heldLanguageName_ = *languageName_;
      languageName_ = &heldLanguageName_;
    }
    // A handler's failure is its own; the scan goes on.
    Try([this] { modQVL::DoEvents(session_.Tracer()); });
  }

  // Makes sure a row exists whose NativeText is the text looked up.
  void AddNativeKey(const std::string& result) {
    if (!language_->Index().NativeRows(*languageName_, compared_).empty()) return;
    if (Step([&] { AddRow(*languageName_, std::string(key_), result); })) {
      Step([&] { SaveTableFile(*rs_, LanguageFilePath(*languageName_)); });
    }
  }

  // The result as the caller gets it, made in place.
  void Finish(std::string& result) {
    if (result.empty()) result = key_;
    if (!HoldsAnyOf<'\'', '{', '{'>(result)) return;
    if (Contains(result, "''")) result = vb::Replace(result, "''", "'");
    if (!Contains(result, kPlaceholderMarker)) return;
    if (placeholders_.contents.empty()) {
      // A translation with a marker for a text without placeholders.
      if (!learned_) Raise(err::SubscriptOutOfRange, kLanguageModule);
      result = working_;
      return;
    }
    const TranslationIndex& index = language_->Index();
    for (const std::string& content : placeholders_.contents) {
      std::string replacement = content;
      if (!Step([&] {
            const Rows rows = index.DefaultRows(content);
            if (!rows.empty()) replacement = TextValue(index.At(rows.front()).nativeText);
          })) {
        continue;
      }
      if (!ReplaceFirstMarker(result, replacement)) break;
    }
  }

  std::filesystem::path LearningTarget() const {
    if (auto userFile = PerUserFilePath()) {
      std::error_code ec;
      if (std::filesystem::exists(*userFile, ec)) return *userFile;
    }
    return DefaultsFilePath();
  }

  // Adds a row at the end of the working table and of the index.
  void AddRow(const std::string& native, const std::string& nativeText, const std::string& defaultText) {
    const auto& at = language_->Index().FieldOrdinals();
    ado::Recordset& rs = *rs_;
    TranslationIndex::Entry entry;
    entry.native = Variant(native);
    entry.nativeText = Variant(nativeText);
    entry.defaultLanguage = Variant(kDefaultLanguage);
    entry.defaultText = Variant(defaultText);
    {
      // A value that does not fit leaves no half row behind.
      UndoOnThrow cancel([&] { CancelPendingEdit(rs); });
      rs.AddNew();
      rs.SetValue(at.native, entry.native);
      rs.SetValue(at.nativeText, entry.nativeText);
      rs.SetValue(at.defaultLanguage, entry.defaultLanguage);
      rs.SetValue(at.defaultText, entry.defaultText);
      rs.Update();
      entry.bookmark = rs.Bookmark().ToDouble();
    }
    language_->Index().Add(entry);
  }

  // Changes a row's Native and NativeText in the table and the index.
  void SetNative(Id id, const Variant& native, const Variant& nativeText) {
    const auto& at = language_->Index().FieldOrdinals();
    ado::Recordset& rs = *rs_;
    const double bookmark = language_->Index().At(id).bookmark;
    rs.SetFilter(Variant(""));
    {
      // The row is gone from the table: the index no longer holds its rows.
      UndoOnThrow reindex([&] { Try([&] { language_->Reindex(); }); });
      rs.SetBookmark(Variant(bookmark));
    }
    {
      UndoOnThrow cancel([&] { CancelPendingEdit(rs); });
      rs.SetValue(at.native, native);
      rs.SetValue(at.nativeText, nativeText);
      rs.Update();
    }
    language_->Index().SetNative(id, native, nativeText);
  }

  LanguageSession& session_;
  const std::string& input_;
  const bool fromNative_;
  const bool addNativeKey_;
  const std::string& translation_;
  const bool keepText_;

  // The global instance and its working table as the call found them. Only
  // pumped messages run code of others during a call; until then nothing
  // can release them, and from then on the call holds them itself.
  clsLanguage* language_ = nullptr;
  ado::Recordset* rs_ = nullptr;
  std::shared_ptr<Object> heldLanguage_;
  std::shared_ptr<Object> heldRs_;
  // The session's language as the call found it: the session's own until
  // messages are pumped, heldLanguageName_ from then on.
  const std::string* languageName_ = nullptr;
  std::string heldLanguageName_;
  // Filled only for a text with placeholders.
  PlaceholderText placeholders_;
  // The text with its placeholders as markers: the input or placeholders_.
  std::string_view working_;
  // The key rows are learned under: the working text or keyText_.
  std::string keyText_;
  std::string_view key_;
  // What the lookups compare: the working text or comparedText_.
  std::string comparedText_;
  std::string_view compared_;
  // What the system error log shows as the text looked up.
  std::string_view logText_;
  bool learned_ = false;
  bool errorPending_ = false;
};

// Whether `text` holds an ASCII digit: whether it is a number depends on the
// locale's separators, so only a text without one has an answer that the
// index alone decides.
bool HoldsDigit(std::string_view text) {
  return std::any_of(text.begin(), text.end(), [](char ch) { return ch >= '0' && ch <= '9'; });
}

// The call nearly every text shown makes: default options, logging off, a
// text holding no placeholder, apostrophe or doubled ampersand, found in a row that
// fits it (the first one found) with a translation that Translate hands back
// as it is. That answer is what TranslateCall gives for it, made
// without its bookkeeping; for any other call the answer is nullopt and
// TranslateCall runs from the start (nothing here changes anything). Such
// an answer for a text without digits is kept under the table and its
// index's version, and the same text asked again while that index is
// unchanged is answered from there.
std::optional<std::string> TranslateKnownPlainText(LanguageSession& session, const std::string& text) {
  if (text.empty() || session.Tracer().LoggingOn) return std::nullopt;
  const std::shared_ptr<clsLanguage>& table = session.GlobalLanguage();
  clsLanguage* language = table.get();
  if (!language || !language->Indexed()) return std::nullopt;
  const ado::Recordset* rs = language->rs().get();
  if (!rs || !rs->IsOpen()) return std::nullopt;
  const TranslationIndex& index = language->Index();
  TranslationMemo& memo = session.Memo();
  if (const std::string* kept = memo.Find(table, index.Version(), text)) return *kept;
  // A single "&" (an accelerator) leaves the text as it is looked up; "&&"
  // does not.
  if (HoldsAnyOf<'{', '\'', '&'>(text) && (HoldsAnyOf<'{', '\'', '\''>(text) || Contains(text, "&&"))) {
    return std::nullopt;
  }
  double number = 0;
  if (vb::ParseNumber(text, number)) return std::nullopt;
  const Rows rows = index.DefaultRows(text);
  if (rows.empty()) return std::nullopt;
  const Id id = rows.front();
  const TranslationIndex::Row& entry = index.At(id);
  // The row fits as TranslateCall's Choose and Fits decide for the first row
  // found (no message is pumped before it).
  if (!entry.defaultText.IsString()) return std::nullopt;
  if (const std::string_view candidate = entry.defaultText.AsString(); candidate != text) {
    const long length = vb::Len(candidate);
    if (length != vb::Len(TrimmedSpaces(text)) && length != vb::Len(text)) return std::nullopt;
  }
  if (!entry.nativeText.IsString() || entry.nativeText.AsString().empty() || !index.NativeTextIsPlain(id)) {
    return std::nullopt;
  }
  std::string answer(entry.nativeText.AsString());
  if (!HoldsDigit(text)) memo.Keep(table, index.Version(), text, answer);
  return answer;
}

}  // namespace

PlaceholderText ExtractPlaceholders(std::string_view text) {
  PlaceholderText out;
  out.workingText = std::string(text);
  std::string& working = out.workingText;
  std::size_t from = 0;
  for (;;) {
    std::size_t open = working.find('{', from);
    if (open == std::string::npos) break;
    std::size_t close = working.find('}', open + 1);
    if (close == std::string::npos) break;
    out.contents.push_back(working.substr(open + 1, close - open - 1));
    working.replace(open, close - open + 1, kPlaceholderMarker);
    from = open + std::string_view(kPlaceholderMarker).size();
  }
  return out;
}

std::string LookupKey(std::string_view workingText) {
  if (!Contains(workingText, "'") && !Contains(workingText, "&&")) return std::string(workingText);
  return vb::Replace(vb::Replace(workingText, "'", "''"), "&&", "&");
}

std::string Translate(LanguageSession& language, const std::string& sText, bool bFromNative, bool bAddNativeKey,
                      const std::string& sTranslation, bool bKeepText) {
  modQVL::TraceExecution(language.Tracer(), kLanguageModule, kProcedure, modQVL::kInitialize);
  std::optional<std::string> known;
  if (!bFromNative && !bAddNativeKey && sTranslation.empty() && !bKeepText) known = TranslateKnownPlainText(language, sText);
  std::string result = known ? std::move(*known)
                             : TranslateCall(language, sText, bFromNative, bAddNativeKey, sTranslation, bKeepText).Run();
  modQVL::TraceExecution(language.Tracer(), kLanguageModule, kProcedure, modQVL::kTerminate);
  return result;
}

std::string SessionTranslator::Translate(const std::string& text) { return modLanguage::Translate(language_, text); }

}  // namespace qv::modLanguage
