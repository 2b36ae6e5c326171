#pragma once
// The session's answers to the document wrapper's own behaviour
// (items::DocumentItemClass): the user links' recipients and current user, the
// link-field rebuild, ClientObject.CreateAssociationItem, the parameter
// store for "Link Users to {<alias>}" and the safe item for a body.
#include <string>

#include "addin/inspectors/association_neighbours.h"
#include "addin/items/document_item_neighbours.h"
#include "addin/parameters/parameter_store.h"
#include "addin/runtime/item_identity.h"
#include "addin/session/link_services.h"
#include "addin/session/user_link_services.h"

namespace qv::session {

struct DocumentItemSessionParts {
  // Made after the item wrappers: reached only once the session runs.
  SessionUserLinks& users;
  SessionLinkFieldsRebuild& linkFields;
  inspectors::AssociationItems& associations;
  parameters::ParameterSession& parameters;
  runtime::ItemIdentity& identity;
};

class SessionDocumentItems : public items::DocumentItemLinks, public items::DocumentItemUsers {
 public:
  explicit SessionDocumentItems(const DocumentItemSessionParts& parts) : p_(parts) {}

  void LinkRecipients(const Variant& wrapper) override { p_.users.LinkRecipients(wrapper); }
  void UpdateQvLinks(const Variant& wrapper, bool noSave, bool force) override {
    p_.linkFields.UpdateQvLinks(wrapper, noSave, force);
  }
  void ClearBody(const Variant& item) override;

  bool LinkUsersTo(const std::string& alias) override;
  Variant CurrentUser() override { return p_.users.users.GetCurrentUser(true); }
  void AssociateWithUser(const Variant& item, const Variant& user) override;

 private:
  DocumentItemSessionParts p_;
};

}  // namespace qv::session
