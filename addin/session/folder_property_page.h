#pragma once
// The session hub's answer to the mail client's OptionsPagesAdd of the
// NameSpace, raised when a folder's Properties dialog is built: for a folder
// of the session's own folder set outside a mailbox store it makes the page
// component of the folder property page ("QuorvelPP.Quorvel"), hands it the
// global ClientObject and the folder, and adds the property page
// "QuorvelPP.QuorvelPPe" titled "Quorvel". Outside a personal folders file
// the page is offered only online, while the store location is not
// "Exch-Offline", the parameter "Use Folder Property Page" is on and the
// component was found at start-up. Nothing is ever reported: a component
// that cannot be made or given the session, a folder of another folder set
// or any failing test leaves the dialog without the page.
//
// Also the hub's two small members: ClientObject (read-only) and RunScripts.
#include <string>

#include "addin/runtime/execution_log.h"
#include "addin/runtime/translator.h"
#include "platform/automation/variant.h"

namespace qv::session {

inline constexpr const char* kPageComponentProgId = "QuorvelPP.Quorvel";
inline constexpr const char* kPropertyPageProgId = "QuorvelPP.QuorvelPPe";
inline constexpr const char* kPropertyPageTitle = "Quorvel";
// The caption the page component gives its page; renamed to the title.
inline constexpr const char* kPropertyPageSetupCaption = "Quorvel Folder Setup";

// What the hook asks. Every member may raise.
class PropertyPageNeighbours {
 public:
  virtual ~PropertyPageNeighbours() = default;
  // clsCDO.OnLine.
  virtual bool OnLine() = 0;
  // IsPSTstore: the folder lies in a personal folders file.
  virtual bool IsPSTstore(const Variant& folder) = 0;
  // clsGeneral.SetupAs.
  virtual std::string StoreLocation() = 0;
  // The system parameter "Use Folder Property Page" as loaded.
  virtual bool UseFolderPropertyPage() = 0;
  // Whether the start-up found the page component.
  virtual bool PropertyPageFound() = 0;
  // A new page component (CreateObject of kPageComponentProgId).
  virtual Variant CreatePageComponent() = 0;
  // GetQvRootFromSubFolder: the root of the folder set holding the folder,
  // or Nothing.
  virtual Variant QvRootFromSubFolder(const Variant& folder) = 0;
  // IsSameFolderOrItem(root, clsGeneral.QuorvelFolder).
  virtual bool IsSessionRoot(const Variant& root) = 0;
  // GetInfoStoreFromObject(folder, False): the CDO info store, or Nothing.
  virtual Variant InfoStoreOf(const Variant& folder) = 0;
  virtual bool IsMailboxStore(const Variant& infoStore) = 0;
  // The session's global ClientObject.
  virtual Variant GlobalClientObject() = 0;
};

class FolderPropertyPageHook {
 public:
  FolderPropertyPageHook(PropertyPageNeighbours& neighbours, runtime::Translator& translator,
                         modQVL::ExecutionLog& tracer)
      : n_(neighbours), translator_(translator), tracer_(tracer) {}

  // oNameSpace_OptionsPagesAdd(Pages, Folder). Never raises.
  void OptionsPagesAdd(const Variant& pages, const Variant& folder);

  // The hub's ClientObject: the global ClientObject, Nothing when it cannot
  // be read.
  Variant ClientObject();
  // The hub's RunScripts(script name, item, field-changes recordset): kept
  // for callers by name; does nothing and gives Empty.
  static Variant RunScripts(const Variant& scriptName, const Variant& item, const Variant& fieldChanges);

 private:
  // Whether the page may be offered for the folder (step by step, any
  // failing test says no).
  bool PageAllowed(const Variant& folder, bool online);
  bool PageShown(const Variant& folder);
  void RenameSetupPage(const Variant& pages);

  PropertyPageNeighbours& n_;
  runtime::Translator& translator_;
  modQVL::ExecutionLog& tracer_;
};

}  // namespace qv::session
