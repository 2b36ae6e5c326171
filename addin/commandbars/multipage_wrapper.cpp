#include "addin/commandbars/multipage_wrapper.h"

#include "addin/commandbars/form_design_mode.h"
#include "addin/runtime/addin_objects.h"
#include "addin/runtime/folder_class_face.h"
#include "addin/runtime/tag_parser.h"
#include "addin/runtime/trace_execution.h"
#include "platform/automation/error.h"
#include "platform/automation/object.h"
#include "platform/automation/object_cast.h"
#include "platform/automation/try.h"
#include "platform/automation/vbruntime.h"
#include "platform/forms/container.h"
#include "platform/forms/control.h"
#include "platform/forms/form_page.h"
#include "platform/forms/multipage.h"
#include "platform/outlook/inspector.h"
#include "platform/outlook/item.h"

namespace qv::modCommandBar {

namespace {

constexpr const char* kTabGeneralPage = "General";

// The client's own form controls and tab pages give their texts in C++,
// some thirty reads a window; anything else, or another member, by name.
std::string TabText(const Variant& object, std::string_view member) {
  Object* const held = object.HoldsObject() ? object.AsObject().get() : nullptr;
  if (const auto* page = ObjectCast<forms::Page>(held)) {
    if (member == "Tag") return page->Tag();
    if (member == "Caption") return page->Caption();
    if (member == "ControlTipText") return page->ControlTipText();
    if (member == "Name") return page->Name();
  } else if (const auto* control = ObjectCast<forms::Control>(held)) {
    if (member == "Tag") return control->Tag();
    if (member == "Name") return control->Name();
  }
  return GetMember(object, member).Text();
}

// The tab control's page `index` (from 0).
Variant TabPageAt(const Variant& pages, std::int32_t index) {
  return CallMember(pages, "Item", {Variant::Long(index)});
}

// The other side of an association page: the second alias when the first
// is the item's own (exact comparison), else the first.
std::string TabOtherAlias(const std::vector<std::string>& associations, const std::string& itemAlias) {
  if (associations.empty()) return {};
  if (associations.size() > 1 && associations[0] == itemAlias) return associations[1];
  return associations[0];
}

// The control a key of the tab control's Tag names, else `fallback`. A key
// written without "=" reads as its own name - the Tag "viewcontrol" that
// marks the tab control for binding would name a control "viewcontrol" -
// and names no control.
std::string TabTagName(modQVL::ExecutionLog& tracer, runtime::MessageBoxes& boxes, const std::string& tag,
                       const std::string& key, const std::string& fallback) {
  const std::string name =
      ValueOr([&] { return modQVL::GetValueFromDelim(tracer, boxes, tag, key).Text(); }, std::string());
  if (name.empty() || vb::LCase(name) == vb::LCase(key)) return fallback;
  return name;
}

}  // namespace

const MemberTable& MultiPageWrapper::Members() const {
  static const MemberTable table = [] {
    MemberTable t;
    AddItemID(t);
    AddGetClassItem(t);
    AddParentItemClass(t);
    AddSetObject(t);
    AddSetParent(t);
    t.Property<MultiPageWrapper>("MultiPage", [](MultiPageWrapper& w) { return w.GetClassItem(); }, nullptr);
    t.Property<MultiPageWrapper>("ViewControl", [](MultiPageWrapper& w) { return Variant(w.ViewControl()); },
                                 nullptr);
    t.Property<MultiPageWrapper>("FormPage", [](MultiPageWrapper& w) { return Variant(w.FormPage()); }, nullptr);
    t.Property<MultiPageWrapper>("Width", [](MultiPageWrapper& w) { return Variant::Long(w.Width()); }, nullptr);
    t.Property<MultiPageWrapper>("Height", [](MultiPageWrapper& w) { return Variant::Long(w.Height()); }, nullptr);
    t.ObjectProperty<MultiPageWrapper>(
        "Folder", [](MultiPageWrapper& w) { return w.Folder(); },
        [](MultiPageWrapper& w, const Variant& v) { w.SetFolder(v); });
    t.Property<MultiPageWrapper>("BrowserControl", [](MultiPageWrapper& w) { return w.BrowserControl(); },
                                 nullptr);
    t.IndexedProperty<MultiPageWrapper>(
        "PageView",
        [](MultiPageWrapper& w, Args& a) {
          ArgCount(a, 1, 1, "PageView");
          return Variant(w.PageView(a[0].ToLong()));
        },
        [](MultiPageWrapper& w, Args& a, const Variant& v) {
          ArgCount(a, 1, 1, "PageView");
          w.SetPageView(a[0].ToLong(), v.Text());
        });
    t.Method<MultiPageWrapper>("InitMultiPage", [](MultiPageWrapper& w, Args&) {
      w.InitMultiPage();
      return Variant();
    });
    return t;
  }();
  return table;
}

void MultiPageWrapper::OnControlEvent(std::string_view event, Args&) {
  if (event == "Change") {
    OnChange();
  } else if (event == "Layout") {
    OnLayout();
  } else if (event == "Click") {
    Try([&] { s_.neighbours.Pump(); });
  }
}

void MultiPageWrapper::SetObject(const Variant& control) {
  // Selected before the events are followed: binding runs no change.
  Try([&] { LetMember(control, "Value", Variant::Long(0)); });
  controls::ControlWrapper::SetObject(control);
  Try([&] { formPage_ = TabText(GetMember(control, "Parent"), "Name"); });
  // The alias of the wrapper the item itself is open in: during binding the
  // client's active window may still be the one the item was opened from.
  std::string itemAlias;
  Try([&] { itemAlias = s_.neighbours.OpenItemAlias(Item()).value_or(std::string()); });

  Variant pages;
  std::int32_t count = 0;
  Try([&] {
    pages = GetMember(control, "Pages");
    count = GetMember(pages, "Count").ToLong();
  });
  pageViews_.assign(static_cast<std::size_t>(count > 0 ? count : 0), kTabPageDefaultView);
  for (std::int32_t i = 0; i < count; ++i) {
    Variant page;
    Try([&] { page = TabPageAt(pages, i); });
    BindPage(page, i, itemAlias);
  }

  std::string tag;
  Try([&] { tag = TabText(control, "Tag"); });
  viewControlName_ = TabTagName(s_.tracer, s_.boxes, tag, "ViewControl", kTabViewControlName);
  frameName_ = TabTagName(s_.tracer, s_.boxes, tag, "ViewControlFrame", kTabViewFrameName);
  const std::string browser = TabTagName(s_.tracer, s_.boxes, tag, "BrowserControl", "");
  if (!browser.empty()) {
    Try([&] { browser_ = FormControl(browser); });
    Try([&] { LetMember(browser_, "FullScreen", Variant(true)); });
  }
  Try([&] { s_.neighbours.Pump(); });
}

void MultiPageWrapper::BindPage(const Variant& page, std::int32_t index, const std::string& itemAlias) {
  const bool translate = ValueOr([&] { return s_.neighbours.Flag("Translate Outlook Forms"); }, false);
  if (translate) {
    Try([&] { LetMember(page, "Caption", Variant(s_.translator.Translate(TabText(page, "Caption")))); });
    Try([&] { LetMember(page, "ControlTipText", Variant(s_.translator.Translate(TabText(page, "ControlTipText")))); });
  }
  std::string tag;
  Try([&] { tag = TabText(page, "Tag"); });
  std::string alias;
  if (!tag.empty() && !itemAlias.empty()) {
    Try([&] { alias = modQVL::GetValueFromDelim(s_.tracer, s_.boxes, tag, "Alias").Text(); });
  }
  if (!alias.empty()) CheckPage(page, index, alias, itemAlias, tag);
  pageTags_[static_cast<std::int32_t>(pageTags_.size())] = tag;
}

// The page stays only when the user may use its folder: a class with a
// folder, and for an association page the folder on the other side too.
// Without "View Associations on MultiPage Control" an association page is
// re-aimed at the other side's folder: its alias in the Tag is replaced.
void MultiPageWrapper::CheckPage(const Variant& page, std::int32_t index, const std::string& alias,
                                 const std::string& itemAlias, std::string& tag) {
  Variant pages;
  std::optional<TabPageFolderClass> folderClass;
  if (!Try([&] {
        pages = GetMember(GetClassItem(), "Pages");
        folderClass = FolderClass(alias);
      })) {
    return;
  }
  if (!folderClass || !folderClass->folder.HoldsObject()) {
    HidePage(pages, index);
    return;
  }
  // A page the designer hid is neither checked nor shown.
  if (!ValueOr([&] { return GetMember(page, "Visible").ToBool(); }, false)) return;
  const auto& associations = folderClass->associations;
  auto usable = [&](const Variant& f) {
    return ValueOr([&] { return f.HoldsObject() && rights_.MessageCanCreate(f); }, false) ? f : Variant::Nothing();
  };
  Variant folder = Variant::Nothing();
  const bool showAssociations =
      ValueOr([&] { return s_.neighbours.Flag("View Associations on MultiPage Control"); }, false);
  if (!associations.empty() && !showAssociations) {
    const std::string other = TabOtherAlias(associations, itemAlias);
    tag = vb::Replace(tag, alias, other);
    Try([&] { folder = usable(s_.neighbours.FolderByAlias(other)); });
  } else {
    folder = folderClass->folder;
  }
  if (folder.HoldsObject()) {
    folder = usable(folder);
    if (folder.HoldsObject() && associations.size() >= 2) {
      const std::string side = associations[1] == itemAlias ? associations[0] : associations[1];
      Try([&] { folder = usable(s_.neighbours.FolderByAlias(side)); });
    }
  }
  if (!folder.HoldsObject()) HidePage(pages, index);
}

void MultiPageWrapper::HidePage(const Variant& pages, std::int32_t index) {
  for (std::int32_t j = index; j >= 0; --j) {
    if (Try([&] { LetMember(TabPageAt(pages, j), "Visible", Variant(false)); })) return;
  }
}

void MultiPageWrapper::SetParentItemClass(const Variant& itemWrapper) {
  controls::ControlWrapper::SetParentItemClass(itemWrapper);
  Variant window;
  Try([&] { window = GetMember(runtime::RequireAddinObject<runtime::WrapperFace>(itemWrapper).ClassItem(), "GetInspector"); });
  Try([&] { height_ = GetMember(window, "Height").ToLong(); });
  Try([&] { width_ = GetMember(window, "Width").ToLong(); });
}

std::string MultiPageWrapper::FormPage() {
  if (formPage_.empty()) formPage_ = kTabGeneralPage;
  return formPage_;
}

std::string MultiPageWrapper::PageView(std::int32_t page) const {
  if (page < 0 || static_cast<std::size_t>(page) >= pageViews_.size()) Raise(err::SubscriptOutOfRange, "clsMultiPage");
  return pageViews_[static_cast<std::size_t>(page)];
}

void MultiPageWrapper::SetPageView(std::int32_t page, std::string view) {
  if (page < 0 || static_cast<std::size_t>(page) >= pageViews_.size()) Raise(err::SubscriptOutOfRange, "clsMultiPage");
  pageViews_[static_cast<std::size_t>(page)] = std::move(view);
}

std::optional<std::string> MultiPageWrapper::PageTag(std::int32_t page) const {
  const auto found = pageTags_.find(page);
  if (found == pageTags_.end()) return std::nullopt;
  return found->second;
}

std::string MultiPageWrapper::ViewControl() {
  Try([&] {
    const std::string tag = TabText(GetClassItem(), "Tag");
    // A window's form keeps its controls while it is open: a view control
    // found (by the Tag, on the page General or among the bound controls)
    // is searched for again only when the tab control's Tag changes, not
    // at each change of page and each layout. Until one is bound the
    // search is made each time.
    if (viewControlFound_ && tag == viewControlTag_) return;
    bool found = true;
    std::string name = TabTagName(s_.tracer, s_.boxes, tag, "ViewControl", "");
    if (name.empty()) {
      name = kTabViewControlName;
      // Most forms have no such control on General: it is probed for, not
      // asked of the page and the error caught, at each window.
      bool onGeneral = false;
      Try([&] {
        const Variant pages = GetMember(GetMember(runtime::RequireAddinObject<runtime::WrapperFace>(ParentItemClass()).ClassItem(), "GetInspector"),
                                        "ModifiedFormPages");
        const Variant general = CallMember(pages, "Item", {Variant(std::string(kTabGeneralPage))});
        const Variant control = forms::ProbeFormControl(GetMember(general, "Controls"), name);
        if (!control.HoldsObject()) return;
        TabText(control, "Tag");
        onGeneral = true;
      });
      if (!onGeneral) {
        const Variant first = s_.neighbours.ControlByType(GetMember(ParentItemClass(), "Controls"), "OVCtl");
        found = first.HoldsObject();
        if (found) name = TabText(first, "Name");
      }
    }
    viewControlName_ = name;
    viewControlTag_ = tag;
    viewControlFound_ = found;
  });
  return viewControlName_;
}

Variant MultiPageWrapper::FormPageControls() {
  const Variant item = Item();
  // The client's own item, window and pages are read in C++, about ten times
  // a change of page; anything else, or an item without its window, by name.
  // Either raises at the same step.
  if (const outlook::ItemPtr own = outlook::AsItem(item)) {
    if (const auto window = own->GetInspector()) {
      return Variant(ObjectPtr(window->ModifiedFormPages()->Item(Variant(FormPage()))->Controls()));
    }
  }
  const Variant pages = GetMember(GetMember(item, "GetInspector"), "ModifiedFormPages");
  const Variant page = CallMember(pages, "Item", {Variant(FormPage())});
  return GetMember(page, "Controls");
}

Variant MultiPageWrapper::FormControl(const std::string& name) {
  const Variant controls = FormPageControls();
  if (auto* own = controls.HoldsObject() ? ObjectCast<forms::ControlList>(controls.AsObject().get()) : nullptr) {
    return Variant(ObjectPtr(own->Item(Variant(name))));
  }
  return CallMember(controls, "Item", {Variant(name)});
}

Variant MultiPageWrapper::FindFormControl(const std::string& name) {
  return forms::ProbeFormControl(FormPageControls(), name);
}

std::optional<TabPageFolderClass> MultiPageWrapper::FolderClass(const std::string& alias1, const std::string& alias2) {
  const Variant found = s_.folderClasses.FolderClassByAlias(alias1, alias2);
  if (!found.HoldsObject()) return std::nullopt;
  TabPageFolderClass folderClass;
  auto& face = runtime::RequireAddinObject<runtime::FolderClassFace>(found);
  folderClass.alias = face.FolderAlias();
  folderClass.folder = face.Folder();
  if (!folderClass.folder.HoldsObject()) folderClass.folder = Variant::Nothing();
  folderClass.associations.assign(face.Associations.begin(), face.Associations.end());
  return folderClass;
}

std::optional<TabPageFolderClass> MultiPageWrapper::GetPageFolderClass(const std::string& tag) {
  const std::string alias = modQVL::GetValueFromDelim(s_.tracer, s_.boxes, tag, "Alias").Text();
  if (alias.empty()) return std::nullopt;
  return FolderClass(alias);
}

bool MultiPageWrapper::DesignedNow() {
  return ValueOr([&] { return FormInDesignMode(s_.objects, runtime::RequireAddinObject<runtime::WrapperFace>(ParentItemClass()).ClassItem()); }, false);
}

void MultiPageWrapper::InitMultiPage() {
  modQVL::TraceScope trace(s_.tracer, "clsMultiPage", "InitMultiPage");
  RunChange(true);
}

void MultiPageWrapper::OnLayout() {
  // Sizing the tab control raises Layout again; that run would count the
  // same growth once more and push the control to the bottom of the page.
  if (laying_) return;
  laying_ = true;
  struct LayoutDone {
    bool& flag;
    ~LayoutDone() { flag = false; }
  } layoutDone{laying_};
  if (!ValueOr([&] { return s_.neighbours.Flag("Resize Multipage Control"); }, false)) return;
  if (DesignedNow()) return;
  const Variant tab = GetClassItem();
  Variant view;
  Variant parent;
  double inside = 0;
  double top = 0;
  // A failure so far keeps a first layout from setting the reference height.
  bool failed = !Try([&] { view = FormControl(ViewControl()); });
  const bool measured = Try([&] {
    parent = GetMember(tab, "Parent");
    inside = GetMember(parent, "InsideHeight").ToDouble();
    top = GetMember(tab, "Top").ToDouble();
  });
  failed = failed || !measured;
  if (ValueOr([&] { return runtime::RequireAddinObject<runtime::WrapperFace>(ParentItemClass()).OpenEvent(); }, false)) {
    if (!failed && referenceHeight_ == 0) {
      if (!firstLayoutDone_) {
        std::string firstTag;
        Try([&] { firstTag = TabText(TabPageAt(GetMember(tab, "Pages"), 0), "Tag"); });
        if (!vb::Like(vb::LCase(firstTag), "*alias*")) {
          Try([&] { LetMember(tab, "Height", Variant(kTabStripHeight)); });
          Try([&] { referenceHeight_ = GetMember(view, "Height").ToDouble(); });
          firstLayoutDone_ = true;
          return;
        }
        firstLayoutDone_ = true;
      }
      referenceHeight_ = inside;
      const double height = ValueOr([&] { return GetMember(tab, "Height").ToDouble(); }, 0.0);
      if (top + height > inside) {
        if (!Try([&] { LetMember(tab, "Height", Variant(inside - top)); })) {
          Try([&] { LetMember(tab, "Height", Variant(0.0)); });
        }
        return;
      }
      Try([&] { LetMember(tab, "Height", Variant(inside - top - kTabBottomMargin)); });
    } else if (referenceHeight_ == 0) {
      return;
    }
  }
  // Without the page's inside height nothing below can be worked out.
  if (!measured || referenceHeight_ == inside) return;
  const auto grown = static_cast<std::int32_t>(inside - referenceHeight_);
  Try([&] {
    if (!GetMember(view, "Visible").ToBool()) {
      const double height = GetMember(tab, "Height").ToDouble();
      if (top + height + grown < inside) {
        LetMember(tab, "Height", Variant(height + grown));
      } else {
        LetMember(tab, "Height", Variant(inside - (top + kTabBottomMargin)));
      }
    } else {
      const double viewHeight = GetMember(view, "Height").ToDouble();
      if (top + viewHeight + kTabStripHeight + grown < inside) {
        LetMember(view, "Height", Variant(viewHeight + grown));
      } else {
        const double viewInside = GetMember(GetMember(view, "Parent"), "InsideHeight").ToDouble();
        LetMember(view, "Height", Variant(viewInside - kTabStripHeight - (top + kTabBottomMargin)));
      }
    }
  });
  referenceHeight_ = inside;
}

}  // namespace qv::modCommandBar
