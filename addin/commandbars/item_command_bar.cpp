/*
 * Puts the add-in's controls on an item window's command bars and finds them again later by Tag.
 * An owner first gives its item wrapper through SetParentItemClass, then SetObject removes an
 * earlier build, starts fresh wrapper collections and runs Build. Build reads the wrapper's alias,
 * picks the folder class by it, and lets that class decide which buttons and secondary bars
 * appear. New controls go through Add, which chooses the collection that FindControls later walks.
 * Most client calls are guarded one by one, so a window that lacks a bar or refuses a call still
 * gets the remaining controls.
 */
#include "addin/commandbars/item_command_bar.h"

#include <optional>

#include "addin/runtime/addin_objects.h"

#include "addin/controls/form_control_lookup.h"
#include "addin/inspectors/item_window_bars.h"
#include "addin/runtime/folder_class_face.h"
#include "addin/runtime/trace_execution.h"
#include "platform/automation/collection.h"
#include "platform/automation/error.h"
#include "platform/automation/object_cast.h"
#include "platform/automation/try.h"
#include "platform/automation/vbruntime.h"
#include "platform/office/commandbar.h"
#include "platform/office/control.h"
#include "platform/office/probes.h"

namespace qv::modCommandBar {

namespace {

constexpr std::int32_t kIconOnly = 1;
constexpr std::int32_t kCaptionOnly = 2;
constexpr std::int32_t kIconAndCaption = 3;
constexpr std::int32_t kBarTop = 1;
constexpr std::int32_t kReviseContents = 3273;
// Upper bound for the loop in Build that deletes old Print buttons. A failed Delete is passed over
// there, so without a bound the same button could be found again without end.
constexpr int kPrintSearches = 20;

// Fills only the fields that the buttons here share. The type stays kControlButton and before
// stays 0, which appends, so callers change the returned request when they need a popup, a tool
// tip, a face file or another place.
ControlRequest Button(const Variant& bar, const std::string& caption, const std::string& tag, std::int32_t style,
                      std::int32_t faceId, bool group) {
  ControlRequest r;
  r.bar = bar;
  r.caption = caption;
  r.tag = tag;
  r.style = style;
  r.faceId = faceId;
  r.beginGroup = group;
  return r;
}

// The product's bars are looked for whether or not the window has them.
Variant BarNamed(const Variant& bars, const std::string& name) { return office::ProbeBar(bars, name); }

// Goes from the "Menu Bar" to the named entry and then to the popup bar behind it. A failure at
// any of these steps gives Nothing, which the caller passes on as the request's bar.
Variant MenuOf(const Variant& bars, const std::string& menu) {
  return ValueOr(
      [&] {
        Variant entry = office::ProbeControl(GetMember(BarNamed(bars, "Menu Bar"), "Controls"), menu);
        return GetMember(entry, "CommandBar");
      },
      Variant::Nothing());
}

// The client's own bar counted in C++ (four bars at each build), anything
// else by name; 0 when it cannot be counted.
std::int32_t ControlCount(const Variant& bar) {
  // The fallback of 0 also matters to Build, which shows a bar only when its count is above 0: a
  // bar that cannot be counted is left as it is.
  return ValueOr(
      [&] {
        if (auto* own = bar.HoldsObject() ? ObjectCast<office::CommandBar>(bar.AsObject().get()) : nullptr) {
          return own->Count();
        }
        return static_cast<std::int32_t>(GetMember(GetMember(bar, "Controls"), "Count").ToLong());
      },
      0);
}

}  // namespace

ItemCommandBar::ItemCommandBar(const ItemCommandBarNeighbours& neighbours)
    : n_(neighbours),
      buttons_(Variant(ObjectPtr(Collection::Create()))),
      comboBoxes_(Variant(ObjectPtr(Collection::Create()))) {}

ItemCommandBar::~ItemCommandBar() = default;

// Instances have to be owned by a shared_ptr, because Owner() calls shared_from_this. An
// ItemCommandBar made on the stack would throw std::bad_weak_ptr at its first Add.
std::shared_ptr<ItemCommandBar> NewItemCommandBar(const ItemCommandBarNeighbours& neighbours) {
  return std::make_shared<ItemCommandBar>(neighbours);
}

// Locks the weak reference for each call, so the answer becomes Nothing once the item wrapper has
// been released. A strong reference here would form a cycle with the wrapper and keep both alive.
Variant ItemCommandBar::ParentItemClass() const {
  ObjectPtr owner = parent_.lock();
  return owner ? Variant(owner) : Variant::Nothing();
}

// Call this before SetObject: Build reads the parent for its alias and controls, and setting the
// parent afterwards would drop the wrappers Build has just registered, leaving FindControl nothing
// to find.
void ItemCommandBar::SetParentItemClass(const Variant& itemWrapper) {
  parent_ = itemWrapper.HoldsObject() ? std::weak_ptr<Object>(itemWrapper.AsObject()) : std::weak_ptr<Object>();
  buttons_ = Variant(ObjectPtr(Collection::Create()));
  comboBoxes_ = Variant(ObjectPtr(Collection::Create()));
}

Variant ItemCommandBar::Item() const {
  return ValueOr([&] { return runtime::RequireAddinObject<runtime::WrapperFace>(ParentItemClass()).ClassItem(); },
                 Variant::Nothing());
}

// The table is built at the first call and shared by all instances, so its lambdas take the bar as
// an argument and capture nothing. A nullptr stands for the missing half of a property: SetObject
// can only be set, CommandBar only read.
const MemberTable& ItemCommandBar::Members() const {
  static const MemberTable table = [] {
    MemberTable t;
    using B = ItemCommandBar;
    t.ObjectProperty<B>(
        "ParentItemClass", [](B& b) { return b.ParentItemClass(); },
        [](B& b, const Variant& v) { b.SetParentItemClass(v); });
    t.ObjectProperty<B>("SetObject", nullptr, [](B& b, const Variant& v) { b.SetObject(v); });
    t.ObjectProperty<B>("CommandBar", [](B& b) { return b.CommandBar(); }, nullptr);
    t.Method<B>("FindControl", [](B& b, Args& a) {
      ArgCount(a, 1, 1, "FindControl");
      return b.FindControl(a[0].ToString());
    });
    return t;
  }();
  return table;
}

// The result of FindControls has one slot for each tag, so front() exists here even when nothing
// matches; it is then Nothing.
Variant ItemCommandBar::FindControl(const std::string& tag) const { return FindControls({tag}).front(); }

// The result runs parallel to tags: slot i belongs to tags[i] and stays Nothing without a match.
// Buttons are walked before combo boxes, and the first match wins.
std::vector<Variant> ItemCommandBar::FindControls(const std::vector<std::string>& tags) const {
  // Each pattern read once for the walk, not again at every control.
  std::vector<vb::LikePattern> patterns;
  patterns.reserve(tags.size());
  // "Reply" becomes "Reply*" and so also matches "Reply All", while a tag such as "Del*" is used
  // unchanged. When one Tag begins with another, the order in which the controls were made decides
  // which is found.
  for (const std::string& tag : tags) patterns.emplace_back(tag.find('*') == std::string::npos ? tag + "*" : tag);
  std::vector<Variant> found(tags.size(), Variant::Nothing());
  std::size_t left = tags.size();
  // The control's Tag, read in C++ from a bar control (every control the
  // builder wraps), by name from anything else; a Tag that cannot be read
  // matches nothing.
  // A bar control's Tag is compared where it is held, not copied out.
  std::string read;
  auto tagOf = [&read](const Variant& control) -> std::optional<std::string_view> {
    return ValueOr(
        [&]() -> std::optional<std::string_view> {
          if (auto* own = ObjectCast<office::CommandBarControl>(control.AsObject().get())) return own->TagView();
          // The text is kept in a variable outside the lambda because the returned view points
          // into it. The view holds only until the next control's Tag is read by name.
          read = GetMember(control, "Tag").ToString();
          return std::string_view(read);
        },
        std::nullopt);
  };
  // Gives each pattern still open that the wrapper's control matches its
  // control; true once every pattern has one.
  auto visit = [&](const Variant& wrapper) {
    auto* face = runtime::AsAddinObject<runtime::WrapperFace>(wrapper);
    Variant control = face ? ValueOr([&] { return face->ClassItem(); }, Variant::Nothing()) : Variant::Nothing();
    if (!control.HoldsObject()) return false;
    const std::optional<std::string_view> tag = tagOf(control);
    if (!tag) return false;
    for (std::size_t i = 0; i < patterns.size(); ++i) {
      // A filled slot is skipped, which keeps the first match and makes left drop once per
      // pattern. The loop goes on after a match, since one control may answer several patterns.
      if (found[i].HoldsObject()) continue;
      if (!ValueOr([&] { return patterns[i].Matches(*tag); }, false)) continue;
      found[i] = control;
      --left;
    }
    return left == 0;
  };
  if (left == 0) return found;
  // The builder's own collections are walked in place, not copied out first.
  for (const Variant& list : {buttons_, comboBoxes_}) {
    if (auto* held = list.HoldsObject() ? dynamic_cast<const Collection*>(list.AsObject().get()) : nullptr) {
      // By place, as Item(i) reaches them, without an index Variant each.
      for (std::size_t i = 0; i < static_cast<std::size_t>(held->Count()); ++i) {
        if (visit(held->At(i))) return found;
      }
      continue;
    }
    for (const Variant& wrapper : ValueOr([&] { return Target(list).Enumerate(); }, std::vector<Variant>())) {
      if (visit(wrapper)) return found;
    }
  }
  return found;
}

Variant ItemCommandBar::Add(const ControlRequest& request) {
  // Whatever is not a plain button goes to comboBoxes_, popups included. The "Remove Item" popup
  // is therefore found there and not among the buttons.
  const Variant list = request.type == kControlButton ? buttons_ : comboBoxes_;
  return n_.builder.AddCommandBarControl(Owner(), list, request);
}

void ItemCommandBar::CleanUpCommandBars(const Variant& item) {
  modQVL::TraceScope trace(n_.tracer, "clsCommandBar", "CleanUpCommandBars");
  const Variant inspector = ValueOr([&] { return GetMember(item, "GetInspector"); }, Variant::Nothing());
  // The removal of the product's bars and controls is the one the windows'
  // close uses.
  mod2007::CleanUpCommandBars(n_.tracer, inspector);
  // The reference is dropped after the removal because it may still name a bar from the earlier
  // build, such as "Quorvel". It is then set again to the window's "Standard" bar.
  commandBar_ = Variant::Nothing();
  Variant bars = ValueOr([&] { return GetMember(inspector, "CommandBars"); }, Variant::Nothing());
  if (!bars.HoldsObject()) bars = mod2007::ItemWindowCommandBars(inspector);
  commandBar_ = BarNamed(bars, "Standard");
  // The client's own Save and Close keeps the product's Tag from an earlier
  // build: its caption is put back.
  // The client's own controls are read in C++, anything else by name.
  for (const Variant& control :
       ValueOr([&] { return Target(GetMember(commandBar_, "Controls")).Enumerate(); }, std::vector<Variant>())) {
    // Each control has its own Try, so one that cannot be read does not keep the rest from being
    // checked.
    Try([&] {
      auto* own = control.HoldsObject() ? ObjectCast<office::CommandBarControl>(control.AsObject().get()) : nullptr;
      // BuiltIn is required as well as the Tag, because the product's own button carries the Tag
      // "Save and Close" too. Only the client's control gets its caption back.
      const bool ours = own ? own->BuiltIn() && LowerAscii(own->Tag()) == "save and close"
                            : GetMember(control, "BuiltIn").ToBool() &&
                                  LowerAscii(GetMember(control, "Tag").ToString()) == "save and close";
      if (!ours) return;
      std::string caption = n_.builder.Translator().Translate("&Save and Close");
      own ? own->SetCaption(std::move(caption)) : LetMember(control, "Caption", Variant(caption));
    });
  }
}

// The order matters: the old bars and controls go first, then the collections are replaced so that
// no wrapper of a removed control is left in them, and Build fills the new ones.
void ItemCommandBar::SetObject(const Variant& item) {
  modQVL::TraceScope trace(n_.tracer, "clsCommandBar", "SetObject");
  CleanUpCommandBars(item);
  buttons_ = Variant(ObjectPtr(Collection::Create()));
  comboBoxes_ = Variant(ObjectPtr(Collection::Create()));
  Build(item);
}

void ItemCommandBar::Build(const Variant& item) {
  // Held for the whole of Build because parent_ is only a weak reference. The raw pointer face
  // below points into this object and would dangle if the wrapper were released midway.
  const Variant wrapper = ParentItemClass();
  auto* face = runtime::AsAddinObject<runtime::WrapperFace>(wrapper);
  auto& translator = n_.builder.Translator();
  auto translate = [&](const std::string& text) { return translator.Translate(text); };
  const std::string messageClass = ValueOr([&] { return GetMember(item, "MessageClass").ToString(); }, std::string());
  const Variant inspector = ValueOr([&] { return GetMember(item, "GetInspector"); }, Variant::Nothing());

  // Mail written in Word under the 2000 client: Word's own "Quorvel" bar
  // carries the one button the product uses there.
  if (Holds([&] {
        // The tests run from left to right, so IsWordMail is asked only for a version starting
        // with 9, a class like "IPM.Note*" and Word as the editor. Version "11.0.5608.0" already
        // stops at the first test.
        return vb::Like(n_.sources.ClientVersion(), "9*") && vb::Like(messageClass, "IPM.Note*") &&
               n_.sources.WordAsMailEditor() && CallMember(inspector, "IsWordMail").ToBool();
      })) {
    Try([&] {
      inspectorBars_ = n_.sources.ActiveInspectorBars();
      commandBar_ = BarNamed(inspectorBars_, "Quorvel");
      Variant first = CallMember(GetMember(commandBar_, "Controls"), "Item", {Variant::Long(1)});
      // The Tag is set before wrapping so that FindControl("QV Link to") can reach this button,
      // which was already on the bar and is not made here.
      LetMember(first, "Tag", Variant("QV Link to"));
      n_.builder.WrapControl(Owner(), buttons_, first, kControlButton, Variant());
    });
    // Leaves even when the block above failed: a window of this kind gets none of the controls
    // built below.
    return;
  }

  inspectorBars_ = ValueOr([&] { return GetMember(inspector, "CommandBars"); }, Variant::Nothing());
  if (!inspectorBars_.HoldsObject()) inspectorBars_ = mod2007::ItemWindowCommandBars(inspector);
  commandBar_ = BarNamed(inspectorBars_, "Standard");

  std::string alias;
  // Keeps a failed read apart from an empty alias. Both leave alias "", but only a successful read
  // may lead to the export entry or to the early return below.
  const bool aliasRead = face && Try([&] { alias = face->Alias(); });
  // The export entry, for an item outside the set or one of the user's own
  // contacts, both facts read.
  bool outsideOrOwn = false;
  // An empty alias settles the question without asking about the contacts folder. If that folder
  // cannot be read, Try gives false and there is no entry; if the parameter cannot be read, it
  // counts as on.
  if (aliasRead && Try([&] { outsideOrOwn = alias.empty() || n_.sources.InUsersContacts(item); }) && outsideOrOwn &&
      ValueOr([&] { return n_.sources.ImportContactItems(); }, true)) {
    ControlRequest r = Button(MenuOf(inspectorBars_, "Actions"), translate("Export to Quorvel"), "Export to Quorvel",
                              kIconAndCaption, 523, true);
    Add(r);
  }
  // An item known to lie outside the folder set gets at most the export entry. When the alias
  // could not be read, building goes on with Print and the other general controls, but without
  // folder settings.
  if (aliasRead && alias.empty()) return;

  // Old Print buttons are removed one at a time before the new one is added, so building again
  // does not pile them up. The loop ends at the first search that finds none.
  for (int i = 0; i < kPrintSearches; ++i) {
    Variant old = office::ProbeTag(commandBar_, "QV Print");
    if (!old.HoldsObject()) break;
    Try([&] { CallMember(old, "Delete"); });
  }
  ControlRequest print = Button(commandBar_, "Print", "QV Print", kIconOnly, 4, true);
  print.toolTip = "Print using Quorvel";
  Add(print);

  const Variant controls = ValueOr([&] { return face ? face->Controls() : Variant::Nothing(); }, Variant::Nothing());
  // The window's tab pages, looked for once: they also ask for the Views
  // box, and each search walks every wrapper of the window.
  const Variant tabPages =
      ValueOr([&] { return controls::GetControlByType(controls, "clsMultiPage"); }, Variant::Nothing());
  const bool hasTabPages = tabPages.HoldsObject();
  Variant viewsCombo = Variant::Nothing();
  if (controls.HoldsObject()) {
    const bool viewed =
        hasTabPages ||
        ValueOr([&] { return controls::GetControlByType(controls, "OVCtl").HoldsObject(); }, false);
    if (viewed) viewsCombo = n_.builder.Combos().AddComboBox(commandBar_, wrapper, comboBoxes_, 180, "Views");
  }

  // folderClass must stay in scope as long as settings is used, since settings is a plain pointer
  // into it. Without an alias read it is Nothing, and the parts that depend on settings are
  // skipped.
  const Variant folderClass = aliasRead ? n_.folderClasses.FolderClassByAlias(alias) : Variant::Nothing();
  runtime::FolderClassFace* settings = runtime::AsAddinObject<runtime::FolderClassFace>(folderClass);
  if (settings) {
    if (settings->AddSaveAndCloseButton) {
      Add(Button(commandBar_, translate("&Save And Close"), "Save and Close", kIconAndCaption, 3, true));
    }
    auto& items = settings->DefaultToolBarItems;
    // A list holding a single empty text counts as unset, just like an empty list. Two empty texts
    // would count as a real list, and AddDefaultItems would then pass over both.
    if (settings->DefaultToolBar && (items.empty() || (items.size() == 1 && items[0].empty()))) {
      // The class is the session's: its list stays extended for every later
      // window of the folder.
      items = {"New Item", "New Association", "Open Item", "Open Association", "Delete", "Search"};
    }
    if (!settings->DefaultTabFolderAlias.empty() && hasTabPages) {
      Try([&] {
        Variant folder = n_.sources.FolderByAlias(settings->DefaultTabFolderAlias);
        if (!folder.HoldsObject()) return;
        std::string view;
        n_.builder.Combos().FillViewsCombo(viewsCombo, folder, view, Variant::Nothing());
      });
    }
  }
  Try([&] { LetMember(commandBar_, "Visible", Variant(true)); });

  if (settings) {
    Variant quorvel = Variant::Nothing();
    const auto& items = settings->DefaultToolBarItems;
    if (settings->DefaultToolBar && !items.empty() && hasTabPages) {
      Try([&] {
        // The arguments are name, position, MenuBar and Temporary. With Temporary true, Office
        // discards the bar when the application closes.
        quorvel = CallMember(inspectorBars_, "Add",
                             {Variant("Quorvel"), Variant::Long(kBarTop), Variant(false), Variant(true)});
      });
      if (quorvel.HoldsObject()) {
        // From here commandBar_ is the new bar, and AddDefaultItems places its buttons there. If
        // the bar could not be made, commandBar_ stays "Standard" and this whole group of buttons
        // is left out.
        commandBar_ = quorvel;
        AddDefaultItems(items);
        // Reply must come before Reply All: a search for "Reply" matches both Tags and returns the
        // one registered first. All three start hidden but are still in buttons_, where
        // FindControls can reach them.
        for (auto [caption, tag, faceId] : {std::tuple{"Reply", "Reply", 1974}, std::tuple{"Reply All", "Reply All", 1984},
                                            std::tuple{"Forward", "Forward", 1970}}) {
          Variant made = Add(Button(quorvel, translate(caption), tag, kIconAndCaption, faceId, true));
          Try([&] { LetMember(made, "Visible", Variant(false)); });
        }
        if (ValueOr([&] { return n_.sources.SimulateAltN(); }, false)) {
          Add(Button(quorvel, "&X", "ALTN", kCaptionOnly, 0, true));
        }
        ControlRequest help = Button(quorvel, translate("Help"), "QVL Help", kIconOnly, 0, true);
        help.faceFile = "QVHelp.bmp";
        help.toolTip = "Quorvel Help";
        Add(help);
      }
    }
    const bool word = ValueOr([&] { return n_.sources.WordAsMailEditor(); }, false);
    auto links = [&] {
      if (settings->LinksToolBar) Try([&] { n_.secondary.SetupDefaultLinksCommandBar(*this); });
    };
    auto mail = [&] {
      // The folder with the alias "E-mail", in any case, gets the mail bar even when its
      // EmailToolBar setting is off. An alias that cannot be read counts as no match.
      if (settings->EmailToolBar ||
          ValueOr([&] { return LowerAscii(settings->FolderAlias()); }, std::string()) == "e-mail") {
        Try([&] { n_.secondary.SetupEmailCommandBar(*this); });
      }
    };
    auto activity = [&] {
      if (settings->RegardingToolBar) Try([&] { n_.secondary.SetupRegardingCommandBar(*this, folderClass); });
    };
    // Both branches run the same three steps in opposite order, so a step added to one belongs in
    // the other as well.
    if (word) {
      links();
      mail();
      activity();
    } else {
      activity();
      mail();
      links();
    }
    // Has to follow the three steps above, since the bars are looked up by name and exist only if
    // a step made them. Missing bars and bars without controls are passed over.
    for (const Variant& bar : {commandBar_, BarNamed(inspectorBars_, "Quorvel Activity"),
                               BarNamed(inspectorBars_, "Quorvel Mail"), BarNamed(inspectorBars_, "Quorvel Links")}) {
      if (bar.HoldsObject() && ControlCount(bar) > 0) Try([&] { LetMember(bar, "Visible", Variant(true)); });
    }
  }

  if (alias == "Parameters") {
    Try([&] {
      // The first argument of FindControl, the control's type, is left out, so the search goes by
      // Id alone. The control found is the client's own; it is only wrapped and listed among the
      // buttons.
      Variant revise = CallMember(GetMember(inspector, "CommandBars"), "FindControl",
                                  {Variant(), Variant::Long(kReviseContents)});
      if (revise.HoldsObject()) n_.builder.WrapControl(Owner(), buttons_, revise, kControlButton, Variant());
    });
  }
  if (hasTabPages) {
    ControlRequest message = Button(BarNamed(inspectorBars_, "Actions"), "New Message to Contact(s)",
                                    "New Message to Contact(s)", kCaptionOnly, 0, false);
    message.toolTip = "New Message to Contact(s)";
    message.before = 1;
    Add(message);
  }
}

// Entries are trimmed and then compared exactly, case included, with the untranslated names: "
// Delete" works, "delete" is ignored, as is an unknown name. Only the captions are translated,
// while the Tags stay fixed for FindControl.
void ItemCommandBar::AddDefaultItems(const runtime::FolderTextList& entries) {
  auto translate = [&](const std::string& text) { return n_.builder.Translator().Translate(text); };
  const Variant bar = commandBar_;
  for (const std::string& raw : entries) {
    const std::string entry = vb::Trim(raw);
    if (entry == "New Item") {
      Add(Button(bar, translate("New Item"), "QV New", kIconAndCaption, 18, true));
    } else if (entry == "New Association") {
      Add(Button(bar, translate("New Association"), "QV New Association", kIconAndCaption, 231, true));
    } else if (entry == "Open Association") {
      Add(Button(bar, translate("Open Association"), "QV Open Association", kIconAndCaption, 23, true));
    } else if (entry == "Open Item") {
      Add(Button(bar, translate("Open Item"), "QV Open", kIconAndCaption, 23, true));
    } else if (entry == "Delete") {
      // One "Delete" entry makes four controls: an icon button, a popup, and two buttons inside
      // the popup. The popup and its "Item" button share the Tag "QV Delete"; a search for it
      // gives the button, because buttons_ is walked before comboBoxes_.
      Add(Button(bar, "", "Del Icon", kIconOnly, 536, true));
      ControlRequest popup = Button(bar, translate("Remove Item"), "QV Delete", kIconAndCaption, 536, false);
      popup.type = kControlPopup;
      Variant made = Add(popup);
      // When the popup was not made, inside is Nothing, and the two requests below go to the
      // builder without a bar.
      Variant inside = ValueOr([&] { return GetMember(made, "CommandBar"); }, Variant::Nothing());
      Add(Button(inside, translate("Item"), "QV Delete", kCaptionOnly, 0, true));
      Add(Button(inside, translate("Remove Link"), "Remove Link", kCaptionOnly, 0, true));
    } else if (entry == "Search") {
      Add(Button(bar, translate("Link Item(s)"), "Quorvel Search", kIconAndCaption, 523, true));
      Add(Button(bar, translate("Link Item(s)"), "Quorvel Direct", kCaptionOnly, 0, true));
    }
  }
}

}  // namespace qv::modCommandBar
