#pragma once
// A started session on the shipped default folder set with what the mail
// linking tests make: contacts and users, mail as it lies in a folder after
// delivery, and the names a mail links.
#include <gtest/gtest.h>

#include "addin/session/tests/started_session_fixture.h"

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "addin/dialogs/frm_status.h"
#include "addin/mail/mail_filing.h"
#include "addin/mail/mail_filing_texts.h"
#include "addin/mail/mail_linking.h"
#include "addin/session/addin_session.h"
#include "platform/automation/object.h"
#include "platform/automation/vbruntime.h"
#include "platform/mapi/acl.h"
#include "platform/mapi/entryid.h"
#include "platform/mapi/errors.h"
#include "platform/mapi/folder.h"
#include "platform/mapi/message.h"
#include "platform/mapi/proptags.h"
#include "platform/mapi/source.h"
#include "platform/mapi/store.h"
#include "platform/mapi/test_support/store_builder.h"

namespace qv::session::test {

struct MailRecipientRow {
  std::string name;
  std::string address;
  std::string type = "SMTP";
};

class MailLinkingSessionTest : public test::StartedSessionTest {
 protected:
  mail::MailLinking& Linking() { return connect.Session()->MailLinking(); }
  mail::MailFiling& Filing() { return connect.Session()->MailFiling(); }
  parameters::LoadedParameters& Loaded() { return connect.Session()->Hub().parts.loaded; }
  runtime::SessionState& State() { return connect.Session()->Hub().parts.state; }
  dialogs::StatusModuleState& Status() { return connect.Session()->Hub().parts.statusModule; }
  // Runs `call` with the user pressing the status window's Cancel at the
  // first pump after `when` holds; whether it was pressed.
  bool CancelledWhen(const std::function<bool()>& when, const std::function<void()>& call) {
    bool pressed = false;
    const auto hook = env.Loop().AddPumpHook([&](std::uint64_t) {
      if (pressed || !when()) return;
      pressed = true;
      Status().bCancelProcess = true;
    });
    call();
    env.Loop().RemovePumpHook(hook);
    return pressed;
  }

  Variant Contact(const std::string& alias, const std::string& fullName, const std::string& email) {
    const Variant item = CallMember(GetMember(Folder(alias), "Items"), "Add", {});
    LetMember(item, "FullName", Variant(fullName));
    LetMember(item, "Email1Address", Variant(email));
    CallMember(item, "Save");
    return item;
  }

  // A mail as it lies in a folder of the mailbox after delivery: sender,
  // recipients, delivery and sending times.
  Variant StoredMail(mapi::DefaultFolder where, const std::string& subject, const std::string& senderName,
                     const std::string& senderAddress, const std::vector<MailRecipientRow>& recipients,
                     const std::string& messageClass = "IPM.Note", const std::string& onBehalfOf = "") {
    mapi::FolderPtr folder = store.mailbox->GetDefaultFolder(where);
    mapi::MessagePtr m = mapi::testing::AddMessage(*folder, subject, messageClass);
    m->Set(mapi::tags::PR_SENDER_NAME, mapi::PropValue::String(senderName));
    // PR_SENT_REPRESENTING_EMAIL_ADDRESS: the one the mail was sent on behalf of.
    if (!onBehalfOf.empty()) m->Set(0x0065001E, mapi::PropValue::String(onBehalfOf));
    if (!senderAddress.empty()) m->Set(mapi::tags::PR_SENDER_EMAIL_ADDRESS, mapi::PropValue::String(senderAddress));
    const Date sent{vb::Now().serial - 0.25};
    m->Set(mapi::tags::PR_CLIENT_SUBMIT_TIME, mapi::PropValue::Systime(sent));
    m->Set(mapi::tags::PR_MESSAGE_DELIVERY_TIME, mapi::PropValue::Systime(Date{sent.serial + 0.01}));
    for (const auto& r : recipients) m->AddRecipient(r.name, r.address, r.type);
    m->SaveChanges(true);
    return CallMember(CallMember(client->App(), "GetNamespace", {Variant("MAPI")}), "GetItemFromID",
                      {Variant(mapi::ToHex(m->EntryId())), Variant(mapi::ToHex(store.mailbox->EntryId()))});
  }
  Variant ReceivedMail(const std::string& subject, const std::string& senderAddress,
                       std::vector<MailRecipientRow> recipients = {{"Alice Example", "alice@quorvel.test"}}) {
    return StoredMail(mapi::DefaultFolder::Inbox, subject, "Sender of " + subject, senderAddress, recipients);
  }

  static std::vector<std::string> LinkedNames(const Variant& item) {
    std::vector<std::string> names;
    const Variant links = GetMember(item, "Links");
    for (long i = 1, n = GetMember(links, "Count").ToLong(); i <= n; ++i) {
      names.push_back(GetMember(GetMember(CallMember(links, "Item", {Variant::Long(i)}), "Item"), "FullName").ToString());
    }
    return names;
  }
  // The items of the E-Mail folder with that subject.
  std::vector<Variant> FiledCopies(const std::string& subject) {
    std::vector<Variant> copies;
    const Variant items = GetMember(Folder("E-Mail"), "Items");
    for (long i = 1, n = GetMember(items, "Count").ToLong(); i <= n; ++i) {
      const Variant item = CallMember(items, "Item", {Variant::Long(i)});
      if (GetMember(item, "Subject").ToString() == subject) copies.push_back(item);
    }
    return copies;
  }
  // A received mail to two colleagues (Exchange entries of the address
  // book), linked to its sender's contact.
  Variant ColleaguesMail(const std::string& subject) {
    Contact("Contacts", "Carla Linked", "carla@customer.test");
    const Variant mail = StoredMail(mapi::DefaultFolder::Inbox, subject, "Carla", "carla@customer.test",
                                    {{"alice", "alice"}, {"Alice Example", "alice"}});
    const Variant safe(CreateObject("Redemption.SafeMailItem"));
    LetMember(safe, "Item", mail);
    EXPECT_TRUE(CallMember(GetMember(safe, "Recipients"), "ResolveAll").ToBool());
    CallMember(mail, "Save");
    EXPECT_GE(Linking().FindRecipients(mail), 1);
    return mail;
  }
  // A received mail linked to a contact of the folder set.
  Variant LinkedMail(const std::string& subject) {
    Contact("Contacts", "Carla Linked", "carla@customer.test");
    Loaded().gsLinkIncomingEMail = "on receipt";
    const Variant mail = ReceivedMail(subject, "carla@customer.test");
    Linking().LinkIncomingEmail(mail, false);
    EXPECT_EQ(GetMember(GetMember(mail, "Links"), "Count").ToLong(), 1);
    return mail;
  }
};


}  // namespace qv::session::test
