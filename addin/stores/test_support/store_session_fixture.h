#pragma once
// A store session for the stores' tests and those above: the store
// builder's profile with a mail-client session on it, the CDO and
// Redemption faces registered, the session's objects (the client's
// Application, a clsGeneral whose QuorvelFolder and SetupAs the test sets),
// a folder set of the test's own, the store context over fakes of the
// neighbours above the stores (each
// answer a function the test may replace; unset ones answer through the
// store's own faces), the classification and the one clsCDO, logged on.
#include <gtest/gtest.h>

#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "addin/parameters/parameter_loader.h"
#include "addin/runtime/execution_log.h"
#include "addin/runtime/item_identity.h"
#include "addin/runtime/message_boxes.h"
#include "addin/runtime/session_objects.h"
#include "addin/runtime/test_support/runtime_test_support.h"
#include "addin/stores/cls_cdo.h"
#include "addin/stores/store_classification.h"
#include "addin/stores/store_neighbours.h"
#include "addin/stores/test_support/fake_folder_set.h"
#include "addin/stores/value_cache.h"
#include "platform/mapi/test_support/store_builder.h"
#include "platform/outlook/session.h"
#include "testing/test_environment.h"

namespace qv::stores::test {

// Writes every box down and answers from a queue (0 when it is empty).
class RecordingBoxes : public runtime::MessageBoxes {
 public:
  struct Box {
    std::string prompt;
    std::int32_t buttons;
    std::string title;
  };
  std::vector<Box> shown;
  std::deque<std::int32_t> answers;

  std::int32_t Show(const std::string& prompt, std::int32_t buttons, std::string& title) override;
};

// The neighbours above the stores. Unset answers go through the store's own
// faces: recipients through MAPIUtils.CreateRecipient, identifiers decoded
// with the store's id layout, safe items "Safe" + the item's type name,
// search keys through MAPIUtils, the key-field search over the CDO folder's
// messages. Calls are counted by name.
class FakeStoreNeighbours : public AddressBookAccess,
                            public runtime::ItemIdentity,
                            public MessageSearch {
 public:
  explicit FakeStoreNeighbours(const runtime::SessionObjects& objects) : objects_(objects) {}

  std::function<Variant(const std::string&, bool)> resolve;
  std::function<std::string(const std::string&)> decode;
  std::function<Variant(const Variant&, bool&)> safeItem;
  std::function<std::string(const Variant&)> searchKey;
  std::function<Variant(const std::string&, const std::string&, const Variant&, bool, bool)> findByKey;
  std::map<std::string, int> calls;

  Variant ResolveRecipient(const std::string& nameOrAddress, bool resolve) override;
  std::string DecodeHexAddress(const std::string& hexId) override;
  Variant SafeItem(const Variant& item, bool& save) override;
  std::string SearchKey(const Variant& item) override;
  Variant FindMessageByKeyField(const std::string& keyField, const std::string& keyValue, const Variant& folder,
                                bool returnAsOutlookItem, bool hidden) override;

 private:
  const runtime::SessionObjects& objects_;
};

class StoreSessionTest : public ::testing::Test {
 protected:
  StoreSessionTest();
  ~StoreSessionTest() override;
  void SetUp() override;
  void TearDown() override;

  // Starts the mail client of that version on the profile (SetUp starts
  // "11.0") and makes it the session's Application.
  void StartClient(const std::string& version);
  // Logs the clsCDO on; fails the test when the logon fails.
  void LogOn();
  // The client's folder and item objects of the store's folders.
  Variant OutlookFolder(const mapi::FolderPtr& folder);
  Variant CdoFolder(const mapi::FolderPtr& folder);
  Variant InfoStoreOf(const mapi::StorePtr& store);
  Variant DefaultFolder(std::int32_t outlookType);
  // Adds a saved message to a folder and opens it as a client item.
  Variant SavedItem(const mapi::FolderPtr& folder, const std::string& subject,
                    const std::string& messageClass = "IPM.Note");
  // The lines of the system error log, empty when there is none.
  std::vector<std::string> ErrorLogLines() const;

  testing::TestEnvironment env;
  modQVL::ExecutionLog tracer;
  mapi::testing::StoreFixture store;
  // Stores a fixture above lays for the next SetUp, which takes them instead
  // of a copy of the builder's stores (every SetUp starts from fresh ones).
  std::optional<mapi::testing::StoreFixture> laidStores;
  outlook::SessionPtr client;
  runtime::SessionObjects objects{Variant::Nothing()};
  // clsGeneral: QuorvelFolder (Nothing) and SetupAs ("").
  std::shared_ptr<runtime::test::FakeGeneral> general;
  RecordingBoxes boxes;
  parameters::LoadedParameters loaded;
  SessionValueCache cache;
  FakeStoreNeighbours neighbours{objects};
  FakeFolderSet folderSet;
  StoreContext context{tracer, objects, boxes, loaded, cache, neighbours, neighbours, neighbours, folderSet};
  StoreClassification classes{context};
  std::shared_ptr<clsCDO> cdo;
};

}  // namespace qv::stores::test
