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
#include <unordered_map>

#include "platform/automation/error.h"
#include "platform/mapi/folder.h"
#include "platform/mapi/profile.h"
#include "platform/mapi/store.h"
#include "platform/mapi/text.h"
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

// The made folder's subfolders are listed once, not looked up one by one:
// a tree with thousands of siblings is checked in linear time.
void CheckTreeMade(const qv::outlook::TreeFolder& spec, const qv::mapi::FolderPtr& made) {
  if (!made) std::abort();
  std::unordered_map<std::string, qv::mapi::FolderPtr> byName;
  for (const auto& sub : made->Subfolders()) byName.emplace(qv::mapi::FoldCase(sub->Name()), sub);
  for (const auto& sub : spec.folders) {
    auto it = byName.find(qv::mapi::FoldCase(sub.name));
    CheckTreeMade(sub, it == byName.end() ? nullptr : it->second);
  }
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
    qv::outlook::TreeFolder top;
    top.folders = tree.folders;
    CheckTreeMade(top, parent);
    parent->Delete();
  } catch (const qv::AutomationError&) {
    // A text that is no folder tree is refused with a clear error: the expected outcome.
  }
  return 0;
}
