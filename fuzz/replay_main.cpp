// Runs a fuzz target's entry point once on every file it is given, or on
// every file below the folders it is given (in name order): how the tests
// replay each target's corpus with the ordinary compiler, no libFuzzer
// needed. The first argument names the target (`fuzz_replay script
// fuzz/corpus/script`): every target's entry point is in this one program.
// `fuzz_replay --corpora fuzz/corpus` replays every target, each on the
// files below the folder of its name there: what the tests run, one process
// for all the corpora, since each start of this program (its libraries
// relocated, under the sanitizers) costs more than most corpora's replay.
// A relative path is taken from QUORVEL_SOURCE_DIR when that is set.
// Exits 0 when every input ran to its end; a crash or a sanitizer report
// ends it, and so the test, at the input that caused it.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <string>
#include <vector>

#include "fuzz/replay_entries.h"

namespace {

namespace fs = std::filesystem;

fs::path Resolve(const std::string& arg) {
  fs::path p(arg);
  const char* root = std::getenv("QUORVEL_SOURCE_DIR");
  if (p.is_relative() && root && *root) return fs::path(root) / p;
  return p;
}

// Adds the file, or every file below the folder, at `p`; false when there
// is neither.
bool AddInputs(const fs::path& p, std::vector<fs::path>& inputs) {
  std::error_code ec;
  if (fs::is_directory(p, ec)) {
    for (const auto& entry : fs::recursive_directory_iterator(p)) {
      if (entry.is_regular_file()) inputs.push_back(entry.path());
    }
    return true;
  }
  if (fs::is_regular_file(p, ec)) {
    inputs.push_back(p);
    return true;
  }
  std::cerr << "replay: no such file or folder: " << p.string() << "\n";
  return false;
}

// Runs the target on each input in name order: 0 when all ran to their
// end, 2 when an input cannot be read or there is none.
int Replay(const qv::fuzz::ReplayEntry& target, std::vector<fs::path> inputs, const std::string& label) {
  std::sort(inputs.begin(), inputs.end());
  if (inputs.empty()) {
    std::cerr << "replay: no inputs for " << target.name << " (give corpus folders or files)\n";
    return 2;
  }
  for (const auto& path : inputs) {
    std::ifstream in(path, std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (!in.good() && !in.eof()) {
      std::cerr << "replay: cannot read " << path.string() << "\n";
      return 2;
    }
    std::cout << "replay: " << label << path.filename().string() << " (" << bytes.size() << " bytes)" << std::endl;
    target.run(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
  }
  std::cout << "replay: " << label << inputs.size() << " inputs ran to their end\n";
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 3 && argv[1] == std::string("--corpora")) {
    const fs::path corpora = Resolve(argv[2]);
    int targets = 0;
    for (const auto* e = qv::fuzz::kReplayEntries; e->name; ++e, ++targets) {
      std::vector<fs::path> inputs;
      if (!AddInputs(corpora / e->name, inputs)) return 2;
      if (const int status = Replay(*e, std::move(inputs), std::string(e->name) + ": "); status != 0) return status;
    }
    std::cout << "replay: every corpus of the " << targets << " targets ran to its end\n";
    return 0;
  }
  const qv::fuzz::ReplayEntry* target = nullptr;
  if (argc > 1) {
    for (const auto* e = qv::fuzz::kReplayEntries; e->name; ++e) {
      if (argv[1] == std::string(e->name)) target = e;
    }
  }
  if (!target) {
    std::cerr << "replay: the first argument names the target, one of:";
    for (const auto* e = qv::fuzz::kReplayEntries; e->name; ++e) std::cerr << " " << e->name;
    std::cerr << "\n(or --corpora FOLDER: every target on the files of its folder there)\n";
    return 2;
  }
  std::vector<fs::path> inputs;
  for (int i = 2; i < argc; ++i) {
    if (!AddInputs(Resolve(argv[i]), inputs)) return 2;
  }
  return Replay(*target, std::move(inputs), "");
}
