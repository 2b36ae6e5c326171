#pragma once
// "Remove Item" and "Remove Link" of an item window's own bar, for the item
// selected on the window's current tab page (Tags "QV Delete" and "Remove
// Link"): one command, because both first find the same two items - the
// association item that joins the selection to the window's item, and the
// linked item on the other side - and both take the links between the two
// sides apart the same way. Delete then removes what was found for good;
// Remove Link deletes only the association item and keeps both sides.
//
// Nothing is deleted that the user may not delete: every item the click
// would delete is checked against its folder's access list first, and one
// the user may not delete refuses the whole click with the client's
// permission message, before any link is touched.
//
// A side whose stored links cannot be read keeps them as they are: its link
// fields are not rebuilt (a rebuild from an empty recordset would empty its
// link list too), and the user is told once.
#include <string>

#include "addin/commands/dispatcher.h"
#include "addin/links/link_records.h"
#include "addin/runtime/message_boxes.h"
#include "addin/runtime/session_objects.h"
#include "platform/automation/variant.h"

namespace qv::commands {

// The prompts and messages of the two commands.
inline constexpr const char* kTabPageDeletePrompt = "Are you sure you wish to permanently delete the selected item(s)?";
inline constexpr const char* kTabPageUnreadableLinks =
    "The links stored on this item cannot be read. They have been left as they are.";
// "Are you sure you want to remove the link from [{window item}] to [{other}]?"
std::string TabPageRemoveLinkPrompt(const std::string& windowItem, const std::string& other);

// What the commands ask of the tab pages, the folder set, the links and the
// rights. Each may raise unless it says otherwise.
class TabPageDeleteServices {
 public:
  virtual ~TabPageDeleteServices() = default;
  // The item wrapper's tab-page control (its clsMultiPage), or Nothing.
  virtual Variant TabPages(const Variant& owner) = 0;
  // The item selected on the owner's current tab page, captured without
  // showing its window (GetAssociatedItemFromViewControl(owner, True,
  // False)); Nothing when none.
  virtual Variant SelectedItem(const Variant& buttonWrapper, const Variant& owner) = 0;
  // The folder the current tab page shows (clsMultiPage.Folder).
  virtual Variant PageFolder(const Variant& pages) = 0;
  virtual std::string AliasByFolder(const Variant& folder) = 0;
  virtual std::string FolderAliasByItem(const Variant& item) = 0;
  // ClientObject.GetFolderClassByItem: Nothing when none.
  virtual Variant FolderClassByItem(const Variant& item) = 0;
  // ClientObject.GetFolderByAlias(alias, second): Nothing when none.
  virtual Variant FolderByAlias(const std::string& alias, const std::string& second) = 0;
  // SafeEntryID: "" for an item not saved yet.
  virtual std::string SafeEntryID(const Variant& item) = 0;
  // FormFieldValue as text.
  virtual std::string FieldText(const Variant& item, const std::string& name) = 0;
  virtual std::string SearchKey(const Variant& item) = 0;
  // The folder's item of that search key (PR_SEARCH_KEY) as a client item;
  // Nothing when none.
  virtual Variant ItemBySearchKey(const Variant& folder, const std::string& key) = 0;
  // The guarded message pump on behalf of the caller.
  virtual void DoEvents(const Variant& caller) = 0;
  // The row of that EntryID out of the item's link recordset ("qvRS").
  virtual links::LinkUpdate RemoveLinkByID(const Variant& item, const std::string& entryId) = 0;
  // The button wrapper's ClearPrimaryKey(item, alias, parent).
  virtual void ClearPrimaryKey(const Variant& item, const std::string& alias, const Variant& parent) = 0;
  // UpdateQvLinks(item, False, False): the link fields rebuilt, the item saved.
  virtual void UpdateQvLinks(const Variant& item) = 0;
  // The common property change "Links" of the owner (its links display).
  virtual void LinksChanged(const Variant& owner) = 0;
  // The item's CDO message (GetMAPIMessageFromItem); Nothing when none.
  // Deleting it removes the item for good.
  virtual Variant MessageOf(const Variant& item) = 0;
  // Whether the current user may delete the item (its folder's "delete
  // all", or "delete own" for an item the user created). Never raises: an
  // answer that cannot be had is False.
  virtual bool MayDelete(const Variant& item) = 0;
};

struct TabPageDeleteNeighbours {
  runtime::MessageBoxes& boxes;
  // clsGeneral (CommandBarOpenItem).
  runtime::SessionObjects& objects;
  TabPageDeleteServices& services;
};

// What the lookup found for the selection of the current tab page.
struct TabPageFinding {
  Variant association = Variant::Nothing();
  Variant linked = Variant::Nothing();
  // The folder class of the selected item; Nothing when it has none.
  Variant selectedClass = Variant::Nothing();
};

class TabPageDelete final : public ChainCommand {
 public:
  explicit TabPageDelete(const TabPageDeleteNeighbours& neighbours) : n_(neighbours) {}

  // Rows 2 and 3 of the chain ("qv delete", "remove link"); the chain
  // leaves after either.
  void Run(DispatchClick& dispatch) override;

  // The lookup from the owner's tab page. False when nothing is selected on
  // a page that exists (the command ends there).
  bool Lookup(const Variant& buttonWrapper, const Variant& owner, const Variant& windowItem, TabPageFinding& found);

 private:
  struct Sides;
  void Delete(const Sides& sides);
  void RemoveLink(const Sides& sides);
  // False after the permission message, when the user may not delete one
  // of the items.
  bool MayDeleteAll(const Variant& first, const Variant& second);
  // Deleting an item: its CDO message deleted; nothing when it has none.
  void DeleteForGood(const Variant& item);
  // The window item's links to the linked item, and the linked item's
  // links to the window item.
  void UnlinkWindowSide(const Sides& sides);
  void UnlinkOtherSide(const Sides& sides, bool saveAfterLink);
  // The links of `item` to `other` taken apart: the rows of `other` and of
  // the association in its link recordset, its primary-key fields naming
  // `other`, and its first client link to a contact of `other`'s key.
  void UnlinkFrom(const Variant& item, const Variant& other, const std::string& otherAlias, const Variant& association,
                  bool saveAfterLink);
  void RefreshAndSave(const Sides& sides);

  TabPageDeleteNeighbours n_;
  // Whether the user was told of unreadable stored links in this click.
  bool toldUnreadable_ = false;
};

}  // namespace qv::commands
