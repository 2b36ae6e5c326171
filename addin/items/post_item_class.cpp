#include "addin/items/post_item_class.h"

#include "addin/items/client_buttons.h"
#include "addin/items/field_change_view.h"
#include "addin/items/item_wrapper.h"
#include "platform/automation/try.h"
#include "platform/automation/vbruntime.h"

namespace qv::items {

namespace {

constexpr const char* kPostHistoryPage = "Message";
constexpr const char* kPostHistoryGrid = "grdFieldChanges";
constexpr std::int32_t kPostDocumentFormatControl = 5565;

Variant PostWrapperVariant(ItemWrapper& wrapper) { return Variant(wrapper.shared_from_this()); }

bool PostIsNew(const ItemWrapper& wrapper) {
  return ValueOr([&] { return GetMember(wrapper.Item(), "EntryID").ToString().empty(); }, false);
}

}  // namespace

std::string PostItemClass::SystemAlias(const char* systemName) const {
  return ValueOr([&] { return n_.folders.SystemFolderAlias(systemName); }, std::string());
}

void PostItemClass::PrepareOpen(ItemWrapper& wrapper) const {
  if (PostIsNew(wrapper)) {
    // Emptying the body of a new post is the system's own change: the
    // user's changes are what they were.
    const bool changed = wrapper.itemChanged;
    Try([&] { n_.records.ClearBody(wrapper.Item()); });
    Try([&] { wrapper.Neighbours().window.DoEvents(PostWrapperVariant(wrapper)); });
    wrapper.itemChanged = changed;
  }
  // A post in a folder below the history folder is a history item.
  const std::string history = SystemAlias("Field Changes");
  if (history.empty() || EqualsNoCase(wrapper.alias, history)) return;
  const std::string parent = ValueOr([&] { return n_.folders.ParentFolderAliasOf(wrapper.Item()); }, std::string());
  if (EqualsNoCase(parent, history)) wrapper.alias = history;
}

bool PostItemClass::RefusesOpen(ItemWrapper& wrapper) const {
  // The E-mail folder keeps mail, not posts: a new item there is dropped and
  // an e-mail message takes its place.
  const std::string mail = SystemAlias("E-mail");
  if (mail.empty() || wrapper.alias != mail) return false;
  Try([&] { n_.windows.ShowNewMail(); });
  return true;
}

void PostItemClass::FinishOpen(ItemWrapper& wrapper) const {
  const Variant window = wrapper.Window();
  Try([&] { TakeOffClientButton(window, kClientButtonTakenOff); });
  const std::string history = SystemAlias("Field Changes");
  if (!history.empty() && EqualsNoCase(wrapper.alias, history)) Try([&] { ShowHistory(wrapper); });
  if (wrapper.alias == "Documents") {
    Try([&] { RunClientButton(window, "Format", kPostDocumentFormatControl); });
  }
}

void PostItemClass::ShowHistory(ItemWrapper& wrapper) const {
  const Variant page = CallMember(GetMember(wrapper.Window(), "ModifiedFormPages"), "Item", {Variant(kPostHistoryPage)});
  const Variant grid = CallMember(GetMember(page, "Controls"), "Item", {Variant(kPostHistoryGrid)});
  const std::string xml = n_.records.FieldValue(wrapper.Item(), "qvXML").Text();
  auto& tracer = wrapper.Neighbours().tracer;
  auto& boxes = wrapper.Neighbours().boxes;
  // The column set is taken in its line form only: a width list names no
  // field, and the one the parameter is made with was laid down for another
  // column order than the change rows' (it would hide the new values).
  std::string columns = ValueOr([&] { return n_.settings.FieldChangeColumns(); }, std::string());
  if (!FieldChangeColumnsAreLines(tracer, boxes, columns)) columns = kFieldChangeDefaultColumns;
  ShowFieldChanges(tracer, boxes, grid, xml, columns);
}

bool PostItemClass::NotesChange(ItemWrapper& wrapper, const std::string& name, bool custom) const {
  // The client's read mark is no change, and neither is what the opening
  // itself does to the item's own properties.
  if (!custom && (name == "UnRead" || !wrapper.openEvent)) return false;
  wrapper.propertiesChanged = true;
  return true;
}

void PostItemClass::TakePickValues(ItemWrapper& wrapper) const {
  const Variant& item = wrapper.Item();
  if (!n_.records.EnsureTextField(item, "qvPickValues") || !n_.records.EnsureTextField(item, "qvElement")) return;
  // A form without the list box leaves the stored values as they are.
  const auto entries = n_.windows.PickValueEntries(PostWrapperVariant(wrapper));
  if (!entries) return;
  std::string joined;
  for (std::size_t i = 0; i < entries->size(); ++i) {
    if (i > 0) joined += ";";
    joined += (*entries)[i];
  }
  n_.records.WriteTextField(item, "qvPickValues", joined);
  n_.records.WriteTextField(item, "qvElement", "");
}

void PostItemClass::BeforeSharedWrite(ItemWrapper& wrapper) const {
  const std::string folder = ValueOr([&] { return n_.folders.FolderAliasOf(wrapper.Item()); }, std::string());
  if (folder == "Parameters" && Holds([&] { return n_.settings.RefreshParametersOn(); })) {
    wrapper.refreshParameters = true;
  }
  const std::string pickLists = SystemAlias("PickLists");
  const bool pickListPost = !pickLists.empty() && EqualsNoCase(folder, pickLists);
  if (pickListPost || EqualsNoCase(folder, "Field Mappings")) {
    if (wrapper.propertiesChanged) Try([&] { TakePickValues(wrapper); });
    if (pickListPost) Try([&] { n_.settings.EmptyPickListCache(); });
  }
  const bool keyless = ValueOr([&] { return n_.records.FieldValue(wrapper.Item(), "qvSearchKey").Text().empty(); }, false);
  if (keyless) Try([&] { n_.records.UpdateQvLinks(PostWrapperVariant(wrapper), true, false); });
}

void PostItemClass::Close(ItemWrapper& wrapper) const {
  if (wrapper.refreshParameters) n_.settings.ReloadParameters();
  // Changes not saved yet may be saved by the close itself, after this: a
  // changed parameter takes effect whichever road saved it.
  const bool unsaved = !ValueOr([&] { return GetMember(wrapper.Item(), "Saved").ToBool(); }, true);
  if (unsaved && ValueOr([&] { return n_.folders.FolderAliasOf(wrapper.Item()); }, std::string()) == "Parameters" &&
      Holds([&] { return n_.settings.RefreshParametersOn(); })) {
    n_.settings.ReloadParametersAfterClose();
  }
}

}  // namespace qv::items
