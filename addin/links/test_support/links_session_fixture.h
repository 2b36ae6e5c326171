#pragma once
// A session wired as the start-up wires it, for the links' tests: the store
// builder's profile with a mail-client session on it, clsCDO logged on (so
// the program-wide MAPIUtils exists), and the services of the store session,
// the add-in shell, the inspectors and the links given to item field access
// and ClientObject, each in a fresh instance for the test (the parameter
// store, language and loaded values are the parameters' test parts).
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "addin/inspectors/associated_field_copying.h"
#include "addin/inspectors/association_neighbours.h"
#include "addin/inspectors/open_wrappers.h"
#include "addin/links/contact_linking.h"
#include "addin/links/item_lookup.h"
#include "addin/links/key_fields.h"
#include "addin/links/link_records.h"
#include "addin/links/item_identity.h"
#include "addin/links/key_field_search.h"
#include "addin/links/test_support/key_search_support.h"
#include "addin/parameters/client_object.h"
#include "addin/parameters/client_session.h"
#include "addin/parameters/test_support/parameter_test_support.h"
#include "addin/runtime/event_log.h"
#include "addin/runtime/execution_log.h"
#include "addin/runtime/item_fields.h"
#include "addin/runtime/session_objects.h"
#include "addin/runtime/test_support/runtime_test_support.h"
#include "addin/shell/shell_services.h"
#include "addin/shell/shell_session.h"
#include "addin/stores/cls_cdo.h"
#include "addin/stores/folder_conversion.h"
#include "addin/stores/store_classification.h"
#include "addin/stores/store_services.h"
#include "addin/stores/test_support/fake_folder_set.h"
#include "addin/stores/test_support/store_session_fixture.h"
#include "addin/stores/value_cache.h"
#include "platform/automation/progid.h"
#include "platform/cdo/cdo.h"
#include "platform/mapi/test_support/store_builder.h"
#include "platform/outlook/application.h"
#include "platform/outlook/constants.h"
#include "platform/outlook/item.h"
#include "platform/outlook/session.h"
#include "platform/redemption/redemption.h"
#include "testing/test_environment.h"

namespace qv::links::test {

class LinksSessionTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  outlook::ItemPtr NewItem(std::int32_t type) { return client->App()->CreateItem(type); }
  outlook::ItemPtr SavedContact(const std::string& fullName);
  Variant CdoMessage(const std::string& entryId);
  // Hands the session ClientObject's table: the links' families that need
  // no part of the session (RegisterClientObjectMembers) and those of the
  // given objects, as the add-in's session does. Instances made before
  // answer with it too.
  template <class... Families>
  void HandMembers(const Families&... families) {
    client_object::MemberTableBuilder members;
    RegisterClientObjectMembers(members);
    (families.RegisterMembers(members), ...);
    clientSession.UseMembers(members.Build());
  }

  testing::TestEnvironment env;
  modQVL::ExecutionLog tracer;
  // The session's objects, values and box, and item field access with the
  // neighbours the session gives it.
  parameters::test::SessionParts parts;
  runtime::SessionObjects& objects = parts.objects;
  stores::StoreServices storeServices{objects};
  IdentityServices identity{tracer, objects};
  inspectors::InspectorSession inspectorSession;
  inspectors::OpenItemLookup openItems{inspectorSession, identity};
  shell::ShellSession shell;
  shell::ShellFieldPrefix prefix{shell};
  runtime::ItemFields fields{storeServices, identity, openItems, prefix, parts.boxes, tracer};
  shell::ShellExplorerList explorerList{shell};
  client_object::ClientSession clientSession{parts.parameters, parts.loaded, explorerList,
                                             openItems,        parts.pickLists, parts.boxes};

  // The store session with the links' key-field search and an address
  // book that resolves through the program-wide MAPIUtils (a folder set of
  // the test's own, empty).
  stores::SessionValueCache storeCache;
  stores::test::FakeStoreNeighbours addresses{objects};
  KeyFieldSearch keyFields{keySearchNeighbours, storeCache, parts.boxes, tracer};
  stores::test::FakeFolderSet folderSet;
  stores::StoreContext storeContext{tracer,    objects,  parts.boxes, parts.loaded, storeCache,
                                    addresses, identity, keyFields,   folderSet};
  stores::StoreClassification storeClasses{storeContext};
  // What the key-field search asks of the session (made after the store
  // session it converts through).
  stores::FolderConversion keySearchConversion{storeContext, storeClasses};
  KeySearchShellFake keySearchShell;
  TunableKeySearchNeighbours keySearchNeighbours{objects,         storeClasses,   keySearchConversion, fields,
                                                 parts.language, keySearchShell, tracer};
  std::shared_ptr<clsCDO> cdo;

  mapi::testing::StoreFixture store;
  // Stores a fixture above lays for the next SetUp, which takes them instead
  // of a copy of the builder's stores (every SetUp starts from fresh ones).
  std::optional<mapi::testing::StoreFixture> laidStores;
  outlook::SessionPtr client;
  std::shared_ptr<ClientObject> global;
};

// The folder model as the key fields ask it: aliases of the client's folders
// by EntryID and default forms by EntryID, as the test sets them; classes by
// alias.
class KeyFieldFoldersFake : public KeyFieldFolders,
                            public inspectors::FolderClassesByAlias,
                            public runtime::FolderAliases,
                            public runtime::ItemFolderAliases {
 public:
  std::map<std::string, std::string> aliasByFolderId;
  std::map<std::string, std::string> formByFolderId;
  std::map<std::string, Variant> classByAlias;
  std::string GetFolderAliasByItem(const Variant& item) override;
  std::string GetAliasByFolder(const Variant& folder) override;
  Variant FolderClassByAlias(const std::string& alias, const std::string& second) override;
  std::string GetFolderMessageClass(const Variant& folder) override;
};

// The store session's SafeEntryID.
class ConversionEntryIds : public EntryIds {
 public:
  explicit ConversionEntryIds(stores::FolderConversion& conversion) : conversion_(conversion) {}
  std::string SafeEntryID(const Variant& object) override { return conversion_.SafeEntryID(object); }

 private:
  stores::FolderConversion& conversion_;
};

// The message pump, counted; `during` runs on each pump.
class CountedPump : public inspectors::MessagePump {
 public:
  int pumps = 0;
  std::function<void()> during;
  void DoEvents(const Variant&) override {
    ++pumps;
    if (during) during();
  }
};

// The field-list copying, noted as asked.
class NotedFieldWriters : public inspectors::AssociationFieldWriters {
 public:
  std::vector<std::string> calls;
  void WriteAssociatedFields(const Variant&, const Variant&, const Variant&) override;
  void WriteAssociatingFields(const Variant& folderClass, const Variant& associated, const Variant& item,
                              bool writeIfEmpty, bool checkEntryId, bool overWrite) override;
  void GiveAssociatingFields(const Variant&, const Variant&, const Variant&, bool, bool) override {
    calls.push_back("giving");
  }
};

// The links' records, key fields and contact linking over the session above,
// with the root folder (clsGeneral's QuorvelFolder) the client's default
// Contacts folder, and fakes of the folder model, the pump and the copying.
class LinkPartsTest : public LinksSessionTest {
 protected:
  void SetUp() override;
  void TearDown() override;
  static Variant Of(const outlook::ItemPtr& item) { return Variant(ObjectPtr(item)); }
  Variant DefaultFolder(std::int32_t number);
  outlook::ItemPtr SavedTask(const std::string& subject);
  std::string Text(const Variant& item, const std::string& field) {
    return fields.FormFieldValue(item, field, false).Text();
  }
  std::int32_t OutlookLinks(const Variant& item);

  std::shared_ptr<runtime::test::FakeGeneral> general;
  runtime::EventLog events;
  stores::FolderConversion conversion{storeContext, storeClasses};
  ConversionEntryIds entryIds{conversion};
  KeyFieldFoldersFake keyFolders;
  CountedPump pump;
  NotedFieldWriters writers;
  LinkRecords records{{fields, identity, objects, events, tracer, entryIds}};
  ItemLookupService lookup{tracer, objects};
  KeyFields keys{
      {keyFolders, keyFolders, keyFolders, keyFolders, entryIds, writers, fields, identity, parts.boxes, tracer}};
  ContactLinking linking{{records, keys, entryIds, openItems, pump, tracer}};
};

}  // namespace qv::links::test
