// bench-links: platform_automation
// The hot paths of late-bound code: calling members by name, converting
// Variants, and the VB runtime's text functions.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <string_view>

#include "platform/automation/object.h"
#include "platform/automation/variant.h"
#include "platform/automation/vbruntime.h"

namespace {

using qv::Args;
using qv::MemberTable;
using qv::Variant;

// A small late-bound object for the benchmarks below to call by name. Its two fields are the state
// behind "FullName" and "AddScore"; the other members return constants, so calling them costs
// little beyond the dispatch.
class Contact : public qv::Object {
 public:
  std::string fullName = "Ada Lovelace";
  double score = 0;

  std::string TypeName() const override { return "ContactItem"; }
  const MemberTable& Members() const override {
    // Built on the first call and then shared by every Contact. The lambdas take the instance as a
    // parameter and capture nothing, which is what lets one table serve all objects.
    static const MemberTable table = [] {
      MemberTable t;
      // Filler members so the lookup works on a table of realistic size.
      for (int i = 0; i < 40; ++i) {
        t.Property<Contact>("UserProperty" + std::to_string(i), [](Contact&) { return Variant(0); });
      }
      t.Property<Contact>("LastModificationTime", [](Contact&) { return Variant(0.0); });
      // The second lambda is the setter; the properties above are registered with a getter alone.
      t.Property<Contact>(
          "FullName", [](Contact& c) { return Variant(c.fullName); },
          [](Contact& c, const Variant& v) { c.fullName = v.ToString(); });
      // The score accumulates over calls on the same object, so the returned value changes from
      // one iteration to the next: 1.5, 3, 4.5 for an argument of 1.5.
      t.Method<Contact>("AddScore", [](Contact& c, Args& a) {
        qv::ArgCount(a, 1, 1, "AddScore");
        c.score += a[0].ToDouble();
        return Variant(c.score);
      });
      return t;
    }();
    return table;
  }
};

// The look-up alone, in a table of realistic size, with the name in another
// case than the declaration as late-bound callers write it.
void BM_FindMember(benchmark::State& state) {
  auto contact = std::make_shared<Contact>();
  const MemberTable& table = contact->Members();
  const std::string_view name = "fullname";
  for (auto _ : state) benchmark::DoNotOptimize(table.Find(name));
}
BENCHMARK(BM_FindMember);

// A name too long for the short-string buffer: a look-up that copied the
// name allocated here.
void BM_FindMemberLongName(benchmark::State& state) {
  auto contact = std::make_shared<Contact>();
  const MemberTable& table = contact->Members();
  const std::string_view name = "lastmodificationtime";
  for (auto _ : state) benchmark::DoNotOptimize(table.Find(name));
}
BENCHMARK(BM_FindMemberLongName);

void BM_FindMemberMissing(benchmark::State& state) {
  auto contact = std::make_shared<Contact>();
  const MemberTable& table = contact->Members();
  // Matches none of the 43 registered names, so this times a look-up that fails.
  const std::string_view name = "NoSuchMember";
  for (auto _ : state) benchmark::DoNotOptimize(table.Find(name));
}
BENCHMARK(BM_FindMemberMissing);

void BM_GetPropertyByName(benchmark::State& state) {
  auto contact = std::make_shared<Contact>();
  Args none;
  for (auto _ : state) benchmark::DoNotOptimize(contact->Get("fullname", none));
}
BENCHMARK(BM_GetPropertyByName);

void BM_CallMethodByName(benchmark::State& state) {
  auto contact = std::make_shared<Contact>();
  for (auto _ : state) {
    // Built inside the loop, so its construction is part of the measured time, unlike the empty
    // list reused for the property read above.
    Args args{Variant(1.5)};
    benchmark::DoNotOptimize(contact->Call("AddScore", args));
  }
}
BENCHMARK(BM_CallMethodByName);

void BM_CallThroughVariant(benchmark::State& state) {
  // The Variant holds the object pointer, and with it keeps the Contact alive for the whole run.
  const Variant target(qv::ObjectPtr(std::make_shared<Contact>()));
  for (auto _ : state) benchmark::DoNotOptimize(qv::CallMember(target, "AddScore", {Variant(2)}));
}
BENCHMARK(BM_CallThroughVariant);

void BM_CStrOfDouble(benchmark::State& state) {
  const Variant v(1234.5678);
  for (auto _ : state) benchmark::DoNotOptimize(v.ToString());
}
BENCHMARK(BM_CStrOfDouble);

void BM_CLngOfString(benchmark::State& state) {
  // Surrounding spaces and group separators make the conversion handle more than plain digits.
  const Variant v(" 1,234,567 ");
  for (auto _ : state) benchmark::DoNotOptimize(v.ToLong());
}
BENCHMARK(BM_CLngOfString);

void BM_CDateOfText(benchmark::State& state) {
  const Variant v("1/31/2024 1:05:09 PM");
  for (auto _ : state) benchmark::DoNotOptimize(v.ToDate());
}
BENCHMARK(BM_CDateOfText);

void BM_FormatDate(benchmark::State& state) {
  // As a VB serial date this is the same moment as the text above: day 45322 is 31 January 2024,
  // and 0.545243 of a day is about 13:05:09.
  const Variant v(qv::Date{45322.545243});
  // In VB formats NN is minutes, while MM after YY is the month.
  for (auto _ : state) benchmark::DoNotOptimize(qv::vb::Format(v, "YYMMDDHHNNSS"));
}
BENCHMARK(BM_FormatDate);

void BM_FormatNumber(benchmark::State& state) {
  const Variant v(1234567.891);
  for (auto _ : state) benchmark::DoNotOptimize(qv::vb::Format(v, "#,##0.00"));
}
BENCHMARK(BM_FormatNumber);

void BM_ReplaceTextCompare(benchmark::State& state) {
  std::string text;
  for (int i = 0; i < 100; ++i) text += "Dear [Name], your order [Order] ships today. ";
  for (auto _ : state) {
    // Start 1 and count -1 cover the whole text without a limit: 100 matches, each differing from
    // the search text in case. "[Order]" shares only the opening bracket.
    benchmark::DoNotOptimize(qv::vb::Replace(text, "[name]", "Ada", 1, -1, qv::vb::CompareMode::Text));
  }
  // Throughput is counted over the input text, 4,500 bytes a pass, not over the shorter result.
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(text.size()));
}
BENCHMARK(BM_ReplaceTextCompare);

void BM_Like(benchmark::State& state) {
  for (auto _ : state) {
    // The dot before the "@" cannot satisfy the pattern's dot, which must follow it. In ".com" the
    // two classes take "c" and "o", and the last star takes "m".
    benchmark::DoNotOptimize(qv::vb::Like("someone.else@example.com", "*@*.[a-z][a-z]*", qv::vb::CompareMode::Text));
  }
}
BENCHMARK(BM_Like);

}  // namespace
