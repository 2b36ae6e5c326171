/*
 * Works out, for the wrapper of an opened item, which folder alias it has, which item it was
 * opened from and what alias that other item has. The results are kept in the wrapper; the class
 * itself holds only its neighbours. Folders are recognised by comparing EntryIDs with the client's
 * default folders. Opening runs through SetAssociated, which may save the opening item first and
 * falls back on the new item's links. Steps inside Try fail silently and leave their preset value,
 * while failures caught with CaughtError are shown to the user.
 */
#include "addin/inspectors/associated_defaults.h"

#include "addin/inspectors/wrapper_registry.h"
#include "addin/runtime/addin_objects.h"
#include "addin/runtime/error_report.h"
#include "addin/runtime/trace_execution.h"
#include "addin/runtime/entry_ids.h"
#include "platform/windows/message_box.h"
#include "platform/automation/error.h"
#include "platform/automation/object.h"
#include "platform/automation/try.h"
#include "platform/automation/vbruntime.h"

namespace qv::inspectors {

namespace {

constexpr const char* kDefaultsModule = "modQVL";
// Outlook's default folders that carry an alias of their own.
constexpr std::int32_t kDefaultsOutbox = 4;
// These are Outlook's own OlDefaultFolders numbers. DefaultFolder hands them to GetDefaultFolder
// as they are, so they cannot be renumbered.
constexpr std::int32_t kDefaultsInbox = 6;
constexpr std::int32_t kDefaultsCalendar = 9;

using DefaultsMember = runtime::WrapperMember;

// The trailing star takes in derived forms: "IPM.Contact" and "IPM.Contact.Custom" both match, an
// empty class does not. The class is matched as it stands, without the lowering the other patterns
// here use.
bool DefaultsIsContact(const std::string& messageClass) { return vb::Like(messageClass, "IPM.Contact*"); }

std::string DefaultsMessageClass(const Variant& item, bool& read) {
  std::string cls;
  // No item has no class to read: told without raising, as a window
  // opened from the folder view has no item it was opened from.
  read = item.HoldsObject() && Try([&] { cls = GetMember(item, "MessageClass").ToString(); });
  return cls;
}

// The wrapper's `Associated` item, Nothing when it has none or cannot say.
Variant DefaultsAssociatedOf(const Variant& wrapper) {
  Variant associated = Variant::Nothing();
  Try([&] { associated = runtime::RequireAddinObject<runtime::WrapperFace>(wrapper).Associated(); });
  return associated.HoldsObject() ? associated : Variant::Nothing();
}

// Unlike the reading helpers this lets a failure out, so callers wrap it in Try. An empty variant
// is stored as Nothing.
void DefaultsSetAssociated(const Variant& wrapper, const Variant& item) {
  runtime::RequireAddinObject<runtime::WrapperFace>(wrapper).SetAssociated(item.HoldsObject() ? item : Variant::Nothing());
}

// A count that cannot be read is 0, which SaveOpeningItem takes as nothing pending and so as no
// reason to stop the opening.
long DefaultsPendingChanges(const Variant& wrapper) {
  long count = 0;
  Try([&] {
    Variant changes = runtime::RequireAddinObject<runtime::WrapperFace>(wrapper).FieldChanges();
    if (changes.HoldsObject()) count = GetMember(changes, "Count").ToLong();
  });
  return count;
}

// What the user is told when the item the new one is opened from cannot be
// saved: the required-fields hint for the client's own refusal.
std::string DefaultsSaveRefusal(const std::string& name, const std::string& description) {
  const bool required = vb::Like(LowerAscii(description), "unable to save this item*");
  if (name.empty()) {
    return required ? "Unable to save this item. Please check that all required fields have been filled in!"
                    : "Unable to save this item!";
  }
  return required ? "Unable to save item " + name + ". Please check that all required fields have been filled in!"
                  : "Unable to save this item " + name + "!";
}

}  // namespace

// "MAPI" is the only name space type Outlook accepts. The folder is fetched anew at each call, and
// a failure goes to the caller.
Variant AssociatedDefaults::DefaultFolder(std::int32_t which) {
  Variant nameSpace = CallMember(n_.objects.Application, "GetNamespace", {Variant("MAPI")});
  return CallMember(nameSpace, "GetDefaultFolder", {Variant::Long(which)});
}

// Stops at the first match, so later folders in the list are not fetched. A failing read is not
// caught here: SetItemClassDefaults shows it, SetAssociated skips the step.
bool AssociatedDefaults::InDefaultFolder(const Variant& folder, std::initializer_list<std::int32_t> which) {
  const std::string id = GetMember(folder, "EntryID").ToString();
  for (std::int32_t n : which) {
    if (GetMember(DefaultFolder(n), "EntryID").ToString() == id) return true;
  }
  return false;
}

void AssociatedDefaults::SetItemClassDefaults(const Variant& wrapper) {
  modQVL::TraceScope trace(n_.tracer, kDefaultsModule, "SetItemClassDefaults");
  if (!wrapper.HoldsObject()) return;

  // A return inside this lambda ends only the alias stage. A wrapper that already has an alias, or
  // has no item, still goes on to the associated alias below.
  auto failed = CaughtError([&] {
    runtime::WrapperFace& face = runtime::RequireAddinObject<runtime::WrapperFace>(wrapper);
    if (!face.Alias().empty()) return;
    Variant item = face.ClassItem();
    if (!item.HoldsObject()) return;
    Variant folder = GetMember(item, "Parent");
    std::string alias;
    const std::string userStore = GetMember(n_.stores.GetCurrentUserStore(), "ID").ToString();
    if (GetMember(folder, "StoreID").ToString() == userStore) {
      if (InDefaultFolder(folder, {kDefaultsOutbox, kDefaultsInbox})) {
        alias = n_.systemAliases.SystemFolderAlias(kMailAliasKey);
      } else if (InDefaultFolder(folder, {kDefaultsCalendar})) {
        alias = kAppointmentsAlias;
      }
    }
    // The Inbox and Outbox of another store the client shows as its own.
    if (alias.empty() && InDefaultFolder(folder, {kDefaultsOutbox, kDefaultsInbox})) {
      alias = n_.systemAliases.SystemFolderAlias(kMailAliasKey);
    }
    if (!alias.empty()) face.SetAlias(alias);
  });
  if (failed) {
    runtime::ShowStandardError(n_.boxes, "SetItemClassDefaults", *failed);
    return;
  }

  Try([&] {
    Variant associated = DefaultsAssociatedOf(wrapper);
    if (!associated.HoldsObject()) return;
    runtime::RequireAddinObject<runtime::WrapperFace>(wrapper).SetAssociatedAlias(n_.aliases.GetAliasByFolder(GetMember(associated, "Parent")));
  });
}

// Each line has a Try of its own, so one value that cannot be read does not cost the others.
void AssociatedDefaults::WriteDiagnostics(const Variant& item) {
  Try([&] { modQVL::WriteErrorReport("modQVL.SafeEntryID(oClass.GetClassItem) = " + runtime::StoredEntryID(item)); });
  Try([&] {
    modQVL::WriteErrorReport("oClass.GetClassItem.EntryID             = " + GetMember(item, "EntryID").ToString());
  });
  // The CDO store's ID: the one value of the store that tells stores apart.
  Try([&] {
    Variant store = n_.stores.GetInfoStoreFromObject(item);
    modQVL::WriteErrorReport("Item Infostore                          = " + GetMember(store, "ID").Text());
  });
}

bool AssociatedDefaults::SaveOpeningItem(const Variant& openingWrapper) {
  runtime::WrapperFace& opening = runtime::RequireAddinObject<runtime::WrapperFace>(openingWrapper);
  Variant openingItem = opening.ClassItem();
  // An empty stored EntryID means the item was never saved. The save below may fail silently, as
  // the answer is True either way: the caller reads the EntryID again afterwards, and that decides
  // whether the contact counts.
  if (runtime::StoredEntryID(openingItem).empty()) {
    // An unsaved contact is saved so that the new item can refer to it.
    bool read = false;
    if (DefaultsIsContact(DefaultsMessageClass(openingItem, read))) Try([&] { CallMember(openingItem, "Save"); });
    return true;
  }
  if (!opening.Answers(DefaultsMember::FieldChanges) || DefaultsPendingChanges(openingWrapper) < 1) return true;

  std::string name;
  // If the item's text cannot be read the name stays empty, and DefaultsSaveRefusal uses its
  // wording without a name.
  Try([&] { name = openingItem.ToString(); });
  auto failed = CaughtError([&] { CallMember(openingItem, "Save"); });
  // The count decides, not the error alone. With 3 changes pending, a save that raises and leaves
  // 3 answers False; one that raises but leaves 0 lets the opening go on.
  if (!failed || DefaultsPendingChanges(openingWrapper) < 1) return true;
  runtime::ShowMessage(n_.boxes, DefaultsSaveRefusal(name, failed->Description()), win::mb::Exclamation);
  return false;
}

// Links count from 1. For a task and then an item in "Contacts" the second is answered; for a task
// and a mail, the task. Failures reading the link list itself go to the caller.
Variant AssociatedDefaults::FirstLinkedItem(const Variant& item) {
  Variant links = GetMember(item, "Links");
  const long count = GetMember(links, "Count").ToLong();
  Variant first = Variant::Nothing();
  for (long i = 1; i <= count; ++i) {
    Variant linked = Variant::Nothing();
    Try([&] { linked = GetMember(CallMember(links, "Item", {Variant::Long(i)}), "Item"); });
    if (!linked.HoldsObject()) continue;
    if (!first.HoldsObject()) first = linked;
    std::string alias;
    // A linked item whose alias cannot be read is not a contact here, but it may still be the
    // fallback in `first`.
    Try([&] { alias = n_.itemAliases.GetFolderAliasByItem(linked); });
    if (alias == "Contacts") return linked;
  }
  return first;
}

bool AssociatedDefaults::SetAssociated(const Variant& wrapper) {
  modQVL::TraceScope trace(n_.tracer, kDefaultsModule, "SetAssociated");

  Variant opening = Variant::Nothing();
  Try([&] {
    const Variant inspector = n_.opening.ActiveInspector();
    if (inspector.HoldsObject()) opening = GetMember(inspector, "CurrentItem");
  });
  Variant item = Variant::Nothing();
  Try([&] { item = runtime::RequireAddinObject<runtime::WrapperFace>(wrapper).ClassItem(); });

  // Only an item opened from or as a contact takes an associated item.
  bool openingRead = false;
  bool itemRead = false;
  const bool openingContact = DefaultsIsContact(DefaultsMessageClass(opening, openingRead));
  const bool itemContact = DefaultsIsContact(DefaultsMessageClass(item, itemRead));
  // With no opening item its class is unread, so the call goes on and a new item can still take
  // one from its links. An opened task with a mail as the opening item ends here.
  if (openingRead && itemRead && !openingContact && !itemContact) return true;

  bool fromFolder = false;
  Try([&] { fromFolder = n_.opening.ActivateFromFolder(); });
  if (!fromFolder) {
    auto* face = runtime::AsAddinObject<runtime::WrapperFace>(wrapper);
    // A wrapper that does not answer ClassItem cannot be tested for being new, so it takes the
    // opening item directly, with no save first.
    if (!face || !face->Answers(DefaultsMember::ClassItem)) {
      Try([&] { DefaultsSetAssociated(wrapper, opening); });
    } else {
      if (n_.tracer.LoggingOn) WriteDiagnostics(item);
      if (runtime::StoredEntryID(item).empty()) {
        Variant openingWrapper = Variant::Nothing();
        Try([&] {
          bool anyKey = false;
          openingWrapper = n_.inspectors.GetItemClassFromItem(opening, anyKey, n_.identity);
        });
        bool goOn = true;
        // `goOn` stays True when SaveOpeningItem raises, so only its plain False answer cancels
        // the opening.
        if (openingWrapper.HoldsObject()) Try([&] { goOn = SaveOpeningItem(openingWrapper); });
        if (!goOn) return false;

        bool bySearch = false;
        // The Tag is lowered before matching, so "btnSearchName" counts as a search control. If
        // the control or its Tag cannot be read, the opening is taken as an ordinary one.
        Try([&] {
          Variant control = n_.opening.ActiveFormControl();
          bySearch = control.HoldsObject() && vb::Like(LowerAscii(GetMember(control, "Tag").ToString()), "*search*");
        });
        // An item opened from a search control is no item of the search's.
        if (!runtime::StoredEntryID(opening).empty() && !bySearch)
          Try([&] { DefaultsSetAssociated(wrapper, opening); });
      }
    }
  }

  // A new item without one takes an item it links to, a contact first.
  Try([&] {
    // Runs for windows opened from a folder view too. An associated item set above is kept, and a
    // saved item never takes one from its links.
    if (DefaultsAssociatedOf(wrapper).HoldsObject() || !runtime::StoredEntryID(item).empty()) return;
    Variant linked = FirstLinkedItem(item);
    if (linked.HoldsObject()) DefaultsSetAssociated(wrapper, linked);
  });

  Try([&] {
    Variant associated = DefaultsAssociatedOf(wrapper);
    if (!associated.HoldsObject()) return;
    runtime::WrapperFace& face = runtime::RequireAddinObject<runtime::WrapperFace>(wrapper);
    if (!face.AssociatedAlias().empty()) return;
    if (InDefaultFolder(GetMember(associated, "Parent"), {kDefaultsInbox, kDefaultsOutbox})) {
      face.SetAssociatedAlias(n_.systemAliases.SystemFolderAlias(kMailAliasKey));
    }
  });
  return true;
}

Variant AssociatedDefaults::CommonAssociatedProperty(const Variant& wrapper, const Variant& associated) {
  modQVL::TraceScope trace(n_.tracer, kDefaultsModule, "CommonAssociatedProperty");
  auto failed = CaughtError([&] {
    std::string alias;
    if (associated.HoldsObject()) {
      bool anyKey = false;
      Variant associatedWrapper = n_.inspectors.GetItemClassFromItem(associated, anyKey, n_.identity);
      // An open wrapper's alias wins even when it is empty; the folder is asked only when no
      // wrapper is open. For Nothing the alias stays empty and clears the old one.
      alias = associatedWrapper.HoldsObject() ? runtime::RequireAddinObject<runtime::WrapperFace>(associatedWrapper).Alias()
                                               : n_.aliases.GetAliasByFolder(GetMember(associated, "Parent"));
    }
    runtime::RequireAddinObject<runtime::WrapperFace>(wrapper).SetAssociatedAlias(alias);
  });
  // After a failure the object is still answered, so the caller's assignment goes through while
  // `AssociatedAlias` may keep its earlier value.
  if (failed) runtime::ShowStandardError(n_.boxes, "CommonAssociatedProperty", *failed);
  return associated;
}

}  // namespace qv::inspectors
