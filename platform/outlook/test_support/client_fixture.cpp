#include "platform/outlook/test_support/client_fixture.h"

#include "platform/mapi/folder.h"
#include "platform/mapi/message.h"
#include "platform/mapi/store.h"
#include "platform/outlook/application.h"
#include "platform/outlook/explorer.h"
#include "platform/outlook/folder.h"
#include "platform/outlook/inspector.h"
#include "platform/outlook/item.h"
#include "platform/outlook/session.h"

namespace qv::outlook::testing {

void EventLog::Hook(const std::string& label, EventSource& source) {
  connections_.push_back(source.Connect("", [this, label](std::string_view event, Args& args) {
    std::string entry = label + "." + std::string(event);
    if (!args.empty() && args[0].IsString()) entry += "(" + args[0].AsString() + ")";
    entries.push_back(entry);
  }));
}

void EventLog::HookInspectors(Inspectors& inspectors) {
  Hook("Inspectors", inspectors.Events());
  connections_.push_back(inspectors.Events().On("NewInspector", [this](Args& a) {
    auto insp = std::dynamic_pointer_cast<Inspector>(a[0].ToObject());
    Hook("Inspector", insp->Events());
  }));
}

ClientTest::ClientTest() = default;
ClientTest::~ClientTest() = default;

void ClientTest::SetUp() { Start("11.0"); }

void ClientTest::Start(const std::string& version) {
  session.reset();
  fixture = mapi::testing::StoreBuilder().Build();
  SessionOptions options;
  options.version = version;
  session = Session::Create(fixture.profile, options);
}

mapi::FolderPtr ClientTest::Folder(std::int32_t which) { return DefaultFolder(*session, which); }

std::shared_ptr<Explorer> ClientTest::OpenExplorer(std::int32_t which) {
  auto ex = session->ExplorerList()->Add(Folder(which));
  ex->Display();
  return ex;
}

ItemPtr ClientTest::NewItem(std::int32_t type) { return session->App()->CreateItem(type); }

ItemPtr ClientTest::SavedContact(const std::string& fullName) {
  auto c = NewItem(olContactItem);
  c->SetField("FullName", fullName);
  c->Save();
  return c;
}

std::shared_ptr<Items> ClientTest::ItemsOf(const mapi::FolderPtr& folder) {
  auto items = std::make_shared<Items>(session, folder);
  session->TrackItems(items);
  return items;
}

std::string ClientTest::StoredSubject(const ItemPtr& item) {
  auto m = item->Message()->GetStore()->OpenMessage(item->Message()->EntryId());
  return m->GetString(mapi::tags::PR_SUBJECT);
}

void StoreFileSessionTest::SetUp() {
  path_ = dir_.File("personal.qvstore");
  fixture_ = mapi::testing::StoreBuilder().StoreFileAt(path_).Build();
  session_ = Session::Create(fixture_.profile, SessionOptions{});
}

}  // namespace qv::outlook::testing
