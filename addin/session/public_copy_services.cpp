/*
 * Answers questions about settings, people and links by passing each on to the parameter session,
 * the store session or the linking parts. The yes/no settings have fallbacks, so an unreadable
 * parameter still gives an answer. The reads of the current user and the default calendar have
 * none here, so an error in them reaches the caller.
 */
#include "addin/session/public_copy_services.h"

#include "addin/mail/task_owner.h"
#include "addin/stores/cls_cdo.h"
#include "addin/stores/session_reads.h"
#include "platform/automation/object.h"
#include "platform/automation/try.h"

namespace qv::session {

namespace {

constexpr std::int32_t kCopyCalendarFolder = 9;

bool CopyParameterFlag(parameters::ParameterSession& parameters, const std::string& name, bool fallback) {
  // The fallback serves twice: as the default handed to the lookup, and as the result when the
  // lookup or the conversion to Boolean fails.
  return ValueOr([&] { return parameters.GetParameter(name, Variant(fallback)).ToBool(); }, fallback);
}

}  // namespace

bool SessionPublicCopySettings::CopyForUserOnly(const std::string& alias) {
  // The alias goes inside the braces: "Tasks" reads "Copy {Tasks} to Public Folder for User Only".
  return CopyParameterFlag(parameters_, "Copy {" + alias + "} to Public Folder for User Only", false);
}

bool SessionPublicCopySettings::LinkRecipients(const std::string& alias) {
  // An alias other than "Appointments", compared with exact case, reads "Link Tasks".
  return CopyParameterFlag(parameters_, alias == "Appointments" ? "Link Appointments" : "Link Tasks", true);
}

std::string SessionPublicCopySettings::UsersAlias() {
  if (loaded_.SystemFolderAliases.Contains("Users")) return loaded_.SystemFolderAliases.Alias("Users");
  return "Users";
}

std::string SessionPublicCopySettings::StoreLocation() { return runtime::RequireGeneral(objects_).SetupAs(); }

std::string SessionPublicCopySettings::FieldPrefix() { return prefix_.Prefix(); }

std::string SessionPublicCopyPeople::CurrentUserName() {
  return GetMember(GetMember(stores::MAPIUtils(objects_), "CurrentUser"), "Name").ToString();
}

std::string SessionPublicCopyPeople::CurrentUserAddress() {
  return GetMember(GetMember(stores::MAPIUtils(objects_), "CurrentUser"), "Address").ToString();
}

std::string SessionPublicCopyPeople::SentRepresentingName(const Variant& safeItem) {
  return mail::GetSentRepresentingName(objects_, safeItem);
}

std::string SessionPublicCopyPeople::TaskOwner(const Variant& safeItem) {
  return mail::GetTaskOwner(objects_, safeItem);
}

std::string SessionPublicCopyPeople::DefaultCalendarId() {
  return GetMember(CallMember(stores::NameSpaceOf(objects_), "GetDefaultFolder", {Variant::Long(kCopyCalendarFolder)}),
                   "EntryID")
      .ToString();
}

void SessionPublicCopyLinks::Link(const Variant& item, const Variant& found) {
  linking_.AddLink(item, found);
  linking_.AddPrimaryLinks(item, found);
  users_.LinkUsers(item, true);
}

std::string SessionPublicCopyLinks::FieldText(const Variant& item, const std::string& name) {
  const Variant value = fields_.FormFieldValue(item, name);
  // Empty, Null and Missing are caught before the conversion and look the same as blank text to
  // the caller.
  return value.IsEmpty() || value.IsNull() || value.IsMissing() ? std::string() : value.ToString();
}

}  // namespace qv::session
