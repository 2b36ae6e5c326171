/*
 * Decides whether a folder is the root of a folder set, and searches a folder's hidden messages,
 * descending into its subfolders when asked. The root test asks the shared key-field search for
 * the marker message and then tries the folder's store through CDO. The message search hands one
 * special case to that same key-field search; otherwise it lists the hidden items through
 * Redemption, filters them and reopens each match through the CDO session. Member reads run inside
 * Try, so a failing read leaves its default value and the search moves on.
 */
#include "addin/stores/root_test.h"

#include <memory>

#include "addin/runtime/trace_execution.h"
#include "addin/stores/cls_cdo.h"
#include "addin/stores/message_search.h"
#include "addin/stores/session_reads.h"
#include "platform/automation/collection.h"
#include "platform/automation/progid.h"
#include "platform/automation/try.h"
#include "platform/automation/vbruntime.h"

namespace qv::stores {

namespace {

constexpr const char* kRootModule = "modQVL";
constexpr std::int32_t kMessageClassTag = 0x001A001E;

bool RootSameText(const std::string& a, const std::string& b) { return vb::LCase(a) == vb::LCase(b); }

}  // namespace

bool RootSearch::ValidQuorvelRootFolder(const Variant& folder) {
  modQVL::TraceScope trace(ctx_.tracer, kRootModule, "ValidQuorvelRootFolder", folder);
  Variant marker = Variant::Nothing();
  AutomationError error(0, {}, {});
  if (!Try([&] { marker = ctx_.search.FindMessageByKeyField(kKeySubject, kRootMarkerSubject, folder, true, true); },
           &error)) {
    std::string title;
    ctx_.boxes.Show(error.Source() + "\n" + std::to_string(error.Number()) + "\t" + error.Description(), 0, title);
    return false;
  }
  if (!marker.HoldsObject()) return false;
  Variant session = CdoSession(ctx_.objects);
  // Without a folder object or a CDO session the store cannot be tried, so the marker alone
  // decides.
  if (!folder.HoldsObject() || !session.HoldsObject()) return true;
  // The marker is there; the store must be reached through CDO too.
  Variant store = Variant::Nothing();
  Try([&] { store = CallMember(session, "GetInfoStore", {GetMember(folder, "StoreID")}); });
  return store.HoldsObject();
}

Variant RootSearch::FindMessageBySubjectAndType(const Variant& folder, const std::string& subject,
                                                const std::string& messageClass, bool thisFolderOnly, bool allMatches,
                                                const std::string& folderId) {
  modQVL::TraceScope trace(ctx_.tracer, kRootModule, "FindMessageBySubjectAndType", folder);
  const bool clientFolder = folder.HoldsObject() && folder.AsObject()->TypeName() == "MAPIFolder";
  // This branch uses neither subject nor thisFolderOnly: the message class alone is the key, and
  // the folder is resolved before the search.
  if (clientFolder && messageClass == kFolderLocationClass && !allMatches) {
    Variant found = Variant::Nothing();
    Try([&] {
      found = ctx_.search.FindMessageByKeyField(kKeyMessageClass, messageClass, resolver_.ResolveFolder(folder), false,
                                                true);
    });
    return found.HoldsObject() ? found : Variant::Nothing();
  }
  Variant cdoFolder = folder;
  if (clientFolder) {
    Variant session = Variant::Nothing();
    // The subfolders are later taken from this converted folder, so the recursion continues with
    // its children and not with the client's.
    cdoFolder = conversion_.OutlookFolder2MapiFolder(folder, session);
  }
  auto results = std::make_shared<Collection>();
  std::string storeId;
  Try([&] { storeId = GetMember(cdoFolder, "StoreID").ToString(); });
  Variant hidden = Variant::Nothing();
  std::int32_t count = 0;
  // If the wrapper or the list fails, count stays 0: the loop below is passed over, but the
  // subfolders are still searched.
  Try([&] {
    Variant wrapper(CreateObject("Redemption.MAPIFolder"));
    LetMember(wrapper, "Item", cdoFolder);
    hidden = GetMember(wrapper, "HiddenItems");
    count = GetMember(hidden, "Count").ToLong();
  });
  for (std::int32_t i = 1; i <= count; ++i) {
    Variant message = Variant::Nothing();
    if (!Try([&] { message = CallMember(hidden, "Item", {Variant::Long(i)}); })) continue;
    std::string messageSubject;
    Try([&] { messageSubject = GetMember(message, "Subject").ToString(); });
    if (messageSubject == kObsoleteRecentFile) {
      // Deleting it moves the next message into this place.
      if (Try([&] { CallMember(message, "Delete"); })) {
        // With 5 messages and number 2 deleted, i drops to 1 and count to 4, so the next pass
        // reads the former number 3 at place 2. When the delete fails, both stay and the loop
        // steps past the message.
        --i;
        --count;
      }
      continue;
    }
    if (!subject.empty() && !RootSameText(messageSubject, subject)) continue;
    if (!messageClass.empty()) {
      std::string cls;
      Try([&] { cls = CallMember(message, "Fields", {Variant::Long(kMessageClassTag)}).ToString(); });
      if (!RootSameText(cls, messageClass)) continue;
    }
    Variant opened = Variant::Nothing();
    // A match that cannot be reopened by its entry ID counts as no match, and even a first-match
    // search goes on to the next one.
    Try([&] {
      opened = CallMember(CdoSession(ctx_.objects), "GetMessage",
                          {Variant(conversion_.SafeEntryID(message)), Variant(storeId)});
    });
    if (!opened.HoldsObject()) continue;
    // A first-match search returns before the folder ID is looked at; the ID filters only a
    // collection.
    if (!allMatches) return opened;
    bool take = folderId.empty();
    // take is still false here, so a message whose field is missing or unreadable is left out.
    if (!take) Try([&] { take = GetMember(CallMember(opened, "Fields", {Variant(kFolderIdField)}), "Value").ToString() == folderId; });
    // Added without a key, so this folder can give several messages with one subject, and they do
    // not block the keyed ones from below.
    if (take) results->Add(opened);
  }
  if (thisFolderOnly) return allMatches ? Variant(ObjectPtr(results)) : Variant::Nothing();

  Variant subfolders = Variant::Nothing();
  std::int32_t subCount = 0;
  Try([&] {
    subfolders = GetMember(cdoFolder, "Folders");
    subCount = GetMember(subfolders, "Count").ToLong();
  });
  for (std::int32_t i = 1; i <= subCount; ++i) {
    Variant sub = Variant::Nothing();
    if (!Try([&] { sub = CallMember(subfolders, "Item", {Variant::Long(i)}); })) continue;
    if (!allMatches) {
      Variant found = FindMessageBySubjectAndType(sub, subject, messageClass, false, false, "");
      if (found.HoldsObject()) return found;
      continue;
    }
    // The recursion returns its own collection, already thinned for the levels beneath it. If two
    // subfolders each hold a message with subject A, only the one met first enters results.
    Variant below = FindMessageBySubjectAndType(sub, subject, messageClass, false, true, folderId);
    if (!below.HoldsObject()) continue;
    auto list = std::dynamic_pointer_cast<Collection>(below.AsObject());
    if (!list) continue;
    for (long k = 1; k <= list->Count(); ++k) {
      Variant message = list->Item(Variant::Long(k));
      // One per subject below this folder: a second one's key is taken.
      Try([&] { results->Add(message, GetMember(message, "Subject").ToString()); });
    }
  }
  return results->Count() > 0 ? Variant(ObjectPtr(results)) : Variant::Nothing();
}

}  // namespace qv::stores
