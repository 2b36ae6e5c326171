#pragma once
// A fixture for the parameter tests: the test environment, a fresh tracer,
// parameter session, loader state, a loader with fakes of its neighbours, a
// running session, and an in-memory "Parameters" folder that can be told to
// refuse new items.
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "addin/parameters/client_session.h"
#include "addin/parameters/parameter_loader.h"
#include "addin/parameters/parameter_store.h"
#include "addin/parameters/pick_lists.h"
#include "addin/runtime/execution_log.h"
#include "testing/test_environment.h"

namespace qv::parameters::test {

class MemoryFolder : public ParameterFolder {
 public:
  std::vector<std::pair<std::string, std::string>> items;
  bool refuseNewItems = false;
  int createCalls = 0;
  int countCalls = 0;

  std::string EntryIdHex() override { return "00000000ABCDEF"; }
  std::int32_t Count() override;
  bool ReadItem(std::int32_t index, std::string& subject, std::string& body) override;
  std::optional<std::string> CreateItem(const std::string& name, const std::string& body) override;
  // The stored body of a name, or nullopt.
  std::optional<std::string> Body(const std::string& name) const {
    for (const auto& [subject, body] : items) {
      if (subject == name) return body;
    }
    return std::nullopt;
  }
};

// Every neighbour of the loader at once; each answer is a function the test
// may set (one left unset does nothing and answers "no").
class FakeLoaderNeighbours : public runtime::StatusWindow,
                             public FolderSetView,
                             public PostLoadSteps,
                             public ProgramVersions {
 public:
  std::function<void(const std::string&)> setCaption, setStatusText;
  std::function<void(int value, int max)> setProgress;
  std::function<void()> showStatus, unloadStatus;
  std::function<std::string()> setupAs;
  std::function<bool()> parametersFolderIsCachedCopy, rootInPersonalFile;
  std::function<bool(const std::string&)> folderExists, folderClassExists;
  std::function<std::vector<SetFolder>()> folderSet;
  std::function<void()> showAdvancedToolbar;
  std::function<Variant()> buildFieldMaps;
  std::function<void()> setupPersonalStore, setupOutlookBar;
  std::function<bool()> explorerExists;
  std::function<void()> rebuildCommandBar;
  std::function<bool()> startRipple;
  std::function<void()> clearValueCache;
  std::function<std::string()> outlookVersion, versionText;

  void SetStatusLine(const std::string& text) override { Do(setStatusText, text); }
  void SetCaption(const std::string& text) override { Do(setCaption, text); }
  void SetProgress(int value, int max) override { Do(setProgress, value, max); }
  void ShowModeless() override { Do(showStatus); }
  void Unload() override { Do(unloadStatus); }
  std::string SetupAs() override { return Answer(setupAs, std::string()); }
  bool ParametersFolderIsCachedCopy() override { return Answer(parametersFolderIsCachedCopy, false); }
  bool RootInPersonalFile() override { return Answer(rootInPersonalFile, false); }
  bool FolderExists(const std::string& alias) override { return Answer(folderExists, false, alias); }
  bool FolderClassExists(const std::string& alias) override { return Answer(folderClassExists, false, alias); }
  std::vector<SetFolder> Folders() override { return Answer(folderSet, std::vector<SetFolder>{}); }
  void ShowAdvancedToolbar() override { Do(showAdvancedToolbar); }
  Variant BuildFieldMaps() override { return Answer(buildFieldMaps, Variant()); }
  void SetupPersonalStore() override { Do(setupPersonalStore); }
  void SetupOutlookBar() override { Do(setupOutlookBar); }
  bool ExplorerExists() override { return Answer(explorerExists, false); }
  void RebuildCommandBar() override { Do(rebuildCommandBar); }
  bool StartRipple() override { return Answer(startRipple, false); }
  void ClearValueCache() override { Do(clearValueCache); }
  std::string OutlookVersion() override { return Answer(outlookVersion, std::string()); }
  std::string VersionText() override { return Answer(versionText, std::string()); }

 private:
  template <class F, class... A>
  static void Do(const F& f, A&&... args) {
    if (f) f(std::forward<A>(args)...);
  }
  template <class F, class R, class... A>
  static R Answer(const F& f, R fallback, A&&... args) {
    return f ? f(std::forward<A>(args)...) : fallback;
  }
};

// The pick lists' sources: each answer is a function the test may set (one
// left unset does nothing and answers Nothing); the prefix is "qv".
class FakePickListSources : public PickListSources {
 public:
  std::function<Variant(const std::string& alias)> folderByAlias;
  std::function<void(Variant& control, const std::string& alias, const std::string& boundColumn, bool sorted,
                     const std::string& restrict, std::string& dataColumn)>
      loadFromFolder;
  std::function<void(Variant& control, const std::string& pickList, bool sorted, const std::string& restriction)>
      loadFromItem;
  std::string prefix = "qv";

  Variant FolderByAlias(const std::string& alias) override {
    return folderByAlias ? folderByAlias(alias) : Variant::Nothing();
  }
  void LoadFromFolder(Variant& control, const std::string& alias, const std::string& boundColumn, bool sorted,
                      const std::string& restrict, std::string& dataColumn) override {
    if (loadFromFolder) loadFromFolder(control, alias, boundColumn, sorted, restrict, dataColumn);
  }
  void LoadFromItem(Variant& control, const std::string& pickList, bool sorted,
                    const std::string& restriction) override {
    if (loadFromItem) loadFromItem(control, pickList, sorted, restriction);
  }
  std::string Prefix() override { return prefix; }
};

class ParameterTest : public qv::testing::EnvironmentTest {
 protected:
  modQVL::ExecutionLog tracer;
  win::ScopedCurrent<modQVL::ExecutionLog> installTracer{tracer};
  ParameterSession session;
  win::ScopedCurrent<ParameterSession> installSession{session};
  LoadedParameters loaded;
  win::ScopedCurrent<LoadedParameters> installLoaded{loaded};
  FakeLoaderNeighbours hooks;
  ParameterLoader loader{hooks, hooks, hooks, hooks};
  FakePickListSources pickHooks;
  client_object::ClientSession client;
  win::ScopedCurrent<client_object::ClientSession> installClient{client};
  std::shared_ptr<MemoryFolder> folder = std::make_shared<MemoryFolder>();
  int folderOpens = 0;
  bool running = true;
  bool offlinePublic = false;
  std::string language = "English";

  void SetUp() override;
  void TearDown() override { SetSessionRunsCheck(nullptr); }

  void Store(const std::string& name, const std::string& value) { folder->items.emplace_back(name, value); }
};

}  // namespace qv::parameters::test
