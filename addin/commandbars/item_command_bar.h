#pragma once
// The item window's command bar (clsCommandBar): every window of an opened
// system item gets the product's controls on its "Standard" bar and in its
// "Actions" menu, the Views combo box, the bar "Quorvel" with the buttons
// that act on the item's linked items, and the links, mail and activity
// bars its folder class asks for. The instance keeps the wrappers of the
// controls it made (buttons and combo boxes, in the order made) for the
// life of the window's item wrapper, and removes an earlier build's bars
// and controls before it builds.
#include <memory>
#include <string>
#include <vector>

#include "addin/commandbars/control_builder.h"
#include "addin/inspectors/folder_classes_by_alias.h"
#include "addin/runtime/addin_objects.h"
#include "addin/runtime/execution_log.h"
#include "addin/runtime/folder_class_face.h"
#include "addin/runtime/message_boxes.h"
#include "platform/automation/object.h"

namespace qv::modCommandBar {

class ItemCommandBar;

// What the bar asks of the client, the parameters and the mail.
class ItemBarSources {
 public:
  virtual ~ItemBarSources() = default;
  // The parameter "Import Contact Items into Quorvel" (on by default).
  virtual bool ImportContactItems() = 0;
  // The parameter "Simulate ALT-N" (off by default).
  virtual bool SimulateAltN() = 0;
  // Whether the item lies in the user's own default Contacts folder; raises
  // when that cannot be read.
  virtual bool InUsersContacts(const Variant& item) = 0;
  // The client's version text ("11.0.5608.0").
  virtual std::string ClientVersion() = 0;
  // WordAsMailEditor.
  virtual bool WordAsMailEditor() = 0;
  // The command bars of the client's active item window.
  virtual Variant ActiveInspectorBars() = 0;
  // The folder of the folder set under that alias; Nothing without one.
  virtual Variant FolderByAlias(const std::string& alias) = 0;
};

// The links, mail and activity bars, built on the item window's bar.
class SecondaryBars {
 public:
  virtual ~SecondaryBars() = default;
  virtual void SetupDefaultLinksCommandBar(ItemCommandBar& bar) = 0;
  virtual void SetupEmailCommandBar(ItemCommandBar& bar) = 0;
  virtual void SetupRegardingCommandBar(ItemCommandBar& bar, const Variant& folderClass) = 0;
};

struct ItemCommandBarNeighbours {
  modQVL::ExecutionLog& tracer;
  runtime::MessageBoxes& boxes;
  ControlBuilder& builder;
  inspectors::FolderClassesByAlias& folderClasses;
  ItemBarSources& sources;
  SecondaryBars& secondary;
};

class ItemCommandBar : public Object, public runtime::WrapperFace {
 public:
  explicit ItemCommandBar(const ItemCommandBarNeighbours& neighbours);
  ~ItemCommandBar() override;
  std::string TypeName() const override { return "clsCommandBar"; }
  const MemberTable& Members() const override;

  bool Answers(runtime::WrapperMember member) const override {
    using M = runtime::WrapperMember;
    return member == M::ParentItemClass || member == M::SetObject;
  }
  // The item wrapper of the window, kept as a reference (it keeps this);
  // setting it drops both collections.
  Variant ParentItemClass() const override;
  void SetParentItemClass(const Variant& itemWrapper) override;
  // Builds the window's bars for the item, after removing an earlier build.
  void SetObject(const Variant& item) override;

  // The bar last worked on: "Standard", or "Quorvel" once made.
  Variant CommandBar() const { return commandBar_; }
  Variant InspectorBars() const { return inspectorBars_; }
  // The wrappers of the buttons and combo boxes made, in the order made.
  Variant Buttons() const { return buttons_; }
  Variant ComboBoxes() const { return comboBoxes_; }
  // The control of the first button, then combo box, whose Tag is like the
  // pattern (a "*" appended when it has none; case counts); Nothing.
  Variant FindControl(const std::string& tag) const;
  // FindControl of each pattern, in one walk of the wrappers: the page
  // buttons look up seven controls at every change of page, and each walk
  // reads every wrapper's control and Tag again.
  std::vector<Variant> FindControls(const std::vector<std::string>& tags) const;
  // A control added through the one builder with this bar as owner.
  Variant Add(const ControlRequest& request);
  // The item wrapper's item (GetClassItem); Nothing.
  Variant Item() const;
  ControlBuilder& Builder() { return n_.builder; }

 private:
  void CleanUpCommandBars(const Variant& item);
  void Build(const Variant& item);
  void AddDefaultItems(const runtime::FolderTextList& entries);
  Variant Owner() const { return Variant(std::const_pointer_cast<Object>(shared_from_this())); }

  ItemCommandBarNeighbours n_;
  std::weak_ptr<Object> parent_;
  Variant inspectorBars_ = Variant::Nothing();
  Variant commandBar_ = Variant::Nothing();
  Variant buttons_;
  Variant comboBoxes_;
};

// A new, unbound item-window bar (what the item wrappers open with).
std::shared_ptr<ItemCommandBar> NewItemCommandBar(const ItemCommandBarNeighbours& neighbours);

}  // namespace qv::modCommandBar
