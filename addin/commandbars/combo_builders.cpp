/*
 * Builds and fills the combo boxes shared by the window's bars and pages. Filling goes through
 * direct calls when a box casts to the client's own class and by member name otherwise.
 * AddComboBox makes and wraps a box, FillViewsCombo and LoadCommandBarPickList replace a box's
 * entries, and SetupDropDownCombo finds a box by tag and shows the item's value.
 * LoadCommandBarPickList shares one recordset with the session: it reads a list's rows from there,
 * and on a miss loads the list and appends what the box then holds.
 */
#include "addin/commandbars/combo_builders.h"

#include "addin/runtime/trace_execution.h"
#include "platform/ado/recordset.h"
#include "platform/automation/add_to_collection.h"
#include "platform/automation/collection.h"
#include "platform/automation/error.h"
#include "platform/automation/object_cast.h"
#include "platform/automation/try.h"
#include "platform/automation/vbruntime.h"
#include "platform/office/combobox.h"
#include "platform/office/controls.h"

namespace qv::modCommandBar {

namespace {

constexpr std::int32_t kBuilderComboBox = 4;
constexpr std::int32_t kDefaultComboWidth = 180;
constexpr std::int32_t kMessageClassTag = 0x001A001E;
constexpr const char* kNamedView = "IPM.Microsoft.FolderDesign.NamedView";
// Column order of the cache recordset, used alike for finding and appending rows: list name, then
// one value of that list.
constexpr std::size_t kCacheListField = 0;
constexpr std::size_t kCacheValueField = 1;

// The list of a Views box as FillViewsCombo works it: a bar's own combo box
// in C++ (a window fills its box at the build and at each change of page),
// anything else (a form's combo box) by name. Each step raises as the
// member does.
class ViewsList {
 public:
  // The combo must hold an object, which FillViewsCombo tests first, and must outlive this helper,
  // which keeps just a reference to it.
  explicit ViewsList(const Variant& combo)
      : combo_(combo), own_(ObjectCast<office::CommandBarComboBox>(combo.AsObject().get())) {}

  void Clear() { own_ ? own_->Clear() : static_cast<void>(CallMember(combo_, "Clear")); }
  void Add(const std::string& name) {
    own_ ? own_->AddItem(name) : static_cast<void>(CallMember(combo_, "AddItem", {Variant(name)}));
  }
  long Count() const { return own_ ? own_->ListCount() : GetMember(combo_, "ListCount").ToLong(); }
  long Index() const { return own_ ? own_->ListIndex() : GetMember(combo_, "ListIndex").ToLong(); }
  void SetIndex(long index) {
    own_ ? own_->SetListIndex(static_cast<std::int32_t>(index))
         : LetMember(combo_, "ListIndex", Variant::Long(static_cast<std::int32_t>(index)));
  }
  Variant Entry(long index) const {
    return own_ ? Variant(own_->List(static_cast<std::int32_t>(index)))
                : CallMember(combo_, "List", {Variant::Long(static_cast<std::int32_t>(index))});
  }

 private:
  const Variant& combo_;
  office::CommandBarComboBox* own_;
};

}  // namespace

Variant ComboBuilders::AddComboBox(const Variant& bar, const Variant& owner, const Variant& controls,
                                   std::int32_t width, const std::string& tag) {
  modQVL::TraceScope trace(n_.tracer, "modQVL", "AddComboBox");
  Variant control = Variant::Nothing();
  // The client's own bar and box are worked in C++, anything else by name;
  // each step raises as the member does.
  Try([&] {
    office::CommandBar* const ownBar = office::OwnBar(bar);
    control = ownBar ? Variant(ObjectPtr(ownBar->Add(kBuilderComboBox)))
                     : CallMember(GetMember(bar, "Controls"), "Add", {Variant::Long(kBuilderComboBox)});
  });
  auto* const own = control.HoldsObject() ? ObjectCast<office::CommandBarComboBox>(control.AsObject().get()) : nullptr;
  const std::int32_t shownWidth = width == 0 ? kDefaultComboWidth : width;
  Try([&] { own ? own->SetWidth(shownWidth) : LetMember(control, "Width", Variant::Long(shownWidth)); });
  Try([&] { own ? own->SetTag(tag) : LetMember(control, "Tag", Variant(tag)); });
  // Reached even when the control could not be made, since earlier failures are passed over:
  // controls can then still gain a wrapper.
  auto wrapper = NewComboWrapper();
  Try([&] { wrapper->SetObject(control); });
  Try([&] { wrapper->SetParentItemClass(owner); });
  Try([&] { wrapper->SetItemID(runtime::RequireAddinObject<runtime::WrapperFace>(owner).ItemID()); });
  Try([&] { AddToCollection(controls, Variant(ObjectPtr(wrapper))); });
  return control;
}

void ComboBuilders::FillViewsCombo(const Variant& combo, Variant& folder, std::string& view,
                                   const Variant& viewControl) {
  modQVL::TraceScope trace(n_.tracer, "modQVL", "FillViewsCombo");
  if (!combo.HoldsObject() || !folder.HoldsObject()) return;
  Try([&] {
    if (view.empty()) view = "Quorvel";
    ViewsList list(combo);
    list.Clear();
    folder = n_.views.FolderToRead(folder);
    if (vb::Like(GetMember(folder, "DefaultMessageClass").ToString(), "IPM.Contact*") && !n_.views.ResetViews()) {
      Variant current = ValueOr([&] { return GetMember(folder, "CurrentView"); }, Variant::Nothing());
      // A contacts folder without a current view leaves view empty: nothing is selected below and
      // the view control gets an empty name.
      view = current.HoldsObject() ? GetMember(current, "Name").ToString() : std::string();
    }
    // A form's combo box counts its entries from 0, a bar's from 1.
    const bool formCombo = Target(combo).TypeName() == "ComboBox";
    std::optional<std::vector<std::string>> names = n_.views.NamedViews(folder);
    // Only an absent answer leads to reading the hidden items; an empty list of names is an answer
    // and leaves the box empty.
    if (!names) {
      names.emplace();
      Variant hidden = n_.views.HiddenItems(folder);
      const long count = GetMember(hidden, "Count").ToLong();
      for (long i = 1; i <= count; ++i) {
        Variant item = CallMember(hidden, "Item", {Variant::Long(i)});
        if (CallMember(item, "Fields", {Variant::Long(kMessageClassTag)}).ToString() != kNamedView) continue;
        names->push_back(GetMember(item, "Subject").ToString());
      }
    }
    for (const std::string& name : *names) {
      list.Add(name);
      if (!view.empty() && LowerAscii(view) == LowerAscii(name)) {
        // The entry just added is the last, so the count gives its position: for the third name a
        // bar's box gets index 3, a form's index 2. A later name equal but for case would take the
        // selection over.
        const long listCount = list.Count();
        list.SetIndex(formCombo ? listCount - 1 : listCount);
      }
    }
    const long listed = list.Count();
    if (listed > 0 && viewControl.HoldsObject() && !view.empty()) {
      if (list.Index() == 0) {
        list.SetIndex(1);
        LetMember(viewControl, "View", list.Entry(1));
      } else {
        LetMember(viewControl, "View", Variant(view));
      }
    } else if (viewControl.HoldsObject()) {
      // Without a view control (a bar's combo) this step raised, the last
      // of the block: skipped, nothing after it changes.
      LetMember(viewControl, "View", Variant(std::string()));
    }
  });
}

Variant ComboBuilders::GetObjectByTypeName(const Variant& itemWrapper, const std::string& typeName) {
  const std::string wanted = vb::UCase(typeName);
  Variant found = Variant::Nothing();
  // The return inside the lambda ends only the search. An error while enumerating ends it too and
  // leaves Nothing.
  Try([&] {
    for (const Variant& member : Target(GetMember(itemWrapper, "Controls")).Enumerate()) {
      if (member.HoldsObject() && vb::UCase(Target(member).TypeName()) == wanted) {
        found = member;
        return;
      }
    }
  });
  return found;
}

void ComboBuilders::SetupDropDownCombo(const Variant& itemWrapper, Variant& combo, const std::string& field,
                                       const std::string& tag) {
  modQVL::TraceScope trace(n_.tracer, "modQVL", "SetupDropDownCombo");
  Variant item = ValueOr(
      [&] { return runtime::RequireAddinObject<runtime::WrapperFace>(itemWrapper).ClassItem(); }, Variant::Nothing());
  if (!Holds([&] { return n_.choices.sources.HasUserProperty(item, field); })) return;
  // Past this point combo is always overwritten, with Nothing if the bar or the tagged control
  // cannot be found.
  Variant found = Variant::Nothing();
  Try([&] {
    Variant bars = GetMember(GetMember(item, "GetInspector"), "CommandBars");
    Variant bar = CallMember(bars, "Item", {Variant("Quorvel Activity")});
    found = CallMember(bar, "FindControl", {Variant(), Variant(), Variant(tag)});
  });
  combo = found;
  if (!combo.HoldsObject()) return;
  Try([&] {
    const std::string value = n_.choices.sources.FieldText(item, field);
    // An empty field leaves the box's present text alone.
    if (!value.empty()) LetMember(combo, "Text", Variant(value));
  });
}

void ComboBuilders::LoadCommandBarPickList(const Variant& comboIn, const std::string& pickList) {
  modQVL::TraceScope trace(n_.tracer, "modQVL", "LoadCommandBarPickList");
  if (!comboIn.HoldsObject()) return;
  Variant combo = comboIn;
  Try([&] {
    // Holding the shared pointer keeps the recordset alive until the block ends, even if the
    // loaded parameters change theirs meanwhile.
    const std::shared_ptr<ado::Recordset> cache = n_.loaded.PickListCacheInUse ? n_.loaded.PickListCache : nullptr;
    bool fromCache = false;
    bool anyValue = false;
    if (cache) {
      // The list's rows found by comparing each row's name: a name is never
      // made into filter text, so any character in it is only a character.
      if (cache->RecordCount() > 0) cache->MoveFirst();
      while (!cache->Eof() && cache->Value(kCacheListField).ToString() != pickList) cache->MoveNext();
      if (!cache->Eof()) {
        // The client's own combo box is filled in C++, some twenty entries a
        // window; anything else by name. Either raises at the same step.
        auto* own = ObjectCast<office::CommandBarComboBox>(combo.AsObject().get());
        own ? own->Clear() : static_cast<void>(CallMember(combo, "Clear"));
        // Set once the list has rows, even if their values prove blank, so that its rows are not
        // appended a second time below.
        fromCache = true;
        // Reading stops at the first row of another list, so a list's rows must lie together;
        // appending them in one run below keeps them so.
        for (; !cache->Eof() && cache->Value(kCacheListField).ToString() == pickList; cache->MoveNext()) {
          std::string value = cache->Value(kCacheValueField).ToString();
          if (value.empty()) continue;
          own ? own->AddItem(std::move(value)) : static_cast<void>(CallMember(combo, "AddItem", {Variant(value)}));
          anyValue = true;
        }
      }
    }
    const std::string lower = LowerAscii(pickList);
    // With the cache on, a list is loaded when no value came from it. With it off, "Regarding" is
    // loaded but "Status" is not, and the box then keeps the entries it had.
    const bool load = cache ? !anyValue : (lower == "category" || lower == "regarding");
    if (!load) return;
    if (lower == "none") {
      CallMember(combo, "Clear");
    } else {
      n_.pickLists.LoadPickListFromItem(combo, pickList);
    }
    if (!cache || fromCache) return;
    // The loaded entries are read back from the box, numbered from 1. Three entries make three
    // rows under the list's name; an empty list makes none and is therefore loaded again next
    // time.
    const long count = GetMember(combo, "ListCount").ToLong();
    for (long i = 1; i <= count; ++i) {
      const Variant entry = CallMember(combo, "List", {Variant::Long(i)});
      cache->AddNew();
      cache->SetValue(kCacheListField, Variant(pickList));
      cache->SetValue(kCacheValueField, entry);
      cache->Update();
    }
  });
}

}  // namespace qv::modCommandBar
