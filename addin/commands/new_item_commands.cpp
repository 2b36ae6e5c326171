/*
 * Makes new items through automation calls on the session's folders and opens their windows. One
 * command takes Alias, Action and Type from the tested Tag to pick a folder and, if asked, turn
 * the item into a request; the other starts from the explorer's current folder and settles the
 * form class and which copy of a public folder receives the item. Steps are mostly guarded one by
 * one: a failed step leaves its default value and the later ones still run, so HoldsObject tells
 * whether an item was made. The Tag command answers the dispatcher through testedTag and
 * cancelDefault.
 */
#include "addin/commands/new_item_commands.h"

#include "addin/commands/button_click.h"
#include "addin/runtime/addin_objects.h"
#include "addin/runtime/tag_parser.h"
#include "platform/automation/try.h"
#include "platform/automation/vbruntime.h"
#include "platform/windows/message_box.h"

namespace qv::commands {

namespace {

// Outlook's own default-folder numbers, as DefaultFolder expects them.
constexpr std::int32_t kDefaultCalendar = 9;
constexpr std::int32_t kDefaultTasks = 13;

// Add without an argument leaves the item type to the folder. Callers guard the call and keep
// their item at Nothing when it fails.
Variant AddItem(const Variant& folder) { return CallMember(GetMember(folder, "Items"), "Add"); }

}  // namespace

// ----- the Tag-driven new item ---------------------------------------------------------

void TagNewItem::Run(DispatchClick& dispatch) {
  const std::string& tag = dispatch.testedTag;
  const std::string alias = modQVL::GetValueFromDelim(n_.tracer, n_.boxes, tag, "Alias").ToString();
  // Returning here leaves testedTag as it was, so later tests in the chain can still match it.
  if (alias.empty()) return;
  // Upper case makes "Add" and "ADD" equal. The alias keeps its case and is compared exactly
  // below.
  const std::string action = vb::UCase(modQVL::GetValueFromDelim(n_.tracer, n_.boxes, tag, "Action").ToString());
  // Three answers are possible: a folder, Nothing for a class without one, and nullopt for an
  // unknown class or a failed lookup. With nullopt the three special aliases can still make an
  // item under ADD.
  const std::optional<Variant> classFolder = ValueOr([&] { return n_.session.ClassFolder(alias); }, std::nullopt);
  // A class without a folder: nothing at all, the tested Tag stays.
  if (classFolder && !classFolder->HoldsObject()) return;
  const bool special = alias == "Appointments" || alias == "Tasks" || alias == "Journals";
  ButtonClick& click = dispatch.click;

  Variant item = Variant::Nothing();
  if (action == "ADD") {
    // Without a class folder there is nothing to check, so the permission question is left out. A
    // refusal still uses up the click: the Tag is cleared and the default action cancelled, so
    // that a built-in New control does not go on by itself.
    if (classFolder && !Holds([&] { return n_.session.MessageCanCreate(*classFolder); })) {
      runtime::ShowMessage(n_.boxes, kNoCreateRightPrompt, win::mb::OKOnly | win::mb::Information);
      dispatch.testedTag.clear();
      click.cancelDefault = true;
      Try([&] { n_.session.DoEvents(); });
      return;
    }
    const std::string type =
        vb::UCase(modQVL::GetValueFromDelim(n_.tracer, n_.boxes, tag, "Type").ToString());
    Try([&] {
      // The special aliases choose their own folder here, even when classFolder holds another one.
      // Any other alias needs classFolder; without it the item stays Nothing.
      if (alias == "Appointments") {
        item = AddItem(n_.session.DefaultFolder(kDefaultCalendar));
      } else if (alias == "Tasks") {
        item = AddItem(n_.session.DefaultFolder(kDefaultTasks));
      } else if (alias == "Journals") {
        item = AddItem(n_.session.FolderByAlias("Journals"));
      } else if (classFolder) {
        item = AddItem(*classFolder);
      }
    });
    // The pattern wants a space before the word: "New Task for Contact" matches, a bare "Contact"
    // does not. Linking comes before MakeRequest, which takes the attendees from these links.
    if (special && item.HoldsObject() && vb::Like(vb::LCase(click.Caption()), "* contact*")) {
      Try([&] { n_.session.AddSelectionAsLinks(item); });
    }
    Try([&] { CallMember(item, "Display"); });
    // Follows Display because the appointment's invite control is looked up in the item's window.
    if (type == "REQUEST") MakeRequest(item, alias);
    Try([&] { n_.session.ClearItemChanged(item); });
    // Under ADD the click counts as handled even if no item could be made.
    dispatch.testedTag.clear();
    click.cancelDefault = true;
  } else if (action == "OPEN" && classFolder) {
    // OPEN also adds a new item, but without the permission check or the request step, and
    // cancelDefault is left alone. Its Tag is cleared further down, once an item exists.
    Try([&] { item = AddItem(*classFolder); });
    Try([&] { CallMember(item, "Display"); });
  }
  if (item.HoldsObject()) dispatch.testedTag.clear();
  Try([&] { n_.session.DoEvents(); });
}

void TagNewItem::MakeRequest(const Variant& item, const std::string& alias) {
  // Count is tested first, so HasSystemLinks is asked only for an item that has links.
  const bool linked = Holds([&] { return GetMember(GetMember(item, "Links"), "Count").ToLong() > 0; }) &&
                      Holds([&] { return n_.session.HasSystemLinks(item); });
  if (linked) {
    Try([&] {
      // Read before the loop so that the user is not invited to their own item. If this fails, the
      // attendees are left out but the invite or Assign step below still runs.
      const std::string me = n_.session.CurrentUserAddress();
      const Variant links = GetMember(n_.session.SafeItem(item), "Links");
      const std::int32_t count = GetMember(links, "Count").ToLong();
      for (std::int32_t i = 1; i <= count; ++i) {
        // Guarded per link: a linked item without an Email1Address property is passed over and the
        // next one is tried.
        Try([&] {
          const Variant other = n_.session.SafeItem(GetMember(CallMember(links, "Item", {Variant::Long(i)}), "Item"));
          const std::string address = GetMember(other, "Email1Address").ToString();
          if (!address.empty() && address != me) n_.session.AddAttendee(item, address);
        });
      }
    });
  }
  if (alias == "Appointments") {
    Try([&] {
      // FindControl takes the control type first and the id second; the missing type leaves the id
      // alone to decide.
      const Variant invite = CallMember(GetMember(GetMember(item, "GetInspector"), "CommandBars"), "FindControl",
                                        {Variant::Missing(), Variant::Long(kInviteAttendeesId)});
      if (invite.HoldsObject()) CallMember(invite, "Execute");
    });
  } else {
    // A task becomes a task request; an item without Assign stays as it is.
    Try([&] { CallMember(item, "Assign"); });
  }
}

// ----- New Item of the current folder ---------------------------------------------------

void FolderNewItem::Run(DispatchClick&) {
  Variant item = Variant::Nothing();
  std::string messageClass;
  const Variant folder = ValueOr([&] { return session_.ActiveExplorerFolder(); }, Variant::Nothing());
  const bool isPublic = ValueOr([&] { return session_.IsPublicStore(folder); }, false);
  // messageClass is filled only for a public folder. Elsewhere it stays empty, which later means a
  // plain Add.
  if (isPublic) {
    messageClass = ValueOr([&] { return session_.FolderMessageClass(folder); }, std::string());
    if (messageClass == "IPM.Note") {
      const std::string alias = ValueOr([&] { return session_.AliasByFolder(folder); }, std::string());
      const std::string mailAlias = ValueOr([&] { return session_.SystemFolderAlias("E-mail"); }, std::string());
      // Both lookups fall back to "", so without the empty test two failed lookups would pass as
      // the mail folder. When a mail folder's item is made here, the creation step below is
      // skipped; other IPM.Note folders get a post instead.
      if (!alias.empty() && mailAlias == alias) {
        Try([&] { item = AddItem(folder); });
      } else {
        messageClass = "IPM.Post";
      }
    }
  }
  // The cached copy of a public folder that was never synchronised holds
  // nothing of the online folder's: the item goes to the online folder.
  Variant target = folder;
  Try([&] {
    if (!session_.Online() || !isPublic) return;
    const std::string id = GetMember(folder, "EntryID").ToString();
    // The size test must come first, since index 42 needs at least 43 characters. If a call in
    // this block fails, target stays the explorer's folder.
    if (id.size() >= 43 && id[42] == '8' && !session_.IsFolderSynchronized(folder)) {
      target = session_.PublicFolder(folder);
    }
  });
  if (!item.HoldsObject()) {
    if (messageClass.empty()) {
      Try([&] { item = AddItem(target); });
    } else if (vb::Like(messageClass, "IPM.Post*")) {
      // The class goes into Add itself, so a form such as "IPM.Post.Custom" is there from the
      // start instead of being set afterwards.
      Try([&] { item = CallMember(GetMember(target, "Items"), "Add", {Variant(messageClass)}); });
    } else {
      Try([&] { item = AddItem(target); });
      // Journal items carry the class IPM.Activity in Outlook, so "IPM.Journal.Call" becomes
      // "IPM.Activity.Call". The match ignores case.
      const std::string formClass = vb::Replace(messageClass, "IPM.Journal", "IPM.Activity", 1, -1, vb::CompareMode::Text);
      Try([&] { LetMember(item, "MessageClass", Variant(formClass)); });
      // The window the user came from, for the new item's links.
      runtime::GeneralState* general = objects_.General.get();
      if (general && !general->ActivateFromFolder) {
        Try([&] {
          const Variant window = general->ActiveInspector();
          if (!window.HoldsObject()) return;
          const Variant current = GetMember(window, "CurrentItem");
          // Stored as "EntryID;StoreID". Both parts are read before User1 is written, so a failure
          // in either leaves the field untouched.
          const std::string user1 = GetMember(current, "EntryID").ToString() + ";" +
                                    GetMember(GetMember(current, "Parent"), "StoreID").ToString();
          LetMember(item, "User1", Variant(user1));
        });
      }
    }
  }
  Try([&] { CallMember(item, "Display"); });
  Try([&] { session_.DoEvents(); });
}

}  // namespace qv::commands
