#pragma once
// The fixture of the store helpers' tests: a profile from the store builder
// with the client, CDO and the safe items on it, a logged-on CDO session,
// and fakes of the helpers' neighbours that work on that profile (the
// folder set, the folder conversions, the key-field search, the root, the
// status window's cancel flag, the message box).
#include <gtest/gtest.h>

#include <deque>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "addin/runtime/execution_log.h"
#include "addin/runtime/message_boxes.h"
#include "addin/runtime/session_objects.h"
#include "addin/runtime/status_window.h"
#include "addin/runtime/translator.h"
#include "addin/stores/folder_conversions.h"
#include "addin/stores/folder_set_view.h"
#include "addin/stores/message_search.h"
#include "addin/stores/session_root.h"
#include "addin/stores/status_cancel.h"
#include "addin/stores/store_classification.h"
#include "addin/stores/value_cache.h"
#include "addin/stores/test_support/fake_folder_set.h"
#include "addin/stores/test_support/store_session_fixture.h"
#include "platform/mapi/test_support/store_builder.h"
#include "platform/outlook/application.h"
#include "platform/outlook/folder.h"
#include "platform/outlook/session.h"
#include "testing/test_environment.h"

namespace qv::stores::test {

// FakeFolderClass and FakeFolderSet: the stores' test support (fake_folder_set.h).

// The conversions over the client's NameSpace; ResolveFolder gives the
// folder unchanged (no cached copies are in play) and counts its calls.
class FakeConversions : public FolderConversions {
 public:
  explicit FakeConversions(outlook::Session& client) : client_(client) {}
  int resolved = 0;
  Variant MapiFolder2OutlookFolder(const Variant& cdoFolder) override;
  bool IsSameFolderOrItem(const Variant& first, const Variant& second) override;
  std::string GetFolderPath(const Variant& folder) override;
  Variant ResolveFolder(const Variant& folder) override {
    ++resolved;
    return folder;
  }
  Variant ValidMAPIfolder(const Variant& folder) override;

 private:
  outlook::Session& client_;
};

// The key-field search over the store: text properties by tag (decimal
// text), other names as named properties of PS_PUBLIC_STRINGS.
class FakeMessageSearch : public MessageSearch {
 public:
  FakeMessageSearch(outlook::Session& client, const Variant& cdoSession) : client_(client), cdo_(cdoSession) {}
  std::vector<std::string> calls;
  Variant FindMessageByKeyField(const std::string& keyField, const std::string& value, const Variant& folder,
                                bool asOutlookItem, bool hidden) override;

 private:
  outlook::Session& client_;
  const Variant& cdo_;
};

class FakeSessionRoot : public SessionRoot {
 public:
  Variant folder = Variant::Nothing();
  bool refuse = false;
  Variant QuorvelFolder() override { return folder; }
  void SetQuorvelFolder(const Variant& f) override;
};

// The status window with its cancel flag. `onPump` runs at every pump the
// test routes here (a Cancel press is one).
class FakeStatus : public runtime::StatusWindow, public StatusCancel {
 public:
  bool loaded = false;
  bool visible = false;
  bool cancel = false;
  bool cancelShown = false;
  std::string caption;
  std::string line;
  std::vector<std::string> calls;
  bool Loaded() override { return loaded; }
  void Hide() override;
  void ShowModeless() override;
  void SetStatusLine(const std::string& text) override;
  void SetCaption(const std::string& text) override;
  void SetProgress(int, int) override { calls.push_back("SetProgress"); }
  void Unload() override;
  bool CancelRequested() override { return cancel; }
  void ClearCancel() override { cancel = false; }
  void ShowCancel() override {
    cancelShown = true;
    calls.push_back("ShowCancel");
  }
  std::string Caption() override { return caption; }
  std::string StatusLine() override { return line; }
};

// RecordingBoxes: the stores' test support (store_session_fixture.h).

class EchoTranslator : public runtime::Translator {
 public:
  std::string Translate(const std::string& text) override { return "[" + text + "]"; }
};

class StorePartsTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;
  // Starts the client with that version (the fixture starts "11.0").
  void StartClient(const std::string& version);
  Variant OutlookFolder(const mapi::FolderPtr& folder);
  Variant CdoFolder(const mapi::FolderPtr& folder);
  Variant NameSpace();
  // Makes the session's clsCDO (among the objects) and logs it on, for the
  // program-wide MAPIUtils; TearDown logs it off.
  void LogOnCdo();

  qv::testing::TestEnvironment env;
  modQVL::ExecutionLog tracer;
  mapi::testing::StoreFixture store;
  outlook::SessionPtr client;
  runtime::SessionObjects objects{Variant::Nothing()};
  Variant cdoSession = Variant::Nothing();
  FakeFolderSet folderSet;
  std::unique_ptr<FakeConversions> conversions;
  std::unique_ptr<FakeMessageSearch> search;
  FakeSessionRoot root;
  FakeStatus status;
  RecordingBoxes boxes;
  EchoTranslator translator;
  // The store session behind LogOnCdo.
  parameters::LoadedParameters loaded;
  SessionValueCache cache;
  FakeStoreNeighbours storeFakes{objects};
  StoreContext storeContext{tracer, objects, boxes, loaded, cache, storeFakes, storeFakes, storeFakes, folderSet};
  StoreClassification classes{storeContext};
  std::shared_ptr<clsCDO> cdo;
};

}  // namespace qv::stores::test
