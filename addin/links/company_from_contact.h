#pragma once
// ClientObject.CreateCompanyFromContact: the company of a contact, found by
// its name in the company folder or made there from the contact's business
// fields, with its name fields brought in line with the contact's company
// name and, when asked, associated with the contact. The forms' scripts,
// the import of client items and the contacts made from mail call it.
#include <string>

#include "addin/inspectors/association_neighbours.h"
#include "addin/links/association_item_neighbours.h"
#include "addin/parameters/client_object_members.h"
#include "addin/runtime/execution_log.h"
#include "addin/runtime/item_fields.h"
#include "addin/runtime/message_boxes.h"
#include "platform/automation/variant.h"

namespace qv::links {

// The folder of the company alias ("Companies", or "Accounts" in a folder
// set without it: GetFolderByAlias(AccountsAlias)); Nothing when the folder
// set has none.
class CompanyFolder {
 public:
  virtual ~CompanyFolder() = default;
  virtual Variant CompanyFolderOfSet() = 0;
};

// WriteCommonContactFields(from, to, businessOnly).
class CompanyContactFields {
 public:
  virtual ~CompanyContactFields() = default;
  virtual void WriteCommonContactFields(const Variant& from, const Variant& to, bool businessOnly) = 0;
};

struct CompanyFromContactNeighbours {
  CompanyFolder& folder;
  CompanyContactFields& contactFields;
  inspectors::MessagePump& pump;
  // UpdateQvLinks.
  AssociationLinkFields& linkFields;
  // CreateAssociationItem.
  inspectors::AssociationItems& associations;
  runtime::ItemFields& fields;
  runtime::MessageBoxes& boxes;
  modQVL::ExecutionLog& tracer;
};

class CompanyFromContact {
 public:
  explicit CompanyFromContact(const CompanyFromContactNeighbours& neighbours) : n_(neighbours) {}

  // CreateCompanyFromContact(contact, createAssociation), traced as
  // "ClientObject" / "CreateCompanyFromContact". Nothing when the contact
  // has no company name or the folder set no company folder. The company is
  // the first item of the company folder whose CompanyName equals the
  // contact's (the name quoted into the filter, apostrophes doubled), else a
  // new item of the folder's own type with the contact's business fields.
  // Its FullName, CompanyName and FileAs each take the contact's company
  // name where they differ; its link fields are rebuilt (and it is saved
  // when its link list changed) when "qvLinks" is empty or it changed; with
  // `createAssociation` it is associated with the contact (the company
  // associating). A failure shows "CreateCompanyFromContact - ..." and
  // gives the company found or made so far, else Nothing.
  Variant CreateCompanyFromContact(const Variant& contact, bool createAssociation);

 private:
  CompanyFromContactNeighbours n_;
};

// The method on ClientObject (family "links.companies", added to the
// session's member table by RegisterMembers); once this object has gone the
// method gives Nothing.
class ClientCompanyFromContact {
 public:
  explicit ClientCompanyFromContact(CompanyFromContact& companies);
  ~ClientCompanyFromContact();
  // Adds the family to the session's member table; its members reach
  // what this object was made over for as long as it lives.
  void RegisterMembers(client_object::MemberTableBuilder& members) const;
  ClientCompanyFromContact(const ClientCompanyFromContact&) = delete;
  ClientCompanyFromContact& operator=(const ClientCompanyFromContact&) = delete;

 private:
  struct Link {
    CompanyFromContact* companies;
  };
  std::shared_ptr<Link> link_;
};

}  // namespace qv::links
