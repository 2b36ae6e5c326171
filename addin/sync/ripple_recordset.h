#pragma once
// ClientObject.CreateRippleRecordSet: the empty change-row recordset that the
// field-change history keeps and the outside ripple engine reads (layout in
// addin/links/field_change_rows.h), offered to the forms' scripts.
#include <memory>

#include "addin/parameters/client_object_members.h"
#include "platform/ado/recordset.h"

namespace qv::sync {

// A new, empty, open recordset of the twelve change-row columns.
std::shared_ptr<ado::Recordset> CreateRippleRecordSet();

// Adds CreateRippleRecordSet to ClientObject (member family "sync.ripple").
void RegisterRippleMembers(client_object::MemberTableBuilder& members);

}  // namespace qv::sync
