/*
 * Turns the positional arguments of a script call into an association request, runs it on the
 * session's association items and hands the answer back. The registered function keeps a shared
 * link instead of this object, so a member table may outlive the object. The destructor empties
 * that link, and a later call then finds no target.
 */
#include "addin/links/client_association_items.h"

#include "addin/parameters/client_object.h"
#include "addin/parameters/client_object_members.h"
#include "platform/automation/object.h"

namespace qv::links {

namespace {

// UpdateIfExists, oItemClass, CheckOnly and WriteKeyField.
constexpr std::uint64_t kAssociationByRef = 0b1111'0000;

// A value that is no object, such as a text, becomes Nothing, so the request's object fields hold
// objects or Nothing.
Variant AssociationArgObject(const Args& a, std::size_t i) {
  const Variant v = Arg(a, i, Variant::Nothing());
  return v.IsObject() ? v : Variant::Nothing();
}

// Missing and Empty both take the default: an Empty CheckOnly gives False, an Empty WriteKeyField
// gives True. Null is not caught here and goes to the conversion.
bool AssociationArgFlag(const Args& a, std::size_t i, bool fallback) {
  const Variant v = Arg(a, i, Variant(fallback));
  if (v.IsMissing() || v.IsEmpty()) return fallback;
  return v.ToBool();
}

}  // namespace

ClientAssociationItems::ClientAssociationItems(inspectors::AssociationItems& items)
    : link_(std::make_shared<Link>(Link{&items})) {}

void ClientAssociationItems::RegisterMembers(client_object::MemberTableBuilder& members) const {
  std::shared_ptr<Link> link = link_;
  members.Add(kAssociationItemsFamily, [link](MemberTable& t) {
    t.Method<ClientObject>(
        "CreateAssociationItem",
        [link](ClientObject&, Args& a) {
          ArgCount(a, 2, 8, "CreateAssociationItem");
          if (!link->items) return Variant::Nothing();
          inspectors::AssociationItemRequest request{AssociationArgObject(a, 0), AssociationArgObject(a, 1),
                                                     AssociationArgObject(a, 2)};
          request.saveAssociation = AssociationArgFlag(a, 3, true);
          request.updateIfExists = AssociationArgFlag(a, 4, true);
          request.wrapper = AssociationArgObject(a, 5);
          request.checkOnly = AssociationArgFlag(a, 6, false);
          request.writeKeyField = AssociationArgFlag(a, 7, true);
          Variant result = link->items->CreateAssociationItem(request);
          // Must follow the call, which may replace the wrapper in the request. With five
          // arguments or fewer there is no position 5 to write to.
          if (a.size() > 5) a[5] = request.wrapper;
          return result;
        },
        kAssociationByRef);
  });
}

ClientAssociationItems::~ClientAssociationItems() {
  link_->items = nullptr;
}

}  // namespace qv::links
