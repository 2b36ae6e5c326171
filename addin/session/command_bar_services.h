/*
 * The classes here are thin adapters: each implements one interface that the command bars declare
 * and forwards to session services given at construction. Those services are held by reference, so
 * they must outlive the adapters, and a change inside them is seen at the next call. One-line
 * forwards are written in the class, while answers that need several steps or a fallback are in
 * the source file. The only data an adapter gathers for itself is the list of view names in the
 * views combo's sources.
 */
#pragma once
// The session's answers to what the command bars' builders and combo boxes
// ask: the client's windows and folders, item fields, the folder model's
// aliases, the recent-items list, the link-field rebuild and association
// items, the pick lists and the stores' public folders.
// Recipient entry is the mail's and not built yet: its stand-in raises 91.
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "addin/commandbars/combo_builders.h"
#include "addin/commandbars/activity_bar.h"
#include "addin/commandbars/control_builder.h"
#include "addin/parameters/parameter_store.h"
#include "addin/commandbars/item_command_bar.h"
#include "addin/commandbars/links_mail_bars.h"
#include "addin/runtime/message_boxes.h"
#include "addin/folders/folder_model.h"
#include "addin/runtime/registry_settings.h"
#include "addin/commandbars/recent_items.h"
#include "addin/folders/folder_rights.h"
#include "addin/inspectors/association_neighbours.h"
#include "addin/links/link_list_rebuild.h"
#include "addin/parameters/parameter_loader.h"
#include "addin/parameters/pick_lists.h"
#include "addin/runtime/field_prefix.h"
#include "addin/runtime/folder_aliases.h"
#include "addin/runtime/item_fields.h"
#include "addin/runtime/session_objects.h"
#include "addin/session/post_load_steps.h"
#include "addin/stores/folder_conversion.h"
#include "addin/stores/store_classification.h"
#include "addin/stores/store_folders.h"
#include "platform/mapi/store.h"

namespace qv::session {

// A bundle of references for SessionComboChoiceSources, so that its constructor takes one
// argument. Every reference must be bound when the bundle is made, and a braced list has to follow
// the order of the members. Copying the bundle copies the references and not the services.
struct ComboChoicePartsOfSession {
  const runtime::SessionObjects& objects;
  stores::FolderConversion& conversion;
  runtime::FieldPrefix& prefix;
  runtime::ItemFields& fields;
  runtime::FolderAliases& folderAliases;
  runtime::ItemFolderAliases& itemAliases;
  modQVL::RecentItems& recent;
  links::LinkListRebuild& linkFields;
  inspectors::AssociationItems& associations;
  inspectors::MessagePump& pump;
  modQVL::ExecutionLog& tracer;
};

// Answers what a combo box needs when an entry is chosen: reading and writing item fields, finding
// recent items and aliases, and linking two items. The bundle is copied into p_, so the caller's
// own bundle may go away after construction, but the services it refers to may not.
class SessionComboChoiceSources : public modCommandBar::ComboChoiceSources {
 public:
  explicit SessionComboChoiceSources(const ComboChoicePartsOfSession& parts) : p_(parts) {}
  std::int32_t ExplorerCount() override;
  Variant ActiveInspectorItem() override;
  std::string SafeEntryID(const Variant& object) override { return p_.conversion.SafeEntryID(object); }
  std::string Prefix() override { return p_.prefix.Prefix(); }
  void WriteTextProperty(const Variant& item, const std::string& name, const std::string& text) override;
  bool HasUserProperty(const Variant& item, const std::string& name) override;
  std::string FieldText(const Variant& item, const std::string& name) override;
  std::string FolderAliasOfItem(const Variant& item) override { return p_.itemAliases.GetFolderAliasByItem(item); }
  std::string AliasByFolder(const Variant& folder) override { return p_.folderAliases.GetAliasByFolder(folder); }
  Variant RecentItem(const std::string& text) override { return p_.recent.GetItemFromRecent(text); }
  // The two flags are fixed here, so the bars cannot vary them.
  // SessionCommandFamilies::LinksChanged calls the same rebuild with false as the first flag, so
  // the two calls are not interchangeable.
  void UpdateQvLinks(const Variant& item) override { p_.linkFields.UpdateQvLinks(item, true, false); }
  void CreateAssociationItem(const Variant& associating, const Variant& associated) override;
  void DoEvents(const Variant& caller) override { p_.pump.DoEvents(caller); }

 private:
  ComboChoicePartsOfSession p_;
};

// The pick lists as the list loaders read them, sorted.
class SessionCommandBarPickLists : public modCommandBar::CommandBarPickLists {
 public:
  explicit SessionCommandBarPickLists(parameters::PickListSources& sources) : sources_(sources) {}
  void LoadPickListFromItem(Variant& combo, const std::string& pickList) override {
    // The third argument asks for sorting. SessionActivityBarSources::LoadUnsortedPickList makes
    // the same call with false, so a list that must keep its own order has to go through that
    // method.
    sources_.LoadFromItem(combo, pickList, true, std::string());
  }

 private:
  parameters::PickListSources& sources_;
};

// Supplies the views combo box with a folder's views. FolderToRead decides which folder to use,
// and neither HiddenItems nor NamedViews calls it, so a caller that wants the public folder in
// place of its cached copy must ask FolderToRead first and pass its answer on.
class SessionViewsComboSources : public modCommandBar::ViewsComboSources {
 public:
  SessionViewsComboSources(const runtime::SessionObjects& objects, stores::StoreClassification& classes,
                           stores::StoreFolders& folders, const parameters::LoadedParameters& loaded)
      : objects_(objects), classes_(classes), folders_(folders), loaded_(loaded) {}
  Variant FolderToRead(const Variant& folder) override;
  // The flag is read at each call and does not clear keptViews_; the kept names depend on the
  // store's stamp alone.
  bool ResetViews() override { return loaded_.Flag("Reset Views"); }
  Variant HiddenItems(const Variant& folder) override;
  // A client folder's saved views, read from its hidden items once and
  // kept until its store changes (a change made here, or another
  // connection's commit): every item window and every change of tab page
  // lists the views of its folder.
  std::optional<std::vector<std::string>> NamedViews(const Variant& folder) override;

 private:
  const runtime::SessionObjects& objects_;
  stores::StoreClassification& classes_;
  stores::StoreFolders& folders_;
  const parameters::LoadedParameters& loaded_;
  // The names hold good only while the stamp equals the one the store gives now. NamedViews
  // compares the two before it uses the names, and any other reader of this record has to do the
  // same.
  struct KeptViews {
    mapi::Store::ContentsStamp stamp;
    std::vector<std::string> names;
  };
  // The key joins the store's address with the folder's id, so equal ids in two stores get
  // separate entries. The address serves only to tell stores apart: it is not followed and does
  // not keep the store alive. Entries are replaced and not removed, so the map holds at most one
  // for each folder that was listed.
  std::map<std::pair<const mapi::Store*, mapi::ObjectId>, KeptViews> keptViews_;
};

// Tells the bars' builders what kind of folder they are dealing with and which explorer bars are
// there. IsDefaultFolder compares entry ids with the client's own default folder, whereas
// AliasByFolder relies on the session's alias service, so the two can be asked independently of
// each other.
class SessionFaceSources : public modCommandBar::FaceSources {
 public:
  SessionFaceSources(const runtime::SessionObjects& objects, stores::FolderConversion& conversion,
                     runtime::FolderAliases& aliases, OutlookBarPaneNote& pane)
      : objects_(objects), conversion_(conversion), aliases_(aliases), pane_(pane) {}
  Variant ActiveExplorerBars() override;
  bool IsDefaultFolder(const Variant& folder, std::int32_t which) override;
  std::string AliasByFolder(const Variant& folder) override { return aliases_.GetAliasByFolder(folder); }
  bool OutlookBarPaneFound() override { return pane_.OutlookBarPaneFound(); }

 private:
  const runtime::SessionObjects& objects_;
  stores::FolderConversion& conversion_;
  runtime::FolderAliases& aliases_;
  OutlookBarPaneNote& pane_;
};

// What the item window's bar asks of the client, the parameters and the
// mail.
class SessionItemBarSources : public modCommandBar::ItemBarSources {
 public:
  // Only references are stored and the client is not called here, so the object can be made before
  // any item window is open. The initializers follow the order in which the members are declared,
  // which is the order C++ uses whatever the list says.
  SessionItemBarSources(const runtime::SessionObjects& objects, const parameters::LoadedParameters& loaded,
                        folders::FolderModel& model, modRegistry::RegistryModule& registry,
                        modQVL::ExecutionLog& tracer)
      : objects_(objects), loaded_(loaded), model_(model), registry_(registry), tracer_(tracer) {}
  bool ImportContactItems() override;
  bool SimulateAltN() override { return loaded_.Flag("Simulate ALT-N"); }
  bool InUsersContacts(const Variant& item) override;
  std::string ClientVersion() override;
  bool WordAsMailEditor() override;
  Variant ActiveInspectorBars() override;
  // The directory is fetched from the model at each call and not kept, so the answer comes from
  // the directory that the model holds at that moment.
  Variant FolderByAlias(const std::string& alias) override { return model_.Directory().GetFolderByAlias(alias); }

 private:
  const runtime::SessionObjects& objects_;
  const parameters::LoadedParameters& loaded_;
  folders::FolderModel& model_;
  modRegistry::RegistryModule& registry_;
  modQVL::ExecutionLog& tracer_;
};

// What the Activity bar asks of the parameters, the pick lists and the
// item fields.
class SessionActivityBarSources : public modCommandBar::ActivityBarSources {
 public:
  // Two sources of parameters are needed: parameters_ serves Parameter, which can pass on a
  // request to create, and loaded_ serves LoadedValue, which only reads the set already in memory.
  SessionActivityBarSources(parameters::ParameterSession& parameters, const parameters::LoadedParameters& loaded,
                            parameters::PickListSources& pickLists, runtime::FieldPrefix& prefix,
                            runtime::ItemFields& fields, stores::FolderConversion& conversion,
                            modQVL::ExecutionLog& tracer)
      : parameters_(parameters), loaded_(loaded), pickLists_(pickLists), prefix_(prefix), fields_(fields),
        conversion_(conversion), tracer_(tracer) {}
  std::string Parameter(const std::string& name, const std::string& fallback, bool create) override {
    // The fallback is wrapped as a Variant for the parameter session, and whatever comes back is
    // turned into text, so the bar receives a string even for a parameter of another type.
    return parameters_.GetParameter(name, Variant(fallback), create).ToString();
  }
  std::string LoadedValue(const std::string& name, const std::string& fallback) override;
  // A pick list exists when the search returns an object. Its entries are not looked at, so a list
  // with no entries still counts.
  bool PickListExists(const std::string& name) override { return pickLists_.FindPickList(name).HoldsObject(); }
  void LoadUnsortedPickList(const Variant& combo, const std::string& name) override;
  std::string Prefix() override { return prefix_.Prefix(); }
  std::string FieldText(const Variant& item, const std::string& name) override {
    return fields_.FormFieldValue(item, name).ToString();
  }
  bool FieldFlag(const Variant& item, const std::string& name) override;
  void EnsureUserProperty(const Variant& item, const std::string& name, std::int32_t type) override;
  std::string SafeEntryID(const Variant& item) override { return conversion_.SafeEntryID(item); }

 private:
  parameters::ParameterSession& parameters_;
  const parameters::LoadedParameters& loaded_;
  parameters::PickListSources& pickLists_;
  runtime::FieldPrefix& prefix_;
  runtime::ItemFields& fields_;
  stores::FolderConversion& conversion_;
  modQVL::ExecutionLog& tracer_;
};

// The common property-change handler for "Links" (the item events'), which
// fills the links bar's Links list.
class LinksFilling {
 public:
  virtual ~LinksFilling() = default;
  // The implementation is handed to SessionLinksBarSources as a reference. This small interface
  // lets the links bar start the filling without depending on the class that handles the item
  // events.
  virtual void FillLinks(const Variant& itemWrapper, const Variant& owner) = 0;
};

// Brings together what the links bar shows and what it may do: link folders and recent items come
// from the model and the recent list, the right to modify from the folder rights, and the filling
// of the Links list from the LinksFilling given at construction.
class SessionLinksBarSources : public modCommandBar::LinksBarSources {
 public:
  SessionLinksBarSources(folders::FolderModel& model, const parameters::LoadedParameters& loaded,
                         modQVL::RecentItems& recent, folders::FolderRights& rights, modQVL::ExecutionLog& tracer,
                         runtime::MessageBoxes& boxes, LinksFilling& changes)
      : model_(model), loaded_(loaded), recent_(recent), rights_(rights), tracer_(tracer), boxes_(boxes),
        changes_(changes) {}
  std::vector<Variant> LinkFolderClasses() override;
  // A folder class under the key "Companies" decides the alias; when the model returns none, the
  // answer is "Accounts". The model is asked each time, so the answer follows a change in its
  // folder classes.
  std::string AccountsAlias() override { return model_.FolderClassByKey("Companies") ? "Companies" : "Accounts"; }
  std::string Singular(const std::string& text) override;
  Variant RecentRecordset() override { return recent_.RecentRecordset(); }
  void FillList(const Variant& list, const Variant& source, const std::string& alias) override {
    recent_.FillList(list, source, alias);
  }
  void FillLinks(const Variant& itemWrapper, const Variant& owner) override { changes_.FillLinks(itemWrapper, owner); }
  bool MessageCanModify(const Variant& item) override { return rights_.MessageCanModify(item); }
  bool EmailFolderExists() override;
  // The answer rests on the pick-list cache being in use. It does not say that a particular
  // parameter has a value.
  bool ParametersLoaded() override { return loaded_.PickListCacheInUse; }

 private:
  folders::FolderModel& model_;
  const parameters::LoadedParameters& loaded_;
  modQVL::RecentItems& recent_;
  folders::FolderRights& rights_;
  modQVL::ExecutionLog& tracer_;
  runtime::MessageBoxes& boxes_;
  LinksFilling& changes_;
};

}  // namespace qv::session
