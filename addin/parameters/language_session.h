#pragma once
// The session's language: `CurrentLanguage`, the one global clsLanguage
// instance, and the user's locale the first instance takes the language
// from. The add-in's session owns one and hands it to whatever translates or
// reads the language; a test builds its own.
#include <memory>
#include <string>
#include <string_view>

#include "addin/parameters/locale_text.h"
#include "addin/parameters/translation_memo.h"
#include "addin/runtime/execution_log.h"
#include "addin/runtime/message_boxes.h"

namespace qv {
class clsLanguage;
}

namespace qv::modLanguage {

class LanguageSession {
 public:
  // The locale is read, not copied: a change to it is seen by the next
  // instance made; one that would be gone before the session is refused.
  // Translation traces in the session's log.
  LanguageSession(const UserLocale& locale, modQVL::ExecutionLog& tracer) : locale_(locale), tracer_(tracer) {}
  LanguageSession(UserLocale&&, modQVL::ExecutionLog&) = delete;
  LanguageSession(const LanguageSession&) = delete;
  LanguageSession& operator=(const LanguageSession&) = delete;

  const UserLocale& Locale() const { return locale_; }
  modQVL::ExecutionLog& Tracer() const { return tracer_; }

  // The language of the user interface, in its own name ("English",
  // "français"); names the language's table file. Empty until the first
  // clsLanguage takes it from the user's locale.
  const std::string& CurrentLanguage() const { return current_; }
  // Sets the language without replacing the tables. Raises 52 with the
  // refusal text for a name that is not plain (table_files.h), changing
  // nothing.
  void SetCurrentLanguage(std::string_view language);

  // The global instance; null before the start-up creates it and after the
  // session ends. The session's own pointer: it shows whichever instance is
  // global at the moment; a copy keeps one instance alive.
  const std::shared_ptr<clsLanguage>& GlobalLanguage() const { return language_; }
  // Start-up: creates the global instance (the start-up does so right after
  // the program folder is known, before any text is shown).
  void CreateGlobalLanguage();
  // The start-up's call: creates the global instance unless there is one. A
  // start retried in a later window (after a missing component) keeps the
  // table it made, and the texts its user's file learnt since.
  void EnsureGlobalLanguage();
  // A change of language: sets CurrentLanguage, releases the global instance
  // and creates a new one, which rebuilds the user's file from the new
  // language's file; the texts the user's file had learnt (rows the previous
  // language's file lacks) are added back to it (learnt_texts.h). A name that is not plain is refused with a message
  // (OK, exclamation, through the product's box) and nothing changes;
  // returns false then.
  bool SwitchLanguage(runtime::MessageBoxes& boxes, std::string_view language);
  // The end of the session and the close of the default explorer: the
  // working table is saved (filter cleared) to the language file when that
  // file does not exist yet - an existing language file is left as it is,
  // the learned texts stay in the user's file - and the global instance
  // released. Failures are ignored.
  void SaveAndReleaseGlobalLanguage();

  // The answers Translate keeps for the texts it is asked again.
  TranslationMemo& Memo() { return memo_; }

 private:
  const UserLocale& locale_;
  modQVL::ExecutionLog& tracer_;
  std::string current_;
  std::shared_ptr<clsLanguage> language_;
  TranslationMemo memo_;
};

}  // namespace qv::modLanguage
