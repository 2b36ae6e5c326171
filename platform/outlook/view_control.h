#pragma once
// The view control that form pages carry to list a folder's items (the
// "OVCtl" kind; its `Object` reports "IOVCtl"). It shows the items of one
// folder that match its Restriction (the dialect of view_filter.h), in the
// folder's order; a person selects among them; Open, NewContact and Forward
// open item windows through the client, so NewInspector is raised before
// they return.
//
// What it lists is a snapshot taken when Folder, Restriction or View change
// or the folder's contents change through the client. While DeferUpdate is
// True those changes only mark the list stale; ForceUpdate (or DeferUpdate
// set back to False) brings it up to date.
//
// Members: Folder (path text, "" for none), Restriction, View (name; "" the
// folder's current view), DeferUpdate, ForceUpdate, Selection (Nothing when
// nothing is selected), Open, NewContact, Forward, and the common control
// members (Visible, Height, Top ...). Event: SelectionChange.
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/forms/control.h"
#include "platform/forms/row_listing.h"
#include "platform/mapi/fwd.h"
#include "platform/mapi/restriction.h"
#include "platform/mapi/store.h"
#include "platform/outlook/session.h"
#include "platform/outlook/view_columns.h"

namespace qv::outlook {

class ViewControl : public forms::Control, public forms::RowListing {
 public:
  explicit ViewControl(std::string name, SessionRef session = {});
  ~ViewControl() override;

  std::string TypeName() const override { return "ViewCtl"; }
  std::string InterfaceName() const override { return "IOVCtl"; }
  const MemberTable& Members() const override;

  // The client the control shows folders of; a control made before a
  // session exists gets it here.
  void SetSession(SessionRef session);

  // ----- what it shows -------------------------------------------------
  // The canonical path of the folder shown ("\\Store\Folder\Sub"), "" for none.
  std::string FolderPath() const;
  // A path of the client's FolderPath form (any case; the leading "\\" may be
  // left out). "" shows no folder. An unknown path raises the client's
  // "could not be found" error and changes nothing.
  void SetFolder(const std::string& path);
  const mapi::FolderPtr& CurrentFolder() const { return folder_; }

  const std::string& Restriction() const { return restriction_; }
  // Text that does not parse raises and the old restriction stays.
  void SetRestriction(const std::string& filter);

  const std::string& View() const { return view_; }
  // "" the folder's current view; a name the folder has no view of raises.
  void SetView(const std::string& name);

  bool DeferUpdate() const { return defer_; }
  void SetDeferUpdate(bool on);
  void ForceUpdate();
  // Whether changes wait for ForceUpdate.
  bool Stale() const { return stale_; }

  // The items listed now, in order.
  std::vector<ItemPtr> ListedItems() const;
  long ListedCount() const { return static_cast<long>(Listed().size()); }

  // ----- selection ------------------------------------------------------
  const std::vector<ItemPtr>& SelectedItems() const { return selected_; }
  // Selects listed items (others raise E_INVALIDARG); SelectionChange when
  // the selection differs.
  void Select(std::vector<ItemPtr> items);
  // What a person does: selects the listed rows of these 0-based positions.
  void UserSelectRows(const std::vector<long>& rows) override;

  // ----- as a presenter lists it (view_control_listing.cpp) ---------------
  // The columns of the view shown (the folder's current view when View is
  // ""), and a row a listed item with its value of each column's field.
  std::vector<ViewColumn> ShownColumns() const;
  std::vector<std::string> ListingColumns() const override;
  std::vector<std::vector<std::string>> ListingRows() const override;
  std::vector<long> ListingSelection() const override;
  // A double click: opens the selected items' windows.
  void UserOpenSelection() override { Open(); }
  // The Selection collection, or Nothing when nothing is selected.
  Variant Selection() const;

  // ----- actions ----------------------------------------------------------
  // Opens a window on each selected item (NewInspector, Open ... as
  // Item.Display does); nothing when nothing is selected.
  void Open();
  // A new item of the folder, contact class, shown in its window.
  ItemPtr NewContact();
  // A new mail with each selected item attached, shown in its window;
  // null when nothing is selected.
  ItemPtr Forward();

 private:
  Session& S() const;
  void Changed();
  void Refresh();
  // The rows listed, read when first asked for after a refresh: a control
  // whose folder and filter are set one after the other (and whose rows no
  // one reads in between) does not list a whole folder on the way.
  const std::vector<mapi::ObjectId>& Listed() const;
  std::vector<mapi::ObjectId> ReadListed() const;
  void Watch();
  std::optional<mapi::Restriction> Compiled(const std::string& filter) const;
  // Whether the folder has a view of that name. The names are kept for
  // each folder while its store's contents stay as they were: a page that
  // sets the same view again and again (a tab control's change of page
  // sets it twice) reads the folder's saved views only after a change.
  bool KnowsView(const std::string& name);
  // The folder at that path (FindByPath). The one found last is kept while
  // the profile has the same stores and each store's contents are as they
  // were: a tab control sets its view control's folder at the window's
  // binding and again, after emptying it, at each change of page, and each
  // look walked the stores' trees by name. Any write through a store, a
  // folder's name too, and any other connection's commit moves its stamp.
  mapi::FolderPtr FolderAt(const std::string& path);

  SessionRef session_;
  mapi::FolderPtr folder_;
  std::string restriction_;
  std::string view_;
  bool defer_ = false;
  bool stale_ = false;
  mutable std::vector<mapi::ObjectId> listed_;
  mutable bool listedRead_ = true;
  // The folder and filter of the last refresh, which the rows are read for.
  mapi::FolderPtr listedFolder_;
  std::string listedRestriction_;
  std::vector<ItemPtr> selected_;
  std::shared_ptr<Items> watched_;
  std::vector<Connection> watches_;
  struct KnownViews {
    mapi::Store::ContentsStamp stamp;
    std::vector<std::string> names;
  };
  std::map<mapi::ObjectId, KnownViews> knownViews_;
  struct FoundFolder {
    std::string path;
    mapi::FolderPtr folder;
    std::vector<std::pair<std::weak_ptr<mapi::Store>, mapi::Store::ContentsStamp>> stores;
  };
  std::optional<FoundFolder> found_;
};

using ViewControlPtr = std::shared_ptr<ViewControl>;

// Registers the "OVCtl" control kind (also "ViewCtl") for form pages; the
// controls it makes show folders of `session`.
void RegisterViewControlKind(SessionRef session);

}  // namespace qv::outlook
