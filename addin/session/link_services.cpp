/*
 * Wires the session's link objects together in one initializer list. Members are constructed in
 * the order the struct declares them, whatever the order here, so each must stay declared after
 * those it is handed: keyFields after folders, linking after records and keyFields, primary after
 * linking.
 */
#include "addin/session/link_services.h"

#include "platform/automation/object.h"

namespace qv::session {

SessionLinks::SessionLinks(const LinkSessionParts& p)
    : folders(p.folderHelpers),
      entryIds(p.conversion),
      pump(p.tracer, p.objects, p.status),
      records({p.fields, p.identity, p.objects, p.events, p.tracer, entryIds}, p.sharedChanges),
      keyFields({folders, p.folderClasses, p.folderAliases, p.itemAliases, entryIds, p.fieldWriters, p.fields,
                 p.identity, p.boxes, p.tracer}),
      linking({records, keyFields, entryIds, p.openItems, pump, p.tracer}),
      itemLinking(linking, records),
      members(linking, records, p.state),
      primaryFolders(p.folderModel),
      primary({p.fields, p.store, records, p.lookup, linking, p.state, primaryFolders, p.search, p.prefix, p.tracer}),
      primaryMembers(primary) {}

}  // namespace qv::session
