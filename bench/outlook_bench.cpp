// bench-links: platform_outlook platform_mapi_testsupport platform_mapi platform_office platform_forms platform_windows platform_automation
// The mail client's costs that the add-in feels: opening and closing item
// windows with sinks on every event, and finding an item by a user property
// in a large folder.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/automation/events.h"
#include "platform/mapi/folder.h"
#include "platform/mapi/guid.h"
#include "platform/mapi/message.h"
#include "platform/mapi/profile.h"
#include "platform/mapi/store.h"
#include "platform/mapi/test_support/store_builder.h"
#include "platform/outlook/application.h"
#include "platform/outlook/constants.h"
#include "platform/outlook/explorer.h"
#include "platform/outlook/folder.h"
#include "platform/outlook/inspector.h"
#include "platform/outlook/item.h"
#include "platform/outlook/session.h"
#include "platform/outlook/userfields.h"

namespace {

using namespace qv;
using namespace qv::outlook;

// A session whose Contacts folder holds `count` contacts, each with the user
// property qvSearchKey "K<n>" (listed in the folder's fields).
struct Client {
  mapi::testing::StoreFixture fixture;
  SessionPtr session;
  mapi::FolderPtr contacts;
  std::vector<std::string> entryIds;

  explicit Client(int count) {
    fixture = mapi::testing::StoreBuilder().Build();
    session = Session::Create(fixture.profile);
    contacts = DefaultFolder(*session, olFolderContacts);
    AddFolderUserField(*contacts, UserFieldDef{"qvSearchKey", olText, 0});
    auto np = mapi::NamedProp::Name(mapi::psets::PS_PUBLIC_STRINGS, "qvSearchKey");
    for (int i = 0; i < count; ++i) {
      auto m = contacts->CreateMessage();
      m->Set(mapi::tags::PR_MESSAGE_CLASS, mapi::PropValue::String("IPM.Contact"));
      std::string name = "Contact ";
      name += std::to_string(i);
      std::string key(1, 'K');
      key += std::to_string(i);
      m->Set(mapi::tags::PR_DISPLAY_NAME, mapi::PropValue::String(name));
      m->Set(m->NamedTag(np, mapi::PT_STRING8, true), mapi::PropValue::String(key));
      m->SaveChanges();
      entryIds.push_back(mapi::ToHex(m->EntryId()));
    }
    session->ExplorerList()->Add(contacts)->Display();
  }
};

// Opens each item in its window and closes it again, with sinks connected
// to NewInspector, the item's Open, Write and Close and the window's
// Activate, Deactivate and Close.
void BM_OpenAndCloseItemsWithEventsHooked(benchmark::State& state) {
  const int count = static_cast<int>(state.range(0));
  Client client(count);
  long events = 0;
  std::vector<Connection> sinks;
  sinks.push_back(client.session->InspectorList()->Events().On("NewInspector", [&](Args& a) {
    ++events;
    auto insp = std::dynamic_pointer_cast<Inspector>(a[0].ToObject());
    sinks.push_back(insp->Events().Connect("", [&](std::string_view, Args&) { ++events; }));
    sinks.push_back(insp->CurrentItem()->Events().Connect("", [&](std::string_view, Args&) { ++events; }));
  }));
  auto ns = client.session->Namespace();
  for (auto _ : state) {
    for (const auto& id : client.entryIds) {
      auto item = ns->GetItemFromID(id, "");
      item->Display();
      item->Close(olDiscard);
    }
    sinks.resize(1);
  }
  state.SetItemsProcessed(state.iterations() * count);
  state.counters["events"] = static_cast<double>(events) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_OpenAndCloseItemsWithEventsHooked)->Arg(10000)->Unit(benchmark::kMillisecond)->Iterations(1);

// Items.Find by a user property in a folder of `count` items.
void BM_ItemsFindByUserProperty(benchmark::State& state) {
  const int count = static_cast<int>(state.range(0));
  static std::unique_ptr<Client> client;
  if (!client || client->entryIds.size() != static_cast<std::size_t>(count)) client = std::make_unique<Client>(count);
  auto items = std::make_shared<Items>(client->session, client->contacts);
  int n = 0;
  for (auto _ : state) {
    auto found = items->Find("[qvSearchKey] = 'K" + std::to_string((n++ * 7919) % count) + "'");
    if (!found) state.SkipWithError("not found");
    benchmark::DoNotOptimize(found);
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_ItemsFindByUserProperty)->Arg(100000)->Unit(benchmark::kMicrosecond);

}  // namespace
