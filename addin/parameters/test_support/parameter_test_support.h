#pragma once
// The parts of a session the parameters' objects are built from, with fakes
// of the neighbours (SessionParts), and a fixture for the parameter tests:
// the test environment, a fresh tracer, those parts, a loader with fakes of
// its neighbours, a running session, and an in-memory "Parameters" folder
// that can be told to refuse new items.
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "addin/parameters/client_object.h"
#include "addin/parameters/client_object_members.h"
#include "addin/parameters/client_session.h"
#include "addin/parameters/language_session.h"
#include "addin/parameters/locale_text.h"
#include "addin/parameters/parameter_loader.h"
#include "addin/parameters/parameter_store.h"
#include "addin/parameters/pick_lists.h"
#include "addin/runtime/execution_log.h"
#include "addin/runtime/session_objects.h"
#include "addin/runtime/session_state.h"
#include "addin/runtime/show_message.h"
#include "addin/runtime/test_support/runtime_test_support.h"
#include "addin/runtime/open_items.h"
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
  std::function<void()> showStatus, hideStatus, unloadStatus;
  std::function<bool()> statusLoaded;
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

  bool Loaded() override { return Answer(statusLoaded, false); }
  void Hide() override { Do(hideStatus); }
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
  std::function<Variant(const std::string& pickList)> findPickList;
  std::function<void(Variant& control, const std::string& alias, const std::string& boundColumn, bool sorted,
                     const std::string& restrict, std::string& dataColumn)>
      loadFromFolder;
  std::function<void(Variant& control, const std::string& pickList, bool sorted, const std::string& restriction)>
      loadFromItem;
  std::string prefix = "qv";

  Variant FindPickList(const std::string& pickList) override {
    return findPickList ? findPickList(pickList) : Variant::Nothing();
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

// The folder model as the store sees it: the folder it is given (none
// until a test gives one), counting how often it is opened.
class FakeParameterFolders : public ParameterFolderSource {
 public:
  ParameterFolderPtr folder;
  int opens = 0;
  bool offlinePublic = false;

  ParameterFolderPtr ParametersFolder() override {
    ++opens;
    return folder;
  }
  bool OfflineInPublicStore() override { return offlinePublic; }
};

// Whether the add-in shell's explorer list exists: as the test says.
class FakeExplorerList : public client_object::ExplorerList {
 public:
  bool exists = false;
  bool Exists() override { return exists; }
};

// The wrapper lookup: the test's function, or no open item at all.
class FakeOpenItems : public runtime::OpenItems {
 public:
  std::function<Variant(const Variant& item)> wrapperOf;
  Variant WrapperOf(const Variant& item, bool&) override {
    return wrapperOf ? wrapperOf(item) : Variant::Nothing();
  }
};

// The objects a session builds for the parameters, each fresh: the tracer's
// state, the runtime's session objects (no mail client, no global
// ClientObject) and values, the product's message box over a translation
// that keeps every text and a status window of its own, an English user
// locale and the language session over it (no language set, no global
// instance), the parameter store over fake folders, the loaded values, and
// a ClientSession over fakes of its neighbours.
struct SessionParts {
  modQVL::ExecutionLog tracer;
  runtime::SessionObjects objects{Variant::Nothing()};
  runtime::SessionState state;
  runtime::test::FakeTranslator translator;
  runtime::test::FakeStatusWindow status;
  mExtendedMsgBox::CaptionList captions;
  modLanguage::ProductMessageBox boxes{translator, status, objects, state, captions};
  modLanguage::UserLocale locale{"en_US"};
  modLanguage::LanguageSession language{locale, tracer};
  FakeParameterFolders folders;
  ParameterSession parameters{folders, language, objects, tracer};
  LoadedParameters loaded;
  FakeExplorerList explorerList;
  FakeOpenItems openItems;
  FakePickListSources pickLists;
  client_object::ClientSession client{parameters, loaded, explorerList, openItems, pickLists, boxes};
};

// Hands a session the member table of ClientObject's own services and the
// families of the given objects (their RegisterMembers), as the add-in's
// session does with all of its families; instances made before answer with
// it too.
template <class... Families>
void HandMembers(client_object::ClientSession& session, const Families&... families) {
  client_object::MemberTableBuilder members;
  (families.RegisterMembers(members), ...);
  session.UseMembers(members.Build());
}

// A new ClientObject of a session handed those families' member table.
template <class... Families>
Variant HandedClient(client_object::ClientSession& session, const Families&... families) {
  HandMembers(session, families...);
  return Variant(ObjectPtr(ClientObject::Create(session)));
}

class ParameterTest : public qv::testing::EnvironmentTest {
 protected:
  SessionParts parts;
  modQVL::ExecutionLog& tracer = parts.tracer;
  ParameterSession& session = parts.parameters;
  LoadedParameters& loaded = parts.loaded;
  modLanguage::LanguageSession& language = parts.language;
  FakeLoaderNeighbours hooks;
  runtime::MessageBoxes& boxes = parts.boxes;
  ParameterLoader loader{hooks, hooks, hooks, hooks, session, loaded, boxes};
  FakePickListSources& pickHooks = parts.pickLists;
  client_object::ClientSession& clientSession = parts.client;
  std::shared_ptr<MemoryFolder> folder = std::make_shared<MemoryFolder>();
  int& folderOpens = parts.folders.opens;
  bool& offlinePublic = parts.folders.offlinePublic;

  // The folder is the store's, the language English, the explorer list
  // exists and a session runs.
  void SetUp() override;

  // Whether a session runs: the global ClientObject exists or not.
  void SetRunning(bool running);
  void SetLanguage(const std::string& name) { language.SetCurrentLanguage(name); }
  void Store(const std::string& name, const std::string& value) { folder->items.emplace_back(name, value); }
  Variant GetParameter(const std::string& name, ParameterRead& read) { return session.GetParameter(name, read); }
  Variant GetParameter(const std::string& name, const Variant& defaultValue, bool createParameter = false,
                       bool removeCRLF = true, bool translate = true) {
    return session.GetParameter(name, defaultValue, createParameter, removeCRLF, translate);
  }
};

}  // namespace qv::parameters::test
