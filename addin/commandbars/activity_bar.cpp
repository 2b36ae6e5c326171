/*
 * Fills an item window's activity bar with combo boxes and link buttons, reading what to show from
 * the folder class and the sources. SetupRegardingCommandBar creates the bar and walks the
 * folder's entry list: the status box is made by StatusBox, while the regarding and category boxes
 * are requested from the control builder and made in PickListBox through BuildKeyed. Small helpers
 * set a box's members directly when it is the client's own class and by name otherwise. Set-up
 * steps run in separate Try blocks, so a failing one leaves the rest of the bar to be built.
 */
#include "addin/commandbars/activity_bar.h"

#include "addin/runtime/addin_objects.h"
#include "addin/runtime/folder_class_face.h"
#include "addin/runtime/trace_execution.h"
#include "platform/automation/add_to_collection.h"
#include "platform/automation/collection.h"
#include "platform/automation/error.h"
#include "platform/automation/object_cast.h"
#include "platform/automation/try.h"
#include "platform/automation/vbruntime.h"
#include "platform/office/combobox.h"
#include "platform/office/controls.h"
#include "platform/office/probes.h"

namespace qv::modCommandBar {

namespace {

constexpr std::int32_t kActivityTop = 1;
constexpr std::int32_t kActivityLabel = 1;
constexpr std::int32_t kActivityIconAndCaption = 3;
constexpr std::int32_t kYesNo = 6;
constexpr std::int32_t kText = 1;

// The caption is taken by value so the accelerator marks can be erased from the copy. "&Regarding"
// and "regarding" both give "REGARDING", the form BuildKeyed compares with.
std::string ActivityKey(std::string caption) {
  std::erase(caption, '&');
  return vb::UCase(caption);
}

Variant ActivityWrapperOf(const Variant& owner) {
  // An owner that is not a wrapper, or does not answer ParentItemClass, stands for itself. One
  // that does answer but fails to deliver gives Nothing, not the owner.
  auto* face = runtime::AsAddinObject<runtime::WrapperFace>(owner);
  if (face && face->Answers(runtime::WrapperMember::ParentItemClass)) {
    return ValueOr([&] { return face->ParentItemClass(); }, Variant::Nothing());
  }
  return owner;
}

Variant ActivityItemOf(const Variant& wrapper) {
  return ValueOr([&] { return runtime::RequireAddinObject<runtime::WrapperFace>(wrapper).ClassItem(); },
                 Variant::Nothing());
}

// A new combo box at the end of the bar: on the client's own bar in C++,
// on anything else by name. Nothing when it cannot be made.
Variant ActivityNewBox(const Variant& bar) {
  Variant box = Variant::Nothing();
  Try([&] {
    if (office::CommandBar* own = office::OwnBar(bar)) {
      box = Variant(ObjectPtr(own->Add(kControlComboBox)));
      return;
    }
    box = CallMember(GetMember(bar, "Controls"), "Add", {Variant::Long(kControlComboBox)});
  });
  return box;
}

// The client's own combo box behind a control, whose members the bar sets
// in C++ (a dozen a box); null for anything else, which is set by name.
office::CommandBarComboBox* ActivityOwnBox(const Variant& box) {
  return box.HoldsObject() ? ObjectCast<office::CommandBarComboBox>(box.AsObject().get()) : nullptr;
}

// One step of a box's set-up, the member named as the bar names it:
// "Caption", "Tag" or "Text" here, "Style", "Width" or "DropDownWidth" for
// a number, "Visible", "Enabled" or "BeginGroup" for a flag. A step that
// fails is passed over, as each was on its own.
void ActivityLetText(office::CommandBarComboBox* own, const Variant& box, std::string_view name, std::string value) {
  Try([&] {
    if (!own) {
      LetMember(box, name, Variant(value));
    } else if (name == "Caption") {
      own->SetCaption(std::move(value));
    } else if (name == "Tag") {
      own->SetTag(std::move(value));
    } else {
      // Reached for names other than Caption and Tag, so a further text member needs its own
      // branch above; without one it would overwrite Text on the client's box.
      own->SetText(std::move(value));
    }
  });
}

void ActivityLetNumber(office::CommandBarComboBox* own, const Variant& box, std::string_view name,
                       std::int32_t value) {
  Try([&] {
    if (!own) {
      LetMember(box, name, Variant::Long(value));
    } else if (name == "Style") {
      own->SetStyle(value);
    } else if (name == "Width") {
      own->SetWidth(value);
    } else {
      own->SetDropDownWidth(value);
    }
  });
}

void ActivityLetFlag(office::CommandBarComboBox* own, const Variant& box, std::string_view name, bool value) {
  Try([&] {
    if (!own) {
      LetMember(box, name, Variant(value));
    } else if (name == "Visible") {
      own->SetVisible(value);
    } else if (name == "Enabled") {
      own->SetEnabled(value);
    } else {
      own->SetBeginGroup(value);
    }
  });
}

void ActivityAddEntry(office::CommandBarComboBox* own, const Variant& box, std::string text) {
  Try([&] { own ? own->AddItem(std::move(text)) : static_cast<void>(CallMember(box, "AddItem", {Variant(text)})); });
}

}  // namespace

// Looks for a box with the tag on the bar first and builds one only when there is none. A box
// found this way keeps its entries and is just shown and wrapped. A new one is set up, loaded from
// a pick list chosen in steps, and deleted again if it offers no choice.
Variant ActivityBar::PickListBox(const Variant& owner, const Variant& controls, const ControlRequest& request,
                                 bool regarding) {
  const std::string tag = regarding ? "QV Regarding" : "QV Category";
  Variant box = office::ProbeTag(request.bar, tag);
  if (!box.HoldsObject()) {
    box = ActivityNewBox(request.bar);
    if (!box.HoldsObject()) return box;
    office::CommandBarComboBox* const own = ActivityOwnBox(box);
    const std::string kind = regarding ? "Regarding" : "Category";
    // The outer Try covers LoadedValue, which runs before ActivityLetText enters its own. The
    // default caption is "Regarding:" or "Category:".
    Try([&] { ActivityLetText(own, box, "Caption", sources_.LoadedValue(kind + " Caption", kind + ":")); });
    ActivityLetText(own, box, "Tag", tag);
    // The blank entry counts in the tests below. With the pick-list cache off, a list named
    // "Projects" is not loaded, so the box keeps this one entry, entries() gives 1 and a regarding
    // box is removed.
    ActivityAddEntry(own, box, std::string());
    ActivityLetNumber(own, box, "Style", kActivityLabel);
    ActivityLetNumber(own, box, "Width", 200);
    ActivityLetNumber(own, box, "DropDownWidth", 200);
    ActivityLetFlag(own, box, "Visible", true);
    ActivityLetFlag(own, box, "Enabled", true);
    if (request.beginGroup) ActivityLetFlag(own, box, "BeginGroup", true);
    // The folder's own list, else the plain one.
    const std::string plain = sources_.LoadedValue(kind + " PickList", kind);
    std::string name;
    const Variant wrapper = ActivityWrapperOf(owner);
    // For a category box in a folder with alias "Clients" this asks for "Category PickList for
    // {Clients}", with the plain name as default. If the wrapper or its alias cannot be had, name
    // stays empty and the line after the block falls back to the plain list.
    Try([&] {
      const std::string alias = runtime::RequireAddinObject<runtime::WrapperFace>(wrapper).Alias();
      name = sources_.Parameter(kind + " PickList for {" + alias + "}", plain, true);
    });
    if (name.empty()) name = plain;
    if (regarding) {
      // Each early return keeps the list chosen above. Past them the item's type decides: Type
      // "Call" looks for a pick list "Call Regarding", and if there is none the plain list is
      // used, not the folder's.
      Try([&] {
        const Variant item = ActivityItemOf(wrapper);
        if (!vb::Like(GetMember(item, "MessageClass").ToString(), "IPM.Activity*")) return;
        if (sources_.SafeEntryID(item).empty()) return;
        if (vb::UCase(sources_.Parameter("Load Regarding PickLists according to Type", "False", false)) != "TRUE") {
          return;
        }
        const std::string typed = GetMember(item, "Type").ToString() + " Regarding";
        name = sources_.PickListExists(typed) ? typed : plain;
      });
    }
    builder_.Combos().LoadCommandBarPickList(box, name);
    auto entries = [&] {
      return ValueOr([&] { return own ? static_cast<long>(own->ListCount()) : GetMember(box, "ListCount").ToLong(); },
                     0L);
    };
    // Only a category box gets a second try with the plain list; a regarding box with one entry or
    // none goes straight to removal.
    if (!regarding && entries() <= 1) builder_.Combos().LoadCommandBarPickList(box, plain);
    if (entries() <= 1) {
      // A box of one entry or none offers no choice.
      Try([&] { CallMember(box, "Delete"); });
      return Variant::Nothing();
    }
  }
  ActivityLetFlag(ActivityOwnBox(box), box, "Visible", true);
  builder_.WrapControl(owner, controls, box, kControlComboBox, Variant());
  return box;
}

// True means the request was one of the two keys, not that a box exists: control is then Nothing
// if the box could not be made or was removed. For other captions control is left untouched.
bool ActivityBar::BuildKeyed(const Variant& owner, const Variant& controls, const ControlRequest& request,
                             Variant& control) {
  const std::string key = ActivityKey(request.caption);
  if (key != "REGARDING" && key != "CATEGORY") return false;
  control = PickListBox(owner, controls, request, key == "REGARDING");
  return true;
}

// Makes one of two boxes by the folder alias. "Appointments", matched in exactly this case, gets
// five fixed translated states; other aliases, the empty one included, get a pick list and the
// item's stored status.
Variant ActivityBar::StatusBox(const Variant& bar, const Variant& wrapper, const std::string& alias,
                               const Variant& comboBoxes) {
  auto translate = [&](const std::string& text) { return builder_.Translator().Translate(text); };
  const Variant item = ActivityItemOf(wrapper);
  const std::string prefix = ValueOr([&] { return sources_.Prefix(); }, std::string("qv"));
  const Variant box = ActivityNewBox(bar);
  if (!box.HoldsObject()) return box;
  office::CommandBarComboBox* const own = ActivityOwnBox(box);
  Try([&] { ActivityLetText(own, box, "Caption", sources_.LoadedValue("Status Caption", "Status:&-")); });
  if (alias != "Appointments") {
    ActivityLetText(own, box, "Tag", "QV Status");
    ActivityAddEntry(own, box, std::string());
    ActivityLetNumber(own, box, "Style", kActivityLabel);
    ActivityLetNumber(own, box, "Width", 170);
    ActivityLetNumber(own, box, "DropDownWidth", 170);
    ActivityLetFlag(own, box, "BeginGroup", true);
    const std::string plain = sources_.LoadedValue("Status PickList", "Status");
    std::string name = ValueOr([&] { return sources_.Parameter("Status PickList for {" + alias + "}", plain, true); },
                               std::string());
    if (name.empty()) name = plain;
    builder_.Combos().LoadCommandBarPickList(box, name);
    Try([&] { ActivityLetText(own, box, "Text", sources_.FieldText(item, prefix + "Status")); });
  } else {
    ActivityLetText(own, box, "Tag", "QV Appointment Status");
    for (const char* state : {"Not Started", "In Progress", "Completed", "Waiting on someone else", "Deferred"}) {
      Try([&] { ActivityAddEntry(own, box, translate(state)); });
    }
    ActivityLetNumber(own, box, "Style", kActivityLabel);
    const bool complete = ValueOr([&] { return sources_.FieldFlag(item, prefix + "Complete"); }, false);
    Try([&] { sources_.EnsureUserProperty(item, prefix + "Complete", kYesNo); });
    Try([&] { sources_.EnsureUserProperty(item, prefix + "Status", kText); });
    Try([&] {
      const std::string status = sources_.FieldText(item, prefix + "Status");
      std::string text = status;
      // The flag outranks the text: with Complete set and Status "Deferred" the box shows
      // "Completed". Without the flag, an item with no entry ID shows "Not Started" even if a
      // status is present, and one with an ID shows its status unless that is empty.
      if (complete) {
        text = translate("Completed");
      } else if (sources_.SafeEntryID(item).empty() || status.empty()) {
        text = translate("Not Started");
      }
      ActivityLetText(own, box, "Text", text);
    });
  }
  // Only a box that reports itself visible is wrapped and added to comboBoxes; a failed read
  // counts as hidden. The box is returned either way.
  if (ValueOr([&] { return own ? own->Visible() : GetMember(box, "Visible").ToBool(); }, false)) {
    auto wrapperOfBox = builder_.Combos().NewComboWrapper();
    wrapperOfBox->SetObject(box);
    wrapperOfBox->SetParentItemClass(wrapper);
    Try([&] { AddToCollection(comboBoxes, Variant(ObjectPtr(wrapperOfBox))); });
  }
  return box;
}

Variant ActivityBar::SetupRegardingCommandBar(const Variant& owner, const Variant& bars, const Variant& folderClass,
                                              const Variant& comboBoxes, const Variant& buttons) {
  modQVL::TraceScope trace(builder_.Tracer(), "clsCommandBar", "SetupRegardingCommandBar");
  auto translate = [&](const std::string& text) { return builder_.Translator().Translate(text); };
  const Variant wrapper = ActivityWrapperOf(owner);
  const Variant item = ActivityItemOf(wrapper);
  // The last two arguments of CommandBars.Add are MenuBar and Temporary: the bar does not replace
  // the menu bar and goes away when the host application closes.
  Variant bar = ValueOr(
      [&] {
        return CallMember(bars, "Add",
                          {Variant("Quorvel Activity"), Variant::Long(kActivityTop), Variant(false), Variant(true)});
      },
      Variant::Nothing());
  // Set only when the window's own bars did not yield the bar and the search form's did; that bar
  // alone is made visible here at the end.
  bool onSearchWindow = false;
  if (!bar.HoldsObject()) {
    bar = ValueOr(
        [&] {
          const Variant search = runtime::RequireAddinObject<runtime::WrapperFace>(wrapper).SearchForm();
          return CallMember(GetMember(search, "CommandBars"), "Add",
                            {Variant("Quorvel Activity"), Variant::Long(kActivityTop), Variant(false), Variant(true)});
        },
        Variant::Nothing());
    onSearchWindow = bar.HoldsObject();
  }
  auto* settings = runtime::AsAddinObject<runtime::FolderClassFace>(folderClass);
  runtime::FolderTextList entries = {"status", "Regarding", "Category"};
  std::string alias;
  if (settings) {
    auto& list = settings->RegardingToolBarItems;
    // An empty list or a single blank entry becomes the default first, so that list[0] exists for
    // the test that follows. {"Status", "Result"} then passes, while {"Result", "Status"} is
    // replaced because status must come first.
    if (list.empty() || (list.size() == 1 && list[0].empty())) list = entries;
    // The class is the session's: the default list holds for every later
    // window of the folder.
    if (LowerAscii(list[0]) != "status") list = entries;
    entries = list;
    alias = ValueOr([&] { return settings->FolderAlias(); }, std::string());
  }
  const std::string prefix = ValueOr([&] { return sources_.Prefix(); }, std::string("qv"));
  for (const std::string& raw : entries) {
    const std::string entry = LowerAscii(raw);
    if (entry == "status") {
      StatusBox(bar, wrapper, alias, comboBoxes);
    } else if (entry == "result") {
      ControlRequest result;
      result.bar = bar;
      result.caption = translate("Result");
      result.tag = "QV Result";
      result.beginGroup = true;
      result.type = kControlComboBox;
      result.style = kActivityLabel;
      result.width = 200;
      result.dropDownWidth = 200;
      const Variant box = builder_.AddCommandBarControl(owner, comboBoxes, result);
      Try([&] { sources_.LoadUnsortedPickList(box, "&Result"); });
    } else if (entry == "regarding" || entry == "category") {
      // The untranslated caption is the key BuildKeyed recognises, so translating it as for the
      // result box could lose the match. PickListBox then chooses tag, width and list itself.
      ControlRequest keyed;
      keyed.bar = bar;
      keyed.caption = entry == "regarding" ? "Regarding" : "Category";
      keyed.type = 0;
      const Variant box = builder_.AddCommandBarControl(owner, comboBoxes, keyed);
      if (box.HoldsObject()) {
        Variant shown = Variant::Nothing();
        // With prefix "qv" this shows field "qvRegarding" in the control tagged "QV Regarding".
        // The tag must equal the one PickListBox gave the box; shown only takes the by-reference
        // result.
        builder_.Combos().SetupDropDownCombo(wrapper, shown, prefix + (entry == "regarding" ? "Regarding" : "Category"),
                                             entry == "regarding" ? "QV Regarding" : "QV Category");
      }
    }
  }
  for (auto [tag, face, tip] : {std::tuple{"Linked Journal", 1994, "Create linked Journal"},
                                std::tuple{"Linked Task", 1997, "Create linked Task"},
                                std::tuple{"Linked Appointment", 1992, "Create linked Appointment"}}) {
    ControlRequest button;
    button.bar = bar;
    button.tag = tag;
    button.style = kActivityIconAndCaption;
    button.faceId = face;
    button.beginGroup = true;
    button.toolTip = tip;
    builder_.AddCommandBarControl(owner, buttons, button);
  }
  const std::string messageClass = ValueOr([&] { return GetMember(item, "MessageClass").ToString(); }, std::string());
  if (vb::Like(messageClass, "IPM.Appointment*")) {
    // StatusBox ensures the same two properties by the folder alias; this goes by the message
    // class, so an appointment in a folder of another alias gets them too.
    Try([&] { sources_.EnsureUserProperty(item, prefix + "Complete", kYesNo); });
    Try([&] { sources_.EnsureUserProperty(item, prefix + "Status", kText); });
  }
  if (vb::Like(messageClass, "IPM.Appointment*") || vb::Like(messageClass, "IPM.Task*")) {
    Try([&] { sources_.EnsureUserProperty(item, prefix + "Journal", kYesNo); });
  }
  if (onSearchWindow) Try([&] { LetMember(bar, "Visible", Variant(true)); });
  return bar;
}

}  // namespace qv::modCommandBar
