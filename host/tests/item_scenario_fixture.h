#pragma once
// Item windows in the program, as a person works them on the shipped default
// folder set: a fixture that runs the program on a profile made by the
// first-start wizard, with a script of session commands, and reads back what
// the product did from its execution log (the program folder's
// "logging.txt" logs every session): "module procedure step" per line.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "host/commands.h"
#include "platform/automation/object.h"
#include "platform/automation/progid.h"
#include "platform/outlook/item.h"
#include "platform/outlook/session.h"
#include "testing/source_tree.h"
#include "testing/temp_folder.h"

namespace qv::host::test {

inline constexpr const char* kItemScenarioWizard =
    "pick lstOptions #2\n"
    "click cmdNext\n"
    "Yes\n"
    "click cmdNext\n"
    "click cmdCancel\n";
inline constexpr const char* kItemScenarioRoot = "\\\\Public Folders\\All Public Folders\\Quorvel\\";

// The program runs as the user "user" (the road's message files are
// addressed to user@localhost) with the source tree as its current folder
// (the road scripts name their message files from there), as long as this
// lives.
class RoadScriptPlace {
 public:
  RoadScriptPlace() : dir_(std::filesystem::current_path()) {
    const char* user = std::getenv("USER");
    if (user) user_ = user;
    hadUser_ = user != nullptr;
    ::setenv("USER", "user", 1);
    std::filesystem::current_path(qv::testing::SourceRoot());
  }
  ~RoadScriptPlace() {
    std::filesystem::current_path(dir_);
    if (hadUser_) ::setenv("USER", user_.c_str(), 1);
    else ::unsetenv("USER");
  }
  RoadScriptPlace(const RoadScriptPlace&) = delete;
  RoadScriptPlace& operator=(const RoadScriptPlace&) = delete;

 private:
  std::filesystem::path dir_;
  std::string user_;
  bool hadUser_ = false;
};

// What a script reaches to make the store refuse the next saves of the
// item's session ("Unable to save this item."), as a form with an empty
// required field makes it refuse them:
// CreateObject("ItemScenario.SaveFaults").FailNextSaves(item, count).
class ItemScenarioSaveFaults : public Object {
 public:
  std::string TypeName() const override { return "ItemScenarioSaveFaults"; }
  const MemberTable& Members() const override {
    static const MemberTable table = [] {
      MemberTable t;
      t.Method<ItemScenarioSaveFaults>("FailNextSaves", [](ItemScenarioSaveFaults&, Args& a) {
        ArgCount(a, 2, 2, "FailNextSaves");
        auto* item = dynamic_cast<outlook::Item*>(a[0].AsObject().get());
        if (!item) Raise(13, "FailNextSaves", "Type mismatch");
        item->S().InjectSaveFault(outlook::SaveFault::UnableToSave, static_cast<int>(a[1].ToLong()));
        return Variant();
      });
      return t;
    }();
    return table;
  }
};

// The text a script printed after the n-th (from 1) line that echoes
// `command`, up to the next command's echo; "(missing)" when there is no
// such line.
inline std::string PrintedAfter(const std::string& out, const std::string& command, int nth = 1) {
  // The echoed line may carry the script's comment after the command.
  const std::string echo = "> " + command;
  auto endsHere = [&](std::size_t end) {
    const auto rest = out.find_first_not_of(" \t", end);
    return rest != std::string::npos && (out[rest] == '\n' || (rest > end && out[rest] == '#'));
  };
  std::size_t at = std::string::npos;
  for (int i = 0; i < nth; ++i) {
    do {
      at = out.find(echo, at == std::string::npos ? 0 : at + 1);
    } while (at != std::string::npos && ((at > 0 && out[at - 1] != '\n') || !endsHere(at + echo.size())));
    if (at == std::string::npos) return "(missing)";
  }
  const auto from = out.find('\n', at) + 1;
  const auto next = out.find("\n> ", from - 1);
  return out.substr(from, next == std::string::npos ? std::string::npos : next - from + 1);
}

// The folder of the program's scenario profiles: the profile of the test
// that runs, and the wizard's profiles kept aside. Removed when the program
// ends.
inline qv::testing::TempFolder& ScenarioPlace() {
  static qv::testing::TempFolder place{"item-scenarios"};
  return place;
}

class ItemEventScenario : public ::testing::Test {
 protected:
  struct Result {
    int status = -1;
    std::string out, err;
    // "module procedure step" of each line of the execution log, in order.
    std::vector<std::string> trace;
  };

  void SetUp() override { LayFreshProfile(); }

  // The profile as the first-start wizard leaves it, fresh: every test starts
  // on its own copy. The wizard's profile is the same for every test of the
  // program run by one user, so it is made once for that user (by running
  // the wizard, as a person does on the first start) and kept aside; the
  // copy is laid at the place where it was made, so the paths the profile
  // keeps (its store list, the settings) name the copy's own files. Tests of
  // a program run one after another, so one place serves them all.
  void LayFreshProfile() {
    namespace fs = std::filesystem;
    const char* user = std::getenv("USER");
    const fs::path kept = ScenarioPlace().Path() / ("made-by-wizard-" + std::string(user ? user : ""));
    fs::remove_all(profile());
    if (fs::exists(kept)) {
      fs::copy(kept, profile(), fs::copy_options::recursive);
    } else {
      auto r = Run(std::string(kItemScenarioWizard) + "quit\n");
      ASSERT_EQ(r.status, 0) << r.out << r.err;
      fs::copy(profile(), kept, fs::copy_options::recursive);
    }
    // From now on every session logs what the product does.
    std::ofstream(profile() / "program" / "logging.txt") << "";
  }

  // The parameter item "Log Field Changes", as an administrator changes it:
  // the next session loads it.
  void SwitchOnFieldChangeLog() {
    auto listed = Run(Folder("System\\Parameters") + "items\nquit\n");
    const auto named = listed.out.find("  Log Field Changes\n");
    ASSERT_NE(named, std::string::npos) << listed.out;
    const auto lineStart = listed.out.rfind('\n', named) + 1;
    const std::string number = listed.out.substr(lineStart, listed.out.find('.', lineStart) - lineStart);
    auto setup = Run(Folder("System\\Parameters") + "open " + number +
                     "\n"
                     "set Body True\n"
                     "close save\n"
                     "quit\n");
    ASSERT_EQ(setup.status, 0) << setup.out << setup.err;
  }

  // The number of the (first, or last) item an "items" listing shows with
  // that text ("3. ContactItem  Gil Before"); empty when it shows none.
  static std::string ItemNumber(const std::string& listing, const std::string& text, bool last = false) {
    std::string number;
    std::istringstream lines(listing);
    for (std::string line; std::getline(lines, line);) {
      const auto dot = line.find(". ");
      if (dot == std::string::npos || line.size() < text.size() ||
          line.compare(line.size() - text.size(), text.size(), text) != 0) {
        continue;
      }
      const std::string digits = line.substr(0, dot);
      if (digits.empty() || digits.find_first_not_of("0123456789") != std::string::npos) continue;
      number = digits;
      if (!last) break;
    }
    return number;
  }

  std::filesystem::path profile() const { return ScenarioPlace().Path() / "profile"; }

  // Runs the sessions on a virtual clock (`--virtual-clock`): `wait` takes
  // no time.
  bool onVirtualClock = false;

  Result Run(const std::string& script) {
    std::filesystem::remove(profile() / "program" / "Quorvel.log");
    auto file = folder.Write("run.txt", script);
    std::ostringstream out, err;
    Result r;
    std::vector<std::string> args{"--profile", profile().string(), "--script", file.string()};
    if (onVirtualClock) args.push_back("--virtual-clock");
    r.status = Main(args, out, err);
    r.out = out.str();
    r.err = err.str();
    r.trace = ReadTrace();
    return r;
  }

  static std::string Folder(const std::string& alias) {
    return "folder \"" + std::string(kItemScenarioRoot) + alias + "\"\n";
  }

  // The log is read whole and each line cut where it lies: a session logs
  // thousands of lines, and a stream and a vector of cells made for each
  // of them cost a row of the scenarios a tenth of its time.
  std::vector<std::string> ReadTrace() const {
    std::vector<std::string> lines;
    std::ifstream log(profile() / "program" / "Quorvel.log", std::ios::binary);
    std::stringstream whole;
    if (log) whole << log.rdbuf();
    const std::string text = whole.str();
    std::string_view rest(text);
    while (!rest.empty()) {
      const auto end = rest.find('\n');
      std::string_view line = rest.substr(0, end);
      rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
      if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
      // The last three cells between tabs that hold more than spaces, each
      // without its trailing spaces.
      std::string_view last[3];
      std::size_t cells = 0;
      while (true) {
        const auto tab = line.find('\t');
        std::string_view cell = line.substr(0, tab);
        while (!cell.empty() && cell.back() == ' ') cell.remove_suffix(1);
        if (!cell.empty()) {
          last[0] = last[1];
          last[1] = last[2];
          last[2] = cell;
          ++cells;
        }
        if (tab == std::string_view::npos) break;
        line.remove_prefix(tab + 1);
      }
      if (cells < 3) continue;
      // A line of the outermost call has no tab between the time of day
      // ("#.000") and the module.
      std::string_view module = last[0];
      const auto dot = module.find('.');
      if (dot != std::string_view::npos && dot + 4 <= module.size() &&
          std::all_of(module.begin(), module.begin() + static_cast<std::ptrdiff_t>(dot + 4),
                      [](char c) { return c == '.' || (c >= '0' && c <= '9'); })) {
        module.remove_prefix(dot + 4);
      }
      std::string entry;
      entry.reserve(module.size() + last[1].size() + last[2].size() + 2);
      entry.append(module).append(" ").append(last[1]).append(" ").append(last[2]);
      lines.push_back(std::move(entry));
    }
    return lines;
  }

  static bool Has(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }
  static std::size_t CountOf(const std::vector<std::string>& trace, const std::string& entry) {
    return static_cast<std::size_t>(std::count(trace.begin(), trace.end(), entry));
  }
  // The entries appear in the trace in this order (others may lie between).
  static ::testing::AssertionResult InOrder(const std::vector<std::string>& trace,
                                            const std::vector<std::string>& entries) {
    auto at = trace.begin();
    for (const auto& entry : entries) {
      at = std::find(at, trace.end(), entry);
      if (at == trace.end()) {
        std::string all;
        for (const auto& t : trace) all += "  " + t + "\n";
        return ::testing::AssertionFailure() << "\"" << entry << "\" is missing, or out of order, in:\n" << all;
      }
      ++at;
    }
    return ::testing::AssertionSuccess();
  }

  qv::testing::TempFolder folder{"item-event-scenario"};
  ScopedProgId saveFaults{"ItemScenario.SaveFaults",
                          [] { return std::static_pointer_cast<Object>(std::make_shared<ItemScenarioSaveFaults>()); }};
};

}  // namespace qv::host::test
