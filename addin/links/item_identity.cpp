#include "addin/links/item_identity.h"

#include <map>

#include "addin/links/item_lookup.h"
#include "addin/parameters/client_object.h"
#include "addin/parameters/client_object_members.h"
#include "addin/parameters/client_session.h"
#include "addin/runtime/trace_execution.h"
#include "addin/stores/cls_cdo.h"
#include "platform/automation/object.h"
#include "platform/automation/progid.h"
#include "platform/automation/try.h"

namespace qv::links {

namespace {

bool IsSet(const Variant& v) { return v.IsObject() && v.AsObject() != nullptr; }

}  // namespace

std::string SafeItemClassFor(const std::string& itemTypeName) {
  // Every kind of client item has its safe class; kinds the library has no
  // class of its own for are read through the mail class, which takes any
  // message.
  static const std::map<std::string, std::string> classes = {
      {"MailItem", "SafeMailItem"},
      {"ContactItem", "SafeContactItem"},
      {"PostItem", "SafePostItem"},
      {"JournalItem", "SafeJournalItem"},
      {"TaskItem", "SafeTaskItem"},
      {"AppointmentItem", "SafeAppointmentItem"},
      {"MeetingItem", "SafeMeetingItem"},
      {"DocumentItem", "SafeDocumentItem"},
      {"DistListItem", "SafeMailItem"},
      {"ReportItem", "SafeMailItem"},
      {"NoteItem", "SafeMailItem"},
      {"RemoteItem", "SafeMailItem"},
      {"TaskRequestItem", "SafeTaskItem"},
      {"TaskRequestAcceptItem", "SafeTaskItem"},
      {"TaskRequestDeclineItem", "SafeTaskItem"},
      {"TaskRequestUpdateItem", "SafeTaskItem"},
  };
  auto it = classes.find(itemTypeName);
  return it == classes.end() ? std::string() : it->second;
}

std::string GetSearchKey(modQVL::ExecutionLog& tracer, const runtime::SessionObjects& objects, const Variant& item) {
  modQVL::TraceScope trace(tracer, kClientObjectModule, "GetSearchKey", item);
  if (!IsSet(item)) return {};
  std::string key;
  Try([&] {
    Variant utils = stores::MAPIUtils(objects);
    Variant bytes = CallMember(utils, "HrGetOneProp", {item, Variant(kPR_SEARCH_KEY)});
    key = CallMember(utils, "HrArrToString", {bytes}).ToString();
  });
  return key;
}

Variant SafeItem(modQVL::ExecutionLog& tracer, const Variant& item, bool& save) {
  modQVL::TraceScope trace(tracer, kClientObjectModule, "SafeItem", item);
  if (!IsSet(item)) return Variant::Nothing();
  std::string safeClass = item.AsObject()->TypeName() == "MAPIFolder" ? std::string("MAPIFolder")
                                                                        : SafeItemClassFor(item.AsObject()->TypeName());
  if (safeClass.empty()) return Variant::Nothing();
  if (save) Try([&] { CallMember(item, "Save"); });
  Variant safe = Variant::Nothing();
  Try([&] {
    Variant made(CreateObject("Redemption." + safeClass));
    LetMember(made, "Item", item);
    safe = made;
  });
  return safe;
}

void RegisterClientObjectMembers() {
  RegisterItemLookupMembers();
  client_object::RegisterMemberFamily("links.identity", [](MemberTable& t) {
    t.Method<ClientObject>("GetSearchKey", [](ClientObject& o, Args& a) {
      ArgCount(a, 1, 1, "GetSearchKey");
      return Variant(GetSearchKey(o.Tracer(), o.Context().Objects(), a[0]));
    });
    t.Method<ClientObject>(
        "SafeItem",
        [](ClientObject& o, Args& a) {
          ArgCount(a, 1, 2, "SafeItem");
          bool save = false;
          Try([&] { save = Arg(a, 1, Variant(false)).ToBool(); });
          Variant safe = SafeItem(o.Tracer(), a[0], save);
          return safe;
        },
        1U << 1);
  });
}

Variant IdentityServices::SafeItem(const Variant& item, bool& save) { return links::SafeItem(tracer_, item, save); }

std::string IdentityServices::SearchKey(const Variant& item) { return GetSearchKey(tracer_, objects_, item); }

}  // namespace qv::links
