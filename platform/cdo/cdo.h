#pragma once
// The CDO 1.21 face of the message store, registered as "MAPI.Session".
#include <functional>
#include <memory>

#include "platform/mapi/profile.h"

namespace qv::cdo {

// CDO's own default-folder numbers (Session.GetDefaultFolder).
enum DefaultFolderType : int {
  CdoDefaultFolderCalendar = 0,
  CdoDefaultFolderInbox = 1,
  CdoDefaultFolderOutbox = 2,
  CdoDefaultFolderSentItems = 3,
  CdoDefaultFolderDeletedItems = 4,
  CdoDefaultFolderContacts = 5,
  CdoDefaultFolderJournal = 6,
  CdoDefaultFolderNotes = 7,
  CdoDefaultFolderTasks = 8,
};

// Object classes (the Class property).
enum ObjectClass : int {
  CdoSession = 0,
  CdoInfoStore = 1,
  CdoFolder = 2,
  CdoMsg = 3,
  CdoRecipient = 4,
  CdoAttachment = 5,
  CdoField = 6,
  CdoAddressList = 7,
  CdoAddressEntry = 8,
};

// Recipient types and attachment types.
enum : int { CdoTo = 1, CdoCc = 2, CdoBcc = 3 };
enum : int { CdoFileData = 1, CdoFileLink = 2, CdoOLE = 3, CdoEmbeddedMessage = 4 };
// Field classes beyond the VB variant types: a binary value.
constexpr int CdoBlob = 65;

// The profile a Session logs on to: asked at each Logon, so a test or the
// host may swap it. A provider giving nullptr makes Logon fail.
using ProfileProvider = std::function<std::shared_ptr<mapi::Profile>()>;

// Registers "MAPI.Session" in the process-wide ProgID registry, and the
// Exchange ACL component beside it ("MSExchange.ACLObject", "MSExchange.ACE",
// acl.h).
void RegisterProgIds(ProfileProvider profile);
void RegisterProgIds(std::shared_ptr<mapi::Profile> profile);

}  // namespace qv::cdo
