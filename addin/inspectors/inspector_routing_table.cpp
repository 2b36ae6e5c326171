// The routing table of a new item window: which wrapper class takes the
// item, with the public-copy test of appointments and tasks, the customer
// form update of contacts and the steps of a mail window.
#include "addin/inspectors/inspector_routing.h"
#include "addin/runtime/addin_objects.h"
#include "addin/runtime/folder_class_face.h"

#include "addin/inspectors/event_manager_modes.h"
#include "addin/inspectors/wrapper_kinds.h"
#include "addin/runtime/entry_ids.h"
#include "platform/automation/object.h"
#include "platform/automation/try.h"
#include "platform/automation/vbruntime.h"
#include "platform/windows/message_box.h"

namespace qv::inspectors {

namespace {

constexpr std::int32_t kTableContact = 40;
constexpr std::int32_t kTableAppointment = 26;
constexpr std::int32_t kTableTask = 48;
constexpr std::int32_t kTableJournal = 42;
constexpr std::int32_t kTableMail = 43;
// These two are folder types for GetDefaultFolder, not item classes like the five above.
// PublicCopyTest also uses the calendar one to tell appointments from tasks.
constexpr std::int32_t kTableDefaultCalendar = 9;
constexpr std::int32_t kTableDefaultTasks = 13;
// The longest key of an item that was never stored (its search key).
constexpr std::size_t kTableNewItemKeyLength = 32;

std::string TableText(const Variant& object, const char* member) {
  std::string text;
  Try([&] { text = GetMember(object, member).ToString(); });
  return text;
}

// Answering Nothing on failure lets calls be nested: a chain such as ActiveInspector, then
// CurrentItem, ends as Nothing wherever it breaks.
Variant TableObject(const Variant& object, const char* member) {
  Variant value = Variant::Nothing();
  Try([&] { value = GetMember(object, member); });
  return value;
}

// Binds the routed wrapper through its class's binding member, by the name
// the class's row gives it; a failure is passed over.
void TableBind(const Variant& wrapper, const char* binder, const Variant& inspector) {
  Try([&] {
    Args none;
    Target(wrapper).Set(binder, none, inspector);
  });
}

// Sets one member of the routed wrapper; a wrapper without it is passed over.
template <class Set>
void TableSet(const Variant& wrapper, Set set) {
  if (auto* face = runtime::AsAddinObject<runtime::WrapperFace>(wrapper)) Try([&] { set(*face); });
}

void TableItemID(const Variant& wrapper, const std::string& id) {
  TableSet(wrapper, [&](runtime::WrapperFace& w) { w.SetItemID(id); });
}

void TableAlias(const Variant& wrapper, const std::string& alias) {
  TableSet(wrapper, [&](runtime::WrapperFace& w) { w.SetAlias(alias); });
}

// A collection that cannot be read counts as empty, so the loops over links do not run.
std::int32_t TableCount(const Variant& collection) {
  std::int32_t count = 0;
  Try([&] { count = GetMember(collection, "Count").ToLong(); });
  return count;
}

}  // namespace

// The wrapper enters the event only after it was registered, so a false result leaves e.wrapper as
// it was and Route has nothing to mark or fill. A failed binding is passed over and still answers
// true.
bool InspectorRouting::NewWrapper(Event& e, const char* className) {
  const WrapperKind* kind = WrapperKindNamed(className);
  Variant wrapper = Variant::Nothing();
  Try([&] { wrapper = n_.wrappers.NewItemWrapper(className); });
  // A class without a row among the wrapper kinds is refused too, because the row supplies the
  // name of the binding member.
  if (kind == nullptr || !wrapper.HoldsObject()) return false;
  Collection& open = n_.inspectors.OpenWrappers();
  // A window closed at once never takes the entry of a live wrapper of the
  // same item (the mail shown again, a capture): it gets a key of its own.
  std::string key = e.key;
  if (e.closeFlag && !key.empty() && open.Contains(key)) key.clear();
  if (n_.registry.AddItemToInspectorCollection(open, wrapper, key).empty()) return false;
  e.wrapper = wrapper;
  TableBind(wrapper, kind->binder, e.inspector);
  return true;
}

// Can set closeFlag but never clears one set earlier. A check that fails to run counts as valid,
// so the window stays open.
void InspectorRouting::Validate(Event& e) {
  if (e.closeFlag) return;
  bool valid = true;
  Try([&] { valid = n_.session.ValidQuorvelSession(e.item, e.keep); });
  e.closeFlag = !valid;
}

// The first matching row wins, so the order matters: a post of the Documents folder must be met
// before the general IPM.Post row. A matched row returns even when its wrapper could not be made,
// so no item is offered to a second class.
void InspectorRouting::RouteByTable(Event& e) {
  std::int32_t associations = 0;
  if (auto* folderClass = runtime::AsAddinObject<runtime::FolderClassFace>(e.folderClass)) {
    associations = static_cast<std::int32_t>(folderClass->Associations.size());
  }
  const std::string& key = e.key;
  const std::string& alias = e.alias;
  // On unless a row says otherwise; the general post row, the mail row and the unmatched end clear
  // it.
  e.rowDefaults = true;

  if (e.itemClass == kTableContact && associations == 0) {
    if (!NewWrapper(e, "clsContactItem")) return;
    TableItemID(e.wrapper, key);
    TableAlias(e.wrapper, alias);
    // Needs the wrapper to exist already, because it may set closeFlag and Route then marks that
    // wrapper with KillItem. Validate afterwards leaves a set flag alone.
    ZorvintaFormUpdate(e);
    Validate(e);
    return;
  }
  if (vb::Like(e.messageClass, "IPM.Post*") && e.alias == "Documents") {
    if (!NewWrapper(e, "clsDocumentItem")) return;
    TableItemID(e.wrapper, key);
    TableAlias(e.wrapper, alias);
    Validate(e);
    return;
  }
  // Meeting messages are known by their type name, get no alias and are not validated.
  if (TypeNameOf(e.item) == "MeetingItem") {
    if (!NewWrapper(e, "clsMeetingItem")) return;
    TableItemID(e.wrapper, key);
    return;
  }
  if (e.itemClass == kTableAppointment || e.itemClass == kTableTask) {
    const bool appointment = e.itemClass == kTableAppointment;
    PublicCopyTest(e, appointment ? "Appointments" : "Tasks",
                   appointment ? kTableDefaultCalendar : kTableDefaultTasks);
    return;
  }
  // A journal entry without an alias is wrapped only when it is marked for closing, which needs a
  // wrapper to act on.
  if (e.itemClass == kTableJournal && (!e.alias.empty() || e.closeFlag)) {
    if (!NewWrapper(e, "clsJournalItem")) return;
    TableAlias(e.wrapper, alias);
    TableItemID(e.wrapper, key);
    Validate(e);
    return;
  }
  // A folder class with one alias, or with three or more, fits neither contact row; its contact
  // gets a wrapper only if a later row takes it by alias.
  if (e.itemClass == kTableContact && associations == 2) {
    if (!NewWrapper(e, "clsAssociations")) return;
    TableAlias(e.wrapper, alias);
    TableItemID(e.wrapper, key);
    Validate(e);
    return;
  }
  // An alias of the set is never empty: an item outside it is no post of
  // these system folders, whatever the folder set answers.
  std::string mailAlias;
  std::string pickListAlias;
  Try([&] { mailAlias = n_.parameters.SystemFolderAlias("E-mail"); });
  Try([&] { pickListAlias = n_.parameters.SystemFolderAlias("PickLists"); });
  // This row goes by alias, not by message class. In the e-mail folder only an item without a key
  // is taken, while the other two folders are taken with or without one.
  if ((!e.alias.empty() && e.alias == mailAlias && e.key.empty()) ||
      (!e.alias.empty() && (e.alias == pickListAlias || e.alias == "Field Mappings"))) {
    if (!NewWrapper(e, "clsPostItem")) return;
    TableAlias(e.wrapper, alias);
    Validate(e);
    return;
  }
  if (vb::Like(e.messageClass, "IPM.Post*")) {
    e.rowDefaults = false;
    if (!NewWrapper(e, "clsPostItem")) return;
    TableAlias(e.wrapper, e.alias == "Email" ? std::string() : e.alias);
    Validate(e);
    // The wrapper stays in the open collection; dropping it from the event only keeps Route's
    // closing steps away. A window marked for closing keeps it, so that KillItem can be set.
    if (!e.closeFlag) e.wrapper = Variant::Nothing();
    return;
  }
  if (vb::Like(e.messageClass, "IPM.Note*") && e.itemClass == kTableMail) {
    e.rowDefaults = false;
    if (MailSteps(e) == Step::End) return;
    Validate(e);
    if (!e.closeFlag) e.wrapper = Variant::Nothing();
    return;
  }
  e.rowDefaults = false;
}

// Decides in one of two ways whether the item is a public copy: by the mailbox item belonging to a
// stored item of the Quorvel store, or, where that does not apply, by comparing the item's folder
// with the alias's folder and the user's default one.
void InspectorRouting::PublicCopyTest(Event& e, const char* copyAlias, std::int32_t defaultFolder) {
  const bool appointment = defaultFolder == kTableDefaultCalendar;
  Variant mailboxItem = Variant::Nothing();
  bool storeFound = false;
  Try([&] {
    const Variant store = n_.stores.GetInfoStoreFromObject(e.item);
    if (!store.HoldsObject() || runtime::StoredEntryID(e.item).empty()) return;
    if (TableText(store, "ID") != TableText(n_.stores.GetQuorvelStore(), "ID")) return;
    // Set before the lookup that may fail, so a failure there leaves publicCopy false and does not
    // start the folder comparison below.
    storeFound = true;
    e.publicCopy = false;
    mailboxItem = n_.stores.GetMailBoxItemFromPublic(e.item);
    // A mailbox item whose EntryID equals the key is the opened item itself, so the window does
    // not show a copy.
    e.publicCopy = mailboxItem.HoldsObject() && runtime::StoredEntryID(mailboxItem) != e.key;
  });
  if (!storeFound) {
    Variant copies = Variant::Nothing();
    Try([&] { copies = n_.folders.GetFolderByAlias(copyAlias); });
    if (copies.HoldsObject()) {
      Try([&] {
        const Variant parent = GetMember(e.item, "Parent");
        const Variant nameSpace = CallMember(n_.objects.Application, "GetNamespace", {Variant(std::string("MAPI"))});
        const Variant userDefault = CallMember(nameSpace, "GetDefaultFolder", {Variant::Long(defaultFolder)});
        // Lying in the alias's folder is not enough: if that folder is also the user's default
        // one, the item counts as the user's own.
        e.publicCopy = n_.stores.IsSameFolderOrItem(parent, copies) &&
                       TableText(userDefault, "EntryID") != TableText(parent, "EntryID");
      });
      if (e.alias.empty()) e.alias = copyAlias;
    }
  }

  const std::string& key = e.key;
  if (e.publicCopy) {
    // A public copy gets its key and, where the first test found it, the mailbox item. It gets no
    // alias and is not validated.
    if (!NewWrapper(e, appointment ? "clsPublicAppointments" : "clsPublicTaskItem")) return;
    TableItemID(e.wrapper, key);
    if (mailboxItem.HoldsObject()) TableSet(e.wrapper, [&](runtime::WrapperFace& w) { w.SetPersonalItem(mailboxItem); });
    return;
  }
  // Comes before NewWrapper, so the item is offered for linking before a wrapper is bound to its
  // window.
  Try([&] { n_.defaults.LinkNewItemFromContacts(e.item); });
  if (!NewWrapper(e, appointment ? "clsAppointmentItem" : "clsTaskItem")) return;
  TableItemID(e.wrapper, key);
  TableAlias(e.wrapper, e.alias);
  Validate(e);
}

// Moves a stored contact from the plain form to the form of the Contacts folder. The exact class
// test keeps it from repeating: once the class reads, say, IPM.Contact.Custom, the item no longer
// qualifies.
void InspectorRouting::ZorvintaFormUpdate(Event& e) {
  if (vb::UCase(Parameter("Client Code")) != "ZORVINTA" || e.alias != "Contacts" || e.messageClass != "IPM.Contact" ||
      runtime::StoredEntryID(e.item).empty()) {
    return;
  }
  Try([&] {
    LetMember(e.item, "MessageClass", Variant(n_.stores.GetFolderMessageClass(n_.folders.GetFolderByAlias("Contacts"))));
  });
  Try([&] { CallMember(e.item, "Save"); });
  e.closeFlag = true;
  runtime::ShowMessage(n_.boxes, kFormUpdatedText, win::mb::Information);
}

InspectorRouting::Step InspectorRouting::MailSteps(Event& e) {
  bool sent = false;
  Try([&] { sent = GetMember(e.item, "Sent").ToBool(); });
  // This return and the next come before anything is registered, so such a mail stays a plain
  // client window.
  if (e.key.empty() && sent) return Step::End;
  if (TableText(e.item, "Subject") == kDelayNotificationSubject) return Step::End;
  if (!e.key.empty()) Try([&] { n_.mail.ForgetQueuedMail(e.key); });

  // The mail is open already: its window shows it again after the event.
  Variant live = Variant::Nothing();
  Try([&] {
    bool entryIdOnly = true;
    live = n_.registry.GetItemClassFromItem(e.item, entryIdOnly);
  });
  // A live wrapper with an item wins: the new window is marked for closing, which also makes
  // NewWrapper leave the live key alone, and the live item is queued for the deferred open. A
  // wrapper that lost its item is closed before the new one is registered.
  if (live.HoldsObject()) {
    Variant liveItem = Variant::Nothing();
    TableSet(live, [&](runtime::WrapperFace& w) { liveItem = w.ClassItem(); });
    if (liveItem.HoldsObject()) {
      e.closeFlag = true;
      n_.gates.AskDeferredOpen(liveItem);
    } else {
      Try([&] { n_.close.CloseItem(live, n_.inspectors.OpenWrappers(), false, true); });
    }
  }

  std::string mailAlias;
  Try([&] { mailAlias = n_.parameters.SystemFolderAlias("E-mail"); });
  if (!NewWrapper(e, "clsMailItem")) return Step::End;
  TableItemID(e.wrapper, e.key);
  // The configured mail alias is used whatever folder the mail lies in; it is empty when it could
  // not be read.
  TableAlias(e.wrapper, mailAlias);
  LinkReply(e);
  return Step::Continue;
}

// Carries links over to a new reply. They come from the active window when it shows the same
// conversation, otherwise from the first mail selected in the explorer.
void InspectorRouting::LinkReply(Event& e) {
  const auto& general = n_.objects.General;
  bool linkReply = true;
  const Variant control = general ? general->CommandBarCtrl : Variant::Nothing();
  if (control.HoldsObject()) {
    const std::string tag = TableText(control, "Tag");
    // A recorded control tagged ReplyAll, for example, fits the first pattern and turns the
    // automatic linking off.
    if (vb::Like(tag, "Reply*") || vb::Like(tag, "Forward*")) linkReply = false;
  }
  const std::string outgoing = vb::LCase(Parameter("Link Outgoing E-Mail"));
  // Other values, including a missing parameter, leave the linking on.
  if (outgoing == "no" || outgoing == "false" || outgoing == "manual") linkReply = false;
  const std::string topic = TableText(e.item, "ConversationTopic");
  // A key of 32 characters or fewer passes as a new item, one of 33 counts as stored. Without a
  // topic there is no conversation to compare, so nothing is linked.
  if (!linkReply || e.key.size() > kTableNewItemKeyLength || topic.empty()) return;

  // Set before links are looked for, so it stays true for a reply whose original has none.
  TableSet(e.wrapper, [](runtime::WrapperFace& w) { w.SetReplyMail(true); });
  const Variant replied = TableObject(general ? general->ActiveInspector() : Variant::Nothing(), "CurrentItem");
  const bool sameConversation = replied.HoldsObject() && TableText(replied, "ConversationTopic") == topic;
  if (sameConversation) {
    // A customer's replies do not take over the links of a mail without any.
    if (vb::LCase(Parameter("Client Code")) == "tulmex") {
      Variant repliedWrapper = Variant::Nothing();
      Try([&] {
        bool entryIdOnly = false;
        repliedWrapper = n_.registry.GetItemClassFromItem(replied, entryIdOnly);
      });
      if (repliedWrapper.HoldsObject() && TableCount(TableObject(replied, "Links")) == 0) {
        // The scope lasts to the end of this block and so covers each removal in the loop.
        EventManagerScope standBack(repliedWrapper, event_manager::kNoPropertyChange);
        const Variant links = TableObject(e.item, "Links");
        // Removes the first link until none is left, as the others move up. A failed removal must
        // break out, because the count would not drop and the loop would not end.
        while (TableCount(links) > 0) {
          if (!Try([&] { CallMember(links, "Remove", {Variant::Long(1)}); })) break;
        }
      }
    }
    const Variant active =
        TableObject(TableObject(n_.objects.Application, "ActiveInspector"), "CurrentItem");
    // A contact in the active window is linked itself; another item passes on the links it holds.
    if (vb::Like(TableText(active, "MessageClass"), "IPM.Contact*")) {
      Try([&] { n_.linking.AddLink(e.wrapper, active); });
      return;
    }
    const Variant links = TableObject(active, "Links");
    for (std::int32_t i = 1, count = TableCount(links); i <= count; ++i) {
      Variant linked = Variant::Nothing();
      // FullName is read only as a test: the first link whose target cannot be reached or lacks
      // that member ends the loop, and the links after it are not carried over.
      if (!Try([&] {
            linked = GetMember(CallMember(links, "Item", {Variant::Long(i)}), "Item");
            GetMember(linked, "FullName");
          })) {
        break;
      }
      Try([&] { n_.linking.AddLink(e.wrapper, linked); });
    }
    return;
  }

  // A reply started from a folder view: the links of the selected mail.
  if (general) general->ActivateFromFolder = true;
  Variant selected = Variant::Nothing();
  // Without an explorer or a selection this stays Nothing, its links count as zero and the reply
  // gets none.
  Try([&] {
    selected = CallMember(GetMember(GetMember(n_.objects.Application, "ActiveExplorer"), "Selection"), "Item",
                          {Variant::Long(1)});
  });
  // A selected mail without links is first offered for linking, which is why its Links are read
  // again below.
  if (selected.HoldsObject() && TableCount(TableObject(selected, "Links")) == 0) {
    Try([&] { n_.mail.LinkIncomingEmail(selected); });
  }
  const Variant links = TableObject(selected, "Links");
  for (std::int32_t i = 1, count = TableCount(links); i <= count; ++i) {
    Variant linked = Variant::Nothing();
    std::string fullName;
    // Both reads share one Try, so a failure in either leaves fullName empty. Unlike the loop
    // above, only that link is skipped and the next ones are still tried.
    Try([&] {
      linked = GetMember(CallMember(links, "Item", {Variant::Long(i)}), "Item");
      fullName = GetMember(linked, "FullName").ToString();
    });
    if (!fullName.empty()) Try([&] { n_.linking.AddLink(e.wrapper, linked); });
  }
}

}  // namespace qv::inspectors
