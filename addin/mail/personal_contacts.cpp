/*
 * Attaches copies of selected mails to matching contacts in the user's default Contacts folder and
 * reports the totals in one message. LinkPersonalContacts walks the selection, chooses for each
 * mail the sender or the recipients as addresses, and looks each one up as a contact's
 * Email1Address. AttachTo then replaces the earlier copy, recognised by the name AttachmentName
 * builds, and saves the contact. Failed reads turn into empty text, Nothing or zero, so one bad
 * mail is passed over and the loop goes on.
 */
#include "addin/mail/personal_contacts.h"

#include <set>
#include <vector>

#include "addin/runtime/addin_objects.h"
#include "addin/runtime/message_boxes.h"
#include "addin/runtime/trace_execution.h"
#include "platform/automation/object.h"
#include "platform/automation/try.h"
#include "platform/automation/vbruntime.h"

namespace qv::mail {

namespace {

constexpr std::int32_t kPersonalContactsFolder = 10;
constexpr std::int32_t kPersonalSenderAddress = 0x0C1F001E;
constexpr std::int32_t kPersonalInformation = 64;
constexpr std::int32_t kPersonalPosition = 999;

std::string PersonalText(const Variant& target, const char* member) {
  return ValueOr([&] { return GetMember(target, member).ToString(); }, std::string());
}

// Returns a list taken up front, so AttachTo can delete from the collection while it loops.
std::vector<Variant> PersonalEach(const Variant& collection) {
  return ValueOr(
      [&] { return collection.HoldsObject() ? collection.AsObject()->Enumerate() : std::vector<Variant>(); },
      std::vector<Variant>());
}

}  // namespace

// The name is the key by which a later run finds its earlier copy, so a change of its form would
// leave old copies beside new ones.
std::string PersonalContactLinking::AttachmentName(const Variant& mail) {
  const Variant created = ValueOr([&] { return GetMember(mail, "CreationTime"); }, Variant());
  return ValueOr([&] { return created.ToString(); }, std::string()) + " - " + PersonalText(mail, "Subject");
}

// True only when Add succeeded; the results of deleting the old copy and saving the contact are
// passed over.
bool PersonalContactLinking::AttachTo(const Variant& mail, const Variant& contact) {
  const std::string name = AttachmentName(mail);
  const Variant attachments = ValueOr([&] { return GetMember(contact, "Attachments"); }, Variant::Nothing());
  // The earlier copy of the same name goes, so a second run leaves one.
  for (const Variant& attachment : PersonalEach(attachments)) {
    if (PersonalText(attachment, "DisplayName") == name) {
      Try([&] { CallMember(attachment, "Delete"); });
      break;
    }
  }
  const bool added = Try([&] {
    CallMember(attachments, "Add", {mail, Variant::Missing(), Variant::Long(kPersonalPosition), Variant(name)});
  });
  Try([&] { CallMember(contact, "Save"); });
  return added;
}

PersonalContactsResult PersonalContactLinking::LinkPersonalContacts(const Variant& selection) {
  PersonalContactsResult result;
  try {
    modQVL::TraceScope trace(mail_.tracer, "modQVL", "LinkPersonalContacts");
    const std::int32_t count = ValueOr([&] { return GetMember(selection, "Count").ToLong(); }, std::int32_t{0});
    if (count <= 0) return result;
    const Variant ns = ValueOr(
        [&] { return CallMember(mail_.objects.Application, "GetNamespace", {Variant("MAPI")}); }, Variant::Nothing());
    const Variant folder = ValueOr(
        [&] { return CallMember(ns, "GetDefaultFolder", {Variant::Long(kPersonalContactsFolder)}); },
        Variant::Nothing());
    // In upper case for the comparison with the sender; "" when there is no CDO session or its
    // user cannot be read.
    const std::string user = vb::UCase(ValueOr(
        [&] {
          return GetMember(GetMember(mail_.objects.CDO ? mail_.objects.CDO->Session() : Variant::Nothing(),
                                     "CurrentUser"),
                           "Address")
              .ToString();
        },
        std::string()));

    std::set<std::string> contactsReached;
    // Shared by the sender and recipient paths. linkedThis is only ever set to true here, so a
    // mail that reaches three contacts still counts as one mail linked.
    auto link = [&](const Variant& mail, const std::string& address, bool& linkedThis) {
      if (address.empty()) return;
      const Variant contact =
          ValueOr([&] { return lookup_.FindContactByProperty("Email1Address", address, folder); }, Variant::Nothing());
      if (!contact.HoldsObject()) return;
      ++result.links;
      if (!AttachTo(mail, contact)) return;
      linkedThis = true;
      // A set of ids: a contact reached by two mails counts once.
      contactsReached.insert(PersonalText(contact, "EntryID"));
    };

    for (std::int32_t i = 1; i <= count; ++i) {
      const Variant mail =
          ValueOr([&] { return CallMember(selection, "Item", {Variant::Long(i)}); }, Variant::Nothing());
      if (!vb::Like(PersonalText(mail, "MessageClass"), "IPM.Note*")) continue;
      ++result.mails;
      bool linkedThis = false;
      const bool sent = ValueOr([&] { return GetMember(mail, "Sent").ToBool(); }, false);
      // An unsent mail has no sender to go by, so its recipients are used.
      bool byRecipients = !sent;
      if (sent) {
        const Variant message = ValueOr([&] { return mail_.stores.CdoMessageOf(mail); }, Variant::Nothing());
        if (!message.HoldsObject()) continue;
        const std::string sender = ValueOr(
            [&] {
              return GetMember(GetMember(message, "Fields", {Variant::Long(kPersonalSenderAddress)}), "Value")
                  .ToString();
            },
            std::string());
        // A mail the user sent is filed by its recipients. The test for an empty user matters:
        // without it an unreadable sender and an unknown user, both "", would pass as equal.
        if (!user.empty() && vb::UCase(sender) == user) {
          byRecipients = true;
        } else {
          link(mail, sender, linkedThis);
        }
      }
      if (byRecipients) {
        bool save = false;
        const Variant safe = ValueOr([&] { return mail_.identity.SafeItem(mail, save); }, Variant::Nothing());
        const Variant recipients = ValueOr([&] { return GetMember(safe, "Recipients"); }, Variant::Nothing());
        for (const Variant& recipient : PersonalEach(recipients)) link(mail, PersonalText(recipient, "Address"), linkedThis);
      }
      if (linkedThis) ++result.mailsLinked;
    }
    result.contacts = static_cast<std::int32_t>(contactsReached.size());
    // The numbers go as placeholders: the translation table learns only the
    // fixed words.
    const std::string text =
        result.mailsLinked > 0
            ? "Successfully linked {" + std::to_string(result.mailsLinked) + "} message(s) to {" +
                  std::to_string(result.contacts) + "} contact(s)"
            : "No Contact(s) were found to link to {" + std::to_string(result.mails) + "} message(s)";
    // Comes once, after the whole loop; a selection without any mail gives "{0} message(s)".
    runtime::ShowMessage(mail_.boxes, text, kPersonalInformation);
  } catch (const AutomationError&) {
    // Every step passes its failure over.
  }
  return result;
}

}  // namespace qv::mail
