/*
 * Narrows a late-bound value to the client object behind it, then opens a scope on that object's
 * store or profile, with null when nothing fits.
 */
#include "platform/outlook/unit_of_work.h"

#include "platform/mapi/folder.h"
#include "platform/mapi/message.h"
#include "platform/outlook/application.h"
#include "platform/outlook/folder.h"
#include "platform/outlook/session.h"
#include "platform/outlook/item.h"

namespace qv::outlook {

std::unique_ptr<mapi::UnitOfWork> UnitOfWorkFor(const Variant& folderOrItem) {
  if (auto folder = AsFolder(folderOrItem); folder && folder->Folder()) {
    return std::make_unique<mapi::UnitOfWork>(folder->Folder()->GetStore());
  }
  // A folder object whose Folder() is null also gets here, rather than ending the search.
  if (auto item = AsItem(folderOrItem); item && item->Message()) {
    return std::make_unique<mapi::UnitOfWork>(item->Message()->GetStore());
  }
  return nullptr;
}

std::unique_ptr<mapi::Profile::TemporaryAttachments> TemporaryAttachmentsFor(const Variant& application) {
  // Keeps AsObject below to values that hold an actual object.
  if (!application.IsObject() || application.IsNothing()) return nullptr;
  auto app = std::dynamic_pointer_cast<Application>(application.AsObject());
  if (!app) return nullptr;
  return std::make_unique<mapi::Profile::TemporaryAttachments>(app->S().Profile());
}

}  // namespace qv::outlook
