/*
 * Turns a parsed Internet message into a stored Inbox message of the running session and announces
 * it. The content is written first, then the times, flags and receiver that mark it as received
 * mail; the message is saved before it is wrapped as an item and before handlers are told.
 */
#include "host/message_file.h"

#include "platform/automation/vbruntime.h"
#include "platform/mapi/folder.h"
#include "platform/mapi/message.h"
#include "platform/mapi/profile.h"
#include "platform/mapi/store.h"
#include "platform/outlook/application.h"
#include "platform/outlook/item.h"
#include "platform/outlook/session.h"

namespace qv::host {

namespace {

// Tags the client sets on received mail that the platform names nowhere else.
constexpr mapi::PropTag kReceivedByName = 0x0040001E;
constexpr mapi::PropTag kReceivedByEmailAddress = 0x0076001E;

}  // namespace

std::shared_ptr<outlook::Item> DeliverToInbox(outlook::Session& s, const MessageFile& mail) {
  using namespace mapi::tags;
  const mapi::Profile& profile = s.Profile();
  mapi::FolderPtr inbox = profile.DefaultStore()->GetDefaultFolder(mapi::DefaultFolder::Inbox);
  mapi::MessagePtr m = inbox->CreateMessage();
  m->Set(PR_MESSAGE_CLASS, mapi::PropValue::String("IPM.Note"));
  mime::WriteMessageContent(*m, profile, mail);
  const Date now = vb::Now();
  // Mail without a sent date gets the delivery time for both.
  m->Set(PR_CLIENT_SUBMIT_TIME, mapi::PropValue::Systime(mail.sent.value_or(now)));
  m->Set(PR_MESSAGE_DELIVERY_TIME, mapi::PropValue::Systime(now));
  // No flag is set, the read flag among them, so the mail arrives unread.
  m->Set(PR_MESSAGE_FLAGS, mapi::PropValue::Long(0));
  const auto& me = profile.CurrentUser();
  m->Set(kReceivedByName, mapi::PropValue::String(me.name));
  m->Set(kReceivedByEmailAddress, mapi::PropValue::String(me.address));
  m->SaveChanges(true);
  auto item = s.WrapMessage(m);
  s.RaiseItemAdd(*inbox, item);
  outlook::RaiseNewMail(s, item->EntryId());
  return item;
}

}  // namespace qv::host
