#pragma once
// The session's answers to what the common item-event handlers (opening an
// item, a changed property) ask of the folder model, the store tests, the
// parameters as loaded, the command dispatcher's button wrapper and the form
// controls. The item wrappers' wiring makes the handlers with these and the
// links' ItemEventLinks.
#include <string>

#include "addin/controls/view_controls.h"
#include "addin/folders/folder_model.h"
#include "addin/inspectors/folder_classes_by_alias.h"
#include "addin/inspectors/item_linking.h"
#include "addin/inspectors/item_user_fields.h"
#include "addin/links/item_event_links.h"
#include "addin/runtime/field_prefix.h"
#include "addin/runtime/item_fields.h"
#include "addin/runtime/item_identity.h"
#include "addin/runtime/item_lookup.h"
#include "addin/runtime/message_boxes.h"
#include "addin/folders/folder_rights.h"
#include "addin/inspectors/common_open_handler.h"
#include "addin/inspectors/property_change_handler.h"
#include "addin/parameters/client_session.h"
#include "addin/parameters/parameter_loader.h"
#include "addin/runtime/execution_log.h"
#include "addin/runtime/session_objects.h"
#include "addin/stores/store_classification.h"
#include "addin/stores/store_neighbours.h"

namespace qv::session {

// The folder model, the rights and the store tests.
class SessionItemEventFolders : public inspectors::OpenFolderModel,
                                public inspectors::OpenStoreTests,
                                public inspectors::PropertyChangeFolders {
 public:
  SessionItemEventFolders(folders::FolderModel& model, folders::FolderRights& rights,
                          stores::StoreClassification& classes)
      : model_(model), rights_(rights), classes_(classes) {}
  bool MessageCanCreate(const Variant& folder) override { return rights_.MessageCanCreate(folder); }
  bool IsPublicStore(const Variant& object) override { return classes_.IsPublicStore(object); }
  bool IsPSTstore(const Variant& object) override { return classes_.IsPSTstore(object); }
  Variant FolderClassByItem(const Variant& item) override;
  Variant FolderByAlias(const std::string& alias) override { return model_.Directory().GetFolderByAlias(alias); }
  std::string TopLevelAlias(const Variant& item) override { return model_.ByFolder().GetTopLevelAlias(item); }

 private:
  folders::FolderModel& model_;
  folders::FolderRights& rights_;
  stores::StoreClassification& classes_;
};

// The parameters as loaded, the company folder alias, the address book and
// the plain message pump.
class SessionItemEventSettings : public inspectors::OpenSettings, public inspectors::PropertyChangeSettings {
 public:
  SessionItemEventSettings(const parameters::LoadedParameters& loaded, client_object::ClientSession& client,
                           folders::FolderModel& model, stores::AddressBookAccess& addresses,
                           modQVL::ExecutionLog& tracer)
      : loaded_(loaded), client_(client), model_(model), addresses_(addresses), tracer_(tracer) {}
  bool UsingCDOItemWrite() override { return loaded_.CDOItemWrite; }
  // Raises 5 for a standard name the loaded map does not hold.
  std::string SystemFolderAlias(const std::string& standardName) override;
  // ClientObject.GetParameter (default False); False while it cannot be read.
  bool LoadRegardingByType() override;
  // "Regarding PickList" as loaded; "Regarding" before the first load.
  std::string RegardingPickList() override;
  std::string CompanyFolderAlias() override;
  Variant ResolveRecipient(const std::string& address) override { return addresses_.ResolveRecipient(address, true); }
  void PumpMessages() override;

 private:
  const parameters::LoadedParameters& loaded_;
  client_object::ClientSession& client_;
  folders::FolderModel& model_;
  stores::AddressBookAccess& addresses_;
  modQVL::ExecutionLog& tracer_;
};

// The form controls and pick lists, as far as the control binding (a later
// subsystem) needs to be there for the handlers: the controls of a type on
// the item window's form pages and the control wrapper with a Tag among the
// wrapper's Controls, as the control lookups find them (addin/controls), and
// ClientObject's pick lists. A view control is pointed at the item's links by
// the view controls (controls::ViewControls::LoadViewControl, no alias).
class SessionItemEventControls : public inspectors::PropertyChangeControls {
 public:
  SessionItemEventControls(client_object::ClientSession& client, controls::ViewControls& views)
      : client_(client), views_(views) {}
  Variant ControlsByType(const Variant& item, const std::string& type, int max) override;
  Variant ControlClassByTag(const Variant& controls, const std::string& tag) override;
  void LoadViewControl(const Variant& item, const Variant& control) override {
    std::string alias;
    views_.LoadViewControl(item, control, alias);
  }
  bool PickListExists(const std::string& name) override;
  void LoadPickList(const Variant& control, const std::string& name) override;

 private:
  client_object::ClientSession& client_;
  controls::ViewControls& views_;
};

// What the common item-event handlers are made with, as the session builds
// it once: the answers above, the links' part and user-property access, and
// the open handler itself. The property-change handler is made with the
// field-change recording the item wrappers' wiring gives
// (ChangeNeighbours).
struct ItemHandlerServices {
  ItemHandlerServices(folders::FolderModel& model, folders::FolderRights& rights, stores::StoreClassification& classes,
                      const parameters::LoadedParameters& loaded, client_object::ClientSession& client,
                      stores::AddressBookAccess& addresses, runtime::ItemIdentity& identity,
                      inspectors::AssociationFieldWriters& fieldWriters, links::LinkRecords& linkRecords,
                      links::ContactLinking& linking, inspectors::FolderClassesByAlias& classesByAlias,
                      inspectors::ItemLinking& linkingRole, runtime::ItemLookup& itemLookup,
                      runtime::SessionObjects& sessionObjects, runtime::ItemFields& itemFields,
                      runtime::FieldPrefix& fieldPrefix, runtime::MessageBoxes& messageBoxes,
                      modQVL::ExecutionLog& log, links::UsersLinker& users, controls::ViewControls& views,
                      inspectors::FieldAttributes& attributes, links::ItemLinkRepair& repair,
                      inspectors::ItemButtonWrappers& buttonWrappers)
      : folders(model, rights, classes),
        settings(loaded, client, model, addresses, log),
        controls(client, views),
        links(identity, linkRecords, linking, fieldWriters, users, attributes, repair),
        fields(itemFields, log),
        buttons(buttonWrappers),
        folderClasses(classesByAlias),
        itemLinking(linkingRole),
        lookup(itemLookup),
        prefix(fieldPrefix),
        objects(sessionObjects),
        boxes(messageBoxes),
        tracer(log),
        open({folderClasses, folders, folders, links, itemLinking, settings, buttons, fields, prefix, objects, boxes,
              tracer}) {}
  ItemHandlerServices(const ItemHandlerServices&) = delete;
  ItemHandlerServices& operator=(const ItemHandlerServices&) = delete;

  inspectors::PropertyChangeNeighbours ChangeNeighbours(inspectors::PropertyChangeLog& changes,
                                                        runtime::FolderAliases& aliases) {
    return {changes, folderClasses, folders, aliases, links, itemLinking, lookup, controls, settings, fields, prefix,
            boxes, tracer};
  }

  SessionItemEventFolders folders;
  SessionItemEventSettings settings;
  SessionItemEventControls controls;
  links::ItemEventLinks links;
  inspectors::ItemUserFieldAccess fields;
  // The commands' button wrappers (clsCommandBarButton).
  inspectors::ItemButtonWrappers& buttons;
  // The roles the handlers share with every other part.
  inspectors::FolderClassesByAlias& folderClasses;
  inspectors::ItemLinking& itemLinking;
  runtime::ItemLookup& lookup;
  runtime::FieldPrefix& prefix;
  runtime::SessionObjects& objects;
  runtime::MessageBoxes& boxes;
  modQVL::ExecutionLog& tracer;
  // The wrappers' shared Open step.
  inspectors::CommonOpenHandler open;
};

}  // namespace qv::session
