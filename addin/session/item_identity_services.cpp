/*
 * Gets a folder's MAPI form from the model's directory; the session argument starts as Nothing and
 * is dropped afterwards.
 */
#include "addin/session/item_identity_services.h"

namespace qv::session {

Variant SessionConversionFolders::OutlookFolder2MapiFolder(const Variant& folder) {
  Variant session = Variant::Nothing();
  return model_.Directory().OutlookFolder2MapiFolder(folder, session);
}

}  // namespace qv::session
