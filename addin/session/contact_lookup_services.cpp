/*
 * Builds the contact lookup with the services around it, and answers its questions on address
 * caching, folder sorting and the online state from the session.
 */
#include "addin/session/contact_lookup_services.h"

#include "addin/stores/cls_cdo.h"
#include "platform/automation/object.h"

namespace qv::session {

bool SessionAddressCacheSources::CacheContactAddresses() {
  return loaded_.Flag("Cache Contact E-Mail Addresses");
}

void SessionContactLookupStores::SortFolderBy(const Variant& folder, const std::vector<std::string>& fields) {
  // The sorting takes one Variant array, so each field name is wrapped first, in the order given.
  std::vector<Variant> names(fields.begin(), fields.end());
  sorting_.SortFolderBy(folder, Variant::MakeArray(std::move(names)));
}

bool SessionContactLookupStores::WorksOnline() {
  const auto cdo = stores::CdoOf(objects_);
  return cdo && cdo->OnLine();
}

// The list leaves out cache, which its initialiser in the class makes from addressCache. It is
// declared before lookup, and has to stay so, because lookup is given it here.
SessionContactLookup::SessionContactLookup(const ContactLookupSessionParts& p)
    : cacheSources(p.loaded),
      addressCache(cacheSources, p.lookup, p.identity, p.folderAliases, p.shared),
      user(p.userAddress),
      sortCancel(p.statusModule),
      sorting(p.tracer, p.objects, p.folders, p.folderValues, p.status, sortCancel, p.translator, p.boxes),
      stores(p.objects, sorting, p.classes),
      lookup({p.folders, p.conversions, stores, p.values, p.addresses, p.keyFields, cache, user, p.identity, p.objects,
              p.boxes, p.tracer}) {}

}  // namespace qv::session
