#pragma once
// What the session makes the links' parent and default field values with
// (ClientObject's ParentAndDefault and GetDefaultFieldValue): the
// association items' folder lookups and companies alias, the open
// wrappers, the associated-field text of the field copying, the field
// values and item field access. The field attributes call its
// ParentAndDefault; the activity wrappers ask its display values.
#include "addin/inspectors/associated_field_copying.h"
#include "addin/links/association_item_neighbours.h"
#include "addin/links/client_parent_default_fields.h"
#include "addin/links/field_values.h"
#include "addin/links/parent_default_fields.h"
#include "addin/runtime/execution_log.h"
#include "addin/runtime/item_fields.h"
#include "addin/runtime/message_boxes.h"
#include "addin/runtime/open_items.h"

namespace qv::session {

struct SessionParentDefaults {
  explicit SessionParentDefaults(const links::ParentDefaultNeighbours& neighbours)
      : fields(neighbours), members(fields) {}
  SessionParentDefaults(const SessionParentDefaults&) = delete;
  SessionParentDefaults& operator=(const SessionParentDefaults&) = delete;

  links::ParentDefaultFields fields;
  links::ClientParentDefaultFields members;
};

}  // namespace qv::session
