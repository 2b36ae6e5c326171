#pragma once
// Each user's language per folder set: the check made when a folder set
// opens (switch silently to the user's stored choice, or ask which language
// to load), the store of the choice in "FolderLanguages.xml", and the
// language chooser frmSelectLanguage ("Language Settings"), which switches
// the session's language and builds the Outlook Bar group and the first
// explorer's toolbar again in it.
//
// No error leaves these procedures: a failing step is passed over and the
// next one runs.
#include <memory>
#include <string>

#include "addin/parameters/folder_language_neighbours.h"
#include "addin/parameters/language_session.h"
#include "addin/runtime/execution_log.h"
#include "addin/runtime/message_boxes.h"
#include "addin/runtime/session_objects.h"
#include "addin/runtime/status_window.h"
#include "addin/runtime/translator.h"
#include "platform/automation/variant.h"
#include "platform/windows/message_box.h"

namespace qv::modLanguage {

class frmSelectLanguage;

// The per-user setting that turns the check on: "PromptLanguage" of section
// "Startup" (default "yes"); the add-in reads it and never writes it.
inline constexpr const char* kPromptLanguageKey = "PromptLanguage";
// The message-box style of the question: Yes, No, Cancel with the warning
// icon.
inline constexpr std::int32_t kFolderLanguageQuestionStyle = win::mb::YesNoCancel | win::mb::Exclamation;

class FolderLanguage {
 public:
  FolderLanguage(LanguageSession& language, runtime::MessageBoxes& boxes, runtime::Translator& translator,
                 runtime::StatusWindow& status, runtime::SessionObjects& objects,
                 const parameters::FolderLanguageNeighbours& neighbours, modQVL::ExecutionLog& tracer);
  ~FolderLanguage();
  FolderLanguage(const FolderLanguage&) = delete;
  FolderLanguage& operator=(const FolderLanguage&) = delete;

  // Whether the check runs: "PromptLanguage" reads "yes" in any case.
  static bool PromptLanguageOn();

  // What the folder loading calls when a folder set opens: the check, only
  // while PromptLanguageOn(); "" when it does not run.
  std::string CheckFolderLanguageOnOpen(const Variant& rootMarker);

  // Compares the folder set's default language (the root marker's named
  // property "Language"), the user's stored choice and CurrentLanguage:
  // switches silently to the stored choice, or asks (Yes: the stored one;
  // No: the chooser; Cancel: the folder set's default). A first check adds
  // the user's row with the language current before the question; a choice
  // the chooser stored meanwhile is kept. Returns the language stored for
  // the user and the folder set. With Nothing the root marker is looked for.
  std::string CheckFolderLanguage(const Variant& rootMarker);

  // Stores CurrentLanguage as the user's choice for the folder set, with
  // Prompt `prompt`. With Nothing the root marker is looked for. Returns "".
  std::string SaveFolderLanguage(const Variant& rootMarker, bool prompt);

  // Shows the language chooser modally.
  void ShowLanguageChooser();
  // The chooser's one instance, made on first use.
  std::shared_ptr<frmSelectLanguage> Chooser();

  // Sets CurrentLanguage and replaces the tables (the language change of
  // LanguageSession); false when the name was refused.
  bool SwitchTo(const std::string& language);

  LanguageSession& Language() { return language_; }
  runtime::Translator& Translator() { return translator_; }
  runtime::SessionObjects& Objects() { return objects_; }
  const parameters::FolderLanguageNeighbours& Neighbours() const { return neighbours_; }
  modQVL::ExecutionLog& Tracer() { return tracer_; }

 private:
  Variant RootMarkerOrFind(const Variant& rootMarker, bool& failed);
  std::string FolderIdOf(const Variant& marker, bool& failed);
  std::string UserAddress(bool& failed);
  // Writes the check's new row unless the file holds a row for the user and
  // folder set by now; returns the language that row holds.
  std::string SaveNewRow(const std::string& address, const std::string& folderId, const std::string& language);

  LanguageSession& language_;
  runtime::MessageBoxes& boxes_;
  runtime::Translator& translator_;
  runtime::StatusWindow& status_;
  runtime::SessionObjects& objects_;
  parameters::FolderLanguageNeighbours neighbours_;
  modQVL::ExecutionLog& tracer_;
  std::shared_ptr<frmSelectLanguage> chooser_;
};

}  // namespace qv::modLanguage
