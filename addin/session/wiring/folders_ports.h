#pragma once
// Ports of the roles the folders' parts need of subsystems built after
// them: the links' fields and items of the folder-definition messages, and
// the custom fields, form publishing and verification a required folder is
// set up with. Each passes its calls on once the connection phase has
// joined it.
#include <cstdint>
#include <memory>
#include <string>

#include "addin/folders/folder_definition_store.h"
#include "addin/folders/required_folder.h"
#include "addin/session/wiring/port.h"

namespace qv::session::wiring {

class DefinitionMessageFieldsPort final : public folders::DefinitionMessageFields {
 public:
  explicit DefinitionMessageFieldsPort(PortList& ports) : port(ports, "DefinitionMessageFields") {}
  Variant MAPIFieldValue(const Variant& message, const std::string& name) override { return port->MAPIFieldValue(message, name); }
  bool MAPIFieldExists(const Variant& message, const std::string& name) override { return port->MAPIFieldExists(message, name); }
  std::shared_ptr<void> HoldMessage(const Variant& message) override { return port->HoldMessage(message); }
  Variant MapiMessage2OutlookItem(const Variant& message) override { return port->MapiMessage2OutlookItem(message); }
  void WriteUserProperty(const Variant& item, const std::string& name, const Variant& value) override { port->WriteUserProperty(item, name, value); }
  Variant FormFieldValue(const Variant& item, const std::string& name) override { return port->FormFieldValue(item, name); }

  Port<folders::DefinitionMessageFields> port;
};

class RequiredFolderFormsPort final : public folders::RequiredFolderForms {
 public:
  explicit RequiredFolderFormsPort(PortList& ports) : port(ports, "RequiredFolderForms") {}
  void AddFieldToFolder(const Variant& folder, const std::string& name, std::int32_t type) override { port->AddFieldToFolder(folder, name, type); }
  void PublishFormToFolder(const Variant& templateItem) override { port->PublishFormToFolder(templateItem); }
  Variant ReconcileFolderFields(const Variant& folder) override { return port->ReconcileFolderFields(folder); }

  Port<folders::RequiredFolderForms> port;
};

}  // namespace qv::session::wiring
