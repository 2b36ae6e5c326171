#pragma once
// clsMultiPage: the wrapper of the tab control ("mpgQVItems", or a tab
// control whose Tag holds "viewcontrol") of an item window's custom form.
// Its pages stand for folders of linked items; under its strip of tabs one
// Outlook View Control on the same form page lists the items of the
// selected page's folder that are linked to the open item.
//
// Binding (control_binding.h) sets SetParent (the item), ItemID, SetObject
// (the tab control: captions translated, pages the user cannot use hidden,
// association pages re-aimed at the folder on the other side, every page's
// Tag kept) and ParentItemClass (the item wrapper), then keeps it in the
// item wrapper's Controls. Each change of page points the view control at
// the page's folder (OnChange); the Layout event keeps the tab control and
// the view control sized to the form page.
//
// The tab control's Tag: "ViewControl" (the view control's name, default
// "ovcQVItems"), "ViewControlFrame" (a frame around it, hidden during a
// change; default "fraQVItems"), "BrowserControl" (a browser control shown
// full screen). A page's Tag: "Alias" names its folder; an empty Tag lists
// the Outlook default folder its caption names.
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "addin/commandbars/page_buttons.h"
#include "addin/commandbars/tab_page_filters.h"
#include "addin/commandbars/tab_page_neighbours.h"
#include "addin/controls/control_wrapper.h"

namespace qv::modCommandBar {

// The tab control binding wraps, the view control its pages share, and the
// frame around that.
inline constexpr const char* kTabControlName = "mpgQVItems";
inline constexpr const char* kTabViewControlName = "ovcQVItems";
inline constexpr const char* kTabViewFrameName = "fraQVItems";
// The view every page starts with: the product's default view.
inline constexpr const char* kTabPageDefaultView = "Quorvel";
// The height of the strip of tabs: the view control lies this far below
// the tab control's Top.
inline constexpr double kTabStripHeight = 18;
// The margin kept below the tab control or the view control.
inline constexpr double kTabBottomMargin = 10;

// The tab control's events reach no form script: nothing is passed on.
class TabPageNoScriptEvents : public controls::WrapperEventBridge {
 public:
  void RaiseControlEvent(const Variant&, const std::string&, const Variant&) override {}
};

class MultiPageWrapper : public controls::ControlWrapper {
 public:
  explicit MultiPageWrapper(const TabPageServices& services)
      : controls::ControlWrapper(noScript_), s_(services), rights_(services.pageButtons) {}
  static std::shared_ptr<MultiPageWrapper> Create(const TabPageServices& services) {
    return std::make_shared<MultiPageWrapper>(services);
  }

  std::string TypeName() const override { return "clsMultiPage"; }
  const MemberTable& Members() const override;
  // A control wrapper's members, and ViewControl.
  bool Answers(runtime::WrapperMember member) const override {
    return member == runtime::WrapperMember::ViewControl || controls::ControlWrapper::Answers(member);
  }

  // Binds the tab control (every failing step passed over, nothing shown):
  // the first page selected before its events are followed, so binding
  // runs no change of page; each page's view "Quorvel", caption and tip
  // translated (with "Translate Outlook Forms"), its Tag checked against
  // the folder model and kept; the names of the view control, its frame
  // and the browser control read from the tab control's Tag.
  void SetObject(const Variant& control) override;
  // Keeps the item wrapper; Width and Height become its window's.
  void SetParentItemClass(const Variant& itemWrapper) override;

  // The name of the view control the pages share: the Tag's "ViewControl";
  // else "ovcQVItems" when the page "General" has such a control; else the
  // Name of the item wrapper's first bound view control; else
  // "ovcQVItems".
  std::string ViewControl() override;
  // The form page that holds the tab control; "General" until bound.
  std::string FormPage();
  // The view of a page (from 0); "Quorvel" for every page.
  std::string PageView(std::int32_t page) const;
  void SetPageView(std::int32_t page, std::string view);
  // The page's Tag as binding kept it; none for a page binding did not see.
  std::optional<std::string> PageTag(std::int32_t page) const;
  // The folder the view control shows for the current page.
  const Variant& Folder() const { return folder_; }
  void SetFolder(const Variant& folder) { folder_ = folder.HoldsObject() ? folder : Variant::Nothing(); }
  const Variant& BrowserControl() const { return browser_; }
  std::int32_t Width() const { return width_; }
  std::int32_t Height() const { return height_; }
  // The folder class of the page shown last; none on a page without one.
  const std::optional<TabPageFolderClass>& CurrentFolderClass() const { return current_; }

  // Shows the current page: runs the change of page. A contact's page that
  // the last change showed to its end, with nothing that change read or set
  // since changed (the page, its restriction's inputs, the view control,
  // the sizes, the Views box as its folder fills it), is kept as it is: only
  // the Views box is filled again and the window activated, as a run would.
  void InitMultiPage();

  // The change of page (multipage_change.cpp): the view control hidden,
  // pointed at the page's folder (a contact's own restriction, any other
  // item's through LoadViewControl), its view set and shown again; a page
  // that names no folder shows the default folder its caption names, or
  // nothing. With ActivityState "Toggle" the page switches between the
  // directly linked items and the association items. A failure before the
  // page is known is shown ("oMultiPage_Change - ..."); later ones are
  // passed over. ActivityState is emptied at the end.
  void OnChange() { RunChange(false); }
  // The Layout event: with "Resize Multipage Control" on and the form not
  // being designed, the tab control (and the view control, when shown)
  // follow the form page's inside height. Every failing step passed over.
  void OnLayout();

 protected:
  void OnControlEvent(std::string_view event, Args& args) override;

 private:
  // Page i could not be shown to this user: hidden, or when the tab
  // control refuses (the only visible page), the page before it, and so on.
  static void HidePage(const Variant& pages, std::int32_t index);
  void BindPage(const Variant& page, std::int32_t index, const std::string& itemAlias);
  void CheckPage(const Variant& page, std::int32_t index, const std::string& alias, const std::string& itemAlias,
                 std::string& tag);
  // The Controls of the form page `FormPage` of the item window.
  Variant FormPageControls();
  // The control of that name on the form page `FormPage` of the item window.
  Variant FormControl(const std::string& name);
  // The same for a control the form may not have: Nothing when the page
  // has none of that name.
  Variant FindFormControl(const std::string& name);
  std::optional<TabPageFolderClass> GetPageFolderClass(const std::string& tag);
  // The class of an alias or of a pair; none when there is no class.
  std::optional<TabPageFolderClass> FolderClass(const std::string& alias1, const std::string& alias2 = {});
  bool DesignedNow();
  void ToggleFolderClass(const Variant& viewButton, std::string& alias);
  // Whether a change of page begun after run `run` has taken over.
  bool Superseded(std::uint64_t run) const { return changeRuns_ != run; }
  // The change of page; `mayKeep`: a contact's page shown as it would be
  // shown again is kept (InitMultiPage).
  void RunChange(bool mayKeep);
  void ShowLinkedContactItems(const Variant& view, const Variant& folder, const std::string& alias);
  // What the restriction of a contact's page of `alias` is made from, and the
  // alias of the current folder class (its sort marker's).
  TabPageFilterInput LinkedContactInput(const std::string& alias, std::string& folderAlias);
  // Whether the page `shown_` names is still shown as a run would show it;
  // when it is, the Views box filled again as the run fills it, the window
  // activated as the run activates it. False leaves the run to do it all.
  bool KeepsShownPage();

  // The path of a page's folder, read once for each folder while the
  // window is open (the folder's parents read up to the store's root).
  std::string KeptFolderPath(const Variant& folder);

  TabPageNoScriptEvents noScript_;
  TabPageServices s_;
  // The pages' rights, read once per window: by the binding's check of
  // each page's folders and by the page buttons at every change of page,
  // which ask the same folders.
  PageRightsOnce rights_;
  std::map<std::string, std::string> folderPaths_;
  std::uint64_t changeRuns_ = 0;
  std::string formPage_;
  std::string viewControlName_;
  // The tab control's Tag the view control was last found with.
  std::string viewControlTag_;
  bool viewControlFound_ = false;
  std::string frameName_;
  Variant browser_ = Variant::Nothing();
  Variant folder_ = Variant::Nothing();
  std::map<std::int32_t, std::string> pageTags_;
  std::vector<std::string> pageViews_;
  std::optional<TabPageFolderClass> current_;
  // A contact's page as the last change of page showed it, that change run
  // to its end: what it set the view control to and from what.
  struct ShownContactPage {
    std::uint64_t run = 0;
    std::int32_t page = -1;
    std::string alias;
    TabPageFilterInput input;
    std::string restriction;
    std::string path;
    std::string sortMarker;  // empty: the folder is not sorted
    std::string view;        // the Views box's text the view control took
  };
  std::optional<ShownContactPage> shown_;
  // What ShowLinkedContactItems set in the run under way.
  std::optional<ShownContactPage> showing_;
  std::int32_t width_ = 0;
  std::int32_t height_ = 0;
  double referenceHeight_ = 0;
  bool firstLayoutDone_ = false;
  bool laying_ = false;
};

}  // namespace qv::modCommandBar
