// "Copy Quorvel Folders to Favorites" (Tag "Setup Favorites") through the
// dispatcher's chain: nothing outside Exchange; an offline copy already
// there asks first; after version 9 the offline set-up runs and the client's
// Send/Receive follows only when it went through; under version 9 the
// command marks the folders itself, with progress, and warns once when the
// first folder keeps no offline flag.
#include "addin/commands/setup_favorites_command.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "addin/commands/command_bar_button.h"
#include "addin/commands/tests/ignored_clicks.h"
#include "addin/dialogs/status_window_service.h"
#include "addin/runtime/test_support/runtime_test_support.h"
#include "platform/windows/event_loop.h"

namespace qv::commands {
namespace {

using runtime::test::FakeObject;
using runtime::test::FakeWrapper;

Variant FavoritesFolder(const std::string& name) {
  auto folder = FakeObject::Make("MAPIFolder");
  folder->With("Name", Variant(name));
  return Variant(ObjectPtr(folder));
}
std::string FavoritesName(const Variant& folder) { return GetMember(folder, "Name").ToString(); }

// The session, the stores and the client as the command asks them; what it
// did, in order.
struct FavoritesSession : OfflineFavoritesServices {
  std::string location = "Exch-Online";
  std::string version = "11.0.0.8010";
  bool publicStore = true;
  bool cached = false;
  bool syncs = true;  // the offline set-up's user says Yes
  bool favorites = true;
  long firstFlags = 1;  // what the first folder reads back
  std::vector<Variant> folders;
  std::vector<std::string> calls;
  std::string StoreLocation() override { return location; }
  Variant RootFolder() override { return FavoritesFolder("Quorvel"); }
  std::string ClientVersion() override { return version; }
  bool IsPublicStore(const Variant&) override { return publicStore; }
  Variant ResolveFolder(const Variant& folder) override {
    calls.push_back("Resolve " + FavoritesName(folder));
    return folder;
  }
  bool IsCachedPublicFolder(const Variant&) override { return cached; }
  std::string FolderPath(const Variant& folder) override { return "\\\\Favorites\\" + FavoritesName(folder); }
  bool SyncFolders() override {
    calls.push_back("SyncFolders");
    return syncs;
  }
  void ExecuteSendReceive() override { calls.push_back("Execute 7095"); }
  std::vector<Variant> SetFolders() override { return folders; }
  Variant PublicFavorites(const Variant& folder) override {
    calls.push_back("Favorites of " + FavoritesName(folder));
    return favorites ? FavoritesFolder("Favorites") : Variant::Nothing();
  }
  void AddRootToFavorites(const Variant& root) override { calls.push_back("AddToPFFavorites " + FavoritesName(root)); }
  void MarkForOfflineUse(const Variant& folder) override { calls.push_back("Mark " + FavoritesName(folder)); }
  long OfflineFlags(const Variant& folder) override {
    calls.push_back("Flags " + FavoritesName(folder));
    return firstFlags;
  }
};

class SetupFavoritesTest : public runtime::test::RuntimeTest {
 protected:
  SetupFavoritesTest() {
    dispatcher.Register(ChainCommandName::kSetupFavorites, command);
    for (const char* name : {"Companies", "Contacts", "Tasks", "Notes", "Parameters"}) {
      favorites.folders.push_back(FavoritesFolder(name));
    }
  }
  void Click() {
    auto control = FakeObject::Make("CommandBarButton");
    control->With("Tag", Variant("Setup Favorites")).With("Id", Variant::Long(1)).With("Caption", Variant("x"));
    auto owner = FakeWrapper::Make("clsExplorer");
    auto wrapper = std::make_shared<CommandBarButton>(clicks, services, alive);
    wrapper->SetObject(Variant(ObjectPtr(control)));
    wrapper->KeepParent(Variant(ObjectPtr(owner)));
    bool cancel = false;
    ButtonClick click(*wrapper, Variant(ObjectPtr(control)), cancel);
    dispatcher.Dispatch(click);
    EXPECT_EQ(dispatcher.LastLeavingRow(), 30);
  }

  test::IgnoredClicks clicks;
  NoWrapperServices services;
  std::shared_ptr<int> alive = std::make_shared<int>(0);
  dialogs::StatusModuleState statusModule{tracer, translator, session};
  dialogs::StatusWindowService statusWindow{statusModule};
  FavoritesSession favorites;
  SetupFavoritesCommand command{tracer, boxes, translator, statusWindow, statusModule, favorites};
  GeneralDispatcher dispatcher{tracer, boxes};
};

// The road after version 9 and what comes before it, answer by answer.
TEST_F(SetupFavoritesTest, TheOfflineSetUpRunsUnderExchangeAndSendReceiveFollowsWhenItWentThrough) {
  const std::string again = std::string(kFavoritesAgainHead) + "\\\\Favorites\\Quorvel" + kFavoritesAgainTail;
  struct Case {
    const char* name;
    const char* location;
    bool cached;
    const char* againAnswer;  // nullptr: not asked
    bool syncs;
    std::vector<std::string> calls;
  };
  const Case cases[] = {
      {"a folder set in a mailbox", "Mailbox-Online", false, nullptr, true, {}},
      {"a personal folders file", "PST-Offline", false, nullptr, true, {}},
      {"the set-up declined", "Exch-Online", false, nullptr, false, {"Resolve Quorvel", "SyncFolders"}},
      {"the set-up accepted", "Exch-Offline", false, nullptr, true,
       {"Resolve Quorvel", "SyncFolders", "Execute 7095"}},
      {"an offline copy already there, No", "Exch-Online", true, "&No", true, {"Resolve Quorvel"}},
      {"an offline copy already there, Yes", "Exch-Online", true, "&Yes", true,
       {"Resolve Quorvel", "SyncFolders", "Execute 7095"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    favorites.calls.clear();
    favorites.location = c.location;
    favorites.cached = c.cached;
    favorites.syncs = c.syncs;
    const auto before = env.User().Boxes().size();
    if (c.againAnswer) env.User().ExpectBox(again).Press(c.againAnswer);
    Click();
    env.User().Verify();
    EXPECT_EQ(env.User().Boxes().size() - before, c.againAnswer ? 1u : 0u) << "the set-up asks its own question";
    if (c.againAnswer) {
      EXPECT_EQ(env.User().Boxes().back().request.style, 308);
    }
    EXPECT_EQ(favorites.calls, c.calls);
  }
}

// Version 9: the question, then the Favorites and the offline flag of each
// folder with the bar from 1 to the number of folders; the window given
// back as it was.
TEST_F(SetupFavoritesTest, UnderVersion9TheCommandMarksEveryFolderWithProgress) {
  favorites.version = "9.0.0.3821";
  env.User().ExpectBox(kFavoritesQuestion).Press("&No");
  Click();
  env.User().Verify();
  EXPECT_EQ(favorites.calls, (std::vector<std::string>{"Resolve Quorvel"})) << "No ends it";

  favorites.calls.clear();
  double height = 0;
  std::vector<int> bar;
  const auto hook = env.Loop().AddPumpHook([&](std::uint64_t) {
    if (!statusModule.bStatusFormLoaded) return;
    auto window = statusModule.Window();
    if (window->pbStatus()->Visible()) {
      bar.push_back(static_cast<int>(window->pbStatus()->Value()));
    } else if (height == 0) {
      height = window->Height();
    }
  });
  env.User().ExpectBox(kFavoritesQuestion).Press("&Yes");
  Click();
  env.Loop().RemovePumpHook(hook);
  env.User().Verify();
  EXPECT_EQ(favorites.calls,
            (std::vector<std::string>{"Resolve Quorvel", "Favorites of Companies", "AddToPFFavorites Quorvel",
                                      "Resolve Companies", "Mark Companies", "Flags Companies", "Resolve Contacts",
                                      "Mark Contacts", "Resolve Tasks", "Mark Tasks", "Resolve Notes", "Mark Notes",
                                      "Resolve Parameters", "Mark Parameters"}));
  EXPECT_EQ(bar, (std::vector<int>{1, 1, 2, 3, 4, 5})) << "from 1, moved on after each folder";
  EXPECT_FALSE(statusModule.bStatusFormLoaded);
  EXPECT_GT(height, 0) << "the window showed before the bar";
  EXPECT_EQ(statusModule.Window()->Height(), height) << "the bar's row given back";
  EXPECT_FALSE(statusModule.Window()->pbStatus()->Visible());
}

// Version 9 when the first folder keeps another flag: one warning, and the
// other folders are still marked; no Favorites folder ends it before the
// status window.
TEST_F(SetupFavoritesTest, UnderVersion9AFirstFolderWithoutTheFlagWarnsOnceAndNoFavoritesEndsIt) {
  favorites.version = "9.0";
  favorites.firstFlags = 0;
  env.User().ExpectBox(kFavoritesQuestion).Press("&Yes");
  env.User().ExpectBox(kFavoritesUnsure).Answer(1);
  Click();
  env.User().Verify();
  EXPECT_EQ(std::count(favorites.calls.begin(), favorites.calls.end(), "Mark Parameters"), 1);
  EXPECT_EQ(env.User().Boxes().back().request.style, 48);

  favorites.calls.clear();
  favorites.favorites = false;
  env.User().ExpectBox(kFavoritesQuestion).Press("&Yes");
  Click();
  env.User().Verify();
  EXPECT_EQ(favorites.calls, (std::vector<std::string>{"Resolve Quorvel", "Favorites of Companies"}));
  EXPECT_FALSE(statusModule.bStatusFormLoaded);
}

}  // namespace
}  // namespace qv::commands
