#pragma once
// Field mappings: which MAPI property answers each Outlook field of a kind of
// item, so code that reads items through CDO compares the fields the client
// shows. They are kept as posts of the folder with the alias "Field
// Mappings", one post per kind of item: its Subject names the kind
// ("Contact Item" ...), its "<prefix>PickValues" lists the entries,
// "Field=Property;Field=Property". The parameter loader builds all of them
// once per load.
#include <string>
#include <string_view>
#include <vector>

#include "addin/runtime/event_log.h"
#include "addin/runtime/execution_log.h"
#include "addin/runtime/field_prefix.h"
#include "addin/runtime/item_fields.h"
#include "addin/stores/folder_conversions.h"
#include "platform/automation/object.h"

namespace qv {

// One entry of a map: the client's field name and the property it is read
// by (empty when the entry names none). RippleChange is kept for scripts;
// nothing sets or reads it.
class clsFieldMappingItem : public Object {
 public:
  std::string TypeName() const override { return "clsFieldMappingItem"; }
  const MemberTable& Members() const override;

  Variant OutLookFieldName{std::string()};
  Variant CDOPropertyTag{std::string()};
  Variant RippleChange{false};
};

namespace links {

struct FieldMappingEntry {
  std::string field;
  std::string property;
  bool operator==(const FieldMappingEntry&) const = default;
};

// The entries of a post's list, in order: parts separated by ";", each
// "field=property". An empty part or one with no field name is passed over,
// a part without "=" has no property, text after a second "=" is ignored and
// a field named twice (in any case) keeps its first entry. Never raises.
std::vector<FieldMappingEntry> ParseFieldMappingList(std::string_view list);

// What building the maps reads of the store.
class FieldMappingPosts {
 public:
  virtual ~FieldMappingPosts() = default;
  // The folder to read: the cached copy of a public folder, else itself.
  virtual Variant ResolveFolder(const Variant& folder) = 0;
  // The folder's Items.
  virtual Variant Items(const Variant& folder) = 0;
  // A field of an item, a decimal property tag among them, with the MAPI
  // fallback.
  virtual Variant FieldValue(const Variant& item, const std::string& name) = 0;
  // The user properties' prefix ("qv").
  virtual std::string FieldPrefix() = 0;
};

// The store's answers through item field access and the store session.
class ItemFieldMappingPosts : public FieldMappingPosts {
 public:
  ItemFieldMappingPosts(runtime::ItemFields& fields, runtime::FieldPrefix& prefix,
                        stores::FolderConversions& folders)
      : fields_(fields), prefix_(prefix), folders_(folders) {}
  Variant ResolveFolder(const Variant& folder) override;
  Variant Items(const Variant& folder) override;
  Variant FieldValue(const Variant& item, const std::string& name) override;
  std::string FieldPrefix() override;

 private:
  runtime::ItemFields& fields_;
  runtime::FieldPrefix& prefix_;
  stores::FolderConversions& folders_;
};

// A post the build passed over, and why (position 1-based in the folder).
struct SkippedFieldMappingPost {
  long position = 0;
  std::string subject;
  std::string reason;
};

struct FieldMapBuild {
  // The maps keyed by item kind, each keyed by field name; Nothing when no
  // post gave an entry.
  Variant maps = Variant::Nothing();
  std::vector<SkippedFieldMappingPost> skipped;
  // Why no post could be read at all ("" when the folder was read).
  std::string folderFailure;
};

// The builder of the maps and the lookup of one kind's map. A post that
// cannot be read is passed over and reported in the event log; the others
// still give their maps.
class clsFieldMapping {
 public:
  clsFieldMapping(FieldMappingPosts& posts, runtime::EventLog& events, modQVL::ExecutionLog& tracer)
      : posts_(posts), events_(events), tracer_(tracer) {}

  // The maps of the folder's posts; `folder` becomes the folder read.
  Variant BuildFieldMapCol(Variant& folder);
  // The same, with what was passed over.
  FieldMapBuild Build(Variant& folder);

  // The map of an item kind by the client's object class number as text
  // ("40" the contact map); Nothing for a number of no kind. A kind with no
  // map raises the lookup's error again, its source telling where.
  Variant GetItemFieldMapping(const Variant& colFieldMappings, const std::string& vstrOutlookClass);

 private:
  FieldMappingPosts& posts_;
  runtime::EventLog& events_;
  modQVL::ExecutionLog& tracer_;
};

// The map key of a client object class number ("" for none).
std::string FieldMappingKeyOf(std::string_view outlookClass);

}  // namespace links
}  // namespace qv
