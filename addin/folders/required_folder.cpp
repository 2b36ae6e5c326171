/*
 * Answers whether a caller may go on when a folder of an alias is wanted, and can turn a folder
 * the user picks into that one. Require looks the alias up, asks the question that fits the
 * workstation and hands a Yes to SetUp. SetUp takes a folder from ChooseFolder, saves a
 * folder-location message in it, registers a class, restores the defaults, adds the key fields and
 * lets ApplyFormTemplate refresh folder and class. Its success rests on a final lookup by folder,
 * so the class must be registered by then. An error raised on that path becomes False in Require.
 */
#include "addin/folders/required_folder.h"

#include "addin/runtime/message_pump.h"
#include "addin/runtime/show_message.h"
#include "addin/stores/personal_store.h"
#include "addin/stores/session_reads.h"
#include "platform/automation/object.h"
#include "platform/automation/try.h"
#include "platform/automation/vbruntime.h"
#include "platform/windows/message_box.h"

namespace qv::folders {

namespace {

constexpr std::int32_t kRequiredAbortIgnore = win::mb::YesNo | win::mb::Critical;
constexpr std::int32_t kRequiredYesNoCancel = win::mb::YesNoCancel | win::mb::Critical;
constexpr std::int32_t kRequiredRemoveQuestion = win::mb::YesNo | win::mb::Exclamation;
constexpr std::int32_t kRequiredTextField = 1;
constexpr std::int32_t kRequiredClassTag = 0x001A001E;

// An unreadable name gives an empty string, so the text that mentions the folder can still be
// shown.
std::string RequiredFolderName(const Variant& folder) {
  return ValueOr([&] { return GetMember(folder, "Name").ToString(); }, std::string());
}

}  // namespace

// The restore works on a second pointer that it can replace; when that comes back null, the class
// given is kept, so a class that was not null never comes out as null.
FolderClassPtr ClassDefaultsForRequiredFolder::RestoreFolderDefaults(const FolderClassPtr& cls) {
  if (!cls) return cls;
  FolderClassPtr restored = cls;
  defaults_.RestoreFolderDefaults(true, &restored);
  return restored ? restored : cls;
}

void RequiredFolder::Pump() { modQVL::DoEvents(n_.model.Services().tracer); }

bool RequiredFolder::Require(const std::string& alias, const std::string& messageClass) {
  // A lookup that raises counts as a missing folder, so the user is asked and the caller sees no
  // error.
  if (ValueOr([&] { return n_.model.Directory().GetFolderByAlias(alias); }, Variant::Nothing()).HoldsObject())
    return true;
  // Without the property-page component, or when asking for it raises, no set-up is offered: the
  // user can only stop or go on.
  if (!ValueOr([&] { return n_.workstation.PropertyPageFound(); }, false)) {
    // The first button stops, the second goes on.
    const std::int32_t answer = n_.boxes.ShowMessage(
        "The required folder {" + alias +
            "} cannot be found! Quorvel will not function correctly without this folder.",
        kRequiredAbortIgnore, {n_.translator.Translate("&Abort"), n_.translator.Translate("&Ignore")});
    // The captions stand for Yes and No in that order, so Ignore comes back as No and gives True;
    // Abort, or the 0 of a box that could not be shown, gives False.
    return answer == win::answer::No;
  }
  const std::int32_t answer = n_.boxes.ShowMessage(
      "The required folder {" + alias +
          "} cannot be found! Quorvel will not be able to function correctly without this folder. Do you wish to "
          "locate and add the required folder to the Quorvel folder set now?",
      kRequiredYesNoCancel);
  // Cancel means going on without the folder; No, like the 0 of a box that could not be shown,
  // stops the caller through the next line.
  if (answer == win::answer::Cancel) return true;
  if (answer != win::answer::Yes) return false;

  bool result = false;
  // An error on the way is a failed set-up: the caller must not go on as if
  // the folder were there.
  if (!Try([&] { result = SetUp(alias, messageClass); })) {
    n_.boxes.ShowMessage(
        "Quorvel was unable to setup the required folder {" + alias + "}. Please contact your system administrator.",
        win::mb::Exclamation);
    return false;
  }
  return result;
}

Variant RequiredFolder::ChooseFolder(const std::string& alias, const std::string& messageClass) {
  for (;;) {
    // The status window stays hidden while the picker and the message class question are open, and
    // comes back once a folder has passed that check or the picker was closed.
    if (n_.status.Loaded()) n_.status.Hide();
    Variant folder = CallMember(stores::NameSpaceOf(n_.objects), "PickFolder");
    const bool picked = folder.HoldsObject();
    const std::string chosenAlias = picked ? n_.model.ByFolder().GetAliasByFolder(folder) : std::string();
    // The class is compared only for a folder without an alias; one that already has an alias is
    // refused further down whatever its class, so its removal is not offered here.
    if (picked && !messageClass.empty() && chosenAlias.empty()) {
      const std::string folderClass = GetMember(folder, "DefaultMessageClass").ToString();
      if (vb::LCase(folderClass) != vb::LCase(messageClass)) {
        if (n_.boxes.ShowMessage("The folder alias " + alias + " requires a message class of " + messageClass +
                                     ". The folder chosen has a message class of " + folderClass +
                                     ". This folder should be removed and recreated with the correct message "
                                     "class! Remove this folder now?",
                                 kRequiredRemoveQuestion) == win::answer::Yes) {
          CallMember(folder, "Delete");
        }
        // Whether or not the folder was removed, it is not accepted, and the picker opens again.
        continue;
      }
    }
    if (n_.status.Loaded()) n_.status.ShowModeless();
    if (!picked) return Variant::Nothing();
    if (!chosenAlias.empty()) {
      n_.boxes.ShowMessage("The folder " + RequiredFolderName(folder) +
                               " has already been setup as an Quorvel Folder! Please select a different folder.",
                           win::mb::Exclamation);
      continue;
    }
    return folder;
  }
}

bool RequiredFolder::SetUp(const std::string& alias, const std::string& messageClass) {
  Variant folder = ChooseFolder(alias, messageClass);
  // Closing the picker is a choice to go on without the folder, hence True and no failure message.
  if (!folder.HoldsObject()) return true;

  // The folder-location message, without definition fields: the restore of
  // the saved defaults writes them.
  bool save = false;
  Variant wrapper = n_.identity.SafeItem(folder, save);
  Variant message = CallMember(GetMember(wrapper, "HiddenItems"), "Add");
  LetMember(message, "Subject", Variant(alias));
  Args classTag{Variant::Long(kRequiredClassTag)};
  Target(message).Let("Fields", classTag, Variant(stores::kFolderLocationClass));
  CallMember(message, "Save");
  // Reads the message back by its subject, the alias; nothing is registered unless the saved
  // message can be found in the folder.
  const bool found = CallMember(GetMember(wrapper, "HiddenItems"), "Item", {Variant(alias)}).HoldsObject();

  if (found) {
    FolderClassPtr cls = n_.model.NewFolderClass();
    cls->SetFolderAlias(alias);
    cls->SetFolder(folder);
    cls->SetFolderID(GetMember(folder, "EntryID").ToString());
    n_.model.Folders().add(cls, alias);
    // The restore can hand back another class than the one just registered, so the later steps go
    // on with its result.
    cls = n_.defaults.RestoreFolderDefaults(cls);
    n_.forms.AddFieldToFolder(folder, kRequiredSearchKeyField, kRequiredTextField);
    n_.forms.AddFieldToFolder(folder, kRequiredLinksField, kRequiredTextField);
    ApplyFormTemplate(alias, folder, cls);
  }

  // Asks the set itself, with the folder as ApplyFormTemplate left it; the alias must match
  // exactly, letter case included.
  if (!found || n_.model.ByFolder().GetAliasByFolder(folder) != alias) {
    n_.boxes.ShowMessage(
        "Quorvel was unable to setup the required folder {" + alias + "}. Please contact your system administrator.",
        win::mb::Exclamation);
    return false;
  }
  return true;
}

// Folder and class are passed by reference because reconciling and the second restore can each
// give another object to go on with. Without a "Forms" folder or a template post (subject
// "Contacts.oft" for the alias "Contacts") both stay as they are, and the set-up still counts.
void RequiredFolder::ApplyFormTemplate(const std::string& alias, Variant& folder, FolderClassPtr& cls) {
  Variant forms = n_.model.Directory().GetFolderByAlias(kRequiredFormsAlias);
  if (!forms.HoldsObject()) return;
  // The Items collection finds a template post by its subject; none is no error.
  Variant templateItem = ValueOr(
      [&] { return CallMember(GetMember(forms, "Items"), "Item", {Variant(alias + ".oft")}); }, Variant::Nothing());
  if (!templateItem.HoldsObject()) return;

  n_.forms.PublishFormToFolder(templateItem);
  n_.status.ShowModeless();
  modLanguage::SetStatusText(n_.status, n_.translator,
                             "Applying folder defaults to folder {" + RequiredFolderName(folder) + "}...");
  Pump();
  folder = n_.forms.ReconcileFolderFields(folder);
  cls = n_.defaults.RestoreFolderDefaults(cls);
  if (!HasMember(folder, "Views")) return;
  for (const Variant& view : GetMember(folder, "Views").AsObject()->Enumerate()) {
    // Only the first view of type 0, a table view, matters: it is applied unless the current view
    // already has its name, and the loop ends there either way.
    if (GetMember(view, "ViewType").ToLong() != 0) continue;
    if (GetMember(view, "Name").ToString() != GetMember(GetMember(folder, "CurrentView"), "Name").ToString())
      CallMember(view, "Apply");
    break;
  }
}

}  // namespace qv::folders
