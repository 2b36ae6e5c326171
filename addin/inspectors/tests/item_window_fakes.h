#pragma once
// What the item-window tests share: a running client with the safe
// inspector registered, and recording fakes of what the inspector wrapper
// and the item-window helpers reach.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "addin/inspectors/inspector_wrapper_neighbours.h"
#include "addin/inspectors/new_contact_mail_link.h"
#include "addin/runtime/execution_log.h"
#include "addin/runtime/session_objects.h"
#include "platform/automation/collection.h"
#include "platform/automation/object.h"
#include "platform/automation/progid.h"
#include "platform/outlook/application.h"
#include "platform/outlook/inspector.h"
#include "platform/outlook/item.h"
#include "platform/outlook/session.h"
#include "platform/outlook/test_support/client_fixture.h"
#include "platform/redemption/redemption.h"

namespace qv::inspectors::test {

// clsGeneral's active item window and ActivateFromFolder.
struct WindowRecordFake : ActiveWindowRecord, FolderViewFlag {
  Variant window = Variant::Nothing();
  bool fromFolder = true;
  int assignments = 0;
  Variant ActiveInspector() override { return window; }
  void SetActiveInspector(const Variant& inspector) override {
    ++assignments;
    window = inspector;
  }
  void SetActivateFromFolder(bool value) override { fromFolder = value; }
};

// Folder aliases by folder name.
struct FolderAliasesFake : runtime::FolderAliases {
  std::map<std::string, std::string> byName;
  std::string GetAliasByFolder(const Variant& folder) override {
    auto it = byName.find(GetMember(folder, "Name").ToString());
    return it == byName.end() ? std::string() : it->second;
  }
};

struct NameParserFake : ContactNameParser {
  std::vector<std::string> styles;
  void SetNameParserStyle(const std::string& alias) override { styles.push_back(alias); }
};

struct RecentItemsFake : RecentItems {
  std::vector<std::pair<std::string, Variant>> added;
  void AddItemToRecentList(const std::string& alias, const Variant& item) override { added.emplace_back(alias, item); }
};

// clsGeneral.CloseItem: records the item and removes its wrapper's entry
// found by the item's EntryID, as the real close would.
struct WrapperClosingFake : WrapperClosing {
  std::vector<Variant> closed;
  void CloseItem(const Variant& item, Collection&, bool, bool) override { closed.push_back(item); }
};

struct PublicCopiesFake : PublicCopySync {
  std::vector<Variant> synced;
  void SyncPublicCopy(const Variant& item, bool doSync, bool checkJournal) override {
    if (!doSync && !checkJournal) synced.push_back(item);
  }
};

struct MailLinksFake : mod2007::MailContactLinks, inspectors::ItemLinking {
  std::vector<std::string> calls;
  bool addLinkFails = false;
  // Whether AddLink changes the mail (as a link in its Outlook links does).
  bool addLinkChangesMail = false;
  void AddLink(const Variant& mail, const Variant& contact) override {
    if (addLinkFails) Raise(91, "AddLink", "not linked");
    if (addLinkChangesMail) LetMember(mail, "Categories", Variant("Linked"));
    calls.push_back("AddLink(" + Subject(mail) + ", " + Subject(contact) + ")");
  }
  void AddPrimaryLinks(const Variant& mail, const Variant& contact) override {
    calls.push_back("AddPrimaryLinks(" + Subject(mail) + ", " + Subject(contact) + ")");
  }
  bool LinkExistsByID(const Variant&, const Variant&) override {
    ADD_FAILURE() << "the mail link asks no link";
    return false;
  }
  void LinkUsers(const Variant& mail) override { calls.push_back("LinkUsers(" + Subject(mail) + ")"); }
  // A mail by its subject, a contact by its full name.
  static std::string Subject(const Variant& item) {
    const std::string subject = GetMember(item, "Subject").ToString();
    return subject.empty() ? GetMember(item, "FullName").ToString() : subject;
  }
};

struct ExplorerListFake : mod2007::ExplorerWrappers {
  std::shared_ptr<Collection> list = Collection::Create();
  Variant ExplorerList() override { return Variant(std::static_pointer_cast<Object>(list)); }
};

// The message pump: counts its calls and runs what the test gives at the
// call of that number (counted from 1).
struct MessagePumpFake : mod2007::LinkMessagePump {
  int pumps = 0;
  std::map<int, std::function<void()>> during;
  void DoEvents() override {
    ++pumps;
    auto it = during.find(pumps);
    if (it != during.end()) it->second();
  }
};

// Search keys the test hands out, by item.
struct SearchKeysFake : runtime::ItemIdentity {
  std::map<const Object*, std::string> keys;
  Variant SafeItem(const Variant&, bool&) override { return Variant::Nothing(); }
  std::string SearchKey(const Variant& item) override {
    auto it = item.IsObject() ? keys.find(item.AsObject().get()) : keys.end();
    return it == keys.end() ? std::string() : it->second;
  }
};

// A running client (version 11) whose safe inspector is registered, with the
// session's objects over its Application.
class ItemWindowTest : public outlook::testing::ClientTest {
 protected:
  void SetUp() override {
    ClientTest::SetUp();
    redemption::RegisterProgIds(fixture.profile);
    objects.Application = Variant(ObjectPtr(session->App()));
  }
  void TearDown() override {
    for (const auto& id : redemption::ProgIds()) ProgIdRegistry::Instance().Unregister(id);
  }
  static Variant V(const std::shared_ptr<outlook::Item>& item) { return Variant(ObjectPtr(item)); }
  static Variant V(const std::shared_ptr<outlook::Inspector>& window) { return Variant(ObjectPtr(window)); }
  // The names of the window's command bars, in order.
  static std::vector<std::string> BarNames(const std::shared_ptr<outlook::Inspector>& window) {
    std::vector<std::string> names;
    Variant bars = GetMember(V(window), "CommandBars");
    for (std::int32_t i = 1; i <= GetMember(bars, "Count").ToLong(); ++i) {
      names.push_back(GetMember(CallMember(bars, "Item", {Variant(i)}), "Name").ToString());
    }
    return names;
  }

  modQVL::ExecutionLog tracer;
  runtime::SessionObjects objects{Variant::Nothing()};
};

}  // namespace qv::inspectors::test
