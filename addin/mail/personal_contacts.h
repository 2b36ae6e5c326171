#pragma once
// Mail filed with the user's own contacts (LinkPersonalContacts): each mail
// of a selection is attached, as a copy, to the contacts of the user's
// default Contacts folder whose first e-mail address is its sender's (mail
// received) or one of its recipients' (mail the user sent, and unsent
// mail). One message tells the person how it went.
#include <cstdint>
#include <string>

#include "addin/mail/mail_linking_neighbours.h"

namespace qv::mail {

// The contact lookup in a given folder.
class PersonalContactLookup {
 public:
  virtual ~PersonalContactLookup() = default;
  // FindContactByProperty(property, value, "", folder): the first contact
  // of the folder whose property equals the value; Nothing when none.
  virtual Variant FindContactByProperty(const std::string& property, const std::string& value,
                                        const Variant& folder) = 0;
};

struct PersonalContactsResult {
  // The mails attached to at least one contact, the contacts they went to
  // (each once), and the attachments made.
  std::int32_t mailsLinked = 0;
  std::int32_t contacts = 0;
  std::int32_t links = 0;
  // The mails of the selection that were looked at (message class like
  // "IPM.Note*").
  std::int32_t mails = 0;
};

class PersonalContactLinking {
 public:
  PersonalContactLinking(const MailLinkingNeighbours& mail, PersonalContactLookup& lookup)
      : mail_(mail), lookup_(lookup) {}

  // LinkPersonalContacts(selection): an empty selection shows nothing;
  // otherwise the message names the mails attached and the contacts they
  // went to (the numbers as placeholders). Never raises.
  PersonalContactsResult LinkPersonalContacts(const Variant& selection);

  // The attachment's name: the mail's CreationTime as general date, " - ",
  // its Subject.
  static std::string AttachmentName(const Variant& mail);

 private:
  bool AttachTo(const Variant& mail, const Variant& contact);

  const MailLinkingNeighbours& mail_;
  PersonalContactLookup& lookup_;
};

}  // namespace qv::mail
