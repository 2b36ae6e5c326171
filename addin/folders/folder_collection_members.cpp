// colFolders by name, as scripts reach the session's folder set.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "addin/folders/folder_collection.h"
#include "platform/automation/object.h"
#include "platform/automation/try.h"

namespace qv::folders {

namespace {

// The class a value holds; nullptr for anything else.
FolderClassPtr FolderSetClassOf(const Variant& value) {
  if (!value.IsObject() || value.IsNothing()) return nullptr;
  return std::dynamic_pointer_cast<clsFolder>(value.AsObject());
}

Variant FolderSetValueOf(const FolderClassPtr& cls) {
  return cls ? Variant(ObjectPtr(cls)) : Variant::Nothing();
}

// A text is a key; anything else a position (0 when it is no number).
FolderClassPtr FolderSetItemOf(const colFolders& set, const Variant& keyOrPosition) {
  if (keyOrPosition.IsString()) return set.Item(keyOrPosition.ToString());
  const std::int32_t position = ValueOr([&] { return keyOrPosition.ToLong(); }, 0);
  return set.Item(position);
}

}  // namespace

std::vector<Variant> colFolders::Enumerate() {
  std::vector<Variant> items;
  for (const FolderClassPtr& cls : Classes()) items.push_back(FolderSetValueOf(cls));
  return items;
}

const MemberTable& colFolders::Members() const {
  static const MemberTable table = [] {
    MemberTable t;
    // Nothing here raises: a value that is no folder class is not added and
    // comes back as it was given.
    t.Method<colFolders>("Add", [](colFolders& set, Args& a) {
      ArgCount(a, 1, 2, "Add");
      FolderClassPtr cls = FolderSetClassOf(a[0]);
      if (!cls) return a[0];
      std::optional<std::string> key;
      if (a.size() > 1 && !a[1].IsMissing()) {
        std::string text = ValueOr([&] { return a[1].ToString(); }, std::string());
        if (!text.empty()) key = std::move(text);
      }
      set.add(cls, key);
      return a[0];
    });
    t.IndexedProperty<colFolders>("Item", [](colFolders& set, Args& a) {
      ArgCount(a, 1, 1, "Item");
      return FolderSetValueOf(FolderSetItemOf(set, a[0]));
    });
    t.Property<colFolders>("Count", [](colFolders& set) { return Variant::Long(set.Count()); });
    t.Method<colFolders>("Remove", [](colFolders& set, Args& a) {
      ArgCount(a, 1, 1, "Remove");
      if (a[0].IsString()) {
        set.Remove(a[0].ToString());
      } else {
        set.Remove(ValueOr([&] { return a[0].ToLong(); }, 0));
      }
      return Variant();
    });
    t.Default("Item");
    return t;
  }();
  return table;
}

}  // namespace qv::folders
