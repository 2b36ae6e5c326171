// bench-links: quorvel_host addin_session platform_outlook platform_forms platform_cdo platform_redemption platform_mapi platform_sqlite platform_windows platform_automation
// The item windows' bars and tab pages, through the whole road of the
// product in this process, on the shipped default folder set filled with
// 100,000 items, whose Tasks and Journals folders hold 100,000 items each.
//
// BM_ContactRoundNoBars and BM_ContactRoundWithBars: the round of
// contact_round_bench (a contact linked to 20 contacts opened from the
// folder view, three fields changed, saved, its window closed), first with
// the Contacts folder class's four bar switches (DefaultToolBar,
// LinksToolBar, EmailToolBar, RegardingToolBar) off in the session's
// class, then on: the window
// gets its Standard controls, the bar "Quorvel", the Links, Mail and
// Activity bars, and its first tab page lists its linked appointments.
// Counter ratio_vs_no_bars (target at most 1.5): a round with the bars over
// one without, in the same session, the switches turned before each round,
// from the best of batches taken in turns (bench/reference_ratio.h): two
// sessions timed one after the other saw a neighbour's load in the ratio.
// cpu_ms: the CPU time of a round of the timed loop.
//
// BM_TabChange: in the contact's window, a change of tab page to Tasks and
// one to Phone Calls (Journals), each listing the 20 items of the 100,000
// linked to the contact, as a person clicks the tabs; the reference is
// Items.Restrict of the same two filters with the 20 items of each read.
// Counter ratio_vs_restrict (target at most 2), from the best of batches
// taken in turns (bench/reference_ratio.h); listed: the items each change
// lists (20).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>
#include <stdexcept>
#include <string>

#include "bench/contact_round_fixture.h"
#include "bench/default_set_fill.h"
#include "bench/reference_ratio.h"
#include "host/commands.h"
#include "platform/automation/object.h"
#include "platform/forms/form_page.h"
#include "platform/forms/user_actions.h"
#include "platform/mapi/folder.h"
#include "platform/mapi/guid.h"
#include "platform/mapi/message.h"
#include "platform/mapi/store.h"
#include "platform/outlook/inspector.h"
#include "platform/outlook/item.h"
#include "platform/outlook/view_control.h"
#include "platform/sqlite/transaction.h"

namespace {

[[maybe_unused]] const bool kBarsRoundFilesChecked = qv::bench::CheckDefaultSetFiles();

constexpr int kBarsRoundItems = 100000;
constexpr int kBarsRoundFolderItems = 100000;

void BarsRoundFillUp(const qv::mapi::FolderPtr& folder, const char* messageClass, int count) {
  const std::string name = folder->Name();
  for (int done = static_cast<int>(folder->ContentCount()); done < count;) {
    qv::sql::Transaction batch(folder->GetStore()->Db());
    for (int i = 0; i < 1000 && done < count; ++i, ++done) {
      auto m = folder->CreateMessage();
      m->Set(qv::mapi::tags::PR_MESSAGE_CLASS, qv::mapi::PropValue::String(messageClass));
      m->Set(qv::mapi::tags::PR_SUBJECT, qv::mapi::PropValue::String(name + " more " + std::to_string(done)));
      m->SaveChanges();
    }
    batch.Commit();
  }
}

// The contact round's profile, its Tasks and Journals filled up to 100,000
// items each.
qv::bench::BenchProfile& BarsRoundMadeProfile() {
  return qv::bench::MadeRoundProfile("item-window-bars", kBarsRoundItems, [](const qv::mapi::FolderPtr& root) {
    BarsRoundFillUp(qv::bench::DefaultSetFolder(root, "Tasks"), "IPM.Task.QVTask", kBarsRoundFolderItems);
    BarsRoundFillUp(qv::bench::DefaultSetFolder(root, "Journals"), "IPM.Activity.QVJournal", kBarsRoundFolderItems);
  });
}

// The round's contact, of the folder's own form (whose Activities page
// lists its items), and 20 tasks and 20 journal entries linked to it
// (their link lists name its search key, as linking them through their
// windows leaves them), spread over the folders: every 5,000th item. Once
// a program.
const qv::bench::RoundContact& BarsRoundPrepared(const std::filesystem::path& profileDir) {
  static std::unique_ptr<qv::bench::RoundContact> prepared;
  if (prepared) return *prepared;
  prepared = std::make_unique<qv::bench::RoundContact>(qv::bench::PrepareRoundContact(profileDir, ""));
  auto profile = qv::bench::OpenBenchProfile(profileDir);
  const std::string rootId = qv::win::Settings(profileDir).GetSetting("Quorvel", "Startup", "RootFolder", "");
  for (const auto& store : profile->Stores()) {
    if (store->Kind() != qv::mapi::StoreKind::Public) continue;
    const qv::mapi::FolderPtr root = store->OpenFolder(qv::mapi::FromHexId(rootId));
    for (const char* path : {"Tasks", "Journals"}) {
      qv::mapi::FolderPtr folder = qv::bench::DefaultSetFolder(root, path);
      const auto messages = folder->Messages();
      qv::sql::Transaction batch(folder->GetStore()->Db());
      for (int i = 0; i < qv::bench::kRoundContactLinks; ++i) {
        const auto& m = messages.at(static_cast<std::size_t>(i) * (messages.size() / qv::bench::kRoundContactLinks));
        const qv::mapi::PropTag tag = m->NamedTag(
            qv::mapi::NamedProp::Name(qv::mapi::psets::PS_PUBLIC_STRINGS, "qvLinks"), qv::mapi::PT_STRING8, true);
        m->Set(tag, qv::mapi::PropValue::String(prepared->searchKey + ";"));
        m->SaveChanges();
      }
      batch.Commit();
    }
  }
  return *prepared;
}

// The Contacts folder class's four bar switches, as the session holds
// them (ClientObject.GetFolderClassByAlias), for the windows opened after.
void BarsRoundSwitchBars(qv::bench::RoundSession& s, bool on) {
  const qv::Variant folderClass = qv::CallMember(qv::GetMember(s.App(), "ClientObject"), "GetFolderClassByAlias",
                                                 {qv::Variant(std::string("Contacts"))});
  for (const char* name : {"DefaultToolBar", "LinksToolBar", "EmailToolBar", "RegardingToolBar"}) {
    qv::LetMember(folderClass, name, qv::Variant(on));
  }
}

// The bars a window shows, product's only ("Quorvel*").
long BarsRoundProductBars(qv::outlook::Inspector& window) {
  long n = 0;
  for (const auto& bar : window.Bars()->Bars()->TopLevel()) {
    if (bar->Visible() && bar->Name().rfind("Quorvel", 0) == 0) ++n;
  }
  return n;
}

void BarsRound(benchmark::State& state, bool bars) {
  qv::host::RegisterComponents();
  qv::bench::BenchProfile& p = BarsRoundMadeProfile();
  const qv::bench::RoundContact& prepared = BarsRoundPrepared(p.profile);
  qv::bench::RoundSession s(p.profile);
  BarsRoundSwitchBars(s, bars);
  qv::mapi::FolderPtr root = s.Root(p.profile);
  qv::Variant nameSpace = s.NameSpace();
  const qv::Variant storeId(qv::mapi::ToHex(root->GetStore()->EntryId()));
  long round = 0;
  long productBars = 0;
  const double cpuBefore = qv::bench::ThreadCpuSeconds();
  for (auto _ : state) {
    ++round;
    std::string why;
    const auto counted = [&](qv::outlook::Inspector& window) {
      if (round == 1) productBars = BarsRoundProductBars(window);
    };
    if (!qv::bench::RunContactRound(s, nameSpace, storeId, prepared.entryId, round, why, counted)) {
      state.SkipWithError(why.c_str());
      break;
    }
  }
  const double rounds = std::max<double>(1, static_cast<double>(state.iterations()));
  const double cpuPerRound = (qv::bench::ThreadCpuSeconds() - cpuBefore) / rounds;
  state.counters["cpu_ms"] = cpuPerRound * 1e3;
  state.counters["product_bars"] = static_cast<double>(productBars);
  state.counters["open_windows"] = static_cast<double>(s.Client().InspectorList()->List().size());
  if (bars) {
    auto roundOf = [&](bool on) {
      BarsRoundSwitchBars(s, on);
      std::string why;
      if (!qv::bench::RunContactRound(s, nameSpace, storeId, prepared.entryId, ++round, why)) {
        throw std::runtime_error(why);
      }
    };
    state.counters["ratio_vs_no_bars"] =
        qv::bench::RatioOfBest([&] { roundOf(true); }, [&] { roundOf(false); }, 5, 0.2);
  }
}

void BM_ContactRoundNoBars(benchmark::State& state) { BarsRound(state, false); }
void BM_ContactRoundWithBars(benchmark::State& state) { BarsRound(state, true); }
BENCHMARK(BM_ContactRoundNoBars)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ContactRoundWithBars)->Unit(benchmark::kMillisecond)->UseRealTime();

// The view control of the contact's Activities page.
std::shared_ptr<qv::outlook::ViewControl> BarsRoundViewControl(const qv::forms::FormPagePtr& page) {
  for (const auto& control : page->Descendants()) {
    if (auto view = std::dynamic_pointer_cast<qv::outlook::ViewControl>(control)) return view;
  }
  return nullptr;
}

void BM_TabChange(benchmark::State& state) {
  qv::host::RegisterComponents();
  qv::bench::BenchProfile& p = BarsRoundMadeProfile();
  const qv::bench::RoundContact& prepared = BarsRoundPrepared(p.profile);
  qv::bench::RoundSession s(p.profile);
  BarsRoundSwitchBars(s, true);
  qv::mapi::FolderPtr root = s.Root(p.profile);
  qv::Variant nameSpace = s.NameSpace();
  const qv::Variant storeId(qv::mapi::ToHex(root->GetStore()->EntryId()));
  qv::outlook::ItemPtr contact =
      qv::outlook::AsItem(qv::CallMember(nameSpace, "GetItemFromID", {qv::Variant(prepared.entryId), storeId}));
  s.Explorer().ActivateWindow();
  auto window = contact ? contact->Display() : nullptr;
  qv::forms::FormPagePtr page = window ? window->ModifiedFormPages()->Find("Activities") : nullptr;
  auto view = page ? BarsRoundViewControl(page) : nullptr;
  if (!view) {
    state.SkipWithError(!window ? "the contact's window did not open"
                        : !page ? "the contact's window has no page Activities"
                                : "the contact's page Activities has no view control");
    return;
  }
  // A person's click on a tab, and what the page then lists.
  std::string filters[2];
  long listed = 0;
  auto choose = [&](const char* tab, std::string& filter) {
    qv::forms::UserAction action;
    std::string error;
    qv::forms::ParseUserAction(std::string("pick mpgQVItems \"") + tab + "\"", action, error);
    const std::string refused = qv::forms::ApplyUserAction(*page, nullptr, action);
    if (!refused.empty()) throw std::runtime_error(refused);
    filter = view->Restriction();
    listed = static_cast<long>(view->ListedItems().size());
  };
  auto changes = [&] {
    choose("Tasks", filters[0]);
    choose("Phone Calls", filters[1]);
  };
  changes();
  const long listedOfChange = listed;
  // The same two filters through Items.Restrict, each found item read as
  // the list reads its subject.
  qv::Variant folders[2] = {s.ClientFolder(qv::bench::DefaultSetFolder(root, "Tasks")),
                            s.ClientFolder(qv::bench::DefaultSetFolder(root, "Journals"))};
  qv::Variant items[2] = {qv::GetMember(folders[0], "Items"), qv::GetMember(folders[1], "Items")};
  long restricted = 0;
  auto reference = [&] {
    for (int i = 0; i < 2; ++i) {
      qv::Variant found = qv::CallMember(items[i], "Restrict", {qv::Variant(filters[i])});
      restricted = qv::GetMember(found, "Count").ToLong();
      for (long n = 1; n <= restricted; ++n) {
        benchmark::DoNotOptimize(
            qv::GetMember(qv::CallMember(found, "Item", {qv::Variant::Long(static_cast<std::int32_t>(n))}), "Subject"));
      }
    }
  };
  reference();
  for (auto _ : state) changes();
  state.counters["listed"] = static_cast<double>(listedOfChange);
  state.counters["restricted"] = static_cast<double>(restricted);
  state.counters["ratio_vs_restrict"] = qv::bench::RatioOfBest(changes, reference, 5, 0.2);
  window->Close(qv::outlook::olDiscard);
}
BENCHMARK(BM_TabChange)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
