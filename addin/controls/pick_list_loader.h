#pragma once
// Filling a list box or combo box from a pick list: a pick-list item of
// the pick-list folder, a field of an item, or a table or query of a
// database (modQuorvel's LoadPickListFromItem and LoadPickListFromDb).
#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "addin/controls/list_loader_neighbours.h"
#include "platform/automation/variant.h"

namespace qv::controls {

// The field of the shown item that holds a list's current choice: the
// Tag's text after its first "FieldName" (any case), up to a second one,
// without "=" and trimmed, so "FieldName" must be the Tag's last key
// ("FieldName=Colours;SORTED" names "Colours;SORTED"). Empty for none.
std::string PickListChoiceField(const std::string& tag);

// The database file a list's connection source names. A relative path is
// taken in the program's shipped-data folder, where the lists shipped with
// the forms lie ("lists/countries.db"), never in whatever folder the
// process happens to run in; an absolute path, or any path while there is
// no shipped-data folder, is taken as it is.
std::string ListDatabasePath(const std::string& connectionSource, const std::filesystem::path& shippedFolder);

class PickListLoader {
 public:
  explicit PickListLoader(ListLoaderServices services) : s_(services) {}

  // The pick-list item of that name: the first ordinary item of the
  // pick-list folder (the folder the system folder aliases give for
  // "PickLists", in its cached copy where one is used) whose subject is the
  // name, found by the key-field search on PR_SUBJECT. With `translated`
  // and a language other than English, the item named by the name's
  // translation is tried first. Nothing without such a folder or item; a
  // failing search counts as finding nothing; a pick-list folder that
  // cannot be looked up raises.
  Variant FindPickList(const std::string& pickList, bool translated);

  // Fills `control` with the entries of the pick list `pickList` (an item
  // of the pick-list folder, found by subject, its translation first), or,
  // with `item` given, of the field `pickList` of that item. `itemWrapper`
  // (may be Nothing) is the wrapper of the window showing the control; its
  // Alias decides whether "text=value" entries are split (not on the forms
  // of the pick-list and "Field Mappings" folders). Sorted ascending
  // without regard to case when asked; with a restriction only the entries
  // Like restriction + "*" (case-sensitive) are listed. The text shown
  // before is kept, and rows are selected from the field the Tag names
  // after "FieldName". No explorer, no pick-list folder or no pick list
  // leave the control as it was; a failing lookup of the folder shows the
  // standard error report; later failures skip their step silently.
  void LoadFromItem(const Variant& control, const std::string& pickList, bool sorted, const Variant& item,
                    const std::string& restriction, const Variant& itemWrapper);

  // Fills `control` with field `boundColumn` of every record of the table or
  // query `recordSource` of the database file `connectionSource`; an empty
  // `boundColumn` becomes the first field's name (the caller sees it). The
  // database (`ListDatabasePath`) is opened read-only and `recordSource` must be one of the
  // database's own table or query names (any case): SQL text is refused.
  // A failure shows the standard error report; the rows added so far stay.
  void LoadFromDb(const Variant& control, const std::string& connectionSource, const std::string& recordSource,
                  std::string& boundColumn);

 private:
  // A pick list's entries as read from its item, with the mark of the
  // pick-list folder taken before the search: every window of a form fills
  // the same lists, each found by a search of that folder. `entries` is
  // nothing when no item has the name.
  struct KeptPickList {
    runtime::FolderContentsMark mark;
    std::string name;
    std::string translation;
    std::string field;
    std::optional<std::vector<std::string>> entries;
  };
  static constexpr std::size_t kKeptPickListsMost = 64;

  // The folder searched for pick lists; Nothing without one.
  Variant PickListFolder();
  // The name's translation, looked for first; empty when there is none to
  // look for.
  std::string TranslatedName(const std::string& pickList, bool translated);
  Variant FindIn(const Variant& folder, const std::string& pickList, const std::string& translation);
  // What is kept of the list under this mark, name, translation and list
  // field; null when it must be read.
  const KeptPickList* Kept(const std::optional<runtime::FolderContentsMark>& mark, const std::string& pickList,
                           const std::string& translation, const std::string& field) const;
  void Keep(const std::optional<runtime::FolderContentsMark>& mark, const std::string& pickList, const std::string& translation,
            const std::string& field, std::optional<std::vector<std::string>> entries);

  ListLoaderServices s_;
  std::vector<KeptPickList> kept_;
};

}  // namespace qv::controls
