/*
 * Opens what an item window points at: a link chosen in its links box, the selection of its tab
 * page, or the association joining two items. An association belongs to a folder class with
 * exactly two sides and stores a search key for each; from a contact page the item on the far side
 * is sought among the association's links, then by key in its folder, with an offer to delete or
 * repair what no longer fits. OpenItem guards its steps and carries on after a failure, while
 * OpenAssociation lets errors reach the caller. The ButtonClick overloads wrap the ItemWindowClick
 * ones.
 */
#include "addin/commands/open_link_commands.h"

#include "addin/commandbars/command_bar_combo.h"
#include "addin/runtime/addin_objects.h"
#include "addin/runtime/folder_class_face.h"
#include "platform/automation/object.h"
#include "platform/automation/try.h"
#include "platform/automation/vbruntime.h"
#include "platform/windows/message_box.h"

namespace qv::commands {

namespace {

// Yes and No, a question (or exclamation) icon, No the default.
constexpr std::int32_t kAskDeleteAssociation = win::mb::YesNo | win::mb::Exclamation | win::mb::DefaultButton2;
constexpr std::int32_t kAskCreateAssociation = win::mb::YesNo | win::mb::Question | win::mb::DefaultButton2;
// The value Windows returns from a message box for Yes (IDYES).
constexpr std::int32_t kYes = 6;

// Empty parts are kept so that positions stay fixed: "a;;c" gives "a", "" and "c", and an empty
// entry gives one empty part.
std::vector<std::string> SplitEntry(const std::string& entry) {
  std::vector<std::string> parts;
  std::size_t from = 0;
  while (true) {
    const auto at = entry.find(';', from);
    parts.push_back(entry.substr(from, at == std::string::npos ? std::string::npos : at - from));
    if (at == std::string::npos) return parts;
    from = at + 1;
  }
}

// An object of another kind yields an empty list, which callers read as "not an association
// class".
std::vector<std::string> OpenAssociationsOf(const Variant& folderClass) {
  auto* face = runtime::AsAddinObject<runtime::FolderClassFace>(folderClass);
  return face ? face->Associations : std::vector<std::string>();
}

bool IsAssociationClass(const Variant& folderClass) { return OpenAssociationsOf(folderClass).size() == 2; }

std::string OwnerAliasOf(const Variant& owner) {
  auto* face = runtime::AsAddinObject<runtime::WrapperFace>(owner);
  return face ? face->Alias() : std::string();
}

// Unlike OwnerAliasOf this has no empty answer for an owner of another kind, which is why OpenItem
// calls it under Try.
Variant OwnerItemOf(const Variant& owner) { return runtime::RequireAddinObject<runtime::WrapperFace>(owner).ClassItem(); }

std::string ViewControlName(const Variant& pages) {
  return runtime::RequireAddinObject<runtime::WrapperFace>(pages).ViewControl();
}

// The object test comes first so that Target is not asked about Nothing. Only the exact type name
// counts; a distribution list does not pass.
bool OffersContactInterface(const Variant& item) {
  return item.HoldsObject() && Target(item).TypeName() == "ContactItem";
}

// Used for aliases and search keys, where a difference in case alone must not make two values
// unequal.
bool SameText(const std::string& a, const std::string& b) { return vb::LCase(a) == vb::LCase(b); }

void Display(const Variant& item) { CallMember(item, "Display"); }

// The client refuses a filter on a property that no item of the store has
// carried yet ("The property ... is unknown."): the association folder then
// holds no association item of the pair either, and the user is offered to
// make the first one. Any other failure stays the click's error.
Variant FindAssociationItem(const Variant& folder, const std::string& filter) {
  Variant found = Variant::Nothing();
  // The error is caught as a value so that its text can be examined. An unknown-property message
  // becomes Nothing, the same answer as an empty search, and anything else is thrown on.
  const auto failure = CaughtError([&] { found = CallMember(GetMember(folder, "Items"), "Find", {Variant(filter)}); });
  if (!failure) return found;
  if (vb::Like(failure->Description(), "The property \"*\" is unknown.")) return Variant::Nothing();
  throw *failure;
}

}  // namespace

// Sorts a fetch into found, gone or the default state. Callers drop links on kGone, so only the
// two MAPI codes that say the item does not exist lead to it; a store that is offline, or a fetch
// that returned Nothing without an error, keeps the default.
FetchedLink FetchedLinkOf(const Variant& item, const std::optional<AutomationError>& failure) {
  FetchedLink fetched;
  if (!failure) {
    if (item.HoldsObject()) fetched = {LinkFetch::kFound, item};
    return fetched;
  }
  const std::int32_t number = failure->Number();
  if (number == err::MAPI_E_NOT_FOUND || number == err::MAPI_E_OBJECT_DELETED) fetched.state = LinkFetch::kGone;
  return fetched;
}

// Tries the item's default value first and the display name second. The text stays empty if both
// fail.
std::string ItemText(const Variant& item) {
  std::string text = ValueOr([&] { return item.Value().Text(); }, std::string());
  if (text.empty()) text = ValueOr([&] { return modCommandBar::ItemDisplayName(item); }, std::string());
  return text;
}

// Either item may have been the associating one, so the pair is matched both ways round: for keys
// A and B, an item storing (A, B) or (B, A) is found, and swapping the arguments changes nothing.
std::string AssociationFilter(const std::string& openKey, const std::string& selectedKey) {
  return "([qvAssociatedSearchKey] = '" + openKey + "' AND [qvAssociatingSearchKey] = '" + selectedKey +
         "') OR ([qvAssociatingSearchKey] = '" + openKey + "' AND [qvAssociatedSearchKey] = '" + selectedKey + "')";
}

ItemWindowOutcome OpenLinkCommands::OpenLink(ItemWindowClick& click) {
  ItemWindowOutcome outcome;
  const std::optional<LinksBoxState> box = n_.services.LinksBox(click.owner);
  // listIndex counts from 1, and 0 or less means nothing is chosen. The next test covers an index
  // beyond the entries, so the subtraction further down stays in range: index 3 reads entries[2].
  if (!box || box->listIndex <= 0 || box->entries.empty()) return outcome;
  if (static_cast<std::size_t>(box->listIndex) > box->entries.size()) return outcome;
  const std::vector<std::string> parts = SplitEntry(box->entries[static_cast<std::size_t>(box->listIndex) - 1]);
  // The second and third parts are the IDs: "x;E;S" asks for ItemFromIDs("E", "S"), and further
  // parts are ignored.
  if (parts.size() >= 3) {
    outcome.stepwise = true;
    Variant item = Variant::Nothing();
    Try([&] { item = n_.services.ItemFromIDs(parts[1], parts[2]); });
    if (item.HoldsObject()) {
      Try([&] { Display(item); });
      // Set once the item was fetched, even if showing it failed. The fallback below leaves it
      // false.
      outcome.ends = true;
      return outcome;
    }
    // The IDs led to no item, so the combo control itself is asked for the linked one.
    Try([&] { item = n_.services.LinkedItemFromControl(box->combo); });
    if (item.HoldsObject()) Try([&] { Display(item); });
    return outcome;
  }
  // For entries with fewer than three parts. These calls are unguarded, so an error here becomes
  // the caller's.
  const Variant item = n_.services.LinkedItemFromControl(box->combo);
  if (item.HoldsObject()) Display(item);
  return outcome;
}

Variant OpenLinkCommands::TabFolderClass(const Variant& pages, std::string& alias) {
  // Cleared first, so a failed lookup hands back "" and not the caller's earlier value.
  alias.clear();
  Try([&] { alias = n_.services.AliasByFolder(GetMember(pages, "Folder")); });
  return ValueOr([&] { return n_.folderClasses.FolderClassByAlias(alias); }, Variant::Nothing());
}

ItemWindowOutcome OpenLinkCommands::OpenItem(ItemWindowClick& click) {
  const ItemWindowOutcome outcome{true, true};
  Variant openItem = Variant::Nothing();
  Try([&] { openItem = OwnerItemOf(click.owner); });
  // Outlook gives an item its EntryID on the first save, so an empty one means an item not yet
  // stored. A failed read is treated alike.
  if (ValueOr([&] { return n_.services.SafeEntryID(openItem); }, std::string()).empty()) return outcome;
  Try([&] { CallMember(openItem, "Save"); });
  // Cleared before the page is examined, so it is empty even when the click ends up opening
  // nothing.
  if (n_.objects.General) n_.objects.General->CommandBarOpenItem.clear();

  Variant pages = Variant::Nothing();
  Try([&] { pages = n_.services.TabPages(click.owner); });
  if (!pages.HoldsObject()) return outcome;
  std::string tabAlias;
  const Variant tabClass = TabFolderClass(pages, tabAlias);
  // On an ordinary page the view control opens its own selection. Only an association page needs
  // the detour through the selected association.
  if (!IsAssociationClass(tabClass)) {
    Try([&] { CallMember(n_.services.ControlByName(click.owner, ViewControlName(pages)), "Open"); });
    return outcome;
  }
  Variant association = Variant::Nothing();
  Try([&] { association = n_.services.AssociatedItemFromViewControl(click.buttonWrapper, click.owner); });
  if (!association.HoldsObject()) return outcome;
  OpenThroughAssociation(click, openItem, pages, tabClass, association);
  return outcome;
}

// Works out the far side of the association, finds it and shows it. On a page that does not show
// contacts, or when the association's class lacks two sides, the association itself is shown
// instead.
void OpenLinkCommands::OpenThroughAssociation(const ItemWindowClick& click, const Variant& openItem,
                                              const Variant& pages, const Variant& tabClass,
                                              const Variant& association) {
  const auto pump = [&] { Try([&] { n_.services.DoEvents(click.buttonWrapper); }); };
  const auto showAssociation = [&] {
    Try([&] { Display(association); });
    Try([&] { n_.services.ClearItemChanged(association); });
  };
  const std::string pageClass =
      ValueOr([&] { return GetMember(GetMember(pages, "Folder"), "DefaultMessageClass").Text(); }, std::string());
  if (!vb::Like(pageClass, "IPM.Contact*")) {
    showAssociation();
    return;
  }
  // The sides are read from the association's own class, which need not be the class of the tab
  // page.
  const Variant ownClass = ValueOr([&] { return n_.services.FolderClassByItem(association); }, Variant::Nothing());
  if (!ownClass.HoldsObject()) {
    pump();
    return;
  }
  const std::vector<std::string> sides = OpenAssociationsOf(ownClass);
  if (sides.size() != 2) {
    showAssociation();
    pump();
    return;
  }

  // The side that is not the open item's.
  const auto field = [&](const char* name) {
    return ValueOr([&] { return n_.services.FieldText(association, name); }, std::string());
  };
  const std::string ownerAlias = ValueOr([&] { return OwnerAliasOf(click.owner); }, std::string());
  // sides[0] goes with the associating key and sides[1] with the associated key. For sides {X, Y}
  // and an owner of alias Y, ownerFirst is false, so the far side is X and its key comes from the
  // associating field.
  const bool ownerFirst = sides[0] == ownerAlias;
  const std::string otherAlias = ownerFirst ? sides[1] : sides[0];
  std::string otherKey = field(ownerFirst ? "qvAssociatedSearchkey" : "qvAssociatingSearchkey");
  const std::string openKey = ValueOr([&] { return n_.services.SearchKey(openItem); }, std::string());
  // With the same alias on both sides the owner always looks first, so the associated key was
  // taken. If that is the open item's own key, the far item is the associating one: for the pair
  // (A, B) opened from B, the key changes from B to A.
  if (sides[0] == sides[1] && SameText(otherKey, openKey)) otherKey = field("qvAssociatingSearchkey");

  const Variant otherFolder = ValueOr([&] { return n_.services.FolderByAlias(otherAlias, ""); }, Variant::Nothing());
  if (!otherFolder.HoldsObject()) {
    pump();
    return;
  }

  // The links are tried first. The folder is searched only if they yield nothing and there is a
  // key to search for.
  Variant other = OtherSideAmongLinks(association, otherAlias, otherKey);
  bool searched = false;
  if (!other.HoldsObject() && !otherKey.empty()) {
    std::optional<Variant> found;
    Try([&] { found = n_.services.FindBySearchKey(otherFolder, otherKey); });
    // found gets a value only if the search call came back, so a failed search cannot lead to the
    // offer to delete.
    searched = found.has_value();
    if (found && OffersContactInterface(*found)) other = *found;
  }

  if (!other.HoldsObject()) {
    // Broken only when the other side's folder answered that it holds no
    // such item; a folder that could not be searched says nothing.
    if (!otherKey.empty() && searched) {
      std::string label;
      // A failure here leaves the label empty, and the question is still asked.
      Try([&] {
        label = n_.translator.Translate(runtime::RequireAddinObject<runtime::FolderClassFace>(tabClass).FolderItem());
      });
      const std::string prompt = "This Association is invalid. The Related {" + label +
                                 "} no longer exists. Do you wish to delete it?";
      if (runtime::ShowMessage(n_.boxes, prompt, kAskDeleteAssociation) == kYes) {
        Try([&] { n_.services.DeletePermanently(association); });
      }
    }
    pump();
    return;
  }

  bool keyMissing = false;
  if (!openKey.empty()) {
    // The far item should list the open item's key somewhere in its qvLinks text. If that text
    // cannot be read, keyMissing stays false and no repair is offered.
    Try([&] {
      const std::string links = n_.services.FieldText(other, "qvLinks");
      keyMissing = vb::LCase(links).find(vb::LCase(openKey)) == std::string::npos;
    });
    if (keyMissing) {
      const std::string subject = ItemText(other);
      const std::string prompt =
          "The Association for [{" + subject + "}] is invalid. Do you wish to update this Association?";
      if (runtime::ShowMessage(n_.boxes, prompt, kAskDeleteAssociation) == kYes) {
        OfferRepair(openItem, other, association, click.owner);
      }
    }
  }
  Try([&] { Display(other); });
  // Also completes a repair, because OfferRepair refreshes qvLinks on the open item and the
  // association but not on this one. It runs after either answer to the question.
  if (keyMissing) Try([&] { n_.services.UpdateQvLinks(other); });
  pump();
  // Comes after the qvLinks update, which writes to the same item.
  Try([&] { n_.services.ClearItemChanged(other); });
  pump();
}

// Returns the first link that is a contact, lies in a folder of the wanted alias and carries the
// wanted key; Nothing if none does. Links whose items are gone are removed on the way.
Variant OpenLinkCommands::OtherSideAmongLinks(const Variant& association, const std::string& otherAlias,
                                              const std::string& otherKey) {
  // The IDs are held in a local list, so removing a link inside the loop does not disturb the
  // walk.
  const std::vector<std::string> linked =
      ValueOr([&] { return n_.services.LinkedEntryIDs(association); }, std::vector<std::string>());
  for (const std::string& entryId : linked) {
    const FetchedLink fetched = n_.services.FetchLink(entryId);
    if (fetched.state == LinkFetch::kGone) {
      // Only a link whose store answered that the item is gone leaves.
      Try([&] { n_.services.RemoveLinkByID(association, entryId); });
      continue;
    }
    // Not reached for a moment, or an item of another kind: passed over.
    if (fetched.state != LinkFetch::kFound || !OffersContactInterface(fetched.item)) continue;
    // Only a definite True goes on. A failed test is treated like a mismatch: the link is passed
    // over but kept.
    const Tri inFolder =
        Test([&] { return SameText(n_.services.AliasByFolder(GetMember(fetched.item, "Parent")), otherAlias); });
    if (inFolder != Tri::True) continue;
    if (Test([&] { return SameText(n_.services.SearchKey(fetched.item), otherKey); }) == Tri::True) {
      return fetched.item;
    }
  }
  return Variant::Nothing();
}

// Asks nothing itself; the caller has the user's Yes already. It ties the two items to each other
// and both to the association, with each step guarded so that one failure does not stop the rest.
void OpenLinkCommands::OfferRepair(const Variant& openItem, const Variant& other, const Variant& association,
                                   const Variant& owner) {
  // Link and key fields are written in both directions, so that either item leads to the other.
  Try([&] { n_.services.AddLink(other, openItem); });
  Try([&] { n_.services.WriteKeyFields(other, openItem); });
  Try([&] { n_.services.AddLink(openItem, other); });
  Try([&] { n_.services.WriteKeyFields(openItem, other); });
  Try([&] { n_.services.UpdateQvLinks(openItem); });
  // Follows the writes to the open item, which would otherwise come after the clearing.
  Try([&] { n_.services.ClearItemChanged(OwnerItemOf(owner)); });
  Try([&] { n_.services.AddLink(association, openItem); });
  Try([&] { n_.services.AddLink(association, other); });
  Try([&] { n_.services.AddLinkByID(association, n_.services.SafeEntryID(openItem)); });
  Try([&] { n_.services.AddLinkByID(association, n_.services.SafeEntryID(other)); });
  // Last, so that the refresh finds both sides already linked.
  Try([&] { n_.services.UpdateQvLinks(association); });
}

// The calls here are not guarded one by one as in OpenItem: an error ends the command and passes
// to the caller.
ItemWindowOutcome OpenLinkCommands::OpenAssociation(ItemWindowClick& click) {
  const ItemWindowOutcome outcome{true, false};
  const auto pump = [&] { n_.services.DoEvents(click.buttonWrapper); };
  if (n_.objects.General) n_.objects.General->CommandBarOpenItem.clear();
  // Climbs from the clicked control through its bar to the window. This item serves only for the
  // stored-or-not test; the later steps take the owner's item.
  const Variant openItem = GetMember(GetMember(GetMember(click.control, "Parent"), "Parent"), "CurrentItem");
  if (n_.services.SafeEntryID(openItem).empty()) return outcome;
  const Variant pages = n_.services.TabPages(click.owner);
  if (!pages.HoldsObject()) return outcome;
  const std::string tabAlias = n_.services.AliasByFolder(GetMember(pages, "Folder"));
  const Variant tabClass = n_.folderClasses.FolderClassByAlias(tabAlias);
  if (IsAssociationClass(tabClass)) {
    const Variant viewControl = n_.services.ControlByName(click.owner, ViewControlName(pages));
    // Without a view control the command does not stop here but goes on with the selected item.
    if (viewControl.HoldsObject()) {
      CallMember(viewControl, "Open");
      return outcome;
    }
  }
  const Variant selected = n_.services.AssociatedItemFromViewControl(click.buttonWrapper, click.owner);
  if (!selected.HoldsObject()) return outcome;
  const Variant selectedClass = n_.services.FolderClassByItem(selected);
  if (selectedClass.HoldsObject()) {
    // The selection may be an association already, which is shown directly. Otherwise it is one
    // half of a pair, and the association joining it to the owner's item has to be found.
    if (IsAssociationClass(selectedClass)) {
      Display(selected);
      pump();
    } else {
      // Asked with both aliases, since the folder wanted is the one for this pair.
      const Variant folder = n_.services.FolderByAlias(OwnerAliasOf(click.owner), tabAlias);
      if (folder.HoldsObject()) {
        const std::string filter = AssociationFilter(n_.services.SearchKey(OwnerItemOf(click.owner)),
                                                     n_.services.SearchKey(selected));
        const Variant found = FindAssociationItem(folder, filter);
        if (found.HoldsObject()) {
          Display(found);
        } else {
          const std::string prompt = "An Association for [" + ItemText(selected) +
                                     "] does not exist. Do you wish to create this Association?";
          if (runtime::ShowMessage(n_.boxes, prompt, kAskCreateAssociation) == kYes) {
            const Variant made = n_.services.CreateAssociationItem(OwnerItemOf(click.owner), selected);
            // Creation can come back without an item even after a Yes; then nothing is shown.
            if (made.HoldsObject()) Display(made);
          }
        }
      }
    }
  }
  pump();
  return outcome;
}

AfterCommand OpenLinkCommands::OpenLink(ButtonClick& click) {
  ItemWindowClick own = ItemWindowClickOf(click);
  const ItemWindowOutcome outcome = OpenLink(own);
  // Reached only when OpenLink returns normally, as an error skips both this and AfterOf. The
  // other two overloads follow the same order but drop the outcome.
  GiveBack(own, click);
  return AfterOf(outcome);
}

void OpenLinkCommands::OpenItem(ButtonClick& click) {
  ItemWindowClick own = ItemWindowClickOf(click);
  OpenItem(own);
  GiveBack(own, click);
}

void OpenLinkCommands::OpenAssociation(ButtonClick& click) {
  ItemWindowClick own = ItemWindowClickOf(click);
  OpenAssociation(own);
  GiveBack(own, click);
}

}  // namespace qv::commands
