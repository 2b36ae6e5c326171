// bench-links: addin_parameters addin_runtime platform_ado platform_windows platform_automation pugixml::pugixml
// Translate runs on every caption, tool tip, message and status text: a text
// the table knows must cost a hash probe, not a filter over the table. An
// unknown text is learned and the whole working table saved, as the product
// does; that is the price of a text's first showing. A known text is
// measured beside the least any lookup costs: a std::unordered_map find and
// the copy of the value found (counter ratio_vs_hashmap); a text with a
// placeholder beside the two finds its rule makes (the text with its
// placeholder marked, then the placeholder's content) and the marker's
// replacement (ratio_vs_hashmap_2_finds). The working table's loading, from
// the file as the product saves it (its rows still pending) and with the
// index the lookups read, is measured beside pugixml loading the same file
// (ratio_vs_pugixml).
#include <benchmark/benchmark.h>
#include <pugixml.hpp>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <unordered_map>

#include "addin/parameters/cls_language.h"
#include "addin/parameters/language_session.h"
#include "addin/parameters/locale_text.h"
#include "addin/parameters/table_files.h"
#include "addin/parameters/translation_index.h"
#include "addin/parameters/translate.h"
#include "addin/parameters/translation_table.h"
#include "addin/runtime/execution_log.h"
#include "addin/runtime/mapi_cleanup.h"
#include "bench/reference_ratio.h"
#include "platform/ado/fields.h"
#include "platform/automation/vbruntime.h"
#include "platform/windows/desktop.h"
#include "platform/windows/environment.h"
#include "platform/windows/event_loop.h"
#include "platform/windows/service.h"

namespace {

namespace fs = std::filesystem;
using namespace qv;
using namespace qv::modLanguage;

constexpr int kRows = 5000;

std::string TextOf(int i) { return "Status text number " + std::to_string(i) + " of the explorer window"; }
std::string FrenchOf(int i) { return "Texte d'état numéro " + std::to_string(i); }

// The same 5,000 pairs in a hash map.
std::unordered_map<std::string, std::string> HashMapTable() {
  std::unordered_map<std::string, std::string> table;
  for (int i = 0; i < kRows; ++i) table.emplace(TextOf(i), FrenchOf(i));
  return table;
}

std::string HashMapFindAndCopy(const std::unordered_map<std::string, std::string>& table, const std::string& text) {
  auto it = table.find(text);
  return it == table.end() ? text : it->second;
}

// A program folder of its own with a 5,000-row French table as the user's
// working table, logging off, the tracer's cleanup set.
class CountedCleanup : public runtime::MapiCleanup {
 public:
  long cleanups = 0;
  void CleanupMAPIUtils() override { ++cleanups; }
};

struct Session {
  fs::path folder;
  win::EventLoop loop;
  win::Environment& environment = loop.GetDesktop().Machine();
  modQVL::ExecutionLog tracer;
  CountedCleanup store;
  UserLocale locale{"fr_FR.UTF-8"};
  LanguageSession language{locale, tracer};
  win::ScopedCurrent<win::EventLoop> installLoop{loop};

  Session() {
    char pattern[] = "/tmp/quorvel-translation-bench-XXXXXX";
    folder = ::mkdtemp(pattern);
    environment.SetProgramFolder(folder);
    environment.SetUserName("benchuser");
    tracer.mapiCleanup = &store;
    auto rs = NewTranslationTable(TableForm::Working);
    for (int i = 0; i < kRows; ++i) {
      rs->AddNew();
      rs->Field(Variant(kNativeField)).SetValue(Variant("français"));
      rs->Field(Variant(kNativeTextField)).SetValue(Variant(FrenchOf(i)));
      rs->Field(Variant(kDefaultField)).SetValue(Variant("English"));
      rs->Field(Variant(kDefaultTextField)).SetValue(Variant(TextOf(i)));
      rs->Update();
    }
    rs->Save(Variant((folder / "français.xml").string()));
    language.CreateGlobalLanguage();
  }
  ~Session() {
    language.SaveAndReleaseGlobalLanguage();
    std::error_code ignored;
    fs::remove_all(folder, ignored);
  }
};

// The reference on its own, for the figures' table.
void BM_HashMapFindAndCopy(benchmark::State& state) {
  const auto table = HashMapTable();
  const std::string text = TextOf(kRows / 2);
  for (auto _ : state) benchmark::DoNotOptimize(HashMapFindAndCopy(table, text));
}
BENCHMARK(BM_HashMapFindAndCopy);

// The ratio of a translation of `text` to a hash map lookup of the same
// known text, both timed in turns after the benchmark's own loop.
double RatioToHashMap(Session& session, const std::string& text) {
  const auto table = HashMapTable();
  const std::string known = TextOf(kRows / 2);
  return qv::bench::RatioOfBest([&] { benchmark::DoNotOptimize(Translate(session.language, text)); },
                                [&] { benchmark::DoNotOptimize(HashMapFindAndCopy(table, known)); });
}

void BM_TranslateKnownText(benchmark::State& state) {
  Session session;
  const std::string text = TextOf(kRows / 2);
  if (Translate(session.language, text) != FrenchOf(kRows / 2)) state.SkipWithError("the text is not translated");
  for (auto _ : state) benchmark::DoNotOptimize(Translate(session.language, text));
  state.counters["rows"] = static_cast<double>(session.language.GlobalLanguage()->Index().Size());
  state.counters["ratio_vs_hashmap"] = RatioToHashMap(session, text);
}
BENCHMARK(BM_TranslateKnownText);

// The same text in another case: found all the same, through the folded key.
void BM_TranslateKnownTextOtherCase(benchmark::State& state) {
  Session session;
  const std::string text = vb::UCase(TextOf(kRows / 2));
  if (Translate(session.language, text) != FrenchOf(kRows / 2)) state.SkipWithError("the text is not translated");
  for (auto _ : state) benchmark::DoNotOptimize(Translate(session.language, text));
  state.counters["ratio_vs_hashmap"] = RatioToHashMap(session, text);
}
BENCHMARK(BM_TranslateKnownTextOtherCase);

// What the rule asks of a text with a placeholder, done with a hash map:
// the placeholder's content cut out and "{var}" put in its place, the text
// so marked found (1), the content found (2) and put back for the marker.
std::string HashMapPlaceholderLookups(const std::unordered_map<std::string, std::string>& table,
                                      const std::string& text) {
  const std::size_t open = text.find('{');
  const std::size_t close = text.find('}', open);
  const std::string content = text.substr(open + 1, close - open - 1);
  const std::string marked = text.substr(0, open) + "{var}" + text.substr(close + 1);
  auto found = table.find(marked);
  std::string result = found == table.end() ? marked : found->second;
  auto inside = table.find(content);
  const std::string& replacement = inside == table.end() ? content : inside->second;
  const std::size_t at = result.find("{var}");
  if (at != std::string::npos) result.replace(at, 5, replacement);
  return result;
}

void BM_TranslateKnownTextWithPlaceholder(benchmark::State& state) {
  Session session;
  const std::string text = "Category PickList for {E-Mail}";
  Translate(session.language, text);  // learned once
  // The marker's braces go with the placeholder's own text put back.
  const std::string expected = "Category PickList for E-Mail";
  if (Translate(session.language, text) != expected) state.SkipWithError("the text is not given back");
  for (auto _ : state) benchmark::DoNotOptimize(Translate(session.language, text));
  state.counters["ratio_vs_hashmap"] = RatioToHashMap(session, text);
  auto table = HashMapTable();
  table.emplace("Category PickList for {var}", "Category PickList for {var}");
  if (HashMapPlaceholderLookups(table, text) != expected) state.SkipWithError("the reference gives another text");
  state.counters["ratio_vs_hashmap_2_finds"] =
      qv::bench::RatioOfBest([&] { benchmark::DoNotOptimize(Translate(session.language, text)); },
                             [&] { benchmark::DoNotOptimize(HashMapPlaceholderLookups(table, text)); });
}
BENCHMARK(BM_TranslateKnownTextWithPlaceholder);

// Every iteration shows a text never seen: it is learned and the whole
// working table (5,000 rows and the ones learned so far) written to the
// user's file through a temporary file.
void BM_TranslateUnknownText(benchmark::State& state) {
  Session session;
  long n = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(Translate(session.language, "A text never shown before, number " + std::to_string(n++)));
  }
  state.counters["rows_at_end"] = static_cast<double>(session.language.GlobalLanguage()->Index().Size());
}
BENCHMARK(BM_TranslateUnknownText)->Unit(benchmark::kMillisecond);

// The working table's file as the product saves it (rows added and still
// pending), opened as the session opens it; beside pugixml loading the file.
void BM_LoadTranslationTableAsSaved(benchmark::State& state) {
  Session session;
  const fs::path file = session.folder / "fran\xC3\xA7" "ais.xml";
  auto load = [&] { benchmark::DoNotOptimize(modLanguage::OpenTableFile(file)); };
  auto pugi = [&] {
    pugi::xml_document doc;
    benchmark::DoNotOptimize(doc.load_file(file.c_str()));
  };
  if (!modLanguage::OpenTableFile(file)) state.SkipWithError("the table does not open");
  for (auto _ : state) load();
  state.counters["ratio_vs_pugixml"] = qv::bench::RatioOfBest(load, pugi);
  state.counters["rows"] = kRows;
}
BENCHMARK(BM_LoadTranslationTableAsSaved)->Unit(benchmark::kMillisecond);

// The same with the index its lookups read: what a session's start and a
// change of language pay for the table.
void BM_LoadTranslationTableWithIndex(benchmark::State& state) {
  Session session;
  const fs::path file = session.folder / "fran\xC3\xA7" "ais.xml";
  std::size_t indexed = 0;
  auto load = [&] {
    auto rs = modLanguage::OpenTableFile(file);
    modLanguage::TranslationIndex index;
    index.Rebuild(*rs);
    indexed = index.Size();
  };
  auto pugi = [&] {
    pugi::xml_document doc;
    benchmark::DoNotOptimize(doc.load_file(file.c_str()));
  };
  for (auto _ : state) load();
  if (indexed != static_cast<std::size_t>(kRows)) state.SkipWithError("the index does not hold every row");
  state.counters["ratio_vs_pugixml"] = qv::bench::RatioOfBest(load, pugi);
  state.counters["rows"] = static_cast<double>(indexed);
}
BENCHMARK(BM_LoadTranslationTableWithIndex)->Unit(benchmark::kMillisecond);

// For comparison: the recordset filter each lookup stood for before the index.
void BM_LookupFilterOverTheTable(benchmark::State& state) {
  Session session;
  auto rs = session.language.GlobalLanguage()->rs();
  const std::string filter = DefaultLookupFilter(TextOf(kRows / 2));
  for (auto _ : state) {
    rs->SetFilter(Variant(filter));
    benchmark::DoNotOptimize(rs->Field(Variant(kNativeTextField)).Value());
  }
  rs->SetFilter(Variant(""));
}
BENCHMARK(BM_LookupFilterOverTheTable)->Unit(benchmark::kMicrosecond);

}  // namespace
