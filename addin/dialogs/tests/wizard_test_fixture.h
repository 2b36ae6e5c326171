/*
 * Lets the wizard's store code run against a profile built for the test. WizardStoresTest gathers
 * the fakes and the base fixture's objects into one WizardStoreContext, and the code under test
 * calls back through it. WizardServicesFake resolves paths through the client's namespace but
 * searches the stores directly for the marker; session renewals, folder drops and view set-ups are
 * recorded for the test to read. SetUp has to run before a path is looked up, because it fills in
 * the namespace.
 */
#pragma once
// Fakes and the fixture the setup wizard's tests share: a client session over
// the store builder's profile, the store session's answers over it, a status
// window and a translation that marks each text.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "addin/dialogs/wizard_stores.h"
#include "addin/stores/test_support/store_session_fixture.h"
#include "platform/automation/object.h"
#include "platform/automation/try.h"
#include "platform/mapi/folder.h"
#include "platform/mapi/message.h"
#include "platform/mapi/profile.h"
#include "platform/mapi/propvalue.h"
#include "platform/mapi/store.h"
#include "platform/mapi/test_support/store_builder.h"

namespace qv::dialogs::test {

// MakeFile plants this marker and Marked compares message subjects with it, so both must use the
// same constant.
inline constexpr const char* kWizardTestMarker = "IPM.Note.Quorvel";

// The store session's answers over the test's profile: paths through the
// client's folders, the root marker through the stores themselves.
class WizardServicesFake : public WizardStoreServices {
 public:
  WizardServicesFake(mapi::testing::StoreFixture& stores, std::function<Variant(const mapi::FolderPtr&)> outlookFolder)
      : stores_(stores), outlookFolder_(std::move(outlookFolder)) {}

  // Nothing until the fixture's SetUp assigns it; GetFolderByPath starts from its Folders.
  Variant ns = Variant::Nothing();
  int renewed = 0;
  int dropped = 0;
  // Holds the root's name as it is at the time of the call, so a test can tell that the rename
  // came before the views.
  std::vector<std::string> viewsOn;
  // Called while the views are set up, after the copy has its name.
  std::function<void(const Variant& root)> whileSettingViews;

  // Walks down one level for each path part and skips empty parts, which is how the leading
  // backslashes drop out. For "\\A\B" the parts are empty, empty, "A" and "B"; start then becomes
  // 6, past the length of 5, and the loop ends.
  Variant GetFolderByPath(const std::string& path) override {
    Variant folder = Variant::Nothing();
    Variant folders = GetMember(ns, "Folders");
    std::size_t start = 0;
    bool any = false;
    while (start <= path.size()) {
      const auto end = std::min(path.find('\\', start), path.size());
      const std::string part = path.substr(start, end - start);
      start = end + 1;
      if (part.empty()) continue;
      any = true;
      // A part that is not found gives Nothing for the whole path, not the last folder reached.
      if (!Try([&] { folder = CallMember(folders, "Item", {Variant(part)}); })) return Variant::Nothing();
      folders = GetMember(folder, "Folders");
    }
    return any ? folder : Variant::Nothing();
  }
  Variant RootFolderBelow(const Variant& folder) override {
    const std::string storeId = GetMember(folder, "StoreID").ToString();
    for (const auto& store : stores_.profile->Stores()) {
      // The client gives ids as hex text and the store as bytes, so the store id is compared as
      // hex and the folder id is turned back into bytes to open the folder.
      if (mapi::ToHex(store->EntryId()) != storeId) continue;
      auto found = Marked(store->OpenFolder(mapi::FromHexId(GetMember(folder, "EntryID").ToString())));
      return found ? outlookFolder_(found) : Variant::Nothing();
    }
    return Variant::Nothing();
  }
  void RenewCdoSession() override { ++renewed; }
  void DropCdoFolders() override { ++dropped; }
  void SetupDefaultViews(const Variant& root) override {
    viewsOn.push_back(GetMember(root, "Name").ToString());
    if (whileSettingViews) whileSettingViews(root);
  }

 private:
  // Looks depth first and tests a folder before its subfolders, so a marker on the starting folder
  // wins over one further down. Null means the whole branch has none.
  static mapi::FolderPtr Marked(const mapi::FolderPtr& folder) {
    for (auto id : folder->ContentIds(true)) {
      if (folder->OpenMessage(id)->GetString(mapi::tags::PR_SUBJECT) == kWizardTestMarker) return folder;
    }
    for (const auto& sub : folder->Subfolders()) {
      if (auto found = Marked(sub)) return found;
    }
    return nullptr;
  }

  mapi::testing::StoreFixture& stores_;
  std::function<Variant(const mapi::FolderPtr&)> outlookFolder_;
};

class WizardStatusFake : public runtime::StatusWindow {
 public:
  // Starts false, so the code under test skips Unload unless a test sets it first; unloads then
  // shows how often the window was closed.
  bool loaded = false;
  int unloads = 0;
  bool Loaded() override { return loaded; }
  void Hide() override {}
  void ShowModeless() override {}
  void SetStatusLine(const std::string&) override {}
  void SetCaption(const std::string&) override {}
  void SetProgress(int, int) override {}
  void Unload() override {
    loaded = false;
    ++unloads;
  }
};

// Marks each text, so that a test sees it went through the translation.
class WizardTranslatorFake : public runtime::Translator {
 public:
  std::string Translate(const std::string& text) override { return "~" + text; }
};

class WizardStoresTest : public stores::test::StoreSessionTest {
 protected:
  void SetUp() override {
    // The base set-up comes first, as the namespace is requested from its Application object.
    StoreSessionTest::SetUp();
    services.ns = CallMember(objects.Application, "GetNamespace", {Variant("MAPI")});
  }

  // The context holds references to the fixture's members, so a later change such as status.loaded
  // = true is seen by an object already built from it. It must not outlive the test.
  WizardStoreContext Context() { return {tracer, objects, boxes, status, translator, services}; }

  // A personal folders file: its top folder holds the named subfolders,
  // `marked` (when given) gets the root marker, each subfolder a child "Sub".
  std::string MakeFile(const std::string& folder, const std::string& name, const std::string& display,
                       const std::vector<std::string>& subfolders, const std::string& marked = "") {
    const std::string path = folder + "/" + name;
    mapi::StoreOptions options;
    // Without default folders the top folder gets just the subfolders the test names.
    options.defaultFolders = false;
    options.displayName = display;
    auto file = mapi::Store::Create(path, mapi::StoreKind::PersonalFile, options);
    for (const auto& sub : subfolders) {
      auto f = file->Root()->CreateSubfolder(sub);
      f->CreateSubfolder("Sub");
      // The marker goes on a subfolder, not on the top folder, so RootFolderBelow has to descend
      // to find it.
      if (sub == marked) mapi::testing::AddFolderLocation(*f, kWizardTestMarker);
    }
    return path;
  }
  std::string Program() { return env.ProgramFolder().string(); }
  std::vector<std::string> StoreNames() {
    std::vector<std::string> names;
    for (const auto& s : store.profile->Stores()) names.push_back(s->DisplayName());
    return names;
  }
  bool HasStore(const std::string& display) {
    auto names = StoreNames();
    return std::find(names.begin(), names.end(), display) != names.end();
  }
  // Goes through the client's namespace, while StoreNames reads the profile itself. There is no
  // Try here, so a failed lookup raises its error in the test.
  Variant TopFolderNamed(const std::string& display) {
    return CallMember(GetMember(services.ns, "Folders"), "Item", {Variant(display)});
  }
  mapi::FolderPtr PublicParent() { return store.root->Parent(); }

  WizardStatusFake status;
  WizardTranslatorFake translator;
  // The lambda captures the fixture and is called only when a marked folder is found, to turn it
  // into the client's object.
  WizardServicesFake services{store, [this](const mapi::FolderPtr& f) { return OutlookFolder(f); }};
};

}  // namespace qv::dialogs::test
