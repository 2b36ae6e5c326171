// The change of page of clsMultiPage: which folder the page lists, the view
// control pointed at it and restricted to the items linked to the open
// item, the Views combo box, the busy image while the view loads, and the
// sizes of the tab control and the view control.
#include "addin/commandbars/multipage_wrapper.h"
#include "addin/commandbars/page_buttons.h"
#include "addin/commandbars/tab_page_filters.h"
#include "addin/runtime/addin_objects.h"
#include "addin/runtime/tag_parser.h"
#include "addin/runtime/trace_execution.h"
#include "platform/automation/error.h"
#include "platform/automation/object.h"
#include "platform/automation/try.h"
#include "platform/automation/vbruntime.h"

namespace qv::modCommandBar {

namespace {

// Controls of the form page the change works on, by name.
constexpr const char* kChangeBrowserControl = "wbContactItem";
constexpr const char* kChangeBusyImage = "imgQVBusy";
// The control of the first form page whose size is assigned again to redraw
// the page when a page shows nothing.
constexpr const char* kChangeDocSite = "_DocSiteControl1";
// The item bar's controls a page without a folder keeps.
constexpr const char* kChangeHelpTag = "qvl help";
constexpr const char* kChangeAltTag = "altn";
// The item bar's View button and the caption it has while it offers the
// association items.
constexpr const char* kChangeViewButton = "Quorvel Direct*";
constexpr const char* kChangeViewAssociations = "View Associations";
// The Views combo box on the item window's "Standard" bar.
constexpr const char* kChangeStandardBar = "Standard";
constexpr const char* kChangeViewsTag = "Views";

std::string ChangeText(const Variant& object, std::string_view member) { return GetMember(object, member).Text(); }

void ChangeLet(const Variant& object, std::string_view member, const Variant& value) {
  LetMember(object, member, value);
}

double ChangeNumber(const Variant& object, std::string_view member) {
  return GetMember(object, member).ToDouble();
}

// The tab control's height, set through its parent's Controls as the form
// page holds it.
void ChangeTabHeightThroughParent(const Variant& tab, double height) {
  const Variant held = CallMember(GetMember(GetMember(tab, "Parent"), "Controls"), "Item", {GetMember(tab, "Name")});
  LetMember(held, "Height", Variant(height));
}

}  // namespace

void MultiPageWrapper::RunChange(bool mayKeep) {
  modQVL::TraceScope trace(s_.tracer, "clsMultiPage", "oMultiPage_Change");
  // Whatever happens, the one-shot marker is gone afterwards.
  struct ClearMarker {
    runtime::SessionState& state;
    ~ClearMarker() { state.ActivityState = Variant(std::string()); }
  } clearMarker{s_.state};
  if (DesignedNow()) return;
  if (mayKeep && KeepsShownPage()) return;
  // Only a run that reaches its end says what the page shows.
  shown_.reset();
  showing_.reset();
  // A person may change pages again while this run pumps messages: the page
  // selected last is the one shown, so an earlier run stops once a later
  // one has begun.
  const std::uint64_t run = ++changeRuns_;

  const Variant tab = GetClassItem();
  const Variant wrapper = ParentItemClass();
  const Variant item = Item();
  std::int32_t n = -1;
  std::string pageTag;
  bool toggle = false;
  Variant viewButton = Variant::Nothing();
  auto findViewButton = [&] {
    viewButton =
        CallMember(runtime::RequireAddinObject<runtime::WrapperFace>(wrapper).QVCommandBar(), "FindControl", {Variant(std::string(kChangeViewButton))});
  };
  try {
    n = GetMember(tab, "Value").ToLong();
    if (n == -1) return;
    const auto kept = PageTag(n);
    if (!kept) Raise(err::InvalidCall, "clsMultiPage", "The page " + std::to_string(n) + " was not bound.");
    pageTag = *kept;
    toggle = ValueOr([&] { return vb::LCase(s_.state.ActivityState.Text()) == "toggle"; }, false);
    // A view toggle needs its button; an ordinary change does without.
    if (toggle) findViewButton();
  } catch (const AutomationError& e) {
    runtime::ShowStandardError(s_.boxes, "oMultiPage_Change", e);
    return;
  }
  if (!toggle) Try(findViewButton);
  s_.state.ActivityState = Variant(std::string());

  // Hide the old view.
  Variant view = Variant::Nothing();
  Try([&] { view = FormControl(ViewControl()); });
  Try([&] { ChangeLet(view, "Visible", Variant(false)); });
  Try([&] { ChangeLet(view, "View", Variant(std::string())); });
  Try([&] {
    const Variant frame = FindFormControl(frameName_);
    if (frame.HoldsObject()) ChangeLet(frame, "Visible", Variant(false));
  });
  Try([&] { s_.neighbours.Pump(); });
  if (Superseded(run)) return;
  Variant views = Variant::Nothing();
  Try([&] {
    const Variant bar = CallMember(GetMember(GetMember(item, "GetInspector"), "CommandBars"), "Item",
                                   {Variant(std::string(kChangeStandardBar))});
    views = CallMember(bar, "FindControl", {Variant(), Variant(), Variant(std::string(kChangeViewsTag))});
  });
  const bool hasViews = views.HoldsObject();

  // The page's folder.
  std::optional<TabPageFolderClass> pageClass;
  Try([&] { pageClass = GetPageFolderClass(pageTag); });
  std::string alias;
  if (!pageClass) {
    Try([&] {
      const Variant bar = GetMember(runtime::RequireAddinObject<runtime::WrapperFace>(wrapper).QVCommandBar(), "CommandBar");
      const Variant barControls = GetMember(bar, "Controls");
      const std::int32_t count = GetMember(barControls, "Count").ToLong();
      for (std::int32_t i = 1; i <= count; ++i) {
        Try([&] {
          const Variant control = CallMember(barControls, "Item", {Variant::Long(i)});
          const std::string tag = vb::LCase(ChangeText(control, "Tag"));
          if (tag != kChangeHelpTag && tag != kChangeAltTag) ChangeLet(control, "Visible", Variant(false));
        });
      }
    });
    Variant defaultFolder = Variant::Nothing();
    if (pageTag.empty()) {
      Try([&] {
        const Variant page = CallMember(GetMember(tab, "Pages"), "Item", {Variant::Long(n)});
        defaultFolder = s_.neighbours.DefaultFolder(ChangeText(page, "Caption"));
      });
    }
    if (!defaultFolder.HoldsObject()) {
      // Nothing to list: the view control goes and the tab control keeps
      // its place.
      Try([&] {
        const Variant pages = GetMember(GetMember(item, "GetInspector"), "ModifiedFormPages");
        const Variant site =
            CallMember(GetMember(CallMember(pages, "Item", {Variant::Long(1)}), "Controls"), "Item",
                       {Variant(std::string(kChangeDocSite))});
        ChangeLet(site, "Height", GetMember(site, "Height"));
        ChangeLet(site, "Width", GetMember(site, "Width"));
      });
      Try([&] { ChangeLet(view, "Visible", Variant(false)); });
      Try([&] { ChangeLet(tab, "Height", Variant(ChangeNumber(view, "Height") + kTabStripHeight)); });
      Try([&] { ChangeLet(views, "Enabled", Variant(false)); });
      return;
    }
    Try([&] { ChangeTabHeightThroughParent(tab, kTabStripHeight); });
    Try([&] { ChangeLet(view, "Folder", Variant(KeptFolderPath(defaultFolder))); });
    Try([&] { ChangeLet(view, "Restriction", Variant(std::string())); });
    Try([&] { ChangeLet(view, "View", Variant(std::string())); });
    current_.reset();
  } else {
    current_ = pageClass;
    alias = pageClass->alias;
    if (toggle) ToggleFolderClass(viewButton, alias);
    Try([&] {
      const double height = ChangeNumber(tab, "Height");
      if (height == kTabStripHeight) return;
      ChangeLet(view, "Height", Variant(height - kTabStripHeight));
      ChangeLet(view, "Top", Variant(ChangeNumber(tab, "Top") + kTabStripHeight));
    });
  }

  // The item window's browser control, the item bar's per-page buttons and
  // the Views combo box.
  Try([&] { s_.neighbours.Pump(); });
  if (Superseded(run)) return;
  Try([&] {
    const Variant browser = FindFormControl(kChangeBrowserControl);
    if (browser.HoldsObject()) ChangeLet(browser, "Visible", Variant(false));
  });
  Variant folder = Variant::Nothing();
  auto pageFolder = [&] {
    const auto folderClass = FolderClass(alias);
    if (!folderClass) Raise(err::InvalidCall, "clsMultiPage", "No folder class " + alias);
    folder = s_.neighbours.ResolveFolder(folderClass->folder);
  };
  if (!alias.empty()) {
    Try([&] {
      auto& face = runtime::RequireAddinObject<runtime::WrapperFace>(wrapper);
      const Variant bar = face.QVCommandBar();
      const std::string parentAlias = face.Alias();
      const PageButtonNeighbours buttons{rights_, s_.folderClasses, s_.translator, s_.tracer};
      SetCommandBarOpenItems(buttons, bar, parentAlias, alias);
      SetCommandBarNewItems(buttons, bar, parentAlias, alias);
    });
  }
  if (alias.empty() || !hasViews) {
    if (!alias.empty()) Try(pageFolder);
    Try([&] { ChangeLet(views, "Enabled", Variant(false)); });
  } else {
    Try([&] { ChangeLet(views, "Enabled", Variant(true)); });
    Try(pageFolder);
    Try([&] { s_.neighbours.FillViewsCombo(views, folder, PageView(n), view); });
  }

  // The restriction and the folder.
  if (!alias.empty()) {
    const bool contact = ValueOr([&] { return vb::Like(ChangeText(item, "MessageClass"), "IPM.Contact*"); }, false);
    if (contact) {
      ShowLinkedContactItems(view, folder, alias);
    } else {
      Try([&] { s_.neighbours.LoadViewControl(item, view, alias); });
    }
    if (Superseded(run)) return;
    Try([&] {
      const auto folderClass = FolderClass(alias);
      if (!folderClass) Raise(err::InvalidCall, "clsMultiPage", "No folder class " + alias);
      SetFolder(folderClass->folder);
    });
  }

  // Show the new view, behind the busy image while it loads.
  std::string chosen;
  Try([&] {
    chosen = ChangeText(views, "Text");
    if (!chosen.empty()) ChangeLet(view, "View", Variant(chosen));
  });
  Try([&] { ChangeLet(tab, "Height", Variant(ChangeNumber(view, "Height") + kTabStripHeight)); });
  Variant busy = Variant::Nothing();
  Try([&] { busy = FindFormControl(kChangeBusyImage); });
  double viewHeight = 0;
  const bool busyShown = busy.HoldsObject() && Try([&] {
    for (const char* side : {"Height", "Width", "Top", "Left"}) ChangeLet(busy, side, GetMember(tab, side));
    ChangeLet(tab, "Height", Variant(kTabStripHeight));
    viewHeight = ChangeNumber(view, "Height");
    ChangeLet(view, "Height", Variant(0.0));
    ChangeLet(busy, "Visible", Variant(true));
    s_.neighbours.Pump();
  });
  if (Superseded(run)) {
    // The later run shows its own page; this one only gives the busy image
    // its place back.
    if (busyShown) Try([&] { ChangeLet(busy, "Visible", Variant(false)); });
    return;
  }
  Try([&] { ChangeLet(view, "Visible", Variant(true)); });
  Try([&] { ChangeLet(tab, "Height", Variant(kTabStripHeight)); });
  if (busyShown) {
    Try([&] { ChangeLet(view, "Height", Variant(viewHeight)); });
    Try([&] { ChangeLet(busy, "Visible", Variant(false)); });
  }
  // The window gets the focus back after the pumps above; while it is still
  // being opened (its wrapper's Open handler runs) it is not shown yet, and
  // activating it would open it a second time from within the first.
  const bool opened = ValueOr([&] { return runtime::RequireAddinObject<runtime::WrapperFace>(wrapper).OpenEvent(); }, false);
  if (opened) Try([&] { CallMember(GetMember(item, "GetInspector"), "Activate"); });
  if (showing_ && hasViews && !toggle && !chosen.empty() && !Superseded(run)) {
    showing_->run = run;
    showing_->page = n;
    showing_->alias = alias;
    showing_->view = chosen;
    shown_ = std::move(showing_);
  }
  showing_.reset();
}

// The save of a new contact shows its page again (ContactItemClass). What
// the run would do is compared with what the page shows, all read here,
// none of it kept from the last run but its own settings: the page, the
// restriction's inputs (the contact's search key and EntryID among them),
// the sort marker, the view control's folder, restriction, view and
// visibility, the tab control's height (a run leaves the strip of tabs
// alone), the busy image hidden where the run left it (over the tab
// control at the view's height), the browser control and the frame hidden.
// The item bar's page buttons follow the page and the window's rights,
// both as the last run had them. The Views box is filled again from the
// folder as the run fills it: a view another window made current shows
// here as after a run.
bool MultiPageWrapper::KeepsShownPage() {
  if (!shown_ || Superseded(shown_->run)) return false;
  const ShownContactPage shown = *shown_;
  if (ValueOr([&] { return vb::LCase(s_.state.ActivityState.Text()) == "toggle"; }, true)) return false;
  const Variant tab = GetClassItem();
  Variant view = Variant::Nothing();
  bool same = false;
  Try([&] {
    if (GetMember(tab, "Value").ToLong() != shown.page) return;
    std::string folderAlias;
    if (!(LinkedContactInput(shown.alias, folderAlias) == shown.input)) return;
    if (!shown.sortMarker.empty() && !s_.neighbours.CachedValue(shown.sortMarker, Variant(false)).ToBool()) return;
    if (ChangeNumber(tab, "Height") != kTabStripHeight) return;
    view = FormControl(ViewControl());
    if (!GetMember(view, "Visible").ToBool() || ChangeText(view, "Restriction") != shown.restriction ||
        ChangeText(view, "Folder") != shown.path || ChangeText(view, "View") != shown.view) {
      return;
    }
    for (const std::string& name : {frameName_, std::string(kChangeBrowserControl)}) {
      const Variant control = FindFormControl(name);
      if (control.HoldsObject() && GetMember(control, "Visible").ToBool()) return;
    }
    const Variant busy = FindFormControl(kChangeBusyImage);
    if (busy.HoldsObject()) {
      if (GetMember(busy, "Visible").ToBool()) return;
      if (ChangeNumber(busy, "Height") != ChangeNumber(view, "Height") + kTabStripHeight) return;
      for (const char* side : {"Width", "Top", "Left"}) {
        if (ChangeNumber(busy, side) != ChangeNumber(tab, side)) return;
      }
    }
    same = true;
  });
  if (!same) return false;
  // The Views box as the run fills it; a view other than the one shown
  // leaves the change to the run.
  const Variant item = Item();
  Variant views = Variant::Nothing();
  Try([&] {
    const Variant bar = CallMember(GetMember(GetMember(item, "GetInspector"), "CommandBars"), "Item",
                                   {Variant(std::string(kChangeStandardBar))});
    views = CallMember(bar, "FindControl", {Variant(), Variant(), Variant(std::string(kChangeViewsTag))});
  });
  if (!views.HoldsObject()) return false;
  Variant folder = Variant::Nothing();
  Try([&] { ChangeLet(views, "Enabled", Variant(true)); });
  Try([&] {
    const auto folderClass = FolderClass(shown.alias);
    if (!folderClass) Raise(err::InvalidCall, "clsMultiPage", "No folder class " + shown.alias);
    folder = s_.neighbours.ResolveFolder(folderClass->folder);
  });
  Try([&] { s_.neighbours.FillViewsCombo(views, folder, PageView(shown.page), view); });
  std::string chosen;
  Try([&] { chosen = ChangeText(views, "Text"); });
  if (chosen != shown.view) return false;
  Try([&] { ChangeLet(view, "View", Variant(chosen)); });
  Try([&] { s_.neighbours.SetFolderPath(shown.alias, shown.path); });
  const Variant wrapper = ParentItemClass();
  const bool opened = ValueOr([&] { return runtime::RequireAddinObject<runtime::WrapperFace>(wrapper).OpenEvent(); }, false);
  if (opened) Try([&] { CallMember(GetMember(item, "GetInspector"), "Activate"); });
  return true;
}

std::string MultiPageWrapper::KeptFolderPath(const Variant& folder) {
  const std::string id = ValueOr([&] { return GetMember(folder, "EntryID").Text(); }, std::string());
  if (id.empty()) return s_.neighbours.FolderPath(folder);
  if (const auto found = folderPaths_.find(id); found != folderPaths_.end()) return found->second;
  std::string path = s_.neighbours.FolderPath(folder);
  folderPaths_.emplace(id, path);
  return path;
}

// A view toggle switches the page between the items linked directly to the
// open item and the association items joining them to it; the page's own
// Tag stays as binding kept it.
void MultiPageWrapper::ToggleFolderClass(const Variant& viewButton, std::string& alias) {
  Try([&] {
    const std::string itemAlias = runtime::RequireAddinObject<runtime::WrapperFace>(ParentItemClass()).Alias();
    const bool offersAssociations =
        ChangeText(viewButton, "Caption") == s_.translator.Translate(kChangeViewAssociations);
    const std::vector<std::string> associations = current_->associations;
    if (offersAssociations && associations.empty()) {
      if (auto between = FolderClass(alias, itemAlias)) {
        current_ = between;
        alias = between->alias;
      }
    } else if (!offersAssociations && !associations.empty()) {
      alias = associations.size() > 1 && associations[0] == itemAlias ? associations[1] : associations[0];
      current_ = FolderClass(alias);
    } else if (!offersAssociations) {
      current_ = FolderClass(alias);
      if (current_) alias = current_->alias;
    }
  });
}

TabPageFilterInput MultiPageWrapper::LinkedContactInput(const std::string& alias, std::string& folderAlias) {
  TabPageFilterInput in;
  in.prefix = s_.neighbours.Prefix();
  in.pageAlias = alias;
  in.itemAlias = runtime::RequireAddinObject<runtime::WrapperFace>(ParentItemClass()).Alias();
  if (current_) {
    in.associations = current_->associations;
    folderAlias = current_->alias;
    in.contactFolder = ValueOr(
        [&] { return vb::Like(ChangeText(current_->folder, "DefaultMessageClass"), "IPM.Contact*"); }, false);
  }
  in.searchKey = s_.neighbours.SearchKey(Item());
  in.saved = !s_.entryIds.SafeEntryID(Item()).empty();
  return in;
}

// A contact's own restriction: its linked items, sorted once per session on
// the page's link field, the view control emptied before it is given the
// new folder.
void MultiPageWrapper::ShowLinkedContactItems(const Variant& view, const Variant& folder, const std::string& alias) {
  TabPageFilter filter;
  TabPageFilterInput in;
  std::string folderAlias;
  const bool built = Try([&] {
    in = LinkedContactInput(alias, folderAlias);
    filter = TabPageRestriction(in);
  });
  std::string marker;
  if (built && !filter.sortField.empty()) {
    Try([&] {
      marker = TabPageSortMarker(folderAlias, filter.sortField);
      if (s_.neighbours.CachedValue(marker, Variant(false)).ToBool()) return;
      s_.neighbours.SortFolderBy(folder, filter.sortField);
      s_.neighbours.SetCachedValue(marker, Variant(true));
    });
  }
  Try([&] { ChangeLet(view, "Restriction", Variant(std::string())); });
  Try([&] { ChangeLet(view, "Folder", Variant(std::string())); });
  const std::uint64_t run = changeRuns_;
  Try([&] { s_.neighbours.Pump(); });
  if (Superseded(run)) return;
  const bool restricted = built && Try([&] { ChangeLet(view, "Restriction", Variant(filter.restriction)); });
  std::string path;
  const bool pointed = Try([&] {
    path = KeptFolderPath(folder);
    s_.neighbours.SetFolderPath(alias, path);
    ChangeLet(view, "Folder", Variant(path));
  });
  Try([&] { s_.neighbours.Pump(); });
  if (restricted && pointed && !Superseded(run)) {
    ShownContactPage shown;
    shown.input = std::move(in);
    shown.restriction = filter.restriction;
    shown.path = std::move(path);
    shown.sortMarker = std::move(marker);
    showing_ = std::move(shown);
  }
}

}  // namespace qv::modCommandBar
