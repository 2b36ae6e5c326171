/*
 * Takes one item through a chain of tests that ends with a fresh copy in the target folder, with
 * earlier copies removed, or with nothing changed there. Sync guards the run with a busy flag,
 * because the message pump lets other calls arrive midway, and hands a Run record to Steps. Steps
 * fills the record in order: class and alias, then key, links and target folder, which
 * RemovableCopies and MakeCopy rely on. Early reads fall back to a default on error; later errors
 * leave Steps and are swallowed in Sync.
 */
#include "addin/sync/public_copies.h"

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <optional>
#include <vector>

#include "addin/runtime/message_pump.h"
#include "addin/runtime/show_message.h"
#include "addin/runtime/trace_execution.h"
#include "platform/automation/object.h"
#include "platform/automation/try.h"
#include "platform/automation/vbruntime.h"

namespace qv::sync {

namespace {

constexpr const char* kCopyModule = "ClientObject";

std::string LowerCopyText(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
  return text;
}

std::int32_t CopyCount(const Variant& collection) {
  if (!collection.HoldsObject()) return 0;
  return static_cast<std::int32_t>(GetMember(collection, "Count").ToLong());
}

// An object that is Nothing and a member that fails both give "", so callers test for empty text
// instead of handling errors.
std::string CopyText(const Variant& object, const char* member) {
  return ValueOr([&] { return object.HoldsObject() ? GetMember(object, member).ToString() : std::string(); },
                 std::string());
}

std::string CopySafeFieldText(const Variant& safe, std::int32_t tag) {
  return ValueOr([&] { return CallMember(safe, "Fields", {Variant::Long(tag)}).ToString(); }, std::string());
}

}  // namespace

// State of one run, filled by Steps and its helpers. Sync keeps it outside the Try, so
// statusLoaded survives an error.
struct PublicCopies::Run {
  Variant item;
  Variant safe;
  // The caller's doSync as passed in; Steps overwrites the parameter itself with True before the
  // open-task test needs the original.
  bool requested = false;
  bool appointment = false;
  std::string alias;
  std::string key;
  std::string itemId;
  std::string userName;
  Variant target;
  bool statusLoaded = false;
};

void PublicCopies::TracePoint(const std::string& name) {
  modQVL::TraceExecution(n_.tracer, kCopyModule, name, "Initialize");
  modQVL::TraceExecution(n_.tracer, kCopyModule, name, "Terminate");
}

void PublicCopies::SyncPublicCopy(const Variant& item, bool doSync, bool) { Sync(item, doSync); }

bool PublicCopies::Sync(const Variant& item, bool& doSync) { return Sync(item, doSync, busy_); }

// A refused call leaves doSync as it came, and so does a run whose item is not found again.
bool PublicCopies::Sync(const Variant& item, bool& doSync, bool& busy) {
  modQVL::TraceScope trace(n_.tracer, kCopyModule, "SyncPublicCopy");
  if (busy) return false;
  busy = true;
  Run run;
  run.item = item;
  run.requested = doSync;
  // From step 9 on an error ends the run quietly, as a stop does.
  Try([&] { Steps(run, doSync); });
  // Still set only when an error left LinkRecipients while its status window was up.
  if (run.statusLoaded) Try([&] { n_.status.Unload(); });
  busy = false;
  Try([&] { modQVL::DoEvents(n_.tracer); });
  return false;
}

// True ends the run, and is reached only when each test before it has failed: a PST store, the
// default Calendar, no sender name, a sender equal to the user by name or address, and a user name
// containing "/CN" all answer False and let the run go on.
bool PublicCopies::OwnerTestStops(Run& run) {
  if (vb::Like(ValueOr([&] { return n_.settings.StoreLocation(); }, std::string()), "*PST*")) return false;
  const std::string folderId = CopyText(ValueOr([&] { return GetMember(run.item, "Parent"); }, Variant::Nothing()),
                                        "EntryID");
  if (folderId == ValueOr([&] { return n_.people.DefaultCalendarId(); }, std::string())) return false;
  std::string sender = ValueOr([&] { return n_.people.SentRepresentingName(run.safe); }, std::string());
  if (sender.empty()) sender = CopySafeFieldText(run.safe, kPrSenderName);
  if (sender.empty() || sender == run.userName) return false;
  // Addresses are compared in lower case on both sides, so "Ann@X" equals "ann@x"; the names above
  // are compared exactly.
  const std::string me = LowerCopyText(ValueOr([&] { return n_.people.CurrentUserAddress(); }, std::string()));
  const std::string senderAddress = CopySafeFieldText(run.safe, kPrSenderEmailAddress);
  if (LowerCopyText(senderAddress) == me ||
      LowerCopyText(CopySafeFieldText(run.safe, kPrSentRepresentingEmailAddress)) == me)
    return false;
  modQVL::TraceExecution(n_.tracer, kCopyModule, "SyncPublicCopy_1a_" + senderAddress, "Initialize");
  modQVL::TraceExecution(n_.tracer, kCopyModule, "SyncPublicCopy_1a" + senderAddress, "Terminate");
  TracePoint("SyncPublicCopy_1b_" + me);
  if (vb::Like(run.userName, "*/CN*")) return false;
  TracePoint("SyncPublicCopy_1c");
  return true;
}

void PublicCopies::Steps(Run& run, bool& doSync) {
  // Steps 1 to 8: errors passed over.
  if (!run.item.HoldsObject()) return;
  run.itemId = CopyText(run.item, "EntryID");
  const std::string storeId =
      CopyText(ValueOr([&] { return GetMember(run.item, "Parent"); }, Variant::Nothing()), "StoreID");
  // Found again in the store the program is logged on to: an item never
  // saved has no EntryID and ends here.
  const Variant again = run.itemId.empty()
                            ? Variant::Nothing()
                            : ValueOr([&] { return n_.lookup.GetItemFromID(run.itemId, storeId); }, Variant::Nothing());
  if (!again.HoldsObject()) return;
  run.userName = ValueOr([&] { return n_.people.CurrentUserName(); }, std::string());
  run.safe = ValueOr(
      [&] {
        bool save = false;
        return n_.identity.SafeItem(run.item, save);
      },
      Variant::Nothing());
  // From here the caller gets True back even when the run stops early; only the single-link test
  // below turns it to False.
  doSync = true;
  const std::string messageClass = CopyText(run.item, "MessageClass");
  // The trailing * takes in derived classes: "IPM.Appointment.Custom" counts as an appointment,
  // and "IPM.TaskRequest" passes the task test below.
  run.appointment = vb::Like(messageClass, "IPM.Appointment*");
  if (!run.appointment && !vb::Like(messageClass, "IPM.Task*")) {
    TracePoint("SyncPublicCopy_2");
    return;
  }
  run.alias = run.appointment ? "Appointments" : "Tasks";
  if (run.appointment && OwnerTestStops(run)) return;
  // One user only: a copy is not wanted unless the parameter says so.
  Try([&] {
    // Counted before LinkRecipients adds any links. With the parameter off, one link to an entry
    // in the users' folder sets doSync to False; two links, or one to another folder, leave it
    // True, as does an error.
    const Variant links = GetMember(run.item, "Links");
    if (CopyCount(links) != 1 || n_.settings.CopyForUserOnly(run.alias)) return;
    const Variant linked = GetMember(CallMember(links, "Item", {Variant::Long(1)}), "Item");
    if (!linked.HoldsObject()) return;
    const Variant folder = GetMember(linked, "Parent");
    if (n_.folders.AliasOfFolder(folder) == n_.settings.UsersAlias()) doSync = false;
  });

  // From here on an error ends the run.
  run.key = n_.links.FieldText(run.item, "qvSearchKey");
  // A key kept in the field wins over the item's own: an item that is itself a copy carries the
  // original's key there, and so searches for the same copies.
  if (run.key.empty()) run.key = n_.identity.SearchKey(run.item);
  if (run.key.empty()) {
    TracePoint("SyncPublicCopy_3");
    return;
  }
  bool entryIdOnly = false;
  // An open task goes on unless the caller passed False and the current user owns it; an open
  // appointment ends here either way.
  if (n_.openItems.WrapperOf(run.item, entryIdOnly).HoldsObject()) {
    if (!run.appointment) {
      if (!run.requested && run.userName == n_.people.TaskOwner(run.safe)) {
        TracePoint("SyncPublicCopy_4");
        return;
      }
    } else {
      // The open appointment is copied when its window closes.
      TracePoint("SyncPublicCopy_5");
      return;
    }
  }
  LinkRecipients(run);
  if (CopyCount(GetMember(run.item, "Links")) == 0) {
    TracePoint("SyncPublicCopy_6");
    return;
  }
  CallMember(run.item, "Save");
  if (!n_.links.HasSystemLinks(run.item, false)) {
    TracePoint("SyncPublicCopy_7");
    return;
  }
  run.target = n_.folders.FolderByAlias(run.alias);
  if (!run.target.HoldsObject()) {
    TracePoint("SyncPublicCopy_8");
    return;
  }
  if (n_.folders.IsPublicStore(run.target)) run.target = n_.folders.PublicFolder(run.target);
  if (!run.target.HoldsObject()) {
    TracePoint("SyncPublicCopy_9");
    return;
  }

  // The earlier copies go only once the new one stands, or when none is
  // to be made.
  const std::vector<Variant> earlier = RemovableCopies(run, stores::kKeySearchKey, {});
  // The list was taken before MakeCopy runs, so the new copy is not in it when the whole list is
  // deleted further down.
  if (earlier.empty()) {
    TracePoint("SyncPublicCopy_13 - " + run.key + " - " + CopyText(run.item, "Subject"));
  } else {
    TracePoint("SyncPublicCopy_14");
    TracePoint("SyncPublicCopy_15 - " + std::to_string(earlier.size()));
  }
  const std::int32_t sensitivity =
      ValueOr([&] { return static_cast<std::int32_t>(GetMember(run.item, "Sensitivity").ToLong()); }, 0);
  // Outlook's normal sensitivity is 0; a private item (2) loses its earlier copies and gets no new
  // one.
  if (sensitivity != 0) {
    Remove(earlier, true);
    TracePoint("SyncPublicCopy_10");
    return;
  }
  if (!doSync) {
    Remove(earlier, true);
    TracePoint("SyncPublicCopy_11");
    return;
  }
  if (CopyText(run.target, "EntryID") ==
      CopyText(ValueOr([&] { return GetMember(run.item, "Parent"); }, Variant::Nothing()), "EntryID")) {
    // The item lies in the target folder itself: it is its own public copy.
    Remove(earlier, true);
    return;
  }
  const Variant copy = MakeCopy(run);
  // An error thrown by MakeCopy ends the run as well; either way the earlier copies have not been
  // touched yet.
  if (!copy.HoldsObject()) return;
  // The second search uses the prefixed field. With the prefix "qv" that is the "qvSearchKey"
  // MakeCopy writes, so the search can return the new copy itself; this id keeps it from deletion.
  const std::string copyId = CopyText(copy, "EntryID");
  Remove(earlier, true);
  TracePoint("SyncPublicCopy_16");
  // Copies that turned up meanwhile, found by the key they carry.
  Remove(RemovableCopies(run, n_.settings.FieldPrefix() + "SearchKey", copyId), false);
  n_.links.UpdateQvLinks(copy);
  modQVL::DoEvents(n_.tracer);
}

Variant PublicCopies::MakeCopy(Run& run) {
  const Variant copy = CallMember(run.item, "Copy");
  if (!copy.HoldsObject()) return Variant::Nothing();
  // The client makes the copy beside the item, in the user's own folder: a
  // copy that cannot reach the target folder does not stay there.
  Variant moved = Variant::Nothing();
  const auto failed = CaughtError([&] {
    CallMember(copy, "Save");
    moved = CallMember(copy, "Move", {run.target});
  });
  if (failed || !moved.HoldsObject()) {
    Try([&] { CallMember(copy, "Delete"); });
    // Passed on only after the clean-up; it takes Steps past the removal of the earlier copies.
    if (failed) throw *failed;
    return Variant::Nothing();
  }
  n_.links.WriteUserProperty(moved, "qvSearchKey", run.key);
  CallMember(moved, "Save");
  return moved;
}

std::vector<Variant> PublicCopies::RemovableCopies(Run& run, const std::string& keyField, const std::string& keep) {
  std::vector<Variant> out;
  const Variant found = ValueOr(
      [&] { return n_.search.FindMessagesByKeyField(keyField, Variant(run.key), run.target, true, false); },
      Variant::Nothing());
  const std::int32_t count = ValueOr([&] { return CopyCount(found); }, 0);
  const char* kind = run.appointment ? "IPM.Appointment*" : "IPM.Task*";
  // Automation collections count from 1. Matches are only gathered here, since deleting inside the
  // loop could shift the entries still to be read.
  for (std::int32_t i = 1; i <= count; ++i) {
    const Variant message = ValueOr([&] { return CallMember(found, "Item", {Variant::Long(i)}); }, Variant::Nothing());
    const std::string id = CopyText(message, "EntryID");
    // An entry without a readable EntryID cannot be told from the item itself or from keep, so it
    // is left alone.
    if (id.empty() || id == run.itemId || id == keep) continue;
    if (!vb::Like(CopyText(message, "MessageClass"), kind)) continue;
    // Rights that cannot be read count as no right to delete.
    if (!ValueOr([&] { return n_.folders.MayDelete(message); }, false)) {
      TracePoint("SyncPublicCopy_12 - " + id);
      continue;
    }
    out.push_back(message);
  }
  return out;
}

void PublicCopies::Remove(const std::vector<Variant>& copies, bool report) {
  for (const Variant& message : copies) {
    // Each deletion is caught by itself, so one failure does not stop the others.
    const auto error = CaughtError([&] { CallMember(message, "Delete"); });
    if (!error || !report) continue;
    Try([&] {
      runtime::ShowMessage(n_.boxes, "SyncPublicCopy - " + error->Source() + "\n" + std::to_string(error->Number()) +
                                         "\t" + error->Description() + "\n\nCould not delete item from Shared Folder!");
    });
  }
}

void PublicCopies::LinkFound(Run& run, const std::string& address, bool usersOnly) {
  Variant found = Variant::Nothing();
  // Contacts come first and the users' folder is the fallback, so an address present in both is
  // linked to the contact alone.
  if (!usersOnly) found = n_.links.FindContactByEMailAddress(address, "Contacts");
  if (!found.HoldsObject()) found = n_.links.FindContactByEMailAddress(address, "Users");
  if (found.HoldsObject()) n_.links.Link(run.item, found);
}

void PublicCopies::LinkRecipients(Run& run) {
  // Members of personal distribution lists, whatever the parameters say.
  {
    const Variant recipients = GetMember(run.safe, "Recipients");
    const std::int32_t count = CopyCount(recipients);
    for (std::int32_t i = 1; i <= count; ++i) {
      const Variant entry = GetMember(CallMember(recipients, "Item", {Variant::Long(i)}), "AddressEntry");
      if (CopyText(entry, "Type") != "MAPIPDL") continue;
      // A list whose members cannot be read links none of them.
      const Variant members = ValueOr([&] { return GetMember(entry, "Members"); }, Variant::Nothing());
      const std::int32_t memberCount = ValueOr([&] { return CopyCount(members); }, 0);
      for (std::int32_t m = 1; m <= memberCount; ++m) {
        const Variant member = CallMember(members, "Item", {Variant::Long(m)});
        LinkFound(run, GetMember(member, "Address").ToString(), false);
      }
    }
  }
  bool wanted = true;
  // The parameter is asked only when the item has no links. With it off, an unlinked item stops
  // here, yet one list member linked above is enough to have all recipients searched.
  if (CopyCount(GetMember(run.item, "Links")) == 0) wanted = n_.settings.LinkRecipients(run.alias);
  if (!wanted) return;
  run.safe = [&] {
    bool save = false;
    return n_.identity.SafeItem(run.item, save);
  }();
  TracePoint("SyncPublicCopy_Recip - 1");
  const Variant recipients = GetMember(run.safe, "Recipients");
  const std::int32_t count = CopyCount(recipients);
  if (count < 1) return;
  TracePoint("SyncPublicCopy_Recip - 2");
  // Set before the window is touched, so that an error in the loop still lets Sync unload it.
  run.statusLoaded = true;
  n_.status.SetCaption(n_.translator.Translate("Quorvel"));
  modLanguage::SetStatusText(n_.status, n_.translator, "Searching for Quorvel Recipients...");
  n_.status.ShowModeless();
  modQVL::DoEvents(n_.tracer);
  for (std::int32_t i = 1; i <= count; ++i) {
    const Variant recipient = CallMember(recipients, "Item", {Variant::Long(i)});
    const std::string address = CopyText(recipient, "Address");
    TracePoint("SyncPublicCopy_Recip - " + address);
    const std::string type = CopyText(GetMember(recipient, "AddressEntry"), "Type");
    // An Exchange ("EX") entry or a personal list is looked up among the users only; an "SMTP"
    // address tries the contacts first.
    LinkFound(run, address, type == "EX" || type == "MAPIPDL");
  }
  n_.status.Unload();
  // Cleared after the unload, or Sync would unload the window a second time.
  run.statusLoaded = false;
  modQVL::DoEvents(n_.tracer);
}

}  // namespace qv::sync
