// FindRecipients: the contacts and users of a mail's addresses, found in the
// address cache or by batched folder searches, linked to the mail.
#include <algorithm>
#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "addin/mail/mail_linking.h"
#include "addin/runtime/addin_objects.h"
#include "addin/runtime/message_pump.h"
#include "addin/runtime/not_built.h"
#include "addin/runtime/show_message.h"
#include "addin/runtime/trace_execution.h"
#include "addin/stores/cls_cdo.h"
#include "addin/stores/session_reads.h"
#include "platform/automation/object.h"
#include "platform/automation/try.h"
#include "platform/automation/utf8.h"
#include "platform/automation/vbruntime.h"
#include "platform/mapi/entryid.h"
#include "platform/outlook/filter.h"
#include "platform/outlook/folder.h"
#include "platform/outlook/item.h"
#include "platform/outlook/links.h"
#include "platform/windows/message_box.h"

namespace qv::mail {

namespace {

constexpr const char* kResolutionModule = "modQVL";
constexpr const char* kResolutionCaption = "Quorvel E-Mail";
constexpr const char* kResolutionOfferTag = "Link to Quorvel";
constexpr const char* kResolutionNoPropertyChange = "No PropertyChange";
constexpr std::int32_t kResolutionSenderEntryId = 0x0C190102;
// Recipient positions gathered into one search.
constexpr std::int32_t kResolutionBatch = 10;
// From this many addresses waiting, each address field is searched on its own.
constexpr std::int32_t kResolutionSplitAt = 4;
constexpr std::int32_t kResolutionOfferButtons =
    win::mb::YesNo | win::mb::Question | win::mb::DefaultButton2 | win::mb::SetForeground;
const std::array<const char*, 3> kResolutionFields{"Email1Address", "Email2Address", "Email3Address"};

std::string ResolutionLower(const std::string& text) { return vb::LCase(text); }

// Whether the text in lower case is `lower` (a text ResolutionLower made).
// Each recipient's address is asked: one of ASCII alone, which lowers byte
// for byte, is compared in place, without a lowered copy of it.
bool ResolutionLowerIs(std::string_view text, const std::string& lower) {
  if (!vb::utf8::IsAscii(text)) return vb::LCase(text) == lower;
  const auto sameLowered = [](char c, char l) { return vb::utf8::LowerAsciiByte(c) == l; };
  return text.size() == lower.size() && std::equal(text.begin(), text.end(), lower.begin(), sameLowered);
}

// An Exchange path holds "/cn" in any letter case. No character but 'C'
// and 'N' lowers to 'c' or 'n', so the bytes are compared as they stand:
// each recipient's address is asked, without a lowered copy of it.
bool ResolutionIsExchange(std::string_view address) {
  for (std::size_t at = address.find('/'); at != std::string_view::npos && at + 2 < address.size();
       at = address.find('/', at + 1)) {
    if ((address[at + 1] | 0x20) == 'c' && (address[at + 2] | 0x20) == 'n') return true;
  }
  return false;
}

// One address as a sender writes it, or nothing to search for: a text with
// blanks (outside an Exchange path), line breaks, several addresses or the
// characters of a filter's syntax is no address, whatever it would find.
bool ResolutionIsOneAddress(const std::string& text) {
  if (text.empty() || text.size() > 320) return false;
  const bool exchange = text.front() == '/' && ResolutionIsExchange(text);
  for (const unsigned char c : text) {
    if (c < 0x20 || c == 0x7F) return false;
    if (c == ' ' && !exchange) return false;
    if (c == ',' || c == ';' || c == '<' || c == '>' || c == '"' || c == '[' || c == ']') return false;
  }
  return exchange || text.find('@') != std::string::npos;
}

std::string ResolutionText(const Variant& object, const char* member) {
  return ValueOr([&] { return GetMember(object, member).ToString(); }, std::string());
}

// Asked of every found item: a client item is asked directly, not by the
// member's name; anything else by "EntryID". Empty when it cannot be read.
std::string ResolutionEntryId(const Variant& item) {
  if (const outlook::ItemPtr client = outlook::AsItem(item)) {
    return ValueOr([&] { return client->EntryId(); }, std::string());
  }
  return ResolutionText(item, "EntryID");
}

std::string ResolutionField(const Variant& object, std::int32_t tag) {
  return ValueOr(
      [&] {
        const Variant value = CallMember(object, "Fields", {Variant::Long(tag)});
        return value.IsEmpty() || value.IsNull() ? std::string() : value.ToString();
      },
      std::string());
}

// The terms of one folder: for each address field the values it is
// compared with. Each value is held once, however many fields name it: a
// batch's addresses are each compared with three fields in two folders.
struct ResolutionTerms {
  using Term = std::pair<std::size_t, std::size_t>;  // (field name, value)
  std::vector<std::string> values;
  std::array<std::vector<Term>, 3> texts;

  bool Empty(std::size_t field) const { return texts[field].empty(); }
  std::size_t AddValue(std::string value) {
    values.push_back(std::move(value));
    return values.size() - 1;
  }
  void AddAddress(std::string address) {
    const std::size_t value = AddValue(std::move(address));
    for (std::size_t f = 0; f < texts.size(); ++f) texts[f].emplace_back(f, value);
  }
  void Clear() {
    values.clear();
    for (auto& t : texts) t.clear();
  }
  std::string Filter(std::size_t field) const {
    std::string out;
    out.reserve(FilterSize(field));
    AppendFilter(out, field);
    return out;
  }
  std::string Joined() const {
    std::string out;
    std::size_t size = 0;
    for (std::size_t f = 0; f < texts.size(); ++f) size += FilterSize(f);
    out.reserve(size);
    for (std::size_t f = 0; f < texts.size(); ++f) AppendFilter(out, f);
    return out;
  }
  // The same terms as (field, value) pairs, for a search by terms: in the
  // order the filter text names them. `out` is written over from its start
  // and ends with these terms: the texts it held keep their room, so a
  // batch after the first takes its terms without making new texts.
  void TermsInto(std::vector<std::pair<std::string, std::string>>& out, std::size_t firstField,
                 std::size_t endField) const {
    std::size_t at = 0;
    for (std::size_t f = firstField; f < endField; ++f) {
      for (const auto& [name, value] : texts[f]) {
        if (at == out.size()) out.emplace_back();
        out[at].first.assign(kResolutionFields[name]);
        out[at].second.assign(values[value]);
        ++at;
      }
    }
    out.resize(at);
  }

 private:
  // The filter's length but for apostrophes doubled: its text is made in
  // one piece.
  std::size_t FilterSize(std::size_t field) const {
    std::size_t size = 0;
    for (const auto& [name, value] : texts[field]) {
      size += 12 + std::string_view(kResolutionFields[name]).size() + values[value].size();
    }
    return size;
  }
  // Each value between apostrophes, each of its own doubled, so the text
  // can only ever be a value (o'neil@example.com stays one address). The
  // filter grows in one piece: a batch's filters hold a score of terms.
  void AppendFilter(std::string& out, std::size_t field) const {
    for (const auto& [name, value] : texts[field]) {
      if (!out.empty()) out += " OR ";
      out += '[';
      out += kResolutionFields[name];
      out += "] = ";
      outlook::AppendQuoted(out, values[value]);
    }
  }
};

struct ResolutionFound {
  Variant item;
  std::string entryId;
  std::string alias;
};

}  // namespace

std::int32_t MailLinking::FindRecipients(const Variant& mail) {
  modQVL::TraceScope trace(n_.tracer, kResolutionModule, "FindRecipients");
  lastSearch_ = {};
  std::int32_t made = 0;
  // Every found item and the mail's links are read many times over: one
  // read transaction for all of it, not one lock a statement.
  std::shared_ptr<void> reads = ValueOr([&] { return sources_.HoldReads(mail); }, std::shared_ptr<void>());
  // The users' links look for the current user by its Internet address and
  // then by its Exchange address, and both look-ups search the users for
  // the Exchange address the first resolves to: once is enough while the
  // users stay as they were.
  std::shared_ptr<void> misses = ValueOr([&] { return sources_.HoldMisses(); }, std::shared_ptr<void>());
  // The found items are asked their folder's alias as they are found and
  // again as each is linked: the few folders they lie in are asked once.
  std::shared_ptr<void> aliases = ValueOr([&] { return n_.stores.HoldItemAliases(); }, std::shared_ptr<void>());
  const bool statusBefore = ValueOr([&] { return n_.status.Loaded(); }, true);
  bool save = false;
  const Variant safe = ValueOr([&] { return n_.identity.SafeItem(mail, save); }, Variant::Nothing());
  const Variant recipients = ValueOr([&] { return GetMember(safe, "Recipients"); }, Variant::Nothing());
  const std::int32_t count =
      ValueOr([&] { return static_cast<std::int32_t>(GetMember(recipients, "Count").ToLong()); }, std::int32_t{-1});
  // An unreadable mail: nothing to match. A mail without recipients (a
  // blind copy) is still matched by its sender.
  if (!safe.HoldsObject() || count < 0) return made;

  const std::string userSmtp = ResolutionLower(ValueOr([&] { return sources_.UserSMTPAddress(); }, std::string()));
  const std::string usersAlias = ValueOr([&] { return n_.parameters.UsersAlias(); }, std::string("Users"));
  const bool resolveExchange = ValueOr([&] { return n_.parameters.ResolveExchangeUsers(); }, false);
  auto folderOf = [&](const std::string& alias) {
    return ValueOr([&] { return sources_.ResolveFolder(n_.stores.FolderByAlias(alias)); }, Variant::Nothing());
  };
  const Variant contacts = folderOf("Contacts");
  const Variant users = folderOf(usersAlias);
  Try([&] { n_.status.SetCaption(n_.translator.Translate(kResolutionCaption)); });

  // Each folder is indexed on its address fields once a session, and only
  // while online.
  if (ValueOr([&] { return n_.stores.WorksOnline(); }, false)) {
    for (const Variant& folder : {contacts, users}) {
      Try([&] {
        const std::string key = "Sort " + GetMember(folder, "EntryID").ToString() + " - Email1Address";
        if (n_.values.Get(key, Variant(false)).ToBool()) return;
        sources_.SortFolderBy(folder, {kResolutionFields.begin(), kResolutionFields.end()});
        n_.values.Set(key, Variant(true));
      });
    }
  }

  const std::string subject = ResolutionText(mail, "Subject").substr(0, 80);
  const std::string searching =
      "Searching {" + subject + "} for {" + std::to_string(static_cast<long>(count) + 1) + "} Quorvel Links...";
  Try([&] {
    modLanguage::SetStatusText(n_.status, n_.translator, searching + " ");
    n_.cancel.ShowCancel();
    n_.status.ShowModeless();
  });
  modQVL::DoEvents(n_.tracer);

  // The found list: an item found by its address alone (cache, current
  // user) stands in it once; a folder search adds every hit, so one item
  // may stand twice and is linked once.
  std::vector<ResolutionFound> found;
  std::string foundAlias;
  auto entryIdOf = [&](const Variant& item) { return ResolutionEntryId(item); };
  auto noteFound = [&](const Variant& item, bool keyed) {
    ResolutionFound entry{item, entryIdOf(item), {}};
    if (keyed && std::any_of(found.begin(), found.end(), [&](const ResolutionFound& f) {
          return !entry.entryId.empty() && f.entryId == entry.entryId;
        })) {
      return;
    }
    entry.alias = ValueOr([&] { return n_.stores.FolderAliasByItem(item); }, std::string());
    if (foundAlias.empty() || foundAlias == usersAlias) foundAlias = entry.alias;
    found.push_back(std::move(entry));
  };
  auto cached = [&](const std::string& address) {
    if (!ValueOr([&] { return sources_.CacheExists(); }, false)) return Variant::Nothing();
    return ValueOr([&] { return sources_.FindCachedItem(address); }, Variant::Nothing());
  };

  ResolutionTerms contactTerms;
  ResolutionTerms userTerms;
  // The terms of the sweep under way, whose texts each sweep reuses.
  std::vector<std::pair<std::string, std::string>> searchTerms;
  std::int32_t pending = 0;
  bool senderSearched = false;
  bool stopped = false;

  // The sender (else the user who runs the client) and the one the mail was
  // sent on behalf of.
  std::string sender = ResolutionField(safe, mail_tag::kSenderEmailAddress);
  if (sender.empty()) {
    sender = ValueOr(
        [&] { return GetMember(GetMember(stores::MAPIUtils(n_.objects), "CurrentUser"), "Address").ToString(); },
        std::string());
  }
  const std::string onBehalf = ResolutionField(safe, mail_tag::kSentRepresentingEmailAddress);
  std::vector<std::string> senders{sender};
  if (!EqualsNoCase(onBehalf, sender)) senders.push_back(onBehalf);
  for (std::string address : senders) {
    if (!ResolutionIsOneAddress(address)) continue;
    Variant item = cached(address);
    if (!item.HoldsObject() && !ValueOr([&] { return sources_.ResolveRecipient(address).HoldsObject(); }, false)) {
      // An address the address book does not know: the sender's entry may
      // still give an Internet address the cache or the folders know.
      Try([&] {
        const Variant utils = stores::MAPIUtils(n_.objects);
        const std::string hex = ResolutionField(safe, kResolutionSenderEntryId);
        if (hex.empty()) return;
        const Variant entry = CallMember(utils, "GetAddressEntryFromID", {Variant(hex)});
        const std::string smtp = ResolutionField(entry, mail_tag::kSmtpAddress);
        if (smtp.empty() || !ResolutionIsOneAddress(smtp)) return;
        item = cached(smtp);
        if (item.HoldsObject()) Try([&] { sources_.CacheItem(item, address); });
        address = smtp;
      });
    }
    if (item.HoldsObject()) {
      noteFound(item, true);
      continue;
    }
    userTerms.AddAddress(address);
    if (!ResolutionIsExchange(address) || resolveExchange) contactTerms.AddAddress(address);
    pending = 1;
    senderSearched = true;
  }

  // One batch: the gathered addresses searched in the contacts' folder and
  // then, when any Exchange address waits, in the users' folder.
  auto search = [&] {
    if (CancelRequested()) {
      stopped = true;
      return;
    }
    ++lastSearch_.batches;
    for (int pass = 0; pass < 2 && !stopped; ++pass) {
      if (pass == 1 && userTerms.Empty(0)) break;
      const ResolutionTerms& terms = pass == 0 ? contactTerms : userTerms;
      const std::string alias = pass == 0 ? std::string("Contacts") : usersAlias;
      const Variant items = ValueOr([&] { return GetMember(pass == 0 ? contacts : users, "Items"); }, Variant::Nothing());
      modQVL::DoEvents(n_.tracer);
      // The client's own collection is given the terms as they are: the
      // filter's text, a score of terms, would only be read back into them.
      const std::shared_ptr<outlook::Items> clientItems =
          items.IsObject() ? std::dynamic_pointer_cast<outlook::Items>(items.AsObject()) : nullptr;
      // From kResolutionSplitAt addresses waiting, a search for each field.
      const bool split = pass == 0 && pending >= kResolutionSplitAt;
      const std::size_t sweeps = split ? kResolutionFields.size() : 1;
      auto asFound = [](const outlook::ItemPtr& item) { return item ? Variant(item) : Variant::Nothing(); };
      for (std::size_t at = 0; at < sweeps; ++at) {
        modQVL::DoEvents(n_.tracer);
        if (CancelRequested()) {
          stopped = true;
          break;
        }
        std::string text = split ? terms.Filter(at) : terms.Joined();
        if (text.empty()) continue;
        modQVL::TraceScope sweep(n_.tracer, kResolutionModule, "FindRecipients-Search");
        if (clientItems) terms.TermsInto(searchTerms, split ? at : 0, split ? at + 1 : kResolutionFields.size());
        lastSearch_.sweeps.push_back({lastSearch_.batches, alias, std::move(text)});
        const std::string& filter = lastSearch_.sweeps.back().filter;
        const std::vector<std::pair<std::string, std::string>>& filterTerms = searchTerms;
        // A filter that fails finds nothing for this sweep; with every value
        // quoted no address makes it fail.
        Try([&] {
          Variant hit = clientItems ? asFound(clientItems->FindEqualToAny(filterTerms))
                                    : CallMember(items, "Find", {Variant(filter)});
          while (hit.HoldsObject()) {
            noteFound(hit, false);
            modQVL::DoEvents(n_.tracer);
            if (CancelRequested()) {
              stopped = true;
              return;
            }
            hit = clientItems ? asFound(clientItems->FindNext()) : CallMember(items, "FindNext");
          }
        });
        if (stopped) break;
      }
      modQVL::DoEvents(n_.tracer);
      if (CancelRequested()) stopped = true;
      if (pass == 0 && !stopped) {
        pending = 0;
        contactTerms.Clear();
      }
    }
    userTerms.Clear();
  };

  // The recipients, searched in batches of ten positions and at the last.
  for (std::int32_t r = 1; r <= count && !stopped; ++r) {
    bool blank = false;
    Try([&] {
      const Variant recipient = CallMember(recipients, "Item", {Variant::Long(r)});
      std::string address = vb::Trim(ResolutionText(recipient, "Address"));
      if (address.empty()) {
        blank = true;
        return;
      }
      if (CancelRequested()) {
        stopped = true;
        return;
      }
      Variant item = cached(address);
      if (!item.HoldsObject() && !userSmtp.empty() && ResolutionLowerIs(address, userSmtp)) {
        item = ValueOr([&] { return sources_.CurrentUserEntry(); }, Variant::Nothing());
        if (item.HoldsObject()) Try([&] { sources_.CacheItem(item, address); });
      }
      if (!item.HoldsObject()) {
        // A recipient without an entry (an Internet address as delivered
        // has none) is read as one whose entry cannot be read, without
        // the error that asking Nothing for its type would raise for each.
        const std::string type = ValueOr(
            [&] {
              const Variant entry = GetMember(recipient, "AddressEntry");
              return entry.HoldsObject() ? GetMember(entry, "Type").ToString() : std::string("SMTP");
            },
            std::string("SMTP"));
        // An Exchange path is no Internet address, whatever type the
        // entry reads (one that cannot be read counts as "SMTP").
        if (type == "SMTP" && !ResolutionIsExchange(address)) {
          if (!ResolutionIsOneAddress(address)) return;
          ++pending;
          contactTerms.AddAddress(address);
          // Users outside Exchange are known by their Internet address.
          userTerms.AddAddress(address);
        } else {
          const std::string ownAddress = address;
          Variant resolved = Variant::Nothing();
          if (ResolutionIsExchange(address)) {
            const std::string name = ResolutionText(recipient, "Name");
            if (ResolutionIsExchange(name)) {
              resolved = ValueOr([&] { return sources_.ResolveRecipient(name); }, Variant::Nothing());
              const std::string smtp = ResolutionField(resolved, mail_tag::kSmtpAddress);
              if (!smtp.empty()) address = smtp;
            } else {
              const std::string smtp = ResolutionField(recipient, mail_tag::kSmtpAddress);
              if (!smtp.empty()) {
                address = smtp;
                item = cached(address);
              }
            }
          }
          if (!item.HoldsObject()) {
            address = vb::Trim(address);
            if (!ResolutionIsOneAddress(address)) return;
            ++pending;
            if (resolveExchange) contactTerms.AddAddress(address);
            if (resolved.HoldsObject() && resolveExchange && ResolutionIsOneAddress(ownAddress)) {
              // The recipient's Exchange address is compared with the first
              // address field of the users as well.
              const std::size_t exchange = userTerms.AddValue(address);
              const std::size_t own = userTerms.AddValue(ownAddress);
              for (std::size_t field = 0; field < userTerms.texts.size(); ++field) {
                userTerms.texts[field].emplace_back(field, exchange);
                userTerms.texts[field].emplace_back(0, own);
              }
            } else {
              userTerms.AddAddress(address);
            }
          }
        }
      }
      if (item.HoldsObject()) noteFound(item, true);
    });
    if (stopped) break;
    if (!blank) {
      Try([&] { modLanguage::SetStatusText(n_.status, n_.translator, searching); });
      Try([&] { n_.status.SetProgress(r, count); });
      modQVL::DoEvents(n_.tracer);
    }
    if (pending > 0 && (r % kResolutionBatch == 0 || r == count)) search();
    modQVL::DoEvents(n_.tracer);
    if (CancelRequested()) stopped = true;
  }
  // The sender of a mail without recipients.
  if (!stopped && pending > 0) search();
  if (stopped) cancelled_ = true;
  // A cancel stops the search only: what was found is still linked.
  Try([&] {
    n_.cancel.ClearCancel();
    n_.cancel.ShowCancel();
  });

  // Whether the sender was searched (to the end) and found by no item's
  // address.
  bool offer = senderSearched && !stopped;
  for (const ResolutionFound& f : found) {
    for (const char* field : kResolutionFields) {
      if (offer && !sender.empty() && ResolutionLower(ResolutionText(f.item, field)) == ResolutionLower(sender)) {
        offer = false;
      }
    }
  }

  // The decision. Users alone are linked only while "Resolve Exchange
  // Users" is on and two or more of them were found, or when the mail links
  // an item of another folder already: a mail among colleagues is no
  // customer's mail.
  bool entryIdOnly = false;
  const Variant wrapper = ValueOr([&] { return n_.openItems.WrapperOf(mail, entryIdOnly); }, Variant::Nothing());
  std::vector<ResolutionFound> distinct;
  for (const ResolutionFound& f : found) {
    if (std::none_of(distinct.begin(), distinct.end(), [&](const ResolutionFound& d) {
          return d.item.AsObject() == f.item.AsObject() || (!f.entryId.empty() && d.entryId == f.entryId);
        })) {
      distinct.push_back(f);
    }
  }
  if (!found.empty() && foundAlias == usersAlias && Holds([&] { return n_.links.HasSystemLinks(mail, true); })) {
    foundAlias.clear();
  }
  const bool link = !found.empty() && (foundAlias != usersAlias || (resolveExchange && distinct.size() > 1));
  if (!link) found.clear();

  bool cancelledLinking = false;
  if (link) {
    // The mail's customer comes first in its links, its colleagues after.
    std::stable_partition(found.begin(), found.end(),
                          [&](const ResolutionFound& f) { return f.alias != usersAlias; });
    runtime::WrapperFace* face = runtime::AsAddinObject<runtime::WrapperFace>(wrapper);
    bool quietened = false;
    if (face && face->Answers(runtime::WrapperMember::EventManager)) {
      Try([&] {
        if (face->EventManager() != kResolutionNoPropertyChange) face->SetEventManager(kResolutionNoPropertyChange);
        quietened = true;
      });
    }
    bool alone = false;
    if (distinct.size() == 1) {
      // The user alone is no one to link a mail to.
      const std::string address = ResolutionText(distinct.front().item, "Email1Address");
      alone = !userSmtp.empty() && (ResolutionLower(address) == userSmtp || [&] {
                const Variant resolved = ValueOr([&] { return sources_.ResolveRecipient(address); }, Variant::Nothing());
                return ResolutionLower(ResolutionField(resolved, mail_tag::kSmtpAddress)) == userSmtp;
              }());
    }
    bool usersLinked = false;
    if (alone) found.clear();
    // Which entries the mail links, read from its links once and again only
    // when their number changed behind this call's back (the users' links,
    // primary links): asking each entry on its own opens every linked item
    // for every entry found. The entries linked before this call; one
    // linked here by the users' links or as another's primary link still
    // counts as made here.
    std::set<std::string> linkedIds;
    long knownCount = -1;
    const Variant mailLinks = ValueOr([&] { return GetMember(mail, "Links"); }, Variant::Nothing());
    // Asked twice a link: the client's own collection is asked directly,
    // not by the member's name.
    const auto* clientLinks =
        mailLinks.HoldsObject() ? dynamic_cast<const outlook::Links*>(mailLinks.AsObject().get()) : nullptr;
    auto linkCount = [&] {
      return ValueOr([&] { return clientLinks ? clientLinks->Count() : GetMember(mailLinks, "Count").ToLong(); }, -1L);
    };
    auto readLinks = [&] {
      linkedIds.clear();
      knownCount = linkCount();
      // Only a link to an item found here is ever asked about, and such an
      // item opens: its stored id is all that is needed.
      if (const auto stored = ValueOr([&] { return outlook::Links::StoredIdsOf(mailLinks); },
                                      std::optional<std::vector<std::string>>());
          stored && static_cast<long>(stored->size()) == knownCount) {
        linkedIds.insert(stored->begin(), stored->end());
        return;
      }
      for (long i = 1; i <= knownCount; ++i) {
        Try([&] { linkedIds.insert(GetMember(GetMember(CallMember(mailLinks, "Item", {Variant::Long(i)}), "Item"), "EntryID").ToString()); });
      }
    };
    readLinks();
    const std::set<std::string> linkedBefore = linkedIds;
    std::set<std::string> counted;
    auto isLinked = [&](const ResolutionFound& f) {
      if (f.entryId.empty()) return Holds([&] { return n_.linking.LinkExistsByID(mail, f.item); });
      if (linkCount() != knownCount) readLinks();
      return linkedIds.count(f.entryId) > 0;
    };
    // Every link goes into this mail, which stays in its folder meanwhile
    // and is neither saved nor read for its primary keys until the run
    // ends: the run's end writes the keys of the last links, which each
    // link would otherwise write over the one before's.
    std::optional<inspectors::LinkRun> run;
    Try([&] { run.emplace(n_.linking); });
    for (const ResolutionFound& f : found) {
      modQVL::DoEvents(n_.tracer);
      if (CancelRequested()) {
        cancelledLinking = true;
        break;
      }
      Try([&] {
        if (isLinked(f)) {
          if (linkedBefore.count(f.entryId) == 0 && counted.insert(f.entryId).second) ++made;
          n_.linking.AddPrimaryLinks(mail, f.item);
          return;
        }
        // Just looked for among the ids the mail's links store: the linking
        // need not look again (each look opened the contact's safe item).
        if (f.entryId.empty()) {
          n_.linking.AddLink(mail, f.item);
        } else {
          n_.linking.AddLinkNotLinked(mail, f.item);
        }
        if (counted.insert(f.entryId).second) ++made;
        if (!f.entryId.empty() && linkCount() == knownCount + 1) {
          linkedIds.insert(f.entryId);
          ++knownCount;
        }
        Try([&] { n_.linking.AddPrimaryLinks(mail, f.item); });
        if (!usersLinked) {
          usersLinked = true;
          Try([&] { sources_.LinkUsers(mail); });
        }
        // The open mail is offered for filing at its window's close.
        if (face && face->Answers(runtime::WrapperMember::AskCopy)) {
          Try([&] {
            if (!face->AskCopy()) face->SetAskCopy(true);
          });
        }
      });
    }
    if (run) run->Finish();
    run.reset();
    if (quietened) {
      Try([&] {
        if (ResolutionLower(face->EventManager()) == "no propertychange") face->SetEventManager("");
      });
    }
    if (made > 0) {
      Try([&] { n_.links.WriteQuorvelLinks(mail); });
      Try([&] {
        if (!GetMember(mail, "Saved").ToBool()) CallMember(mail, "Save");
      });
    }
    if (cancelledLinking) cancelled_ = true;
    if (!cancelledLinking && !alone && face && (distinct.size() == 1 || made > 0)) {
      Try([&] { sources_.LinksChanged(wrapper); });
    }
    // The linked items' addresses go into the cache, so the next mail from
    // them needs no search.
    if (!cancelledLinking && !alone) {
      Try([&] { sources_.StartCacheWhenSwitchedOn(); });
      if (ValueOr([&] { return sources_.CacheExists(); }, false)) {
        Try([&] {
          const Variant links = GetMember(mail, "Links");
          // A linked item found here is read as found, not opened again.
          std::map<std::string, Variant> opened;
          for (const ResolutionFound& f : distinct) {
            if (!f.entryId.empty()) opened.emplace(f.entryId, f.item);
          }
          const auto stored =
              ValueOr([&] { return outlook::Links::StoredIdsOf(links); }, std::optional<std::vector<std::string>>());
          for (long i = 1, n = GetMember(links, "Count").ToLong(); i <= n; ++i) {
            const auto known = stored && static_cast<long>(stored->size()) == n
                                   ? opened.find((*stored)[static_cast<std::size_t>(i - 1)])
                                   : opened.end();
            const Variant item =
                known != opened.end()
                    ? known->second
                    : ValueOr([&] { return GetMember(CallMember(links, "Item", {Variant::Long(i)}), "Item"); },
                              Variant::Nothing());
            if (!item.HoldsObject()) continue;
            for (const char* field : kResolutionFields) {
              const std::string address = ResolutionText(item, field);
              if (address.empty()) continue;
              Try([&] { sources_.CacheItem(item, address); });
            }
          }
        });
        modQVL::DoEvents(n_.tracer);
      }
    }
  }

  // Not held across the question below, whose answer may take long (and
  // may make a contact).
  aliases.reset();
  reads.reset();

  // A sender no one carries, asked about from the open mail's "Link to
  // Quorvel": a new contact is offered for the sender.
  if (offer && !cancelledLinking && wrapper.HoldsObject()) {
    const bool fromButton = ValueOr(
        [&] {
          const Variant control = runtime::RequireGeneral(n_.objects).CommandBarCtrl;
          return control.HoldsObject() && GetMember(control, "Tag").ToString() == kResolutionOfferTag;
        },
        false);
    const bool plainSender = vb::Like(sender, "*@*.*") && !ResolutionIsExchange(sender) &&
                             ResolutionLower(sender) != userSmtp;
    if (fromButton && plainSender) {
      lastSearch_.offered = true;
      Try([&] { n_.status.Hide(); });
      std::string title = "Quorvel";
      const std::string name = ResolutionField(safe, mail_tag::kSenderName);
      const std::int32_t answer =
          ValueOr([&] {
            return n_.boxes.Show("Sender [{" + name +
                                     "}] cannot be found in Quorvel. Add this Contact to your Quorvel Contacts Folder?",
                                 kResolutionOfferButtons, title);
          },
                  std::int32_t{0});
      if (answer == win::answer::Yes) {
        runtime::TryTraced(n_.tracer, kResolutionModule, "ItemToContact", [&] {
          // A new contact for the sender, opened in its window; the mail is
          // linked to it once it is saved and closed.
          capture_.ItemToContact(mail, CaptureRequest{});
        });
      }
      modQVL::DoEvents(n_.tracer);
    }
  }

  // Cleared on every way out, so the next long operation does not stop at
  // once; the caller learns of the stop from LinkIncomingEmail's answer.
  Try([&] { n_.cancel.ClearCancel(); });
  if (!statusBefore) Try([&] { n_.status.Unload(); });
  modQVL::DoEvents(n_.tracer);
  return made;
}

}  // namespace qv::mail
