// Feeds arbitrary bytes to the reader of folder-tree files. Any input must end
// in a tree or an AutomationError: no crash, no hang, no undefined behaviour.
// A tree that was read and names no forms is also made in an in-memory store,
// below a folder of its own, so the maker meets whatever names and values the
// reader let through; the tree's folders must then all be there.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>

#include "platform/automation/error.h"
#include "platform/mapi/folder.h"
#include "platform/mapi/profile.h"
#include "platform/mapi/store.h"
#include "platform/outlook/folder_tree_file.h"
#include "platform/outlook/session.h"

namespace {

struct FuzzTreeTarget {
  std::shared_ptr<qv::outlook::Session> session;
  qv::mapi::StorePtr store;
  int runs = 0;
};

FuzzTreeTarget& TreeTarget() {
  static FuzzTreeTarget target = [] {
    FuzzTreeTarget t;
    auto profile = qv::mapi::Profile::InMemory();
    t.store = profile->CreateStore(qv::mapi::StoreKind::PersonalFile, {});
    t.session = qv::outlook::Session::Create(profile);
    return t;
  }();
  return target;
}

bool TreeNamesForms(const qv::outlook::TreeFolder& folder) {
  if (!folder.forms.empty()) return true;
  for (const auto& sub : folder.folders) {
    if (TreeNamesForms(sub)) return true;
  }
  return false;
}

void CheckTreeMade(const qv::outlook::TreeFolder& spec, const qv::mapi::FolderPtr& made) {
  if (!made) std::abort();
  for (const auto& sub : spec.folders) CheckTreeMade(sub, made->FindSubfolder(sub.name));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string xml(reinterpret_cast<const char*>(data), size);
  try {
    qv::outlook::FolderTree tree = qv::outlook::ParseFolderTree(xml);
    bool forms = false;
    for (const auto& f : tree.folders) forms = forms || TreeNamesForms(f);
    if (forms) return 0;
    FuzzTreeTarget& target = TreeTarget();
    auto parent = target.store->Root()->CreateSubfolder("run " + std::to_string(++target.runs));
    qv::outlook::CreateFolderTree(*target.session, tree, parent);
    for (const auto& f : tree.folders) CheckTreeMade(f, parent->FindSubfolder(f.name));
    parent->Delete();
  } catch (const qv::AutomationError&) {
    // A text that is no folder tree is refused with a clear error: the expected outcome.
  }
  return 0;
}
