/*
 * Keeps folder classes in one vector, searched from the front by key or alias and indexed by
 * position. Traced methods ask Traces() first, because a set bound to a session can outlive the
 * log that tracer_ refers to; the lookups and Classes() leave the log alone. Position and key
 * misses end in an early return, so the vector is not touched.
 */
#include "addin/folders/folder_collection.h"

#include <algorithm>
#include <memory>
#include <optional>
#include <utility>

#include "addin/runtime/trace_execution.h"
#include "platform/automation/object.h"

namespace qv::folders {

namespace {
constexpr const char* kFolderSetModule = "colFolders";
}  // namespace

colFolders::colFolders(modQVL::ExecutionLog& tracer) : tracer_(tracer) {
  modQVL::TraceScope trace(tracer_, kFolderSetModule, "Class_Initialize");
}

// The flag is needed because an expired session_ looks the same as one never given. The session
// must be alive here: the scope below uses the log without asking Traces().
colFolders::colFolders(modQVL::ExecutionLog& tracer, std::weak_ptr<const void> session)
    : tracer_(tracer), session_(std::move(session)), sessionBound_(true) {
  modQVL::TraceScope trace(tracer_, kFolderSetModule, "Class_Initialize");
}

// A script of another program may release a set after the session (and its
// log) has ended.
colFolders::~colFolders() {
  if (Traces()) modQVL::TraceScope trace(tracer_, kFolderSetModule, "Class_Terminate");
}

std::vector<colFolders::Entry>::const_iterator colFolders::FindKey(const std::string& key) const {
  // The test of e.key comes first, since an entry without a key has no text to compare. add()
  // keeps one entry per key at most, so the first match is the sole one.
  return std::find_if(entries_.begin(), entries_.end(),
                      [&](const Entry& e) { return e.key && EqualsNoCase(*e.key, key); });
}

FolderClassPtr colFolders::add(FolderClassPtr folderClass, const std::optional<std::string>& key) {
  std::optional<modQVL::TraceScope> trace;
  if (Traces()) trace.emplace(tracer_, kFolderSetModule, "Add");
  if (key) {
    auto existing = FindKey(*key);
    if (existing != entries_.end()) entries_.erase(existing);
  }
  entries_.push_back({key, folderClass});
  return folderClass;
}

FolderClassPtr colFolders::Item(const std::string& key) const {
  auto it = FindKey(key);
  return it == entries_.end() ? nullptr : it->folderClass;
}

FolderClassPtr colFolders::Item(std::int32_t position) const {
  // With three entries, positions 1 to 3 become indexes 0 to 2, while 0, -1 and 4 give nullptr
  // before the cast could turn a negative index into a huge one.
  if (position < 1 || position > Count()) return nullptr;
  return entries_[static_cast<std::size_t>(position - 1)].folderClass;
}

void colFolders::Remove(std::int32_t position) {
  std::optional<modQVL::TraceScope> trace;
  if (Traces()) trace.emplace(tracer_, kFolderSetModule, "Remove");
  if (position < 1 || position > Count()) return;
  entries_.erase(entries_.begin() + (position - 1));
}

void colFolders::Remove(const std::string& alias) {
  std::optional<modQVL::TraceScope> trace;
  if (Traces()) trace.emplace(tracer_, kFolderSetModule, "Remove");
  // Every match goes, also two in a row: the entry that moves up into a
  // removed one's place is tested too.
  std::erase_if(entries_, [&](const Entry& e) { return e.folderClass && e.folderClass->FolderAlias() == alias; });
}

std::vector<FolderClassPtr> colFolders::Classes() const {
  std::vector<FolderClassPtr> classes;
  classes.reserve(entries_.size());
  for (const Entry& e : entries_) classes.push_back(e.folderClass);
  return classes;
}

}  // namespace qv::folders
