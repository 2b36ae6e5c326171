/*
 * Reacts to a changed property of the item behind a wrapper: the event is filtered first, then the
 * lower-cased property name picks a reaction, and Tail follows with the small field corrections.
 * The longest path, LinksReactions, links users, refills the Links combo box, settles the
 * associated item, copies the associating fields and writes the primary keys. The wrapper carries
 * the associated item between these steps, so their order matters. One outer Try encloses the
 * reactions: an error that no inner Try catches drops the remaining steps, Tail included.
 */
#include "addin/inspectors/property_change_handler.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "addin/inspectors/event_manager_modes.h"
#include "addin/inspectors/wrapper_registry.h"
#include "addin/runtime/addin_objects.h"
#include "addin/runtime/folder_class_face.h"
#include "addin/runtime/trace_execution.h"
#include "addin/runtime/word_forms.h"
#include "addin/runtime/entry_ids.h"
#include "platform/windows/message_box.h"
#include "platform/automation/collection.h"
#include "platform/automation/error.h"
#include "platform/automation/object.h"
#include "platform/automation/try.h"
#include "platform/automation/vbruntime.h"

namespace qv::inspectors {

using runtime::FolderClassFace;
using runtime::WrapperFace;
using runtime::WrapperMember;

namespace {

constexpr const char* kChangeModule = "modQVL";
constexpr const char* kChangeProcedure = "CommonPropertyChangeEventHandler";

void ChangeSetObject(const Variant& target, std::string_view name, const Variant& value) {
  Args none;
  Target(target).Set(name, none, value);
}

WrapperFace& ChangeWrapper(const Variant& wrapper) { return runtime::RequireAddinObject<WrapperFace>(wrapper); }

FolderClassFace& ChangeFolderClass(const Variant& folderClass) {
  return runtime::RequireAddinObject<FolderClassFace>(folderClass);
}

bool ChangeLikeAny(const std::string& text, std::initializer_list<const char*> patterns) {
  return std::any_of(patterns.begin(), patterns.end(), [&](const char* p) { return vb::Like(text, p); });
}

// The patterns have no dot before the star, so "IPM.TaskRequest" counts as well as "IPM.Task" and
// "IPM.Task.Custom".
bool ChangeIsActivityClass(const std::string& messageClass) {
  return ChangeLikeAny(messageClass, {"IPM.Task*", "IPM.Appointment*", "IPM.Activity*"});
}

// A link whose item is gone for good: the store says it was moved or deleted
// or cannot find it, or the link opens nothing. Any other failure to read it
// (a store that cannot be reached for a moment, a busy item) says nothing
// about the item.
bool ChangeLinkedItemGone(const AutomationError& error) {
  // Two codes are recognised by number; the description is searched as well, ignoring case, for a
  // moved or deleted item reported under another number.
  const std::int32_t number = error.Number();
  return number == err::MAPI_E_OBJECT_DELETED || number == err::MAPI_E_NOT_FOUND ||
         vb::InStr(1, error.Description(), "moved or deleted", vb::CompareMode::Text) > 0;
}

// The name a linked item is listed under in the Links combo box: its full
// name, else (a company) its company name, else its subject, cut before a
// " (" that opens a bracketed part.
std::string ChangeListedName(const Variant& linked) {
  std::string name;
  Try([&] { name = GetMember(linked, "FullName").ToString(); });
  if (name.empty() && vb::Like(ValueOr([&] { return GetMember(linked, "MessageClass").ToString(); }, std::string()),
                               "IPM.Contact*")) {
    Try([&] { name = GetMember(linked, "CompanyName").ToString(); });
  }
  if (name.empty()) Try([&] { name = GetMember(linked, "Subject").ToString(); });
  // The text must end in ")" to be cut, and the cut is at the first " (": "Acme (UK)" becomes
  // "Acme", while "Acme (UK) Ltd" stays whole.
  if (vb::Like(name, "* (*)")) name = name.substr(0, name.find(" ("));
  return name;
}

}  // namespace

// Starts from the default, so that field names can still be built when the configured prefix
// cannot be read.
std::string PropertyChangeHandler::Prefix() {
  std::string prefix = runtime::kDefaultFieldPrefix;
  Try([&] { prefix = n_.prefix.Prefix(); });
  return prefix;
}

void PropertyChangeHandler::CommonPropertyChangeEventHandler(const std::string& property, const Variant& wrapper,
                                                             const Variant& commandBar) {
  modQVL::TraceScope trace(n_.tracer, kChangeModule, kChangeProcedure);
  const std::string lower = vb::LCase(property);

  auto* w = runtime::AsAddinObject<WrapperFace>(wrapper);
  // Sampled once at entry and handed down, so the associated item step in LinksReactions goes by
  // the state before the reactions, even if one of them changes it. It stays false when the
  // wrapper does not answer OpenEvent or the read fails.
  bool openedBefore = false;
  if (w && w->Answers(WrapperMember::OpenEvent)) Try([&] { openedBefore = w->OpenEvent(); });

  // An empty alias ends the handler before anything is logged or changed; a wrapper that does not
  // answer Alias at all goes on.
  if (w && w->Answers(WrapperMember::Alias) && Holds([&] { return w->Alias().empty(); })) return;

  // A change of "Email1Address" also logs its twin "Email1DisplayName". This stands before the
  // event manager check, so the twin is logged even when that check then skips the event.
  if (vb::Like(lower, "email*address")) {
    Try([&] {
      const std::string twin = vb::Replace(property, "address", "DisplayName", 1, -1, vb::CompareMode::Text);
      n_.changes.LogFieldChanges(wrapper, twin);
    });
  }

  if (w && w->Answers(WrapperMember::EventManager)) {
    const bool skipped = Holds([&] { return EventManagerStandsBack(w->EventManager(), lower); });
    if (skipped) return;
  }

  // From here a failing reaction ends the handler without a word.
  Try([&] {
    Variant item = ChangeWrapper(wrapper).ClassItem();
    // Links.Count is read after LinkRecipients, so links just made for the recipients count.
    // Unlike the "links" branch, this one also asks for the wrapper's current OpenEvent, not the
    // value sampled at entry.
    if (lower == "requiredattendees" || lower == "statusoncompletionrecipients") {
      n_.links.LinkRecipients(wrapper);
      if (GetMember(GetMember(item, "Links"), "Count").ToLong() > 0 && ChangeWrapper(wrapper).OpenEvent()) {
        LinksReactions(wrapper, item, commandBar, openedBefore);
      }
    } else if (lower == "links") {
      LinksReactions(wrapper, item, commandBar, openedBefore);
    } else if (lower == "type") {
      RegardingPickList(wrapper, item);
    }
    // Runs for properties without a branch above, too. The name is passed in its original case
    // because Tail compares "Email1Address" and "Sensitivity" exactly.
    Tail(property, wrapper, item);
  });
}

void PropertyChangeHandler::LinksReactions(const Variant& wrapper, const Variant& item, const Variant& commandBar,
                                           bool openedBefore) {
  WrapperFace& w = ChangeWrapper(wrapper);
  const std::string alias = w.Alias();
  const std::string messageClass = GetMember(item, "MessageClass").ToString();
  if (alias == "Tasks" || alias == "Appointments") w.SetSubject();

  // A stored item whose window is still opening has its user links already.
  if (GetMember(GetMember(item, "Links"), "Count").ToLong() > 0) {
    // All four conditions must hold to skip the user links. A stored appointment with a command
    // bar and OpenEvent still false is skipped; a new one in the same state has no EntryID, so its
    // users are linked.
    const bool opening = w.Answers(WrapperMember::OpenEvent) && commandBar.HoldsObject() && !w.OpenEvent() &&
                         !runtime::StoredEntryID(item).empty();
    if (!opening) n_.links.LinkUsers(wrapper, true);
  }

  Variant controls = w.Controls();
  if (controls.HoldsObject() && ChangeIsActivityClass(messageClass) && w.OpenEvent()) {
    Variant viewControls = n_.controls.ControlsByType(item, "IOVCtl", 1);
    if (GetMember(viewControls, "Count").ToLong() > 0) {
      n_.controls.LoadViewControl(item, CallMember(viewControls, "Item", {Variant::Long(1)}));
    }
  }

  FillLinksCombo(wrapper, item, messageClass, alias);

  // A failed lookup leaves the alias empty. A contact without a top-level alias stops at the next
  // line, with its associated item and primary keys untouched; other classes go on, and activities
  // do so with an empty alias every time.
  std::string topAlias;
  Try([&] { topAlias = TopLevelAlias(item, messageClass); });
  if (topAlias.empty() && vb::Like(messageClass, "IPM.Contact*")) return;

  // The key is written only where the item already has the field. The step has its own Try so that
  // a failure here does not cost the item its associating fields and primary keys.
  Try([&] {
    if (topAlias.empty()) return;
    Variant associated = w.Associated();
    if (!associated.HoldsObject()) return;
    if (!n_.fields.HasUserProperty(item, Prefix() + "ParentSearchKey")) return;
    n_.fields.WriteUserProperty(item, Prefix() + "ParentSearchKey", Variant(n_.links.SearchKey(associated)));
  });

  if (openedBefore) {
    Variant folderClass = n_.folderClasses.FolderClassByAlias(alias);
    if (folderClass.HoldsObject() && ChangeFolderClass(folderClass).Associations.empty()) {
      // Must be read before FindAssociated, which may clear the wrapper's associated item:
      // AssociatedLost needs the old one to tell an item that was unlinked from one that never
      // existed.
      Variant before = Variant::Nothing();
      Try([&] { before = w.Associated(); });
      FindAssociated(wrapper, item, topAlias);
      WriteAssociatingFields(wrapper, item, folderClass, messageClass, before);
    }
  }

  WritePrimaryKeys(item, alias, messageClass);
}

void PropertyChangeHandler::FillLinksCombo(const Variant& wrapper, const Variant& item, const std::string& messageClass,
                                           const std::string& alias) {
  Variant folderClass = n_.folderClasses.FolderClassByAlias(alias);
  if (!folderClass.HoldsObject() || !ChangeFolderClass(folderClass).LinksToolBar) return;
  Variant combo = n_.controls.ControlClassByTag(ChangeWrapper(wrapper).Controls(), "Links");
  if (!combo.HoldsObject()) return;

  Variant box = ChangeWrapper(combo).ClassItem();
  // Kept before the box is cleared, so that the user's text can be put back once the list is
  // refilled.
  const std::string earlierText = GetMember(box, "Text").ToString();
  CallMember(box, "Clear");
  auto entries = Collection::Create();
  // The collection is attached while still empty and filled further down. Its entries run parallel
  // to the rows of the box: entry n describes row n.
  ChangeSetObject(combo, "Tag", Variant(ObjectPtr(entries)));

  const bool contact = vb::Like(messageClass, "IPM.Contact*");
  Variant links = GetMember(item, "Links");
  Variant recordset = Variant::Nothing();
  std::int32_t count = 0;
  // Contacts are walked through a recordset of entry IDs, other items through Links. In the loop
  // below the index i addresses an item only in the second case; the recordset moves on by
  // MoveNext.
  if (contact) {
    recordset = n_.links.LinksRecordset(item);
    count = GetMember(recordset, "RecordCount").ToLong();
  } else {
    count = GetMember(links, "Count").ToLong();
  }

  // Each linked item is read once; the names are sorted here, not in the
  // combo box.
  std::vector<std::pair<std::string, std::string>> rows;
  for (std::int32_t i = 1; i <= count; ++i) {
    Try([&] {
      Variant linked = Variant::Nothing();
      if (contact) {
        const std::string entryId =
            GetMember(CallMember(GetMember(recordset, "Fields"), "Item", {Variant("EntryID")}), "Value").ToString();
        Try([&] { linked = n_.lookup.GetItemFromID(entryId); });
        // Comes before the early returns below, so an item that cannot be opened or has no name
        // does not leave the next pass on the same record.
        Try([&] { CallMember(recordset, "MoveNext"); });
      } else {
        linked = GetMember(CallMember(links, "Item", {Variant::Long(i)}), "Item");
      }
      if (!linked.HoldsObject()) return;
      const std::string name = ChangeListedName(linked);
      if (name.empty()) return;
      std::string fullName;
      Try([&] { fullName = GetMember(linked, "FullName").ToString(); });
      // The tag is "<FullName>;<EntryID>;<StoreID>". An item without a full name gives
      // ";<EntryID>;<StoreID>", so the IDs keep their places.
      const std::string tag = fullName + ";" + runtime::StoredEntryID(linked) + ";" +
                              GetMember(GetMember(linked, "Parent"), "StoreID").ToString();
      rows.emplace_back(name, tag);
    });
    // Other events may run here. The rows are gathered in a local vector, and the box is filled
    // only after the last pump.
    Try([&] { n_.settings.PumpMessages(); });
  }
  // Names that differ only in case compare as equal and keep the order of the links.
  std::stable_sort(rows.begin(), rows.end(), [](const auto& a, const auto& b) {
    return vb::StrComp(a.first, b.first, vb::CompareMode::Text) < 0;
  });
  for (const auto& row : rows) {
    Try([&] {
      // The row goes in before its tag: if AddItem fails, the tag is not added either and the two
      // lists stay in step.
      CallMember(box, "AddItem", {Variant(row.first)});
      entries->Add(Variant(row.second));
    });
  }

  Try([&] {
    if (GetMember(box, "ListCount").ToLong() < 1) return;
    if (!earlierText.empty()) LetMember(box, "Text", Variant(earlierText));
    // An index of 0 is taken as no row chosen, and the first row, number 1, is picked. A row
    // already chosen, for instance by the restored text, is kept.
    if (GetMember(box, "ListIndex").ToLong() == 0) LetMember(box, "ListIndex", Variant::Long(1));
  });
}

std::string PropertyChangeHandler::TopLevelAlias(const Variant& item, const std::string& messageClass) {
  if (ChangeIsActivityClass(messageClass)) return {};
  std::string topAlias = n_.folders.TopLevelAlias(item);
  // An alias that no folder class is registered for counts as none, so callers have only the empty
  // string to test.
  if (!topAlias.empty() && !n_.folderClasses.FolderClassByAlias(topAlias).HoldsObject()) topAlias.clear();
  return topAlias;
}

void PropertyChangeHandler::FindAssociated(const Variant& wrapper, const Variant& item, const std::string& topAlias) {
  WrapperFace& w = ChangeWrapper(wrapper);
  Variant links = GetMember(item, "Links");
  // Without a top-level alias there is nothing to match: the first link is taken, but only when
  // the wrapper holds no associated item yet, and an item without links loses the one it had.
  if (topAlias.empty()) {
    const std::int32_t count = GetMember(links, "Count").ToLong();
    if (count == 0) {
      w.SetAssociated(Variant::Nothing());
    } else if (!w.Associated().HoldsObject()) {
      w.SetAssociated(GetMember(CallMember(links, "Item", {Variant::Long(1)}), "Item"));
    }
    return;
  }

  // The associated item stays while the item still links it and it lies
  // under the same top-level folder.
  Try([&] {
    Variant associated = w.Associated();
    if (!associated.HoldsObject()) return;
    const bool stays = n_.linking.LinkExistsByID(item, associated) &&
                       n_.aliases.GetAliasByFolder(GetMember(associated, "Parent")) == topAlias;
    if (!stays) w.SetAssociated(Variant::Nothing());
  });

  Try([&] {
    // An associated item that passed the check above, or that could not be checked, ends the
    // search; links are only walked and cleaned up when there is none.
    if (w.Associated().HoldsObject()) return;
    std::int32_t i = 1;
    // The count is read again on each pass because the loop itself may remove links.
    while (i <= GetMember(links, "Count").ToLong()) {
      Variant linked = Variant::Nothing();
      auto failed = CaughtError([&] { linked = GetMember(CallMember(links, "Item", {Variant::Long(i)}), "Item"); });
      // Only a link whose item is gone is removed; one that cannot be read
      // just now is kept for the next time.
      const bool gone = failed ? ChangeLinkedItemGone(*failed) : !linked.HoldsObject();
      // After a removal the positions shift, so the walk starts over: with links A, gone, B the
      // second is removed, A is read again and B is then found at 2. A link that cannot be removed
      // falls through to the increment, which keeps the loop from returning to it endlessly.
      if (gone) {
        if (Try([&] { CallMember(links, "Remove", {Variant::Long(i)}); })) {
          i = 1;
          continue;
        }
      }
      if (!failed && linked.HoldsObject()) {
        std::string linkedAlias;
        Try([&] { linkedAlias = n_.aliases.GetAliasByFolder(GetMember(linked, "Parent")); });
        if (linkedAlias == topAlias) {
          w.SetAssociated(linked);
          // WriteAssociatingFields reads this alias when no associated item is left, to choose the
          // folder its blank item comes from.
          w.SetAssociatedAlias(topAlias);
          return;
        }
      }
      ++i;
    }
  });
}

// Whether the item no longer links the associated item it had: the wrapper
// held one before and holds none now. One that cannot be asked about counts
// as still linked.
bool PropertyChangeHandler::AssociatedLost(const Variant& wrapper, const Variant& item, const Variant& before) {
  if (!before.HoldsObject()) return false;
  if (ValueOr([&] { return ChangeWrapper(wrapper).Associated().HoldsObject(); }, true)) return false;
  return !ValueOr([&] { return n_.linking.LinkExistsByID(item, before); }, true);
}

void PropertyChangeHandler::WriteAssociatingFields(const Variant& wrapper, const Variant& item,
                                                   const Variant& folderClass, const std::string& messageClass,
                                                   const Variant& before) {
  const bool contact = vb::Like(messageClass, "IPM.Contact*");
  Variant source = ChangeWrapper(wrapper).Associated();
  if (!source.HoldsObject()) {
    if (n_.fields.HasUserProperty(item, Prefix() + "ParentSearchKey")) {
      n_.fields.WriteUserProperty(item, Prefix() + "ParentSearchKey", Variant(std::string()));
    }
    // A blank item of the folder stands for the missing one, so that the
    // associating fields it would have given are emptied; it is never saved.
    Variant folder = Variant::Nothing();
    // A contact takes its blank from the folder of its last associated alias, or from its own
    // class's folder when there is none; other items take it from the company folder.
    if (contact) {
      const std::string associatedAlias = ChangeWrapper(wrapper).AssociatedAlias();
      folder = associatedAlias.empty() ? ChangeFolderClass(folderClass).Folder() : n_.folders.FolderByAlias(associatedAlias);
    } else {
      folder = n_.folders.FolderByAlias(n_.settings.CompanyFolderAlias());
    }
    if (!folder.HoldsObject()) return;
    source = CallMember(GetMember(folder, "Items"), "Add");
  }
  if (!source.HoldsObject()) return;
  // An EntryID tells a real associated item from the blank, which has none because it was never
  // saved. Only a contact with a stored source passes the source first and itself second; the last
  // branch passes them the other way round.
  if (contact && !runtime::StoredEntryID(source).empty()) {
    n_.links.WriteAssociatingFields(folderClass, source, item, true, false, true);
  } else if (contact && !runtime::StoredEntryID(item).empty() && AssociatedLost(wrapper, item, before)) {
    // A saved contact that no longer links its associated item takes the
    // blank's empty values in place of those the old item gave; left to the
    // copy's own choice a saved contact would be the giver and keep them.
    // An associated item that is still linked, only not under the item's
    // top-level folder, is not lost: what it gave stays.
    n_.links.GiveAssociatingFields(folderClass, source, item);
  } else {
    n_.links.WriteAssociatingFields(folderClass, item, source, true, false, true);
  }
}

void PropertyChangeHandler::WritePrimaryKeys(const Variant& item, const std::string& alias,
                                             const std::string& messageClass) {
  Variant adding = Variant::Nothing();
  // While a link is being added, that one item alone is used and the item's Links are not read;
  // otherwise every link that can be opened is taken.
  Try([&] { adding = n_.links.LinkBeingAdded(); });
  std::vector<Variant> linkedItems;
  if (adding.HoldsObject()) {
    linkedItems.push_back(n_.links.SafeItem(adding, false));
  } else {
    Variant links = GetMember(item, "Links");
    const std::int32_t count = GetMember(links, "Count").ToLong();
    for (std::int32_t i = 1; i <= count; ++i) {
      Try([&] { linkedItems.push_back(GetMember(CallMember(links, "Item", {Variant::Long(i)}), "Item")); });
    }
  }

  const std::string prefix = Prefix();
  for (const Variant& linked : linkedItems) {
    if (!linked.HoldsObject()) continue;
    Variant linkedClass = Variant::Nothing();
    Variant ownClass = Variant::Nothing();
    Try([&] {
      linkedClass = n_.folders.FolderClassByItem(linked);
      ownClass = n_.folderClasses.FolderClassByAlias(alias);
    });
    if (linkedClass.HoldsObject() && ownClass.HoldsObject()) {
      const std::string singular =
          modQVL::Singular(n_.tracer, n_.boxes, ChangeFolderClass(linkedClass).FolderAlias());
      // The linked item's folder class names the fields: with the singular "Company" they are
      // "<prefix>PrimaryCompanySearchKey" and "<prefix>PrimaryCompanyEntryID".
      const std::string searchKeyName = prefix + "Primary" + singular + "SearchKey";
      // Only empty fields are written, so among several links of one class the first with a key
      // wins. An item other than a contact gets the search key even without having the field; the
      // EntryID below is written only where the field exists.
      if (n_.fields.FieldValue(item, searchKeyName).Text().empty() &&
          (n_.fields.HasUserProperty(item, searchKeyName) || !vb::Like(messageClass, "*.Contact*"))) {
        n_.fields.WriteUserProperty(item, searchKeyName, Variant(n_.links.SearchKey(linked)));
      }
      const std::string entryIdName = prefix + "Primary" + singular + "EntryID";
      if (n_.fields.FieldValue(item, entryIdName).Text().empty() && n_.fields.HasUserProperty(item, entryIdName)) {
        n_.fields.WriteUserProperty(item, entryIdName, Variant(runtime::StoredEntryID(linked)));
      }
    }
    if (adding.HoldsObject()) break;
  }
}

void PropertyChangeHandler::RegardingPickList(const Variant& wrapper, const Variant& item) {
  if (!vb::Like(GetMember(item, "MessageClass").ToString(), "IPM.Activity*")) return;
  if (!n_.settings.LoadRegardingByType()) return;
  Variant controls = ChangeWrapper(wrapper).Controls();
  if (!controls.HoldsObject()) return;
  Variant regarding = n_.controls.ControlClassByTag(controls, "QV Regarding");
  if (!regarding.HoldsObject()) return;
  // An activity of type "Call" looks for the pick list "Call Regarding"; when there is no such
  // list, the general regarding list is loaded.
  const std::string byType = vb::Trim(GetMember(item, "Type").ToString()) + " Regarding";
  Variant list = ChangeWrapper(regarding).ClassItem();
  if (n_.controls.PickListExists(byType)) {
    n_.controls.LoadPickList(list, byType);
  } else {
    n_.controls.LoadPickList(list, n_.settings.RegardingPickList());
  }
}

void PropertyChangeHandler::Tail(const std::string& property, const Variant& wrapper, const Variant& item) {
  // This mode holds back the field attributes only; the corrections below still run.
  if (ChangeWrapper(wrapper).EventManager() != event_manager::kNoAttributes) {
    n_.links.SetFieldAttributes(wrapper, property);
  }

  if (vb::LCase(property) == "businessaddresscity") {
    const std::string city = GetMember(item, "BusinessAddressCity").ToString();
    if (city.find(", ") != std::string::npos) {
      const auto parts = vb::Split(city, ",");
      // Only a city with exactly one comma is split: "A, B, C" gives three parts and stays as it
      // is. The city written back holds no comma, so a change event raised by this write finds
      // nothing more to split.
      if (parts.size() == 2) {
        LetMember(item, "BusinessAddressCity", Variant(parts[0]));
        LetMember(item, "BusinessAddressState", Variant(parts[1]));
      }
    }
  }

  // Fills in the name of a user entry from its resolved address. A name already present is kept,
  // and an address that is empty or resolves to nothing leaves the name empty.
  if (property == "Email1Address" && ChangeWrapper(wrapper).Alias() == n_.settings.SystemFolderAlias("Users") &&
      GetMember(item, "FullName").ToString().empty()) {
    const std::string address = GetMember(n_.links.SafeItem(item, true), "Email1Address").ToString();
    if (!address.empty()) {
      Variant recipient = n_.settings.ResolveRecipient(address);
      if (recipient.HoldsObject()) LetMember(item, "FullName", GetMember(recipient, "Name"));
    }
  }

  // Any value other than 0, Outlook's normal sensitivity, brings up the warning; going back to
  // normal shows nothing.
  if (property == "Sensitivity" && GetMember(item, "Sensitivity").ToLong() != 0) {
    runtime::ShowMessage(n_.boxes, kPrivateItemWarning, win::mb::Exclamation);
  }
}

}  // namespace qv::inspectors
