#include "addin/links/contact_lookup.h"

#include <algorithm>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "addin/links/item_lookup.h"
#include "addin/runtime/entry_ids.h"
#include "addin/runtime/message_pump.h"
#include "addin/runtime/trace_execution.h"
#include "addin/stores/cls_cdo.h"
#include "addin/stores/session_reads.h"
#include "platform/automation/error.h"
#include "platform/automation/object.h"
#include "platform/automation/progid.h"
#include "platform/automation/try.h"
#include "platform/automation/vbruntime.h"
#include "platform/outlook/filter.h"
#include "platform/outlook/folder.h"
#include "platform/windows/message_box.h"

namespace qv::links {

namespace {

constexpr std::int32_t kLookupSmtpAddressTag = 0x39FE001E;
constexpr std::int32_t kLookupEntryIdTag = 0x0FFF0102;
constexpr std::int32_t kLookupLongTermEntryIdTag = 0x66700102;
constexpr std::int32_t kLookupStringType = 0x001E;
constexpr std::int32_t kLookupPropertyRestriction = 4;
constexpr std::int32_t kLookupRelopEqual = 4;
// Users' look-ups that found no one kept at once.
constexpr std::size_t kKeptUsersMisses = 8;

bool LookupSameText(const std::string& a, const std::string& b) { return vb::LCase(a) == vb::LCase(b); }

// A filter names only fields the folder's items know: the name comes from
// the caller (a form's script reaches it through ClientObject).
bool LookupFolderKnowsField(const Variant& folder, const std::string& field) {
  if (!folder.IsObject()) return false;
  auto client = std::dynamic_pointer_cast<outlook::MAPIFolder>(folder.AsObject());
  if (!client) return false;
  outlook::Items items(client->SessionWeak(), client->Folder());
  return items.KnowsField(field);
}

// The entry type of a resolved recipient's address entry ("EX" for an
// Exchange entry); empty when it cannot be read.
std::string LookupEntryType(const Variant& recipient) {
  return ValueOr([&] { return GetMember(GetMember(recipient, "AddressEntry"), "Type").ToString(); }, std::string());
}

}  // namespace

Variant ContactLookup::FolderOfAlias(const std::string& alias) {
  return ValueOr([&] { return n_.folders.GetFolderByAlias(alias); }, Variant::Nothing());
}

void ContactLookup::SortOnce(const Variant& folder, const std::string& markField,
                             const std::vector<std::string>& fields) {
  const std::string folderId = runtime::StoredEntryID(folder);
  if (folderId.empty()) return;
  const std::string mark = "Sort " + folderId + " - " + markField;
  if (Test([&] { return n_.values.Get(mark, Variant(false)).ToBool(); }) == Tri::True) return;
  Try([&] { n_.stores.SortFolderBy(folder, fields); });
  n_.values.Set(mark, Variant(true));
}

Variant ContactLookup::SearchEmail1(const std::string& address, const Variant& folder, bool& answered) {
  if (address.empty() || !folder.HoldsObject()) return Variant::Nothing();
  // A search's answer is the folder's contents alone: while misses are
  // held, one that found nothing is not made again until the folder's
  // mark moves. A folder whose mark cannot be told (inside a transaction,
  // no stored folder) is searched each time.
  std::optional<runtime::FolderContentsMark> mark;
  if (held_->holds > 0) {
    mark = runtime::ClientFolderContentsMark(folder);
    if (mark && std::any_of(held_->misses.begin(), held_->misses.end(), [&](const Miss& miss) {
          return miss.address == address && miss.mark.SameAs(*mark);
        })) {
      return Variant::Nothing();
    }
  }
  Variant found = Variant::Nothing();
  const bool searched =
      Try([&] { found = n_.keyFields.FindMessageByKeyField(kEmail1AddressKeyField, address, folder, true, false); });
  if (found.HoldsObject()) return found;
  // A failed search says nothing of absence.
  if (!searched) answered = false;
  if (mark && searched) held_->misses.push_back({address, std::move(*mark)});
  return Variant::Nothing();
}

std::optional<ContactLookup::UsersLookupMarks> ContactLookup::UsersLookupMarksOf(const Variant& folder) {
  std::optional<runtime::FolderContentsMark> users = runtime::ClientFolderContentsMark(folder);
  if (!users) return std::nullopt;
  std::optional<runtime::AddressBookMark> book = runtime::ClientAddressBookMark(folder);
  if (!book) return std::nullopt;
  std::optional<std::uint64_t> additions;
  bool cacheUsed = false;
  if (!Try([&] {
        additions = n_.cache.Additions();
        cacheUsed = n_.cache.Exists();
      }) ||
      !additions) {
    return std::nullopt;
  }
  return UsersLookupMarks{std::move(*users), std::move(*book), cacheUsed, *additions};
}

Variant ContactLookup::FindContactByProperty(const std::string& property, std::string& value,
                                             const std::string& alias, const Variant& folder) {
  modQVL::TraceScope trace(n_.tracer, "ClientObject", "FindContactByProperty");
  // The value is resolved in the address book itself: no message is made
  // for it, and an empty value needs no resolving.
  const std::string given = value;
  if (!value.empty()) {
    Variant recipient = Variant::Nothing();
    Try([&] { recipient = n_.addresses.ResolveRecipient(value, true); });
    if (recipient.HoldsObject()) {
      Try([&] {
        const bool exchange = LookupEntryType(recipient) == "EX";
        const std::string resolved = GetMember(recipient, exchange ? "Address" : "Name").ToString();
        if (!resolved.empty()) value = resolved;
      });
    }
  }
  stores::FolderClassPtr folderClass;
  if (!alias.empty()) Try([&] { folderClass = n_.folders.Find(alias); });
  if (!folderClass && !folder.HoldsObject()) return Variant::Nothing();
  Variant contact = Variant::Nothing();
  auto failed = CaughtError([&] {
    const Variant target = folderClass ? folderClass->Folder() : folder;
    if (!target.HoldsObject()) Raise(err::ObjectNotSet, "Quorvel", "The folder \"" + alias + "\" cannot be opened.");
    if (!LookupFolderKnowsField(target, property)) {
      Raise(err::InvalidCall, "Quorvel", "\"" + property + "\" is not a field of the folder.");
    }
    const Variant items = GetMember(target, "Items");
    auto firstOf = [&](const std::string& text) {
      const Variant found = CallMember(items, "Restrict", {Variant("[" + property + "] = " + outlook::Quote(text))});
      return GetMember(found, "Count").ToLong() < 1 ? Variant::Nothing()
                                                    : CallMember(found, "Item", {Variant::Long(1)});
    };
    Variant first = firstOf(value);
    // An Exchange entry's name resolves to its address, which no name field
    // holds: the value as given is searched too.
    if (!first.HoldsObject() && value != given) {
      first = firstOf(given);
      if (first.HoldsObject()) value = given;
    }
    if (!first.HoldsObject()) return;
    if (TypeNameOf(first) != "ContactItem") Raise(err::TypeMismatch, "Quorvel", "The item found is no contact.");
    contact = first;
  });
  if (failed) {
    runtime::ShowStandardError(n_.boxes, "FindContactByProperty", *failed);
    return Variant::Nothing();
  }
  return contact;
}

std::shared_ptr<void> ContactLookup::HoldMisses() {
  // The holder shares the state it counts in, so one let go after the
  // lookup has gone touches nothing freed.
  struct Hold {
    explicit Hold(std::shared_ptr<HeldMisses> held) : held_(std::move(held)) { ++held_->holds; }
    ~Hold() {
      if (--held_->holds == 0) held_->misses.clear();
    }
    Hold(const Hold&) = delete;
    Hold& operator=(const Hold&) = delete;
    std::shared_ptr<HeldMisses> held_;
  };
  return std::make_shared<Hold>(held_);
}

Variant ContactLookup::FindContactByEMailAddress(const std::string& address, const std::string& folderAlias) {
  modQVL::TraceScope trace(n_.tracer, "ClientObject", "FindContactByEmailAddress");
  std::string alias = folderAlias;
  // The user's own address only ever sends the look-up to the users: it is
  // read only while the look-up is not there already.
  std::optional<std::string> userAddress;
  auto sendsToUsers = [&](const std::string& text) {
    if (alias == "Users") return true;
    if (!userAddress) {
      std::string read;
      if (!Try([&] { read = n_.user.UserSMTPAddress(); })) read.clear();
      userAddress = std::move(read);
    }
    return !userAddress->empty() && LookupSameText(text, *userAddress);
  };
  if (sendsToUsers(address)) alias = "Users";

  Variant folder = FolderOfAlias(alias);
  if (!folder.HoldsObject()) {
    std::string title = "Quorvel";
    Try([&] {
      n_.boxes.Show("FindContactByEMailAddress - " + alias + " Folder not found!", win::mb::Exclamation, title);
    });
    return Variant::Nothing();
  }
  if (n_.objects.SessionStarted) {
    SortOnce(folder, "Email1Address", {"Email1Address", "Email2Address", "Email3Address"});
  }

  const std::string given = vb::LCase(address);
  // Asked among the users from the start, the user's own address plays no
  // part; with the session started no cached copy of a folder does either.
  std::optional<UsersLookupMarks> marks;
  if (folderAlias == "Users" && n_.objects.SessionStarted) {
    marks = UsersLookupMarksOf(folder);
    if (marks && std::any_of(keptUsersMisses_.begin(), keptUsersMisses_.end(), [&](const KeptUsersMiss& kept) {
          return kept.address == given && kept.marks.SameAs(*marks);
        })) {
      return Variant::Nothing();
    }
  }
  // Whether every step that read the answer ran: only such an answer is kept.
  bool answered = true;

  std::string search = given;
  Variant recipient = Variant::Nothing();
  Try([&] { recipient = n_.addresses.ResolveRecipient(given, true); });
  if (!recipient.HoldsObject()) recipient = Variant::Nothing();
  if (recipient.HoldsObject()) {
    if (!Try([&] {
          const std::string resolved = GetMember(recipient, "Address").ToString();
          if (!resolved.empty()) search = resolved;
        })) {
      answered = false;
    }
    std::string smtp;
    const bool smtpKnown =
        Try([&] { smtp = CallMember(recipient, "Fields", {Variant::Long(kLookupSmtpAddressTag)}).ToString(); });
    if ((smtpKnown && sendsToUsers(smtp)) || sendsToUsers(search)) alias = "Users";
  } else {
    // Not resolved (no address book reached, or none that knows the text):
    // nothing says the next look-up would not resolve it.
    answered = false;
  }
  folder = FolderOfAlias(alias);

  const bool cachedAlias = alias == "Contacts" || alias == "Users";
  if (cachedAlias && ValueOr([&] { return n_.cache.Exists(); }, false)) {
    Variant hit = Variant::Nothing();
    if (!Try([&] { hit = n_.cache.FindCachedFile(alias, search, ""); })) answered = false;
    if (!hit.HoldsObject() && !LookupSameText(search, given) &&
        !Try([&] { hit = n_.cache.FindCachedFile(alias, given, ""); })) {
      answered = false;
    }
    if (hit.HoldsObject()) return hit;
  }

  if (!n_.objects.SessionStarted) {
    // Before the session runs, an online public folder is searched in its
    // cached copy once that copy has been synchronised.
    Try([&] {
      const Variant nameSpace = stores::NameSpaceOf(n_.objects);
      if (!HasMember(nameSpace, "ExchangeConnectionMode")) return;
      if (!n_.stores.WorksOnline()) return;
      const std::string folderId = runtime::StoredEntryID(folder);
      if (folderId.size() < 43 || folderId[42] != '0') return;
      const Variant copy = n_.conversions.ResolveFolder(folder);
      if (copy.HoldsObject() && n_.stores.IsFolderSynchronized(copy)) folder = copy;
    });
  }

  Variant found = SearchEmail1(search, folder, answered);
  // The address as given, when it resolved to another form: an X.500
  // address written in other letters, or an Internet address whose contact
  // keeps it as given rather than in the form the address book resolves.
  if (!found.HoldsObject() && !LookupSameText(search, given)) found = SearchEmail1(given, folder, answered);

  if (!found.HoldsObject() && !n_.objects.SessionStarted && alias == "Users" && recipient.HoldsObject() &&
      LookupEntryType(recipient) == "EX") {
    Try([&] {
      const std::string recipientAddress = GetMember(recipient, "Address").ToString();
      const Variant items = GetMember(folder, "Items");
      const std::int32_t count = GetMember(items, "Count").ToLong();
      for (std::int32_t i = 1; i <= count && !found.HoldsObject(); ++i) {
        Try([&] {
          const Variant item = CallMember(items, "Item", {Variant::Long(i)});
          bool save = false;
          const Variant safe = n_.identity.SafeItem(item, save);
          if (!safe.HoldsObject()) return;
          if (LookupSameText(GetMember(safe, "Email1Address").ToString(), recipientAddress)) found = item;
        });
      }
    });
  }

  if (cachedAlias && found.HoldsObject()) {
    std::string recorded;
    Try([&] { n_.cache.AddCachedFile(found, recorded); });
  }
  if (!found.HoldsObject() && marks && answered) {
    // Kept with the marks of before the look-up: a change while it ran has
    // moved them already.
    std::erase_if(keptUsersMisses_, [&](const KeptUsersMiss& kept) { return kept.address == given; });
    if (keptUsersMisses_.size() >= kKeptUsersMisses) keptUsersMisses_.erase(keptUsersMisses_.begin());
    keptUsersMisses_.push_back({given, std::move(*marks)});
  }
  return found.HoldsObject() ? found : Variant::Nothing();
}

bool ContactLookup::IsAncestorFolder(const Variant& first, const Variant& second) {
  bool above = false;
  Try([&] {
    if (!first.HoldsObject() || !second.HoldsObject()) return;
    Variant lower = first;
    Variant upper = second;
    if (vb::Like(vb::LCase(TypeNameOf(lower)), "*item*")) lower = GetMember(lower, "Parent");
    if (vb::Like(vb::LCase(TypeNameOf(upper)), "*item*")) upper = GetMember(upper, "Parent");
    // A message still standing here (a CDO message) is no folder: any but a
    // contact counts as lying below.
    std::string messageClass;
    if (Try([&] { messageClass = GetMember(lower, "MessageClass").ToString(); })) {
      if (!vb::Like(messageClass, "IPM.Contact*")) {
        above = true;
        return;
      }
    }
    stores::FolderClassPtr folderClass = n_.folders.GetFolderClassByFolder(lower);
    if (!folderClass) return;
    // The folder set is a tree; the bound only guards against a damaged one.
    for (int depth = 0; depth < 256; ++depth) {
      const Variant parent = folderClass->ParentFolder();
      if (!parent.HoldsObject()) return;
      folderClass = n_.folders.GetFolderClassByFolder(parent);
      if (!folderClass) return;
      const Variant parentFolder = folderClass->Folder();
      if (!parentFolder.HoldsObject()) return;
      if (n_.conversions.IsSameFolderOrItem(parentFolder, upper)) {
        above = true;
        return;
      }
    }
  });
  return above;
}

std::vector<Variant> ContactLookup::FindItemsByProperty(const Variant& key, const Variant& value,
                                                        const Variant& folder, bool outlookItems, bool firstOnly,
                                                        bool sort, std::optional<AutomationError>* failure) {
  std::vector<Variant> items;
  auto failed = CaughtError([&] {
    if (!folder.HoldsObject()) return;
    const Variant utils = stores::MAPIUtils(n_.objects);
    std::int32_t tag = 0;
    if (vb::IsNumeric(key)) {
      tag = static_cast<std::int32_t>(key.ToLongLong());
    } else {
      // Looked up in the folder's store without creating it: a name that
      // store never mapped is on no item.
      std::int32_t id = 0;
      if (!Try([&] {
            id = CallMember(utils, "GetIDsFromNames",
                            {folder, Variant(std::string(kPublicStringsSet)), key, Variant(false)})
                     .ToLong();
          })) {
        return;
      }
      if (id == 0) return;
      tag = id | kLookupStringType;
    }
    Variant table(CreateObject("Redemption.MAPITable"));
    LetMember(table, "Item", GetMember(folder, "Items"));
    const std::string folderId = runtime::StoredEntryID(folder);
    const std::string mark = "Sort " + folderId + " - " + std::to_string(tag);
    if (Test([&] { return n_.values.Get(mark, Variant(false)).ToBool(); }) != Tri::True) {
      Try([&] { CallMember(table, "Sort", {Variant::Long(tag)}); });
      n_.values.Set(mark, Variant(true));
    }
    if (sort) Try([&] { CallMember(table, "Sort", {Variant::Long(tag)}); });
    const bool pst = ValueOr([&] { return n_.stores.IsPSTstore(folder); }, false);
    LetMember(table, "Columns", Variant::Long(pst ? kLookupEntryIdTag : kLookupLongTermEntryIdTag));
    const Variant filter = GetMember(table, "Filter");
    CallMember(filter, "Clear");
    const Variant restriction = CallMember(filter, "SetKind", {Variant::Long(kLookupPropertyRestriction)});
    LetMember(restriction, "ulPropTag", Variant::Long(tag));
    LetMember(restriction, "relop", Variant::Long(kLookupRelopEqual));
    LetMember(restriction, "lpProp", value);
    modQVL::DoEvents(n_.tracer);
    if (!CallMember(filter, "FindFirst", {Variant(true)}).ToBool()) {
      modQVL::DoEvents(n_.tracer);
      return;
    }
    const std::string storeId = ValueOr([&] { return GetMember(folder, "StoreID").ToString(); }, std::string());
    std::string previous;
    for (;;) {
      const Variant row = CallMember(table, "GetRow");
      if (!row.IsArray() || row.AsArray().data.empty()) return;
      const std::string entryId = CallMember(utils, "HrArrToString", {row.AsArray().data[0]}).ToString();
      if (entryId != previous) {
        previous = entryId;
        Variant item = Variant::Nothing();
        if (outlookItems) {
          item = GetItemFromID(n_.tracer, n_.objects, entryId, storeId);
        } else {
          Try([&] {
            item = CallMember(stores::CdoSession(n_.objects), "GetMessage", {Variant(entryId), Variant(storeId)});
          });
        }
        if (item.HoldsObject()) {
          items.push_back(item);
        } else if (failure && !*failure) {
          // A row matched, but its item did not open: the item is there.
          *failure = AutomationError(err::ObjectNotSet, "FindItemsByProperty", "A matching item could not be opened");
        }
        if (firstOnly) return;
      }
      if (!CallMember(filter, "FindNext", {Variant(true)}).ToBool()) return;
    }
  });
  if (failed && failure) *failure = *failed;
  return items;
}

}  // namespace qv::links
