#pragma once
// A unit of work (platform/mapi/unit_of_work.h) on the store behind a
// client object, for code that holds the object late-bound: writes to that
// store while it is open land together at its Commit or not at all.
#include <memory>

#include "platform/automation/variant.h"
#include "platform/mapi/profile.h"
#include "platform/mapi/unit_of_work.h"

namespace qv::outlook {

// Opens a unit on the store of a client folder (MAPIFolder) or item; null
// for anything else (Nothing, another kind of object), so a caller can go
// on without one.
std::unique_ptr<mapi::UnitOfWork> UnitOfWorkFor(const Variant& folderOrItem);

// While the result lives, store files attached through the client's
// NameSpace.AddStore are attached for the task at hand only
// (mapi::Profile::TemporaryAttachments): a program killed before it removes
// them again leaves them out of the profile. Null for anything but the
// client's Application.
std::unique_ptr<mapi::Profile::TemporaryAttachments> TemporaryAttachmentsFor(const Variant& application);

}  // namespace qv::outlook
