#pragma once
// The copying of a folder class's field lists (its associated and
// associating fields) between an item and its associated item, as the field
// copying of the item windows asks it (inspectors::AssociationFieldWriters).
#include "addin/inspectors/associated_field_copying.h"

namespace qv::links {

// Until the links' field-list copying is built: each call raises 91 with a
// text that says so, which the caller shows in its standard error
// ("ReturnDefaultFields - ...").
class AssociatedFieldWritersNotBuilt : public inspectors::AssociationFieldWriters {
 public:
  void WriteAssociatedFields(const Variant& folderClass, const Variant& associated, const Variant& item) override;
  void WriteAssociatingFields(const Variant& folderClass, const Variant& associated, const Variant& item,
                              bool writeIfEmpty, bool checkEntryId, bool overWrite) override;
};

}  // namespace qv::links
