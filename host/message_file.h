#pragma once
// Mail from outside delivered into the Inbox as received mail: an Internet
// message file read by the platform's reader (platform/mime), its names
// offered here as the host's own.
#include <memory>

#include "platform/mime/internet_message.h"

namespace qv::outlook {
class Session;
class Item;
}  // namespace qv::outlook

namespace qv::host {

using mime::kMaxMessageFileBytes;
using mime::kMaxMessagePartDepth;
using mime::MailAddress;
using mime::MessageFile;
using mime::MessageFileAttachment;
using mime::ParseMailAddress;
using mime::ParseMessageFile;
using mime::ReadMessageFile;

// Delivers the mail into the Inbox of the profile's default store as the
// mail server does: unread, received now, the client's events for new mail
// raised (the Inbox's ItemAdd, NewMail and NewMailEx). Answers the item.
std::shared_ptr<outlook::Item> DeliverToInbox(outlook::Session& session, const MessageFile& mail);

}  // namespace qv::host
