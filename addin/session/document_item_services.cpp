#include "addin/session/document_item_services.h"

#include "platform/automation/try.h"

namespace qv::session {

std::string SessionDocumentItems::SafeEntryID(const Variant& item) { return p_.links.entryIds.SafeEntryID(item); }

void SessionDocumentItems::AddLink(const Variant& item, const Variant& linked) { p_.links.linking.AddLink(item, linked); }

void SessionDocumentItems::AddPrimaryLinks(const Variant& item, const Variant& from) {
  p_.links.linking.AddPrimaryLinks(item, from);
}

void SessionDocumentItems::ClearBody(const Variant& item) {
  bool save = false;
  const Variant safe = p_.identity.SafeItem(item, save);
  const bool hasSafe = safe.IsObject() && !safe.IsNothing();
  LetMember(hasSafe ? safe : item, "Body", Variant(std::string()));
}

bool SessionDocumentItems::LinkUsersTo(const std::string& alias) {
  const Variant value = p_.parameters.GetParameter("Link Users to {" + alias + "}", Variant(false));
  return ValueOr([&] { return value.ToBool(); }, false);
}

void SessionDocumentItems::AssociateWithUser(const Variant& item, const Variant& user) {
  inspectors::AssociationItemRequest request;
  request.associating = item;
  request.associated = user;
  p_.associations.CreateAssociationItem(request);
}

}  // namespace qv::session
