/*
 * Replaces the window and the builders that the explorer bar code works against, so a test can set
 * their state and read back what was done. BarsWindowFake keeps the window's state in public
 * fields, and its setters only store what they are given. BarBuildersFake creates controls on the
 * bar named in the request, puts a wrapper into a Controls collection and logs the calls in
 * vectors. The two meet in the wrapper's "Control" member: the builder writes it and
 * WrappedControls reads it back, so its name must stay the same in both.
 */
#pragma once
// Fakes shared by the tests of the explorer toolbar and the context-menu
// take-over: the explorer wrapper, the command-bar builders (they add the
// control the way the builders do, and make a late-bound wrapper that keeps
// the control and its parent) and a translator that marks what it
// translated.
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "addin/runtime/message_boxes.h"
#include "addin/runtime/test_support/runtime_test_support.h"
#include "addin/runtime/translator.h"
#include "addin/session/explorer_bars_window.h"
#include "platform/automation/collection.h"
#include "platform/automation/object.h"

namespace qv::session::testing {

using runtime::test::FakeObject;

// Marks a translated text with `mark` around it ("" leaves texts alone).
class MarkingTranslator : public runtime::Translator {
 public:
  // Public so that a test can change it between calls: with "*" the text "Open" becomes "*Open*",
  // which no longer matches a name the client knows.
  std::string mark = "~";
  std::string Translate(const std::string& text) override { return mark + text + mark; }
};

class CountingBoxes : public runtime::MessageBoxes {
 public:
  std::vector<std::string> prompts;
  // The title goes both ways: an empty one is replaced with "Quorvel" for the caller to see, while
  // a given one stays. The answer is 1 whatever buttons were asked for.
  std::int32_t Show(const std::string& prompt, std::int32_t, std::string& title) override {
    if (title.empty()) title = "Quorvel";
    prompts.push_back(prompt);
    return 1;
  }
};

class BarsWindowFake : public ExplorerBarsWindow {
 public:
  BarsWindowFake(Variant explorerObject, bool defaultWindow)
      : explorer(std::move(explorerObject)), isDefault(defaultWindow) {
    // A getter and not a stored value, because ResetControls puts a new collection in place and
    // the owner must hand out the current one. It captures this, so the owner's Controls may be
    // read only while the fake lives at the same address.
    owner->WithGetter("Controls", [this](Args&) { return Variant(controls); });
  }

  Variant explorer;
  bool isDefault;
  std::shared_ptr<FakeObject> owner = runtime::test::FakeWrapper::Make("clsExplorer");
  std::shared_ptr<Collection> controls = Collection::Create();
  int resets = 0;
  bool toolbarBuilt = false;
  Variant exportButton = Variant::Nothing();
  Variant publishMenu = Variant::Nothing();
  Variant hooked = Variant::Nothing();
  bool contextMenuDone = false;

  Variant GetExplorerObject() override { return explorer; }
  bool IsDefault() override { return isDefault; }
  Variant Owner() override { return Variant(owner); }
  Variant Controls() override { return Variant(controls); }
  void ResetControls() override {
    ++resets;
    // A new collection replaces the old one instead of emptying it, so code that still holds the
    // old one keeps seeing its wrappers.
    controls = Collection::Create();
  }
  void SetToolbarBuilt(bool built) override { toolbarBuilt = built; }
  void SetExportButton(const Variant& control) override { exportButton = control; }
  void SetPublishMenu(const Variant& control) override { publishMenu = control; }
  Variant HookedControl() override { return hooked; }
  void SetHookedControl(const Variant& control) override { hooked = control; }
  bool ContextMenuDone() override { return contextMenuDone; }
  void SetContextMenuDone(bool done) override { contextMenuDone = done; }

  // The controls the wrappers in Controls stand for, in order.
  std::vector<Variant> WrappedControls() const {
    std::vector<Variant> out;
    // Relies on each wrapper having a "Control" member, as those made by BarBuildersFake::Wrapper
    // do.
    for (const Variant& wrapper : controls->Items()) out.push_back(GetMember(wrapper, "Control"));
    return out;
  }
};

class BarBuildersFake : public ExplorerBarBuilders {
 public:
  BarBuildersFake(runtime::Translator& translator, std::filesystem::path programFolder)
      : translator_(translator), programFolder_(std::move(programFolder)) {}

  struct Made {
    CommandBarControlRequest request;
    Variant control;
    std::shared_ptr<FakeObject> wrapper;
    bool picture = false;  // the picture file was found
  };
  std::vector<Made> made;
  struct Face {
    Variant control;
    std::string messageClass;
    Variant folder;
  };
  std::vector<Face> faces;
  struct Shortcuts {
    std::string group;
    Variant popup;
    Variant parent;
    bool remove;
  };
  std::vector<Shortcuts> shortcuts;
  // A source is logged even when it holds no names, so its presence shows the call and not that
  // something was added.
  std::vector<Variant> filled;  // the sources FillList was given

  static std::shared_ptr<FakeObject> Wrapper(const std::string& type, const Variant& control, const Variant& parent) {
    auto wrapper = runtime::test::FakeWrapper::Make(type);
    wrapper->With("Control", control).With("ParentItemClass", parent);
    return wrapper;
  }

  Variant AddCommandBarControl(const Variant& parent, const Variant& controls,
                               const CommandBarControlRequest& r) override {
    // Position 0 means no place was asked for and is passed on as an omitted argument; position 3
    // is passed as 3, to put the control before the third one.
    Variant before = r.position != 0 ? Variant(r.position) : Variant();
    Variant control = CallMember(GetMember(r.bar, "Controls"), "Add",
                                 {Variant(r.type), Variant(), Variant(), before, Variant(true)});
    LetMember(control, "Caption", Variant(r.caption));
    LetMember(control, "BeginGroup", Variant(r.beginGroup));
    // Only a request of type 1 gets a style, and only a nonzero one; otherwise the control keeps
    // the style it was created with.
    if (r.type == 1 && r.style != 0) LetMember(control, "Style", Variant(r.style));
    LetMember(control, "Tag", Variant(r.tag));
    // The tooltip alone goes through the translator; the caption is set as the request gives it,
    // so callers pass it in its final wording.
    if (!r.toolTip.empty()) LetMember(control, "TooltipText", Variant(translator_.Translate(r.toolTip)));
    if (r.faceId != 0) LetMember(control, "FaceId", Variant(r.faceId));
    if (r.width != 0) LetMember(control, "Width", Variant(r.width));
    // The empty name is ruled out first, since joining it to the program folder would give the
    // folder itself, which exists and would count as a picture found.
    bool picture = !r.pictureFile.empty() && std::filesystem::exists(programFolder_ / r.pictureFile);
    auto wrapper = Wrapper(r.type == 4 ? "clsCommandBarComboBox" : "clsCommandBarButton", control, parent);
    // The wrapper goes into the collection passed in, not into the parent's Controls as in
    // WrapButton, so a caller can gather the wrappers elsewhere.
    CallMember(controls, "Add", {Variant(wrapper)});
    made.push_back({r, control, wrapper, picture});
    return control;
  }
  void WrapButton(const Variant& control, const Variant& owner) override {
    auto wrapper = Wrapper("clsCommandBarButton", control, owner);
    CallMember(GetMember(owner, "Controls"), "Add", {Variant(wrapper)});
  }
  void SetFace(const Variant& control, const std::string& messageClass, const Variant& folder) override {
    faces.push_back({control, messageClass, folder});
  }
  void SetupQuorvelBar(const std::string& group, const Variant& popup, const Variant& parent, bool remove) override {
    shortcuts.push_back({group, popup, parent, remove});
  }
  void FillList(const Variant& list, const Variant& source, const std::string&) override {
    filled.push_back(source);
    // The source has to be enumerable and yield the names themselves; the alias in the third
    // parameter has no effect here.
    for (const Variant& name : Target(source).Enumerate()) CallMember(list, "AddItem", {name});
  }

  // The request whose Tag is `tag`; nullptr when none was made.
  const Made* ByTag(const std::string& tag) const {
    // The first match wins when a tag was used twice. The pointer leads into made, so a later
    // AddCommandBarControl may move the entries and leave it dangling.
    for (const Made& m : made) {
      if (m.request.tag == tag) return &m;
    }
    return nullptr;
  }

 private:
  runtime::Translator& translator_;
  std::filesystem::path programFolder_;
};

}  // namespace qv::session::testing
