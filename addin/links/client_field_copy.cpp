/*
 * Exposes three field-copying calls to scripts and forwards them to the session's copier. Optional
 * flags are turned into plain booleans first, with a default for each one left out. The functions
 * reach the copier through a shared link, whose pointer the destructor clears; from then on the
 * calls still check their arguments but copy nothing.
 */
#include "addin/links/client_field_copy.h"

#include "addin/parameters/client_object.h"
#include "addin/parameters/client_object_members.h"
#include "platform/automation/object.h"

namespace qv::links {

namespace {

// bWriteIfEmpty, bCheckEntryID and bOverWrite.
constexpr std::uint64_t kAssociatingFlagsByRef = 0b11'1000;
// bBusinessOnly.
constexpr std::uint64_t kBusinessOnlyByRef = 0b100;

// Both a missing and an Empty flag take the caller's default, so an Empty bCheckEntryID still
// means True.
bool FieldCopyArgFlag(const Args& a, std::size_t i, bool fallback) {
  const Variant v = Arg(a, i, Variant(fallback));
  if (v.IsMissing() || v.IsEmpty()) return fallback;
  return v.ToBool();
}

}  // namespace

ClientFieldCopy::ClientFieldCopy(FieldListCopy& copy) : link_(std::make_shared<Link>(Link{&copy})) {}

void ClientFieldCopy::RegisterMembers(client_object::MemberTableBuilder& members) const {
  std::shared_ptr<Link> link = link_;
  members.Add(kFieldCopyFamily, [link](MemberTable& t) {
    t.Method<ClientObject>("WriteAssociatedFields", [link](ClientObject&, Args& a) {
      ArgCount(a, 3, 3, "WriteAssociatedFields");
      if (link->copy) link->copy->WriteAssociatedFields(a[0], a[1], a[2]);
      return Variant::Nothing();
    });
    t.Method<ClientObject>(
        "WriteAssociatingFields",
        [link](ClientObject&, Args& a) {
          ArgCount(a, 3, 6, "WriteAssociatingFields");
          // The positions must agree with the by-reference mask: 0b11'1000 sets bits 3, 4 and 5,
          // the three flags read here. A flag added or moved needs both places changed.
          const bool writeIfEmpty = FieldCopyArgFlag(a, 3, false);
          const bool checkEntryId = FieldCopyArgFlag(a, 4, true);
          const bool overWrite = FieldCopyArgFlag(a, 5, false);
          if (link->copy) {
            link->copy->WriteAssociatingFields(a[0], a[1], a[2], writeIfEmpty, checkEntryId, overWrite);
          }
          // Nothing is an object value and differs from the Empty that WriteCommonContactFields
          // answers, so a script can tell the two apart.
          return Variant::Nothing();
        },
        kAssociatingFlagsByRef);
    t.Method<ClientObject>(
        "WriteCommonContactFields",
        [link](ClientObject&, Args& a) {
          ArgCount(a, 2, 3, "WriteCommonContactFields");
          const bool businessOnly = FieldCopyArgFlag(a, 2, false);
          if (link->copy) link->copy->WriteCommonContactFields(a[0], a[1], businessOnly);
          return Variant();
        },
        kBusinessOnlyByRef);
  });
}

ClientFieldCopy::~ClientFieldCopy() {
  link_->copy = nullptr;
}

}  // namespace qv::links
