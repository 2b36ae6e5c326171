/*
 * Files copies of mails: File puts one into the public e-mail folder, FileSentMessage puts one
 * into the folder that a field of the mail names. CopyEmailToPublicFolder wraps File with the
 * operation marker and the clean-up of the status window. File first sifts the mail and settles
 * the target, then asks if needed, deletes earlier copies, makes the new one and writes its ID
 * into the mail's BillingInformation, which is how a later run finds the copy to replace. Most
 * reads have a fallback, so each fallback value decides what a failure means.
 */
#include "addin/mail/mail_filing.h"

#include <vector>

#include "addin/mail/mail_filing_texts.h"
#include "addin/runtime/error_report.h"
#include "addin/runtime/message_pump.h"
#include "addin/runtime/show_message.h"
#include "addin/runtime/trace_execution.h"
#include "addin/stores/session_reads.h"
#include "platform/automation/object.h"
#include "platform/automation/try.h"
#include "platform/windows/message_box.h"

namespace qv::mail {

namespace {

constexpr const char* kMailFilingModule = "modQVL";
constexpr std::int32_t kFilingInboxType = 6;
constexpr std::int32_t kFilingSentItemsType = 5;
constexpr std::int32_t kFilingDraftsType = 16;
// FindMessageByKeyField's name of PR_SEARCH_KEY.
constexpr const char* kFilingSearchKeyField = "806027522";

// A member that cannot be read gives the same empty text as one that is empty, so callers test for
// empty before they compare two IDs.
std::string MailFilingText(const Variant& object, const char* member) {
  return ValueOr([&] { return GetMember(object, member).ToString(); }, std::string());
}

std::string MailFilingFolderId(const Variant& item) {
  return ValueOr([&] { return GetMember(GetMember(item, "Parent"), "EntryID").ToString(); }, std::string());
}

std::string MailFilingStoreId(const Variant& item) {
  return ValueOr([&] { return GetMember(GetMember(item, "Parent"), "StoreID").ToString(); }, std::string());
}

Variant MailFilingDefaultFolder(const runtime::SessionObjects& objects, std::int32_t type) {
  return ValueOr(
      [&] { return CallMember(stores::NameSpaceOf(objects), "GetDefaultFolder", {Variant::Long(type)}); },
      Variant::Nothing());
}

Variant MailFilingItemFromID(const runtime::SessionObjects& objects, const std::string& entryId,
                             const std::string& storeId) {
  if (entryId.empty()) return Variant::Nothing();
  return ValueOr(
      [&] {
        return CallMember(stores::NameSpaceOf(objects), "GetItemFromID", {Variant(entryId), Variant(storeId)});
      },
      Variant::Nothing());
}

// Puts the operation marker back on every way out.
class MailFilingMarker {
 public:
  // The earlier marker is copied before the new one is set, so nested operations each restore what
  // they found.
  MailFilingMarker(runtime::SessionState& state, const char* operation)
      : state_(state), before_(state.ActivityState) {
    state_.ActivityState = Variant(std::string(operation));
  }
  ~MailFilingMarker() { state_.ActivityState = before_; }
  // A copied guard would run the destructor twice and could put the old marker back while the
  // operation is still running.
  MailFilingMarker(const MailFilingMarker&) = delete;
  MailFilingMarker& operator=(const MailFilingMarker&) = delete;

 private:
  runtime::SessionState& state_;
  Variant before_;
};

}  // namespace

void MailFiling::CopyEmailToPublicFolder(const Variant& mail) {
  modQVL::TraceScope trace(n_.tracer, kMailFilingModule, "CopyEmailToPublicFolder");
  // When the state of the window cannot be read it counts as loaded, so a window that may belong
  // to another operation is left alone.
  const bool statusBefore = ValueOr([&] { return n_.status.Loaded(); }, true);
  {
    // The inner block ends the marker's life before the status window is unloaded and messages are
    // pumped, so code that runs from those messages sees the earlier marker.
    MailFilingMarker marker(n_.state, kFilingOperation);
    Try([&] { File(mail); });
  }
  // Only a status window this run loaded is unloaded.
  if (!statusBefore) Try([&] { n_.status.Unload(); });
  modQVL::DoEvents(n_.tracer);
}

void MailFiling::File(const Variant& original) {
  // A handle of its own, because the mail may be replaced below by what RemoveAttachments answers.
  Variant mail = original;
  if (!mail.HoldsObject()) return;
  const std::string messageClass = MailFilingText(mail, "MessageClass");
  if (ExcludedMessageClass(ValueOr([&] { return n_.parameters.MessageClassExclusions(); }, std::string()),
                           messageClass)) {
    modQVL::DoEvents(n_.tracer);
    return;
  }
  // A mail with a sensitivity other than normal (0) is not filed, but its unsaved changes are
  // still stored. Only a definite True stops here; a sensitivity that cannot be read lets the
  // filing go on.
  if (Test([&] { return GetMember(mail, "Sensitivity").ToLong() != 0; }) == Tri::True) {
    Try([&] {
      if (!GetMember(mail, "Saved").ToBool()) CallMember(mail, "Save");
    });
    return;
  }
  const std::string filingMode = ValueOr([&] { return n_.parameters.FilingMode(); }, std::string());

  // The texts: the sender's name, the direction, the date and the first two
  // recipients.
  bool save = false;
  const Variant safe = ValueOr([&] { return n_.identity.SafeItem(mail, save); }, Variant::Nothing());
  std::string sender;
  std::string recipientsText;
  bool sent = false;
  Variant date;
  if (safe.HoldsObject()) {
    modQVL::WriteErrorReport("gsCopyToEMailFolder = " + filingMode);
    modQVL::WriteErrorReport("gsLinkIncomingEMail = " +
                             ValueOr([&] { return n_.parameters.LinkIncomingMode(); }, std::string()));
    modQVL::WriteErrorReport("gsLinkOutgoingEMail = " +
                             ValueOr([&] { return n_.parameters.LinkOutgoingMode(); }, std::string()));
    sender = ValueOr([&] { return CallMember(safe, "Fields", {Variant::Long(mail_tag::kSenderName)}).ToString(); },
                     std::string());
    const std::string folderId = MailFilingFolderId(mail);
    const std::string inboxId = MailFilingText(MailFilingDefaultFolder(n_.objects, kFilingInboxType), "EntryID");
    const std::string sentId = MailFilingText(MailFilingDefaultFolder(n_.objects, kFilingSentItemsType), "EntryID");
    // The folder decides the direction first. Elsewhere a mail without a received-by address
    // counts as sent, and so does one whose address cannot be read.
    if (!folderId.empty() && folderId == inboxId) {
      sent = false;
    } else if (!folderId.empty() && folderId == sentId) {
      sent = true;
    } else {
      sent = ValueOr(
          [&] {
            const Variant by = CallMember(safe, "Fields", {Variant::Long(mail_tag::kReceivedByEmailAddress)});
            return by.IsEmpty() || by.IsNull() || by.ToString().empty();
          },
          true);
    }
    date = ValueOr([&] { return GetMember(mail, sent ? "SentOn" : "ReceivedTime"); }, Variant());
    std::vector<std::string> names;
    Try([&] {
      const Variant recipients = GetMember(safe, "Recipients");
      const std::int32_t count = static_cast<std::int32_t>(GetMember(recipients, "Count").ToLong());
      // Names are added one at a time, so if the second recipient fails the first still appears in
      // the text.
      for (std::int32_t i = 1; i <= count && i <= 2; ++i) {
        names.push_back(GetMember(CallMember(recipients, "Item", {Variant::Long(i)}), "Name").ToString());
      }
    });
    recipientsText = RecipientNamesText(names);
  }

  // A mail without links is not filed. Only a definite False lets it pass, so a link count that
  // cannot be read ends the filing too.
  if (Test([&] { return GetMember(GetMember(mail, "Links"), "Count").ToLong() == 0; }) != Tri::False) return;
  Variant target = ValueOr([&] { return n_.stores.FolderByAlias(kEMailAlias); }, Variant::Nothing());
  if (target.HoldsObject() &&
      Holds([&] { return HasMember(stores::NameSpaceOf(n_.objects), "ExchangeConnectionMode"); }) &&
      ValueOr([&] { return n_.stores.WorksOnline(); }, false) &&
      ValueOr([&] { return n_.stores.IsCachedPublicFolder(target); }, false)) {
    // The online folder replaces the cached one when several internal recipients may file the same
    // mail, or when the cached folder is not synchronised. If the online folder cannot be had, the
    // cached one stays the target.
    if (linking_.MultipleInternalRecipients(mail) ||
        !ValueOr([&] { return n_.stores.IsFolderSynchronized(target); }, true)) {
      const Variant online = ValueOr([&] { return n_.stores.GetPublicFolder(target); }, Variant::Nothing());
      if (online.HoldsObject()) target = online;
    }
  }
  // Filed only where the user may create items: the folder's rights decide,
  // not whether the store happens to check them.
  if (!target.HoldsObject() || !ValueOr([&] { return n_.stores.CanCreateItemsIn(target); }, false)) return;
  const bool open = ValueOr(
      [&] {
        bool entryIdOnly = false;
        return n_.openItems.WrapperOf(mail, entryIdOnly).HoldsObject();
      },
      false);
  // A stored draft that is still open in a window is left alone. A mail without an EntryID has not
  // been stored yet and passes this test.
  if (!MailFilingText(mail, "EntryID").empty() && open &&
      ValueOr([&] { return n_.stores.IsPersonalFolder(mail, kFilingDraftsType); }, false)) {
    return;
  }
  // This comes before the block that writes links and saves, so with filing switched off an
  // ordinary mail is not changed here.
  if (MailModeOff(filingMode)) return;
  Try([&] {
    if (GetMember(mail, "Saved").ToBool()) return;
    // The inner Try keeps a failure to write the links from preventing the save. Saved is read
    // again afterwards, so a mail that is already stored by then is not saved twice.
    Try([&] { n_.links.WriteQuorvelLinks(mail); });
    if (!GetMember(mail, "Saved").ToBool()) CallMember(mail, "Save");
  });
  const std::string rootStoreId = MailFilingText(stores::QuorvelFolderOf(n_.objects), "StoreID");
  // A mail that already lies in the e-mail folder of the Quorvel store is not copied onto itself.
  // Both the store and the alias must match.
  if (!rootStoreId.empty() && rootStoreId == MailFilingStoreId(mail) &&
      ValueOr([&] { return n_.stores.FolderAliasByItem(mail); }, std::string()) == kEMailAlias) {
    return;
  }

  const std::string subject = MailFilingText(mail, "Subject");
  const std::string dateText =
      date.IsEmpty() ? std::string() : ValueOr([&] { return FilingDateText(date.ToDate()); }, std::string());
  // The texts name the other side: the recipients of a sent mail, the sender of a received one.
  const FilingTexts texts = MakeFilingTexts(sent, dateText, subject, sent ? recipientsText : sender);
  auto showStatus = [&](const std::string& text) {
    Try([&] { modLanguage::SetStatusText(n_.status, n_.translator, text); });
    modQVL::DoEvents(n_.tracer);
  };
  const bool prompt = filingMode == "prompt";
  if (prompt) {
    modQVL::DoEvents(n_.tracer);
    std::string title = "Quorvel";
    // Any answer but Yes ends the filing before an earlier copy is deleted or a new one made.
    if (n_.boxes.Show(texts.question, kFilingQuestionStyle, title) != win::answer::Yes) return;
  }
  // Three cases remain: "prompt" asks and shows the status window, "yes" only shows it, and any
  // other mode that is not off files silently.
  const bool withStatus = prompt || filingMode == "yes";
  if (withStatus) {
    Try([&] {
      n_.status.SetCaption(n_.translator.Translate(kFilingCaption));
      modLanguage::SetStatusText(n_.status, n_.translator, texts.searching);
      n_.status.ShowModeless();
    });
    modQVL::DoEvents(n_.tracer);
  }

  // Earlier copies of this mail in the target folder. An item named by the
  // mail's BillingInformation, or found by its conversation index, is one
  // only when it lies in the target folder: a mail's fields travel with it,
  // and a BillingInformation from elsewhere must not delete anything else.
  const std::string searchKey = ValueOr([&] { return n_.identity.SearchKey(mail); }, std::string());
  // Without a search key no earlier copy is looked for, and the new copy is simply added.
  if (!searchKey.empty()) {
    const std::string targetId = MailFilingText(target, "EntryID");
    const std::string mailId = MailFilingText(mail, "EntryID");
    auto inTarget = [&](const Variant& item) {
      if (!item.HoldsObject() || targetId.empty()) return false;
      const std::string id = MailFilingText(item, "EntryID");
      // The comparison with mailId keeps the mail itself from being taken for its own earlier copy
      // and deleted when it lies in the target folder.
      return !id.empty() && id != mailId && MailFilingFolderId(item) == targetId;
    };
    const std::string billing = MailFilingText(mail, "BillingInformation");
    std::vector<Variant> earlier;
    // With several internal recipients the copy may have been filed from another mailbox, so
    // without a BillingInformation the target is searched by conversation index. If there is one,
    // the item it names is enough, without a comparison of dates.
    if (linking_.MultipleInternalRecipients(mail)) {
      if (billing.empty()) {
        Try([&] {
          const Variant index = CallMember(safe, "Fields", {Variant::Long(mail_tag::kConversationIndex)});
          if (index.IsEmpty() || index.IsNull()) return;
          for (const Variant& item : n_.links.FindItemsByProperty(mail_tag::kConversationIndex, index, target)) {
            if (inTarget(item)) earlier.push_back(item);
          }
        });
      } else {
        const Variant copy = MailFilingItemFromID(n_.objects, billing, rootStoreId);
        if (inTarget(copy)) earlier.push_back(copy);
      }
    } else if (!billing.empty()) {
      const Variant copy = MailFilingItemFromID(n_.objects, billing, rootStoreId);
      // Here the named item must also have the same SentOn as the mail; a date that cannot be read
      // counts as different, and the item is kept.
      if (inTarget(copy) && ValueOr(
                                [&] {
                                  return GetMember(copy, "SentOn").ToDate() == GetMember(mail, "SentOn").ToDate();
                                },
                                false)) {
        earlier.push_back(copy);
      }
    }
    if (!earlier.empty()) {
      if (withStatus) showStatus(texts.removing);
      // Deletion waits until the search is over, so the results are not changed while they are
      // being read. Each item has its own Try: one that cannot be deleted stops neither the others
      // nor the copying.
      for (const Variant& item : earlier) Try([&] { CallMember(item, "Delete"); });
    }
  }
  if (withStatus) showStatus(texts.copying);
  // The attachments of a mail open in a window are not touched. Otherwise the object answered here
  // stands for the mail from now on, including the BillingInformation written at the end.
  if (!open) {
    const Variant stripped = ValueOr([&] { return n_.attachments.RemoveAttachments(mail); }, Variant::Nothing());
    if (stripped.HoldsObject()) mail = stripped;
  }

  // The copy: through the mail's CDO message, else the client's Copy and Move.
  std::string copyId;
  std::string copyStoreId;
  Variant message = ValueOr([&] { return n_.stores.CdoMessageOf(mail); }, Variant::Nothing());
  // The two ways exclude each other: when the CDO copy fails, the client's Copy is not tried,
  // copyId stays empty and the filing ends below.
  if (message.HoldsObject()) {
    Try([&] {
      const Variant copy = CallMember(message, "CopyTo",
                                      {Variant(MailFilingText(target, "EntryID")), Variant(MailFilingText(target, "StoreID"))});
      // CDO stores the copied message only with Update, so the ID is read after it.
      CallMember(copy, "Update");
      copyId = GetMember(copy, "ID").ToString();
      copyStoreId = GetMember(copy, "StoreID").ToString();
    });
  } else {
    Try([&] {
      const Variant copy = CallMember(mail, "Copy");
      const Variant moved = CallMember(copy, "Move", {target});
      // The ID is taken from what Move answers, since an item moved to another store gets a new
      // EntryID.
      copyId = GetMember(moved, "EntryID").ToString();
      copyStoreId = MailFilingStoreId(moved);
    });
  }
  message = Variant::Nothing();
  modQVL::DoEvents(n_.tracer);
  // With no ID there is nothing to look up, and the mail's BillingInformation keeps its old value.
  if (copyId.empty()) return;
  const Variant copyItem = MailFilingItemFromID(n_.objects, copyId, copyStoreId);
  Try([&] {
    if (!copyItem.HoldsObject()) return;
    // Link fields that came along with the copy are kept; they are written only when qvLinks is
    // empty.
    if (n_.fields.FormFieldValue(copyItem, "qvLinks", false).Text().empty()) n_.links.WriteQuorvelLinks(copyItem);
  });
  Try([&] {
    // An ID that is already there is not written again, which spares the mail another save.
    if (MailFilingText(mail, "BillingInformation") == copyId) return;
    LetMember(mail, "BillingInformation", Variant(copyId));
    CallMember(mail, "Save");
  });
}

// Works apart from the filing mode and the status window: the mail's own field names the folder,
// and a mail without that field is left as it is. Errors end the work inside the outer Try.
void MailFiling::FileSentMessage(const Variant& mail) {
  modQVL::TraceScope trace(n_.tracer, kMailFilingModule, "FileSentMessage");
  Try([&] {
    if (!mail.HoldsObject()) return;
    const std::string folderId = n_.fields.FormFieldValue(mail, kSaveSentMessageFolderField, false).Text();
    if (folderId.empty()) return;
    const Variant space = stores::NameSpaceOf(n_.objects);
    Variant folder = Variant::Nothing();
    // The field holds only a folder ID, so the store has to be found by trying: first the one with
    // the user's Inbox, then the one with the Quorvel folder. The first that yields a folder wins.
    for (const std::string& storeId :
         {MailFilingText(MailFilingDefaultFolder(n_.objects, kFilingInboxType), "StoreID"),
          MailFilingText(stores::QuorvelFolderOf(n_.objects), "StoreID")}) {
      if (folder.HoldsObject() || storeId.empty()) continue;
      folder = ValueOr([&] { return CallMember(space, "GetFolderFromID", {Variant(folderId), Variant(storeId)}); },
                       Variant::Nothing());
    }
    if (!folder.HoldsObject() || !ValueOr([&] { return n_.stores.CanCreateItemsIn(folder); }, false)) return;
    const std::string searchKey = n_.identity.SearchKey(mail);
    // A mail that is already in the folder is not copied again, so a repeated call does no harm. A
    // search that fails counts as nothing found, and the copy is made.
    if (!searchKey.empty() &&
        (ValueOr(
            [&] { return n_.search.FindMessageByKeyField(kFilingSearchKeyField, searchKey, folder, true, false); },
            Variant::Nothing())).HoldsObject()) {
      return;
    }
    // Lives inside the Try, so the marker is put back even when the error below is thrown on.
    MailFilingMarker marker(n_.state, kSentFilingOperation);
    const Variant copy = CallMember(mail, "Copy");
    modQVL::DoEvents(n_.tracer);
    // The copy is made in Sent Items: one that cannot move on is removed
    // again, so no second sent mail is left behind.
    if (const auto failed = CaughtError([&] { CallMember(copy, "Move", {folder}); })) {
      Try([&] { CallMember(copy, "Delete"); });
      // Thrown on only after the copy has been dealt with; the outer Try then ends the work.
      throw *failed;
    }
  });
}

}  // namespace qv::mail
