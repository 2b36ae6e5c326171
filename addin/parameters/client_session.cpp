/*
 * Holds the parts one session lends to its ClientObjects and answers their questions about it. The
 * one thing it owns is the SessionShare, which the ClientObjects hold too, so a member table
 * handed over here reaches instances made earlier.
 */
#include "addin/parameters/client_session.h"

#include "platform/automation/error.h"
#include "platform/automation/object.h"
#include "platform/automation/try.h"

namespace qv::client_object {

ClientSession::ClientSession(parameters::ParameterSession& parameters, parameters::LoadedParameters& loaded,
                             ExplorerList& explorerList, runtime::OpenItems& openItems,
                             parameters::PickListSources& pickLists, runtime::MessageBoxes& boxes)
    : parameters_(parameters), loaded_(loaded), explorerList_(explorerList), openItems_(openItems),
      pickLists_(pickLists), boxes_(boxes),
      share_(std::make_shared<SessionShare>(SessionShare{true, MemberTableBuilder().Build()})) {}

void ClientSession::UseMembers(std::shared_ptr<const MemberTables> members) {
  if (!members) Raise(err::InvalidCall, "ClientObject", "A session's ClientObjects need a member table");
  // The pointer inside the share changes, not the share; a new share would leave earlier
  // ClientObjects on the old table.
  share_->members = std::move(members);
}

bool ClientSession::ExplorerListExists() const {
  return ValueOr([this] { return explorerList_.Exists(); }, false);
}

Variant ClientSession::CdoSession() const { return client_object::CdoSession(Objects()); }

Variant CdoSession(const runtime::SessionObjects& objects) {
  if (!objects.CDO) return Variant::Nothing();
  return ValueOr([&] { return objects.CDO->Session(); }, Variant::Nothing());
}

}  // namespace qv::client_object
