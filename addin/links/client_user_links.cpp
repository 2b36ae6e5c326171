/*
 * Puts four UserLinks calls on ClientObject as script methods and carries the current user's
 * cached ids from one call to the next. The method lambdas hold a shared Link instead of this
 * object. Each checks its argument count, then the Link's pointer, and only then forwards the
 * call. The destructor clears that pointer, so a member table that outlives this object gets
 * fallback answers.
 */
#include "addin/links/client_user_links.h"

#include <string>

#include "addin/parameters/client_object.h"
#include "addin/parameters/client_object_members.h"
#include "platform/automation/object.h"
#include "platform/automation/try.h"

namespace qv::links {

namespace {

constexpr const char* kClientUserMemoEntry = "GetCurrentUser EntryID";
constexpr const char* kClientUserMemoStore = "GetCurrentUser StoreID";
constexpr const char* kClientUserMemoRoot = "GetCurrentUser Root";

// An entry that is Empty, or whose conversion to text raises, reads as an empty string.
std::string ClientUserMemoText(const Variant& v) {
  return ValueOr([&] { return v.IsEmpty() ? std::string() : v.ToString(); }, std::string());
}

// An optional Boolean argument; a missing one, or one that is no Boolean,
// counts as False.
bool ClientUserFlag(const Args& a, std::size_t i) {
  return ValueOr([&] { return Arg(a, i, Variant(false)).ToBool(); }, false);
}

}  // namespace

// Copies the three remembered values into a cache, lets GetCurrentUser use and change it, then
// stores all three back. If GetCurrentUser throws, the write-back is skipped and the earlier
// values stay.
Variant CurrentUserOf(UserLinks& users, ClientObject& instance, bool asObject,
                      std::optional<AutomationError>* lastError) {
  // The three references are held together and across the call below, so Memo must keep them valid
  // while other entries are added.
  Variant& entry = instance.Memo(kClientUserMemoEntry);
  Variant& store = instance.Memo(kClientUserMemoStore);
  Variant& root = instance.Memo(kClientUserMemoRoot);
  CurrentUserCache cache{ClientUserMemoText(entry), ClientUserMemoText(store), ClientUserMemoText(root)};
  Variant result = users.GetCurrentUser(asObject, cache, lastError);
  entry = Variant(cache.userEntryId);
  store = Variant(cache.userStoreId);
  root = Variant(cache.rootEntryId);
  return result;
}

ClientUserLinks::ClientUserLinks(UserLinks& users) : link_(std::make_shared<Link>(Link{&users})) {}

void ClientUserLinks::RegisterMembers(client_object::MemberTableBuilder& members) const {
  // Capturing this copy instead of `this` keeps the Link alive for as long as a lambda exists.
  std::shared_ptr<Link> link = link_;
  members.Add(kUserLinksFamily, [link](MemberTable& t) {
    t.Method<ClientObject>(
        "LinkUsers",
        [link](ClientObject&, Args& a) {
          ArgCount(a, 1, 2, "LinkUsers");
          if (link->users) link->users->LinkUsers(a[0], ClientUserFlag(a, 1));
          return Variant();
        },
        0b10);
    t.Method<ClientObject>(
        "LinkRecipients",
        [link](ClientObject&, Args& a) {
          ArgCount(a, 1, 1, "LinkRecipients");
          if (link->users) link->users->LinkRecipients(a[0]);
          return Variant();
        },
        0b1);
    t.Method<ClientObject>(
        "GetUserObjectByName",
        [link](ClientObject&, Args& a) {
          ArgCount(a, 1, 2, "GetUserObjectByName");
          if (!link->users) return Variant::Nothing();
          const std::string name = ValueOr([&] { return a[0].ToString(); }, std::string());
          Variant field = Arg(a, 1, Variant(std::string(kUserNameField)));
          // An argument can be present yet marked missing; it gets the same default as one left
          // out.
          if (field.IsMissing()) field = Variant(std::string(kUserNameField));
          // A field that cannot be turned into text is passed as an empty string, not as the
          // default name.
          return link->users->GetUserObjectByName(name, ValueOr([&] { return field.ToString(); }, std::string()));
        },
        0b10);
    t.Method<ClientObject>(
        "GetCurrentUser",
        [link](ClientObject& o, Args& a) {
          ArgCount(a, 0, 1, "GetCurrentUser");
          if (!link->users) return Variant();
          return CurrentUserOf(*link->users, o, ClientUserFlag(a, 0));
        },
        0b1);
  });
}

ClientUserLinks::~ClientUserLinks() {
  link_->users = nullptr;
}

}  // namespace qv::links
