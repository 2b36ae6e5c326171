/*
 * Supplies the document wrapper's answers that take more than a forwarded call: emptying a body,
 * reading a per-alias parameter as a flag, and requesting an association between item and user.
 */
#include "addin/session/document_item_services.h"

#include "platform/automation/try.h"

namespace qv::session {

void SessionDocumentItems::ClearBody(const Variant& item) {
  bool save = false;
  const Variant safe = p_.identity.SafeItem(item, save);
  const bool hasSafe = safe.IsObject() && !safe.IsNothing();
  LetMember(hasSafe ? safe : item, "Body", Variant(std::string()));
}

bool SessionDocumentItems::LinkUsersTo(const std::string& alias) {
  const Variant value = p_.parameters.GetParameter("Link Users to {" + alias + "}", Variant(false));
  // A stored value that does not convert to a Boolean counts as false, like a parameter that is
  // not set.
  return ValueOr([&] { return value.ToBool(); }, false);
}

void SessionDocumentItems::AssociateWithUser(const Variant& item, const Variant& user) {
  inspectors::AssociationItemRequest request;
  request.associating = item;
  request.associated = user;
  p_.associations.CreateAssociationItem(request);
}

}  // namespace qv::session
