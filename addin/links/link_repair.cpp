#include "addin/links/link_repair.h"

#include <algorithm>
#include <cstddef>

#include "addin/links/primary_links.h"
#include "addin/runtime/addin_objects.h"
#include "addin/runtime/folder_class_face.h"
#include "addin/runtime/show_message.h"
#include "addin/runtime/text_utils.h"
#include "addin/runtime/trace_execution.h"
#include "addin/runtime/word_forms.h"
#include "platform/automation/error.h"
#include "platform/automation/object.h"
#include "platform/automation/try.h"
#include "platform/automation/vbruntime.h"
#include "platform/windows/message_box.h"

namespace qv::links {

namespace {

constexpr const char* kRepairProcedure = "RepairLinks";
constexpr const char* kRepairPrimaryKeyStart = "qvprimary";
constexpr const char* kRepairPrimaryKeyEnd = "searchkey";

// Every occurrence of `part` taken out of `text` in one pass, exact case.
std::string RepairWithout(const std::string& text, const std::string& part) {
  if (part.empty()) return text;
  std::string out;
  std::size_t from = 0;
  for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, from)) {
    out.append(text, from, at - from);
    from = at + part.size();
  }
  out.append(text, from, std::string::npos);
  return out;
}

bool RepairIsBlank(const std::string& text) {
  return std::all_of(text.begin(), text.end(), [](char c) { return c == ' '; });
}

std::string RepairStoreOf(const Variant& item) {
  return ValueOr([&] { return GetMember(GetMember(item, "Parent"), "StoreID").ToString(); }, std::string());
}

std::string RepairMessageClass(const Variant& item) {
  return ValueOr([&] { return GetMember(item, "MessageClass").ToString(); }, std::string());
}

}  // namespace

std::optional<std::string> LinkRepair::KeyFieldAlias(const std::string& name, const Variant& folderClass) {
  const std::string lower = vb::FoldCase(name);
  const std::string start = kRepairPrimaryKeyStart;
  const std::string end = kRepairPrimaryKeyEnd;
  auto association = [&](std::int32_t index) {
    return ValueOr(
        [&] {
          return runtime::FolderListItem(runtime::RequireAddinObject<runtime::FolderClassFace>(folderClass).Associations,
                                         index);
        },
        std::string());
  };
  if (lower == "qvparentsearchkey") {
    return ValueOr([&] { return runtime::RequireAddinObject<runtime::FolderClassFace>(folderClass).ParentFolderAlias(); }, std::string());
  }
  if (lower == "qvassociatingsearchkey") return association(1);
  if (lower == "qvassociatedsearchkey") return association(2);
  if (lower.size() >= start.size() + end.size() && lower.compare(0, start.size(), start) == 0 &&
      lower.compare(lower.size() - end.size(), end.size(), end) == 0) {
    const std::string middle = name.substr(start.size(), name.size() - start.size() - end.size());
    // "qvPrimarySearchKey" names no folder.
    if (middle.empty()) return std::string();
    return modQVL::Plural(n_.tracer, middle);
  }
  return std::nullopt;
}

// The state of one call: the item, its class, the working list of keys not
// yet accounted for, the Outlook links to remove, the searches to make.
class LinkRepair::Run {
 public:
  Run(LinkRepair& owner, RepairRequest& request) : owner_(owner), n_(owner.n_), r_(request) {}
  Run(const Run&) = delete;
  Run& operator=(const Run&) = delete;
  ~Run() {
    if (loadedHere_) Try([&] { n_.status.Unload(); });
  }

  bool Go() {
    if (auto stop = Phase([&] { return Prepare(); })) return *stop;
    if (list_.empty()) {
      if (linkCount_ == 0) return true;
      // No stored list: the working list is made from the Outlook links and
      // every linked item is looked up again.
      for (std::int32_t i = 1; i <= linkCount_; ++i) {
        Try([&] {
          const std::string key = n_.identity.SearchKey(GetLinkItemByIndex(item_, i));
          if (!key.empty()) working_ += key + ";";
        });
      }
      if (!r_.repairLinks) return false;
    } else {
      if (auto stop = Phase([&] { return Check(); })) return *stop;
    }
    return Repair();
  }

 private:
  // Runs a step that may end the call; a failure ends it with False and the
  // standard error report unless silent.
  template <class F>
  std::optional<bool> Phase(F&& step) {
    std::optional<bool> stop;
    if (auto failed = CaughtError([&] { stop = step(); })) {
      if (!r_.silent) runtime::ShowStandardError(n_.boxes, kRepairProcedure, *failed);
      return false;
    }
    return stop;
  }

  std::optional<bool> Prepare() {
    item_ = r_.itemClass;
    wrapper_ = n_.fields.PropertyExists(r_.itemClass, "GetClassItem");
    if (wrapper_) item_ = runtime::RequireAddinObject<runtime::WrapperFace>(r_.itemClass).ClassItem();
    if (!item_.HoldsObject()) return false;
    // A new item has nothing stored to repair.
    if (n_.entryIds.SafeEntryID(item_).empty()) return true;
    bool fallback = true;
    list_ = n_.fields.FormFieldValue(item_, LinkListName(), fallback).Text();
    if (wrapper_) {
      alias_ = runtime::RequireAddinObject<runtime::WrapperFace>(r_.itemClass).Alias();
      folderClass_ = n_.folderClasses.FolderClassByAlias(alias_);
    } else {
      folderClass_ = n_.folders.FolderClassByItem(item_);
    }
    if (!folderClass_.HoldsObject()) return false;
    if (alias_.empty()) alias_ = runtime::RequireAddinObject<runtime::FolderClassFace>(folderClass_).FolderAlias();
    // Mail is filed, not linked: its links are never repaired.
    if (alias_ == "E-Mail") return false;
    ownKey_ = n_.identity.SearchKey(item_);
    if (ownKey_.empty()) return true;
    linkCount_ = ValueOr([&] { return GetMember(GetMember(item_, "Links"), "Count").ToLong(); }, 0);
    return std::nullopt;
  }

  std::string LinkListName() {
    std::string prefix = runtime::kDefaultFieldPrefix;
    Try([&] { prefix = n_.prefix.Prefix(); });
    return prefix + "Links";
  }

  // The stored list less the item's own key and the keys of the links that
  // still serve; the links that do not are marked for removal.
  std::optional<bool> Check() {
    working_ = RepairWithout(list_, ownKey_);
    working_ = modQVL::ReplaceAll(n_.tracer, n_.boxes, working_, ";;", ";");
    if (!working_.empty() && working_.front() == ';') working_.erase(0, 1);
    // A contact opened in a window, and an item given bare, keep no link
    // into another store: such a link does not open for everyone.
    const bool sameStoreOnly = !wrapper_ || vb::Like(RepairMessageClass(item_), "IPM.Contact*");
    const std::string ownStore = sameStoreOnly ? RepairStoreOf(item_) : std::string();
    for (std::int32_t i = 1; i <= linkCount_; ++i) {
      const Variant linked = GetLinkItemByIndex(item_, i);
      bool kept = linked.HoldsObject();
      if (kept && sameStoreOnly) kept = RepairStoreOf(linked) == ownStore;
      if (kept) {
        const std::string key = n_.identity.SearchKey(linked);
        if (!key.empty()) working_ = RepairWithout(working_, key + ";");
      } else {
        marks_.push_back(i);
      }
    }
    // Every listed key is accounted for; marked links stay in that case.
    if (working_.empty()) return true;
    if (!r_.repairLinks) return marks_.empty();
    return std::nullopt;
  }

  bool Repair() {
    if (auto stop = Phase([&]() -> std::optional<bool> {
          ShowStatus();
          KeyFieldRows();
          ListRows();
          return std::nullopt;
        })) {
      return *stop;
    }
    RemoveMarkedLinks();
    bool saving = false;
    bool searchFailed = false;
    if (rows_.empty()) {
      saving = Ask();
    } else {
      searchFailed = Search();
      working_ = RepairWithout(working_, ";");
      const bool unresolved = !RepairIsBlank(working_) ||
                              std::any_of(rows_.begin(), rows_.end(), [](const RepairRow& row) { return !row.updated; });
      // A search that failed leaves the item unsaved: the save would drop
      // the key it could not look up from the link list.
      if (searchFailed) {
        saving = false;
      } else if (unresolved) {
        saving = Ask();
      } else {
        saving = true;
      }
    }
    bool saved = true;
    if (r_.saveItem && saving) saved = Save();
    QuietWrapper();
    return saved && !searchFailed;
  }

  void ShowStatus() {
    if (!r_.showStatus) return;
    loadedHere_ = !n_.status.Loaded();
    shownHere_ = true;
    n_.status.SetCaption(alias_);
    modLanguage::SetStatusText(n_.status, n_.translator, kRepairStatusText);
    n_.status.ShowModeless();
    n_.pump.DoEvents(Variant(true));
  }

  // Rows for the key fields whose keys the working list still holds.
  void KeyFieldRows() {
    const Variant properties = GetMember(item_, "UserProperties");
    const std::int32_t count = GetMember(properties, "Count").ToLong();
    for (std::int32_t i = 1; i <= count; ++i) {
      Try([&] {
        const std::string name = GetMember(CallMember(properties, "Item", {Variant::Long(i)}), "Name").ToString();
        const std::optional<std::string> alias = owner_.KeyFieldAlias(name, folderClass_);
        if (!alias || alias->empty()) return;
        const std::string value = n_.fields.MAPIFieldValue(item_, name).Text();
        if (value.empty() || working_.find(value + ";") == std::string::npos) return;
        rows_.push_back(RepairRow{*alias, value, name, false});
        working_ = RepairWithout(working_, value + ";");
        if (std::find(candidates_.begin(), candidates_.end(), *alias) == candidates_.end()) {
          candidates_.push_back(*alias);
        }
      });
    }
  }

  // Rows for the keys only the list holds: in the key fields' folders, else
  // in every folder included in links.
  void ListRows() {
    if (RepairIsBlank(RepairWithout(working_, ";"))) return;
    const std::vector<std::string> aliases = rows_.empty() ? n_.folders.LinkFolderAliases() : candidates_;
    std::size_t from = 0;
    while (from <= working_.size()) {
      std::size_t end = working_.find(';', from);
      if (end == std::string::npos) end = working_.size();
      const std::string key = working_.substr(from, end - from);
      if (!key.empty()) {
        for (const std::string& alias : aliases) rows_.push_back(RepairRow{alias, key, kRepairListKeyName, false});
      }
      from = end + 1;
    }
  }

  // Outlook links that cannot serve go, counted from the last position
  // actually removed, so a removal that fails moves no other link's turn.
  void RemoveMarkedLinks() {
    if (marks_.empty() || linkCount_ == 0) return;
    Variant links = Variant::Nothing();
    if (!Try([&] { links = GetMember(item_, "Links"); })) return;
    std::int32_t removed = 0;
    for (std::size_t k = 0; k < marks_.size(); ++k) {
      if (k + 1 < marks_.size()) SetEventManager(kRepairQuietEvents);
      if (Try([&] { CallMember(links, "Remove", {Variant::Long(marks_[k] - removed)}); })) ++removed;
      SetEventManager("");
    }
  }

  void SetEventManager(const std::string& word) {
    if (wrapper_) Try([&] { runtime::RequireAddinObject<runtime::WrapperFace>(r_.itemClass).SetEventManager(word); });
  }

  // The searches, row by row. True when a folder could not be searched.
  bool Search() {
    bool failedAny = false;
    for (std::size_t i = 0; i < rows_.size(); ++i) {
      if (rows_[i].updated) continue;
      const RepairRow row = rows_[i];
      const Variant folder = ValueOr([&] { return n_.folders.FolderByAlias(row.alias); }, Variant::Nothing());
      if (!folder.HoldsObject()) continue;
      Variant found = Variant::Nothing();
      if (!Try([&] { found = n_.search.FindBySearchKey(row.key, folder); })) {
        failedAny = true;
        continue;
      }
      n_.pump.DoEvents(Variant(true));
      if (found.HoldsObject()) {
        // Only contacts are linked; any other item found still counts.
        if (vb::Like(RepairMessageClass(found), "IPM.Contact*")) Try([&] { n_.linking.AddLink(item_, found); });
        for (RepairRow& other : rows_) {
          if (other.key == row.key) other.updated = true;
        }
        working_ = RepairWithout(working_, row.key);
      } else if (vb::FoldCase(row.propertyName) != vb::FoldCase(kRepairListKeyName)) {
        // The folder was searched to the end: the item is gone.
        Try([&] { n_.fields.WriteUserProperty(item_, row.propertyName, Variant(std::string())); });
      }
    }
    return failedAny;
  }

  // The question whether to save an item whose links could not all be
  // repaired; a silent call saves.
  bool Ask() {
    if (r_.silent) {
      r_.saveItem = true;
      return true;
    }
    bool yes = false;
    Try([&] {
      if (shownHere_) n_.status.Hide();
      n_.pump.DoEvents(Variant(true));
      yes = runtime::ShowMessage(n_.boxes, kRepairQuestion, kRepairQuestionButtons) == win::answer::Yes;
      if (shownHere_) n_.status.ShowModeless();
    });
    if (yes) r_.saveItem = true;
    return yes;
  }

  bool Save() {
    if (r_.showStatus) {
      Try([&] { modLanguage::SetStatusText(n_.status, n_.translator, kRepairSavingText); });
      n_.pump.DoEvents(Variant(true));
    }
    Try([&] { n_.linkFields.RewriteLinkFields(item_); });
    n_.pump.DoEvents(Variant(true));
    const bool saved = Try([&] { CallMember(item_, "Save"); });
    r_.itemWasRepaired = saved;
    return saved;
  }

  // The repair's own changes are no changes of the user's.
  void QuietWrapper() {
    if (!wrapper_) return;
    Try([&] {
      if (!n_.fields.PropertyExists(r_.itemClass, "ItemChanged") ||
          !n_.fields.PropertyExists(r_.itemClass, "EventManager")) {
        return;
      }
      if (runtime::RequireAddinObject<runtime::WrapperFace>(r_.itemClass).EventManager() == "Write") return;
      runtime::RequireAddinObject<runtime::WrapperFace>(r_.itemClass).SetItemChanged(false);
      runtime::RequireAddinObject<runtime::WrapperFace>(r_.itemClass).SetOpenEvent(false);
    });
  }

  LinkRepair& owner_;
  LinkRepairNeighbours& n_;
  RepairRequest& r_;
  Variant item_ = Variant::Nothing();
  bool wrapper_ = false;
  Variant folderClass_ = Variant::Nothing();
  std::string alias_;
  std::string list_;
  std::string ownKey_;
  std::int32_t linkCount_ = 0;
  std::string working_;
  std::vector<std::int32_t> marks_;
  std::vector<std::string> candidates_;
  std::vector<RepairRow> rows_;
  bool loadedHere_ = false;
  bool shownHere_ = false;
};

bool LinkRepair::RepairLinks(RepairRequest& request) {
  modQVL::TraceScope trace(n_.tracer, "ClientObject", kRepairProcedure);
  Run run(*this, request);
  return run.Go();
}

}  // namespace qv::links
