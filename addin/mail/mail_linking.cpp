/*
 * Decides whether a received or a sent mail is matched with contacts and users, and passes the
 * mail to FindRecipients when it is. Both entry procedures read their mode, take the mail out of
 * its wrapper and read recipients and properties through its safe item, while links and marks are
 * read from the mail itself. Failed reads fall back to a value that the next test can handle, so
 * one bad property does not stop the caller. FindRecipients reports a stop through cancelled_,
 * which LinkIncomingEmail resets first and joins with the live cancel flag at the end.
 */
#include "addin/mail/mail_linking.h"

#include <algorithm>
#include <cctype>
#include <vector>

#include "addin/mail/mail_filing_texts.h"
#include "addin/runtime/addin_objects.h"
#include "addin/runtime/message_pump.h"
#include "addin/runtime/show_message.h"
#include "addin/runtime/trace_execution.h"
#include "addin/stores/cls_cdo.h"
#include "addin/stores/session_reads.h"
#include "platform/automation/object.h"
#include "platform/automation/try.h"
#include "platform/automation/vbruntime.h"

namespace qv::mail {

namespace {

constexpr const char* kMailLinkingModule = "modQVL";
constexpr std::int32_t kMailLinkingInboxType = 6;

std::string MailLinkingLower(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return text;
}

// The item a wrapper ("cls...") holds; any other value as it is.
Variant MailLinkingItemOf(const Variant& item) {
  if (!item.HoldsObject()) return item;
  if (!vb::Like(MailLinkingLower(item.AsObject()->TypeName()), "cls*")) return item;
  // A wrapper whose item cannot be read gives Nothing, so the HoldsObject test of the callers ends
  // the linking instead of the wrapper being taken for a mail.
  return ValueOr([&] { return runtime::RequireAddinObject<runtime::WrapperFace>(item).ClassItem(); }, Variant::Nothing());
}

std::int32_t MailLinkingCount(const Variant& collection) {
  return static_cast<std::int32_t>(GetMember(collection, "Count").ToLong());
}

// A property of the safe item as text; binary values as hexadecimal text.
std::string MailLinkingFieldText(const runtime::SessionObjects& objects, const Variant& safe, std::int32_t tag) {
  const Variant value = CallMember(safe, "Fields", {Variant::Long(tag)});
  // An absent value reads as empty text, so callers need one test. A failing read is not caught
  // here; the callers wrap it.
  if (value.IsEmpty() || value.IsNull()) return {};
  if (value.IsArray()) return CallMember(stores::MAPIUtils(objects), "HrArrToString", {value}).ToString();
  return value.ToString();
}

}  // namespace

bool MailLinking::CancelRequested() {
  return ValueOr([&] { return n_.cancel.CancelRequested(); }, false);
}

std::string MailLinking::OwnerName(const Variant& safe) {
  std::string owner = ValueOr(
      [&] { return GetMember(GetMember(stores::MAPIUtils(n_.objects), "CurrentUser"), "Name").ToString(); },
      std::string());
  Variant mailStore = Variant::Nothing();
  Variant inboxStore = Variant::Nothing();
  Try([&] { mailStore = n_.stores.InfoStoreFromID(MailLinkingFieldText(n_.objects, safe, mail_tag::kStoreEntryId)); });
  Try([&] {
    const Variant inbox =
        CallMember(stores::NameSpaceOf(n_.objects), "GetDefaultFolder", {Variant::Long(kMailLinkingInboxType)});
    inboxStore = n_.stores.InfoStoreFromID(GetMember(inbox, "StoreID").ToString());
  });
  if (!mailStore.HoldsObject()) return owner;
  const std::string mailStoreId = ValueOr([&] { return GetMember(mailStore, "ID").ToString(); }, std::string());
  const std::string inboxStoreId = ValueOr([&] { return GetMember(inboxStore, "ID").ToString(); }, std::string());
  // Two IDs that both fail to read are equal empty texts and count as the user's own store. If the
  // Inbox store alone fails, its empty ID differs and the mail is treated as another store's.
  if (mailStoreId == inboxStoreId) return owner;
  if (!Try([&] {
        owner = n_.values.Get(mailStoreId, Variant(std::string())).ToString();
        // Empty text stands for "not remembered yet", so a store whose name is empty is read again
        // on the next call.
        if (owner.empty()) {
          owner = stores::FieldValue(mailStore, mail_tag::kStoreUserName).ToString();
          n_.values.Set(mailStoreId, Variant(owner));
        }
      })) {
    // After a failure owner may still hold the current user's name, which would be wrong for
    // another store. Empty text makes LinkIncomingEmail treat the owner as unknown.
    owner.clear();
  }
  return owner;
}

bool MailLinking::LinkIncomingEmail(const Variant& item, bool manual) {
  modQVL::TraceScope trace(n_.tracer, kMailLinkingModule, "LinkIncomingEmail");
  cancelled_ = false;
  const std::string mode = ValueOr([&] { return MailLinkingLower(n_.parameters.LinkIncomingMode()); }, std::string());
  const Variant mail = MailLinkingItemOf(item);
  // The tests sit in a lambda so that a return skips just the linking: the marking, the cancel
  // answer and the clearing of the flag below still run.
  [&] {
    if (MailModeOff(mode) || !mail.HoldsObject()) return;
    bool save = false;
    const Variant safe = ValueOr([&] { return n_.identity.SafeItem(mail, save); }, Variant::Nothing());
    const std::string entryId = ValueOr(
        [&] { return safe.HoldsObject() ? GetMember(safe, "EntryID").ToString() : std::string(); }, std::string());
    Try([&] {
      bool entryIdOnly = false;
      // This comes before the tests below, so an open mail leaves the queue even when they then
      // decide against linking it.
      if (n_.openItems.WrapperOf(mail, entryIdOnly).HoldsObject() && !entryId.empty()) {
        n_.queue.ForgetQueuedMail(entryId);
      }
    });
    if (entryId.empty()) return;
    if (!manual) {
      if (!Holds([&] { return MailLinkingCount(GetMember(mail, "Links")) == 0; })) return;
      if (!Holds([&] { return n_.stores.IsPersonalFolder(mail, kMailLinkingInboxType); })) return;
    }
    // Just a definite True stops the mail here; with another answer of the test it goes on.
    if (Test([&] { return GetMember(mail, "MessageClass").ToString() == kStorageQuotaWarning; }) == Tri::True) return;
    if (!manual && Test([&] { return GetMember(mail, "Mileage").ToString() == kLinkedMark; }) == Tri::True) return;
    if (!safe.HoldsObject()) return;
    if (Holds([&] { return MailLinkingCount(GetMember(safe, "Recipients")) > 0; })) {
      const std::string owner = OwnerName(safe);
      // In the mode "yes" an automatic call with an empty owner links nothing; the same mail is
      // linked when asked for manually.
      if (manual || mode == "manual" || !owner.empty()) Try([&] { FindRecipients(mail); });
    } else if (Holds([&] { return !MailLinkingFieldText(n_.objects, safe, mail_tag::kSenderEmailAddress).empty(); })) {
      Try([&] { FindRecipients(mail); });
    }
  }();
  // The mark of a handled mail: only a stored mail without links and
  // without unsaved changes gets it.
  Try([&] {
    if (!mail.HoldsObject() || GetMember(mail, "EntryID").ToString().empty()) return;
    // Counted afresh, because FindRecipients may have added links since the first count.
    if (MailLinkingCount(GetMember(mail, "Links")) != 0) return;
    // Save would also store the user's unfinished changes, so a mail that has some is left
    // unmarked.
    if (!GetMember(mail, "Saved").ToBool()) return;
    if (!GetMember(mail, "Mileage").ToString().empty()) return;
    LetMember(mail, "Mileage", Variant(std::string(kLinkedMark)));
    CallMember(mail, "Save");
  });
  // FindRecipients clears the flag it stopped at: its stop counts too.
  const bool cancelled = cancelled_ || CancelRequested();
  // Cleared after it was read above, so that this Cancel does not stop the next operation too.
  Try([&] { n_.cancel.ClearCancel(); });
  return cancelled;
}

void MailLinking::LinkOutgoingEmail(const Variant& item) {
  modQVL::TraceScope trace(n_.tracer, kMailLinkingModule, "LinkOutgoingEmail");
  const std::string mode = ValueOr([&] { return MailLinkingLower(n_.parameters.LinkOutgoingMode()); }, std::string());
  if (MailModeOff(mode)) return;
  const Variant mail = MailLinkingItemOf(item);
  if (!mail.HoldsObject()) return;
  bool save = false;
  Variant safe = ValueOr([&] { return n_.identity.SafeItem(mail, save); }, Variant::Nothing());
  if (!safe.HoldsObject()) return;
  auto recipientCount = [&] {
    return ValueOr([&] { return MailLinkingCount(GetMember(safe, "Recipients")); }, std::int32_t{0});
  };
  // The safe item reads an unsaved mail's recipients as they stand: no
  // stored copy of the mail is made to show them (making one stored the mail
  // being written in Drafts and left its copy in Deleted Items).
  if (recipientCount() == 0) return;
  // A mail whose links cannot be read is not linked.
  const std::int32_t links = ValueOr([&] { return MailLinkingCount(GetMember(mail, "Links")); }, std::int32_t{-1});
  bool link = false;
  if (links > 0) {
    // False makes links into the users' folder count as well.
    link = Holds([&] { return n_.links.HasSystemLinks(mail, false); });
  } else if (links == 0) {
    // With the parameter on, link is already true and the loop does not run. Otherwise it stops at
    // the first recipient that is not "EX": "EX", "SMTP" links at the second, "EX", "EX" does not
    // link.
    link = ValueOr([&] { return n_.parameters.ResolveExchangeUsers(); }, false);
    const Variant recipients = ValueOr([&] { return GetMember(safe, "Recipients"); }, Variant::Nothing());
    for (std::int32_t i = 1, count = recipientCount(); !link && i <= count; ++i) {
      link = Holds([&] {
        return GetMember(GetMember(CallMember(recipients, "Item", {Variant::Long(i)}), "AddressEntry"), "Type")
                   .ToString() != "EX";
      });
    }
  }
  if (link) Try([&] { FindRecipients(mail); });
}

bool MailLinking::MultipleInternalRecipients(const Variant& mail) {
  bool save = false;
  const Variant safe = ValueOr([&] { return n_.identity.SafeItem(mail, save); }, Variant::Nothing());
  if (!safe.HoldsObject()) return false;
  std::int32_t internal = 0;
  Try([&] {
    const Variant recipients = GetMember(safe, "Recipients");
    // Two are enough for the answer, so the loop ends there: of "EX", "SMTP", "EX", "EX" the
    // fourth is not read. A recipient whose type cannot be read counts as not internal and the
    // search goes on.
    for (std::int32_t i = 1, count = MailLinkingCount(recipients); i <= count && internal < 2; ++i) {
      if (ValueOr(
              [&] {
                return GetMember(GetMember(CallMember(recipients, "Item", {Variant::Long(i)}), "AddressEntry"), "Type")
                           .ToString() == "EX";
              },
              false)) {
        ++internal;
      }
    }
  });
  return internal >= 2;
}

}  // namespace qv::mail
