/*
 * Turns the caption of a control request into a control on a command bar, using a constant table
 * in which each row describes one kind of control. BuildKeyed reduces the caption to a key, passes
 * two keys to the Activity bar, looks up the others in the table, then finds or adds the control,
 * fills it and has the builder wrap it for the owner. SaveAndClose is the one kind placed on
 * another bar than the request's. Nearly every Office call sits in its own Try, so a property that
 * cannot be set costs only that property. The sources given to the constructor are held by
 * reference and must outlive the catalogue.
 */
#include "addin/commandbars/keyed_catalogue.h"

#include <array>
#include <string_view>

#include "addin/runtime/addin_objects.h"
#include "platform/automation/collection.h"
#include "platform/automation/error.h"
#include "platform/automation/try.h"
#include "platform/automation/vbruntime.h"
#include "platform/office/probes.h"

namespace qv::modCommandBar {

namespace {

// How a kind comes to the bar: found by its Tag and added only when
// missing, added on every call, or only ever found.
enum class CatalogueSearch { ByTag, AlwaysAdded, FoundOnly };
// Whether a kind draws a group line always or only when the caller asks.
enum class CatalogueGroup { Always, Asked };
// What a kind sets beyond caption, Tag, style and group line.
enum class CatalogueExtra { None, Contacts, Recent, Result, Stage, FollowUp, NewItem, CreateContact, Appointment };

// Office style numbers depend on the control's type: 2 and 3 are button styles, while 1 on a combo
// box shows its caption as a label. On a button the same 1 would mean icon only.
constexpr std::int32_t kCatalogueCaptionOnly = 2;
constexpr std::int32_t kCatalogueIconAndCaption = 3;
constexpr std::int32_t kCatalogueLabelledCombo = 1;

// One row of the catalogue. The key must be upper case without "&", because it is compared as it
// stands with what KeyOf returns. Tags may repeat: the four "OPEN" and "NEW" rows share "QV Open",
// so they all find the same button.
struct CatalogueKind {
  std::string_view key;
  std::string_view tag;
  std::int32_t type;  // 0: none (found only)
  CatalogueSearch search;
  // nullptr: the caption given (the key's text without "&").
  const char* caption;
  std::int32_t style;
  CatalogueGroup group;
  // 0 leaves the face alone; FaceId is then not set at all.
  std::int32_t faceId;
  const char* toolTip;  // set as it is, not translated
  CatalogueExtra extra;
};

using S = CatalogueSearch;
using G = CatalogueGroup;
using E = CatalogueExtra;

// In the order the keys are compared; "OPEN"/"NEW" share the kinds of
// "OPEN ITEM"/"NEW ITEM". "REGARDING" and "CATEGORY" are the Activity
// bar's, tested before this table.
constexpr std::array<CatalogueKind, 24> kCatalogue{{
    {"CONTACTS", "Contacts", kControlComboBox, S::ByTag, nullptr, kCatalogueLabelledCombo, G::Asked, 0, nullptr,
     E::Contacts},
    {"RECENT", "Recent", kControlComboBox, S::ByTag, nullptr, kCatalogueLabelledCombo, G::Asked, 0, nullptr,
     E::Recent},
    {"LINK ACCOUNT", "QV Link to Account", kControlButton, S::ByTag, nullptr, kCatalogueCaptionOnly, G::Always, 0,
     nullptr, E::None},
    {"LINK CONTACT", "QV Link to Contact", kControlButton, S::ByTag, nullptr, kCatalogueCaptionOnly, G::Always, 0,
     nullptr, E::None},
    {"LINK USER", "QV Link to User", kControlButton, S::ByTag, nullptr, kCatalogueCaptionOnly, G::Always, 0, nullptr,
     E::None},
    {"LINK TEAM", "QV Link to Team", kControlButton, S::ByTag, nullptr, kCatalogueCaptionOnly, G::Always, 0, nullptr,
     E::None},
    {"LINK OPPORTUNITY", "QV Link to Opportunity", kControlButton, S::ByTag, nullptr, kCatalogueCaptionOnly,
     G::Always, 0, nullptr, E::None},
    {"RESULT", "QV Result", kControlComboBox, S::ByTag, nullptr, kCatalogueLabelledCombo, G::Asked, 0, nullptr,
     E::Result},
    {"STAGE", "QV Stage", kControlComboBox, S::ByTag, "Sta&ge", kCatalogueLabelledCombo, G::Asked, 0, nullptr,
     E::Stage},
    {"FOLLOWUP", "QV FollowUp", kControlComboBox, S::ByTag, "Follow&Up", kCatalogueLabelledCombo, G::Asked, 0,
     nullptr, E::FollowUp},
    {"NEW CONTACT", "QV New Contact", kControlButton, S::AlwaysAdded, "New Contact", kCatalogueIconAndCaption,
     G::Asked, 24, nullptr, E::None},
    {"OPEN ITEM", "QV Open", kControlButton, S::ByTag, "Open Item", kCatalogueCaptionOnly, G::Always, 0, nullptr,
     E::None},
    {"OPEN", "QV Open", kControlButton, S::ByTag, "Open Item", kCatalogueCaptionOnly, G::Always, 0, nullptr,
     E::None},
    {"NEW ITEM", "QV Open", kControlButton, S::ByTag, "New Item", kCatalogueCaptionOnly, G::Always, 0, nullptr,
     E::NewItem},
    {"NEW", "QV Open", kControlButton, S::ByTag, "New Item", kCatalogueCaptionOnly, G::Always, 0, nullptr,
     E::NewItem},
    {"NEW OPPORTUNITY", "QV New Opportunity", kControlButton, S::AlwaysAdded, "New Opportunity",
     kCatalogueIconAndCaption, G::Asked, 24, nullptr, E::None},
    {"REMOVE LINK", "QV Remove Link", kControlButton, S::ByTag, "Remove", kCatalogueIconAndCaption, G::Always, 536,
     "Remove Link", E::None},
    {"OPEN LINK", "QV Open Link", kControlButton, S::ByTag, "Open", kCatalogueIconAndCaption, G::Always, 23,
     "Open Link", E::None},
    // "SAVE AND CLOSE" goes to the window's Standard bar (SaveAndClose).
    {"CREATE QUORVEL CONTACT", "Create Quorvel Contact", kControlButton, S::ByTag, "&Create Contact",
     kCatalogueIconAndCaption, G::Always, 0, nullptr, E::CreateContact},
    {"LINKED JOURNAL", "Linked Journal", 0, S::FoundOnly, nullptr, 0, G::Asked, 0, nullptr, E::None},
    {"LINKED TASK", "Linked Task", 0, S::FoundOnly, nullptr, 0, G::Asked, 0, nullptr, E::None},
    {"LINKED APPOINTMENT", "Linked Appointment", kControlButton, S::ByTag, "", kCatalogueIconAndCaption, G::Always,
     0, "Create linked Appointment", E::Appointment},
    {"ADD RECIPIENT", "Add Recipient", kControlButton, S::ByTag, "&Add", kCatalogueCaptionOnly, G::Always, 0, nullptr,
     E::None},
    {"SAVE AND CLOSE", "Save and Close", kControlButton, S::AlwaysAdded, "&Save and Close", kCatalogueIconAndCaption,
     G::Always, 3, nullptr, E::None},
}};

// The whole key must match, so "OPEN" does not select "OPEN ITEM". The pointer leads into the
// constant table, so it stays valid and is not freed; nullptr means the key has no row.
const CatalogueKind* CatalogueKindOf(const std::string& key) {
  for (const auto& kind : kCatalogue) {
    if (kind.key == key) return &kind;
  }
  return nullptr;
}

Variant CatalogueFind(const Variant& bar, std::string_view tag) {
  return office::ProbeTag(bar, tag);
}

}  // namespace

// Drops every "&" and keeps the spaces: "&Save and Close" becomes "SAVE AND CLOSE".
std::string KeyedCatalogue::KeyOf(const std::string& caption) {
  std::string key = caption;
  std::erase(key, '&');
  return vb::UCase(key);
}

Variant KeyedCatalogue::SaveAndClose(const Variant& owner, const Variant& controls) {
  // The button goes to the Standard bar of the owner's item window, first,
  // for this window only; every call adds one more.
  Variant control = Variant::Nothing();
  // One Try covers the whole way from the owner to the new button, since each step needs the one
  // before. If one raises, control stays Nothing and the function returns before anything is set
  // or wrapped.
  Try([&] {
    Variant wrapper = owner;
    auto* face = runtime::AsAddinObject<runtime::WrapperFace>(owner);
    // An owner that answers ParentItemClass is replaced by that parent; any other owner is taken
    // as the item's wrapper itself.
    if (face && face->Answers(runtime::WrapperMember::ParentItemClass)) wrapper = face->ParentItemClass();
    const Variant item = runtime::RequireAddinObject<runtime::WrapperFace>(wrapper).ClassItem();
    const Variant standard =
        CallMember(GetMember(GetMember(item, "GetInspector"), "CommandBars"), "Item", {Variant("Standard")});
    // The arguments of Add go by position: Type, Id, Parameter, Before, Temporary. The two empty
    // values hold the places of Id and Parameter, so that 1 lands in Before and true in Temporary.
    control = CallMember(GetMember(standard, "Controls"), "Add",
                         {Variant::Long(kControlButton), Variant(), Variant(), Variant::Long(1), Variant(true)});
  });
  if (!control.HoldsObject()) return control;
  Try([&] { LetMember(control, "Caption", Variant(builder_.Translator().Translate("&Save and Close"))); });
  Try([&] { LetMember(control, "BeginGroup", Variant(true)); });
  Try([&] { LetMember(control, "Enabled", Variant(true)); });
  Try([&] { LetMember(control, "Visible", Variant(true)); });
  Try([&] { LetMember(control, "Style", Variant::Long(kCatalogueIconAndCaption)); });
  Try([&] { LetMember(control, "Tag", Variant("Save and Close")); });
  Try([&] { LetMember(control, "FaceId", Variant::Long(3)); });
  // The wrapper is made for the owner as it was passed in, not for the parent found above, and
  // goes to the caller's collection.
  builder_.WrapControl(owner, controls, control, kControlButton, Variant());
  return control;
}

// True means that the key belongs to the catalogue, not that a control exists: control may still
// be Nothing when Add failed or a found-only control is missing. On false for an unknown key,
// control is left as the caller passed it.
bool KeyedCatalogue::BuildKeyed(const Variant& owner, const Variant& controls, const ControlRequest& request,
                                Variant& control) {
  const std::string key = KeyOf(request.caption);
  if (key == "REGARDING" || key == "CATEGORY") return activity_.BuildKeyed(owner, controls, request, control);
  const CatalogueKind* kind = CatalogueKindOf(key);
  if (!kind) return false;
  control = Variant::Nothing();
  // Tested before the search rule, because this kind is built on the Standard bar and request.bar
  // plays no part in it.
  if (kind->key == "SAVE AND CLOSE") {
    control = SaveAndClose(owner, controls);
  } else if (kind->search == CatalogueSearch::FoundOnly) {
    // Only a control the window has already: nothing is added or wrapped.
    control = CatalogueFind(request.bar, kind->tag);
  } else {
    auto translate = [&](const std::string& text) { return builder_.Translator().Translate(text); };
    std::string given = request.caption;
    std::erase(given, '&');
    // A caption from the table goes to the translator with its "&", as in "Sta&ge"; the caller's
    // own text goes without it, so "&Recent" is looked up as "Recent".
    const std::string caption = kind->caption ? translate(kind->caption) : translate(given);
    const bool group = kind->group == CatalogueGroup::Always || request.beginGroup;
    // Kinds that are always added skip the search, so control is still Nothing on the next line
    // and they count as added.
    if (kind->search == CatalogueSearch::ByTag) control = CatalogueFind(request.bar, kind->tag);
    // Fixed before the Add below, so that the switch can still tell a new control from a found one
    // and does not fill a found list twice.
    const bool added = !control.HoldsObject();
    if (added) {
      Try([&] { control = CallMember(GetMember(request.bar, "Controls"), "Add", {Variant::Long(kind->type)}); });
      // Still true, so that the request counts as handled; there is nothing to fill or wrap.
      if (!control.HoldsObject()) return true;
      Try([&] { LetMember(control, "Caption", Variant(caption)); });
      // This Tag is what lets the next request of a ByTag kind find the control instead of adding
      // a second one.
      Try([&] { LetMember(control, "Tag", Variant(std::string(kind->tag))); });
      Try([&] { LetMember(control, "Style", Variant::Long(kind->style)); });
      if (group) Try([&] { LetMember(control, "BeginGroup", Variant(true)); });
      if (kind->faceId != 0) Try([&] { LetMember(control, "FaceId", Variant::Long(kind->faceId)); });
      if (kind->toolTip) Try([&] { LetMember(control, "TooltipText", Variant(std::string(kind->toolTip))); });
    }
    Variant comboTag;
    switch (kind->extra) {
      case CatalogueExtra::Contacts:
        // Emptied on every call: the caller fills it with its contacts.
        Try([&] { CallMember(control, "Clear"); });
        Try([&] { LetMember(control, "Text", Variant(std::string())); });
        // Each call hands the wrapper a new, empty collection, in step with the list emptied
        // above.
        comboTag = Variant(ObjectPtr(Collection::Create()));
        break;
      case CatalogueExtra::Recent:
        // Set again and refilled on every call, found or added.
        Try([&] { LetMember(control, "Caption", Variant(caption)); });
        Try([&] { LetMember(control, "Tag", Variant(std::string(kind->tag))); });
        // Clear has to come before the blank entry and the refill, or a box found on the bar would
        // list everything twice.
        Try([&] { CallMember(control, "Clear"); });
        Try([&] { CallMember(control, "AddItem", {Variant(std::string())}); });
        Try([&] { LetMember(control, "Style", Variant::Long(kind->style)); });
        Try([&] { LetMember(control, "Width", Variant::Long(130)); });
        Try([&] { LetMember(control, "DropDownWidth", Variant::Long(170)); });
        // Sets false as well as true, unlike the step for added controls, so a box found with a
        // group line loses it when this request asks for none.
        Try([&] { LetMember(control, "BeginGroup", Variant(group)); });
        Try([&] { recent_.FillList(control, recent_.RecentRecordset(), std::string()); });
        break;
      case CatalogueExtra::Result:
      case CatalogueExtra::Stage:
        // There is no Clear for these two kinds, so a found box must be left as it is; loading the
        // pick list again would repeat its entries.
        if (!added) break;
        Try([&] { CallMember(control, "AddItem", {Variant(std::string())}); });
        Try([&] { LetMember(control, "Width", Variant::Long(kind->extra == CatalogueExtra::Result ? 200 : 170)); });
        if (kind->extra == CatalogueExtra::Result) Try([&] { LetMember(control, "DropDownWidth", Variant::Long(200)); });
        Try([&] {
          picks_.LoadUnsortedPickList(control, kind->extra == CatalogueExtra::Result ? "&Result" : "Opportunity Stage");
        });
        break;
      case CatalogueExtra::FollowUp:
        if (!added) break;
        // The entries are added as written, without translation, and the blank one comes first.
        for (const char* entry : {"", "Create New Appointment", "Create New Task"}) {
          Try([&] { CallMember(control, "AddItem", {Variant(std::string(entry))}); });
        }
        Try([&] { LetMember(control, "Width", Variant::Long(170)); });
        break;
      // Because of the shared Tag, the search may return a button captioned "Open Item", and the
      // steps for added controls are then skipped. Caption and style are therefore set here on
      // every call. The reverse does not happen: an "OPEN" request that finds a "New Item" button
      // leaves its caption alone.
      case CatalogueExtra::NewItem:
        // The Open button becomes the New button, whichever came first.
        Try([&] { LetMember(control, "Caption", Variant(caption)); });
        Try([&] { LetMember(control, "Style", Variant::Long(kind->style)); });
        Try([&] { LetMember(control, "Tag", Variant(std::string(kind->tag))); });
        Try([&] { LetMember(control, "BeginGroup", Variant(true)); });
        break;
      case CatalogueExtra::CreateContact:
        // The picture is loaded only for a new button; a found one keeps the face it has.
        if (added) builder_.PasteFaceFile(control, "QVexport.bmp");
        break;
      case CatalogueExtra::Appointment:
        if (added) builder_.SetFace(control, "IPM.Appointment", Variant::Nothing());
        break;
      case CatalogueExtra::None:
        break;
    }
    Try([&] { LetMember(control, "Visible", Variant(true)); });
    Try([&] { LetMember(control, "Enabled", Variant(true)); });
    // Runs for found and added controls alike, after the filling, so each call registers one more
    // wrapper. comboTag is empty except for the Contacts kind.
    builder_.WrapControl(owner, controls, control, kind->type, comboTag);
  }
  // Reached by all kinds that get this far, and needed for the found-only ones, which no step
  // above has shown or enabled.
  Try([&] { LetMember(control, "Visible", Variant(true)); });
  Try([&] { LetMember(control, "Enabled", Variant(true)); });
  return true;
}

}  // namespace qv::modCommandBar
