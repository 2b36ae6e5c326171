#pragma once
// Renaming the folders of the folder set into the session's language: each
// client folder of the root's store gets the translation of its name, and
// an association folder ("Companies to Contacts") the translations of its
// two parts joined by the language's word for "to". Only the client
// folders' names change; aliases, classes and folder-location messages stay.
#include <string>
#include <string_view>

#include "addin/folders/folder_model.h"
#include "addin/runtime/message_boxes.h"
#include "addin/runtime/session_objects.h"
#include "addin/runtime/status_window.h"
#include "addin/runtime/translator.h"
#include "addin/stores/status_cancel.h"

namespace qv::folders {

// The session's language, as ClientObject.Language gives it ("English",
// "français", "deutsch" ...).
class SessionLanguageName {
 public:
  virtual ~SessionLanguageName() = default;
  virtual std::string LanguageName() = 0;
};

// What the renaming reaches; the session (or a test) keeps them alive.
struct LanguageFoldersNeighbours {
  // The folder set, and its directory (the class of "Users").
  FolderModel& model;
  // clsGeneral's root folder (its StoreID).
  runtime::SessionObjects& objects;
  runtime::MessageBoxes& boxes;
  runtime::Translator& translator;
  runtime::StatusWindow& status;
  // The status window's cancel flag.
  stores::StatusCancel& cancel;
  SessionLanguageName& language;
};

// The word for "to" of a language the translation tables do not give it
// for, looked up by the language's name in lower case; empty when the
// table has none. The names are the languages' own, in UTF-8: "italiano",
// "français", "deutsch", "čeština", "nederlands".
std::string FixedConnectingWord(std::string_view languageNameLowerCase);

class LanguageFolders {
 public:
  explicit LanguageFolders(LanguageFoldersNeighbours& neighbours) : n_(neighbours) {}

  // Renames the folders (see above). Nothing happens for the language
  // "English", a language without a word for "to", or a set without the
  // class "Users"; with `prompt`, only when the "Users" folder still bears
  // its English name and the user agrees. A folder that cannot be renamed
  // is reported and the others go on; the status window's Cancel ends the
  // walk after the folder in hand. True when at least one folder was
  // renamed and none failed; False otherwise (also when nothing needed a
  // new name). Raises nothing.
  bool RenameLanguageFolders(bool prompt = true);

  // The language's word for "to": the translation of " to " (or of "to"),
  // else the fixed table's; trimmed.
  std::string ConnectingWord();

 private:
  void Pump();
  std::string NewFolderName(const FolderClassPtr& cls, const std::string& name, const std::string& word);

  LanguageFoldersNeighbours& n_;
};

}  // namespace qv::folders
