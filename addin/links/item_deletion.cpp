/*
 * Deletes an item and settles what hangs on it. DeleteItems checks that the item is stored and may
 * be deleted, finds the related messages and passes them one at a time to Treat, which deletes the
 * message, removes its link to the item or leaves it alone. The item's IDs and alias are read
 * first, because Treat compares with them, and the item itself goes last. A related item that
 * fails does not stop the others: its name is listed in the outcome and the loop goes on.
 */
#include "addin/links/item_deletion.h"

#include "addin/runtime/message_pump.h"
#include "addin/runtime/trace_execution.h"
#include "platform/automation/object.h"
#include "platform/automation/try.h"
#include "platform/automation/vbruntime.h"

namespace qv::links {

namespace {

// A member the object lacks, or that fails, reads as empty text, so the naming and class tests
// below need no error handling.
std::string DeletionText(const Variant& object, const char* member) {
  return ValueOr([&] { return GetMember(object, member).ToString(); }, std::string());
}

// How the outcome names an item: its Subject, a contact without one its
// FullName.
std::string DeletionName(const Variant& item) {
  const std::string subject = DeletionText(item, "Subject");
  return subject.empty() ? DeletionText(item, "FullName") : subject;
}

bool DeletionIsActivity(const Variant& item) {
  const std::string messageClass = DeletionText(item, "MessageClass");
  // The trailing * lets derived classes in as well: "IPM.Task.Custom" counts as a task.
  return vb::Like(messageClass, "IPM.Appointment*") || vb::Like(messageClass, "IPM.Task*");
}

}  // namespace

void ItemDeletion::Status(bool showStatus, const std::string& text) {
  if (!showStatus) return;
  // A failure to translate or set the text is swallowed, so the status line cannot stop a
  // deletion.
  Try([&] { n_.status.SetStatusLine(n_.translator.Translate(text)); });
  modQVL::DoEvents(n_.tracer);
}

void ItemDeletion::DeleteChecked(const Variant& target, const Variant& rightsOf, const std::string& name,
                                 ItemDeletionOutcome& outcome) {
  // A rights check that raises counts as a refusal, so nothing is deleted without a clear yes.
  if (!ValueOr([&] { return n_.rights.MayDelete(rightsOf); }, false)) {
    outcome.refused.push_back(name);
    return;
  }
  if (Try([&] { CallMember(target, "Delete"); })) {
    outcome.deleted.push_back(name);
  } else {
    outcome.failed.push_back(name);
  }
}

void ItemDeletion::Treat(const Variant& message, const std::string& itemId, const std::string& alias,
                         ItemDeletionOutcome& outcome) {
  const std::string name = DeletionName(message);
  DeletionFolderKind kind;
  // The folder's kind decides everything after this, so a message whose folder cannot be read is
  // left untouched and listed as failed.
  if (!Try([&] { kind = n_.folders.KindOfMessageFolder(message); })) {
    outcome.failed.push_back(name);
    return;
  }
  // An item outside the folder set is not the system's to change.
  if (!kind.inFolderSet) {
    outcome.kept.push_back(name);
    return;
  }
  if (kind.association) {
    DeleteChecked(message, message, name, outcome);
    return;
  }
  const Variant related = ValueOr([&] { return n_.items.MapiMessage2OutlookItem(message); }, Variant::Nothing());
  if (!related.HoldsObject()) {
    outcome.failed.push_back(name);
    return;
  }
  // Without the empty test, an alias that could not be read would equal a failed TopLevelAlias,
  // both being "", and the message would be deleted.
  if (!alias.empty() && ValueOr([&] { return n_.folders.TopLevelAlias(related); }, std::string()) == alias) {
    DeleteChecked(message, message, name, outcome);
    return;
  }
  // The first Outlook link to the item, and how many the related item has.
  std::int32_t index = 0;
  std::int32_t count = 0;
  const bool read = Try([&] {
    const Variant links = GetMember(related, "Links");
    count = GetMember(links, "Count").ToLong();
    // Links count from 1, so index 0 can stand for not found, and the loop ends at the first
    // match. A link whose item cannot be opened is passed over.
    for (std::int32_t i = 1; i <= count && index == 0; ++i) {
      const Variant linked =
          ValueOr([&] { return GetMember(CallMember(links, "Item", {Variant::Long(i)}), "Item"); }, Variant::Nothing());
      if (linked.HoldsObject() && ValueOr([&] { return n_.entryIds.SafeEntryID(linked); }, std::string()) == itemId) {
        index = i;
      }
    }
  });
  if (!read) {
    outcome.failed.push_back(name);
    return;
  }
  if (index == 0) {
    outcome.kept.push_back(name);
    return;
  }
  // An activity that hangs on the deleted item alone goes with it; the user
  // may not delete it, it stays as it is.
  if (count == 1 && DeletionIsActivity(related)) {
    DeleteChecked(related, related, name, outcome);
    return;
  }
  // Remove and Save stand or fall together: if either raises, the item is listed as failed and not
  // as unlinked.
  if (Try([&] {
        CallMember(GetMember(related, "Links"), "Remove", {Variant::Long(index)});
        CallMember(related, "Save");
      })) {
    outcome.unlinked.push_back(name);
  } else {
    outcome.failed.push_back(name);
  }
}

ItemDeletionOutcome ItemDeletion::DeleteItems(const Variant& item, bool showStatus) {
  modQVL::TraceScope trace(n_.tracer, "ClientObject", "DeleteItems");
  ItemDeletionOutcome outcome;
  if (!item.HoldsObject()) return outcome;
  const std::string searchKey = ValueOr([&] { return n_.identity.SearchKey(item); }, std::string());
  // An item never saved has nothing hanging on it and nothing to delete.
  const std::string itemId = ValueOr([&] { return n_.entryIds.SafeEntryID(item); }, std::string());
  // The search for related items needs the search key and the comparison with their links needs
  // the EntryID; when either is absent or unreadable the outcome is empty, without a failure
  // listed.
  if (searchKey.empty() || itemId.empty()) return outcome;
  const std::string itemName = DeletionName(item);
  // Nothing hanging on an item the user may not delete is touched either.
  if (!ValueOr([&] { return n_.rights.MayDelete(item); }, false)) {
    outcome.refused.push_back(itemName);
    return outcome;
  }

  if (showStatus) {
    Try([&] {
      n_.status.SetStatusLine(n_.translator.Translate("Searching for related items..."));
      n_.status.SetCaption(n_.translator.Translate("Quorvel Deletions"));
      n_.status.ShowModeless();
    });
    modQVL::DoEvents(n_.tracer);
  }
  const std::string alias = ValueOr([&] { return n_.folders.AliasOfItem(item); }, std::string());
  const Variant related = ValueOr([&] { return n_.related.FindRelatedItems(item, searchKey); }, Variant::Nothing());
  // A failed search or count gives 0: the loop is skipped and the item is still deleted below.
  const std::int32_t count = ValueOr([&] { return GetMember(related, "Count").ToLong(); }, 0);
  for (std::int32_t i = 1; i <= count; ++i) {
    Status(showStatus, "Processing {" + std::to_string(i) + "} of {" + std::to_string(count) + "} item(s)");
    const Variant message = ValueOr([&] { return CallMember(related, "Item", {Variant::Long(i)}); }, Variant());
    if (!message.HoldsObject()) continue;
    // Should the item turn up among its own related messages, it is skipped, since it is deleted
    // after the loop.
    if (DeletionText(message, "ID") == itemId) continue;
    Treat(message, itemId, alias, outcome);
  }

  const Variant own = ValueOr([&] { return n_.stores.CdoMessageOf(item); }, Variant::Nothing());
  // The item goes last, so that links to it could still be opened and compared while Treat ran. A
  // CDO message that cannot be had counts as failed, like a Delete that raises.
  if (own.HoldsObject() && Try([&] { CallMember(own, "Delete"); })) {
    outcome.itemDeleted = true;
  } else {
    outcome.failed.push_back(itemName);
  }
  if (showStatus) {
    Try([&] { n_.status.Unload(); });
    modQVL::DoEvents(n_.tracer);
  }
  return outcome;
}

}  // namespace qv::links
