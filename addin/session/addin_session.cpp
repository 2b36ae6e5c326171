#include "addin/session/addin_session.h"

#include <utility>

#include "addin/controls/control_events.h"
#include "addin/controls/button_tag_members.h"
#include "addin/controls/control_lookup_members.h"
#include "addin/dialogs/common_dialog.h"
#include "addin/dialogs/dialog_hook.h"
#include "addin/dialogs/frm_status.h"
#include "addin/dialogs/keyboard.h"
#include "addin/dialogs/status_cancel_service.h"
#include "addin/dialogs/status_window_service.h"
#include "addin/folders/client_custom_fields.h"
#include "addin/folders/client_folder_definitions.h"
#include "addin/folders/client_folder_members.h"
#include "addin/folders/client_folder_rights.h"
#include "addin/folders/custom_field_posts.h"
#include "addin/folders/folder_cache_rights.h"
#include "addin/folders/client_folder_classes.h"
#include "addin/folders/folder_class_defaults.h"
#include "addin/folders/folder_definition_store.h"
#include "addin/folders/client_folder_views.h"
#include "addin/folders/client_language_folders.h"
#include "addin/folders/folder_model.h"
#include "addin/folders/folder_views_walk.h"
#include "addin/folders/folder_set_load.h"
#include "addin/folders/folder_parameter_views.h"
#include "addin/folders/folder_rights.h"
#include "addin/folders/folder_user_fields.h"
#include "addin/inspectors/associated_defaults.h"
#include "addin/inspectors/associated_field_copying.h"
#include "addin/inspectors/field_change_recording.h"
#include "addin/inspectors/item_close.h"
#include "addin/inspectors/open_wrappers.h"
#include "addin/inspectors/wrapper_registry.h"
#include "addin/items/association_wrapper.h"
#include "addin/items/document_item_class.h"
#include "addin/items/appointment_item_class.h"
#include "addin/items/item_wrappers.h"
#include "addin/items/post_item_class.h"
#include "addin/items/public_appointment_class.h"
#include "addin/items/task_item_class.h"
#include "addin/links/field_list_copy.h"
#include "addin/links/cls_field_changes.h"
#include "addin/links/field_change_log.h"

#include "addin/links/contact_smtp_address.h"
#include "addin/links/item_creation.h"
#include "addin/links/item_identity.h"
#include "addin/links/client_item_identity.h"
#include "addin/links/client_key_field_search.h"
#include "addin/links/key_field_search.h"
#include "addin/links/key_search_session.h"
#include "addin/links/message_forms.h"
#include "addin/parameters/client_object.h"
#include "addin/parameters/client_session.h"
#include "addin/parameters/folder_language.h"
#include "addin/parameters/language_session.h"
#include "addin/parameters/locale_text.h"
#include "addin/parameters/parameter_loader.h"
#include "addin/parameters/parameter_members.h"
#include "addin/parameters/parameter_store.h"
#include "addin/parameters/script_runner.h"
#include "addin/parameters/translate.h"
#include "addin/runtime/deferred_action_neighbours.h"
#include "addin/runtime/event_log.h"
#include "addin/runtime/folder_picker.h"
#include "addin/runtime/folder_user_fields.h"
#include "addin/runtime/execution_log.h"
#include "addin/runtime/item_fields.h"
#include "addin/runtime/logging_switches.h"
#include "addin/runtime/registry_settings.h"
#include "addin/runtime/session_objects.h"
#include "addin/runtime/session_state.h"
#include "addin/runtime/show_message.h"
#include "addin/runtime/started_processes.h"
#include "addin/runtime/timer_registry.h"
#include "addin/runtime/win_api.h"
#include "addin/runtime/word_control.h"
#include "addin/session/appointment_item_services.h"
#include "addin/session/associated_item_services.h"
#include "addin/session/association_item_services.h"
#include "addin/session/association_query_services.h"
#include "addin/session/parent_default_services.h"
#include "addin/session/association_services.h"
#include "addin/session/association_wrapper_services.h"
#include "addin/session/recent_items_services.h"
#include "addin/session/cls_explorers.h"
#include "addin/session/company_services.h"
#include "addin/session/contact_item_services.h"
#include "addin/session/combo_box_services.h"
#include "addin/session/control_binding_services.h"
#include "addin/session/control_link_services.h"
#include "addin/session/key_search_services.h"
#include "addin/session/form_wrapper_services.h"
#include "addin/session/running_hub.h"
#include "addin/session/explorer_context_menu.h"
#include "addin/session/explorer_session_services.h"
#include "addin/session/explorer_toolbar.h"
#include "addin/session/folder_class_neighbours.h"
#include "addin/session/folder_alias_services.h"
#include "addin/session/folder_item_handlers.h"
#include "addin/session/folder_item_services.h"
#include "addin/session/folder_table_neighbours.h"
#include "addin/session/association_services.h"
#include "addin/mail/mail_addresses.h"
#include "addin/session/common_handler_services.h"
#include "addin/session/contact_lookup_services.h"
#include "addin/session/document_item_services.h"
#include "addin/session/inspector_window_services.h"
#include "addin/links/client_change_keys.h"
#include "addin/links/client_field_copy.h"
#include "addin/session/field_attribute_services.h"
#include "addin/session/field_change_services.h"
#include "addin/session/item_event_services.h"
#include "addin/session/item_window_services.h"
#include "addin/session/tab_page_services.h"
#include "addin/session/item_save_services.h"
#include "addin/session/item_handler_services.h"
#include "addin/session/link_services.h"
#include "addin/session/link_repair_services.h"
#include "addin/session/primary_contacts_services.h"
#include "addin/folders/client_required_folder.h"
#include "addin/session/folder_maintenance_neighbours.h"
#include "addin/session/language_neighbours.h"
#include "addin/session/pick_list_sources.h"
#include "addin/session/post_item_services.h"
#include "addin/session/post_load_steps.h"
#include "addin/session/property_page_note.h"
#include "addin/session/wizard_services.h"
#include "addin/session/qv_folders_services.h"
#include "addin/session/session_mapi_cleanup.h"
#include "addin/session/search_window_services.h"
#include "addin/session/task_item_services.h"
#include "addin/session/item_removal_services.h"
#include "addin/session/recipient_link_services.h"
#include "addin/session/user_link_services.h"
#include "addin/session/user_smtp_address.h"
#include "addin/session/view_control_services.h"
#include "addin/session/hub_services.h"
#include "addin/session/item_routing_services.h"
#include "addin/session/mail_linking_services.h"
#include "addin/session/journal_item_services.h"
#include "addin/session/meeting_item_services.h"
#include "addin/session/mail_item_services.h"
#include "addin/session/item_identity_services.h"
#include "addin/items/mail_item_behaviour.h"
#include "addin/shell/cls_general.h"
#include "addin/sync/ripple_recordset.h"
#include "addin/shell/general_item_folders.h"
#include "addin/shell/general_root.h"
#include "addin/shell/shell_services.h"
#include "addin/shell/shell_session.h"
#include "addin/stores/client_store_queries.h"
#include "addin/stores/mailbox_owners.h"
#include "addin/stores/root_test.h"
#include "addin/stores/store_classification.h"
#include "addin/stores/store_folders.h"
#include "addin/stores/store_neighbours.h"
#include "addin/stores/store_names.h"
#include "addin/stores/store_services.h"
#include "addin/stores/value_cache.h"
#include "platform/automation/error.h"
#include "platform/automation/progid.h"
#include "platform/outlook/application.h"

namespace qv::session {

struct AddinSession::Wiring {
  // The store session's conversions and folder paths, as the folder model
  // asks for them.
  class SessionFolderAccess : public folders::StoreFolderAccess {
   public:
    explicit SessionFolderAccess(stores::StoreFolders& folders) : folders_(folders) {}
    Variant MapiFolder2OutlookFolder(const Variant& cdoFolder) override {
      return folders_.conversion.MapiFolder2OutlookFolder(cdoFolder);
    }
    Variant OutlookFolder2MapiFolder(const Variant& folder) override {
      Variant session = Variant::Nothing();
      return folders_.conversion.OutlookFolder2MapiFolder(folder, session);
    }
    Variant OutlookFolder2MapiFolderIn(const Variant& folder, Variant& session) override {
      return folders_.conversion.OutlookFolder2MapiFolder(folder, session);
    }
    std::string GetFolderPath(const Variant& folder) override { return folders_.paths.GetFolderPath(folder); }
    Variant GetFolderByPath(const std::string& path) override { return folders_.paths.GetFolderByPath(path); }
    bool IsSameFolderOrItem(const Variant& first, const Variant& second) override {
      return folders_.conversion.IsSameFolderOrItem(first, second);
    }

   private:
    stores::StoreFolders& folders_;
  };

  // The store session's cached-folder resolution, as the folder set's
  // parameter views ask for it.
  class SessionParameterFolders : public folders::ParameterFolderResolution {
   public:
    explicit SessionParameterFolders(stores::StoreFolders& folders) : folders_(folders) {}
    Variant ResolveFolder(const Variant& folder) override { return folders_.cached.ResolveFolder(folder); }
    Variant GetPublicFolder(const Variant& folder) override { return folders_.cached.GetPublicFolder(folder); }

   private:
    stores::StoreFolders& folders_;
  };

  // The tracer cleans up the store session's MAPIUtils while the session
  // lives; afterwards it has the cleanup it had before.
  class TracerCleanup {
   public:
    TracerCleanup(modQVL::ExecutionLog& log, runtime::MapiCleanup& cleanup)
        : log_(log), previous_(std::exchange(log.mapiCleanup, &cleanup)) {}
    ~TracerCleanup() { log_.mapiCleanup = previous_; }
    TracerCleanup(const TracerCleanup&) = delete;
    TracerCleanup& operator=(const TracerCleanup&) = delete;

   private:
    modQVL::ExecutionLog& log_;
    runtime::MapiCleanup* previous_;
  };

  // The execution tracer's state, which every part that traces is given:
  // first, so that it outlives them all.
  modQVL::ExecutionLog tracer;
  // The user's locale and the language: early, so that the translation,
  // which reaches the language, never outlives it.
  modLanguage::UserLocale locale = modLanguage::UserLocale::FromEnvironment();
  modLanguage::LanguageSession language{locale, tracer};

  // The session's objects and values, the translation of visible texts, the
  // status window and the product's message box.
  runtime::SessionObjects objects;
  runtime::SessionState state;
  modLanguage::SessionTranslator translator{language};
  shell::ShellSession shell;
  inspectors::InspectorSession inspectors;
  dialogs::StatusModuleState statusModule{tracer, translator, state};
  dialogs::StatusWindowService statusWindow{statusModule};
  mExtendedMsgBox::CaptionList captions;
  modLanguage::ProductMessageBox boxes{translator, statusWindow, objects, state, captions};

  // The runtime's modules.
  runtime::EventLog events;
  modRegistry::RegistryModule registry{events, tracer};
  modTimer::TimerModule timers;
  // The last cursor position the mail timers' IsUserActive compares with,
  // and the folder picker's start folder.
  modWinAPI::UserActivity userActivity;
  modFileSystem::FolderPicker folderPicker;
  // The processes this program started: the only ones it may end.
  runtime::StartedProcesses startedProcesses;
  modWord::WordControl word{objects, translator, boxes, startedProcesses, tracer};

  // Item field access and the neighbours it asks.
  stores::StoreServices store{objects};
  LoggedOnMapiCleanup tracerMapiCleanup{objects, store};
  TracerCleanup tracerCleanup{tracer, tracerMapiCleanup};
  links::IdentityServices identity{tracer, objects};
  inspectors::OpenItemLookup openItems{inspectors, identity};
  shell::ShellFieldPrefix prefix{shell};
  runtime::ItemFields fields{store, identity, openItems, prefix, boxes, tracer};

  // What the timers' deferred actions reach: the mail linking's address
  // book resolves their recipients (and serves the store session below).
  mail::MailAddresses mailAddresses{objects, tracer};
  inspectors::OpenWrapperRegistry wrappers{inspectors, identity, objects, boxes, tracer};
  // clsKeyBoard: shared, so that the message pump it runs between two
  // keystrokes is told who asks.
  std::shared_ptr<dialogs::KeyBoard> keyboard = std::make_shared<dialogs::KeyBoard>(tracer, objects, statusWindow);
  dialogs::DialogHookModule dialogHooks;
  dialogs::gCommonDialog commonDialog{dialogHooks};

  // The folder model: the session's folder set and its folder classes.
  SessionFolderAccess folderSource{storeFolders};
  // The store classification and folders are built below, with the store
  // session that asks the folder model; the model reaches them only once
  // the session runs.
  folders::FolderLookupNeighbours folderNeighbours{storeClasses, loaded, openItems};
  folders::FolderModel folderModel{tracer, objects, boxes, prefix, folderSource, folderNeighbours};
  runtime::DeferredActionNeighbours deferredActions{objects,        state,        mailAddresses,           wrappers,
                                                   *keyboard,      commonDialog, folderModel.Directory()};
  // A folder's alias in the folder set, for every part above the model.
  SessionFolderAliases folderAliases{folderModel};
  // ClientObject's folder directory and lookups by folder and item, while
  // the session lives.
  folders::ClientFolderMembers folderMembers{folderModel};
  // The parameter store and its loaded values, and what ClientObject's
  // members reach through the session's ClientSession; the loader, the
  // store and the language chooser see the folder set through its views.
  SessionParameterFolders parameterFolders{storeFolders};
  folders::FolderSetParameterViews folderSet{folderModel, storeClasses, parameterFolders, identity};
  parameters::ParameterSession parameters{folderSet, language, objects, tracer};
  parameters::LoadedParameters loaded;
  shell::ShellExplorerList explorerList{shell};

  // The store session: the value cache, what it asks of the links, the mail
  // linking and the folder model, and the store classification.
  stores::SessionValueCache valueCache;
  // The key-field search; what it asks of the store session and the shell
  // is made below (see keySearchNeighbours).
  links::KeyFieldSearch keyFields{keySearchNeighbours, valueCache, boxes, tracer};
  stores::StoreContext storeContext{tracer,        objects,  boxes,     loaded,   valueCache,
                                    mailAddresses, identity, keyFields, folderModel};
  stores::StoreClassification storeClasses{storeContext};
  stores::StoreFolders storeFolders{storeContext, storeClasses};
  // What the key-field search asks of the session, and ClientObject's
  // FindMessageByKeyField over it.
  SessionKeySearchShell keySearchShell{shell, contactLookup};
  links::SessionKeySearchNeighbours keySearchNeighbours{objects,  storeClasses,   storeFolders.conversion, fields,
                                                        language, keySearchShell, tracer};
  links::ClientKeyFieldSearch keyFieldMembers{keyFields};
  // ClientObject's GetInfoStoreFromID and IsPublicStore, while the session lives.
  stores::ClientStoreQueries storeQueries{storeClasses};
  // The session state object clsGeneral: what the start-up makes it with
  // (shell::CreateGeneral), and its root as the store session reads and
  // sets it.
  shell::SessionGeneralStores generalStores{objects, storeFolders, storeClasses, identity};
  // clsGeneral's LoadVBForm: the search windows over the folder set and the
  // explorer list.
  SessionSearchWindowFolders searchFolders{folderModel, storeFolders, parameters};
  SessionSearchExplorerList searchExplorers{shell};
  // Its link buttons hand the chosen item back to the asking control.
  SessionSearchLinkServices searchLinkServices{controlLinks.searchReturn, fieldListWriters, associatedFieldCopy};
  SearchWindowLinks searchLinks{{tracer, objects, shell, boxes, searchLinkServices}};
  BuilderSearchWindowBars searchBars{explorerBarBuilders, searchLinks};
  SearchWindow searchWindow{
      {tracer, objects, state, shell, boxes, statusWindow, translator, searchFolders, searchExplorers, searchBars}};
  // clsGeneral's DisplayItem: the folder set's folders and the client's
  // fields of each.
  shell::FolderSetItemFolders generalItemFolders{folderModel};
  shell::GeneralNeighbours generalNeighbours{tracer, objects,       boxes,  statusWindow, shell,
                                             generalStores, loaded, searchWindow, generalItemFolders};
  shell::GeneralRoot generalRoot{objects};
  // The rights questions, from the folders' access lists, and ClientObject's
  // rights members, while the session lives.
  folders::ModelRightsClasses rightsClasses{folderModel};
  folders::FolderRights folderRights{tracer, objects, rightsClasses};
  folders::ClientFolderRights folderRightsMembers{folderRights};
  // The folders' field lists moved through the custom fields posts, and
  // ClientObject's members for them, while the session lives.
  modQVL::FolderUserFields userFieldLists{objects, folderModel.Directory(), translator, tracer};
  folders::CustomFieldNeighbours customFieldNeighbours{userFieldLists, keyFields};
  folders::CustomFieldPosts customFieldPosts{folderModel, customFieldNeighbours};
  folders::ClientCustomFields customFieldMembers{customFieldPosts};
  modQuorvel::FieldVerificationNeighbours fieldVerificationNeighbours{folderModel, userFieldLists, keyFields,
                                                                      identity,    statusWindow,   translator};
  modQuorvel::FieldVerification fieldVerification{fieldVerificationNeighbours};
  // The list controls' loaders (pick lists, databases, folders) and what
  // they reach; ClientObject's pick-list members reach them too.
  SessionListNeighbours listNeighbours{tracer,   objects,  loaded,   folderModel, storeFolders.cached,
                                       storeFolders.conversion, language, identity, fields};
  controls::ListLoaders listLoaders{{tracer, boxes, prefix, translator, keyFields, listNeighbours}};
  SessionPickListSources pickLists{shell, loaded, listLoaders};
  client_object::ClientSession client{parameters, loaded, explorerList, openItems, pickLists, boxes};
  // The links' records, key fields and contact linking, one of each for the
  // session (the field-list copying and the folder helpers they ask are
  // built below).
  SessionLinks sessionLinks{{tracer,      objects,         state,         events,       boxes,
                             statusWindow, fields,         identity,      openItems,    folderModel,
                             folderAliases, folderAliases, routingFolderHelpers, storeFolders.conversion,
                             fieldListWriters, store,      prefix,        keyFields}};
  // The folder classes' field attributes and ClientObject's members for
  // them, while the session lives (the field-change recording they note
  // changes with is built below).
  SessionFieldAttributes fieldAttributes{folderModel, parentDefaults.fields, fieldChanges, fields, events, boxes, tracer};
  // What the item wrappers' shared open and property-change handling is made
  // with, and the open handler (the links' field-list copying it keeps is
  // built below).
  ItemHandlerServices itemHandlers{folderModel,   folderRights, storeClasses,     loaded,
                                   client,        mailAddresses, identity,        fieldListWriters,
                                   sessionLinks.records, sessionLinks.linking, objects, fields,
                                   prefix,        boxes,        tracer,           userLinks,
                                   viewControls.views, fieldAttributes.attributes, linkRepair.repair};
  // CreateObject("Quorvel.ClientObject") makes instances of this session
  // while it lives; what was registered before comes back after it.
  ScopedProgId clientObjectClass{kClientObjectProgId, client_object::ClassFactory(client)};

  // The item windows' associated item and alias defaults: clsGeneral's
  // record of the window a new item is opened from, the folder model's
  // aliases, the loaded system folder aliases and the info stores.
  SessionOpeningWindow openingWindow{objects};
  SessionAssociationFolders associationFolders{folderModel, loaded, storeClasses};
  inspectors::AssociatedDefaults associatedDefaults{{inspectors, identity, objects, openingWindow, folderAliases,
                                                     folderAliases, associationFolders, associationFolders, boxes,
                                                     tracer}};

  // The parameter loader and the neighbours it asks.
  // The field mappings the loader builds from the posts of "Field Mappings".
  links::ItemFieldMappingPosts fieldMappingPosts{fields, prefix, storeFolders};
  links::clsFieldMapping fieldMapping{fieldMappingPosts, events, tracer};
  // The personal folder's setup is the hub's, built below.
  struct HubPersonalFolder : PersonalFolderSetup {
    explicit HubPersonalFolder(HubServices& services) : hubServices(services) {}
    void SetupPersonalStore() override { hubServices.personal.SetupPersonalStore(); }
    HubServices& hubServices;
  } personalFolder{hub};
  SessionPostLoadSteps postLoadSteps{shell, valueCache, folderModel, fieldMapping, personalFolder};
  SessionVersions versions;
  parameters::ParameterLoader loader{statusWindow, folderSet, postLoadSteps, versions, parameters, loaded, boxes};
  // What the session folder object (clsQvFolders) is made with besides the
  // root-folder discovery and the session hub's close: the parameters' first
  // load, the folder set's lookups, the store session's answers, and the
  // handlers of the Items events it follows.
  SessionParameterLoad qvParameterLoad{loader};
  SessionQvFolderSet qvFolderSet{folderModel, loaded};
  SessionQvFolderStores qvFolderStores{objects, storeFolders, storeClasses};
  // The handlers of those events: the field-change engine, the public
  // copies of personal appointments and tasks, and the sent-mail queue with
  // its mail timer.
  SessionFolderItemRecords folderItemRecords{objects, identity, keyFields, fields};
  PublicCopiesNotBuilt publicCopies;
  SessionSentMailLinking sentMailLinking{identity, folderAliases, mailLinking.linking, mailLinking.filing};
  SessionMailPrompt mailPrompt{boxes};
  SentMailQueue sentMail{{tracer, objects, state, statusWindow, translator, loaded, userActivity, timers,
                          deferredActions, sentMailLinking, mailPrompt}};
  FolderItemHandlers folderItemEvents{
      {tracer, objects, boxes, prefix, qvFolderSet, openItems, folderItemRecords, publicCopies}, sentMail};

  // Each user's language per folder set and the language chooser, and what
  // they reach.
  SessionRootMarker rootMarker{objects, fields, keyFields};
  // GetUserSMTPAddress: its ladder of sources, read afresh at each call.
  SessionUserAddressSources userAddressSources{objects, parameters};
  UserSmtpAddress userAddress{userAddressSources, tracer};
  stores::StoreNamesNotBuilt storeNames;
  SessionLanguageBars languageBars{objects, shell};
  parameters::FolderLanguageNeighbours folderLanguageNeighbours{rootMarker, userAddress, storeNames, folderSet,
                                                                languageBars};
  modLanguage::FolderLanguage folderLanguage{language, boxes,   translator, statusWindow,
                                             objects,  folderLanguageNeighbours, tracer};

  // The folder-definition table in its two stores (the start-up cache and
  // the saved defaults), ClientObject's ReadFolderDefaults over it, and the
  // rights check of the shared cache.
  stores::RootSearch rootSearch{storeContext, storeFolders.conversion, storeFolders};
  SessionDefinitionFields definitionFields{fields, itemCreation};
  // What the start-up notes of the folder property-page component.
  PropertyPageNote propertyPage;
  SessionWorkstationNotes workstationNotes{objects, storeClasses, propertyPage};
  SessionFolderRightsSource folderRightsSource{folderRights};
  folders::FolderCacheRightsCheck folderCacheRights{objects, workstationNotes, folderRightsSource};
  folders::FolderDefinitionStores folderTables{
      folderModel, {tracer, objects, boxes, translator, statusWindow, keyFields, rootSearch, storeFolders,
                    definitionFields, folderCacheRights}};
  folders::ClientFolderDefinitions folderDefinitionMembers{folderTables};
  // The loading of the folder set (the cache, else the walk of the tree),
  // as the root-folder discovery asks for it.
  SessionFolderLoad folderLoadSession{objects, statusModule, storeFolders.cached, folderLanguage, client};
  folders::DefinitionStoreNeighbours folderLoadNeighbours{tracer,    objects,      boxes,           translator,
                                                          statusWindow, keyFields, rootSearch,      storeFolders,
                                                          definitionFields, folderCacheRights};
  folders::FolderCacheReader folderCacheReader{folderModel, folderTables, folderLoadNeighbours, folderLoadSession};
  folders::FolderSetLoader folderSetLoader{folderModel, folderTables, folderCacheReader, folderLoadNeighbours,
                                           folderLoadSession};
  folders::SessionFolderSetLoading folderSetLoading{folderModel, folderSetLoader};

  // The renaming of the folders into the session's language, and
  // ClientObject's RenameLanguageFolders.
  dialogs::StatusCancelService languageFolderCancel{statusModule};
  SessionLanguageFolderName languageFolderName{language};
  folders::LanguageFoldersNeighbours languageFolderNeighbours{folderModel, objects,       boxes,
                                                              translator,  statusWindow,  languageFolderCancel,
                                                              languageFolderName};
  folders::LanguageFolders languageFolders{languageFolderNeighbours};
  folders::ClientLanguageFolders languageFolderMembers{languageFolders};

  // The views of the system's folders over the loading's walk of the folder
  // tree, and ClientObject's SaveViews2XML, RestoreViewsFromXML and
  // SetupDefaultViews.
  folders::LoaderFolderWalk folderViewsWalk{folderSetLoader};
  folders::FolderViewsNeighbours folderViewsNeighbours{folderModel,         objects,      boxes,
                                                       translator,          statusWindow, folderViewsWalk,
                                                       rootSearch,          storeFolders.cached, storeClasses};
  folders::FolderViews folderViews{folderViewsNeighbours};
  folders::ClientFolderViews folderViewsMembers{folderViews};

  // The folder-set setup wizard over the session's answers (its store work,
  // what its window asks), as the root discovery and the commands show it:
  // `setupWizard.dialog` is the stores' SetupWizard.
  SessionWizardDefaultViews wizardViews{folderViews};
  SessionSetupWizard setupWizard{tracer,       objects,      boxes,       statusWindow, translator,
                                 storeClasses, storeFolders, rootSearch,  folderModel,  wizardViews,
                                 generalRoot,  propertyPage, dialogHooks};

  // The publishing of form templates (the required folder's form).
  sync::FormPublishingNeighbours formPublishingNeighbours{folderModel, objects, statusWindow, translator};
  sync::FormPublishing formPublishing{formPublishingNeighbours};

  // Folder definitions written into their folders and the "Folders" posts,
  // folder classes made, reset, saved as defaults and restored, and
  // ClientObject's members over them.
  SessionFolderDefaults folderDefaults{folderTables};
  folders::ThreadRetryPause folderRetryPause;
  folders::FolderLocationWriter folderLocations{folderModel, keyFields, folderDefaults, folderRetryPause};
  dialogs::StatusCancelService folderStatusCancel{statusModule};
  folders::FolderClassDefaults folderClassDefaults{
      {folderModel, folderLocations, folderDefaults, statusWindow, folderStatusCancel, translator}};
  folders::ClientFolderClasses folderClassMembers{folderLocations, folderClassDefaults};

  // ClientObject's RequiredFolder: a form's script insists on a folder and
  // lets the user set up a missing one, restoring its saved definition,
  // adding its key fields and publishing its form.
  SessionCaptionedBoxes requiredFolderBoxes{boxes};
  SessionRequiredFolderForms requiredFolderForms{customFieldPosts, formPublishing, fieldVerification};
  folders::ClassDefaultsForRequiredFolder requiredFolderDefaults{folderClassDefaults};
  folders::RequiredFolderNeighbours requiredFolderNeighbours{folderModel,       objects,          requiredFolderBoxes,
                                                             translator,        statusWindow,     identity,
                                                             workstationNotes,  requiredFolderDefaults,
                                                             requiredFolderForms};
  folders::RequiredFolder requiredFolder{requiredFolderNeighbours};
  folders::ClientRequiredFolder requiredFolderMember{requiredFolder};

  // The item wrappers and the handlers their events reach: the field-change
  // recorder, the end of an item (ItemClose) and the rest as built.
  SessionFieldChangeSwitch fieldChangeSwitch{loaded};
  links::FieldChangeMaker fieldChangeMaker;
  inspectors::ItemFieldValues fieldChangeValues{fields};
  inspectors::FieldChangeRecorder fieldChanges{fieldChangeSwitch, fieldChangeMaker, fieldChangeValues, identity, tracer};
  SessionActiveWindow activeWindow{objects};
  SessionItemFolderClasses itemFolderClasses{folderModel};
  SessionFieldChangeFolders fieldChangeFolders{qvFolderSet, objects, folderModel, saveFolderHelpers};
  SessionPersonalStores fieldChangeStores{storeClasses};
  links::ChangeKeys fieldChangeKeys{fieldChangeStores, identity, objects, tracer};
  links::ClientChangeKeys changeKeyMembers{fieldChangeKeys};
  links::FieldChangeLog fieldChangeHistory{
      {fieldChangeFolders, folderAliases, folderAliases, identity, fieldChangeKeys, prefix, tracer}};
  // ClientObject's item conversions and field values, and the removal of a
  // one-off form that the end of an item asks for, while the session lives.
  SessionConversionStores conversionStores{storeFolders.conversion, saveFolderHelpers};
  SessionConversionFolders conversionFolders{folderModel};
  links::ItemConversions itemConversions{{conversionStores, conversionFolders, keyFields, objects, boxes, tracer}};
  links::FieldValues fieldValues{{fields, openItems, objects, tracer}};
  links::MessageFormRemoval messageForms{{conversionStores, itemFolderClasses, objects, tracer}};
  links::ClientItemIdentity itemIdentityMembers{itemConversions, fieldValues, messageForms};
  inspectors::ItemClose itemClose{{inspectors, identity, objects, fieldChangeSwitch, activeWindow, itemFolderClasses,
                                   fieldChangeHistory, messageForms, boxes, tracer}};
  // The item wrappers' shared Write, Send and Close, the journal's user
  // stamp, contacts as recipients and the contact links of new appointments
  // and tasks, with what they ask of the links (ClientObject's members and
  // the contacts' addresses until those are built), the folder set and the
  // form controls (not built).
  ClientObjectItemServices itemLinkServices{userLinks, userLinks};
  SessionHistoryFolders historyFolders{qvFolderSet};
  // The form controls' events: a written item tells the window of the item
  // it is associated with.
  SessionAssociationFolderClasses controlEventFolderClasses{folderModel};
  controls::ItemChangeEvents controlEvents{{openItems, folderAliases, controlEventFolderClasses}};
  inspectors::WriteEventHandler writeHandler{{fieldAttributes.attributes, fieldChangeSwitch, itemConversions, historyFolders,
                                              fieldChangeHistory, controlEvents, boxes, tracer}};
  inspectors::SendEventHandler sendHandler{{objects, itemLinkServices, boxes, tracer}};
  inspectors::CloseEventHandler closeHandler{{objects, boxes, tracer}};
  inspectors::ItemFieldWrites userPropertyWriter{fields};
  inspectors::UserNameStamp userNameStamp{{itemLinkServices, userPropertyWriter, prefix, tracer}};
  links::ContactSmtpAddress contactAddresses;
  inspectors::ContactRecipients contactRecipients{{folderAliases, contactAddresses, boxes, tracer}};
  SessionMessagePump itemMessagePump{tracer, objects, statusWindow};
  LinkRecordsItemLinking contactLinking{sessionLinks.linking};
  inspectors::NewItemContactLinks newItemContactLinks{
      {objects, identity, contactLinking, contactRecipients, itemMessagePump, tracer}};
  // The association items (ClientObject.CreateAssociationItem) with the
  // item wrappers' association defaults; they reach the field copying, the
  // common save handler and the store session's folder helpers built below
  // only once the session runs.
  SessionMessagePump associationItemPump{tracer, objects, statusWindow};
  SessionAssociationItems associationItems{
      {tracer, objects, state, boxes, fields, identity, openItems, folderModel, folderRights, storeFolders,
       saveFolderHelpers, loaded, hub, folderAliases, fieldCopyFolderClasses, associatedFieldCopy,
       associationItemPump, fieldListWriters, fieldChangeHistory, associationSave, itemCreation,
       sessionLinks.records, sessionLinks.linking, sessionLinks.entryIds, contactLookup, prefix,
       fieldAttributes.attributes}};
  // The association and related-item queries (GetAssociationItem,
  // GetItemAssociations, FindRelatedItems).
  SessionAssociationQueries associationQueries{
      {associationItems.folders, associationItems.stores, folderModel, keyFields, sessionLinks.records,
       associationItems.linkLists, itemConversions, associationItemPump, identity, fields, prefix, boxes, tracer}};
  // The display values of items and ParentAndDefault, the one method the
  // field attributes above may name.
  SessionParentDefaults parentDefaults{{associationItems.folders, associationItems.settings, openItems,
                                        associatedFieldCopy, fieldValues, fields, boxes, tracer}};
  // The view controls of the item windows' forms, over the association
  // items' link lists.
  SessionViewControls viewControls{
      {folderModel, associationItems.linkLists, identity, openItems, prefix, boxes, tracer}};
  // What the form controls that stand for another item reach: the search
  // window's return and a control's linked item.
  SessionControlLinks controlLinks{{tracer, objects, boxes, fields, identity, prefix, openItems, folderModel,
                                    storeFolders.conversion, keyFields, sessionLinks.records, sessionLinks.linking,
                                    sessionLinks.primary}};
  // The combo boxes of the item windows' forms (clsComboBox).
  SessionComboBoxes comboBoxes{{tracer, boxes, objects, loaded, folderModel, fields, prefix, keyFields,
                                storeFolders.conversion, listLoaders, controlLinks.linkedItems, timers,
                                deferredActions}};
  // The list boxes, check boxes, text boxes and command buttons of the item
  // windows' forms, and the command buttons' Tag commands.
  SessionFormWrappers formWrappers{{tracer, boxes, objects, loaded, folderModel, fields, prefix,
                                    storeFolders.conversion, searchWindow, generalItemFolders,
                                    controlLinks.linkedItems}};
  // The item window's link commands, which rebuild an item's link fields
  // with the association items' rebuild.
  SessionLinkFieldsRebuild linkFieldsRebuild{associationItems.linkFields};
  modCommandBar::LinkCommands linkCommands{{sessionLinks.records, linkFieldsRebuild, boxes, tracer}};
  // The association code of the item windows (clsGeneral's association
  // helpers, CreateAssociation); it asks the common save handler and the
  // field copying between associated items built below only once the
  // session runs.
  SessionAssociations associations{{tracer, objects, boxes, statusWindow, inspectors, identity, prefix, fields,
                                    folderModel, associationFolders, associationSave, associatedFieldCopy,
                                    sessionLinks.records, sessionLinks.linking, contactLookup,
                                    associationItems.creation, viewControls.views}};
  // What each item window's wrapper (clsInspector, made for the item
  // wrappers by `NewWindowWrapper`) and the item-window helpers reach.
  SessionFolderViewFlag folderViewFlag{objects};
  SessionContactNameParser contactNameParser{registry, objects};
  // The recent-items list, stored per folder set in the personal folder;
  // the item windows' close adds the contacts to it.
  SessionRecentItems recentItems{
      {loaded, folderModel, fields, storeFolders.conversion, sessionLinks.records, keyFields, generalRoot, objects,
       tracer},
      boxes};
  SessionInspectorRecentItems inspectorRecentItems{recentItems.list};
  SessionPublicCopySync inspectorPublicCopies{publicCopies};
  inspectors::ItemCloseClosing itemClosing{itemClose};
  SessionExplorerWrappers inspectorExplorers{shell};
  SessionLinkMessagePump inspectorPump{tracer};
  SessionMailContactLinks mailContactLinks{sessionLinks.linking, itemLinkServices};
  mod2007::NewContactMailLink newContactMailLink{{objects, inspectorExplorers, inspectorPump, mailContactLinks}};
  // Goes before the neighbours above: a window's wrapper released later
  // leaves them alone.
  std::shared_ptr<const bool> inspectorWindowsAlive = std::make_shared<const bool>(true);
  inspectors::InspectorWrapperNeighbours inspectorWindows{
      tracer,     objects,    activeWindow, folderViewFlag, folderAliases, contactNameParser,
      inspectorRecentItems, inspectors, identity, itemClosing, inspectorPublicCopies, newContactMailLink,
      inspectorWindowsAlive};
  // The common save handler is built below, with the store session's folder
  // helpers the hub's values are given to; the events reach it only once the
  // session runs.
  inspectors::RecordedPropertyChanges propertyChangeLog{fieldChanges};
  inspectors::PropertyChangeHandler propertyChange{itemHandlers.ChangeNeighbours(propertyChangeLog, folderAliases)};
  SessionItemEditRights itemEditRights{folderRights};
  SessionItemEvents itemEvents{{inspectors, fieldChanges, itemClose, associatedDefaults, commonSave, objects,
                                writeHandler, sendHandler, closeHandler, userNameStamp, associations.helpers,
                                inspectorWindows, tracer, itemHandlers.open, propertyChange, itemEditRights}};
  // The binding of the item windows' form controls; the tab pages made
  // below are reached once the session runs.
  SessionControlBinding controlBinding{comboBoxes, formWrappers, tabPages,
                                       {loaded, translator, listLoaders, viewControls.views, objects, fields},
                                       tracer, boxes};
  SessionItemWindowParts itemWindowParts{itemMessagePump, controlBinding.binding, tracer, boxes};
  // The mail wrapper's own behaviour and what it reaches.
  // The mail linking is built below; the wrapper reaches it once the
  // session runs.
  SessionMailItemLinking mailItemLinking{mailLinking.linking, mailLinking.filing};
  SessionMailItemLinks mailItemLinks{sessionLinks.linking};
  SessionMailItem mailItemSession{{loaded, folderAliases, identity, storeFolders.conversion, activeWindow, fields}};
  items::MailItemBehaviour mailItemClass{{mailItemLinking, mailItemLinks, mailItemSession}};
  // The post wrapper's own behaviour: the system's own posts (parameters,
  // pick lists, field mappings, field-change history items).
  SessionPostItems postItems{{folderModel, loaded, parameters, loader, fields, identity, linkFieldsRebuild, objects,
                              activeWindow, contactRecipients, tracer}};
  items::PostItemClass postItemClass{{postItems, postItems, postItems, postItems}};
  // The association wrapper's: its links, its form's design mode and the
  // entity folders of its association folder.
  SessionAssociationWrapperLinks associationWrapperLinks{sessionLinks.records, associationItems.linkFields, fields,
                                                         identity};
  SessionFormDesignMode formDesignMode{objects};
  SessionAssociationSides associationSides{folderModel, keyFields};
  items::AssociationWrapperBehaviour associationClass{{associationWrapperLinks, formDesignMode, associationSides}};
  // The document wrapper's own behaviour: document posts linked and
  // associated with the current user.
  SessionDocumentItems documentItems{
      {sessionLinks, userLinks, linkFieldsRebuild, associationItems.creation, parameters, identity}};
  items::DocumentItemClass documentItemClass{{documentItems, documentItems, formDesignMode}};
  // The appointment wrappers' own behaviour and what it asks of the session.
  SessionAppointmentLinks appointmentLinks{sessionLinks.linking, userLinks, associationItems.linkFields, identity};
  SessionAppointmentFields appointmentFields{fields, parentDefaults.fields};
  SessionAppointmentStores appointmentStores{objects, generalRoot, folderRights, routingFolderHelpers};
  SessionAppointmentSettings appointmentSettings{loaded, language, translator};
  items::AppointmentItemClass appointmentItemClass{
      {appointmentLinks, appointmentFields, appointmentStores, appointmentSettings, formDesignMode, timers,
       deferredActions}};
  items::PublicAppointmentClass publicAppointmentClass{appointmentLinks, appointmentStores};
  // The task wrappers' own: the user's own tasks, and the public copies
  // that lead to them.
  SessionTaskItems taskItems{
      {storeClasses, fields, userLinks, associationItems.linkFields, loaded, parentDefaults.fields, objects}};
  items::TaskItemClass taskItemClass{taskItems, boxes};
  SessionPublicTasks publicTasks{objects, routingFolderHelpers, sessionLinks.linking};
  items::PublicTaskItemClass publicTaskItemClass{publicTasks, boxes};
  // What each item class adds to the wrappers' common road, one entry a
  // class ({"clsContactItem", &behaviour}); a class left out keeps the
  // common road.
  SessionContactItems contactItems{{folderModel, loaded, parameters, contactNameParser, objects, userLinks,
                                    associationItems.linkFields, associationItems.creation, fields, prefix, boxes}};
  items::ItemClassBehaviours itemClasses{
      {"clsContactItem", &contactItems.behaviour},
      // Made at the end of the wiring: only their places are taken here.
      {"clsMeetingItem", &meetingItemClass},
      {"clsJournalItem", &journalItemClass},
      {"clsMailItem", &mailItemClass},
      {"clsPostItem", &postItemClass},
      {"clsAssociations", &associationClass},
      {"clsDocumentItem", &documentItemClass},
      {"clsAppointmentItem", &appointmentItemClass},
      {"clsPublicAppointments", &publicAppointmentClass},
      {"clsTaskItem", &taskItemClass},
      {"clsPublicTaskItem", &publicTaskItemClass},
  };
  items::ItemWrappers itemWrappers{
      {itemEvents, itemEvents, itemEvents, itemEvents, itemWindowParts, boxes, tracer, itemClasses}};

  // The session hub's services: what each hub the connection makes starts,
  // closes and switches the session with, and the neighbours not built yet.
  // The explorer list (built below) answers the start-up's toolbars, the
  // switch button and clsExplorers.
  ExplorerListToolbars explorerToolbars{explorerWindows};
  InboxMailNotBuilt inboxMail;
  SessionRootLists rootLists{recentItems.list, shell};
  StartupContactSyncNotBuilt contactSync;
  HubServices hub{HubSessionParts{
      tracer,           objects,         state,           boxes,           translator,     statusWindow,
      statusModule,     language,        shell,           inspectors,      client,         identity,
      store,            loaded,          registry,        generalNeighbours, generalRoot,  storeContext,
      storeClasses,     storeFolders,    rootSearch,      keyFields,       folderModel,    folderSetLoading,
      setupWizard.dialog, qvParameterLoad, qvFolderSet,     qvFolderStores,  folderItemEvents, propertyPage,
      explorerToolbars, itemRouting,      inboxMail,       rootLists,       contactSync,
      rootLists,        folderAliases}};
  // The common save handler: its retry runs the wrappers' write as the item
  // events answer it; an item's CDO message and a folder's default form come
  // from the store session. The association code asks it as `SaveHandler`.
  SessionSystemFolderAliases saveFolderAliases{loaded};
  stores::FolderHelpers saveFolderHelpers{tracer,      folderModel, storeFolders,    keyFields,
                                          saveFolderAliases, generalRoot, hub.folderValues};
  SessionSaveStores saveStores{itemConversions, saveFolderHelpers};
  SessionSaveRetryWriter saveRetryWriter{itemEvents};
  inspectors::CommonSaveHandler commonSave{{inspectors, identity, objects, saveRetryWriter, saveStores, boxes, tracer}};
  SessionAssociationSave associationSave{commonSave};
  // The explorer windows: each window's wrapper (clsExplorer) in the
  // explorer list, the windows' registration (clsExplorers), and the
  // product's bars on them with what they read.
  SessionExplorerBarBuilders explorerBarBuilders{translator, recentItems.list};
  SessionExplorerToolbarSources explorerToolbarSources{objects, loaded, folderModel, language, word,
                                                       propertyPage, recentItems.list};
  modQVL::LoggingSwitches explorerLogging{objects, boxes, translator, tracer};
  ExplorerToolbar explorerToolbar{{explorerBarBuilders, explorerToolbarSources, translator, boxes, explorerLogging,
                                   tracer, shell.SyncMenuBuilt}};
  ExplorerContextMenu explorerContextMenu{objects, explorerBarBuilders, translator};
  SessionExplorerWindowBars explorerBars{explorerToolbar, explorerContextMenu, explorerBarBuilders};
  RunningHubSteps explorerHub{hub};
  SessionExplorerFolders explorerFolders{tracer,       boxes,       objects,       storeClasses,
                                         storeFolders, folderModel, folderRights, explorerHub};
  SessionExplorerParameters explorerParameters{loaded};
  SessionDefaultExplorerClose explorerClose{{tracer, objects, shell, language, registry, inspectors, store, client,
                                             folderSetLoading, word, explorerWindows, explorerHub,
                                             recentItems.list}};
  ExplorerWindowList explorerWindows{{tracer, objects, statusWindow, shell, translator, explorerBars, explorerFolders,
                                      folderAliases, explorerParameters, explorerClose}};

  // The routing of new item windows (the hub's NewInspector) and what it
  // asks of the session's parts; the mail linking is the least it asks until
  // it is built.
  SessionRoutingParameters routingParameters{parameters, loaded};
  stores::ProfileMailboxOwners routingMailboxOwners{storeClasses, storeFolders.conversion, mailAddresses};
  stores::MailboxItems routingMailboxItems{tracer, objects, fields, prefix, identity, keyFields, routingMailboxOwners};
  stores::FolderHelpers routingFolderHelpers{tracer,          folderModel, storeFolders,    keyFields,
                                             routingParameters, generalRoot, hub.folderValues};
  SessionRoutingStores routingStores{objects, storeClasses, storeFolders, routingMailboxItems, routingFolderHelpers, hub};
  SessionRoutingFolders routingFolders{objects, folderModel, storeClasses, routingFolderHelpers, customFieldPosts};
  // New items in the folder set's folders and the client items of CDO
  // messages, and ClientObject's CreateNewItem and MapiMessage2OutlookItem
  // while the session lives.
  links::FolderSetCreationFolders creationFolders{folderModel, routingFolderHelpers};
  links::ItemCreation itemCreation{{creationFolders, objects, boxes, tracer}};
  links::ClientItemCreation itemCreationMembers{itemCreation};
  SessionRoutingLinks routingLinks{tracer, objects, folderAliases, sessionLinks.linking};
  SessionRoutingMailLinking routingMail{mailLinking.linking};
  SessionRoutingHub routingHub{hub, shell, explorerToolbars};
  SessionOpenDefaults openDefaults{associatedDefaults, newItemContactLinks};
  SessionItemWindowRouting itemRouting{{tracer, objects, state, boxes, identity, timers, deferredActions, inspectors,
                                        wrappers, itemWrappers, routingParameters, routingStores, routingFolders,
                                        routingLinks, routingMail, routingHub, openDefaults, itemClose}};

  // The field copying between an item and the item it was made from: the
  // folder model's classes, the links' copying of the classes' field lists
  // (over item field access, the safe items and the address book), item
  // field access, the prefix and the companies alias.
  SessionAssociationFolderClasses fieldCopyFolderClasses{folderModel};
  SessionFieldListFolderClasses fieldListClasses{folderModel};
  links::FieldListCopy fieldListWriters{{fieldListClasses, fields, identity, mailAddresses, boxes, tracer}};
  // ClientObject's WriteAssociatedFields, WriteAssociatingFields and
  // WriteCommonContactFields over it, while the session lives.
  links::ClientFieldCopy fieldListMembers{fieldListWriters};
  inspectors::ItemFieldCopyAccess fieldCopyAccess{fields, tracer};
  SessionCompanyFolderAlias companyAlias{hub.folderValues};
  inspectors::AssociatedFieldCopy associatedFieldCopy{{inspectors, identity, fieldCopyFolderClasses, fieldListWriters,
                                                       fieldCopyAccess, prefix, companyAlias, boxes, tracer}};

  // The contact lookup (by property, by e-mail address through the mail
  // linking's address cache, folder ancestry) and ClientObject's members
  // over it.
  SessionContactLookup contactLookup{{tracer, objects, boxes, statusWindow, statusModule, translator, loaded, folderModel,
                                      folderAliases, storeFolders, storeClasses, hub.folderValues, valueCache,
                                      mailAddresses, keyFields, identity, userAddress}};
  // The tab pages of the item windows' forms (clsMultiPage), which sort a
  // page's folder with the contact lookup's folder sorting.
  SessionTabPages tabPages{{loaded, translator, prefix, folderModel, folderRights, openItems, storeFolders,
                            storeFolders.conversion, contactLookup.sorting, valueCache, identity, viewControls.views,
                            tracer},
                           objects, state, boxes};
  // The links to the users' entries (LinkUsers, GetCurrentUser,
  // GetUserObjectByName) over the contact lookup, and ClientObject's members
  // for them; the handlers made above reach them once the session runs.
  SessionUserLinks userLinks{{qvFolderSet, folderAliases, loaded, parameters, translator, itemHandlers.links,
                              associations.associationItems, contactLookup.lookup, storeClasses,
                              storeFolders.conversion, userAddress, identity, fields, objects, boxes, tracer}};

  // The mail linking and filing (LinkIncomingEmail, LinkOutgoingEmail,
  // FindRecipients, CopyEmailToPublicFolder, FileSentMessage) over the
  // contact lookup, the links and the store session; the routing and the
  // sent-mail queue made above reach them once the session runs.
  dialogs::StatusCancelService mailCancel{statusModule};
  SessionMailLinking mailLinking{{tracer, objects, state, parameters, loaded, contactLookup.lookup,
                                  sessionLinks.records, sessionLinks.linking, associationItems.linkFields,
                                  folderAliases, folderAliases, storeClasses, storeFolders, folderModel, keyFields,
                                  folderRights, identity, openItems, valueCache, statusWindow, mailCancel, translator, boxes,
                                  itemConversions}};
  // Mail linked on request and items joined to users (LinkMailItems,
  // CreateUserAssociation), with ClientObject's members for them.
  SessionRecipientLinks recipientLinks{{mailLinking, userLinks, associationItems.messages, mailAddresses, keyFields,
                                        storeFolders.conversion, associations.associationItems, identity, objects,
                                        tracer}};
  // The removal of items (RemoveDuplicates, DeleteItems), with
  // ClientObject's members.
  SessionItemRemoval itemRemoval{{associationQueries.queries, folderModel, storeFolders.conversion, folderRights,
                                  associationItems.messages, identity, statusWindow, translator, objects, boxes,
                                  tracer}};
  // The link repair of opened items (the handlers made above reach it once
  // the session runs) and ClientObject's RepairLinks.
  SessionLinkRepair linkRepair{{tracer, objects, folderModel, storeFolders, contactLookup.lookup,
                                sessionLinks.linking, associationItems.linkFields, fields, identity,
                                sessionLinks.entryIds, prefix, statusWindow, translator, boxes}};
  // The primary contacts of an item and ClientObject's
  // GetPrimaryContactsFromItem.
  SessionPrimaryContacts primaryContacts{{tracer, objects, folderModel, hub.folderValues, sessionLinks.records,
                                          sessionLinks.linking, fields, identity, sessionLinks.entryIds,
                                          statusWindow, boxes}};

  // The meeting request's and the journal entry's own roads (in the item
  // classes' list above).
  SessionMeetingItems meetingItems{storeClasses, identity, publicCopies};
  items::MeetingItemBehaviour meetingItemClass{meetingItems};
  SessionJournalItems journalItems{{contactLinking, userLinks, associationItems.linkFields, fields, prefix,
                                    parentDefaults.fields, folderAliases, loaded, objects}};
  items::JournalItemBehaviour journalItemClass{journalItems};

  // ClientObject.CreateCompanyFromContact: a contact's company found or made
  // in the company folder, and associated with the contact when asked.
  SessionCompanies companies{{folderModel, companyAlias, fieldListWriters, associationItemPump,
                              associationItems.linkFields, associationItems.creation, fields, boxes, tracer}};

  explicit Wiring(const std::shared_ptr<outlook::Application>& application)
      : objects(Variant(ObjectPtr(application))), versions(application, state) {}
};

AddinSession::AddinSession(std::shared_ptr<outlook::Application> application)
    : application_(std::move(application)) {
  if (!application_) Raise(err::InvalidCall, "Quorvel", "The add-in's session needs the client's Application");
  wiring_ = std::make_unique<Wiring>(application_);
  Wiring& w = *wiring_;

  parameters::RegisterParameterMembers();
  scripts::RegisterScriptMembers();
  links::RegisterClientObjectMembers();
  controls::RegisterClientObjectMembers();
  controls::RegisterButtonTagMembers();
  sync::RegisterRippleMembers();

  w.shell.LoadFieldPrefix();
  w.shell.CreateExplorerList();
  client_ = ClientObject::Create(w.client);
  w.client.SetGlobalClientObject(Variant(ObjectPtr(client_)));
  application_->Publish(kClientObjectName, Variant(ObjectPtr(client_)));
  w.hub.clientObject = Variant(ObjectPtr(client_));
}

runtime::SessionObjects& AddinSession::Objects() const { return wiring_->objects; }

modQVL::ExecutionLog& AddinSession::Tracer() const { return wiring_->tracer; }

runtime::ItemFields& AddinSession::Fields() const { return wiring_->fields; }
ItemHandlerServices& AddinSession::ItemHandlers() const { return wiring_->itemHandlers; }
SessionControlLinks& AddinSession::ControlLinks() const { return wiring_->controlLinks; }
const SessionComboBoxes& AddinSession::ComboBoxes() const { return wiring_->comboBoxes; }
const SessionFormWrappers& AddinSession::FormWrappers() const { return wiring_->formWrappers; }
runtime::FolderAliases& AddinSession::FolderAliases() const { return wiring_->folderAliases; }
mail::MailLinking& AddinSession::MailLinking() const { return wiring_->mailLinking.linking; }
mail::MailFiling& AddinSession::MailFiling() const { return wiring_->mailLinking.filing; }

parameters::ParameterLoader& AddinSession::Loader() const { return wiring_->loader; }

modWord::WordControl& AddinSession::Word() const { return wiring_->word; }

dialogs::DialogHookModule& AddinSession::DialogHooks() const { return wiring_->dialogHooks; }

const runtime::DeferredActionNeighbours& AddinSession::DeferredActions() const { return wiring_->deferredActions; }

client_object::ClientSession& AddinSession::ClientContext() const { return wiring_->client; }

modLanguage::FolderLanguage& AddinSession::FolderLanguage() const { return wiring_->folderLanguage; }

modQuorvel::FieldVerification& AddinSession::FieldVerification() const { return wiring_->fieldVerification; }

modWinAPI::UserActivity& AddinSession::UserActivity() const { return wiring_->userActivity; }

modFileSystem::FolderPicker& AddinSession::FolderPicker() const { return wiring_->folderPicker; }

dialogs::KeyBoard& AddinSession::KeyBoard() const { return *wiring_->keyboard; }

stores::FolderSetLoading& AddinSession::FolderLoading() const { return wiring_->folderSetLoading; }

stores::SetupWizard& AddinSession::SetupWizard() const { return wiring_->setupWizard.dialog; }

PropertyPageNote& AddinSession::PropertyPage() const { return wiring_->propertyPage; }

HubServices& AddinSession::Hub() const { return wiring_->hub; }

inspectors::CommonSaveHandler& AddinSession::SaveHandler() const { return wiring_->commonSave; }

const inspectors::InspectorWrapperNeighbours& AddinSession::InspectorWindows() const {
  return wiring_->inspectorWindows;
}

ExplorerWindowList& AddinSession::ExplorerWindows() const { return wiring_->explorerWindows; }

AddinSession::~AddinSession() {
  // The open item wrappers (and the item windows' wrappers they hold) go
  // first: their ends still reach the session's parts.
  wiring_->inspectors.OpenWrappers().Clear();
  wiring_->hub.clientObject = Variant::Nothing();
  application_->Publish(kClientObjectName, Variant());
  wiring_->client.SetGlobalClientObject(Variant::Nothing());
  wiring_->shell.ReleaseExplorerList();
  shell::ReleaseGeneral(wiring_->objects);
  client_.reset();
  wiring_.reset();
}

}  // namespace qv::session
