// bench-links: addin_links platform_outlook platform_cdo platform_redemption platform_mapi platform_sqlite platform_windows platform_automation
// FindMessageByKeyField finding one contact by its search key (key field
// "806027522", the first match as a client item) in the shipped default
// folder set's Contacts folder filled with 1,000, 10,000 and 100,000
// contacts, in a profile on disk - the search the links make for every
// linked item they open - side by side with the floor under it in the same
// program: `ratio_vs_index_read` is the search's CPU time over one indexed
// SQLite point lookup of the same kind of key on the store's own key table
// over the same connection, `ratio_vs_sqlite` over that lookup joined with
// the reading of the item's properties (reference_ratio.h: best batches,
// taken in turns). The session answers as a 2003 client whose root is in
// the public folders ("Exch-Online"): the client's own Items.Find.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "addin/links/key_field_search.h"
#include "addin/runtime/execution_log.h"
#include "addin/runtime/message_boxes.h"
#include "addin/stores/value_cache.h"
#include "bench/default_set_fill.h"
#include "bench/reference_ratio.h"
#include "platform/automation/object.h"
#include "platform/automation/vbruntime.h"
#include "platform/cdo/cdo.h"
#include "platform/mapi/entryid.h"
#include "platform/mapi/folder.h"
#include "platform/mapi/guid.h"
#include "platform/mapi/message.h"
#include "platform/mapi/profile.h"
#include "platform/mapi/store.h"
#include "platform/outlook/application.h"
#include "platform/outlook/session.h"
#include "platform/redemption/redemption.h"
#include "platform/sqlite/statement.h"
#include "platform/sqlite/transaction.h"
#include "platform/windows/event_loop.h"

namespace {

// Before any benchmark runs, or any output is printed.
[[maybe_unused]] const bool kKeySearchFilesChecked = qv::bench::CheckDefaultSetFiles();

namespace fs = std::filesystem;


// What the search asks of the session, answered as a 2003 client whose root
// lies in the public folders; the conversions go to the client and CDO.
class KeySearchBenchNeighbours : public qv::links::KeySearchNeighbours {
 public:
  KeySearchBenchNeighbours(qv::Variant application, qv::Variant nameSpace)
      : application_(std::move(application)), nameSpace_(std::move(nameSpace)) {}
  std::string StoreLocation() override { return "Exch-Online"; }
  std::string OutlookVersion() override { return qv::GetMember(application_, "Version").ToString(); }
  std::string InterfaceLanguage() override { return "English"; }
  bool SessionStarted() override { return true; }
  bool ExplorerWindowsFollowed() override { return false; }
  bool IsMailboxStore(const qv::Variant&) override { return false; }
  qv::Variant MapiFolder2OutlookFolder(const qv::Variant& cdoFolder) override {
    return qv::CallMember(nameSpace_, "GetFolderFromID",
                          {qv::GetMember(cdoFolder, "ID"), qv::GetMember(cdoFolder, "StoreID")});
  }
  qv::Variant OutlookFolder2MapiFolder(const qv::Variant&) override { return qv::Variant::Nothing(); }
  qv::Variant OutlookItem2MAPIMessage(const qv::Variant&) override { return qv::Variant::Nothing(); }
  qv::Variant MapiMessage2OutlookItem(const qv::Variant& message) override {
    return qv::CallMember(nameSpace_, "GetItemFromID", {qv::GetMember(message, "ID"), qv::GetMember(message, "StoreID")});
  }
  void SortFolderBy(const qv::Variant& folder, const std::string& field) override {
    qv::CallMember(qv::GetMember(folder, "Items"), "Sort", {qv::Variant(field)});
  }
  qv::Variant LinkListOf(const qv::Variant&) override { return qv::Variant(std::string()); }
  qv::Variant HiddenItemsOf(const qv::Variant&) override { return qv::Variant::Nothing(); }
  qv::Variant CdoSession() override { return qv::Variant::Nothing(); }
  qv::Variant NameSpace() override { return nameSpace_; }
  qv::Variant MAPIUtils() override { return qv::Variant::Nothing(); }

 private:
  qv::Variant application_;
  qv::Variant nameSpace_;
};

class KeySearchBenchBoxes : public qv::runtime::MessageBoxes {
 public:
  std::int32_t Show(const std::string&, std::int32_t, std::string&) override { return 0; }
};

std::string KeySearchBenchKey(int i) {
  char text[40];
  const auto u = static_cast<unsigned>(i);
  std::snprintf(text, sizeof text, "%08X%08X%08X%08X", u * 2654435761u, u, ~u, u ^ 0x5bd1e995u);
  return text;
}

// The profile, its client and the search, made once.
struct KeySearchBenchSet {
  fs::path dir;
  std::shared_ptr<qv::mapi::Profile> profile;
  qv::mapi::FolderPtr contacts;
  qv::mapi::PropTag keyTag = 0;
  std::vector<std::string> keys;
  std::unique_ptr<qv::win::EventLoop> loop;
  std::unique_ptr<qv::win::ScopedCurrent<qv::win::EventLoop>> installed;
  std::shared_ptr<qv::outlook::Session> client;
  qv::Variant folder;
  std::unique_ptr<KeySearchBenchNeighbours> neighbours;
  qv::stores::SessionValueCache cache;
  KeySearchBenchBoxes boxes;
  qv::modQVL::ExecutionLog tracer;
  std::unique_ptr<qv::links::KeyFieldSearch> search;

  ~KeySearchBenchSet() {
    search.reset();
    neighbours.reset();
    folder = qv::Variant::Nothing();
    client.reset();
    installed.reset();
    loop.reset();
    contacts.reset();
    profile.reset();
    std::error_code ignored;
    fs::remove_all(dir, ignored);
  }
};

void KeySearchBenchFill(KeySearchBenchSet& s, int contacts) {
  const qv::mapi::StorePtr store = s.contacts->GetStore();
  s.keyTag = store->TagFromName(qv::mapi::NamedProp::Name(qv::mapi::psets::PS_PUBLIC_STRINGS, "qvSearchKey"),
                                qv::mapi::PT_STRING8, true);
  constexpr int kBatch = 1000;
  for (int from = 0; from < contacts; from += kBatch) {
    qv::sql::Transaction batch(store->Db());
    for (int i = from; i < contacts && i < from + kBatch; ++i) {
      auto m = s.contacts->CreateMessage();
      const std::string name = "Contact " + std::to_string(i);
      m->Set(qv::mapi::tags::PR_MESSAGE_CLASS, qv::mapi::PropValue::String("IPM.Contact.QVContact"));
      m->Set(qv::mapi::tags::PR_SUBJECT, qv::mapi::PropValue::String(name));
      m->Set(qv::mapi::tags::PR_DISPLAY_NAME, qv::mapi::PropValue::String(name));
      m->Set(s.keyTag, qv::mapi::PropValue::String(s.keys[static_cast<std::size_t>(i)]));
      m->SaveChanges();
    }
    batch.Commit();
  }
}

KeySearchBenchSet& KeySearchBenchMake(KeySearchBenchSet& s, int contacts);

// The set of a size, made once; the set of another size goes first.
KeySearchBenchSet& KeySearchBenchShared(int contacts) {
  static std::map<int, std::unique_ptr<KeySearchBenchSet>> sets;
  auto& made = sets[contacts];
  if (made) return *made;
  // One profile at a time on the disk.
  sets.clear();
  auto& fresh = sets[contacts];
  fresh = std::make_unique<KeySearchBenchSet>();
  return KeySearchBenchMake(*fresh, contacts);
}

KeySearchBenchSet& KeySearchBenchMake(KeySearchBenchSet& s, int contacts) {
  s.dir = fs::temp_directory_path() / ("qv-bench-key-search-" + std::to_string(std::random_device{}()));
  fs::create_directories(s.dir / "profile");
  qv::mapi::StoreOptions mailbox;
  mailbox.ownerName = mailbox.userName = mailbox.alias = "bench";
  s.profile = qv::mapi::Profile::OpenDirectory((s.dir / "profile").string(), mailbox, true);
  const qv::mapi::FolderPtr root = qv::bench::MakeDefaultSet(s.profile);
  s.contacts = qv::bench::DefaultSetFolder(root, "Contacts");
  for (int i = 0; i < contacts; ++i) s.keys.push_back(KeySearchBenchKey(i));
  KeySearchBenchFill(s, contacts);

  s.loop = std::make_unique<qv::win::EventLoop>();
  s.installed = std::make_unique<qv::win::ScopedCurrent<qv::win::EventLoop>>(*s.loop);
  qv::cdo::RegisterProgIds(s.profile);
  qv::redemption::RegisterProgIds(s.profile);
  s.client = qv::outlook::Session::Create(s.profile);
  const qv::Variant application{qv::ObjectPtr(s.client->App())};
  const qv::Variant nameSpace = qv::GetMember(application, "Session");
  s.folder = qv::CallMember(nameSpace, "GetFolderFromID",
                            {qv::Variant(qv::mapi::ToHex(s.contacts->EntryId())),
                             qv::Variant(qv::mapi::ToHex(s.contacts->GetStore()->EntryId()))});
  s.neighbours = std::make_unique<KeySearchBenchNeighbours>(application, nameSpace);
  s.search = std::make_unique<qv::links::KeyFieldSearch>(*s.neighbours, s.cache, s.boxes, s.tracer);
  return s;
}

// The floor: the index read alone, as the store keeps it (text lower-cased).
std::size_t KeySearchBenchPointLookup(KeySearchBenchSet& s, const std::string& key) {
  qv::sql::Stmt st(s.contacts->GetStore()->Db(), "SELECT obj FROM keys WHERE folder=? AND tag=? AND key=?");
  const std::string kept = qv::vb::LCase(key);
  st.Bind(1, std::int64_t{s.contacts->Id()}).Bind(2, std::int64_t{s.keyTag}).Bind(3, std::string_view(kept));
  std::size_t n = 0;
  while (st.Step()) ++n;
  return n;
}

// The same job done in SQL alone: the item found through the key index, and
// its stored properties read, as the search hands back the item it found.
std::size_t KeySearchBenchItemLookup(KeySearchBenchSet& s, const std::string& key) {
  qv::sql::Stmt st(s.contacts->GetStore()->Db(),
                   "SELECT p.tag, p.value FROM keys k JOIN props p ON p.obj = k.obj"
                   " WHERE k.folder=? AND k.tag=? AND k.key=?");
  const std::string kept = qv::vb::LCase(key);
  st.Bind(1, std::int64_t{s.contacts->Id()}).Bind(2, std::int64_t{s.keyTag}).Bind(3, std::string_view(kept));
  std::size_t properties = 0, bytes = 0;
  while (st.Step()) {
    ++properties;
    if (st.Kind(1) == qv::sql::ColumnKind::Text) bytes += st.Text(1).size();
    if (st.Kind(1) == qv::sql::ColumnKind::Blob) bytes += st.BlobString(1).size();
  }
  benchmark::DoNotOptimize(bytes);
  return properties > 0 ? 1 : 0;
}

qv::Variant KeySearchBenchFind(KeySearchBenchSet& s, const std::string& key) {
  qv::links::KeySearchRequest request;
  request.keyField = "806027522";
  request.keyValue = qv::Variant(key);
  request.folder = s.folder;
  request.asOutlookItem = true;
  return s.search->Find(request);
}

void BM_FindMessageByKeyField(benchmark::State& state) {
  KeySearchBenchSet& s = KeySearchBenchShared(static_cast<int>(state.range(0)));
  const std::size_t n = s.keys.size();
  std::size_t i = 0;
  for (auto _ : state) {
    if (!KeySearchBenchFind(s, s.keys[(i += 7919) % n]).HoldsObject()) state.SkipWithError("not found");
  }
  std::size_t found = 0, looked = 0, j = 0, k = 0;
  const auto search = [&] {
    ++looked;
    if (KeySearchBenchFind(s, s.keys[(j += 7919) % n]).HoldsObject()) ++found;
  };
  const double ratio = qv::bench::RatioOfBest(search, [&] {
    ++looked;
    found += KeySearchBenchItemLookup(s, s.keys[(k += 7919) % n]);
  });
  const double overIndex = qv::bench::RatioOfBest(search, [&] {
    ++looked;
    found += KeySearchBenchPointLookup(s, s.keys[(k += 7919) % n]);
  });
  if (found != looked) state.SkipWithError("a key was not found");
  // Against the SQL that finds the item and reads it, the job the search
  // does; and against the bare index read under both.
  state.counters["ratio_vs_sqlite"] = ratio;
  state.counters["ratio_vs_index_read"] = overIndex;
  state.counters["items"] = static_cast<double>(n);
}
BENCHMARK(BM_FindMessageByKeyField)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMicrosecond);

}  // namespace
