#pragma once
// ClientObject.CreateCompanyFromContact as the session makes it: the
// folder model's folder of the company alias, the links' business-field
// copying, the message pump, the link rebuild and the association items.
#include "addin/folders/folder_model.h"
#include "addin/links/company_from_contact.h"
#include "addin/links/field_list_copy.h"
#include "addin/session/associated_item_services.h"

namespace qv::session {

class SessionCompanyFolder : public links::CompanyFolder {
 public:
  SessionCompanyFolder(folders::FolderModel& model, SessionCompanyFolderAlias& alias) : model_(model), alias_(alias) {}
  Variant CompanyFolderOfSet() override { return model_.GetFolderByAlias(alias_.CompanyAlias()); }

 private:
  folders::FolderModel& model_;
  SessionCompanyFolderAlias& alias_;
};

struct CompanySessionParts {
  folders::FolderModel& folderModel;
  SessionCompanyFolderAlias& alias;
  links::FieldListCopy& fieldCopy;
  inspectors::MessagePump& pump;
  links::AssociationLinkFields& linkFields;
  inspectors::AssociationItems& associations;
  runtime::ItemFields& fields;
  runtime::MessageBoxes& boxes;
  modQVL::ExecutionLog& tracer;
};

// The company creation and ClientObject's member for it, while the
// session lives.
struct SessionCompanies {
  explicit SessionCompanies(const CompanySessionParts& parts)
      : folder(parts.folderModel, parts.alias),
        companies({folder, parts.fieldCopy.ContactFields(), parts.pump, parts.linkFields, parts.associations, parts.fields, parts.boxes,
                   parts.tracer}),
        members(companies) {}
  SessionCompanies(const SessionCompanies&) = delete;
  SessionCompanies& operator=(const SessionCompanies&) = delete;

  SessionCompanyFolder folder;
  links::CompanyFromContact companies;
  links::ClientCompanyFromContact members;
};

}  // namespace qv::session
