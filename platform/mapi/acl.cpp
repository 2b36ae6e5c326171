/*
 * Turns a folder's access list into bytes and back, and works out a user's rights from it.
 * WriteAcl normalizes and checks the entries, then stores their encoding in one folder property;
 * ReadAcl decodes that property, or supplies a single Default entry when it is absent. RightsOf
 * searches the decoded entries, while AclMarkOf hands out the raw bytes for comparison. Decoding
 * fails on data that is cut short, has another layout or runs on after the last entry.
 */
#include "platform/mapi/acl.h"

#include <algorithm>
#include <cstring>

#include "platform/mapi/errors.h"
#include "platform/mapi/folder.h"
#include "platform/mapi/proptags.h"

namespace qv::mapi {

namespace {

constexpr char kAclMagic[4] = {'Q', 'A', 'C', 'L'};
constexpr std::uint8_t kAclVersion = 1;

// Writes the lowest byte first: 0x7FB with width 4 becomes FB 07 00 00. Bytes of the value above
// the width are dropped.
void AclPut(Bytes& out, std::uint64_t value, int width) {
  for (int i = 0; i < width; ++i) out.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
}

// Reads the encoded list front to back; any read past the end is damage.
class AclReader {
 public:
  explicit AclReader(const Bytes& data) : data_(data) {}
  std::uint64_t Take(int width) {
    Need(static_cast<std::size_t>(width));
    std::uint64_t v = 0;
    for (int i = 0; i < width; ++i) v |= std::uint64_t{data_[pos_ + static_cast<std::size_t>(i)]} << (8 * i);
    pos_ += static_cast<std::size_t>(width);
    return v;
  }
  Bytes TakeBytes(std::size_t n) {
    Need(n);
    Bytes b(data_.begin() + static_cast<std::ptrdiff_t>(pos_), data_.begin() + static_cast<std::ptrdiff_t>(pos_ + n));
    pos_ += n;
    return b;
  }
  bool AtEnd() const { return pos_ == data_.size(); }

 private:
  void Need(std::size_t n) const {
    // Compares with what is left instead of adding n to pos_, since a sum with a huge n could
    // wrap. pos_ never passes the end, so the subtraction cannot.
    if (n > data_.size() - pos_) Fail(err::CORRUPT_DATA, "the folder's access list is damaged (cut short)");
  }
  // Only a reference is held, so the bytes must outlive the reader.
  const Bytes& data_;
  std::size_t pos_ = 0;
};

bool IsSpecialMember(std::int64_t id) { return id == kAclDefaultMember || id == kAclAnonymousMember; }

}  // namespace

Bytes EncodeAcl(const std::vector<AclEntry>& entries) {
  Bytes out(kAclMagic, kAclMagic + 4);
  out.push_back(kAclVersion);
  AclPut(out, entries.size(), 4);
  for (const AclEntry& e : entries) {
    // Anonymous, -1, is written as eight FF bytes; the cast in DecodeAcl turns them back into -1.
    AclPut(out, static_cast<std::uint64_t>(e.memberId), 8);
    AclPut(out, static_cast<std::uint32_t>(e.rights), 4);
    AclPut(out, e.memberEntryId.size(), 4);
    out.insert(out.end(), e.memberEntryId.begin(), e.memberEntryId.end());
    AclPut(out, e.memberName.size(), 4);
    out.insert(out.end(), e.memberName.begin(), e.memberName.end());
  }
  return out;
}

std::vector<AclEntry> DecodeAcl(const Bytes& data) {
  // Nine bytes are the magic, the version and the count, which is all an empty list holds. The
  // size is tested first so that the other two tests stay within the data.
  if (data.size() < 9 || std::memcmp(data.data(), kAclMagic, 4) != 0 || data[4] != kAclVersion) {
    Fail(err::CORRUPT_DATA, "the folder's access list is damaged (unknown layout)");
  }
  AclReader r(data);
  r.Take(4);
  r.Take(1);
  const std::uint64_t count = r.Take(4);
  std::vector<AclEntry> entries;
  // The count is not used to reserve memory; one larger than the data can fill fails in the reader
  // when the bytes run out.
  for (std::uint64_t i = 0; i < count; ++i) {
    AclEntry e;
    e.memberId = static_cast<std::int64_t>(r.Take(8));
    e.rights = static_cast<std::int32_t>(r.Take(4));
    e.memberEntryId = r.TakeBytes(r.Take(4));
    Bytes name = r.TakeBytes(r.Take(4));
    e.memberName.assign(name.begin(), name.end());
    entries.push_back(std::move(e));
  }
  if (!r.AtEnd()) Fail(err::CORRUPT_DATA, "the folder's access list is damaged (bytes after the last entry)");
  return entries;
}

bool HasAcl(const Folder& folder) { return folder.Get(tags::PR_ACL_DATA).has_value(); }

std::vector<AclEntry> ReadAcl(const Folder& folder) {
  auto data = folder.Get(tags::PR_ACL_DATA);
  if (!data) return {AclEntry{kAclDefaultMember, {}, "Default", rights::RoleOwner}};
  return DecodeAcl(data->Bin());
}

void WriteAcl(Folder& folder, std::vector<AclEntry> entries) {
  std::vector<AclEntry> before;
  if (HasAcl(folder)) before = ReadAcl(folder);
  std::int64_t next = 1;
  // New ids start one above the highest stored id and never below 1, which keeps them clear of
  // Default and Anonymous. Stored ids 0, 1 and 4 make the next one 5.
  for (const AclEntry& e : before) next = std::max(next, e.memberId + 1);
  for (std::size_t i = 0; i < entries.size(); ++i) {
    AclEntry& e = entries[i];
    e.rights &= rights::Known;
    if (e.memberEntryId.empty()) {
      // Without an entry id only Default and Anonymous are possible, so any other member id
      // becomes Default.
      if (!IsSpecialMember(e.memberId)) e.memberId = kAclDefaultMember;
    } else {
      auto known = std::find_if(before.begin(), before.end(),
                                [&](const AclEntry& b) { return b.memberEntryId == e.memberEntryId; });
      // The caller's member id is ignored here; the entry id alone decides whether the member was
      // listed before.
      e.memberId = known != before.end() ? known->memberId : next++;
    }
    // Earlier entries already have their final ids. Two entries without entry ids numbered 7 and 8
    // have both become Default and so fail here, before anything is stored.
    for (std::size_t j = 0; j < i; ++j) {
      const AclEntry& other = entries[j];
      const bool same = e.memberEntryId.empty() ? other.memberEntryId.empty() && other.memberId == e.memberId
                                                : other.memberEntryId == e.memberEntryId;
      if (same) Fail(err::INVALID_PARAMETER, "the access list names a member twice");
    }
  }
  folder.Set(tags::PR_ACL_DATA, PropValue::Binary(EncodeAcl(entries)));
}

void ClearAcl(Folder& folder) { folder.DeleteProp(tags::PR_ACL_DATA); }

// The user's own entry replaces the Default rights instead of adding to them, even when it grants
// nothing. The search goes on past Default because the user may be listed later; Anonymous is
// never the fallback.
std::int32_t RightsOf(const std::vector<AclEntry>& acl, const Bytes& userEntryId) {
  const AclEntry* fallback = nullptr;
  for (const AclEntry& e : acl) {
    if (!userEntryId.empty() && e.memberEntryId == userEntryId) return e.rights;
    if (e.memberEntryId.empty() && e.memberId == kAclDefaultMember && !fallback) fallback = &e;
  }
  return fallback ? fallback->rights : rights::None;
}

std::int32_t RightsOf(const Folder& folder, const Bytes& userEntryId) { return RightsOf(ReadAcl(folder), userEntryId); }

AclChangeMark AclMarkOf(const Folder& folder) {
  auto data = folder.Get(tags::PR_ACL_DATA);
  if (!data) return {};
  return AclChangeMark{true, data->Bin()};
}

}  // namespace qv::mapi
