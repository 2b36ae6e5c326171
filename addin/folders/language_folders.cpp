/*
 * Renames the folders of the current folder set into the user's language. RenameLanguageFolders
 * first settles the connecting word, the local form of "to", and stops if there is none; then it
 * goes through the folder classes, asks NewFolderName for each name and writes those that differ.
 * Names come from the translator as a whole or, for folders that link two kinds of items, are put
 * together from translated parts. The status window shows progress, and the user can cancel
 * between folders.
 */
#include "addin/folders/language_folders.h"

#include <array>
#include <utility>

#include "addin/runtime/message_pump.h"
#include "addin/stores/session_reads.h"
#include "platform/automation/object.h"
#include "platform/automation/try.h"
#include "platform/automation/vbruntime.h"
#include "platform/windows/message_box.h"

namespace qv::folders {

namespace {

// The second button, No, is the default, so pressing Enter leaves the folder names alone.
constexpr std::int32_t kRenameQuestion = win::mb::YesNo | win::mb::Question | win::mb::DefaultButton2;
// The blanks belong to the search text: without them the "to" inside "Customers" would split the
// name.
constexpr const char* kRenameTo = " to ";

// The languages' own names, lower case, UTF-8.
constexpr std::array<std::pair<std::string_view, std::string_view>, 5> kConnectingWords{{
    {"italiano", "\xC3\xA8"},                // è
    {"fran\xC3\xA7" "ais", "\xC3\xA0"},      // français: à
    {"deutsch", "zu"},
    {"\xC4\x8D" "e\xC5\xA1tina", "a\xC5\xBE k"},  // čeština: až k
    {"nederlands", "aan"},
}};

std::string FolderNameOf(const Variant& folder) {
  return ValueOr([&] { return GetMember(folder, "Name").ToString(); }, std::string());
}

}  // namespace

// Expects the name in lower case, as the table has it; a language not listed gives an empty text.
std::string FixedConnectingWord(std::string_view languageNameLowerCase) {
  for (const auto& [name, word] : kConnectingWords) {
    if (name == languageNameLowerCase) return std::string(word);
  }
  return {};
}

void LanguageFolders::Pump() { modQVL::DoEvents(n_.model.Services().tracer); }

// Tries the translator with " to ", then with "to", and last the fixed table. If the translator
// hands both back unchanged and the language is "Deutsch", the result is "zu". A language missing
// from the table keeps "to", which the caller takes as a reason to stop.
std::string LanguageFolders::ConnectingWord() {
  std::string word = n_.translator.Translate(kRenameTo);
  if (word == kRenameTo) word = n_.translator.Translate("to");
  if (word.empty() || vb::LCase(vb::Trim(word)) == "to") {
    const std::string fixed = FixedConnectingWord(vb::LCase(n_.language.LanguageName()));
    if (!fixed.empty()) word = fixed;
  }
  return vb::Trim(word);
}

std::string LanguageFolders::NewFolderName(const FolderClassPtr& cls, const std::string& name,
                                           const std::string& word) {
  std::string newName = n_.translator.Translate(name);
  // A translation of the whole name wins. Only an untranslated name of a class with exactly two
  // associations is put together from its parts.
  if (newName != name || cls->Associations.size() != 2) return newName;
  const std::size_t at = name.find(kRenameTo);
  if (at == std::string::npos) return newName;
  std::string first = name.substr(0, at);
  std::string rest = name.substr(at + std::string_view(kRenameTo).size());
  // "A to B to C" splits in three; the second part is "B" alone.
  const std::size_t more = rest.find(kRenameTo);
  const std::string second = more == std::string::npos ? rest : rest.substr(0, more);
  // "Associations Companies" names the folder "Companies".
  if (const std::size_t space = first.find(' '); space != std::string::npos) first = first.substr(space + 1);
  // With the word "zu", "Associations Companies to Contacts" is cut at 22, `first` shrinks to
  // "Companies" and `second` is "Contacts"; the result is both translations with " zu " between
  // them.
  return n_.translator.Translate(first) + " " + word + " " + n_.translator.Translate(second);
}

// Returns true only when at least one folder was renamed and none failed. After a cancel the
// folders renamed so far keep their new names, and the result is judged by those.
bool LanguageFolders::RenameLanguageFolders(bool prompt) {
  const std::string word = ConnectingWord();
  const std::string language = n_.language.LanguageName();
  if (language == "English" || word.empty() || vb::LCase(word) == "to") return false;
  FolderClassPtr users = ValueOr([&] { return n_.model.Directory().GetFolderClassByAlias("Users"); }, nullptr);
  if (!users) return false;
  // The "Users" folder serves as the sign that the names are still English. With `prompt` set,
  // another name ends the call without a question; without `prompt` the sign is ignored.
  const bool usersInEnglish =
      vb::LCase(FolderNameOf(ValueOr([&] { return users->Folder(); }, Variant::Nothing()))) == "users";
  if (prompt) {
    if (!usersInEnglish) return false;
    std::string title = runtime::kProductTitle;
    const std::int32_t answer = n_.boxes.Show("Quorvel can translate your folder names based on your regional setting of " +
                                                  language + ". Rename your folders now?",
                                              kRenameQuestion, title);
    if (answer != win::answer::Yes) return false;
  }

  // Remembered so that a status window the caller had already open is not unloaded at the end.
  const bool wasLoaded = ValueOr([&] { return n_.status.Loaded(); }, false);
  const std::int32_t count = n_.model.Folders().Count();
  Try([&] {
    n_.status.SetProgress(0, count);
    n_.status.ShowModeless();
  });
  Pump();
  const std::string rootStore = ValueOr(
      [&] { return GetMember(stores::QuorvelFolderOf(n_.objects), "StoreID").ToString(); }, std::string());
  int renamed = 0;
  int failed = 0;
  for (std::int32_t i = 1; i <= count; ++i) {
    FolderClassPtr cls = n_.model.Folders().Item(i);
    Variant folder = cls ? ValueOr([&] { return cls->Folder(); }, Variant::Nothing()) : Variant::Nothing();
    // Only folders in the same store as the root folder are renamed. If the root's StoreID cannot
    // be read, `rootStore` is empty and matches no real ID.
    const bool inRootStore =
        folder.HoldsObject() && ValueOr([&] { return GetMember(folder, "StoreID").ToString() == rootStore; }, false);
    if (inRootStore) {
      const std::string name = FolderNameOf(folder);
      Try([&] { n_.status.SetStatusLine(n_.translator.Translate("Processing Folder {" + name + "}...")); });
      Pump();
      const std::string newName = NewFolderName(cls, name, word);
      if (newName != name) {
        Try([&] { LetMember(folder, "Name", Variant(newName)); });
        Pump();
        // The name is read back instead of trusting the assignment, whose error Try has swallowed;
        // this also catches a store that ignores the change without an error.
        if (FolderNameOf(folder) != newName) {
          ++failed;
          // The status window is hidden while the message box is up and shown again afterwards.
          Try([&] { n_.status.Hide(); });
          std::string title = runtime::kProductTitle;
          n_.boxes.Show("Unable to rename folder {" + FolderNameOf(folder) + "} to {" + newName + "}!",
                        win::mb::Exclamation, title);
          Try([&] { n_.status.ShowModeless(); });
          Pump();
        } else {
          ++renamed;
        }
      }
    }
    Try([&] { n_.status.SetProgress(i, count); });
    Pump();
    // Asked after the folder is finished, so a cancel does not break off a rename half-way; a
    // failing query counts as no cancel.
    if (ValueOr([&] { return n_.cancel.CancelRequested(); }, false)) break;
  }
  if (!wasLoaded) Try([&] { n_.status.Unload(); });
  return renamed > 0 && failed == 0;
}

}  // namespace qv::folders
