/*
 * Fits the buttons of an item window's command bar to the page being shown: their captions, tips,
 * Tags, visibility and whether they are enabled. Both functions take the alias of the open item's
 * class and that of the page. A page class with two associations is treated as a link between two
 * classes, and the buttons then aim at the class on the other side; otherwise they aim at the
 * page's own class. Rights come from the folders concerned, and PageRightsOnce keeps such answers
 * by right and EntryID. Missing controls are passed over, so one absent button does not stop the
 * rest.
 */
#include "addin/commandbars/page_buttons.h"

#include <string_view>
#include <vector>

#include "addin/commandbars/item_command_bar.h"
#include "addin/runtime/addin_objects.h"
#include "addin/runtime/folder_class_face.h"
#include "addin/runtime/trace_execution.h"
#include "platform/automation/error.h"
#include "platform/automation/object.h"
#include "platform/automation/object_cast.h"
#include "platform/automation/try.h"
#include "platform/automation/vbruntime.h"
#include "platform/office/control.h"
#include "platform/office/probes.h"

namespace qv::modCommandBar {

namespace {

// The item bar's controls of these Tag patterns (its FindControl of each):
// the add-in's own bar finds them all in one walk of its wrappers, a bar of
// another kind is asked by name, one pattern at a time.
std::vector<Variant> PageFind(const Variant& commandBar, const std::vector<std::string>& patterns) {
  // Callers read the result by position, from front() up to found[5], so there must be one slot
  // for each pattern, in the order given. The fallback fills every slot with Nothing for that
  // reason.
  if (const auto* own = commandBar.HoldsObject() ? dynamic_cast<const ItemCommandBar*>(commandBar.AsObject().get())
                                                 : nullptr) {
    return ValueOr([&] { return own->FindControls(patterns); },
                   std::vector<Variant>(patterns.size(), Variant::Nothing()));
  }
  std::vector<Variant> found;
  found.reserve(patterns.size());
  for (const std::string& pattern : patterns) {
    found.push_back(
        ValueOr([&] { return CallMember(commandBar, "FindControl", {Variant(pattern)}); }, Variant::Nothing()));
  }
  return found;
}

// Callers pass the bar that PageOfficeBar read, not the wrapper that PageFind takes.
Variant PageBarFind(const Variant& bar, const std::string& tag) {
  return office::ProbeTag(bar, tag);
}

// Sets one member and ignores a missing control or a failing set, which lets callers write long
// runs of settings without testing each control.
void PageLet(const Variant& control, const char* member, const Variant& value) {
  if (!control.HoldsObject()) return;
  Try([&] {
    // The client's own bar control takes the members every kind shares in
    // C++, as its member table would convert them: each change of page
    // sets some forty of them.
    if (auto* own = ObjectCast<office::CommandBarControl>(control.AsObject().get())) {
      // The names are compared exactly. Any other member, and a control of another kind, goes
      // through LetMember below.
      const std::string_view name(member);
      if (name == "Visible") return own->SetVisible(value.ToBool());
      if (name == "Enabled") return own->SetEnabled(value.ToBool());
      if (name == "Caption") return own->SetCaption(value.ToString());
      if (name == "TooltipText") return own->SetTooltipText(value.ToString());
      if (name == "Tag") return own->SetTag(value.ToString());
    }
    LetMember(control, member, value);
  });
}

// Gives null for anything that is not a folder class, and each reader below turns that into empty
// text or Nothing. The pointer owns nothing: the Variant must outlive its use.
runtime::FolderClassFace* PageFace(const Variant& folderClass) {
  return runtime::AsAddinObject<runtime::FolderClassFace>(folderClass);
}

std::string PageItem(const Variant& folderClass) {
  auto* face = PageFace(folderClass);
  return face ? ValueOr([&] { return face->FolderItem(); }, std::string()) : std::string();
}

std::string PageItems(const Variant& folderClass) {
  auto* face = PageFace(folderClass);
  return face ? ValueOr([&] { return face->FolderItems(); }, std::string()) : std::string();
}

std::string PageAlias(const Variant& folderClass) {
  auto* face = PageFace(folderClass);
  return face ? ValueOr([&] { return face->FolderAlias(); }, std::string()) : std::string();
}

Variant PageFolder(const Variant& folderClass) {
  auto* face = PageFace(folderClass);
  return face ? ValueOr([&] { return face->Folder(); }, Variant::Nothing()) : Variant::Nothing();
}

// Empty names are dropped, so a size of 2 means that two names are really filled in; {"Contacts",
// ""} gives one and the page counts as an ordinary one.
std::vector<std::string> PageAssociations(const Variant& folderClass) {
  auto* face = PageFace(folderClass);
  if (!face) return {};
  std::vector<std::string> out;
  for (const auto& a : face->Associations) {
    if (!a.empty()) out.push_back(a);
  }
  return out;
}

Variant PageOfficeBar(const Variant& commandBar) {
  return ValueOr([&] { return GetMember(commandBar, "CommandBar"); }, Variant::Nothing());
}

// Entries count from 1. The first gets the target's item name or "Association" as its caption, the
// second "Link to {...}".
Variant PopupEntry(const Variant& popup, std::int32_t n) {
  return ValueOr([&] { return CallMember(GetMember(popup, "Controls"), "Item", {Variant::Long(n)}); },
                 Variant::Nothing());
}

// A right that cannot be read counts as refused, so the button ends up disabled rather than
// failing on use.
bool PageMessageCanCreate(const PageButtonNeighbours& n, const Variant& folder) {
  return ValueOr([&] { return n.sources.MessageCanCreate(folder); }, false);
}

}  // namespace

// Asks for a right once for each folder and remembers a refusal as well as a grant. Nothing here
// drops an answer, so a right changed later goes unnoticed while this object lives. If the read
// throws, nothing is kept and the next call asks again.
bool PageRightsOnce::Kept(Right right, const Variant& folder) {
  const std::string id = ValueOr([&] { return GetMember(folder, "EntryID").Text(); }, std::string());
  auto read = [&] {
    switch (right) {
      case Right::Modify: return inner_.MessageCanModify(folder);
      case Right::Create: return inner_.MessageCanCreate(folder);
      case Right::Delete: return inner_.MessageCanDelete(folder);
    }
    return false;
  };
  // Without an EntryID the answer is not kept: all such folders would share one key and get each
  // other's rights.
  if (id.empty()) return read();
  // The right is part of the key, so a folder's answer for Modify is not given for Delete.
  const auto key = std::make_pair(right, id);
  if (const auto found = kept_.find(key); found != kept_.end()) return found->second;
  const bool can = read();
  kept_.emplace(key, can);
  return can;
}

bool PageRightsOnce::MessageCanModify(const Variant& folder) { return Kept(Right::Modify, folder); }
bool PageRightsOnce::MessageCanCreate(const Variant& folder) { return Kept(Right::Create, folder); }
bool PageRightsOnce::MessageCanDelete(const Variant& folder) { return Kept(Right::Delete, folder); }

// Aims the Open button at the item behind the page. With associations {"Contacts", "Companies"}
// and parentAlias "Contacts", the other side is "Companies": the button opens that item, while "QV
// Open Association" stands for the link itself.
void SetCommandBarOpenItems(const PageButtonNeighbours& n, const Variant& commandBar, const std::string& parentAlias,
                            const std::string& alias) {
  modQVL::TraceScope trace(n.tracer, "clsMultiPage", "SetCommandBarOpenItems");
  const Variant bar = PageOfficeBar(commandBar);
  if (!bar.HoldsObject()) return;
  auto translate = [&](const std::string& text) { return n.translator.Translate(text); };
  // The wildcard is needed because this function changes the Tag to "QV Open;Alias=..." further
  // down, which an exact search would miss at the next change of page.
  const Variant open = PageFind(commandBar, {"QV Open*"}).front();
  const Variant openAssociation = PageBarFind(bar, "QV Open Association");
  if (!open.HoldsObject()) return;
  const Variant pageClass = n.folderClasses.FolderClassByAlias(alias);
  const auto associations = PageAssociations(pageClass);
  std::string caption;
  std::string tip;
  Variant target = Variant::Nothing();
  Variant targetClass = Variant::Nothing();
  if (associations.size() == 2) {
    std::string other;
    if (associations[0] == parentAlias) {
      other = associations[1];
    } else if (associations[1] == parentAlias) {
      other = associations[0];
    }
    // When neither association is the parent, caption and target stay empty, and the button keeps
    // the caption and Tag it had.
    if (!other.empty()) {
      const Variant c = n.folderClasses.FolderClassByAlias(other);
      if (c.HoldsObject()) {
        caption = translate("O&pen " + PageItem(c));
        tip = translate("Open Associated " + PageItem(c));
        target = PageFolder(c);
        targetClass = c;
      } else {
        // No class object for the other side: its name and folder are read by alias instead.
        // targetClass stays Nothing, so the Tag is left as it was.
        caption = translate("O&pen  " + ValueOr([&] { return n.sources.FolderClassProperty(other, "FolderItem"); },
                                                std::string()));
        tip = caption;
        target = ValueOr([&] { return n.sources.FolderByAlias(other); }, Variant::Nothing());
      }
    }
    const std::string associationCaption = translate("Open Asso&ciation");
    PageLet(openAssociation, "Caption", Variant(associationCaption));
    PageLet(openAssociation, "TooltipText", Variant(associationCaption));
    // The link is an item of the page's own folder, so the right to modify there decides, not the
    // right in the target's folder used for the main button.
    PageLet(openAssociation, "Enabled", Variant(ValueOr(
                                            [&] { return n.sources.MessageCanModify(n.sources.FolderByAlias(alias)); },
                                            false)));
    PageLet(openAssociation, "Visible", Variant(true));
  } else {
    targetClass = pageClass;
    // Hidden first, as the page before may have shown it; it returns only if the pair of page and
    // parent has a class of its own.
    PageLet(openAssociation, "Visible", Variant(false));
    if (n.folderClasses.FolderClassByAlias(alias, parentAlias).HoldsObject()) {
      const std::string associationCaption = translate("Open Asso&ciation");
      PageLet(openAssociation, "Caption", Variant(associationCaption));
      PageLet(openAssociation, "TooltipText", Variant(associationCaption));
      PageLet(openAssociation, "Visible", Variant(true));
    }
    caption = translate("O&pen " + PageItem(pageClass));
    target = PageFolder(pageClass);
  }
  PageLet(open, "Enabled", Variant(ValueOr([&] { return n.sources.MessageCanModify(target); }, false)));
  if (!caption.empty()) PageLet(open, "Caption", Variant(caption));
  PageLet(open, "Visible", Variant(true));
  if (targetClass.HoldsObject()) PageLet(open, "Tag", Variant("QV Open;Alias=" + PageAlias(targetClass)));
  // Set even when empty: an ordinary page has no tip here, and this clears the one an association
  // page left behind.
  PageLet(open, "TooltipText", Variant(tip));
  const Variant popup = PageBarFind(bar, "QV Delete");
  // The second entry, captioned as the link to the item, is disabled on an association page.
  PageLet(PopupEntry(popup, 2), "Enabled", Variant(associations.size() != 2));
}

// Sets up the New, New Association, Link, View, Delete and mail buttons. Two captions are worked
// out on the way, and the target folder and class are carried down to the New button, whose state
// depends on both the target's folder and the page's.
void SetCommandBarNewItems(const PageButtonNeighbours& n, const Variant& commandBar, const std::string& parentAlias,
                           const std::string& alias) {
  modQVL::TraceScope trace(n.tracer, "clsMultiPage", "SetCommandBarNewItems");
  const Variant bar = PageOfficeBar(commandBar);
  if (!bar.HoldsObject()) return;
  auto translate = [&](const std::string& text) { return n.translator.Translate(text); };
  // The history page offers only what opens its items.
  const std::string fieldChanges = ValueOr([&] { return n.sources.FieldChangesAlias(); }, std::string());
  // On this page every control whose Tag lacks "QV Open" is hidden, and the return keeps the code
  // below from showing any of them again. The empty test stops a missing alias from matching an
  // empty page alias.
  if (!fieldChanges.empty() && LowerAscii(alias) == LowerAscii(fieldChanges)) {
    for (const Variant& control :
         ValueOr([&] { return Target(GetMember(bar, "Controls")).Enumerate(); }, std::vector<Variant>())) {
      const std::string tag = ValueOr([&] { return GetMember(control, "Tag").ToString(); }, std::string());
      if (!vb::Like(tag, "*QV Open*")) PageLet(control, "Visible", Variant(false));
    }
    return;
  }
  // The order fixes the indexes used below. New and Search end in a wildcard because their Tags
  // are given ";Alias=..." later in this function.
  const std::vector<Variant> found =
      PageFind(commandBar, {"QV New*", "Quorvel Search*", "Quorvel Direct*", "Reply", "Reply All", "Forward"});
  const Variant& create = found[0];
  const Variant newAssociation = PageBarFind(bar, "QV New Association");
  const Variant popup = PageBarFind(bar, "QV Delete");
  const Variant& link = found[1];
  const Variant& view = found[2];
  const Variant& reply = found[3];
  const Variant& replyAll = found[4];
  const Variant& forward = found[5];
  // Hidden before anything else, so they do not stay from a mail page; only the e-mail branch
  // below shows them again. This happens even when the bar has no New button.
  for (const Variant& r : {reply, replyAll, forward}) PageLet(r, "Visible", Variant(false));
  if (!create.HoldsObject()) return;

  const Variant pageFolder = ValueOr([&] { return n.sources.FolderByAlias(alias); }, Variant::Nothing());
  // The right to delete in the page's folder decides the Delete popup on
  // every page, ordinary or association.
  const bool canDelete = ValueOr([&] { return n.sources.MessageCanDelete(pageFolder); }, false);
  // Used three times: for the association button, for the Link button and as half of the New
  // button's condition.
  const bool canCreateInPage = PageMessageCanCreate(n, pageFolder);
  const Variant pageClass = n.folderClasses.FolderClassByAlias(alias);
  const auto associations = PageAssociations(pageClass);
  std::string newCaption;
  Variant target = Variant::Nothing();
  Variant targetClass = Variant::Nothing();
  if (associations.size() == 2) {
    std::string linkCaption;
    auto property = [&](const std::string& other, const char* name) {
      return ValueOr([&] { return n.sources.FolderClassProperty(other, name); }, std::string());
    };
    if (LowerAscii(associations[0]) == LowerAscii(parentAlias)) {
      const std::string other = associations[1];
      const Variant c = n.folderClasses.FolderClassByAlias(other);
      const std::string cAlias = PageAlias(c);
      // For these three classes, and when there is no class object, names and folder are read by
      // alias. targetClass is still set below, so the Tags carry the class's alias wherever one
      // was found.
      if (c.HoldsObject() && cAlias != "Appointments" && cAlias != "Journals" && cAlias != "Tasks") {
        newCaption = translate("&New " + PageItem(c));
        linkCaption = translate("&Link " + PageItems(c));
        target = PageFolder(c);
      } else {
        newCaption = translate("&New " + property(other, "FolderItem"));
        linkCaption = translate("&Link " + property(other, "FolderItems"));
        target = ValueOr([&] { return n.sources.FolderByAlias(other); }, Variant::Nothing());
      }
      targetClass = c;
    } else if (associations[1] == parentAlias) {
      const std::string other = associations[0];
      const Variant c = n.folderClasses.FolderClassByAlias(other);
      newCaption = translate("&New " + PageItem(c));
      linkCaption = translate("&Link " + property(other, "FolderItems"));
      target = PageFolder(c);
      targetClass = c;
    }
    PageLet(newAssociation, "Caption", Variant(translate("Ne&w Association")));
    // The tip joins two translated texts: "&New Company" and " Association" give "&New Company
    // Association".
    PageLet(newAssociation, "TooltipText", Variant(newCaption + translate(" Association")));
    PageLet(newAssociation, "Enabled", Variant(canCreateInPage));
    PageLet(newAssociation, "Visible", Variant(true));
    const std::string deleteCaption = translate("&Delete");
    PageLet(popup, "Caption", Variant(deleteCaption));
    PageLet(popup, "TooltipText", Variant(deleteCaption));
    PageLet(popup, "Enabled", Variant(canDelete));
    PageLet(popup, "Visible", Variant(true));
    PageLet(link, "Caption", Variant(linkCaption));
    PageLet(link, "TooltipText", Variant(linkCaption));
    PageLet(link, "Tag", Variant("Quorvel Search;Alias=" + PageAlias(targetClass)));
    PageLet(link, "Enabled", Variant(canCreateInPage));
    PageLet(link, "Visible", Variant(true));
  } else {
    targetClass = pageClass;
    newCaption = translate("&New " + PageItem(pageClass));
    target = pageFolder;
    PageLet(newAssociation, "TooltipText", Variant(newCaption));
    // True only if the page's folder holds contacts, as "IPM.Contact.X" does, and the parent and
    // page have an association class. The button then keeps its visibility for now, and the
    // contacts branch further down can show it.
    const bool keepAssociation =
        ValueOr([&] { return vb::Like(GetMember(target, "DefaultMessageClass").ToString(), "IPM.Contact*"); }, false) &&
        !parentAlias.empty() && n.folderClasses.FolderClassByAlias(parentAlias, alias).HoldsObject();
    if (!keepAssociation) PageLet(newAssociation, "Visible", Variant(false));
    PageLet(popup, "Caption", Variant(translate("&Delete")));
    PageLet(popup, "TooltipText", Variant(translate("Delete " + PageItem(pageClass))));
    PageLet(popup, "Visible", Variant(true));
    PageLet(popup, "Enabled", Variant(canDelete));
    const std::string linkCaption = translate("&Link " + PageItems(pageClass));
    PageLet(link, "Caption", Variant(linkCaption));
    PageLet(link, "TooltipText", Variant(linkCaption));
    PageLet(link, "Tag", Variant("Quorvel Search;Alias=" + PageAlias(pageClass)));
    PageLet(link, "Visible", Variant(true));
    PageLet(link, "Enabled", Variant(canCreateInPage));
    // Without a Reply button the other two stay hidden as well.
    if (reply.HoldsObject() && LowerAscii(PageAlias(pageClass)) == "e-mail") {
      for (const Variant& r : {reply, replyAll, forward}) PageLet(r, "Visible", Variant(true));
    }
  }
  // New needs the right to create in both folders. On an ordinary page the two are the same
  // folder; on an association page a refusal on either side disables the button.
  PageLet(create, "Enabled", Variant(PageMessageCanCreate(n, target) && canCreateInPage));
  // Empty when a page with two associations names the parent on neither side; the button is then
  // shown below with its earlier caption and Tag.
  if (!newCaption.empty()) {
    PageLet(create, "Caption", Variant(newCaption));
    std::string tip = newCaption;
    // Takes out the accelerator mark, which a tip would show as text: "&New Contact" becomes "New
    // Contact".
    std::erase(tip, '&');
    PageLet(create, "TooltipText", Variant(tip));
    PageLet(create, "Tag", Variant("QV New;Alias=" + PageAlias(targetClass)));
    PageLet(create, "Visible", Variant(true));
    // Hidden by default, so that only the two contact cases below bring it back.
    PageLet(view, "Visible", Variant(false));
    const std::string targetItem = PageItem(targetClass);
    const Variant first = PopupEntry(popup, 1);
    const Variant second = PopupEntry(popup, 2);
    const bool contacts = ValueOr(
        [&] { return vb::Like(GetMember(PageFolder(targetClass), "DefaultMessageClass").ToString(), "IPM.Contact*"); },
        false);
    PageLet(first, "Caption", Variant(translate(targetItem)));
    PageLet(second, "Caption", Variant(translate("Link to {" + targetItem + "}")));
    if (contacts) {
      // Holds for a single association too, not only for the pair that makes an association page.
      // The first popup entry then stands for the association instead of the item.
      if (!associations.empty()) {
        PageLet(view, "Caption", Variant(translate("View " + PageAlias(targetClass))));
        PageLet(first, "Caption", Variant(translate("Association")));
        PageLet(view, "Visible", Variant(true));
      } else if (n.folderClasses.FolderClassByAlias(parentAlias, alias).HoldsObject()) {
        PageLet(view, "Caption", Variant(translate("View Associations")));
        // The ordinary branch gave this button only a plain tip, so caption and tip are set here
        // before it is shown.
        PageLet(newAssociation, "Caption", Variant(translate("Ne&w Association")));
        PageLet(newAssociation, "TooltipText", Variant(newCaption + translate(" Association")));
        PageLet(newAssociation, "Visible", Variant(true));
        PageLet(view, "Visible", Variant(true));
      }
    }
  } else {
    PageLet(create, "Visible", Variant(true));
  }
  if (popup.HoldsObject()) PageLet(PageBarFind(bar, "Del Icon"), "Visible", Variant(true));
}

}  // namespace qv::modCommandBar
