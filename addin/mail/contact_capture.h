#pragma once
// A new contact made from a mail (ItemToContact): the sender's name and
// address, the "label: value" lines of its body, a web address and a
// company name found in the free text; or an existing contact of the
// address offered instead. The body is outside input, so the lines fill
// only the fields a person would type into a contact (ContactFieldRule).
#include <string>

#include "addin/mail/mail_linking_neighbours.h"

namespace qv::mail {

// What the caller asks of one capture. The default is what the offer of a
// contact for an unknown sender asks: a window shown, no company, the
// contact linked to its mail, no look for an existing contact first.
struct CaptureRequest {
  // The text to read; the item's body when empty.
  std::string text;
  // The address; worked out from the text or the sender when empty.
  std::string emailAddress;
  // No questions and no windows.
  bool silent = false;
  // The contact's company found or made.
  bool createCompany = false;
  // The contact's User1 names the mail (EntryID;StoreID), so that the mail
  // is linked once the contact is saved and its window closed.
  bool linkToSource = true;
  // A contact or user of the address is offered before a new one is made.
  bool findExisting = false;
};

// The one way into the capture for the other parts of the add-in.
class ContactCapture {
 public:
  virtual ~ContactCapture() = default;
  // ItemToContact(item, request): the contact made (or, when silent, the one
  // found), Nothing otherwise. Never raises.
  virtual Variant ItemToContact(const Variant& item, const CaptureRequest& request) = 0;
};

// What the capture asks beyond the mail linking's neighbours.
class ContactCaptureSession {
 public:
  virtual ~ContactCaptureSession() = default;
  // The folder of the folder class of the alias (GetFolderClassByAlias and
  // its Folder); Nothing without either.
  virtual Variant ClassFolder(const std::string& alias) = 0;
  // The FolderItem of the alias's folder class ("Contact", "Account"); ""
  // when there is no such class.
  virtual std::string FolderItem(const std::string& alias) = 0;
  // GetFolderMessageClass(folder): the form new items of the folder take.
  virtual std::string FolderMessageClass(const Variant& folder) = 0;
  // The alias of the folder set's companies ("Companies" or "Accounts").
  virtual std::string AccountsAlias() = 0;
  // GetSMTPAddress of an address text.
  virtual std::string SmtpAddress(const std::string& address) = 0;
  // ClientObject.CreateCompanyFromContact(contact, createAssociation).
  virtual Variant CreateCompanyFromContact(const Variant& contact, bool createAssociation) = 0;
  // UpdateQvLinks(contact): its link fields written (it gets an EntryID).
  virtual void UpdateQvLinks(const Variant& contact) = 0;
  // The open wrapper of the contact no longer marked changed.
  virtual void ClearItemChanged(const Variant& contact) = 0;
};

struct ContactCaptureNeighbours {
  const MailLinkingNeighbours& mail;
  ContactCaptureSession& session;
};

// Which field a labelled line of a body may fill: the standard contact
// fields a person types (names, company, phones, addresses, e-mail and web
// addresses, and the label table's), and the form's own user fields, but
// none of the product's link, key, EntryID and recordset fields, never
// MessageClass, User1 (the link to the source the capture writes itself)
// nor a member that is no field.
struct ContactFieldRule {
  // The contact property of that name (any case) a line may set, in its
  // own spelling; "" when the name is none of them.
  static std::string StandardField(const std::string& name);
  // A user field of that name may be written: not one of the product's
  // link, key, EntryID or recordset fields, MessageClass nor User1. (A
  // name that is a member of the item itself is refused by the capture.)
  static bool UserFieldAllowed(const std::string& name);
};

// The contact property the label table gives a label (compared in lower
// case): "" when no row holds it; "-" for the e-mail row (the line is
// passed over); "+BusinessAddressStreet" for the second address line (its
// value is added to the street).
std::string LabelTableField(const std::string& label);

class ContactFromText : public ContactCapture {
 public:
  explicit ContactFromText(const ContactCaptureNeighbours& neighbours) : n_(neighbours) {}

  Variant ItemToContact(const Variant& item, const CaptureRequest& request) override;

 private:
  Variant Capture(const Variant& item, CaptureRequest& r);
  void FillFromLines(const Variant& contact, const std::string& text);
  void FillLine(const Variant& contact, const std::string& label, const std::string& value);
  void OfferCompany(const Variant& contact, bool silent);

  ContactCaptureNeighbours n_;
};

}  // namespace qv::mail
