#pragma once
// The folder classes' field attributes as the session makes them, once: the
// folder model's classes and the active explorer's alias, the one method
// an attribute may name (the links' ParentAndDefault), the field-change
// recording of the item wrappers, and ClientObject's SetFieldAttributes and
// GetFieldAttributes while the session lives. The property-change and write
// handlers and the association items apply them.
#include <optional>
#include <string>
#include <vector>

#include "addin/folders/folder_model.h"
#include "addin/inspectors/field_change_recording.h"
#include "addin/inspectors/property_change_handler.h"
#include "addin/links/client_field_attributes.h"
#include "addin/links/field_attributes.h"
#include "addin/runtime/event_log.h"
#include "addin/runtime/execution_log.h"
#include "addin/runtime/item_fields.h"
#include "addin/runtime/message_boxes.h"
#include "addin/runtime/session_objects.h"

namespace qv::session {

// A folder class's FieldAttributes (clsFolder.FieldAttributes) by alias, by
// item, and the alias of the active explorer's folder.
class SessionFieldAttributeFolders : public links::FieldAttributeFolders {
 public:
  explicit SessionFieldAttributeFolders(folders::FolderModel& model) : model_(model) {}
  std::optional<std::vector<std::string>> AttributesOfAlias(const std::string& alias) override;
  std::optional<std::vector<std::string>> AttributesOfItem(const Variant& item) override;
  std::string ActiveFolderAlias() override;

 private:
  folders::FolderModel& model_;
};

struct SessionFieldAttributes {
  // `recorder` and `methods` (the links' ParentAndDefault) may be made after
  // this: they are only reached once items change.
  SessionFieldAttributes(folders::FolderModel& model, links::FieldAttributeMethods& methods,
                         inspectors::FieldChangeRecorder& recorder, runtime::ItemFields& fields,
                         runtime::EventLog& events, runtime::MessageBoxes& boxes, modQVL::ExecutionLog& tracer)
      : folders(model),
        changes(recorder),
        attributes({folders, methods, changes, fields, events, boxes, tracer}),
        members(attributes) {}
  SessionFieldAttributes(const SessionFieldAttributes&) = delete;
  SessionFieldAttributes& operator=(const SessionFieldAttributes&) = delete;

  SessionFieldAttributeFolders folders;
  inspectors::RecordedPropertyChanges changes;
  links::FolderFieldAttributes attributes;
  links::ClientFieldAttributes members;
};

}  // namespace qv::session
