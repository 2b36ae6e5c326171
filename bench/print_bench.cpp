// bench-links: quorvel_host addin_session platform_outlook platform_forms platform_cdo platform_redemption platform_mapi platform_sqlite platform_windows platform_automation
// A person's click on the explorer toolbar's Print (Tag "QV Print") with 50
// contacts of the user's own Contacts folder selected, through the whole
// road of the product in this process: the button's wrapper runs the first
// stage, the general dispatcher runs its chain down to the print command,
// the Print dialog is answered with a printer that prints into a folder of
// PDF files, and each contact is saved to a message file of its own, made
// into a copy without its identity, imported into Deleted Items, stripped
// of its user properties, printed to a PDF file (laid out, set with pango,
// drawn with cairo) and removed. Timed from the click until the messages it
// left are pumped; the printer reset's timer is left waiting (the next
// click replaces it).
// Counters: cpu_ms (the thread's CPU time of one click), cpu_ms_per_item
// (the same over the 50 items; target at most 10), printed (PDF files a
// click wrote: 50 when the road works) and left_in_deleted_items (copies
// left behind: 0).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "bench/contact_round_fixture.h"
#include "bench/default_set_fill.h"
#include "bench/reference_ratio.h"
#include "host/commands.h"
#include "platform/office/window.h"
#include "platform/outlook/explorer.h"
#include "platform/outlook/item.h"
#include "platform/windows/printers.h"

namespace {

[[maybe_unused]] const bool kPrintBenchFilesChecked = qv::bench::CheckDefaultSetFiles();

constexpr int kPrintBenchItems = 50;
constexpr const char* kPrintBenchPrinter = "Bench Laser";

// The person at the Print dialog: always the bench's printer.
class PrintBenchChoice : public qv::win::ForwardingPresenter {
 public:
  using ForwardingPresenter::ForwardingPresenter;
  std::optional<qv::win::PrintDialogResult> ShowPrintDialog(const qv::win::PrintDialogRequest& request) override {
    qv::win::PrintDialogResult chosen;
    chosen.printerName = kPrintBenchPrinter;
    chosen.copies = request.copies;
    return chosen;
  }
};

std::size_t PrintBenchFiles(const std::filesystem::path& folder) {
  if (!std::filesystem::exists(folder)) return 0;
  return static_cast<std::size_t>(
      std::distance(std::filesystem::directory_iterator(folder), std::filesystem::directory_iterator()));
}

void BM_PrintSelectedContacts(benchmark::State& state) {
  qv::host::RegisterComponents();
  qv::bench::BenchProfile& p = qv::bench::MadeRoundProfile("print", 1000);
  qv::bench::RoundSession s(p.profile);
  PrintBenchChoice choice(qv::win::CurrentPresenter());
  qv::win::ScopedPresenter installChoice(choice);
  const std::filesystem::path printed = p.dir / "printed";
  std::filesystem::remove_all(printed);
  qv::win::CurrentPrinters().AddPdfPrinter("Quorvel PDF", (p.dir / "default").string());
  qv::win::CurrentPrinters().SetDefaultPrinter("Quorvel PDF");
  qv::win::CurrentPrinters().AddPdfPrinter(kPrintBenchPrinter, printed.string());

  // 50 contacts of the user's own, each with a field of the user's own.
  const qv::Variant ownContacts = qv::CallMember(s.NameSpace(), "GetDefaultFolder", {qv::Variant::Long(10)});
  const qv::Variant items = qv::GetMember(ownContacts, "Items");
  while (qv::GetMember(items, "Count").ToLong() < kPrintBenchItems) {
    const int n = static_cast<int>(qv::GetMember(items, "Count").ToLong());
    const qv::Variant contact = qv::CallMember(items, "Add");
    qv::LetMember(contact, "FullName", qv::Variant("Printed Contact " + std::to_string(n)));
    qv::LetMember(contact, "Email1Address", qv::Variant("printed" + std::to_string(n) + "@example.com"));
    qv::LetMember(contact, "Body", qv::Variant(std::string("Met at the engine works; call back in spring.")));
    const qv::Variant props = qv::GetMember(contact, "UserProperties");
    const qv::Variant hobby = qv::CallMember(props, "Add", {qv::Variant(std::string("Hobby")), qv::Variant::Long(1)});
    qv::LetMember(hobby, "Value", qv::Variant(std::string("chess")));
    qv::CallMember(contact, "Save");
  }
  s.Loop().DoEvents();
  const qv::Variant deleted = qv::CallMember(s.NameSpace(), "GetDefaultFolder", {qv::Variant::Long(3)});
  const auto deletedCount = [&] { return qv::GetMember(qv::GetMember(deleted, "Items"), "Count").ToLong(); };
  const long deletedBefore = deletedCount();

  s.Explorer().SetCurrentFolder(qv::outlook::AsItem(qv::CallMember(items, "Item", {qv::Variant::Long(1)}))
                                    ->ParentFolder());
  s.Loop().DoEvents();
  std::vector<qv::outlook::ItemPtr> selection;
  for (int i = 1; i <= kPrintBenchItems; ++i) {
    selection.push_back(qv::outlook::AsItem(qv::CallMember(items, "Item", {qv::Variant::Long(i)})));
  }
  const auto print = s.Explorer().Bars()->FindClickable("QV Print");
  if (!print) {
    state.SkipWithError("the explorer has no Print button");
    return;
  }
  auto clickOnce = [&] {
    s.Explorer().ActivateWindow();
    s.Explorer().Select(selection);
    const double start = qv::bench::ThreadCpuSeconds();
    print->UserClick();
    s.Loop().DoEvents();
    return qv::bench::ThreadCpuSeconds() - start;
  };
  double cpu = 0;
  std::size_t printedFiles = 0;
  for (auto _ : state) {
    const std::size_t before = PrintBenchFiles(printed);
    cpu += clickOnce();
    state.PauseTiming();
    printedFiles += PrintBenchFiles(printed) - before;
    state.ResumeTiming();
  }
  const double clicks = std::max<double>(1, static_cast<double>(state.iterations()));
  state.counters["cpu_ms"] = cpu / clicks * 1e3;
  state.counters["cpu_ms_per_item"] = cpu / clicks / kPrintBenchItems * 1e3;
  state.counters["printed"] = static_cast<double>(printedFiles) / clicks;
  state.counters["left_in_deleted_items"] = static_cast<double>(deletedCount() - deletedBefore);
  if (printedFiles != static_cast<std::size_t>(kPrintBenchItems * state.iterations())) {
    state.SkipWithError(("a click printed " + std::to_string(printedFiles) + " files").c_str());
  }
}
BENCHMARK(BM_PrintSelectedContacts)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);

}  // namespace
