#pragma once
// The contact capture from a mail's text and the filing of mail with the
// user's own contacts as the session makes them, and the commands of the
// product's buttons that run them ("Create Quorvel Contact" of a mail
// window, "Attach to Personal Contact" of the explorer's toolbar).
#include <string>

#include "addin/commands/dispatcher.h"
#include "addin/folders/folder_model.h"
#include "addin/links/association_item_neighbours.h"
#include "addin/links/company_from_contact.h"
#include "addin/links/contact_lookup.h"
#include "addin/mail/contact_capture.h"
#include "addin/mail/personal_contacts.h"
#include "addin/mail/smtp_address.h"
#include "addin/runtime/deferred_action_neighbours.h"
#include "addin/session/associated_item_services.h"
#include "addin/session/command_bar_services.h"
#include "addin/stores/folder_alias.h"

namespace qv::session {

class SessionContactCaptureServices : public mail::ContactCaptureSession {
 public:
  struct Parts {
    folders::FolderModel& model;
    stores::FolderHelpers& helpers;
    SessionCompanyFolderAlias& companyAlias;
    mail::SmtpAddress& smtp;
    links::CompanyFromContact& companies;
    links::AssociationLinkFields& linkFields;
    runtime::ItemChanges& changes;
  };
  explicit SessionContactCaptureServices(const Parts& parts) : p_(parts) {}

  Variant ClassFolder(const std::string& alias) override;
  std::string FolderItem(const std::string& alias) override;
  std::string FolderMessageClass(const Variant& folder) override { return p_.helpers.GetFolderMessageClass(folder); }
  std::string AccountsAlias() override { return p_.companyAlias.CompanyAlias(); }
  std::string SmtpAddress(const std::string& address) override { return p_.smtp.GetSMTPAddress(Variant(address)); }
  Variant CreateCompanyFromContact(const Variant& contact, bool createAssociation) override {
    return p_.companies.CreateCompanyFromContact(contact, createAssociation);
  }
  // Forced, so that a new contact is saved and gets its EntryID.
  void UpdateQvLinks(const Variant& contact) override { p_.linkFields.UpdateQvLinks(contact, false, true); }
  void ClearItemChanged(const Variant& contact) override { p_.changes.ClearItemChanged(contact); }

 private:
  Parts p_;
};

// The contact lookup of the links in a folder it is given.
class SessionPersonalContactLookup : public mail::PersonalContactLookup {
 public:
  explicit SessionPersonalContactLookup(links::ContactLookup& lookup) : lookup_(lookup) {}
  Variant FindContactByProperty(const std::string& property, const std::string& value,
                                const Variant& folder) override {
    std::string found = value;
    return lookup_.FindContactByProperty(property, found, "", folder);
  }

 private:
  links::ContactLookup& lookup_;
};

// The dispatcher's commands "Create Quorvel Contact" (a contact from the
// window's mail) and "attach to personal contact" (the explorer's selected
// mail filed with the user's own contacts), by the clicked control's Tag
// (compared in lower case). While one runs, clsGeneral's CommandBarCtrl is
// the clicked control, as the parts it calls expect.
class SessionButtonCommandRunner : public commands::ChainCommand {
 public:
  SessionButtonCommandRunner(const runtime::SessionObjects& objects, mail::ContactCapture& capture,
                             mail::PersonalContactLinking& personal)
      : objects_(objects), capture_(capture), personal_(personal) {}
  void Run(commands::DispatchClick& dispatch) override { RunButtonCommand(dispatch.click.control); }
  // A Tag without one of the two commands does nothing. Never raises.
  void RunButtonCommand(const Variant& control);

 private:
  // The item of the window whose bar holds the control, else of the active
  // item window.
  Variant WindowItem(const Variant& control);

  const runtime::SessionObjects& objects_;
  mail::ContactCapture& capture_;
  mail::PersonalContactLinking& personal_;
};

}  // namespace qv::session
