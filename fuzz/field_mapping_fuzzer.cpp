// Feeds arbitrary text to the field mappings: the bytes as a post's list of
// entries ("field=property;..."), then as a post of the folder (its subject
// the first line, its list the rest) built into maps after a post that is
// always good. Every entry must have a name of its own (no two alike in any
// case) holding neither ";" nor "=", and the good post must keep its map
// whatever the other post holds.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_set>

#include "addin/links/field_mapping.h"
#include "platform/automation/collection.h"
#include "platform/automation/error.h"

namespace {

class FuzzMappingPost : public qv::Object {
 public:
  std::string TypeName() const override { return "PostItem"; }
  std::string subject;
  std::string list;
};

struct FuzzMappingPosts : qv::links::FieldMappingPosts {
  std::shared_ptr<qv::Collection> items = qv::Collection::Create();
  qv::Variant ResolveFolder(const qv::Variant& folder) override { return folder; }
  qv::Variant Items(const qv::Variant&) override { return qv::Variant(std::static_pointer_cast<qv::Object>(items)); }
  qv::Variant FieldValue(const qv::Variant& item, const std::string& name) override {
    const auto post = std::dynamic_pointer_cast<FuzzMappingPost>(item.AsObject());
    if (name == "1703966") return qv::Variant(std::string("IPM.Post"));
    if (name == "3604510") return qv::Variant(post->subject);
    return qv::Variant(post->list);
  }
  std::string FieldPrefix() override { return "qv"; }
  void Add(std::string subject, std::string list) {
    auto post = std::make_shared<FuzzMappingPost>();
    post->subject = std::move(subject);
    post->list = std::move(list);
    items->Add(qv::Variant(std::static_pointer_cast<qv::Object>(post)));
  }
};

void FuzzMappingCheck(bool holds) {
  if (!holds) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);

  std::unordered_set<std::string, qv::NoCaseHash, qv::NoCaseEqual> names;
  for (const auto& entry : qv::links::ParseFieldMappingList(text)) {
    FuzzMappingCheck(!entry.field.empty());
    FuzzMappingCheck(entry.field.find_first_of(";=") == std::string::npos);
    FuzzMappingCheck(entry.property.find_first_of(";=") == std::string::npos);
    FuzzMappingCheck(names.insert(entry.field).second);
  }

  FuzzMappingPosts posts;
  posts.Add("Good Item", "Field=1");
  const std::size_t line = text.find('\n');
  posts.Add(std::string(text.substr(0, line)), line == std::string_view::npos ? std::string() : std::string(text.substr(line + 1)));
  qv::runtime::EventLog events;
  qv::modQVL::ExecutionLog tracer;
  qv::links::clsFieldMapping mapping{posts, events, tracer};
  qv::Variant folder = qv::Variant::Nothing();
  const qv::links::FieldMapBuild build = mapping.Build(folder);
  FuzzMappingCheck(build.folderFailure.empty());
  FuzzMappingCheck(build.maps.IsObject() && !build.maps.IsNothing());
  const qv::Variant good = qv::CallMember(build.maps, "Item", {qv::Variant(std::string("Good Item"))});
  FuzzMappingCheck(qv::GetMember(good, "Count").ToLong() == 1);
  return 0;
}
