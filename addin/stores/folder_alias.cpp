/*
 * Links folders, aliases and message classes. Folder properties are read as text through a
 * Redemption wrapper, and an empty text tells the caller to try its next source. Adding a folder
 * and naming a caption both ask the folder set for the alias first; only when it is unknown does
 * the one create a class and the other turn to its word rules.
 */
#include "addin/stores/folder_alias.h"

#include "addin/runtime/trace_execution.h"
#include "platform/automation/object.h"
#include "platform/automation/progid.h"
#include "platform/automation/try.h"
#include "platform/automation/vbruntime.h"

namespace qv::stores {

namespace {

constexpr const char* kAliasHelpersModule = "modQVL";

// A safe-item folder wrapper bound to the folder; Nothing when it cannot be
// made or bound.
Variant AliasFolderWrapper(const Variant& folder) {
  // `wrapper` is assigned only after the folder is bound, so a wrapper that was made but could not
  // be bound is not handed out.
  Variant wrapper = Variant::Nothing();
  Try([&] {
    Variant made(CreateObject("Redemption.MAPIFolder"));
    LetMember(made, "Item", folder);
    wrapper = made;
  });
  return wrapper;
}

std::string AliasWrapperText(const Variant& wrapper, std::int32_t tag) {
  std::string text;
  Try([&] { text = GetMember(wrapper, "Fields", {Variant::Long(tag)}).ToString(); });
  return text;
}

bool AliasLike(const std::string& text, const char* pattern) { return vb::Like(text, pattern); }

}  // namespace

std::string FolderPostingFormClass(const Variant& folder) {
  return AliasWrapperText(AliasFolderWrapper(folder), kPR_DEF_POST_MSGCLASS);
}

bool FolderHelpers::IsChildOfSystemRoot(const Variant& folder) {
  bool child = false;
  Try([&] {
    FolderClassPtr cls = folders_.GetFolderClassByFolder(folder);
    if (!cls) return;
    Variant parent = cls->ParentFolder();
    // A folder class may have no parent, and only a real object goes on to the comparison with the
    // root.
    if (!parent.IsObject() || parent.IsNothing()) return;
    child = conversions_.IsSameFolderOrItem(parent, root_.QuorvelFolder());
  });
  return child;
}

void FolderHelpers::AddToFolderCollection(const Variant& folder, const std::string& alias) {
  modQVL::TraceScope trace(tracer_, kAliasHelpersModule, "AddToFolderCollection");
  Variant outlookFolder = folder;
  if (TypeNameOf(folder) == "Folder") {
    outlookFolder = Variant::Nothing();
    Try([&] { outlookFolder = conversions_.MapiFolder2OutlookFolder(folder); });
  }
  FolderClassPtr existing;
  // A look-up that fails counts as "not found" and leads on to Add.
  Try([&] { existing = folders_.Find(alias); });
  if (existing) {
    Try([&] { existing->SetFolder(outlookFolder); });
    return;
  }
  FolderClassPtr cls;
  // Without a class there is nothing to fill in. The setters that follow have a Try each, so one
  // that fails does not keep the later ones from running.
  if (!Try([&] { cls = folders_.Add(alias); }) || !cls) return;
  Try([&] { cls->SetFolder(outlookFolder); });
  Try([&] { cls->SetFolderPath(conversions_.GetFolderPath(outlookFolder)); });
  Variant parent = Variant::Nothing();
  Try([&] { parent = GetMember(outlookFolder, "Parent"); });
  Try([&] { cls->SetParentFolder(parent); });
  // The alias look-up needs a real parent folder; without one, the new class keeps the parent
  // alias it started with.
  if (parent.HoldsObject()) {
    Try([&] { cls->SetParentFolderAlias(folders_.GetAliasByFolder(parent)); });
  }
  Try([&] { cls->SetEnabled(true); });
}

// The map raises on a missing key; here that becomes an empty alias, which GetFolderAliasByText
// passes on to its caller.
std::string FolderHelpers::AliasMapEntry(const std::string& key) {
  std::string alias;
  Try([&] { alias = aliasMap_.AliasOf(key); });
  return alias;
}

std::string FolderHelpers::GetFolderAliasByText(const std::string& text) {
  modQVL::TraceScope trace(tracer_, kAliasHelpersModule, "GetFolderAliasByText");
  FolderClassPtr registered;
  Try([&] { registered = folders_.Find(text); });
  // A registered class settles the answer: if its alias cannot be read, the result is empty and
  // the word rules are not tried.
  if (registered) {
    std::string alias;
    Try([&] { alias = registered->FolderAlias(); });
    return alias;
  }
  // The patterns are in lower case, so lowering the text once makes the rules ignore case.
  const std::string lower = vb::LCase(text);
  const auto has = [&](const char* pattern) { return AliasLike(lower, pattern); };
  // The order of the rules decides the result, and the two-word rules must come before the
  // one-word ones. "Key Contact Products" gives "Contact Products"; were "*contact*" tested first,
  // it would give "Contacts". Likewise "Account Contacts" gives the accounts alias, because
  // account is tested before contact.
  if (has("*account*") && has("*attrib*")) return values_.AccountsAlias + " Attributes";
  if (has("*contact*") && has("*attrib*")) return "Contact Attributes";
  if (has("*contact*") && has("*product*")) return "Contact Products";
  if (has("*account*") && has("*product*")) return "Account Products";
  if (has("*pportunity*") && has("*roduct*")) return "Opportunity Products";
  if (has("*account*")) return values_.AccountsAlias;
  if (has("*contact*")) return "Contacts";
  if (has("*opportunities*") || has("*opportunity*")) return "Opportunities";
  if (has("*journal*")) return "Journals";
  if (has("*task*")) return "Tasks";
  if (has("*user*")) return AliasMapEntry("Users");
  if (has("*member*")) {
    // "Members" is the answer only when the folder set has a folder under that alias; otherwise
    // the caption shares the alias of the users folder.
    Variant members = Variant::Nothing();
    Try([&] { members = folders_.GetFolderByAlias("Members"); });
    if (members.HoldsObject()) return "Members";
    return AliasMapEntry("Users");
  }
  if (has("*e-mail*") || has("*e mail*")) return AliasMapEntry("E-mail");
  if (has("*product*")) return "Products";
  if (has("*team*")) return "Teams";
  return lower;
}

std::string FolderHelpers::GetFolderMessageClass(const Variant& folder) {
  modQVL::TraceScope trace(tracer_, kAliasHelpersModule, "GetFolderMessageClass");
  // One wrapper serves both the first and the last source, so the folder is bound only once.
  Variant wrapper = AliasFolderWrapper(folder);
  std::string messageClass = AliasWrapperText(wrapper, kPR_DEF_POST_MSGCLASS);
  if (!messageClass.empty()) return messageClass;

  Try([&] {
    Variant resolved = conversions_.ResolveFolder(folder);
    Variant description = search_.FindMessageByKeyField(kKeyMessageClass, kFormsDescriptionClass, resolved, false, true);
    if (!description.IsObject() || description.IsNothing()) return;
    Variant field = GetMember(description, "Fields", {Variant::Long(kPR_FORMS_DESCRIPTION_CLASS)});
    // The field may arrive as an object with a Value or as the bare value, and both end up as
    // text.
    messageClass = (field.IsObject() ? GetMember(field, "Value") : field).ToString();
  });
  if (!messageClass.empty()) return messageClass;

  messageClass = AliasWrapperText(wrapper, kPR_CONTAINER_CLASS);
  // A folder of class "IPF.Contact" gives "IPM.Contact"; an empty text stays empty.
  return vb::Replace(messageClass, "IPF.", "IPM.");
}

}  // namespace qv::stores
