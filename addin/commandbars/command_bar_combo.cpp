/*
 * Turns a choice made in a command-bar combo box into its effect on the item of the owner's
 * window. SetObject binds the control and subscribes to Change; the handler filters out changes of
 * other boxes and calls OnChange, which checks that the owner's item is the active one and then
 * branches on the combo's Tag. List and recent-item choices go on to ListChoice and RecentChoice,
 * which find the chosen item, may offer to add its address, and then link it or explain that an
 * association is needed. The list filler must keep tag_ in step with the visible entries, since a
 * list choice is resolved by its position there.
 */
#include "addin/commandbars/command_bar_combo.h"

#include <utility>

#include "addin/runtime/folder_class_face.h"
#include "addin/runtime/trace_execution.h"
#include "platform/automation/collection.h"
#include "platform/automation/error.h"
#include "platform/automation/try.h"
#include "platform/automation/vbruntime.h"
#include "platform/office/combobox.h"

namespace qv::modCommandBar {

namespace {

constexpr std::int32_t kComboOk = 0;
constexpr std::int32_t kComboExclamation = 48;
// Message box flags added together: Yes/No buttons, question icon and the second button as
// default, 292 in all, so pressing Enter answers No.
constexpr std::int32_t kComboYesNoQuestionNo = 4 + 32 + 256;
constexpr std::int32_t kComboYes = 6;
constexpr std::int32_t kOpenAttendeesControl = 1086;

bool IsContactClass(const Variant& item) {
  // An item whose MessageClass cannot be read counts as no contact. "IPM.Contact" matches, and so
  // does a custom form such as "IPM.Contact.Client".
  return ValueOr([&] { return vb::Like(GetMember(item, "MessageClass").ToString(), "IPM.Contact*"); }, false);
}

std::string TypeOf(const Variant& object) {
  // Nothing gives an empty name, so callers can compare the result with a type name without
  // testing for an object first.
  return object.HoldsObject() ? Target(object).TypeName() : std::string();
}

}  // namespace

std::string AssociationMessage(runtime::Translator& translator, const std::string& folderItem,
                               const std::string& ownerName, const std::string& chosenName) {
  return "You cannot add a link to this {" + translator.Translate(folderItem) +
         "} because an association is required between [{" + ownerName + "}] and [{" + chosenName +
         "}]. Please add an Association, which will then also add the link.";
}

std::string ItemDisplayName(const Variant& item) {
  for (const char* member : {"FullName", "CompanyName", "Subject"}) {
    // A member the item lacks is passed over like an empty one. The last read, after the loop, is
    // unguarded: a readable but empty Subject returns "", an unreadable one raises, and
    // ShowAssociationMessage relies on that raise to stay silent.
    std::string value = ValueOr([&] { return GetMember(item, member).ToString(); }, std::string());
    if (!value.empty()) return value;
  }
  return GetMember(item, "Subject").ToString();
}

CommandBarComboWrapper::CommandBarComboWrapper(const ComboChoiceNeighbours& neighbours)
    : n_(neighbours), tag_(Variant(ObjectPtr(Collection::Create()))) {
  modQVL::TraceScope trace(n_.tracer, "clsCommandBarComboBox", "Class_Initialize");
}

CommandBarComboWrapper::~CommandBarComboWrapper() = default;

void CommandBarComboWrapper::SetObject(const Variant& object) {
  control_ = object;
  // The former subscription is replaced before the type check: an object that is no combo box is
  // still kept in control_, but no Change is followed for it.
  change_ = Connection();
  auto combo = object.HoldsObject() ? std::dynamic_pointer_cast<office::CommandBarComboBox>(object.AsObject())
                                    : nullptr;
  if (!combo) return;
  // Weak references, because the wrapper holds the combo box and strong ones in its handler would
  // keep both alive. The wrapper must already be owned by a shared_ptr here; otherwise self stays
  // empty and the handler returns without acting.
  std::weak_ptr<Object> self = weak_from_this();
  std::weak_ptr<Object> own = combo;
  change_ = combo->Events().On("Change", [self, own](Args& a) {
    // Change goes out to every box of the same Tag in every window: each
    // wrapper answers for its own box only.
    auto wrapper = self.lock();
    auto box = own.lock();
    if (!wrapper || !box || a.empty() || !a[0].HoldsObject() || a[0].AsObject() != box) return;
    static_cast<CommandBarComboWrapper&>(*wrapper).OnChange(a[0]);
  });
}

Variant CommandBarComboWrapper::ParentItemClass() const {
  ObjectPtr owner = parent_.lock();
  return owner ? Variant(owner) : Variant::Nothing();
}

void CommandBarComboWrapper::KeepParent(const Variant& owner) {
  parent_ = owner.HoldsObject() ? std::weak_ptr<Object>(owner.AsObject()) : std::weak_ptr<Object>();
}

void CommandBarComboWrapper::SetParentItemClass(const Variant& owner) {
  // The reference is kept before joining, so a failed join still leaves the owner known to
  // OnChange.
  KeepParent(owner);
  if (!owner.HoldsObject()) return;
  Try([&] { runtime::JoinOwnerControls(owner, Variant(shared_from_this())); });
}

const MemberTable& CommandBarComboWrapper::Members() const {
  // Built once and shared by all wrappers, so the accessors take the wrapper as an argument and
  // capture nothing.
  static const MemberTable table = [] {
    MemberTable t;
    using W = CommandBarComboWrapper;
    t.Property<W>(
        "ItemID", [](W& w) { return Variant(w.itemId_); }, [](W& w, const Variant& v) { w.itemId_ = v.ToString(); });
    // Has no setter: a control comes in through SetObject, which moves the Change subscription
    // together with control_.
    t.ObjectProperty<W>("GetClassItem", [](W& w) { return w.control_; }, nullptr);
    t.ObjectProperty<W>(
        "ParentItemClass", [](W& w) { return w.ParentItemClass(); },
        [](W& w, const Variant& v) { w.SetParentItemClass(v); });
    t.ObjectProperty<W>("SetObject", nullptr, [](W& w, const Variant& v) { w.SetObject(v); });
    t.ObjectProperty<W>(
        "Tag", [](W& w) { return w.tag_; }, [](W& w, const Variant& v) { w.tag_ = v; });
    return t;
  }();
  return table;
}

bool CommandBarComboWrapper::HiddenValueOfChoice(const Variant& combo, const std::string& text,
                                                 std::string& entryId, std::string& storeId) const {
  // Two entries may show the same text (two contacts of one name): the
  // chosen position decides, never the text alone.
  const std::int32_t position =
      ValueOr([&] { return static_cast<std::int32_t>(GetMember(combo, "ListIndex").ToLong()); }, 0);
  const std::int32_t count = ValueOr([&] { return static_cast<std::int32_t>(GetMember(tag_, "Count").ToLong()); }, 0);
  // Positions count from 1. Position 0 means nothing is selected or ListIndex could not be read,
  // and a count of 0 rejects every position.
  if (position < 1 || position > count) return false;
  const std::string entry =
      ValueOr([&] { return CallMember(tag_, "Item", {Variant::Long(position)}).ToString(); }, std::string());
  const std::vector<std::string> parts = vb::Split(entry, ";");
  // For the text "Ann Lee" at position 2, the entry "Ann Lee;E2;S2" gives E2 and S2. If the text
  // at that position differs, the result is false and no other entry is tried.
  if (parts.size() < 3 || parts[0] != text) return false;
  entryId = parts[1];
  storeId = parts[2];
  return true;
}

void CommandBarComboWrapper::OnChange(const Variant& combo) {
  modQVL::TraceScope trace(n_.tracer, "clsCommandBarComboBox", "oCommandBarComboBox_Change");
  // The window-in-front test: a test that cannot be read ends the handler.
  if (Test([&] { return n_.sources.ExplorerCount() == 0; }) != Tri::False) return;
  const Variant owner = ParentItemClass();
  // A combo owned by an explorer window has no open item to act on.
  if (TypeOf(owner) == "Explorer") return;
  Variant item = Variant::Nothing();
  if (!Try([&] { item = runtime::RequireAddinObject<runtime::WrapperFace>(owner).ClassItem(); })) return;
  // Only the wrapper whose item is in the active item window goes on. Comparing with False also
  // stops the handler when either ID cannot be read.
  if (Test([&] {
        return n_.sources.SafeEntryID(item) != n_.sources.SafeEntryID(n_.sources.ActiveInspectorItem());
      }) != Tri::False) {
    return;
  }
  // A raise in any branch ends the choice here instead of reaching the event source; whatever was
  // written before it stays.
  Try([&] {
    // The Tag is lowered before comparing, so the literals below must be lower case: "QV Status"
    // arrives as "qv status".
    const std::string key = LowerAscii(GetMember(combo, "Tag").ToString());
    const std::string text = GetMember(combo, "Text").ToString();
    const std::string prefix = n_.sources.Prefix();
    if (key == "qv category") {
      // With the prefix "qv" the field written is "qvCategory".
      n_.sources.WriteTextProperty(item, prefix + "Category", text);
    } else if (key == "qv regarding") {
      n_.sources.WriteTextProperty(item, prefix + "Regarding", text);
    } else if (key == "qv status") {
      n_.sources.WriteTextProperty(item, prefix + "Status", text);
    } else if (key == "views") {
      // The list of linked items: on the form's first page, else on the
      // first page that holds it (a company's form lists them on its second
      // page, "Contacts").
      Variant pages = GetMember(GetMember(item, "GetInspector"), "ModifiedFormPages");
      const long count = GetMember(pages, "Count").ToLong();
      for (long i = 1; i <= count; ++i) {
        const Variant page = CallMember(pages, "Item", {Variant::Long(i)});
        // A page without the control yields Nothing instead of a raise, so the search moves on to
        // the next page.
        const Variant view = ValueOr(
            [&] { return CallMember(GetMember(page, "Controls"), "Item", {Variant("ovcQVItems")}); }, Variant::Nothing());
        if (!view.HoldsObject()) continue;
        LetMember(view, "View", Variant(text));
        break;
      }
    } else if (key == "qv appointment status") {
      Variant properties = GetMember(item, "UserProperties");
      Variant status = CallMember(properties, "Find", {Variant(prefix + "Status")});
      LetMember(status, "Value", Variant(text));
      Variant complete = CallMember(properties, "Find", {Variant(prefix + "Complete")});
      // Recomputed on each choice: picking the translated word for "Completed" sets the flag, and
      // picking another status clears it again. The list must therefore show the same translation.
      LetMember(complete, "Value", Variant(text == n_.translator.Translate("Completed")));
    } else if (key == "contacts" || key == "links" || key == "recipients" || key == "related") {
      ListChoice(key, item, owner, text);
    } else if (key == "recent") {
      RecentChoice(item, owner, text);
    }
  });
}

Variant CommandBarComboWrapper::AssociationClass(const std::string& chosenAlias, const Variant& owner) {
  if (chosenAlias.empty()) return Variant::Nothing();
  // Raises when the owner cannot give its alias. ListChoice lets that end the choice in OnChange,
  // while RecentChoice takes it as no association.
  const std::string ownerAlias = runtime::RequireAddinObject<runtime::WrapperFace>(owner).Alias();
  Variant pair = n_.folderClasses.FolderClassByAlias(chosenAlias, ownerAlias);
  if (!pair.HoldsObject() || inspectors::AssociationCount(pair) != 2) return Variant::Nothing();
  return pair;
}

void CommandBarComboWrapper::ShowAssociationMessage(const Variant& item, const Variant& chosen, const Variant& owner) {
  std::string ownerName;
  std::string chosenName;
  // Both names are read first; if either raises, no message is shown. A failure to read the alias
  // or folder item below merely leaves that word empty.
  if (!Try([&] {
        ownerName = ItemDisplayName(item);
        chosenName = ItemDisplayName(chosen);
      })) {
    return;
  }
  const std::string ownerAlias =
      ValueOr([&] { return runtime::RequireAddinObject<runtime::WrapperFace>(owner).Alias(); }, std::string());
  Variant ownerClass = n_.folderClasses.FolderClassByAlias(ownerAlias);
  const std::string folderItem =
      ValueOr([&] { return runtime::RequireAddinObject<runtime::FolderClassFace>(ownerClass).FolderItem(); }, std::string());
  runtime::ShowMessage(n_.boxes, AssociationMessage(n_.translator, folderItem, ownerName, chosenName),
                       kComboOk + kComboExclamation);
}

void CommandBarComboWrapper::ListChoice(const std::string& key, const Variant& item, const Variant& owner,
                                        const std::string& text) {
  const Variant combo = control_;
  // Cleared text or an empty list is no choice.
  if (text.empty() || GetMember(combo, "ListCount").ToLong() < 1) return;
  Variant chosen = Variant::Nothing();
  std::string address;
  std::string entryId;
  std::string storeId;
  // Without a resolved entry, chosen and address stay empty, the steps below are skipped and only
  // DoEvents runs.
  if (HiddenValueOfChoice(combo, text, entryId, storeId)) {
    chosen = n_.lookup.GetItemFromID(entryId, storeId);
    if (chosen.HoldsObject()) address = n_.addresses.GetSMTPAddress(chosen);
  }
  const std::string itemType = TypeOf(item);
  // This offer is independent of linking: an attendee accepted here stays added even if the link
  // is refused further down.
  if ((key == "contacts" || key == "related") && itemType == "AppointmentItem" && !address.empty()) {
    if (runtime::ShowMessage(n_.boxes, "Add Contact as a Recipient to this Appointment?", kComboYesNoQuestionNo) ==
        kComboYes) {
      n_.recipients.AddAttendee(item, address, true);
    }
  }
  if (key == "recipients" && !address.empty() && (itemType == "MailItem" || itemType == "PostItem")) {
    auto& wrapper = runtime::RequireAddinObject<runtime::WrapperFace>(owner);
    // The owner's event mode is swapped while the recipient is written. The kept value is put back
    // after the call, and also before an AutomationError travels on, so the owner does not remain
    // in the temporary mode.
    const std::string kept = wrapper.EventManager();
    wrapper.SetEventManager("No PropertyChange");
    try {
      n_.recipients.AddMailItemRecipient(item, address, true, text);
    } catch (const AutomationError&) {
      wrapper.SetEventManager(kept);
      throw;
    }
    wrapper.SetEventManager(kept);
  }
  if (chosen.HoldsObject() && IsContactClass(chosen)) {
    // Where an association class joins the two folders, no direct link is made. The message
    // appears unless the link already exists or the choice came from the "links" box, which
    // returns silently.
    if (AssociationClass(n_.sources.FolderAliasOfItem(chosen), owner).HoldsObject()) {
      if (key != "links" && !n_.linking.LinkExistsByID(item, chosen)) ShowAssociationMessage(item, chosen, owner);
      return;
    }
    if (!n_.linking.LinkExistsByID(item, chosen)) n_.linking.AddLink(item, chosen);
  }
  n_.sources.DoEvents(Variant(shared_from_this()));
}

void CommandBarComboWrapper::RecentChoice(const Variant& item, const Variant& owner, const std::string& text) {
  if (text.empty()) return;
  // Unlike ListChoice, the steps here are mostly guarded one by one, so a failed link does not
  // prevent the later ones.
  Variant chosen = ValueOr([&] { return n_.sources.RecentItem(text); }, Variant::Nothing());
  if (!chosen.HoldsObject()) return;
  const std::string chosenAlias = ValueOr([&] { return n_.sources.FolderAliasOfItem(chosen); }, std::string());
  if (ValueOr([&] { return AssociationClass(chosenAlias, owner).HoldsObject(); }, false)) {
    ShowAssociationMessage(item, chosen, owner);
    return;
  }
  // An existing link ends the choice, the attendee offer included; a check that fails counts as no
  // link.
  if (ValueOr([&] { return n_.linking.LinkExistsByID(item, chosen); }, false)) return;
  Try([&] { n_.linking.AddLink(item, chosen); });
  Try([&] { n_.linking.AddPrimaryLinks(owner, chosen); });
  const std::string ownerAlias =
      ValueOr([&] { return runtime::RequireAddinObject<runtime::WrapperFace>(owner).Alias(); }, std::string());
  if (IsContactClass(item)) {
    const std::string folderAlias =
        ValueOr([&] { return n_.sources.AliasByFolder(GetMember(chosen, "Parent")); }, std::string());
    // The alias now comes from the folder holding the chosen item, not from the item as in the
    // check above. The reverse link and the association item are made only when this second lookup
    // finds a pair that the first did not.
    if (!folderAlias.empty() && ValueOr([&] { return AssociationClass(folderAlias, owner).HoldsObject(); }, false)) {
      Try([&] { n_.sources.UpdateQvLinks(item); });
      Try([&] { n_.linking.AddLink(chosen, item); });
      Try([&] { n_.sources.UpdateQvLinks(chosen); });
      Try([&] { n_.sources.CreateAssociationItem(item, chosen); });
    }
  }
  if (ownerAlias == "Appointments") {
    const std::string address = ValueOr([&] { return n_.addresses.GetSMTPAddress(chosen); }, std::string());
    if (address.empty()) return;
    if (runtime::ShowMessage(n_.boxes, "Add Recent Item as a Recipient to this Appointment?",
                             kComboYesNoQuestionNo) != kComboYes) {
      return;
    }
    // Looked up after the user has said Yes: if the item's window lacks this control or its bars
    // cannot be read, nobody is added.
    const bool attendees = ValueOr(
        [&] {
          Variant bars = GetMember(GetMember(item, "GetInspector"), "CommandBars");
          return CallMember(bars, "FindControl", {Variant(), Variant::Long(kOpenAttendeesControl)}).HoldsObject();
        },
        false);
    if (!attendees) return;
    Try([&] { n_.recipients.AddAttendee(item, address, true); });
    Try([&] { n_.sources.DoEvents(Variant(true)); });
  }
}

}  // namespace qv::modCommandBar
