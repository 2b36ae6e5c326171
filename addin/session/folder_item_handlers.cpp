/*
 * Turns item events of the followed folders into follow-up work. Changed items go to the
 * public-copy synchronisation, and those that arrive as IDs are resolved to an item first and then
 * take the same path. A deleted item is traced by its search key, through which its public copy or
 * field-change record is found. Failures while handling a changed item are shown in a message box,
 * whereas those of the engine and of the deletion clean-up are swallowed.
 */
#include "addin/session/folder_item_handlers.h"

#include <vector>

#include "addin/runtime/show_message.h"
#include "platform/automation/error.h"
#include "platform/automation/try.h"
#include "platform/automation/vbruntime.h"

namespace qv::session {

namespace {

// Has no guard of its own: a failed read throws, so callers wrap it in Try and preset the value
// they fall back on.
Variant ItemEventsCdoField(const Variant& message, std::int32_t tag) {
  return GetMember(GetMember(message, "Fields", {Variant::Long(tag)}), "Value");
}

}  // namespace

// An unreadable prefix falls back to the default, so field names can still be composed.
std::string FolderItemHandlers::Prefix() {
  return ValueOr([&] { return n_.prefix.Prefix(); }, std::string(runtime::kDefaultFieldPrefix));
}

// Called only inside a Try, where a failure to get the session simply ends the hand-over to the
// engine.
Variant FolderItemHandlers::CdoSession() { return runtime::RequireCdo(n_.objects).Session(); }

Variant FolderItemHandlers::CreateEngine() {
  return ValueOr([&] { return CallMember(n_.objects.Application, "CreateObject", {Variant(kFieldChangeEngineProgId)}); },
                 Variant::Nothing());
}

void FolderItemHandlers::FieldChangeAdded(const Variant& item) {
  Variant message = Variant::Nothing();
  if (auto error = CaughtError([&] { message = n_.records.CdoMessageOf(item); })) {
    runtime::ShowStandardError(n_.boxes, "oFieldChanges_ItemAdd", *error);
    return;
  }
  if (!message.HoldsObject()) return;
  // From here the engine's absence or failure is nobody's business.
  Try([&] {
    Variant engine = CreateEngine();
    if (!engine.HoldsObject()) return;
    CallMember(engine, "AddMessage", {message, CdoSession()});
  });
}

void FolderItemHandlers::PersonalAppointmentChanged(const Variant& item) {
  auto error = CaughtError([&] {
    // Filled by WrapperOf but not used: here it matters only whether a wrapper exists.
    bool entryIdOnly = false;
    // An appointment open in a window is left to its item wrapper.
    if (n_.openItems.WrapperOf(item, entryIdOnly).HoldsObject()) return;
    n_.publicCopies.SyncPublicCopy(item, false, false);
  });
  if (error) runtime::ShowStandardError(n_.boxes, "oPersonalAppointmentItems_ItemChange", *error);
}

void FolderItemHandlers::PersonalTaskChanged(const Variant& item) {
  auto error = CaughtError([&] { n_.publicCopies.SyncPublicCopy(item, false, true); });
  if (error) runtime::ShowStandardError(n_.boxes, "oPersonalTaskItems_ItemChange", *error);
}

void FolderItemHandlers::PersonalAppointmentChangedById(const std::string& entryId, const std::string& storeId) {
  Variant item = n_.lookup.GetItemFromID(entryId, storeId);
  if (item.HoldsObject()) PersonalAppointmentChanged(item);
}

void FolderItemHandlers::PersonalTaskChangedById(const std::string& entryId, const std::string& storeId) {
  Variant item = n_.lookup.GetItemFromID(entryId, storeId);
  if (item.HoldsObject()) PersonalTaskChanged(item);
}

void FolderItemHandlers::DeletedItemAdded(const Variant& item) {
  Variant message = ValueOr([&] { return n_.records.CdoMessageOf(item); }, Variant::Nothing());
  if (!message.HoldsObject()) return;
  // A meeting update that was deleted says nothing about its meeting.
  bool update = false;
  // A subject prefix of "Updated: " matches and ends the handler. If the prefix cannot be read,
  // update stays false and the clean-up goes on.
  if (Try([&] { update = vb::Like(ItemEventsCdoField(message, kPR_SUBJECT_PREFIX).ToString(), "Updated:*"); }) &&
      update)
    return;
  const std::string searchKey = ValueOr([&] { return n_.records.SearchKey(item); }, std::string());
  // Without a search key neither a copy nor a record can be matched.
  if (searchKey.empty()) return;
  std::string messageClass;
  Try([&] { messageClass = ItemEventsCdoField(message, kPR_MESSAGE_CLASS_A).ToString(); });
  // The trailing * lets derived classes through, so "IPM.Task.Custom" is handled as a task. An
  // unreadable class stays empty and matches no branch.
  if (vb::Like(messageClass, "IPM.Contact*")) {
    ReportRemovedContact(searchKey);
  } else if (vb::Like(messageClass, "IPM.Task*")) {
    DeletePublicCopy("Tasks", searchKey);
  } else if (vb::Like(messageClass, "IPM.Appointment*")) {
    DeletePublicCopy("Appointments", searchKey);
  }
}

void FolderItemHandlers::DeletePublicCopy(const std::string& alias, const std::string& searchKey) {
  Try([&] {
    // The public copy holds the original's search key in a field named prefix plus "SearchKey", so
    // the deleted item's key finds it.
    Variant copy =
        n_.search.FindMessageByKeyField(Prefix() + "SearchKey", searchKey, n_.folders.GetFolderByAlias(alias),
                                        false, false);
    if (copy.HoldsObject()) CallMember(copy, "Delete");
  });
}

// An error or a missing root counts as false, so in doubt no removal is reported.
bool FolderItemHandlers::NamesSessionRoot(const std::string& rootEntryId, const std::string& rootStoreId) {
  return ValueOr(
      [&] {
        Variant root = runtime::RequireGeneral(n_.objects).QuorvelFolder();
        if (!root.HoldsObject()) return false;
        // Hexadecimal IDs: their letters may come in either case.
        return vb::UCase(GetMember(root, "EntryID").ToString()) == vb::UCase(rootEntryId) &&
               vb::UCase(GetMember(root, "StoreID").ToString()) == vb::UCase(rootStoreId);
      },
      false);
}

void FolderItemHandlers::ReportRemovedContact(const std::string& searchKey) {
  Try([&] {
    const std::string prefix = Prefix();
    Variant folder = n_.folders.GetFolderByAlias(n_.folders.SystemFolderAlias("Field Changes"));
    Variant record = n_.search.FindMessageByKeyField(prefix + "SearchKey", searchKey, folder, false, false);
    if (!record.HoldsObject()) return;
    const std::string rootText = n_.records.MAPIFieldValue(record, prefix + "RootFolder").ToString();
    const std::vector<std::string> parts = vb::Split(rootText, ";");
    // The field holds entry ID and store ID joined by a semicolon. "00AB;00CD" gives two parts and
    // passes, "00AB" gives one and stops, and ";00CD" stops on its empty entry ID.
    if (parts.size() != 2 || parts[0].empty()) return;
    // The field-change folder is shared by every folder set that writes
    // into it: the engine removes only what belongs to this session's root.
    if (!NamesSessionRoot(parts[0], parts[1])) return;
    // The engine is made only after the record and its root have been confirmed, so other
    // deletions do not start it.
    Variant engine = CreateEngine();
    if (!engine.HoldsObject()) return;
    // Unlike the call for an added field change, this one sends the search key in place of a
    // message, followed by the session, the action and both root IDs.
    CallMember(engine, "AddMessage",
               {Variant(searchKey), CdoSession(), Variant(kEngineRemoveAction), Variant(parts[0]), Variant(parts[1])});
  });
}

}  // namespace qv::session
