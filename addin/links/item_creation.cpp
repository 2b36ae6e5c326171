/*
 * Creates items in a folder chosen by alias, and puts this and the CDO message conversion into the
 * member table that scripts call by name. A script call enters a registered lambda, which checks
 * the argument count, fetches the live ItemCreation from the shared Link and calls it. The
 * ItemCreation must outlive the ClientItemCreation made over it, since the Link holds a bare
 * pointer that is cleared only when the latter goes.
 */
#include "addin/links/item_creation.h"

#include "addin/links/item_lookup.h"
#include "addin/parameters/client_object.h"
#include "addin/parameters/client_object_members.h"
#include "addin/runtime/trace_execution.h"
#include "platform/automation/object.h"
#include "platform/automation/try.h"

namespace qv::links {

namespace {

constexpr const char* kCreationModule = "ClientObject";


// The session's item creation, while it lives.
ItemCreation& CreationOf(ItemCreation* creation) {
  if (!creation) Raise(err::ObjectNotSet, kCreationModule, "The Quorvel session of this ClientObject has ended");
  return *creation;
}

bool CreationDisplayFlag(const Args& a) {
  // Omitted, Empty and Null mean no display; a value that cannot be converted to a boolean also
  // leaves flag false rather than raising into the script.
  const Variant v = Arg(a, 1);
  if (v.IsEmpty() || v.IsMissing() || v.IsNull()) return false;
  bool flag = false;
  Try([&] { flag = v.ToBool(); });
  return flag;
}

}  // namespace

Variant ItemCreation::CreateNewItem(const std::string& folderAlias, bool display) {
  modQVL::TraceScope trace(n_.tracer, kCreationModule, "CreateNewItem");
  Variant item = Variant::Nothing();
  AutomationError failure(0, "");
  const bool done = Try(
      [&] {
        const Variant folder = n_.folders.GetFolderByAlias(folderAlias);
        if (!folder.HoldsObject()) return;
        const std::string messageClass = n_.folders.GetFolderMessageClass(folder);
        // Assigned before Display is called, so that a failing Display does not lose the new item.
        item = CallMember(GetMember(folder, "Items"), "Add", {Variant(messageClass)});
        if (!display) return;
        CallMember(item, "Display");
        // The window owns the item from here on.
        item = Variant::Nothing();
      },
      &failure);
  if (!done) runtime::ShowStandardError(n_.boxes, "CreateNewItem", failure);
  return item;
}

Variant ItemCreation::MapiMessage2OutlookItem(const Variant& message) {
  return links::MapiMessage2OutlookItem(n_.tracer, n_.objects, message);
}

ClientItemCreation::ClientItemCreation(ItemCreation& creation) : link_(std::make_shared<Link>(Link{&creation})) {}

void ClientItemCreation::RegisterMembers(client_object::MemberTableBuilder& members) const {
  // The lambdas copy the shared pointer and not this, so a member table that outlives this object
  // still finds the Link and its cleared pointer.
  std::shared_ptr<Link> link = link_;
  members.Add(kItemCreationFamily, [link](MemberTable& t) {
    t.Method<ClientObject>("CreateNewItem", [link](ClientObject&, Args& a) {
      ArgCount(a, 1, 2, "CreateNewItem");
      ItemCreation& live = CreationOf(link->creation);
      return live.CreateNewItem(a[0].ToString(), CreationDisplayFlag(a));
    });
    t.Method<ClientObject>("MapiMessage2OutlookItem", [link](ClientObject&, Args& a) {
      ArgCount(a, 1, 1, "MapiMessage2OutlookItem");
      ItemCreation& live = CreationOf(link->creation);
      return live.MapiMessage2OutlookItem(a[0]);
    });
  });
}

ClientItemCreation::~ClientItemCreation() {
  link_->creation = nullptr;
}

}  // namespace qv::links
