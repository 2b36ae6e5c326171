// bench-links: addin_parameters addin_runtime platform_ado platform_windows platform_automation
// The parameter folder is read once per load and every later read is a
// lookup in the cached recordset: a load of a full parameter set and the
// read of a cached parameter are what start-up and every item window pay.
#include <benchmark/benchmark.h>

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "addin/parameters/language_session.h"
#include "addin/parameters/locale_text.h"
#include "addin/parameters/parameter_store.h"
#include "addin/runtime/session_objects.h"
#include "platform/automation/collection.h"

namespace {

using namespace qv;
using namespace qv::parameters;

class MemoryFolder : public ParameterFolder {
 public:
  explicit MemoryFolder(int count) {
    for (int i = 0; i < count; ++i) items.emplace_back("Parameter " + std::to_string(i), "Value " + std::to_string(i));
  }
  std::string EntryIdHex() override { return "00000000ABCDEF0123456789"; }
  std::int32_t Count() override { return static_cast<std::int32_t>(items.size()); }
  bool ReadItem(std::int32_t index, std::string& subject, std::string& body) override {
    subject = items[static_cast<std::size_t>(index - 1)].first;
    body = items[static_cast<std::size_t>(index - 1)].second;
    return true;
  }
  std::optional<std::string> CreateItem(const std::string&, const std::string&) override { return std::nullopt; }
  std::vector<std::pair<std::string, std::string>> items;
};

void BM_LoadParameters300(benchmark::State& state) {
  MemoryFolder folder(300);
  modQVL::ExecutionLog tracer;
  for (auto _ : state) {
    auto rs = GetAllParameters(tracer, folder);
    benchmark::DoNotOptimize(rs);
  }
}
BENCHMARK(BM_LoadParameters300);

// The folder model with one parameters folder.
class OneFolder : public ParameterFolderSource {
 public:
  explicit OneFolder(ParameterFolderPtr folder) : folder_(std::move(folder)) {}
  ParameterFolderPtr ParametersFolder() override { return folder_; }
  bool OfflineInPublicStore() override { return false; }

 private:
  ParameterFolderPtr folder_;
};

void BM_GetCachedParameter(benchmark::State& state) {
  OneFolder folders(std::make_shared<MemoryFolder>(300));
  const modLanguage::UserLocale locale{"en_US"};
  modQVL::ExecutionLog tracer;
  modLanguage::LanguageSession language(locale, tracer);
  runtime::SessionObjects objects{Variant::Nothing()};
  objects.ClientObject = Variant(ObjectPtr(Collection::Create()));  // a session runs
  ParameterSession session(folders, language, objects, tracer);
  session.GetParameter("Parameter 150", Variant(""), false, true, false);
  for (auto _ : state) {
    auto value = session.GetParameter("Parameter 150", Variant(""), false, true, false);
    benchmark::DoNotOptimize(value);
  }
}
BENCHMARK(BM_GetCachedParameter);

}  // namespace

BENCHMARK_MAIN();
