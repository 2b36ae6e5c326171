/*
 * Builds two temporary command bars on an item's window, one for the item's links and one for
 * mail. Both setup methods go from the owner to its parent wrapper and on to the item, create the
 * bar with MakeBar, and add controls through the shared builder, which also wraps them for the
 * owner. Popups and the folder buttons inside them are made here directly, by C++ calls when the
 * bar is the client's own and by member name otherwise. Failures are absorbed step by step, so a
 * bar may come back with some controls missing, and Nothing comes back only when the bar itself
 * could not be made. The overloads at the end adapt both methods to the item window's bar object.
 */
#include "addin/commandbars/links_mail_bars.h"

#include "addin/inspectors/item_window_bars.h"
#include "addin/runtime/addin_objects.h"
#include "addin/runtime/folder_class_face.h"
#include "addin/runtime/trace_execution.h"
#include "platform/automation/collection.h"
#include "platform/automation/object_cast.h"
#include "platform/automation/error.h"
#include "platform/automation/try.h"
#include "platform/automation/vbruntime.h"
#include "platform/office/button.h"
#include "platform/office/controls.h"
#include "platform/office/probes.h"
#include "platform/outlook/folder.h"

namespace qv::modCommandBar {

namespace {

// Office numbers: 1 as a bar position docks the bar at the top. The last two constants are both 1
// but belong to different types, icon only for a button and a visible label for a combo box.
constexpr std::int32_t kBarsTop = 1;
constexpr std::int32_t kBarsIconAndCaption = 3;
constexpr std::int32_t kBarsCaptionOnly = 2;
constexpr std::int32_t kBarsIconOnly = 1;
constexpr std::int32_t kLabelledCombo = 1;

// Fills only the fields that all these controls share; callers set widths, tooltip, face file or
// combo tag on the result before passing it to the builder.
ControlRequest BarsControl(const Variant& bar, const std::string& caption, const std::string& tag, std::int32_t type,
                           std::int32_t style, std::int32_t faceId, bool group) {
  ControlRequest r;
  r.bar = bar;
  r.caption = caption;
  r.tag = tag;
  r.type = type;
  r.style = style;
  r.faceId = faceId;
  r.beginGroup = group;
  return r;
}

// Gives Nothing when the wrapper is not an add-in object or cannot name its item. Later reads of
// the item sit in guarded calls with their own fallback.
Variant BarsItemOf(const Variant& wrapper) {
  return ValueOr([&] { return runtime::RequireAddinObject<runtime::WrapperFace>(wrapper).ClassItem(); },
                 Variant::Nothing());
}

// A popup of the bar by its Tag, made when the bar has none.
Variant BarsPopup(const Variant& bar, const std::string& caption, const std::string& tag) {
  // A popup already on the bar is returned untouched; caption, group line and visibility are set
  // only on a new one.
  Variant popup = office::ProbeTag(bar, tag);
  if (popup.HoldsObject()) return popup;
  Try([&] {
    // The client's own bar takes its popup in C++; anything else by name.
    if (auto* own = bar.HoldsObject() ? ObjectCast<office::CommandBar>(bar.AsObject().get()) : nullptr) {
      const office::ControlPtr made = own->Add(kControlPopup);
      // Assigned before the settings below, so that if one of them raises, the caller still gets
      // the popup and can fill it.
      popup = Variant(ObjectPtr(made));
      made->SetCaption(caption);
      made->SetBeginGroup(true);
      made->SetTag(tag);
      made->SetVisible(true);
      made->SetEnabled(true);
      return;
    }
    popup = CallMember(GetMember(bar, "Controls"), "Add", {Variant::Long(kControlPopup)});
    LetMember(popup, "Caption", Variant(caption));
    LetMember(popup, "BeginGroup", Variant(true));
    LetMember(popup, "Tag", Variant(tag));
    LetMember(popup, "Visible", Variant(true));
    LetMember(popup, "Enabled", Variant(true));
  });
  return popup;
}

}  // namespace

// The name is looked up without regard to case in a list that starts with the accounts alias. With
// the accounts alias "Companies", the folder "Companies" with that same alias becomes
// "Comp&anies", and "Contacts" with alias "Contacts" becomes "&Contacts".
std::string LinkFolderCaption(const std::string& name, const std::string& alias, const std::string& accountsAlias) {
  const std::string lower = LowerAscii(name);
  const std::string list = LowerAscii(accountsAlias) + ",contacts,opportunities,teams,users";
  // The test for an empty name is needed because find on an empty string succeeds at position 0,
  // and the result would be a lone "&".
  if (lower.empty() || list.find(lower) == std::string::npos) return name;
  if (LowerAscii(alias) == LowerAscii(accountsAlias)) {
    std::string out;
    for (char c : name) {
      if (c == 'a' || c == 'A') {
        out += "&a";
      } else {
        out += c;
      }
    }
    return out;
  }
  return "&" + name;
}

// Asks the item window code for the command bars first and the inspector itself only when that
// gives none. If neither has any, or Add raises, the result is Nothing, which both setup methods
// check before going on.
Variant LinksMailBars::MakeBar(const Variant& item, const std::string& name) {
  const Variant inspector = ValueOr([&] { return GetMember(item, "GetInspector"); }, Variant::Nothing());
  Variant bars = mod2007::ItemWindowCommandBars(inspector);
  if (!bars.HoldsObject()) bars = ValueOr([&] { return GetMember(inspector, "CommandBars"); }, Variant::Nothing());
  return ValueOr(
      [&] {
        // Add takes Name, Position, MenuBar and Temporary: the bar does not replace the menu bar,
        // and Office drops it when the application closes.
        return CallMember(bars, "Add", {Variant(name), Variant::Long(kBarsTop), Variant(false), Variant(true)});
      },
      Variant::Nothing());
}

Variant LinksMailBars::SetupDefaultLinksCommandBar(const Variant& owner, const Variant& buttons,
                                                   Variant& parentItemClass) {
  modQVL::TraceScope trace(builder_.Tracer(), "modQVL", "SetupDefaultLinksCommandBar");
  auto translate = [&](const std::string& text) { return builder_.Translator().Translate(text); };
  const Variant wrapper = ValueOr(
      [&] { return runtime::RequireAddinObject<runtime::WrapperFace>(owner).ParentItemClass(); }, Variant::Nothing());
  // Set before the bar is made, so the caller has the parent wrapper even when the method returns
  // Nothing.
  parentItemClass = wrapper;
  const Variant item = BarsItemOf(wrapper);
  const Variant bar = MakeBar(item, "Quorvel Links");
  if (!bar.HoldsObject()) return Variant::Nothing();
  // Becomes the last part of the link buttons' Tags below; an ID that cannot be read leaves that
  // part empty.
  const std::string itemId =
      ValueOr([&] { return runtime::RequireAddinObject<runtime::WrapperFace>(wrapper).ItemID(); }, std::string());

  ControlRequest links = BarsControl(bar, translate("&Links"), "Links", kControlComboBox, kLabelledCombo, 0, true);
  links.width = 160;
  builder_.AddCommandBarControl(owner, buttons, links);
  // Open and Remove carry the same Tags and faces as the keyed catalogue's "OPEN LINK" and "REMOVE
  // LINK" kinds, which search a bar by these Tags. Change them in both places together.
  builder_.AddCommandBarControl(
      owner, buttons, BarsControl(bar, translate("Open"), "QV Open Link", kControlButton, kBarsIconAndCaption, 23, true));
  builder_.AddCommandBarControl(owner, buttons, BarsControl(bar, translate("Remove"), "QV Remove Link", kControlButton,
                                                           kBarsIconAndCaption, 536, true));

  const std::string accounts = ValueOr([&] { return sources_.AccountsAlias(); }, std::string("Companies"));
  // Read once for both popups, so that they offer the same folders in the same order.
  const std::vector<Variant> folders = ValueOr([&] { return sources_.LinkFolderClasses(); }, std::vector<Variant>());
  // One button per link folder in a popup, wrapped for the item wrapper.
  auto fill = [&](const Variant& popup, bool linking) {
    // One collection of the popup's controls for all its buttons, not one
    // asked of the popup for each.
    const Variant popupControls = ValueOr([&] { return GetMember(popup, "Controls"); }, Variant::Nothing());
    for (const Variant& folderClass : folders) {
      auto* face = runtime::AsAddinObject<runtime::FolderClassFace>(folderClass);
      if (!face) continue;
      // One Try for each folder: a folder that raises loses its own button, and the loop goes on
      // with the next. The return inside leaves only this lambda.
      Try([&] {
        const Variant folder = face->Folder();
        if (!folder.HoldsObject()) return;
        const std::string alias = face->FolderAlias();
        // The client's own folder names itself in C++; anything else by name.
        const auto* ownFolder = ObjectCast<outlook::MAPIFolder>(folder.AsObject().get());
        const std::string caption = LinkFolderCaption(
            ownFolder ? ownFolder->Name() : GetMember(folder, "Name").ToString(), alias, accounts);
        // For alias "Contacts", with Singular giving "Contact" and an item ID of "42", the Tag is
        // "QV Link to Contact;42" in the link popup and "Related Contacts" in the other.
        const std::string tag =
            linking ? "QV Link to " + sources_.Singular(alias) + ";" + itemId : "Related " + alias;
        office::CommandBar* const own = office::OwnBar(popupControls);
        Variant button = own ? Variant(ObjectPtr(own->Add(kControlButton)))
                             : CallMember(popupControls, "Add", {Variant::Long(kControlButton)});
        // The client's own button is set in C++, eighteen buttons a window;
        // anything else by name. Either raises at the same step.
        if (auto* made = ObjectCast<office::CommandBarButton>(button.HoldsObject() ? button.AsObject().get() : nullptr)) {
          made->SetCaption(caption);
          made->SetStyle(kBarsCaptionOnly);
          made->SetTag(tag);
          made->SetBeginGroup(true);
          made->SetVisible(true);
          made->SetEnabled(true);
        } else {
          LetMember(button, "Caption", Variant(caption));
          LetMember(button, "Style", Variant::Long(kBarsCaptionOnly));
          LetMember(button, "Tag", Variant(tag));
          LetMember(button, "BeginGroup", Variant(true));
          LetMember(button, "Visible", Variant(true));
          LetMember(button, "Enabled", Variant(true));
        }
        // Comes after the settings in the same Try, so a button is wrapped only once all of them
        // have succeeded.
        builder_.WrapControl(owner, buttons, button, kControlButton, Variant());
      });
    }
  };
  fill(BarsPopup(bar, translate("Lin&k"), "Links Popup"), true);

  ControlRequest recent = BarsControl(bar, translate("Re&cent"), "Recent", kControlComboBox, kLabelledCombo, 0, true);
  recent.width = 160;
  recent.dropDownWidth = 160;
  const Variant recentBox = builder_.AddCommandBarControl(owner, buttons, recent);
  Try([&] { CallMember(recentBox, "AddItem", {Variant(std::string())}); });

  fill(BarsPopup(bar, translate("Relate&d Items"), "Related Items"), false);

  ControlRequest related = BarsControl(bar, "", "Related", kControlComboBox, kLabelledCombo, 0, false);
  related.width = 140;
  related.dropDownWidth = 140;
  const Variant relatedBox = builder_.AddCommandBarControl(owner, buttons, related);
  Try([&] { LetMember(relatedBox, "BeginGroup", Variant(false)); });
  Try([&] { LetMember(relatedBox, "Visible", Variant(true)); });

  // The box is disabled while it is filled. Enabling it again has a Try of its own, so a fill that
  // raises does not leave the box disabled.
  Try([&] { LetMember(recentBox, "Enabled", Variant(false)); });
  Try([&] {
    const Variant list = sources_.RecentRecordset();
    // The order is set on the recordset before FillList reads it. Without a recordset the sort is
    // skipped and FillList is still called.
    if (list.HoldsObject()) LetMember(list, "Sort", Variant("DisplayName"));
    sources_.FillList(recentBox, list, std::string());
  });
  Try([&] { LetMember(recentBox, "Enabled", Variant(true)); });

  // The links are filled for an item that has some, or for a contact even with none: class
  // "IPM.Contact.Custom" with a count of 0 still passes. The class is read only when the count is
  // 0.
  if (Holds([&] {
        return GetMember(GetMember(item, "Links"), "Count").ToLong() > 0 ||
               vb::Like(GetMember(item, "MessageClass").ToString(), "IPM.Contact*");
      })) {
    Try([&] { sources_.FillLinks(wrapper, owner); });
  }

  const std::string alias =
      ValueOr([&] { return runtime::RequireAddinObject<runtime::WrapperFace>(wrapper).Alias(); }, std::string());
  // This must stay the last step, because the Recent box is enabled again above and would undo it.
  // If the rights check raises, the item counts as one that can be modified and the bar stays
  // enabled. Only the bar's own controls are walked, not the buttons inside the popups.
  if (alias != "E-Mail" && !ValueOr([&] { return sources_.MessageCanModify(item); }, true)) {
    for (const Variant& control :
         ValueOr([&] { return Target(GetMember(bar, "Controls")).Enumerate(); }, std::vector<Variant>())) {
      Try([&] { LetMember(control, "Enabled", Variant(false)); });
    }
  }
  return bar;
}

Variant LinksMailBars::SetupEmailCommandBar(const Variant& owner, const Variant& comboBoxes, const Variant& buttons) {
  modQVL::TraceScope trace(builder_.Tracer(), "modQVL", "SetupEmailCommandBar");
  auto translate = [&](const std::string& text) { return builder_.Translator().Translate(text); };
  const Variant wrapper = ValueOr(
      [&] { return runtime::RequireAddinObject<runtime::WrapperFace>(owner).ParentItemClass(); }, Variant::Nothing());
  const Variant item = BarsItemOf(wrapper);
  const Variant bar = MakeBar(item, "Quorvel Mail");
  if (!bar.HoldsObject()) return Variant::Nothing();
  const bool hasSent = HasMember(item, "Sent");
  const bool sent = hasSent && ValueOr([&] { return GetMember(item, "Sent").ToBool(); }, false);
  // An EntryID that is empty or cannot be read counts as unsaved.
  const bool unsaved = ValueOr([&] { return GetMember(item, "EntryID").ToString().empty(); }, true);
  // A draft has Sent false and gets the recipient controls. A stored mail with Sent true and an
  // EntryID does not, nor does an item without a Sent member.
  if (hasSent && (!sent || unsaved)) {
    ControlRequest load =
        BarsControl(bar, translate("&Recipients"), "Load Recipients", kControlButton, kBarsIconAndCaption, 607, true);
    load.toolTip = "Click here to fill the Recipients Combo";
    builder_.AddCommandBarControl(owner, buttons, load);
    ControlRequest list = BarsControl(bar, "", "Recipients", kControlComboBox, kLabelledCombo, 0, true);
    list.width = 160;
    list.comboTag = Variant(ObjectPtr(Collection::Create()));
    // The box's wrapper goes to the combo box collection, while the buttons on this bar go to the
    // other one.
    const Variant box = builder_.AddCommandBarControl(owner, comboBoxes, list);
    // These settings follow the builder's work on purpose: they take back the group line the
    // request asked for, so the box sits next to its button, and they leave it visible but
    // disabled.
    Try([&] { LetMember(box, "BeginGroup", Variant(false)); });
    Try([&] { LetMember(box, "Enabled", Variant(false)); });
    Try([&] { LetMember(box, "Visible", Variant(true)); });
  }
  // The link, contact and attachment buttons all depend on this folder; if the question raises,
  // the answer is taken as no.
  if (ValueOr([&] { return sources_.EmailFolderExists(); }, false)) {
    builder_.AddCommandBarControl(owner, buttons, BarsControl(bar, translate("Li&nk to Quorvel"), "Link to Quorvel",
                                                             kControlButton, kBarsCaptionOnly, 0, true));
    // sent is false for an item without a Sent member, so such an item gets no contact button
    // either.
    if (sent && ValueOr([&] { return sources_.ParametersLoaded(); }, false)) {
      ControlRequest create = BarsControl(bar, translate("Create Contact"), "Create Quorvel Contact", kControlButton,
                                          kBarsIconAndCaption, 0, true);
      create.faceFile = "QVexport.bmp";
      builder_.AddCommandBarControl(owner, buttons, create);
    }
    // Asks whether the item has an Attachments member, not whether anything is attached, so a mail
    // without attachments gets these buttons too.
    if (HasMember(item, "Attachments")) {
      builder_.AddCommandBarControl(owner, buttons, BarsControl(bar, "", "", kControlButton, kBarsIconOnly, 1713, true));
      builder_.AddCommandBarControl(owner, buttons, BarsControl(bar, translate("Save Attachments"), "Save Attachments",
                                                               kControlButton, kBarsCaptionOnly, 0, true));
    }
  }
  return bar;
}

// The bar passes itself as the owner, so it must already be held by a shared_ptr or
// shared_from_this throws. The parent wrapper and the returned bar are both dropped here.
void LinksMailBars::SetupDefaultLinksCommandBar(ItemCommandBar& bar) {
  Variant parent;
  SetupDefaultLinksCommandBar(Variant(bar.shared_from_this()), bar.Buttons(), parent);
}

// Needs a bar held by a shared_ptr in the same way, and passes the combo box collection too, for
// the recipient box.
void LinksMailBars::SetupEmailCommandBar(ItemCommandBar& bar) {
  SetupEmailCommandBar(Variant(bar.shared_from_this()), bar.ComboBoxes(), bar.Buttons());
}

}  // namespace qv::modCommandBar
