/*
 * Takes apart the connection between a window's item and the row selected on its tab page, and
 * deletes what the click asks for. Run turns away unsaved items, Lookup works out the association
 * item and the linked item from the selected row, and Delete or RemoveLink then checks rights,
 * asks the user, unlinks, deletes and saves. Sides carries the findings through these steps. The
 * order matters: unlinking still reads keys and entry IDs from the items, so they are deleted
 * after it.
 */
#include "addin/commands/tab_page_delete.h"

#include "addin/commands/command_bar_button.h"
#include "addin/commands/open_link_commands.h"
#include "addin/runtime/addin_objects.h"
#include "addin/runtime/folder_class_face.h"
#include "platform/automation/object.h"
#include "platform/automation/try.h"
#include "platform/automation/vbruntime.h"
#include "platform/outlook/errors.h"
#include "platform/windows/message_box.h"

namespace qv::commands {

namespace {

// The value the Windows message box returns for Yes (IDYES).
constexpr std::int32_t kTabPageYes = 6;
// Lookup relies on how these two fields match a class's pair of aliases: the associating key
// belongs to the first alias, the associated key to the second.
constexpr const char* kTabPageAssociatedKey = "qvAssociatedSearchkey";
constexpr const char* kTabPageAssociatingKey = "qvAssociatingSearchkey";

bool TabPageIsContact(const Variant& item) {
  return Holds([&] { return vb::Like(GetMember(item, "MessageClass").Text(), "IPM.Contact*"); });
}

// A count that cannot be read is 0, so the loops over the links simply do not run.
std::int32_t TabPageLinkCount(const Variant& item) {
  return ValueOr([&] { return GetMember(GetMember(item, "Links"), "Count").ToLong(); }, 0);
}

// The item of the n-th client link; Nothing when it cannot be read.
Variant TabPageLinkedItem(const Variant& item, std::int32_t n) {
  return ValueOr([&] { return GetMember(CallMember(GetMember(item, "Links"), "Item", {Variant::Long(n)}), "Item"); },
                 Variant::Nothing());
}

bool TabPageIsContactItem(const Variant& item) {
  return item.HoldsObject() && item.AsObject()->TypeName() == "ContactItem";
}

// The associations a folder class lists; none for a missing class.
runtime::FolderTextList TabPageAssociations(const Variant& folderClass) {
  auto* face = runtime::AsAddinObject<runtime::FolderClassFace>(folderClass);
  return face ? face->Associations : runtime::FolderTextList{};
}

// The item open in the window that holds the clicked control: up the
// control's parents (its bar, a popup's bar its popup and that one's bar)
// to the first that shows an item. Nothing when none can be reached.
Variant TabPageWindowItem(const Variant& control) {
  Variant at = control;
  // The bound ends the walk even when a chain of parents never reaches an item window or Nothing.
  // The control itself is not tested, as the first step already moves to its Parent.
  for (int step = 0; step < 6; ++step) {
    at = ValueOr([&] { return GetMember(at, "Parent"); }, Variant::Nothing());
    if (!at.HoldsObject()) return Variant::Nothing();
    if (HasMember(at, "CurrentItem")) return ValueOr([&] { return GetMember(at, "CurrentItem"); }, Variant::Nothing());
  }
  return Variant::Nothing();
}

}  // namespace

std::string TabPageRemoveLinkPrompt(const std::string& windowItem, const std::string& other) {
  return "Are you sure you want to remove the link from [{" + windowItem + "}] to [{" + other + "}]?";
}

struct TabPageDelete::Sides {
  Variant owner;
  std::string ownerAlias;
  Variant windowItem;
  TabPageFinding found;
};

void TabPageDelete::Run(DispatchClick& dispatch) {
  toldUnreadable_ = false;
  ButtonClick& click = dispatch.click;
  // Every Tag other than "remove link" takes the deleting branch, so a further Tag given to this
  // command has to be told apart here.
  const bool removeLink = vb::LCase(click.Tag()) == "remove link";
  // An item never saved has no links to take apart.
  const Variant shown = TabPageWindowItem(click.control);
  // Ends the click just when a window item was reached and has no entry ID; if none was reached,
  // the wrapper's own item decides below. An ID that cannot be read counts as unsaved.
  if (shown.HoldsObject() && ValueOr([&] { return n_.services.SafeEntryID(shown); }, std::string()).empty()) return;
  Sides sides;
  sides.owner = click.Owner();
  sides.windowItem =
      ValueOr([&] { return runtime::RequireAddinObject<runtime::WrapperFace>(sides.owner).ClassItem(); },
              Variant::Nothing());
  if (ValueOr([&] { return n_.services.SafeEntryID(sides.windowItem); }, std::string()).empty()) return;
  sides.ownerAlias =
      ValueOr([&] { return runtime::RequireAddinObject<runtime::WrapperFace>(sides.owner).Alias(); }, std::string());
  if (n_.objects.General) n_.objects.General->CommandBarOpenItem.clear();

  // shared_from_this needs a wrapper already held by a shared_ptr; on one that is not, it throws.
  const Variant buttonWrapper = Variant(click.Wrapper().shared_from_this());
  if (!Lookup(buttonWrapper, sides.owner, sides.windowItem, sides.found)) return;
  if (removeLink) {
    RemoveLink(sides);
  } else {
    Delete(sides);
  }
}

// An owner without tab pages gives True with an empty finding, and Delete and RemoveLink then end
// without a prompt.
bool TabPageDelete::Lookup(const Variant& buttonWrapper, const Variant& owner, const Variant& windowItem,
                           TabPageFinding& found) {
  TabPageDeleteServices& s = n_.services;
  const Variant pages = ValueOr([&] { return s.TabPages(owner); }, Variant::Nothing());
  if (pages.HoldsObject()) {
    const Variant selected = ValueOr([&] { return s.SelectedItem(buttonWrapper, owner); }, Variant::Nothing());
    if (!selected.HoldsObject()) return false;
    const std::string pageAlias = ValueOr([&] { return s.AliasByFolder(s.PageFolder(pages)); }, std::string());
    const std::string ownerAlias =
        ValueOr([&] { return runtime::RequireAddinObject<runtime::WrapperFace>(owner).Alias(); }, std::string());
    // A first assumption, right for a plain row. A selection without a folder class keeps it and
    // gets no association.
    found.linked = selected;
    found.selectedClass = ValueOr([&] { return s.FolderClassByItem(selected); }, Variant::Nothing());
    if (found.selectedClass.HoldsObject()) {
      const runtime::FolderTextList associations = TabPageAssociations(found.selectedClass);
      if (associations.size() == 2) {
        // The selected row is an association item: the linked item is its
        // other side.
        found.association = selected;
        // With the pair {"Contacts", "Companies"} and the owner alias "Companies", ownerFirst is
        // false: the other alias is "Contacts" and its key is read from the associating field.
        const bool ownerFirst = associations[0] == ownerAlias;
        const std::string otherAlias = ownerFirst ? associations[1] : associations[0];
        std::string keyField = ownerFirst ? kTabPageAssociatedKey : kTabPageAssociatingKey;
        std::string key = ValueOr([&] { return s.FieldText(selected, keyField); }, std::string());
        // Within one folder the window item may stand on either side.
        if (associations[0] == associations[1] &&
            key == ValueOr([&] { return s.SearchKey(windowItem); }, std::string())) {
          // The key read first turned out to be the window item's own, so the other field names
          // the linked item.
          keyField = kTabPageAssociatingKey;
          key = ValueOr([&] { return s.FieldText(selected, keyField); }, std::string());
        }
        const Variant otherFolder = ValueOr([&] { return s.FolderByAlias(otherAlias, ""); }, Variant::Nothing());
        if (otherFolder.HoldsObject()) {
          Variant candidate = Variant::Nothing();
          const std::int32_t count = TabPageLinkCount(selected);
          // Client links count from 1. A link is accepted when both folder alias and search key
          // match, and the first such contact ends the loop.
          for (std::int32_t i = 1; i <= count && !candidate.HoldsObject(); ++i) {
            const Variant contact = TabPageLinkedItem(selected, i);
            if (!TabPageIsContactItem(contact)) continue;
            if (ValueOr([&] { return s.FolderAliasByItem(contact); }, std::string()) == otherAlias &&
                ValueOr([&] { return s.SearchKey(contact); }, std::string()) == key) {
              candidate = contact;
            }
          }
          // No client link led to the other side, so its folder is searched by key. An empty key
          // identifies no item and is not tried.
          if (!candidate.HoldsObject() && !key.empty()) {
            candidate = ValueOr([&] { return s.ItemBySearchKey(otherFolder, key); }, Variant::Nothing());
            if (!TabPageIsContactItem(candidate)) candidate = Variant::Nothing();
          }
          // Set even when nothing was found: the association item then stands alone, and both
          // commands delete it without any unlinking.
          found.linked = candidate;
        }
      } else {
        // The selected row is the linked item itself: its association item
        // is looked for in the folder of the pair, whichever side each is on.
        const Variant pairFolder =
            ValueOr([&] { return s.FolderByAlias(ownerAlias, pageAlias); }, Variant::Nothing());
        if (pairFolder.HoldsObject()) {
          found.association = ValueOr(
              [&] {
                const std::string filter = AssociationFilter(s.SearchKey(windowItem), s.SearchKey(selected));
                return CallMember(GetMember(pairFolder, "Items"), "Find", {Variant(filter)});
              },
              Variant::Nothing());
          if (!found.association.HoldsObject()) found.association = Variant::Nothing();
        }
      }
    }
  }
  Try([&] { s.DoEvents(owner); });
  return true;
}

bool TabPageDelete::MayDeleteAll(const Variant& first, const Variant& second) {
  for (const Variant* item : {&first, &second}) {
    if (!item->HoldsObject()) continue;
    // A check that raises counts as a refusal. The first refused item ends the loop, so the
    // message is shown once.
    if (!ValueOr([&] { return n_.services.MayDelete(*item); }, false)) {
      runtime::ShowMessage(n_.boxes, outlook::text::kNoPermission, win::mb::Exclamation);
      return false;
    }
  }
  return true;
}

void TabPageDelete::DeleteForGood(const Variant& item) {
  const Variant message = ValueOr([&] { return n_.services.MessageOf(item); }, Variant::Nothing());
  if (message.HoldsObject()) Try([&] { CallMember(message, "Delete"); });
}

void TabPageDelete::Delete(const Sides& sides) {
  const TabPageFinding& f = sides.found;
  const bool association = f.association.HoldsObject();
  const bool linked = f.linked.HoldsObject();
  if (!association && !linked) return;
  // A plain row goes with its association item; an association row only
  // takes its association item.
  const bool plainRow = association && linked && TabPageAssociations(f.selectedClass).empty();
  // Names the linked item just when this click would delete it, so that a missing right on an item
  // that stays does not refuse the click.
  const Variant deletedLinked = (!association || plainRow) ? f.linked : Variant::Nothing();
  if (!MayDeleteAll(f.association, deletedLinked)) return;
  if (runtime::ShowMessage(n_.boxes, kTabPageDeletePrompt, win::mb::YesNo | win::mb::Exclamation) != kTabPageYes) {
    return;
  }
  if (!linked) {
    DeleteForGood(f.association);
    return;
  }
  if (!association) {
    DeleteForGood(f.linked);
    return;
  }
  // Fetched before any link is touched: without a message the association item could not be
  // deleted, and the click ends with both sides still linked.
  const Variant message = ValueOr([&] { return n_.services.MessageOf(f.association); }, Variant::Nothing());
  if (!message.HoldsObject()) return;
  if (plainRow) {
    // The linked item is about to go, so its own links are left alone. It is deleted last because
    // unlinking the window side reads its alias and search key.
    UnlinkWindowSide(sides);
    Try([&] { CallMember(message, "Delete"); });
    DeleteForGood(f.linked);
  } else {
    UnlinkOtherSide(sides, false);
    UnlinkWindowSide(sides);
    Try([&] { CallMember(message, "Delete"); });
  }
  RefreshAndSave(sides);
}

void TabPageDelete::RemoveLink(const Sides& sides) {
  const TabPageFinding& f = sides.found;
  const bool association = f.association.HoldsObject();
  const bool linked = f.linked.HoldsObject();
  if (!association && !linked) return;
  // The linked item is kept, so its delete right is not asked for.
  if (!MayDeleteAll(f.association, Variant::Nothing())) return;
  const std::string prompt = TabPageRemoveLinkPrompt(ItemText(sides.windowItem), ItemText(linked ? f.linked : f.association));
  // DefaultButton2 preselects No, so a stray Enter key changes nothing.
  if (runtime::ShowMessage(n_.boxes, prompt, win::mb::YesNo | win::mb::Question | win::mb::DefaultButton2) !=
      kTabPageYes) {
    return;
  }
  if (!linked) {
    // A link left only as its association item: the window item is not saved.
    DeleteForGood(f.association);
    return;
  }
  if (!association) {
    UnlinkOtherSide(sides, true);
    RefreshAndSave(sides);
    return;
  }
  const Variant message = ValueOr([&] { return n_.services.MessageOf(f.association); }, Variant::Nothing());
  if (!message.HoldsObject()) return;
  if (TabPageAssociations(f.selectedClass).empty()) {
    UnlinkWindowSide(sides);
    Try([&] { n_.services.DoEvents(sides.owner); });
    UnlinkOtherSide(sides, false);
  } else {
    UnlinkOtherSide(sides, false);
    Try([&] { n_.services.DoEvents(sides.owner); });
    UnlinkWindowSide(sides);
  }
  Try([&] { n_.services.DoEvents(sides.owner); });
  // Follows both unlinking steps because they look up the association's entry ID to remove its
  // row.
  Try([&] { CallMember(message, "Delete"); });
  RefreshAndSave(sides);
}

void TabPageDelete::UnlinkWindowSide(const Sides& sides) {
  const std::string linkedAlias =
      ValueOr([&] { return n_.services.FolderAliasByItem(sides.found.linked); }, std::string());
  UnlinkFrom(sides.windowItem, sides.found.linked, linkedAlias, sides.found.association, false);
}

void TabPageDelete::UnlinkOtherSide(const Sides& sides, bool saveAfterLink) {
  // `saveAfterLink` is for a link without an association item, hence Nothing in its place. The
  // window side passes false, since RefreshAndSave stores that item at the end.
  UnlinkFrom(sides.found.linked, sides.windowItem, sides.ownerAlias,
             saveAfterLink ? Variant::Nothing() : sides.found.association, saveAfterLink);
}

// Works in two stages: a contact first loses its stored link rows, then an item of either kind
// loses one client link. Unreadable stored links hold back the rebuilds but not the second stage.
void TabPageDelete::UnlinkFrom(const Variant& item, const Variant& other, const std::string& otherAlias,
                               const Variant& association, bool saveAfterLink) {
  TabPageDeleteServices& s = n_.services;
  const std::int32_t count = TabPageLinkCount(item);
  bool readable = true;
  if (TabPageIsContact(item)) {
    const std::string otherId = ValueOr([&] { return s.SafeEntryID(other); }, std::string());
    // A removal that raises counts as Unchanged, so the rebuild still goes ahead; just the
    // explicit unreadable answer prevents it.
    const links::LinkUpdate update =
        ValueOr([&] { return s.RemoveLinkByID(item, otherId); }, links::LinkUpdate::Unchanged);
    readable = update != links::LinkUpdate::StoredLinksUnreadable;
    if (readable) {
      Try([&] { s.ClearPrimaryKey(item, otherAlias, other); });
      if (association.HoldsObject()) {
        Try([&] { s.RemoveLinkByID(item, s.SafeEntryID(association)); });
      }
      Try([&] { s.UpdateQvLinks(item); });
    } else if (!toldUnreadable_) {
      // Run clears this flag for each click, so when both sides are unreadable the user still sees
      // one message.
      toldUnreadable_ = true;
      runtime::ShowMessage(n_.boxes, kTabPageUnreadableLinks, win::mb::Exclamation);
    }
  }
  const std::string otherKey = ValueOr([&] { return s.SearchKey(other); }, std::string());
  for (std::int32_t i = 1; i <= count; ++i) {
    const Variant contact = TabPageLinkedItem(item, i);
    // The test for an empty key matters: two keys that cannot be read are both "" and would
    // compare equal, removing an unrelated contact's link.
    if (!TabPageIsContactItem(contact) || otherKey.empty() ||
        ValueOr([&] { return s.SearchKey(contact); }, std::string()) != otherKey) {
      continue;
    }
    Try([&] { CallMember(GetMember(item, "Links"), "Remove", {Variant::Long(i)}); });
    Try([&] { s.ClearPrimaryKey(item, otherAlias, other); });
    if (readable) Try([&] { s.UpdateQvLinks(item); });
    if (saveAfterLink) Try([&] { CallMember(item, "Save"); });
    // Removing a link shifts the ones after it, so neither `i` nor `count` would fit any longer.
    break;
  }
  // The side unlinked with a save is rebuilt once more after its links.
  if (saveAfterLink && readable) Try([&] { s.UpdateQvLinks(item); });
}

void TabPageDelete::RefreshAndSave(const Sides& sides) {
  const Variant folderClass =
      ValueOr([&] { return n_.services.FolderClassByItem(sides.windowItem); }, Variant::Nothing());
  auto* face = runtime::AsAddinObject<runtime::FolderClassFace>(folderClass);
  if (face && face->LinksToolBar) Try([&] { n_.services.LinksChanged(sides.owner); });
  // Tried whether or not the folder class shows a links bar, since the unlinking above changed
  // this item.
  Try([&] { CallMember(sides.windowItem, "Save"); });
}

}  // namespace qv::commands
