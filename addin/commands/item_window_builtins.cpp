/*
 * Runs an item window's built-in save, close and send buttons and tells the caller whether the
 * click ends here or goes on to the window guard. Run makes its tests in a fixed order: the e-mail
 * save, revise, the public-folder refusal, save and close, then send, so an earlier match shuts
 * out the later ones. Errors from the item are caught on the way, and those of a save or a send
 * decide whether the window may close. The result travels back in the click's cancelDefault, and
 * the owner's event manager gets its mode before each save, send or close made here.
 */
#include "addin/commands/item_window_builtins.h"

#include <algorithm>
#include <optional>

#include "addin/commands/command_bar_button.h"
#include "addin/runtime/addin_objects.h"
#include "platform/automation/error.h"
#include "platform/automation/try.h"
#include "platform/automation/vbruntime.h"
#include "platform/windows/message_box.h"

namespace qv::commands {

namespace {

constexpr std::int32_t kDefaultContacts = 10;
constexpr std::int32_t kDefaultOutbox = 4;
// Makes the inspector close without saving or asking; the callers have already called Save or Send
// on the item by then.
constexpr std::int32_t kCloseDiscard = 1;

using WrapperMember = runtime::WrapperMember;

// The owner's face when its class has the member, else nullptr (a class
// without the member is passed over, as a window of another kind is).
runtime::WrapperFace* OwnerWith(const Variant& owner, WrapperMember member) {
  auto* face = runtime::AsAddinObject<runtime::WrapperFace>(owner);
  return face && face->Answers(member) ? face : nullptr;
}

void SetEventManager(const Variant& owner, const char* mode) {
  // An error from the setter is dropped, so a mode that cannot be set does not stop the save or
  // send that follows.
  if (auto* face = OwnerWith(owner, WrapperMember::EventManager)) Try([&] { face->SetEventManager(mode); });
}

void SwitchAutoSaveOff(const Variant& owner) {
  if (auto* face = OwnerWith(owner, WrapperMember::AutoSave)) Try([&] { face->SetAutoSave(false); });
}

std::string OwnerAlias(const Variant& owner) {
  auto* face = OwnerWith(owner, WrapperMember::Alias);
  // An owner without an alias and an alias that cannot be read both give "", which the callers
  // take as no match.
  return face ? ValueOr([&] { return face->Alias(); }, std::string()) : std::string();
}

std::string Without(std::string text, char gone) {
  text.erase(std::remove(text.begin(), text.end(), gone), text.end());
  return text;
}

void CloseWindowDiscarding(const Variant& item) {
  Try([&] { CallMember(GetMember(item, "GetInspector"), "Close", {Variant::Long(kCloseDiscard)}); });
}

}  // namespace

std::string SaveFailedPrompt(const std::string& description) {
  return "Unable to save this item: {" + description + "} The window stays open so that your changes are not lost.";
}

std::string SendFailedPrompt(const std::string& description) {
  return "The message could not be sent: {" + description + "} It stays open so that nothing you wrote is lost.";
}

BuiltInOutcome ItemWindowBuiltIns::Run(ButtonClick& click) {
  const Variant owner = click.Owner();
  const std::string tag = click.Tag();
  const std::int32_t id = click.Id();

  // The e-mail window's own Save: the client saves the mail itself.
  if (vb::LCase(tag) == "canceldefault=false" && OwnerAlias(owner) == "E-Mail" &&
      OwnerWith(owner, WrapperMember::AutoSave)) {
    SwitchAutoSaveOff(owner);
    return BuiltInOutcome::kEnds;
  }
  // A button that is not built in passes only with this tag, in any case; every other one goes to
  // the window guard.
  const bool saveAndCloseTag = vb::UCase(tag) == "SAVE AND CLOSE";
  if (!saveAndCloseTag && !click.BuiltIn()) return BuiltInOutcome::kWindowGuard;

  if (id == kReviseContentsId && OwnerWith(owner, WrapperMember::EventManager)) {
    SetEventManager(owner, "Revise Contents");
    return BuiltInOutcome::kEnds;
  }
  // For a plain Save (id 3) this is normally the whole work: unless the folder is refused below or
  // its caption or tag reads as save and close, it goes on to the window guard.
  if (saveAndCloseTag || id == kSaveId) SwitchAutoSaveOff(owner);
  // Nothing stands for an owner that is no wrapper or whose item cannot be read; the folder test
  // then finds no id and refuses nothing.
  const Variant item =
      ValueOr([&] { return runtime::RequireAddinObject<runtime::WrapperFace>(owner).ClassItem(); }, Variant::Nothing());
  // Tested before the empty tag, so that a built-in button without a tag is refused as well.
  if (InPublicAppointmentsOrTasks(item)) {
    runtime::ShowMessage(n_.boxes, kPublicFolderPrompt, win::mb::OKOnly | win::mb::Exclamation);
    click.cancelDefault = true;
    return BuiltInOutcome::kEnds;
  }
  if (tag.empty()) return BuiltInOutcome::kWindowGuard;
  if (SaveAndCloseApplies(click, tag)) {
    SaveAndClose(click, owner, item);
    return BuiltInOutcome::kEnds;
  }
  if (std::find(std::begin(kSendIds), std::end(kSendIds), id) != std::end(kSendIds)) {
    Send(click, owner, item);
    return BuiltInOutcome::kEnds;
  }
  return BuiltInOutcome::kWindowGuard;
}

bool ItemWindowBuiltIns::InPublicAppointmentsOrTasks(const Variant& item) {
  // A folder that cannot be read is none of the two.
  const std::string folderId =
      ValueOr([&] { return GetMember(GetMember(item, "Parent"), "EntryID").ToString(); }, std::string());
  if (folderId.empty()) return false;
  for (const char* alias : {"Tasks", "Appointments"}) {
    const std::string aliasId =
        ValueOr([&] { return GetMember(n_.session.FolderByAlias(alias), "EntryID").ToString(); }, std::string());
    // The ids are compared as exact strings, and an alias whose folder is missing or unreadable is
    // passed over.
    if (!aliasId.empty() && aliasId == folderId) return true;
  }
  return false;
}

bool ItemWindowBuiltIns::SaveAndCloseApplies(const ButtonClick& click, const std::string& tag) {
  if (vb::LCase(tag) == "save and close" || click.Id() == kSaveAndCloseId) return true;
  constexpr char kGroupSeparator = 29;
  // The caption loses its "&" and separators and goes to upper case: "&Save and Close" becomes
  // "SAVE AND CLOSE", which fits "SAVE AND *" where the translation leaves the text as it is. Save
  // and New has no id test in this method, so it gets in by its caption.
  const std::string caption = Without(vb::UCase(Without(click.Caption(), '&')), kGroupSeparator);
  const std::string pattern = Without(n_.translator.Translate("SAVE AND "), kGroupSeparator) + "*";
  return vb::Like(caption, pattern);
}

void ItemWindowBuiltIns::SaveAndClose(ButtonClick& click, const Variant& owner, const Variant& item) {
  SetEventManager(owner, "Save And Close");
  std::optional<AutomationError> failed = CaughtError([&] { CallMember(item, "Save"); });
  const bool contact = vb::Like(ValueOr([&] { return GetMember(item, "MessageClass").ToString(); }, std::string()),
                                "IPM.Contact*");
  auto* changed = OwnerWith(owner, WrapperMember::ItemChanged);
  // The forced second save clears the changed flag first. Its error replaces the first one, but
  // its success does not wipe out an earlier failure, so the window closes only when no save
  // failed.
  if (n_.session.ForceSaveOnSaveAndClose() && contact && changed) {
    Try([&] { changed->SetItemChanged(false); });
    if (auto again = CaughtError([&] { CallMember(item, "Save"); })) failed = again;
  }
  if (failed) {
    // The window stays open with the user's changes, whatever kept the
    // save from going through.
    if (vb::Like(vb::LCase(failed->Description()), "unable to save this item*")) {
      runtime::ShowMessage(n_.boxes, kRequiredFieldsPrompt, win::mb::OKOnly | win::mb::Information);
    } else {
      runtime::ShowMessage(n_.boxes, SaveFailedPrompt(failed->Description()), win::mb::OKOnly | win::mb::Exclamation);
    }
    click.cancelDefault = true;
    return;
  }

  std::string rememberedId;
  std::string rememberedStore;
  // An empty id after the save has two readings. If EntryID itself raises, the item no longer
  // answers, and its ids are kept for the recent list; if EntryID can be read, the item counts as
  // not saved.
  if (n_.session.SafeEntryID(item).empty()) {
    std::string readId;
    if (!Try([&] { readId = GetMember(item, "EntryID").ToString(); })) {
      rememberedId =
          ValueOr([&] { return runtime::RequireAddinObject<runtime::WrapperFace>(owner).ItemID(); }, std::string());
      rememberedStore =
          ValueOr([&] { return GetMember(GetMember(item, "Parent"), "StoreID").ToString(); }, std::string());
    } else {
      // An item that did not get saved keeps its window, but for a contact
      // of the user's Contacts or a mail of the Outbox.
      const std::string messageClass =
          ValueOr([&] { return GetMember(item, "MessageClass").ToString(); }, std::string());
      const std::string folderId =
          ValueOr([&] { return GetMember(GetMember(item, "Parent"), "EntryID").ToString(); }, std::string());
      auto inDefault = [&](std::int32_t which) {
        const std::string id =
            ValueOr([&] { return GetMember(n_.session.DefaultFolder(which), "EntryID").ToString(); }, std::string());
        // Without the test for empty, two failed folder reads would compare equal and an unsaved
        // item's window would close.
        return !id.empty() && id == folderId;
      };
      const bool kept = (vb::Like(messageClass, "IPM.Contact*") && inDefault(kDefaultContacts)) ||
                        (vb::Like(messageClass, "IPM.Note*") && inDefault(kDefaultOutbox));
      if (!kept) {
        click.cancelDefault = true;
        return;
      }
    }
  }
  Try([&] { n_.session.ClearItemChanged(item); });
  SetEventManager(owner, "Close");
  const std::int32_t id = click.Id();
  const std::string alias = OwnerAlias(owner);
  CloseWindowDiscarding(item);
  // The new item comes from the folder of the alias read before the close; if it cannot be made,
  // the old window is closed all the same.
  if (!alias.empty() && id == kSaveAndNewId) {
    Try([&] {
      const Variant created = CallMember(GetMember(n_.session.FolderByAlias(alias), "Items"), "Add");
      CallMember(created, "Display");
    });
  }
  // The button wrapper lets go of its object only when no live wrapper of the item is left; a
  // lookup that fails counts as none.
  if (!ValueOr([&] { return n_.session.LiveWrapperOf(item).HoldsObject(); }, false)) {
    click.Wrapper().SetObject(Variant::Nothing());
  }
  // Both ids are filled only when EntryID could not be read above, and ItemFromID needs the two
  // together to find the item again.
  if (!rememberedId.empty() && !rememberedStore.empty()) {
    Try([&] {
      const std::string ownerAlias = runtime::RequireAddinObject<runtime::WrapperFace>(owner).Alias();
      n_.session.AddItemToRecentList(ownerAlias, n_.session.ItemFromID(rememberedId, rememberedStore));
    });
  }
  // The window has been closed here, so the client's own action for the button must not follow.
  click.cancelDefault = true;
}

void ItemWindowBuiltIns::Send(ButtonClick& click, const Variant& owner, const Variant& item) {
  SetEventManager(owner, "Send");
  if (auto failed = CaughtError([&] { CallMember(item, "Send"); })) {
    // The message stays open as the user wrote it; the client's own send
    // would fail the same way.
    SetEventManager(owner, "");
    runtime::ShowMessage(n_.boxes, SendFailedPrompt(failed->Description()), win::mb::OKOnly | win::mb::Exclamation);
    click.cancelDefault = true;
    return;
  }
  // Lets waiting events run between the send and the close of the window.
  Try([&] { n_.session.DoEvents(); });
  SetEventManager(owner, "Discard");
  click.Wrapper().SetObject(Variant::Nothing());
  CloseWindowDiscarding(item);
  click.cancelDefault = false;
}

}  // namespace qv::commands
