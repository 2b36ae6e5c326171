#pragma once
// The links as the e-mail link of a contact made from an e-mail asks them
// (mod2007::MailContactLinks over LinkRecords). ClientObject's LinkUsers is
// not built yet: it raises 91 saying so, which the caller passes over.
#include "addin/inspectors/new_contact_mail_link.h"
#include "addin/links/link_records.h"

namespace qv::links {

class MailContactLinkServices : public mod2007::MailContactLinks {
 public:
  explicit MailContactLinkServices(LinkRecords& records) : records_(records) {}
  void AddLink(const Variant& mail, const Variant& contact) override { records_.AddLink(mail, contact); }
  void AddPrimaryLinks(const Variant& mail, const Variant& contact) override {
    records_.AddPrimaryLinks(mail, contact);
  }
  void LinkUsers(const Variant& mail) override;

 private:
  LinkRecords& records_;
};

}  // namespace qv::links
