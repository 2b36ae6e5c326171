/*
 * Implements the tab strip, progress bar, status bar, image list and date picker, along with the
 * item objects and script collections they hand out. The three list controls keep their items in a
 * keyed list: an add checks the key, works out the position and only then inserts, and a removal
 * first resolves an index or key to a position. Script reaches those lists through
 * KeyedCollection, which holds no items and calls back into its owner. Setters check a value
 * before storing it, and store it before raising an event or asking for a redraw.
 */
#include "platform/forms/common_controls.h"

#include <atomic>
#include <functional>

#include "platform/automation/vbruntime.h"

namespace qv::forms {

namespace {

// Shared by all image lists in the process, so no two get the same number; atomic so that this
// also holds across threads. HImageList uses 0 for a list that has no handle yet.
std::atomic<std::int32_t> nextImageListHandle{0x30010};

// The by-name face of a keyed list: Count, Item, Add (through `add`), Remove, Clear.
template <class Owner, class Item>
class KeyedCollection : public Object {
 public:
  using AddFn = std::function<std::shared_ptr<Item>(Owner&, Args&)>;
  using ItemsFn = std::function<const std::vector<std::shared_ptr<Item>>&(Owner&)>;
  using ItemFn = std::function<std::shared_ptr<Item>(Owner&, const Variant&)>;
  using RemoveFn = std::function<void(Owner&, const Variant&)>;
  using ClearFn = std::function<void(Owner&)>;
  // The callbacks carry all that differs between tabs, panels and images, so the class itself
  // knows nothing of the control behind it.
  KeyedCollection(std::string typeName, std::shared_ptr<Owner> owner, ItemsFn items, ItemFn item, AddFn add,
                  RemoveFn remove, ClearFn clear)
      : typeName_(std::move(typeName)), owner_(std::move(owner)), items_(std::move(items)), item_(std::move(item)),
        add_(std::move(add)), remove_(std::move(remove)), clear_(std::move(clear)) {}
  std::string TypeName() const override { return typeName_; }
  std::vector<Variant> Enumerate() override {
    // A copy of the list is returned, so script that adds or removes items inside a For Each does
    // not disturb the vector being walked.
    std::vector<Variant> out;
    for (auto& i : items_(*owner_)) out.emplace_back(ObjectPtr(i));
    return out;
  }
  const MemberTable& Members() const override {
    // Each instantiation of the template has its own table, built on first use and shared by its
    // collections.
    static const MemberTable table = [] {
      MemberTable t;
      t.Property<KeyedCollection>("Count", [](KeyedCollection& c) {
        return Variant::Long(static_cast<long>(c.items_(*c.owner_).size()));
      });
      t.IndexedProperty<KeyedCollection>("Item", [](KeyedCollection& c, Args& a) {
        ArgCount(a, 1, 1, "Item");
        return Variant(ObjectPtr(c.item_(*c.owner_, a[0])));
      });
      // The argument count is not checked here because it differs by control; each add callback
      // checks its own.
      t.Method<KeyedCollection>("Add", [](KeyedCollection& c, Args& a) { return Variant(ObjectPtr(c.add_(*c.owner_, a))); });
      t.Method<KeyedCollection>("Remove", [](KeyedCollection& c, Args& a) {
        ArgCount(a, 1, 1, "Remove");
        c.remove_(*c.owner_, a[0]);
        return Variant();
      });
      t.Method<KeyedCollection>("Clear", [](KeyedCollection& c, Args& a) {
        ArgCount(a, 0, 0, "Clear");
        c.clear_(*c.owner_);
        return Variant();
      });
      // Lets script leave out the member name and write Tabs(1) for Tabs.Item(1).
      t.Default("Item");
      return t;
    }();
    return table;
  }

 private:
  std::string typeName_;
  // A strong reference: the control stays alive as long as script holds the collection, so the
  // callbacks can use it without a test.
  std::shared_ptr<Owner> owner_;
  ItemsFn items_;
  ItemFn item_;
  AddFn add_;
  RemoveFn remove_;
  ClearFn clear_;
};
}  // namespace

// ----- Tab / TabStrip ------------------------------------------------------------------------

long Tab::Index() const {
  // The tab does not keep its strip alive. The index is looked up on each call, so it follows
  // inserts and removals, and is 0 once the tab has left the strip or the strip is gone.
  auto s = strip_.lock();
  return s ? s->IndexOf(*this) : 0;
}

bool Tab::Selected() const {
  auto s = strip_.lock();
  return s && s->SelectedItem().get() == this;
}

void Tab::SetSelected(bool sel) {
  auto s = strip_.lock();
  // Setting False is ignored, since a tab loses the selection only when another takes it. Setting
  // True goes through Select, so a BeforeClick handler can refuse it and Selected then still reads
  // False.
  if (s && sel && !Selected()) s->Select(Self<Tab>());
}

const MemberTable& Tab::Members() const {
  static const MemberTable table = [] {
    MemberTable t;
    t.Property<Tab>("Caption", [](Tab& x) { return Variant(x.Caption()); },
                    [](Tab& x, const Variant& v) { x.SetCaption(v.Text()); });
    t.Property<Tab>("Key", [](Tab& x) { return Variant(x.Key()); });
    t.Property<Tab>("Tag", [](Tab& x) { return Variant(x.Tag()); },
                    [](Tab& x, const Variant& v) { x.SetTag(v.Text()); });
    t.Property<Tab>("ToolTipText", [](Tab& x) { return Variant(x.ToolTipText()); },
                    [](Tab& x, const Variant& v) { x.SetToolTipText(v.Text()); });
    t.Property<Tab>("Image", [](Tab& x) { return x.Image(); },
                    [](Tab& x, const Variant& v) { x.SetImage(v); });
    t.Property<Tab>("Index", [](Tab& x) { return Variant::Long(x.Index()); });
    t.Property<Tab>("Selected", [](Tab& x) { return Variant(x.Selected()); },
                    [](Tab& x, const Variant& v) { x.SetSelected(v.ToBool()); });
    t.Default("Caption");
    return t;
  }();
  return table;
}

std::shared_ptr<Tab> TabStrip::AddTab(const Variant& index, std::string key, std::string caption, Variant image) {
  // Key and position are settled before the tab is made, so a refusal leaves the strip as it was.
  // The key must also be checked before it is moved into the tab below.
  tabs_.CheckNewKey(key, Name());
  std::size_t pos = tabs_.InsertPosition(index, Name());
  auto tab = std::make_shared<Tab>(Self<TabStrip>(), std::move(key), std::move(caption));
  tab->SetImage(std::move(image));
  tabs_.Insert(pos, tab);
  // The first tab added becomes the selected one silently, without BeforeClick or Click.
  if (!selected_.lock()) selected_ = tab;
  return tab;
}

void TabStrip::RemoveTab(const Variant& indexOrKey) {
  std::size_t pos = tabs_.PositionOf(indexOrKey, Name());
  // Must be read before the removal: afterwards this position holds the next tab or lies past the
  // end.
  bool wasSelected = tabs_.Items()[pos] == selected_.lock();
  tabs_.RemoveAt(pos);
  // The selection falls back to the first tab left, not to a neighbour, and raises no events. With
  // A, B and C and C selected, removing C selects A.
  if (wasSelected) selected_ = tabs_.Count() > 0 ? tabs_.Items().front() : nullptr;
}

void TabStrip::ClearTabs() {
  tabs_.Clear();
  // Needed although the reference is weak: script may still hold the old tab, which would
  // otherwise go on counting as selected.
  selected_.reset();
}

long TabStrip::IndexOf(const Tab& t) const {
  const auto& all = tabs_.Items();
  for (std::size_t i = 0; i < all.size(); ++i) {
    // Compares identity, not keys or captions. Positions count from 1 for script, so the tab at
    // vector position 2 gives 3, which leaves 0 free to mean not found.
    if (all[i].get() == &t) return static_cast<long>(i) + 1;
  }
  return 0;
}

bool TabStrip::Select(const std::shared_ptr<Tab>& tab) {
  // No tab, or the tab already selected, counts as success and raises nothing.
  if (!tab || tab == selected_.lock()) return true;
  // The handler answers through this argument: it starts at 0, and any value that reads as True
  // stops the change before the selection is touched, so no Click follows.
  Args before{Variant::Integer(0)};
  Raise("BeforeClick", before);
  if (before[0].ToBool()) return false;
  // Set before Click, so the handler already finds the new tab in SelectedItem.
  selected_ = tab;
  Raise("Click");
  return true;
}

const MemberTable& TabStrip::Members() const {
  static const MemberTable table = [] {
    MemberTable t;
    t.Inherit(CommonMembers());
    t.ObjectProperty<TabStrip>("Tabs", [](TabStrip& s) {
      using C = KeyedCollection<TabStrip, Tab>;
      // Each read of Tabs makes a new collection object, but all of them work on the same strip
      // and so show the same tabs.
      return Variant(ObjectPtr(std::make_shared<C>(
          "Tabs", s.Self<TabStrip>(), [](TabStrip& o) -> const std::vector<std::shared_ptr<Tab>>& { return o.Tabs(); },
          [](TabStrip& o, const Variant& k) { return o.TabAt(k); },
          [](TabStrip& o, Args& a) {
            // In order: index, key, caption and image, each of which may be left out.
            ArgCount(a, 0, 4, "Add");
            return o.AddTab(OptionalArg(a, 0), OptionalTextArg(a, 1), OptionalTextArg(a, 2), OptionalArg(a, 3));
          },
          [](TabStrip& o, const Variant& k) { o.RemoveTab(k); }, [](TabStrip& o) { o.ClearTabs(); })));
    });
    // A value that is not a Tab object turns into null here, which Select takes as no change.
    t.ObjectProperty<TabStrip>(
        "SelectedItem", [](TabStrip& s) { return Variant(ObjectPtr(s.SelectedItem())); },
        [](TabStrip& s, const Variant& v) { s.Select(std::dynamic_pointer_cast<Tab>(v.IsObject() ? v.AsObject() : nullptr)); });
    return t;
  }();
  return table;
}

// ----- ProgressBar ------------------------------------------------------------------------------

void ProgressBar::SetMin(double m) {
  // The range may not be empty, so a Min equal to Max is refused too. Moving a range of 0 to 100
  // up to 200 to 300 must therefore set Max first. The lines below rely on InvalidValue not
  // returning.
  if (m >= max_) InvalidValue("Min");
  min_ = m;
  // Keeps the value inside the range: at 10, raising Min to 25 moves it to 25.
  if (value_ < min_) value_ = min_;
  ViewChanged();
}

void ProgressBar::SetMax(double m) {
  if (m <= min_) InvalidValue("Max");
  max_ = m;
  // The same at the upper end: at 80, lowering Max to 50 moves the value to 50.
  if (value_ > max_) value_ = max_;
  ViewChanged();
}

void ProgressBar::SetProgress(double v) {
  // Both ends are allowed. Unlike a change of range, which adjusts the value, a value outside the
  // range is refused.
  if (v < min_ || v > max_) InvalidValue("Value");
  value_ = v;
  ViewChanged();
}

const MemberTable& ProgressBar::Members() const {
  static const MemberTable table = [] {
    MemberTable t;
    t.Inherit(CommonMembers());
    AddValueMember(t);
    // Kept as a double but read by script as a Single, so a value such as 0.1 comes back rounded
    // to that precision.
    t.Property<ProgressBar>("Min", [](ProgressBar& p) { return Variant(static_cast<float>(p.Min())); },
                            [](ProgressBar& p, const Variant& v) { p.SetMin(ToDoubleProperty(v, p, "Min")); });
    t.Property<ProgressBar>("Max", [](ProgressBar& p) { return Variant(static_cast<float>(p.Max())); },
                            [](ProgressBar& p, const Variant& v) { p.SetMax(ToDoubleProperty(v, p, "Max")); });
    return t;
  }();
  return table;
}

// ----- StatusBar ----------------------------------------------------------------------------------

const MemberTable& Panel::Members() const {
  static const MemberTable table = [] {
    MemberTable t;
    t.Property<Panel>("Text", [](Panel& p) { return Variant(p.Text()); },
                      [](Panel& p, const Variant& v) { p.SetText(v.Text()); });
    t.Property<Panel>("Key", [](Panel& p) { return Variant(p.Key()); });
    t.Property<Panel>("Tag", [](Panel& p) { return Variant(p.Tag()); },
                      [](Panel& p, const Variant& v) { p.SetTag(v.Text()); });
    t.Property<Panel>("Width", [](Panel& p) { return Variant(p.Width()); },
                      [](Panel& p, const Variant& v) { p.SetWidth(v.ToDouble()); });
    t.Default("Text");
    return t;
  }();
  return table;
}

StatusBar::StatusBar(std::string name) : Control(std::move(name)) {
  // A new bar already has one panel, with no key and no text.
  panels_.Insert(0, std::make_shared<Panel>("", ""));
}

void StatusBar::SetStyle(int s) {
  // Style 0 shows the panels and 1 the simple text; Shown depends on there being no others.
  if (s != 0 && s != 1) InvalidValue("Style");
  style_ = s;
}

std::shared_ptr<Panel> StatusBar::AddPanel(const Variant& index, std::string key, std::string text) {
  // Checked before the key is moved into the panel and before the list changes, as in AddTab.
  panels_.CheckNewKey(key, Name());
  std::size_t pos = panels_.InsertPosition(index, Name());
  auto p = std::make_shared<Panel>(std::move(key), std::move(text));
  panels_.Insert(pos, p);
  return p;
}

std::string StatusBar::Shown() const {
  // The panels keep their texts while simple text is shown and reappear when Style goes back to 0.
  if (style_ == 1) return simpleText_;
  std::string out;
  for (auto& p : panels_.Items()) {
    // The separator depends on the text so far, not on the panel's position, so empty panels at
    // the front leave no mark: "", "Ready", "12:00" gives "Ready | 12:00".
    if (!out.empty()) out += " | ";
    out += p->Text();
  }
  return out;
}

const MemberTable& StatusBar::Members() const {
  static const MemberTable table = [] {
    MemberTable t;
    t.Inherit(CommonMembers());
    t.Property<StatusBar>("Style", [](StatusBar& s) { return Variant::Long(s.Style()); },
                          [](StatusBar& s, const Variant& v) { s.SetStyle(static_cast<int>(ToLongProperty(v, s, "Style"))); });
    t.Property<StatusBar>("SimpleText", [](StatusBar& s) { return Variant(s.SimpleText()); },
                          [](StatusBar& s, const Variant& v) { s.SetSimpleText(v.Text()); });
    t.ObjectProperty<StatusBar>("Panels", [](StatusBar& s) {
      using C = KeyedCollection<StatusBar, Panel>;
      return Variant(ObjectPtr(std::make_shared<C>(
          "Panels", s.Self<StatusBar>(),
          [](StatusBar& o) -> const std::vector<std::shared_ptr<Panel>>& { return o.Panels(); },
          [](StatusBar& o, const Variant& k) { return o.PanelAt(k); },
          [](StatusBar& o, Args& a) {
            ArgCount(a, 0, 5, "Add");
            return o.AddPanel(OptionalArg(a, 0), OptionalTextArg(a, 1), OptionalTextArg(a, 2));
          },
          [](StatusBar& o, const Variant& k) { o.RemovePanel(k); }, [](StatusBar& o) { o.ClearPanels(); })));
    });
    return t;
  }();
  return table;
}

// ----- ImageList ------------------------------------------------------------------------------------

const MemberTable& ListImage::Members() const {
  static const MemberTable table = [] {
    MemberTable t;
    t.Property<ListImage>("Key", [](ListImage& i) { return Variant(i.Key()); });
    t.Property<ListImage>("Index", [](ListImage& i) { return Variant::Long(i.Index()); });
    t.Property<ListImage>("Tag", [](ListImage& i) { return Variant(i.Tag()); },
                          [](ListImage& i, const Variant& v) { i.SetTag(v.Text()); });
    t.Property<ListImage>("Picture", [](ListImage& i) { return i.Picture(); });
    t.Method<ListImage>("Draw", [](ListImage& i, Args& a) {
      ArgCount(a, 1, 4, "Draw");
      // Only the first argument is required; each of the other three counts as 0 when left out.
      i.Draw({static_cast<std::int32_t>(a[0].ToLong()), static_cast<std::int32_t>(Arg(a, 1, Variant(0)).ToLong()),
              static_cast<std::int32_t>(Arg(a, 2, Variant(0)).ToLong()),
              static_cast<std::int32_t>(Arg(a, 3, Variant(0)).ToLong())});
      return Variant();
    });
    return t;
  }();
  return table;
}

std::shared_ptr<ListImage> ImageList::AddImage(const Variant& index, std::string key, Variant picture) {
  images_.CheckNewKey(key, Name());
  std::size_t pos = images_.InsertPosition(index, Name());
  auto img = std::make_shared<ListImage>(std::move(key), std::move(picture));
  images_.Insert(pos, img);
  // An insert shifts the images after it: adding one in front of three turns their indexes 1, 2, 3
  // into 2, 3, 4.
  Renumber();
  return img;
}

long ImageList::IndexOfKey(const std::string& key) const {
  // Indexes start at 1, so 0 safely says that no image has this key.
  auto img = images_.FindKey(key);
  return img ? img->Index() : 0;
}

void ImageList::RemoveImage(const Variant& indexOrKey) {
  images_.RemoveAt(images_.PositionOf(indexOrKey, Name()));
  Renumber();
}

void ImageList::ClearImages() { images_.Clear(); }

void ImageList::Renumber() {
  // Images store their index, where tabs look theirs up, so any code that adds, removes or
  // reorders images must call this afterwards.
  long i = 1;
  for (auto& img : images_.Items()) img->index_ = i++;
}

std::int32_t ImageList::HImageList() {
  // The number is taken on the first read that finds an image; an empty list without one answers 0
  // and uses none up. Once given, it stays the same through later adds, removals and ClearImages.
  if (handle_ == 0 && images_.Count() > 0) handle_ = nextImageListHandle++;
  return handle_;
}

const MemberTable& ImageList::Members() const {
  static const MemberTable table = [] {
    MemberTable t;
    t.Inherit(CommonMembers());
    t.ObjectProperty<ImageList>("ListImages", [](ImageList& s) {
      using C = KeyedCollection<ImageList, ListImage>;
      return Variant(ObjectPtr(std::make_shared<C>(
          "ListImages", s.Self<ImageList>(),
          [](ImageList& o) -> const std::vector<std::shared_ptr<ListImage>>& { return o.Images(); },
          [](ImageList& o, const Variant& k) { return o.ImageAt(k); },
          [](ImageList& o, Args& a) {
            ArgCount(a, 0, 3, "Add");
            return o.AddImage(OptionalArg(a, 0), OptionalTextArg(a, 1), OptionalArg(a, 2));
          },
          [](ImageList& o, const Variant& k) { o.RemoveImage(k); }, [](ImageList& o) { o.ClearImages(); })));
    });
    t.Property<ImageList>("ImageWidth", [](ImageList& s) { return Variant::Long(s.ImageWidth()); },
                          [](ImageList& s, const Variant& v) { s.SetImageWidth(v.ToLong()); });
    t.Property<ImageList>("ImageHeight", [](ImageList& s) { return Variant::Long(s.ImageHeight()); },
                          [](ImageList& s, const Variant& v) { s.SetImageHeight(v.ToLong()); });
    t.Property<ImageList>("hImageList", [](ImageList& s) { return Variant(s.HImageList()); });
    return t;
  }();
  return table;
}

// ----- DTPicker -------------------------------------------------------------------------------------

DTPicker::DTPicker(std::string name)
    : Control(std::move(name)), minDate_(vb::DateSerial(1601, 1, 1)), maxDate_(vb::DateSerial(9999, 12, 31)) {
  // Assigned directly, so a new picker shows today's date without raising Change.
  value_ = Variant(vb::Today());
}

void DTPicker::SetValue(const Variant& v) {
  Variant value = v.Value();
  if (value.IsNull()) {
    // Null stands for no date chosen, which is possible only while the picker has its check box.
    if (!checkBox_) InvalidValue("Value");
  } else {
    Date d;
    try {
      d = value.ToDate();
    } catch (const AutomationError&) {
      // A failed conversion is reported as an invalid Value of this control, the same way as a
      // date outside the range.
      InvalidValue("Value");
    }
    // MinDate and MaxDate themselves are allowed.
    if (d.serial < minDate_.serial || d.serial > maxDate_.serial) InvalidValue("Value");
    // Keeps the converted date rather than what script passed, so the comparison below sets date
    // against date: text naming the date already shown raises no Change.
    value = Variant(d);
  }
  if (value == value_) return;
  value_ = value;
  Raise("Change");
}

const MemberTable& DTPicker::Members() const {
  static const MemberTable table = [] {
    MemberTable t;
    t.Inherit(CommonMembers());
    AddValueMember(t);
    t.Property<DTPicker>("MinDate", [](DTPicker& p) { return Variant(p.MinDate()); },
                         [](DTPicker& p, const Variant& v) { p.SetMinDate(v.ToDate()); });
    t.Property<DTPicker>("MaxDate", [](DTPicker& p) { return Variant(p.MaxDate()); },
                         [](DTPicker& p, const Variant& v) { p.SetMaxDate(v.ToDate()); });
    t.Property<DTPicker>("CheckBox", [](DTPicker& p) { return Variant(p.CheckBox()); },
                         [](DTPicker& p, const Variant& v) { p.SetCheckBox(ToBoolProperty(v, p, "CheckBox")); });
    t.Property<DTPicker>("CustomFormat", [](DTPicker& p) { return Variant(p.CustomFormat()); },
                         [](DTPicker& p, const Variant& v) { p.SetCustomFormat(v.Text()); });
    return t;
  }();
  return table;
}

}  // namespace qv::forms
