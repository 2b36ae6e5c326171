#include "platform/mime/internet_message.h"

#include <gmime/gmime.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>

#include "platform/automation/object.h"
#include "platform/automation/vbruntime.h"
#include "platform/mapi/folder.h"
#include "platform/mapi/message.h"
#include "platform/mapi/profile.h"
#include "platform/mapi/store.h"
#include "platform/windows/regular_file.h"

namespace qv::mime {

namespace {

// Tags of a mail's author that the platform names nowhere else.
constexpr mapi::PropTag kSentRepresentingAddrType = 0x0064001E;
constexpr mapi::PropTag kSentRepresentingEmailAddress = 0x0065001E;

// GMime counts its initialisations: the first sets it up, the others only
// count, so each reading asks for it without keeping a flag of its own.
void InitGMime() { g_mime_init(); }

// GLib objects and allocations, let go however the reading ends.
struct Unref {
  void operator()(gpointer p) const {
    if (p) g_object_unref(p);
  }
};
template <typename T>
using GPtr = std::unique_ptr<T, Unref>;
struct GFree {
  void operator()(gpointer p) const { g_free(p); }
};
using GText = std::unique_ptr<char, GFree>;

std::string Text(const char* s) { return s ? std::string(s) : std::string(); }

// Groups ("team: a@x, b@y;") stand for their members; a group within a group
// is no mail syntax, but a parser may give one, so the depth is bounded.
void AddAddresses(InternetAddressList* list, std::vector<MailAddress>& out, int depth = 0) {
  if (!list || depth > 4) return;
  const int count = internet_address_list_length(list);
  for (int i = 0; i < count; ++i) {
    InternetAddress* ia = internet_address_list_get_address(list, i);
    if (INTERNET_ADDRESS_IS_GROUP(ia)) {
      AddAddresses(internet_address_group_get_members(INTERNET_ADDRESS_GROUP(ia)), out, depth + 1);
    } else if (INTERNET_ADDRESS_IS_MAILBOX(ia)) {
      MailAddress a{Text(internet_address_get_name(ia)),
                    Text(internet_address_mailbox_get_addr(INTERNET_ADDRESS_MAILBOX(ia)))};
      if (!a.address.empty() || !a.name.empty()) out.push_back(std::move(a));
    }
  }
}

MailAddress FirstAddress(InternetAddressList* list) {
  std::vector<MailAddress> all;
  AddAddresses(list, all);
  return all.empty() ? MailAddress{} : all.front();
}

mapi::Bytes StreamBytes(GMimeStream* stream) {
  GByteArray* array = g_mime_stream_mem_get_byte_array(GMIME_STREAM_MEM(stream));
  if (!array || array->len == 0) return {};
  return mapi::Bytes(array->data, array->data + array->len);
}

mapi::Bytes PartContent(GMimePart* part) {
  GMimeDataWrapper* content = g_mime_part_get_content(part);
  if (!content) return {};
  GPtr<GMimeStream> stream(g_mime_stream_mem_new());
  g_mime_data_wrapper_write_to_stream(content, stream.get());
  return StreamBytes(stream.get());
}

std::string MimeType(GMimeObject* object) {
  GMimeContentType* type = g_mime_object_get_content_type(object);
  if (!type) return "application/octet-stream";
  GText text(g_mime_content_type_get_mime_type(type));
  return Text(text.get());
}

bool IsType(GMimeObject* object, const char* type, const char* subtype) {
  GMimeContentType* ct = g_mime_object_get_content_type(object);
  return ct && g_mime_content_type_is_type(ct, type, subtype);
}

// The parts of the body in the order the message gives them: the first
// plain and the first HTML text that are no attachment become the bodies,
// everything else that has content is attached.
void ReadPart(GMimeObject* object, MessageFile& out, int depth) {
  if (!object || depth > kMaxMessagePartDepth) return;
  if (GMIME_IS_MULTIPART(object)) {
    GMimeMultipart* multi = GMIME_MULTIPART(object);
    const int count = g_mime_multipart_get_count(multi);
    for (int i = 0; i < count; ++i) ReadPart(g_mime_multipart_get_part(multi, i), out, depth + 1);
    return;
  }
  if (GMIME_IS_MESSAGE_PART(object)) {
    // A forwarded mail travels as an attachment of its own bytes.
    GMimeMessage* inner = g_mime_message_part_get_message(GMIME_MESSAGE_PART(object));
    if (!inner) return;
    GPtr<GMimeStream> stream(g_mime_stream_mem_new());
    g_mime_object_write_to_stream(GMIME_OBJECT(inner), nullptr, stream.get());
    MessageFileAttachment a;
    a.name = Text(g_mime_object_get_content_disposition_parameter(object, "filename"));
    if (a.name.empty()) a.name = Text(g_mime_message_get_subject(inner));
    if (a.name.empty()) a.name = "message";
    a.name += a.name.size() > 4 && a.name.compare(a.name.size() - 4, 4, ".eml") == 0 ? "" : ".eml";
    a.mimeType = "message/rfc822";
    a.data = StreamBytes(stream.get());
    out.attachments.push_back(std::move(a));
    return;
  }
  if (!GMIME_IS_PART(object)) return;
  GMimePart* part = GMIME_PART(object);
  const std::string name = Text(g_mime_part_get_filename(part));
  const bool attached = g_mime_part_is_attachment(part) || !name.empty();
  if (!attached && GMIME_IS_TEXT_PART(object)) {
    const bool plain = IsType(object, "text", "plain");
    const bool html = IsType(object, "text", "html");
    std::string* body = plain && out.plainBody.empty() ? &out.plainBody
                        : html && out.htmlBody.empty() ? &out.htmlBody
                                                       : nullptr;
    if (body) {
      // In UTF-8 whatever its charset was.
      GText text(g_mime_text_part_get_text(GMIME_TEXT_PART(object)));
      *body = Text(text.get());
      return;
    }
  }
  MessageFileAttachment a;
  a.name = name;
  a.mimeType = MimeType(object);
  a.data = PartContent(part);
  if (a.name.empty()) a.name = "attachment";
  out.attachments.push_back(std::move(a));
}

std::optional<Date> LocalDate(GDateTime* when) {
  if (!when) return std::nullopt;
  GDateTime* local = g_date_time_to_local(when);
  if (!local) return std::nullopt;
  vb::DateParts p;
  p.year = g_date_time_get_year(local);
  p.month = g_date_time_get_month(local);
  p.day = g_date_time_get_day_of_month(local);
  p.hour = g_date_time_get_hour(local);
  p.minute = g_date_time_get_minute(local);
  p.second = g_date_time_get_second(local);
  g_date_time_unref(local);
  // Dates before the calendar's start (year 100) are no dates of a mail.
  if (p.year < 100 || p.year > 9999) return std::nullopt;
  return vb::FromParts(p);
}

[[noreturn]] void NotAMessage(const std::string& name, const std::string& why) {
  throw AutomationError(5, "quorvel", name + " cannot be read as a mail message: " + why);
}

}  // namespace

MessageFile ParseMessageFile(const std::string& bytes, const std::string& name) {
  InitGMime();
  if (bytes.size() > kMaxMessageFileBytes) NotAMessage(name, "it is larger than 64 MiB");
  GPtr<GMimeStream> stream(g_mime_stream_mem_new_with_buffer(bytes.data(), bytes.size()));
  GPtr<GMimeParser> parser(g_mime_parser_new_with_stream(stream.get()));
  GPtr<GMimeMessage> message(g_mime_parser_construct_message(parser.get(), nullptr));
  if (!message) NotAMessage(name, "it has no message header");
  MessageFile out;
  out.from = FirstAddress(g_mime_message_get_from(message.get()));
  out.sender = FirstAddress(g_mime_message_get_sender(message.get()));
  if (out.sender.address.empty() && out.sender.name.empty()) out.sender = out.from;
  AddAddresses(g_mime_message_get_to(message.get()), out.to);
  AddAddresses(g_mime_message_get_cc(message.get()), out.cc);
  if (out.from.address.empty() && out.to.empty() && out.cc.empty()) {
    NotAMessage(name, "it names neither an author (From:) nor a recipient (To:, Cc:)");
  }
  out.subject = Text(g_mime_message_get_subject(message.get()));
  out.sent = LocalDate(g_mime_message_get_date(message.get()));
  ReadPart(g_mime_message_get_mime_part(message.get()), out, 0);
  return out;
}

MessageFile ReadMessageFile(const std::string& path) {
  const win::RegularFileRead read = win::ReadRegularFile(path, kMaxMessageFileBytes);
  if (!read.Ok()) throw AutomationError(53, "quorvel", "the message file " + path + " " + read.Why());
  return ParseMessageFile(read.bytes, "the message file " + path);
}

MailAddress ParseMailAddress(const std::string& text) {
  InitGMime();
  GPtr<InternetAddressList> list(internet_address_list_parse(nullptr, text.c_str()));
  MailAddress a = FirstAddress(list.get());
  if (a.address.empty() && a.name.empty()) a.address = text;
  return a;
}

namespace {

// The address-book entry the server resolves an address to: a user of the
// organisation by any of their SMTP addresses, else the address as it came.
mapi::AddressEntry Resolved(const mapi::Profile& profile, const MailAddress& a) {
  for (const auto& e : profile.Book().GlobalList()) {
    if (e.type != "EX" || a.address.empty()) continue;
    bool same = EqualsNoCase(e.smtp, a.address);
    for (const auto& proxy : e.proxies) {
      same = same || (proxy.size() > 5 && EqualsNoCase(proxy.substr(0, 5), "smtp:") &&
                      EqualsNoCase(proxy.substr(5), a.address));
    }
    if (same) return e;
  }
  return mapi::AddressEntry::Smtp(a.name.empty() ? a.address : a.name, a.address);
}

}  // namespace

bool IsStoreMessageFile(const std::string& path) {
  static constexpr char kStoreFileStart[] = "SQLite format 3";  // with its NUL, the file's first 16 bytes
  std::error_code ec;
  // Only a regular file is opened: a pipe would block the reader.
  if (!std::filesystem::is_regular_file(path, ec)) return false;
  std::ifstream in(path, std::ios::binary);
  char start[sizeof kStoreFileStart] = {};
  if (!in.read(start, sizeof start)) return false;
  return std::equal(start, start + sizeof start, kStoreFileStart);
}

void WriteMessageContent(mapi::Message& m, const mapi::Profile& profile, const MessageFile& mail) {
  using namespace mapi::tags;
  m.Set(PR_SUBJECT, mapi::PropValue::String(mail.subject));
  m.Set(PR_NORMALIZED_SUBJECT, mapi::PropValue::String(mail.subject));
  m.Set(PR_CONVERSATION_TOPIC, mapi::PropValue::String(mail.subject));
  const mapi::AddressEntry author = Resolved(profile, mail.from);
  const mapi::AddressEntry sender = Resolved(profile, mail.sender);
  m.Set(PR_SENT_REPRESENTING_NAME, mapi::PropValue::String(author.name));
  m.Set(kSentRepresentingEmailAddress, mapi::PropValue::String(author.address));
  m.Set(kSentRepresentingAddrType, mapi::PropValue::String(author.type));
  m.Set(PR_SENDER_NAME, mapi::PropValue::String(sender.name));
  m.Set(PR_SENDER_EMAIL_ADDRESS, mapi::PropValue::String(sender.address));
  m.Set(PR_SENDER_ADDRTYPE, mapi::PropValue::String(sender.type));
  m.Set(PR_SENDER_ENTRYID, mapi::PropValue::Binary(sender.EntryId()));
  if (mail.sent) m.Set(PR_CLIENT_SUBMIT_TIME, mapi::PropValue::Systime(*mail.sent));
  if (!mail.plainBody.empty()) m.Set(PR_BODY, mapi::PropValue::String(mail.plainBody));
  if (!mail.htmlBody.empty()) {
    m.Set(PR_HTML, mapi::PropValue::Binary(mapi::Bytes(mail.htmlBody.begin(), mail.htmlBody.end())));
  }
  auto addRecipients = [&](const std::vector<MailAddress>& list, mapi::RecipientType type) {
    for (const auto& a : list) {
      const mapi::AddressEntry e = Resolved(profile, a);
      auto& row = m.AddRecipient(e.name, e.address, e.type, type);
      if (!e.smtp.empty()) row.Set(PR_SMTP_ADDRESS, mapi::PropValue::String(e.smtp));
      row.Set(PR_ENTRYID, mapi::PropValue::Binary(e.EntryId()));
    }
  };
  addRecipients(mail.to, mapi::MAPI_TO);
  addRecipients(mail.cc, mapi::MAPI_CC);
  for (const auto& a : mail.attachments) {
    auto att = m.CreateAttachment();
    att->Set(PR_ATTACH_METHOD, mapi::PropValue::Long(mapi::ATTACH_BY_VALUE));
    att->Set(PR_ATTACH_DATA_BIN, mapi::PropValue::Binary(a.data));
    att->Set(PR_ATTACH_LONG_FILENAME, mapi::PropValue::String(a.name));
    att->Set(PR_ATTACH_FILENAME, mapi::PropValue::String(a.name));
    att->Set(PR_DISPLAY_NAME, mapi::PropValue::String(a.name));
    att->Set(PR_ATTACH_MIME_TAG, mapi::PropValue::String(a.mimeType));
    const auto dot = a.name.rfind('.');
    if (dot != std::string::npos) att->Set(PR_ATTACH_EXTENSION, mapi::PropValue::String(a.name.substr(dot)));
  }
}

}  // namespace qv::mime
