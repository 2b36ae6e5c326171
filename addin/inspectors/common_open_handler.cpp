/*
 * Prepares an item's window when the item opens, working from the item's wrapper.
 * CommonOpenEventHandler reads the folder alias and the item, decides from the stored EntryID
 * whether the item is new, and passes these on: link repair for saved items, the folder class
 * steps for saved and new ones, then the toolbar buttons and the create right. Steps are wrapped
 * in Try one by one, so that a failed step does not keep the later ones from running; a failure
 * while applying the create right is the one shown to the user.
 */
#include "addin/inspectors/common_open_handler.h"

#include "addin/inspectors/event_manager_modes.h"
#include "addin/inspectors/wrapper_registry.h"
#include "addin/runtime/addin_objects.h"
#include "addin/runtime/folder_class_face.h"
#include "addin/runtime/trace_execution.h"
#include "addin/runtime/entry_ids.h"
#include "platform/automation/error.h"
#include "platform/automation/object.h"
#include "platform/automation/try.h"
#include "platform/automation/vbruntime.h"

namespace qv::inspectors {

using runtime::FolderClassFace;
using runtime::WrapperFace;
using runtime::WrapperMember;

namespace {

constexpr const char* kOpenModule = "modQVL";
constexpr const char* kOpenProcedure = "CommonOpenEventHandler";
// WrapButtons both compares a button's Tag with this text and writes it, so the mark is recognised
// again only while the text stays the same.
constexpr const char* kOpenCancelDefault = "CancelDefault=False";
// Used both to pick a contact's buttons and to find the control that ApplyCreateRight enables or
// disables.
constexpr std::int32_t kOpenSaveAndNewId = 1665;

bool OpenLike(const std::string& text, const char* pattern) { return vb::Like(text, pattern); }

// Nothing when the control is not found.
Variant OpenFindStandardControl(const Variant& bars, std::int32_t id) {
  Variant standard = CallMember(bars, "Item", {Variant("Standard")});
  // The control type is left out, so the id alone decides the match.
  return CallMember(standard, "FindControl", {Variant::Missing(), Variant::Long(id)});
}

}  // namespace

// The first matching rule wins, so the order matters. An "IPM.Note" item gets {1975} under version
// "10.0" but nothing under "11.0", where notes and posts are excepted. A contact skips both
// noneOfThree rules and gets {1975, 1665} under any version. Appointments get an empty list, which
// leaves WrapButtons with nothing to do.
std::vector<std::int32_t> OpenButtonIds(const std::string& alias, const std::string& messageClass,
                                        const std::string& version) {
  const bool contact = OpenLike(messageClass, "IPM.Contact*");
  const bool oleClass = OpenLike(messageClass, "IPM.OLE.CLASS*");
  const bool noneOfThree = !contact && !OpenLike(messageClass, "IPM.Appointment*") && !oleClass;
  const bool outlook2003 = OpenLike(version, "11*");
  // Must come before the general rules: a post is none of the three classes and would otherwise
  // get {1975} or nothing.
  if (alias == "E-Mail" && OpenLike(messageClass, "IPM.Post*")) return {2575, 2989};
  if (noneOfThree && !outlook2003) return {1975};
  if (noneOfThree && outlook2003 && !OpenLike(messageClass, "IPM.Note*") && !OpenLike(messageClass, "IPM.Post*")) {
    return {1975};
  }
  if (contact && !oleClass) return {1975, kOpenSaveAndNewId};
  return {};
}

// An empty string stands for a version that cannot be read; it matches neither "11*" nor "9*", so
// the special cases for those versions are not applied.
std::string CommonOpenHandler::Version() {
  std::string version;
  Try([&] { version = GetMember(n_.objects.Application, "Version").ToString(); });
  return version;
}

void CommonOpenHandler::CommonOpenEventHandler(const Variant& wrapper) {
  modQVL::TraceScope trace(n_.tracer, kOpenModule, kOpenProcedure);

  std::string alias;
  auto* w = runtime::AsAddinObject<WrapperFace>(wrapper);
  // Without a readable alias nothing else is attempted; an alias that is read but empty only skips
  // the folder class steps.
  if (!w || !Try([&] { alias = w->Alias(); })) return;

  Variant item = Variant::Nothing();
  Try([&] { item = w->ClassItem(); });
  const bool isNew = runtime::StoredEntryID(item).empty();
  if (w->Answers(WrapperMember::NewItem)) Try([&] { w->SetNewItem(isNew); });

  if (!alias.empty()) {
    Variant folderClass = Variant::Nothing();
    Try([&] { folderClass = n_.folderClasses.FolderClassByAlias(alias); });
    // A new item has no links to repair yet.
    if (!isNew && folderClass.HoldsObject()) RepairIfCandidate(wrapper, item, folderClass);
    if (folderClass.HoldsObject()) ApplyFolderClass(wrapper, item, alias, folderClass, isNew);
  }

  bool wrapsButtons = alias == "E-Mail";
  // A setting that cannot be read counts as off, because the flag is still false when the call
  // fails.
  if (!wrapsButtons) Try([&] { wrapsButtons = n_.settings.UsingCDOItemWrite(); });
  if (wrapsButtons) WrapButtons(wrapper, item, alias);

  if (auto failed = CaughtError([&] { ApplyCreateRight(item, alias); })) {
    runtime::ShowStandardError(n_.boxes, kOpenProcedure, *failed);
  }
}

// With LinksToolBar set, any folder but a contact folder qualifies; without it only task,
// appointment and journal folders do. A failed read leaves candidate false, so nothing is
// repaired.
void CommonOpenHandler::RepairIfCandidate(const Variant& wrapper, const Variant& item, const Variant& folderClass) {
  bool candidate = false;
  Try([&] {
    FolderClassFace& cls = runtime::RequireAddinObject<FolderClassFace>(folderClass);
    Variant folder = cls.Folder();
    if (cls.LinksToolBar) {
      candidate = !OpenLike(GetMember(folder, "DefaultMessageClass").ToString(), "IPM.Contact*");
    } else if (folder.HoldsObject()) {
      const std::string folderClassName = GetMember(folder, "DefaultMessageClass").ToString();
      candidate = OpenLike(folderClassName, "IPM.Task*") || OpenLike(folderClassName, "IPM.Appointment*") ||
                  OpenLike(folderClassName, "IPM.Activity*");
    }
  });
  if (!candidate) return;
  // Links kept in a mailbox are kept up to date by the mail client itself;
  // only copies in public folders and store files drift.
  bool elsewhere = true;
  // If the store cannot be determined, elsewhere stays true and the links are repaired.
  Try([&] { elsewhere = n_.stores.IsPublicStore(item) || n_.stores.IsPSTstore(item); });
  if (!elsewhere) return;
  Try([&] { n_.links.RepairLinks(wrapper); });
}

void CommonOpenHandler::ApplyFolderClass(const Variant& wrapper, const Variant& item, const std::string& alias,
                                         const Variant& folderClass, bool isNew) {
  // The associating fields between a new item and the item it was opened
  // from, unless the folder class joins two folders (an association item
  // takes them over itself) or the item was opened from a user entry.
  Try([&] {
    WrapperFace& w = runtime::RequireAddinObject<WrapperFace>(wrapper);
    Variant associated = w.Associated();
    // The returns in this step leave only the lambda: activation and key clearing below still run.
    if (!associated.HoldsObject() || !isNew) return;
    FolderClassFace& cls = runtime::RequireAddinObject<FolderClassFace>(folderClass);
    if (!cls.Associations.empty()) return;
    if (!cls.GetAssociatingFields) return;
    if (w.Answers(WrapperMember::AssociatedAlias)) {
      std::string usersAlias;
      const bool known = Try([&] { usersAlias = n_.settings.SystemFolderAlias("Users"); });
      // When the "Users" alias cannot be looked up, the exception does not apply and the fields
      // are written.
      if (known && w.AssociatedAlias() == usersAlias) return;
    }
    n_.links.WriteAssociatingFields(folderClass, item, associated, false, true, false);
  });

  // Activation is the default, so a folder class that cannot be read still brings the window to
  // the front.
  bool activates = true;
  Try([&] {
    FolderClassFace& cls = runtime::RequireAddinObject<FolderClassFace>(folderClass);
    activates = cls.ActivateInspectorOnOpen || cls.FolderAlias() == "Journals";
  });
  if (activates) {
    Try([&] { CallMember(GetMember(item, "GetInspector"), "Activate"); });
    if (isNew) RefreshNewLinks(wrapper, item, alias);
  }

  // Runs for new items whether or not the window was activated, and last, so that it blanks
  // whatever the earlier steps left in these fields.
  if (isNew) ClearCopiedKeys(item);
}

void CommonOpenHandler::RefreshNewLinks(const Variant& wrapper, const Variant& item, const std::string& alias) {
  std::string messageClass;
  Variant links = Variant::Nothing();
  std::int32_t count = 0;
  // The three values are read as one step, since a refresh needs them all.
  if (!Try([&] {
        messageClass = GetMember(item, "MessageClass").ToString();
        links = GetMember(item, "Links");
        count = GetMember(links, "Count").ToLong();
      })) {
    return;
  }
  const bool journal = OpenLike(messageClass, "IPM.Activity*");
  if (!(journal || alias == "Documents") || count <= 0) return;

  // Entry and exit are traced back to back before the work, so the pair marks that a refresh takes
  // place, not how long it lasts.
  modQVL::TraceExecution(n_.tracer, kOpenModule, "CommonOpenEventHandler - Refresh", modQVL::kInitialize);
  modQVL::TraceExecution(n_.tracer, kOpenModule, "CommonOpenEventHandler - Refresh", modQVL::kTerminate);

  if (journal) {
    // The link is added again so that the journal entry's contact list is
    // written afresh; the wrapper must not treat that as the user's change.
    EventManagerScope standBack(wrapper, event_manager::kNoPropertyChange);
    Try([&] {
      Variant linked = GetMember(CallMember(links, "Item", {Variant::Long(1)}), "Item");
      // A linked item that cannot be opened now is kept as a link: removing
      // it would lose it for good.
      if (!linked.HoldsObject()) return;
      // The linked item was fetched first because the link that leads to it is gone after this
      // call.
      CallMember(links, "Remove", {Variant::Long(1)});
      CallMember(links, "Add", {linked});
      const std::string company = GetMember(linked, "CompanyName").ToString();
      if (!company.empty()) LetMember(item, "Companies", Variant(company));
    });
    return;
  }

  auto* w = runtime::AsAddinObject<WrapperFace>(wrapper);
  bool opened = false;
  // The earlier flag is put back only if it could be read; opened would otherwise hold just its
  // initial false.
  const bool hadOpenEvent = w && Try([&] { opened = w->OpenEvent(); });
  if (w) Try([&] { w->SetOpenEvent(true); });
  Try([&] {
    // Links count from 1, so count is the last one: with three links, Item(3) is added again,
    // while OpenEvent is raised.
    Variant linked = GetMember(CallMember(links, "Item", {Variant::Long(count)}), "Item");
    n_.linking.AddLink(wrapper, linked);
  });
  if (hadOpenEvent) Try([&] { w->SetOpenEvent(opened); });
}

// Blanks two fields in separate steps, so that trouble with SearchKey does not spare Links. Only
// fields the item already has are written, and a Links field that is already empty is left alone.
void CommonOpenHandler::ClearCopiedKeys(const Variant& item) {
  std::string prefix = runtime::kDefaultFieldPrefix;
  Try([&] { prefix = n_.prefix.Prefix(); });
  Try([&] {
    if (n_.fields.HasUserProperty(item, prefix + "SearchKey")) {
      n_.fields.WriteUserProperty(item, prefix + "SearchKey", Variant(std::string()));
    }
  });
  Try([&] {
    if (n_.fields.HasUserProperty(item, prefix + "Links") && !n_.fields.FieldValue(item, prefix + "Links").Text().empty()) {
      n_.fields.WriteUserProperty(item, prefix + "Links", Variant(std::string()));
    }
  });
}

void CommonOpenHandler::WrapButtons(const Variant& wrapper, const Variant& item, const std::string& alias) {
  std::string messageClass;
  Try([&] { messageClass = GetMember(item, "MessageClass").ToString(); });
  const std::string version = Version();
  for (std::int32_t id : OpenButtonIds(alias, messageClass, version)) {
    Variant control = Variant::Nothing();
    Try([&] { control = OpenFindStandardControl(GetMember(GetMember(item, "GetInspector"), "CommandBars"), id); });
    // Version 9 has a second place to look: the command bars of the window's Word editor.
    if (!control.HoldsObject() && OpenLike(version, "9*")) {
      Try([&] {
        Variant editor = GetMember(GetMember(item, "GetInspector"), "WordEditor");
        control = OpenFindStandardControl(GetMember(editor, "CommandBars"), id);
      });
    }
    if (!control.HoldsObject()) continue;
    Try([&] {
      // A control of another type gets no wrapper, but for the "E-Mail" alias its Tag is still
      // handled below.
      if (!OpenLike(control.AsObject()->TypeName(), "CommandBarButton*")) return;
      const Variant button = n_.buttons.NewButtonWrapper();
      WrapperFace& b = runtime::RequireAddinObject<WrapperFace>(button);
      b.SetObject(control);
      b.SetParentItemClass(wrapper);
      b.SetItemID(runtime::RequireAddinObject<WrapperFace>(wrapper).ItemID());
    });
    if (alias != "E-Mail") continue;
    // Only the E-Mail buttons that save let the client run its own action.
    Try([&] {
      // Removes an earlier mark first, so that a button whose caption does not end in SAVE is left
      // without it.
      if (GetMember(control, "Tag").ToString() == kOpenCancelDefault) LetMember(control, "Tag", Variant(std::string()));
    });
    Try([&] {
      // "&Save" becomes "SAVE" and matches; "Save and &New" becomes "SAVE AND NEW" and does not.
      const std::string caption = vb::UCase(vb::Replace(GetMember(control, "Caption").ToString(), "&", ""));
      if (OpenLike(caption, "*SAVE")) LetMember(control, "Tag", Variant(kOpenCancelDefault));
    });
  }
}

// Lookups here are not wrapped in Try: their errors reach the caller, which reports them.
void CommonOpenHandler::ApplyCreateRight(const Variant& item, const std::string& alias) {
  Variant control = CallMember(GetMember(GetMember(item, "GetInspector"), "CommandBars"), "FindControl",
                               {Variant::Missing(), Variant::Long(kOpenSaveAndNewId)});
  // Without the control, an alias or a folder class, the button keeps its present state.
  if (!control.HoldsObject() || alias.empty()) return;
  Variant folderClass = n_.folderClasses.FolderClassByAlias(alias);
  if (!folderClass.HoldsObject()) return;
  bool canCreate = n_.folders.MessageCanCreate(runtime::RequireAddinObject<FolderClassFace>(folderClass).Folder());
  if (canCreate) {
    // Where a class joins the alias with itself, its folder must allow creation too: true for the
    // first and false for the pair disables the button. If the first folder already refuses, the
    // pair is not looked up.
    Variant pair = n_.folderClasses.FolderClassByAlias(alias, alias);
    if (pair.HoldsObject()) canCreate = n_.folders.MessageCanCreate(runtime::RequireAddinObject<FolderClassFace>(pair).Folder());
  }
  Try([&] { LetMember(control, "Enabled", Variant(canCreate)); });
}

}  // namespace qv::inspectors
