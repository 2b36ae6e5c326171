// bench-links: platform_outlook platform_mapi platform_office platform_forms platform_windows platform_automation
// Costs that grow with what a user or a file brings, each at two sizes:
// sibling folders in a folder-tree file (read and made in a store), user
// properties on one item (added, set, found and read), a long text filled
// into a text box as `page ... fill` does (key by key, with a Change sink),
// and a form definition with many controls. Each benchmark times the work
// at its size n and at n/2, in turns, best of the rounds in the thread's CPU
// time; `ratio_vs_half` is the first over the second: about 2 for work
// linear in n, about 4 for quadratic. The goal is at most 2.5.
#include <benchmark/benchmark.h>

#include <malloc.h>
#include <time.h>

#include <algorithm>
#include <functional>
#include <limits>
#include <memory>
#include <string>

#include "platform/automation/events.h"
#include "platform/forms/form_page.h"
#include "platform/forms/text_controls.h"
#include "platform/mapi/folder.h"
#include "platform/mapi/profile.h"
#include "platform/mapi/store.h"
#include "platform/outlook/application.h"
#include "platform/outlook/constants.h"
#include "platform/outlook/folder_tree_file.h"
#include "platform/outlook/form_definition.h"
#include "platform/outlook/item.h"
#include "platform/outlook/session.h"
#include "platform/outlook/userprops.h"

namespace {

using namespace qv;

double LinearCpuSeconds() {
  timespec t{};
  ::clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

// `work(n)` prepares its input untimed and returns the timed part.
using Work = std::function<std::function<void()>(int n)>;

void TimeAtTwoSizes(benchmark::State& state, const Work& work) {
  // Memory freed stays with the program, so neither size pays the system's
  // page faults for memory the other one gave back: the ratio compares the
  // work, not the order the two sizes ran in.
  static const bool keepMemory = [] {
    ::mallopt(M_TRIM_THRESHOLD, 1 << 30);
    ::mallopt(M_MMAP_THRESHOLD, 1 << 30);
    return true;
  }();
  (void)keepMemory;
  const int n = static_cast<int>(state.range(0));
  double full = std::numeric_limits<double>::max(), half = full;
  auto once = [&](int size) {
    auto timed = work(size);
    const double start = LinearCpuSeconds();
    timed();
    return LinearCpuSeconds() - start;
  };
  once(n);  // once untimed, so that both sizes run on memory the program holds
  for (auto _ : state) {
    half = std::min(half, once(n / 2));
    full = std::min(full, once(n));
  }
  state.counters["seconds"] = full;
  state.counters["half_seconds"] = half;
  state.counters["ratio_vs_half"] = half > 0 ? full / half : 0;
}

std::string SiblingTree(int n) {
  std::string text = "<folderTree><folder name=\"Quorvel\">";
  for (int i = 0; i < n; ++i) {
    text += "<folder name=\"Sibling " + std::to_string(i) + "\" class=\"IPF.Contact\">"
            "<message class=\"IPM.Quorvel.FolderLocation\" subject=\"S" + std::to_string(i) + "\">"
            "<field name=\"Enabled\" type=\"bool\" value=\"true\"/></message></folder>";
  }
  return text + "</folder></folderTree>";
}

// Read and made in a fresh store: the file's text to the stored folders.
void BM_FolderTreeSiblings(benchmark::State& state) {
  TimeAtTwoSizes(state, [](int n) -> std::function<void()> {
    auto text = std::make_shared<std::string>(SiblingTree(n));
    auto profile = mapi::Profile::InMemory();
    auto store = profile->CreateStore(mapi::StoreKind::PersonalFile, {});
    auto session = outlook::Session::Create(profile);
    return [text, store, session] {
      auto tree = outlook::ParseFolderTree(*text);
      auto tops = outlook::CreateFolderTree(*session, tree, store->Root());
      benchmark::DoNotOptimize(tops);
    };
  });
}
BENCHMARK(BM_FolderTreeSiblings)->Arg(2000)->Arg(4000)->Iterations(5)->Unit(benchmark::kMillisecond);

// One new contact given n user properties, each set, found by name and read.
void BM_UserPropertiesOnOneItem(benchmark::State& state) {
  TimeAtTwoSizes(state, [](int n) -> std::function<void()> {
    auto profile = mapi::Profile::InMemory();
    profile->CreateStore(mapi::StoreKind::Mailbox, {});
    auto session = outlook::Session::Create(profile);
    return [n, session] {
      auto item = session->App()->CreateItem(outlook::olContactItem);
      auto props = item->UserProps();
      for (int i = 0; i < n; ++i) {
        std::string field = "qvField";
        field += std::to_string(i);
        std::string value(1, 'v');
        value += std::to_string(i);
        props->Add(field, outlook::olText, false, 0)->SetValue(Variant(value));
      }
      for (int i = 0; i < n; ++i) benchmark::DoNotOptimize(props->Find("QVFIELD" + std::to_string(i))->Value());
      item->Save();
    };
  });
}
BENCHMARK(BM_UserPropertiesOnOneItem)->Arg(1500)->Arg(3000)->Iterations(5)->Unit(benchmark::kMillisecond);

// A text of n characters filled into a text box, key by key as `page ...
// fill` does it, with a sink on Change as a bound control has.
void BM_PageFillLongText(benchmark::State& state) {
  TimeAtTwoSizes(state, [](int n) -> std::function<void()> {
    auto page = std::make_shared<forms::FormPage>("General");
    auto box = page->Add<forms::TextBox>("txtNotes");
    auto changes = std::make_shared<long>(0);
    auto sink = std::make_shared<Connection>(box->Events().On("Change", [changes](Args&) { ++*changes; }));
    std::string text;
    for (int i = 0; i < n; ++i) text += static_cast<char>('a' + i % 26);
    return [page, box, sink, text] {
      box->UserReplaceText(text);
      benchmark::DoNotOptimize(box->Text().size());
    };
  });
}
BENCHMARK(BM_PageFillLongText)->Arg(100000)->Arg(200000)->Iterations(9)->Unit(benchmark::kMillisecond);

// A form definition with n controls, each bound to a field of its own.
void BM_FormDefinitionWide(benchmark::State& state) {
  TimeAtTwoSizes(state, [](int n) -> std::function<void()> {
    std::string text = "<form messageClass=\"IPM.Contact.Wide\" name=\"Wide\"><page name=\"General\">";
    for (int i = 0; i < n; ++i) {
      text += "<control kind=\"TextBox\" name=\"txt" + std::to_string(i) + "\" field=\"qvField" + std::to_string(i) + "\"/>";
    }
    text += "</page></form>";
    return [text] { benchmark::DoNotOptimize(outlook::ParseFormDefinition(text)); };
  });
}
BENCHMARK(BM_FormDefinitionWide)->Arg(5000)->Arg(10000)->Iterations(9)->Unit(benchmark::kMillisecond);

}  // namespace
