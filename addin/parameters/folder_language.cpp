/*
 * Decides which language a folder set loads in and keeps the user's choice per folder set in a
 * table file. CheckFolderLanguage gathers the folder set's default, the stored row and the
 * session's current language, then switches silently, asks, or leaves things alone. Rows are keyed
 * by the user's address and the root folder's id. Calls to the neighbours run in Try with a
 * fallback value set beforehand, so a failure does not stop the steps after it.
 */
#include "addin/parameters/folder_language.h"

#include "addin/parameters/folder_language_table.h"
#include "addin/parameters/frm_select_language.h"
#include "platform/ado/constants.h"
#include "platform/ado/fields.h"
#include "platform/automation/try.h"
#include "platform/automation/undo_on_throw.h"
#include "platform/automation/vbruntime.h"
#include "platform/windows/message_box.h"
#include "platform/windows/settings.h"

namespace qv::modLanguage {

namespace {

constexpr const char* kSettingsApplication = "Quorvel";
constexpr const char* kStartupSettings = "Startup";
// PR_PARENT_ENTRYID as the decimal tag item field access reads: the root
// marker's folder, the root folder of the set.
constexpr const char* kParentEntryIdTag = "235471106";
// The root marker's named property with the folder set's default language.
constexpr const char* kDefaultLanguageProperty = "Language";


// A field read as a VB text variable would receive it; Null and Empty are
// the empty text.
std::string FolderLanguageText(const Variant& value) {
  if (value.IsNull() || value.IsEmpty()) return {};
  return value.ToString();
}

std::string QuestionText(const std::string& rootName, const std::string& defaultLanguage, const std::string& current,
                         const std::string& stored) {
  return "You are connecting to folder [{" + rootName + "}] whose default Language is [{" + defaultLanguage +
         "}]. Your current Language Setting is [" + current + "]. Your previous Language Setting for this folder was [{" +
         stored + "}]. Load this set of folders using your Previous Language Setting of [{" + stored + "}]?" +
         "\r\n\r\n" +
         "Clicking No allows you to select a different Language File. Clicking Cancel will switch to the default "
         "Language Settings for the folder.";
}

}  // namespace

FolderLanguage::FolderLanguage(LanguageSession& language, runtime::MessageBoxes& boxes,
                               runtime::Translator& translator, runtime::StatusWindow& status,
                               runtime::SessionObjects& objects,
                               const parameters::FolderLanguageNeighbours& neighbours, modQVL::ExecutionLog& tracer)
    : language_(language),
      boxes_(boxes),
      translator_(translator),
      status_(status),
      objects_(objects),
      neighbours_(neighbours),
      tracer_(tracer) {}

FolderLanguage::~FolderLanguage() {
  if (chooser_) Try([this] { chooser_->Unload(); });
}

bool FolderLanguage::PromptLanguageOn() {
  return Holds([] {
    return vb::LCase(win::CurrentSettings().GetSetting(kSettingsApplication, kStartupSettings, kPromptLanguageKey,
                                                       "yes")) == "yes";
  });
}

std::string FolderLanguage::CheckFolderLanguageOnOpen(const Variant& rootMarker) {
  if (!PromptLanguageOn()) return {};
  return CheckFolderLanguage(rootMarker);
}

Variant FolderLanguage::RootMarkerOrFind(const Variant& rootMarker, bool& failed) {
  if (!rootMarker.IsNothing() && !rootMarker.IsEmpty() && !rootMarker.IsMissing()) return rootMarker;
  Variant found = Variant::Nothing();
  // An error sets failed. A search that finds no marker returns Nothing with failed unchanged, and
  // the field reads that follow are then made on Nothing.
  if (!Try([&] { found = neighbours_.rootMarker.FindRootMarker(); })) failed = true;
  return found;
}

std::string FolderLanguage::FolderIdOf(const Variant& marker, bool& failed) {
  std::string folderId;
  if (!Try([&] { folderId = FolderLanguageText(neighbours_.rootMarker.FieldOf(marker, kParentEntryIdTag)); })) {
    failed = true;
  }
  return folderId;
}

std::string FolderLanguage::UserAddress(bool& failed) {
  std::string address;
  if (!Try([&] { address = neighbours_.user.UserSMTPAddress(); })) failed = true;
  return address;
}

bool FolderLanguage::SwitchTo(const std::string& language) {
  bool switched = false;
  Try([&] { switched = language_.SwitchLanguage(boxes_, language); });
  return switched;
}

std::string FolderLanguage::CheckFolderLanguage(const Variant& rootMarker) {
  bool failed = false;
  const Variant marker = RootMarkerOrFind(rootMarker, failed);
  const std::string folderId = FolderIdOf(marker, failed);
  std::string defaultLanguage;
  if (!Try([&] { defaultLanguage = FolderLanguageText(neighbours_.rootMarker.FieldOf(marker, kDefaultLanguageProperty)); })) {
    failed = true;
  }
  // A failure above drops the default in favour of the current language, even when the default
  // itself was read, so the default then gives no reason to ask.
  if (failed || defaultLanguage.empty()) defaultLanguage = language_.CurrentLanguage();

  // Failing to read the address leaves the default alone; the row is then looked up under an empty
  // address.
  bool ignored = false;
  const std::string address = UserAddress(ignored);
  auto table = OpenFolderLanguageTable();

  std::string stored;
  bool prompt = false;
  bool newRow = false;
  // An outcome other than True counts as a first check. SaveNewRow looks again before it adds a
  // row.
  if (Test([&] { return FindFolderLanguageRow(*table, address, folderId); }) == Tri::True) {
    // Two separate Trys: an unreadable language still lets Prompt be read, and Prompt stays false
    // when it is Null.
    Try([&] { stored = FolderLanguageText(table->Field(Variant(kChosenLanguageField)).Value()); });
    Try([&] {
      const Variant value = table->Field(Variant(kPromptField)).Value();
      prompt = !value.IsNull() && value.ToBool();
    });
  } else {
    newRow = true;
  }
  // The row a first check adds holds the language current before any
  // question is answered.
  const std::string newRowLanguage = language_.CurrentLanguage();
  // On a first check stored thus equals the current language, so the question depends on the
  // default alone: with current "English" and default "Deutsch" it is asked, with both "English"
  // it is not.
  if (stored.empty()) stored = language_.CurrentLanguage();

  // With Prompt False the stored language wins without a question, whatever the folder set's
  // default is.
  if (!prompt && !newRow) {
    if (language_.CurrentLanguage() != stored) SwitchTo(stored);
  } else if (language_.CurrentLanguage() != stored ||
             (!defaultLanguage.empty() && language_.CurrentLanguage() != defaultLanguage)) {
    std::string rootName;
    Try([&] { rootName = neighbours_.rootMarker.RootFolderName(); });
    std::string title = runtime::kProductTitle;
    std::int32_t answer = 0;
    Try([&] {
      answer = boxes_.Show(QuestionText(rootName, defaultLanguage, language_.CurrentLanguage(), stored),
                           kFolderLanguageQuestionStyle, title);
    });
    if (answer == win::answer::Yes) {
      if (language_.CurrentLanguage() != stored) SwitchTo(stored);
    } else if (answer == win::answer::Cancel) {
      SwitchTo(defaultLanguage);
    } else if (answer == win::answer::No) {
      // The status window is hidden while the modal chooser waits. ShowLanguageChooser swallows
      // its errors, so the window is shown again even after a failure.
      Try([&] { status_.Hide(); });
      ShowLanguageChooser();
      Try([&] { status_.ShowModeless(); });
    }
    // No box could be shown (0): nothing is switched.
  }

  if (newRow) stored = SaveNewRow(address, folderId, newRowLanguage);
  return stored;
}

std::string FolderLanguage::SaveNewRow(const std::string& address, const std::string& folderId,
                                       const std::string& language) {
  // The file is read again: the chooser, opened from the question, may have
  // stored the user's choice meanwhile, and other users' rows may have come.
  auto table = OpenFolderLanguageTable();
  if (Test([&] { return FindFolderLanguageRow(*table, address, folderId); }) == Tri::True) {
    // An empty language in the row found falls back to the one passed in; the row itself is left
    // as it is.
    std::string chosen = language;
    Try([&] {
      std::string held = FolderLanguageText(table->Field(Variant(kChosenLanguageField)).Value());
      if (!held.empty()) chosen = held;
    });
    return chosen;
  }
  // The lookup left its filter on the table; it is cleared so that the row is added to the whole
  // set.
  Try([&] { table->SetFilter(Variant("")); });
  // Prompt is stored as False, so a later check that finds this row switches silently to its
  // language. The file is written only when the row went in.
  if (Try([&] { AddFolderLanguageRow(*table, address, folderId, language, false); })) {
    Try([&] { SaveFolderLanguageTable(*table); });
  }
  return language;
}

std::string FolderLanguage::SaveFolderLanguage(const Variant& rootMarker, bool prompt) {
  bool failed = false;
  const Variant marker = RootMarkerOrFind(rootMarker, failed);
  auto table = OpenFolderLanguageTable();
  const std::string folderId = FolderIdOf(marker, failed);
  const std::string address = UserAddress(failed);
  const std::string language = language_.CurrentLanguage();

  bool stored = false;
  if (Test([&] { return FindFolderLanguageRow(*table, address, folderId); }) == Tri::True) {
    stored = Try([&] {
      ado::Recordset& rs = *table;
      // If setting a field or Update fails, the half-made edit is dropped before the error reaches
      // the outer Try; CancelUpdate runs only while an edit is pending.
      UndoOnThrow cancel([&] {
        Try([&] {
          if (rs.EditMode() != ado::adEditNone) rs.CancelUpdate();
        });
      });
      rs.Field(Variant(kChosenLanguageField)).SetValue(Variant(language));
      rs.Field(Variant(kPromptField)).SetValue(Variant(prompt));
      rs.Update();
    });
  } else {
    Try([&] { table->SetFilter(Variant("")); });
    stored = Try([&] { AddFolderLanguageRow(*table, address, folderId, language, prompt); });
  }
  if (stored) Try([&] { SaveFolderLanguageTable(*table); });
  return {};
}

std::shared_ptr<frmSelectLanguage> FolderLanguage::Chooser() {
  // The chooser is given this object by reference; the destructor unloads it, since a caller's
  // shared_ptr can keep the chooser alive longer.
  if (!chooser_) chooser_ = std::make_shared<frmSelectLanguage>(*this);
  return chooser_;
}

void FolderLanguage::ShowLanguageChooser() {
  // Being modal, Show returns after the chooser has closed, so a choice it stored is already in
  // the file when SaveNewRow reads it.
  Try([&] { Chooser()->Show(true); });
}

}  // namespace qv::modLanguage
