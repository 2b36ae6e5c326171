#pragma once
// The links bar ("Quorvel Links": the item's links, Open and Remove, a popup
// that links the item to an item of another folder, the recent-items list
// and a popup of related items) and the mail bar ("Quorvel Mail": the
// recipient list of a mail being written, linking the mail, a contact made
// from it and its attachments saved) of an item window; the search window
// builds them with its own owner too. Neither bar is made visible here.
#include <string>
#include <vector>

#include "addin/commandbars/activity_bar.h"
#include "addin/commandbars/control_builder.h"
#include "addin/commandbars/item_command_bar.h"
#include "platform/automation/variant.h"

namespace qv::modCommandBar {

// The caption of a link folder in the popups: a folder named after one of
// the link folders ("<accounts>", contacts, opportunities, teams, users, in
// any case) gets an access key - on every "a" for the accounts folder
// itself, else on its first letter; any other name is kept.
std::string LinkFolderCaption(const std::string& name, const std::string& alias, const std::string& accountsAlias);

// What the bars ask of the folder model, the recent-items list, the item
// events and the rights.
class LinksBarSources {
 public:
  virtual ~LinksBarSources() = default;
  // The link-folder list: the folder classes whose IncludeInLinks is set,
  // in the order the set was loaded.
  virtual std::vector<Variant> LinkFolderClasses() = 0;
  virtual std::string AccountsAlias() = 0;
  // Singular(alias).
  virtual std::string Singular(const std::string& text) = 0;
  // The recent-items recordset (Nothing before one is loaded).
  virtual Variant RecentRecordset() = 0;
  // FillList(list, source, alias).
  virtual void FillList(const Variant& list, const Variant& source, const std::string& alias) = 0;
  // The common property-change handler for "Links": fills the Links list.
  virtual void FillLinks(const Variant& itemWrapper, const Variant& owner) = 0;
  // MessageCanModify(item).
  virtual bool MessageCanModify(const Variant& item) = 0;
  // Whether the system folder aliases name an "E-mail" folder that exists.
  virtual bool EmailFolderExists() = 0;
  // Whether the system parameters are loaded.
  virtual bool ParametersLoaded() = 0;
};

// The two bars for any owner that answers ParentItemClass.
class LinksAndMailBars {
 public:
  virtual ~LinksAndMailBars() = default;
  // SetupDefaultLinksCommandBar(owner, combo boxes (unused), buttons,
  // parent out): every wrapper goes to `buttons`. The bar, or Nothing.
  virtual Variant SetupDefaultLinksCommandBar(const Variant& owner, const Variant& buttons,
                                              Variant& parentItemClass) = 0;
  // SetupEmailCommandBar(owner, combo boxes, buttons): the bar, or Nothing.
  virtual Variant SetupEmailCommandBar(const Variant& owner, const Variant& comboBoxes, const Variant& buttons) = 0;
};

class LinksMailBars : public SecondaryBars, public LinksAndMailBars {
 public:
  LinksMailBars(ControlBuilder& builder, LinksBarSources& sources, ActivityBar& activity)
      : builder_(builder), sources_(sources), activity_(activity) {}

  // `owner` answers ParentItemClass: the window's clsCommandBar or the
  // search window's owner.
  Variant SetupDefaultLinksCommandBar(const Variant& owner, const Variant& buttons, Variant& parentItemClass) override;
  Variant SetupEmailCommandBar(const Variant& owner, const Variant& comboBoxes, const Variant& buttons) override;

  // SecondaryBars, for the item window's bar.
  void SetupDefaultLinksCommandBar(ItemCommandBar& bar) override;
  void SetupEmailCommandBar(ItemCommandBar& bar) override;
  void SetupRegardingCommandBar(ItemCommandBar& bar, const Variant& folderClass) override {
    activity_.SetupRegardingCommandBar(Variant(bar.shared_from_this()), bar.InspectorBars(), folderClass,
                                       bar.ComboBoxes(), bar.Buttons());
  }

 private:
  Variant MakeBar(const Variant& item, const std::string& name);

  ControlBuilder& builder_;
  LinksBarSources& sources_;
  ActivityBar& activity_;
};

}  // namespace qv::modCommandBar
