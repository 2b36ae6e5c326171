/*
 * Models address entries and the list they are looked up in, either by entry id or by typed text.
 * Entry ids are computed from an entry's fields: one-off and personal-list ids carry enough to
 * rebuild the entry, while an Exchange id holds just the address and is found only by matching a
 * listed entry. Resolve prefers exact matches, then name prefixes, and finally accepts plain mail
 * addresses that the list does not know. The change count rises with each Add and each assignment
 * from another book.
 */
#include "platform/mapi/addressbook.h"

#include <algorithm>

#include "platform/mapi/errors.h"
#include "platform/mapi/text.h"

namespace qv::mapi {

namespace {
// Address-book ids: flags(4) | provider uid(16) | version(4) | type(4) | payload.
const Bytes kExchangeAbUid = {0x51, 0x56, 0x41, 0x42, 0x45, 0x58, 0x01, 0x02,
                              0x03, 0x04, 0x05, 0x06, 0x07, 0x08, 0x09, 0x0A};
const Bytes kOneOffUid = {0x51, 0x56, 0x4F, 0x4E, 0x45, 0x4F, 0x46, 0x46,
                          0x01, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07, 0x08};
// The provider of the entries that stand for the user's own distribution
// lists (the contacts' address book).
const Bytes kPersonalListUid = {0x51, 0x56, 0x50, 0x44, 0x4C, 0x49, 0x53, 0x54,
                                0x01, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07, 0x08};

// Flags and type stay zero and the version is 1, lowest byte first. With a 16-byte uid this makes
// 28 bytes, after which the payload starts.
Bytes Header(const Bytes& uid) {
  Bytes b;
  b.reserve(28);
  for (int i = 0; i < 4; ++i) b.push_back(0);
  for (auto c : uid) b.push_back(c);
  b.push_back(0x01);
  for (int i = 0; i < 7; ++i) b.push_back(0);
  return b;
}
void AppendZeroTerminated(Bytes& b, const std::string& s) {
  b.insert(b.end(), s.begin(), s.end());
  b.push_back(0);
}
// Only zero-terminated texts count; bytes after the last zero are dropped. An id that was cut
// short therefore yields fewer parts, which FindById detects by their number.
std::vector<std::string> Texts(const Bytes& b, std::size_t from) {
  std::vector<std::string> out;
  std::string cur;
  for (std::size_t i = from; i < b.size(); ++i) {
    if (b[i] == 0) {
      out.push_back(cur);
      cur.clear();
    } else {
      cur.push_back(static_cast<char>(b[i]));
    }
  }
  return out;
}
bool LooksLikeAddress(std::string_view s) {
  auto at = s.find('@');
  return at != std::string_view::npos && at > 0 && s.find('.', at) != std::string_view::npos &&
         s.find(' ') == std::string_view::npos;
}
std::string StripSmtp(std::string_view s) {
  // A text of just "smtp:" is left as it is, so the result is empty only for empty input.
  if (s.size() > 5 && EqualsFolded(s.substr(0, 5), "smtp:")) return std::string(s.substr(5));
  return std::string(s);
}
}  // namespace

AddressEntry AddressEntry::Exchange(const std::string& name, const std::string& alias, const std::string& smtp,
                                    const std::string& org, const std::string& site) {
  AddressEntry e;
  e.name = name;
  e.type = "EX";
  // Organization Org, site Site and alias ann give /o=Org/ou=Site/cn=Recipients/cn=ann. The same
  // address is repeated below as an X500 proxy, so Resolve finds the entry by either form.
  e.address = "/o=" + org + "/ou=" + site + "/cn=Recipients/cn=" + alias;
  e.smtp = smtp;
  e.account = alias;
  e.proxies = {"SMTP:" + smtp, "X500:" + e.address};
  return e;
}

AddressEntry AddressEntry::Smtp(const std::string& name, const std::string& address) {
  AddressEntry e;
  e.name = name.empty() ? address : name;
  e.type = "SMTP";
  e.address = address;
  e.smtp = address;
  return e;
}

AddressEntry AddressEntry::PersonalList(const std::string& name, const Bytes& listEntryId) {
  AddressEntry e;
  e.name = name;
  e.type = "MAPIPDL";
  // The list's id is binary and may contain zero bytes, which would end the text early inside
  // EntryId; hex avoids that, and FindById turns it back.
  e.address = ToHex(listEntryId);
  e.isList = true;
  return e;
}

// Worked out anew on each call, so changing the address, or for one-off and personal entries the
// name, changes the id. The order of the texts must match what FindById reads.
Bytes AddressEntry::EntryId() const {
  if (IsPersonalList()) {
    Bytes b = Header(kPersonalListUid);
    AppendZeroTerminated(b, name);
    AppendZeroTerminated(b, address);
    return b;
  }
  if (type == "EX") {
    Bytes b = Header(kExchangeAbUid);
    AppendZeroTerminated(b, address);
    return b;
  }
  Bytes b = Header(kOneOffUid);
  AppendZeroTerminated(b, name);
  AppendZeroTerminated(b, type);
  AppendZeroTerminated(b, address);
  return b;
}

PropMap AddressEntry::Props() const {
  PropMap p;
  p.Set(tags::PR_DISPLAY_NAME, PropValue::String(name));
  p.Set(tags::PR_7BIT_DISPLAY_NAME, PropValue::String(name));
  p.Set(tags::PR_ADDRTYPE, PropValue::String(type));
  p.Set(tags::PR_EMAIL_ADDRESS, PropValue::String(address));
  // Optional texts that are empty are left out, so the property is absent instead of blank.
  if (!smtp.empty()) p.Set(tags::PR_SMTP_ADDRESS, PropValue::String(smtp));
  if (!account.empty()) p.Set(tags::PR_ACCOUNT, PropValue::String(account));
  if (!company.empty()) p.Set(tags::PR_COMPANY_NAME, PropValue::String(company));
  if (!title.empty()) p.Set(tags::PR_TITLE, PropValue::String(title));
  if (!proxies.empty()) p.Set(tags::PR_EMS_AB_PROXY_ADDRESSES, PropValue::MultiString(proxies));
  p.Set(tags::PR_ENTRYID, PropValue::Binary(EntryId()));
  p.Set(tags::PR_OBJECT_TYPE, PropValue::Long(isList ? MAPI_DISTLIST : MAPI_MAILUSER));
  // DT_PRIVATE_DISTLIST (5) for the user's own lists, DT_DISTLIST (1) for
  // the address list's.
  p.Set(tags::PR_DISPLAY_TYPE, PropValue::Long(IsPersonalList() ? 5 : isList ? 1 : 0));
  return p;
}

// The count goes above both books' counts, so a caller that remembered either one sees a
// difference: 3 assigned from 7 gives 8. Assigning a book to itself changes nothing.
AddressBook& AddressBook::operator=(const AddressBook& other) {
  if (this == &other) return *this;
  gal_ = other.gal_;
  changes_ = std::max(changes_, other.changes_) + 1;
  return *this;
}

// Counts as the copy assignment does, since the contents of this book are replaced just the same.
AddressBook& AddressBook::operator=(AddressBook&& other) noexcept {
  if (this == &other) return *this;
  gal_ = std::move(other.gal_);
  changes_ = std::max(changes_, other.changes_) + 1;
  return *this;
}

void AddressBook::Add(AddressEntry e) {
  gal_.push_back(std::move(e));
  ++changes_;
}

std::optional<AddressEntry> AddressBook::FindById(const Bytes& id) const {
  for (const auto& e : gal_) {
    if (e.EntryId() == id) return e;
  }
  Bytes personal = Header(kPersonalListUid);
  // The size test comes first because the comparison reads a full header's length from id, and it
  // also demands at least one byte of payload.
  if (id.size() > personal.size() && std::equal(personal.begin(), personal.end(), id.begin())) {
    auto parts = Texts(id, personal.size());
    if (parts.size() >= 2) {
      Bytes listId;
      // Text that is not valid hex means no entry, not an error.
      if (!TryFromHex(parts[1], listId)) return std::nullopt;
      return AddressEntry::PersonalList(parts[0], listId);
    }
    return std::nullopt;
  }
  Bytes oneOff = Header(kOneOffUid);
  if (id.size() > oneOff.size() && std::equal(oneOff.begin(), oneOff.end(), id.begin())) {
    auto parts = Texts(id, oneOff.size());
    if (parts.size() >= 3) {
      // The parts are name, type and address. Smtp fills in an empty name from the address but
      // sets its own type, so the stored type is put back afterwards.
      AddressEntry e = AddressEntry::Smtp(parts[0], parts[2]);
      e.type = parts[1];
      return e;
    }
  }
  return std::nullopt;
}

std::optional<AddressEntry> AddressBook::TryResolve(std::string_view text) const {
  // Callers cannot tell an unknown name from an ambiguous one here; both come back empty.
  // Exceptions of other types pass through.
  try {
    return Resolve(text);
  } catch (const AutomationError&) {
    return std::nullopt;
  }
}

AddressEntry AddressBook::Resolve(std::string_view raw) const {
  std::string text = std::string(raw);
  while (!text.empty() && text.front() == ' ') text.erase(text.begin());
  while (!text.empty() && text.back() == ' ') text.pop_back();
  // An empty text would equal every blank account or SMTP field and be a prefix of every name, so
  // it is refused before the search.
  if (text.empty()) Fail(err::NOT_FOUND, "nothing to resolve");
  const std::string bare = StripSmtp(text);
  // Holds pointers into gal_, which stay valid because nothing changes the list during the search.
  // An entry goes into at most one of the two vectors.
  std::vector<const AddressEntry*> exact, prefix;
  for (const auto& e : gal_) {
    bool hit = EqualsFolded(e.name, text) || EqualsFolded(e.account, text) || EqualsFolded(e.smtp, bare) ||
               EqualsFolded(e.address, text);
    for (const auto& p : e.proxies) hit = hit || EqualsFolded(StripSmtp(p), bare) || EqualsFolded(p, text);
    if (hit) exact.push_back(&e);
    else if (FoldCase(e.name).rfind(FoldCase(text), 0) == 0) prefix.push_back(&e);
  }
  // A single exact match wins however many prefixes match: with Ann, Anna and Annette listed,
  // "ann" finds Ann, while "anne" finds Annette by prefix.
  if (exact.size() == 1) return *exact.front();
  if (exact.size() > 1) Fail(err::AMBIGUOUS_RECIP, "\"" + text + "\" matches several entries");
  if (prefix.size() == 1) return *prefix.front();
  if (prefix.size() > 1) Fail(err::AMBIGUOUS_RECIP, "\"" + text + "\" matches several entries");
  // Reached only when nothing in the list matched, so a listed person's entry is preferred to a
  // one-off with the same address.
  if (LooksLikeAddress(bare)) return AddressEntry::Smtp(bare, bare);
  Fail(err::NOT_FOUND, "\"" + text + "\" is not in the address book");
}

}  // namespace qv::mapi
