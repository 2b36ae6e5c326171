/*
 * Publishes the stripping and selection helpers as members of ClientObject. Each registered
 * function turns loose arguments into typed ones, calls the helper through a shared Link, and
 * writes results back into the argument list where the caller passed a place for them.
 */
#include "addin/mail/client_object_members.h"

#include <string>

#include "addin/parameters/client_object.h"
#include "platform/automation/object.h"
#include "platform/automation/try.h"

namespace qv::mail {

namespace {

// An argument that cannot be read as a Boolean counts as the fallback instead of raising.
bool MemberFlag(const Args& a, std::size_t i, bool fallback) {
  return ValueOr([&] { return Arg(a, i, Variant(fallback)).ToBool(); }, fallback);
}

Variant MemberObject(const Args& a, std::size_t i) {
  const Variant v = Arg(a, i, Variant::Nothing());
  return v.HoldsObject() ? v : Variant::Nothing();
}

}  // namespace

ClientMailMembers::ClientMailMembers(AttachmentStripping& stripping, SelectionHelpers& selection)
    : link_(std::make_shared<Link>(Link{&stripping, &selection})) {}

// The registered functions hold the Link themselves and may outlive this object. Emptying it makes
// them return Nothing instead of calling helpers through stale pointers.
ClientMailMembers::~ClientMailMembers() { *link_ = Link{nullptr, nullptr}; }

void ClientMailMembers::RegisterMembers(client_object::MemberTableBuilder& members) const {
  std::shared_ptr<Link> link = link_;
  members.Add(kMailMembersFamily, [link](MemberTable& t) {
    // StripAttachments(oItem, sAttachmentsPath, oExchangeFolder&, RemoveAttachments, ReplaceWithShortCut,
    // SaveMessage&, StripImages&, FileUsingSenderDetails&, PostAsDocumentItem&, frmSaveAttachments,
    // OpenAttachments&).
    t.Method<ClientObject>(
        "StripAttachments",
        [link](ClientObject&, Args& a) {
          ArgCount(a, 2, 11, "StripAttachments");
          if (!link->stripping) return Variant::Nothing();
          StripOptions o;
          o.path = ValueOr([&] { return a[1].ToString(); }, std::string());
          o.documentFolderGiven = MemberObject(a, 2).HoldsObject();
          o.remove = MemberFlag(a, 3, true);
          o.shortcut = MemberFlag(a, 4, true);
          o.saveMessage = MemberFlag(a, 5, true);
          o.postAsDocument = MemberFlag(a, 8, false);
          const Variant chooser = MemberObject(a, 9);
          // Without a chooser the list stays unset and every attachment is taken. With one whose
          // Tag cannot be read it is set but empty, so none is.
          if (chooser.HoldsObject()) o.chosen = ValueOr([&] { return GetMember(chooser, "Tag").ToString(); }, std::string());
          o.openAttachments = MemberFlag(a, 10, false);
          const StripResult result = link->stripping->Strip(MemberObject(a, 0), o);
          if (a.size() > 2 && result.documentFolder.HoldsObject()) a[2] = result.documentFolder;
          if (a.size() > 5) a[5] = Variant(result.saveMessage);
          return AttachmentStripping::RowsAsRecordset(result.rows);
        },
        (1u << 2) | (1u << 5) | (1u << 6) | (1u << 7) | (1u << 8) | (1u << 10));
    t.Method<ClientObject>(
        "GetViewControlItems",
        [link](ClientObject&, Args& a) {
          ArgCount(a, 0, 4, "GetViewControlItems");
          if (!link->selection) return Variant::Nothing();
          return link->selection->GetViewControlItems(MemberObject(a, 0), MemberObject(a, 1));
        },
        1u << 2);
    t.Method<ClientObject>(
        "GetFolderItems",
        [link](ClientObject&, Args& a) {
          ArgCount(a, 0, 1, "GetFolderItems");
          if (!link->selection) return Variant::Nothing();
          return link->selection->GetFolderItems(MemberObject(a, 0));
        },
        0);
  });
}

}  // namespace qv::mail
