#pragma once
// The safe-item face of the message store: MAPIUtils, the safe item classes,
// SafeCurrentUser, MAPIFolder, MAPITable and RDOSession, under their ProgIDs
// ("Redemption.MAPIUtils", "Redemption.SafeMailItem", "Redemption.SafeContactItem",
// "Redemption.SafePostItem", "Redemption.SafeJournalItem", "Redemption.SafeTaskItem",
// "Redemption.SafeAppointmentItem", "Redemption.SafeMeetingItem",
// "Redemption.SafeDocumentItem", "Redemption.SafeCurrentUser",
// "Redemption.MAPIFolder", "Redemption.MAPITable", "Redemption.RDOSession",
// "Redemption.SafeInspector").
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/mapi/profile.h"

namespace qv::redemption {

// The profile new objects work on until their MAPIOBJECT is set.
using ProfileProvider = std::function<std::shared_ptr<mapi::Profile>()>;

// The version MAPIUtils reports.
constexpr const char* kVersion = "4.8.0.1184";

void RegisterProgIds(ProfileProvider profile);
void RegisterProgIds(std::shared_ptr<mapi::Profile> profile);
// Every ProgID registered above.
const std::vector<std::string>& ProgIds();

}  // namespace qv::redemption
