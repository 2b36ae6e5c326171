/*
 * Moves between a client item, its CDO message and its search key, and derives an item's type name
 * from a message class. Failures are handled in two ways: the message conversions and the search
 * within one folder swallow them and answer Nothing, while the type lookups and the listing of
 * folders pass them to the standard error report. A swallowed failure therefore looks the same to
 * the caller as an item that was not found.
 */
#include "addin/links/item_conversions.h"

#include "addin/links/item_lookup.h"
#include "addin/parameters/client_object.h"
#include "addin/runtime/trace_execution.h"
#include "addin/stores/cls_cdo.h"
#include "platform/automation/object.h"
#include "platform/automation/progid.h"
#include "platform/automation/try.h"
#include "platform/automation/vbruntime.h"

namespace qv::links {

namespace {

// The length is tested first: for a name shorter than four characters the unsigned subtraction
// would wrap and compare would throw. "MailItem" passes, "MAPIFolder" does not.
bool ConversionsEndsWithItem(const std::string& typeName) {
  constexpr std::string_view suffix = "Item";
  return typeName.size() >= suffix.size() && typeName.compare(typeName.size() - suffix.size(), suffix.size(), suffix) == 0;
}

}  // namespace

std::string ItemTypeOfMessageClass(const std::string& messageClass, bool personalLocation) {
  if (messageClass.empty()) return {};
  const std::size_t dot = messageClass.find('.');
  if (dot == std::string::npos) return messageClass;
  // For "IPM.Note.Custom" dot is 3 and end is 8, so 8 - 3 - 1 = 4 characters are taken: "Note".
  // Without a second dot the part runs to the end of the class.
  const std::size_t end = messageClass.find('.', dot + 1);
  std::string part = messageClass.substr(dot + 1, end == std::string::npos ? std::string::npos : end - dot - 1);
  if (personalLocation && part == "Note") part = "Mail";
  return part + " Item";
}

Variant ItemConversions::OutlookItem2MAPIMessage(const Variant& item, std::string& storeId) {
  modQVL::TraceScope trace(n_.tracer, kClientObjectModule, "OutlookItem2MAPIMessage");
  Variant message = Variant::Nothing();
  Try([&] {
    // The return leaves only the lambda: message is still Nothing then, and storeId stays as the
    // caller passed it.
    if (n_.entryIds.SafeEntryID(item).empty()) return;
    message = n_.stores.OutlookMessage2MapiMessage(item, storeId);
  });
  return message.HoldsObject() ? message : Variant::Nothing();
}

Variant ItemConversions::GetMAPIMessageFromItem(const Variant& item) {
  modQVL::TraceScope trace(n_.tracer, kClientObjectModule, "GetMAPIMessageFromItem");
  if (!item.HoldsObject()) return Variant::Nothing();
  std::string entryId;
  // A failed read leaves entryId empty, and the stores are still asked with it.
  Try([&] { entryId = n_.entryIds.SafeEntryID(item); });
  // storeOf is a callable rather than a text so that the store ID is read inside the Try: an item
  // without a readable Parent counts as not opened, and the second store still gets its turn.
  const auto open = [&](const auto& storeOf) {
    Variant message = Variant::Nothing();
    Try([&] {
      message = CallMember(stores::CdoSession(n_.objects), "GetMessage", {Variant(entryId), Variant(storeOf())});
    });
    return message.HoldsObject() ? message : Variant::Nothing();
  };
  Variant message = open([&] { return GetMember(GetMember(item, "Parent"), "StoreID").ToString(); });
  if (message.HoldsObject()) return message;
  // An item whose folder lies in another store than its EntryID expects is
  // still found in the store of the folder set.
  return open([&] { return GetMember(runtime::RequireGeneral(n_.objects).QuorvelFolder(), "StoreID").ToString(); });
}

std::string ItemConversions::StoreLocation() {
  // An unreadable location becomes the empty text, which does not match "PST*", so "Note" stays
  // "Note" instead of the whole type lookup failing.
  return ValueOr([&] { return runtime::RequireGeneral(n_.objects).SetupAs(); }, std::string());
}

std::string ItemConversions::ItemMessageClass(const Variant& item) {
  const std::string type = TypeNameOf(item);
  if (type == "Message") return GetMember(GetMember(item, "Fields", {Variant(kPR_MESSAGE_CLASS)}), "Value").ToString();
  if (type == "MAPIFolder") return GetMember(item, "DefaultMessageClass").ToString();
  // A client item's kind is that of its folder: a mail item kept in a
  // contacts folder is a contact item. A safe item passes Parent on to the
  // item it wraps.
  if (ConversionsEndsWithItem(type)) return GetMember(GetMember(item, "Parent"), "DefaultMessageClass").ToString();
  // Whatever is left is handed to Redemption as a folder and asked for its container class. A
  // failure here is raised to GetItemDefaultType, which reports it.
  Variant folder(CreateObject("Redemption.MAPIFolder"));
  LetMember(folder, "Item", item);
  return GetMember(folder, "Fields", {Variant(kPR_CONTAINER_CLASS)}).ToString();
}

std::string ItemConversions::GetItemDefaultType(const Variant& item) {
  modQVL::TraceScope trace(n_.tracer, kClientObjectModule, "GetItemDefaultType");
  std::string result;
  AutomationError failure(0, "");
  // Try fills failure when the lambda raises; result is assigned last, so it is still empty then.
  const bool done = Try(
      [&] {
        const std::string messageClass = ItemMessageClass(item);
        result = ItemTypeOfMessageClass(messageClass, vb::Like(StoreLocation(), "PST*"));
      },
      &failure);
  if (!done) runtime::ShowStandardError(n_.boxes, "GetItemDefaultType", failure);
  return result;
}

std::string ItemConversions::GetItemDefaultMessageClass(const Variant& item) {
  modQVL::TraceScope trace(n_.tracer, kClientObjectModule, "GetItemDefaultMessageClass");
  std::string result;
  AutomationError failure(0, "");
  const bool done = Try(
      [&] {
        const Variant object =
            TypeNameOf(item) == "Message" ? MapiMessage2OutlookItem(n_.tracer, n_.objects, item) : item;
        // A message without a client item is no failure: done is true, nothing is shown and the
        // result is empty.
        if (!object.HoldsObject()) return;
        const Variant parent = GetMember(object, "Parent");
        if (parent.HoldsObject()) result = n_.stores.GetFolderMessageClass(parent);
      },
      &failure);
  if (!done) runtime::ShowStandardError(n_.boxes, "GetItemDefaultMessageClass", failure);
  return result;
}

Variant ItemConversions::GetItemFromSearchKey(const std::string& searchKey, const std::string& folderAlias,
                                              bool asOutlookItem) {
  modQVL::TraceScope trace(n_.tracer, kClientObjectModule, "GetItemFromSearchKey");
  if (searchKey.empty()) return Variant::Nothing();
  std::vector<stores::FolderClassPtr> classes;
  AutomationError failure(0, "");
  // Listing the folders has its own Try, apart from the searches: without folders there is nothing
  // to search, so this failure is reported and ends the call. An alias that yields no folder class
  // only leaves the list empty, and the answer is Nothing without a report.
  const bool listed = Try(
      [&] {
        if (folderAlias.empty()) {
          classes = n_.folders.FolderSet();
        } else if (auto only = stores::FolderClassOf(n_.folderClasses.FolderClassByAlias(folderAlias))) {
          classes.push_back(std::move(only));
        }
      },
      &failure);
  if (!listed) {
    runtime::ShowStandardError(n_.boxes, "GetItemFromSearchKey", failure);
    return Variant::Nothing();
  }
  for (const auto& folderClass : classes) {
    Variant found = Variant::Nothing();
    // The returns inside leave only this folder's turn: found stays Nothing and the loop goes on
    // to the next class.
    Try([&] {
      if (!folderClass) return;
      const Variant folder = folderClass->Folder();
      if (!folder.HoldsObject()) return;
      const Variant cdoFolder = n_.folders.OutlookFolder2MapiFolder(folder);
      if (!cdoFolder.HoldsObject()) return;
      found = n_.search.FindMessageByKeyField(stores::kKeySearchKey, searchKey, cdoFolder, asOutlookItem, false);
    });
    if (found.HoldsObject()) return found;
  }
  return Variant::Nothing();
}

}  // namespace qv::links
