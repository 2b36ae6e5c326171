#pragma once
// Internet message files (RFC 5322 with MIME, as mail programs save them,
// ".eml"), read with GMime into what a mail server hands the client, and
// written into a store message. Everything in them is outside input: names,
// addresses and attachment names are kept as the message gives them, and
// whatever reads them later must treat them so.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/automation/variant.h"
#include "platform/mapi/propvalue.h"

namespace qv::mapi {
class Message;
class Profile;
}  // namespace qv::mapi

namespace qv::mime {

struct MailAddress {
  std::string name;     // the display name, empty when the message gives none
  std::string address;  // the address part (local@domain)
};

struct MessageFileAttachment {
  std::string name;      // the file name the message gives (RFC 2231 and encoded words decoded)
  std::string mimeType;  // "type/subtype"
  mapi::Bytes data;      // the content, its transfer encoding undone
};

struct MessageFile {
  MailAddress from;    // the author (From:): who the mail is on behalf of
  MailAddress sender;  // who sent it (Sender:); the author when the message names no other
  std::vector<MailAddress> to, cc;
  std::string subject;
  std::optional<Date> sent;  // the Date: header in local time, when it has one that reads
  std::string plainBody, htmlBody;
  std::vector<MessageFileAttachment> attachments;
};

// Largest message file read (a mail server's usual limit is far below).
inline constexpr std::size_t kMaxMessageFileBytes = 64u << 20;
// MIME parts nested deeper than this are not read (their content is dropped).
inline constexpr int kMaxMessagePartDepth = 32;

// Reads the bytes of a message file; `name` names it in the error (5) raised
// when they are no message: no header with an author or a recipient, or no
// header at all.
MessageFile ParseMessageFile(const std::string& bytes, const std::string& name);
// Reads the file; the error names it also when it cannot be read.
MessageFile ReadMessageFile(const std::string& path);
// "Name <address>", "address" or "<address>" as a mail header writes it.
MailAddress ParseMailAddress(const std::string& text);

// Whether the bytes begin as the platform's own message file (a store
// file holding one message) does, rather than as an Internet message.
bool IsStoreMessageFile(const std::string& path);

// Writes the mail's content into a message: subject, author and sender
// (an address of a user of the organisation resolved to that user, as the
// mail server does), the sent time, the bodies, the To and Cc recipients and
// the attachments (by value). Delivery (the received time, the unread flag,
// the receiving user) is the caller's. Nothing is saved.
void WriteMessageContent(mapi::Message& m, const mapi::Profile& profile, const MessageFile& mail);

}  // namespace qv::mime
