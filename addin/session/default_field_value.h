#pragma once
// ClientObject.GetDefaultFieldValue as the activity wrappers ask it: the
// display value of an item (a contact's FullName, a company's CompanyName),
// with which a new appointment, task or journal entry made from it starts
// its subject.
#include <string>

#include "addin/folders/folder_model.h"
#include "addin/runtime/item_fields.h"
#include "platform/automation/variant.h"

namespace qv::session {

// The item's value of the field that names the items of the folder class of
// that alias (its DefaultField); empty for an empty alias or one without a
// class.
std::string DefaultFieldValueOf(folders::FolderModel& model, runtime::ItemFields& fields, const Variant& item,
                                const std::string& alias);

}  // namespace qv::session
