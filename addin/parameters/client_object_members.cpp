/*
 * Collects members from named families and builds the two tables a session's ClientObjects answer
 * with. The builder merely stores the families; Build runs their functions, merges the results,
 * puts the live table in interface order and derives the ended table from it. Names are matched in
 * lower case throughout the merge, so each member keeps the after-session rule of the family that
 * defined it last.
 */
#include "addin/parameters/client_object_members.h"

#include <algorithm>
#include <array>
#include <map>
#include <utility>

#include "addin/parameters/client_object.h"
#include "addin/runtime/not_built.h"
#include "platform/automation/error.h"

namespace qv::client_object {

namespace {

// The position of a name here is its position in the built table, and its spelling replaces that
// of the family. The array size must follow the list: too many names do not compile, and too few
// leave empty names at the end.
constexpr std::array<std::string_view, 142> kInterfaceOrder = {
    "AddFolderClass", "AddPrimaryLinks", "GetDefaultFolder", "GetFolderAliasByItem", "GetLinkItemByIndex",
    "GetParentFolderAlias", "GetParentFolderByFolder", "MapiMessage2OutlookItem", "LinkUsers",
    "QuorvelFolder", "GetUserObjectByName", "CreateNewItem", "FillPickListFromFolder", "FillPickList",
    "CreateAssociationItem", "FindContactByProperty", "FindContactByEMailAddress", "GetFolderByAlias",
    "GetFolderByMessage", "GetFolderClassByAlias", "CreateCompanyFromContact", "GetPrimaryKeys",
    "PickListExistsByName", "RestoreFolderDefaults", "GetFolderPathByAlias", "GetFolderPathByItem",
    "GetFolderClassByItem", "WriteQuorvelLinks", "GetCurrentUser", "WriteCustomFields", "ReadCustomFields",
    "GetAssociationItem", "GetFieldValueFromItem", "LinkRecipients", "GetAliasByFolder",
    "WriteAssociatedFields", "WriteAssociatingFields", "WriteCommonContactFields", "SetFieldAttributes",
    "GetParameter", "GetMAPIMessageFromItem", "GetPickListItemByCode", "GetControlByName",
    "GetControlsByType", "GetControlsClassByType", "GetCustomActionByTag", "FolderEnableOfflineUse",
    "Keyboard", "FindMessageByKeyField", "UsingCDOFieldChanges", "UsingCDOItemWrite", "GetQuorvelLinks",
    "GetItemLinks", "GetFieldAttributes", "LinkExistsByID", "CompareKeys", "GetDelimiterValues",
    "GetPrimaryContactsFromItem", "SyncPublicCopy", "ParentAndDefault", "GetCommandBarByName",
    "GetFolderClassByFolder", "GetInfoStoreFromID", "GetExchangeServer", "QuorvelBarShortCut",
    "SetupQuorvelBar", "FormInDesignMode", "GetControlByTag", "GetFolders", "WriteFolderHiddenMessage",
    "OutlookFolder2MapiFolder", "AddFieldToFolder", "FolderPropertyPage", "GetViewControlItems", "Session",
    "GetSearchKey", "GetChangeKey", "OutlookItem2MAPIMessage", "GetItemDefaultType", "GetItemFromID",
    "GetItemFromSearchKey", "GetFolderClassProperty", "RippleFields", "GetItemAssociations",
    "FindRelatedItems", "GetItemDefaultMessageClass", "NewFolderClass", "ExtractDelimited", "ExecuteScript",
    "GetFolderItems", "SortDelimitedString", "JoinArray", "SplitString", "IsLike", "CreateUserAssociation",
    "DeleteItems", "GetTopLevelAlias", "GetDefaultFieldValue", "CreateRippleRecordSet", "GetItemFromLinks",
    "Permissions", "MessageCanModify", "MessageCanCreate", "MessageCanDelete", "IsRunning", "IsPublicStore",
    "SetupDefaultViews", "ResetFolderClass", "GetFolderClassDefaults", "WriteFoldersMessage",
    "NewFolderAlias", "Shell", "ImportMDB", "FolderFieldsToRS", "ItemDataToRSData",
    "CreateFieldDefinitionFiles", "RepairLinks", "GetItemHistory", "SafeItem", "WriteFolderDefaults",
    "ReadFolderDefaults", "TranslateText", "StripAttachments", "Language", "AllPublicFoldersPath",
    "PublicFoldersPath", "FavoritesFoldersPath", "GetFieldValue", "WriteFieldValue", "WriteQVUsers",
    "RemoveMessageForm", "AddCachedItem", "ClearCachedItems", "LinkMailItems", "AddScriptGlobals",
    "GetScriptGlobals", "RenameLanguageFolders", "AddLink", "RequiredFolder", "RemoveDuplicates",
    "RestoreViewsFromXML", "SaveViews2XML",
};

// A member of a session that has ended: the same name, kind and by-reference
// parameters, every accessor raising 91.
Member EndedMember(const Member& m) {
  Member ended;
  ended.name = m.name;
  ended.byRef = m.byRef;
  ended.isMethod = m.isMethod;
  // The lambdas capture their own copy of the name, because they are called long after the
  // reference m has gone.
  const std::string name = m.name;
  ended.get = [name](Object&, Args&) -> Variant { RaiseSessionEnded(name); };
  // A let or set accessor is added just where the live member has one, so a read-only member stays
  // read-only after the session.
  if (m.let) ended.let = [name](Object&, Args&, const Variant&) { RaiseSessionEnded(name); };
  if (m.set) ended.set = [name](Object&, Args&, const Variant&) { RaiseSessionEnded(name); };
  return ended;
}

}  // namespace

std::span<const std::string_view> InterfaceOrder() { return kInterfaceOrder; }

// These two families come first, so a family added later under another name can redefine one of
// their members.
MemberTableBuilder::MemberTableBuilder() {
  Add(kSmallServicesFamily, AddSmallServices);
  Add(kSessionFreeServicesFamily, AddSessionFreeServices, AfterSession::Answers);
}

// A replaced family keeps its position in the list. That matters because Build goes through the
// families in order and a later one decides for a member both define.
MemberTableBuilder& MemberTableBuilder::Add(const std::string& family, MemberFamily addMembers, AfterSession after) {
  auto it = std::find_if(families_.begin(), families_.end(), [&](const Family& f) { return f.name == family; });
  if (it != families_.end()) {
    it->add = std::move(addMembers);
    it->after = after;
  } else {
    families_.push_back({family, std::move(addMembers), after});
  }
  return *this;
}

// A name that was not added leaves the list unchanged.
void MemberTableBuilder::Remove(const std::string& family) {
  std::erase_if(families_, [&](const Family& f) { return f.name == family; });
}

std::vector<std::string> MemberTableBuilder::Families() const {
  std::vector<std::string> names;
  for (const Family& f : families_) names.push_back(f.name);
  return names;
}

std::shared_ptr<const MemberTables> MemberTableBuilder::Build() const {
  MemberTable all;
  // What each member does after the session, by its lower-case name: that
  // of the family that defined it last.
  std::map<std::string, AfterSession> after;
  for (const Family& f : families_) {
    // Calling an empty std::function would throw, so a family without one simply brings no
    // members.
    if (!f.add) continue;
    // Each family fills a table of its own first, which shows exactly which names it brought and
    // lets the rule below be recorded for them.
    MemberTable brought;
    f.add(brought);
    for (const std::string& name : brought.Names()) {
      all.Add(*brought.Find(name));
      after[LowerAscii(name)] = f.after;
    }
  }
  auto tables = std::make_shared<MemberTables>();
  // Interface names that no family brought are skipped, so the live table can be shorter than the
  // interface.
  for (std::string_view name : InterfaceOrder()) {
    if (const Member* m = all.Find(name)) {
      Member copy = *m;
      copy.name = std::string(name);
      tables->live.Add(std::move(copy));
    }
  }
  for (const std::string& name : all.Names()) {
    // Adds what the interface does not list, behind the ordered members; the Find keeps those
    // already placed from being added again.
    if (!tables->live.Find(name)) tables->live.Add(*all.Find(name));
  }
  for (const std::string& name : tables->live.Names()) {
    const Member& m = *tables->live.Find(name);
    // Every name in the live table came through the merge, so the lookup finds a recorded rule;
    // the lower-case key bridges a spelling changed above. With Answers, as for IsRunning, the
    // live member itself is used again, otherwise its raising twin. Both tables so hold the same
    // names in the same order.
    tables->ended.Add(after[LowerAscii(name)] == AfterSession::Answers ? m : EndedMember(m));
  }
  return tables;
}

void AddNotBuiltMember(MemberTable& t, const std::string& name, const std::string& what) {
  // The text is put together once at registration and copied into the lambda, so it does not
  // depend on the caller's strings later.
  const std::string missing = std::string(kClientObjectModule) + "." + name + " (" + what + ")";
  t.Method<ClientObject>(name, [missing](ClientObject&, Args&) -> Variant { runtime::NotBuiltYet(missing); });
}

void RaiseSessionEnded(std::string_view member) {
  std::string source = kClientObjectModule;
  // For the member "Shell" the source reads "ClientObject.Shell"; a call without a name, as from
  // Context(), leaves it at "ClientObject".
  if (!member.empty()) source += "." + std::string(member);
  Raise(err::ObjectNotSet, source, "The Quorvel session of this ClientObject has ended");
}

}  // namespace qv::client_object
