#pragma once
// The smaller Windows common controls: tab strip, progress bar, status bar,
// image list and date picker.
#include <memory>
#include <string>
#include <vector>

#include "platform/forms/control.h"
#include "platform/forms/keyed_items.h"

namespace qv::forms {

class TabStrip;

class Tab : public Object {
 public:
  Tab(std::weak_ptr<TabStrip> strip, std::string key, std::string caption)
      : strip_(std::move(strip)), key_(std::move(key)), caption_(std::move(caption)) {}
  std::string TypeName() const override { return "Tab"; }
  const MemberTable& Members() const override;
  const std::string& Key() const { return key_; }
  const std::string& Caption() const { return caption_; }
  void SetCaption(std::string c) { caption_ = std::move(c); }
  const std::string& Tag() const { return tag_; }
  void SetTag(std::string t) { tag_ = std::move(t); }
  const std::string& ToolTipText() const { return tip_; }
  void SetToolTipText(std::string t) { tip_ = std::move(t); }
  const Variant& Image() const { return image_; }
  void SetImage(Variant i) { image_ = std::move(i); }
  long Index() const;
  bool Selected() const;
  void SetSelected(bool s);

 private:
  std::weak_ptr<TabStrip> strip_;
  std::string key_, caption_, tag_, tip_;
  Variant image_;
};

// Tabs indexed from 1. The first tab added is selected without an event;
// selecting another tab (by code or by a person) raises BeforeClick(Cancel)
// and, unless cancelled, Click.
class TabStrip : public Control {
 public:
  using Control::Control;
  std::string TypeName() const override { return "TabStrip"; }
  std::string InterfaceName() const override { return "ITabStrip"; }
  const MemberTable& Members() const override;

  std::shared_ptr<Tab> AddTab(const Variant& index = Variant(), std::string key = {}, std::string caption = {},
                              Variant image = Variant());
  const std::vector<std::shared_ptr<Tab>>& Tabs() const { return tabs_.Items(); }
  std::shared_ptr<Tab> TabAt(const Variant& indexOrKey) const { return tabs_.Item(indexOrKey, Name()); }
  void RemoveTab(const Variant& indexOrKey);
  void ClearTabs();
  long TabCount() const { return tabs_.Count(); }
  long IndexOf(const Tab& t) const;

  std::shared_ptr<Tab> SelectedItem() const { return selected_.lock(); }
  // Selects a tab, raising BeforeClick and Click; false when cancelled.
  bool Select(const std::shared_ptr<Tab>& tab);
  void UserSelectTab(const std::shared_ptr<Tab>& tab) { Select(tab); }

 private:
  KeyedItems<Tab> tabs_;
  std::weak_ptr<Tab> selected_;
};

// Min, Max and Value; a Value outside Min..Max, or a Max not above Min (a
// Min not below Max), raises 380.
class ProgressBar : public Control {
 public:
  using Control::Control;
  std::string TypeName() const override { return "ProgressBar"; }
  std::string InterfaceName() const override { return "IProgressBar"; }
  const MemberTable& Members() const override;

  double Min() const { return min_; }
  void SetMin(double m);
  double Max() const { return max_; }
  void SetMax(double m);
  double Value() const { return value_; }
  void SetProgress(double v);
  Variant GetValue() const override { return Variant(static_cast<float>(value_)); }
  void SetValue(const Variant& v) override { SetProgress(ToDoubleProperty(v, *this, "Value")); }

 private:
  double min_ = 0, max_ = 100, value_ = 0;
};

class Panel : public Object {
 public:
  Panel(std::string key, std::string text) : key_(std::move(key)), text_(std::move(text)) {}
  std::string TypeName() const override { return "Panel"; }
  const MemberTable& Members() const override;
  const std::string& Key() const { return key_; }
  const std::string& Text() const { return text_; }
  void SetText(std::string t) { text_ = std::move(t); }
  const std::string& Tag() const { return tag_; }
  void SetTag(std::string t) { tag_ = std::move(t); }
  double Width() const { return width_; }
  void SetWidth(double w) { width_ = w; }

 private:
  std::string key_, text_, tag_;
  double width_ = 1440;
};

// Style 0 shows the panels, style 1 one simple text.
class StatusBar : public Control {
 public:
  explicit StatusBar(std::string name);
  std::string TypeName() const override { return "StatusBar"; }
  std::string InterfaceName() const override { return "IStatusBar"; }
  const MemberTable& Members() const override;

  int Style() const { return style_; }
  void SetStyle(int s);
  const std::string& SimpleText() const { return simpleText_; }
  void SetSimpleText(std::string t) {
    simpleText_ = std::move(t);
    ViewChanged();
  }
  std::shared_ptr<Panel> AddPanel(const Variant& index = Variant(), std::string key = {}, std::string text = {});
  const std::vector<std::shared_ptr<Panel>>& Panels() const { return panels_.Items(); }
  std::shared_ptr<Panel> PanelAt(const Variant& indexOrKey) const { return panels_.Item(indexOrKey, Name()); }
  void RemovePanel(const Variant& indexOrKey) { panels_.RemoveAt(panels_.PositionOf(indexOrKey, Name())); }
  void ClearPanels() { panels_.Clear(); }
  // What the bar shows: the simple text, or the panels' texts joined by " | ".
  std::string Shown() const;

 private:
  int style_ = 0;
  std::string simpleText_;
  KeyedItems<Panel> panels_;
};

// One picture of an image list. Draw records the request (the picture is
// painted by the presenter that shows it).
class ListImage : public Object {
 public:
  struct DrawCall {
    std::int32_t hdc;
    std::int32_t x, y;
    std::int32_t style;
  };
  ListImage(std::string key, Variant picture) : key_(std::move(key)), picture_(std::move(picture)) {}
  std::string TypeName() const override { return "ListImage"; }
  const MemberTable& Members() const override;
  const std::string& Key() const { return key_; }
  const Variant& Picture() const { return picture_; }
  const std::string& Tag() const { return tag_; }
  void SetTag(std::string t) { tag_ = std::move(t); }
  long Index() const { return index_; }
  const std::vector<DrawCall>& Draws() const { return draws_; }
  void Draw(DrawCall call) { draws_.push_back(call); }

 private:
  friend class ImageList;
  std::string key_, tag_;
  Variant picture_;
  long index_ = 0;
  std::vector<DrawCall> draws_;
};

class ImageList : public Control {
 public:
  using Control::Control;
  std::string TypeName() const override { return "ImageList"; }
  std::string InterfaceName() const override { return "IImageList"; }
  const MemberTable& Members() const override;

  std::shared_ptr<ListImage> AddImage(const Variant& index = Variant(), std::string key = {},
                                      Variant picture = Variant());
  const std::vector<std::shared_ptr<ListImage>>& Images() const { return images_.Items(); }
  std::shared_ptr<ListImage> ImageAt(const Variant& indexOrKey) const { return images_.Item(indexOrKey, Name()); }
  // The 1-based index of the image with that key, 0 when none.
  long IndexOfKey(const std::string& key) const;
  void RemoveImage(const Variant& indexOrKey);
  void ClearImages();
  long ImageCount() const { return images_.Count(); }
  long ImageWidth() const { return imageWidth_; }
  void SetImageWidth(long w) { imageWidth_ = w; }
  long ImageHeight() const { return imageHeight_; }
  void SetImageHeight(long h) { imageHeight_ = h; }
  // A handle of its own, made on first use (0 before any image exists).
  std::int32_t HImageList();

 private:
  void Renumber();
  KeyedItems<ListImage> images_;
  long imageWidth_ = 16, imageHeight_ = 16;
  std::int32_t handle_ = 0;
};

// A date picker. Value is a date, or Null when CheckBox is on and the box is
// cleared; a value outside MinDate..MaxDate raises 380. A change raises Change.
class DTPicker : public Control {
 public:
  explicit DTPicker(std::string name);
  std::string TypeName() const override { return "DTPicker"; }
  std::string InterfaceName() const override { return "IDTPicker"; }
  const MemberTable& Members() const override;

  Variant GetValue() const override { return value_; }
  void SetValue(const Variant& v) override;
  Date MinDate() const { return minDate_; }
  void SetMinDate(Date d) { minDate_ = d; }
  Date MaxDate() const { return maxDate_; }
  void SetMaxDate(Date d) { maxDate_ = d; }
  bool CheckBox() const { return checkBox_; }
  void SetCheckBox(bool c) { checkBox_ = c; }
  const std::string& CustomFormat() const { return customFormat_; }
  void SetCustomFormat(std::string f) { customFormat_ = std::move(f); }

  void UserPickDate(Date d) { SetValue(Variant(d)); }
  void UserClearCheck() { if (checkBox_) SetValue(Variant::Null()); }

 private:
  Variant value_;
  Date minDate_, maxDate_;
  bool checkBox_ = false;
  std::string customFormat_;
};

}  // namespace qv::forms
