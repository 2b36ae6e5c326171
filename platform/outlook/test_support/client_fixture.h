#pragma once
// A running client for the tests: a fresh desktop (windows, presenter,
// clock), a profile with a mailbox, a public store and a store file, and a
// session on it; plus an event log that records what sinks hear, in order.
// Only declarations here: the bodies are compiled once, in
// platform_outlook_testsupport. A test includes the client headers it uses.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/automation/events.h"
#include "platform/mapi/test_support/store_builder.h"
#include "platform/outlook/constants.h"
#include "testing/test_environment.h"

namespace qv::outlook {
class Explorer;
class Inspectors;
class Item;
class Items;
class Session;
}  // namespace qv::outlook

namespace qv::outlook::testing {

// Records events as "Label.Event" or "Label.Event(text)" when the first
// argument is text.
class EventLog {
 public:
  void Hook(const std::string& label, EventSource& source);
  // Hooks every inspector as NewInspector announces it (label "Inspector").
  void HookInspectors(Inspectors& inspectors);
  void Clear() { entries.clear(); }

  std::vector<std::string> entries;

 private:
  std::vector<Connection> connections_;
};

class ClientTest : public qv::testing::EnvironmentTest {
 protected:
  ClientTest();
  ~ClientTest() override;

  void SetUp() override;

  void Start(const std::string& version);

  mapi::FolderPtr Folder(std::int32_t which);
  std::shared_ptr<Explorer> OpenExplorer(std::int32_t which = olFolderInbox);
  std::shared_ptr<Item> NewItem(std::int32_t type);
  // A saved contact in the default Contacts folder.
  std::shared_ptr<Item> SavedContact(const std::string& fullName);
  std::shared_ptr<Items> ItemsOf(const mapi::FolderPtr& folder);
  // The stored value of a message's subject, read afresh from the store.
  std::string StoredSubject(const std::shared_ptr<Item>& item);

  mapi::testing::StoreFixture fixture;
  std::shared_ptr<Session> session;
};

// A session over a profile whose store file lies at a path of the test's
// own, so that a test opens the file again as another connection would
// (mapi::Store::Open(path_)) and sees what each side keeps and writes.
class StoreFileSessionTest : public qv::testing::EnvironmentTest {
 protected:
  void SetUp() override;

  mapi::testing::TempDir dir_;
  std::string path_;
  mapi::testing::StoreFixture fixture_;
  std::shared_ptr<Session> session_;
};

}  // namespace qv::outlook::testing
