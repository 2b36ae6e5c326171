/*
 * Answers what the mail linking asks about parameters, system links and stores, and builds the
 * linking and filing on top of those answers.
 */
#include "addin/session/mail_linking_services.h"

#include "addin/links/system_links.h"
#include "addin/stores/cls_cdo.h"
#include "platform/automation/error.h"

namespace qv::session {

namespace {

constexpr const char* kMailExclusionsParameter = "E-Mail Message Class Exclusions";
constexpr const char* kMailUsersKey = "Users";

}  // namespace

std::string SessionMailLinkingParameters::MessageClassExclusions() {
  return parameters_.GetParameter(kMailExclusionsParameter, Variant(std::string()), true).Text();
}

std::string SessionMailLinkingParameters::UsersAlias() {
  // When no alias is loaded for the key, the key itself serves as the alias, so a missing entry
  // does not raise here.
  if (loaded_.SystemFolderAliases.Contains(kMailUsersKey)) return loaded_.SystemFolderAliases.Alias(kMailUsersKey);
  return kMailUsersKey;
}

bool SessionMailRecipientLinks::HasSystemLinks(const Variant& item, bool skipUsers) {
  return links::HasSystemLinks(aliases_, item, skipUsers);
}

bool SessionMailStores::WorksOnline() {
  const auto cdo = stores::CdoOf(objects_);
  // Without a CDO object the session counts as offline.
  return cdo && cdo->OnLine();
}

Variant SessionMailStores::CdoMessageOf(const Variant& item) {
  std::string storeId;
  return conversions_.OutlookItem2MAPIMessage(item, storeId);
}

// Declaration order in the struct decides construction: neighbours takes parameters, links, stores
// and queue, linking takes neighbours, and filing takes both, so moving a member there can hand
// out an object not yet constructed.
SessionMailLinking::SessionMailLinking(const Parts& p)
    : parameters(p.parameters, p.loaded),
      links(p.lookup, p.rebuild, p.aliases),
      stores(p.objects, p.classes, p.folders, p.folderSet, p.itemAliases, p.rights, p.conversions),
      neighbours{p.tracer, p.objects, p.state,      parameters,  links,        p.linking,
                 stores,   p.search,  p.identity, p.fields,    p.openItems,  p.values,
                 queue,    p.attachments, p.status, p.cancel,  p.translator, p.boxes},
      linking(neighbours, p.recipients, p.capture),
      filing(neighbours, linking) {}

}  // namespace qv::session
