#pragma once
// The session hub's one-time start-up (ThisOutlookSession's NewExplorer):
// it checks the components the product needs, asks the user where the
// settings say so, builds the session's objects, logs on to CDO, reopens the
// root folder (clsGeneral), starts the session folder object and finally
// hooks the explorer windows, the Inbox and the item windows. It runs at most
// once per process: once the Redemption current-user object exists, a
// declined, cancelled or failed start is not tried again.
//
// Failures: a missing component or a Redemption current user that cannot be
// made is reported and nothing starts; a failed CDO logon or CDO check, a
// cancel in the status window or a failed start of the session folder object
// closes the session (the hub's shut-down); any other error up to that point
// is reported in the error report form and ends the start; later failures
// only leave the failing hook or toolbar missing.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/automation/error.h"
#include "platform/automation/variant.h"

namespace qv::runtime {
class MessageBoxes;
class StatusWindow;
struct SessionObjects;
struct SessionState;
}  // namespace qv::runtime

namespace qv::modQVL {
class LoggingSwitches;
}

namespace qv::session {

// The components the product cannot work without, in the order they are
// checked.
enum class StartupComponent { FileSystem, Redemption, Cdo, Ado, CommonControls, Forms };

// The sentence shown for a missing component ("... could not be loaded! "),
// and the sentence every such message ends with.
const char* MissingComponentText(StartupComponent component);
inline constexpr const char* kComponentRequired = "This file is required in order for Quorvel to function correctly.";

inline constexpr const char* kStartPrompt = "Do you wish to start Quorvel now?";
inline constexpr const char* kRedemptionMissing =
    ". Unable to instantiate Outlook Redemption! Please ensure that the Redemption.dll file has been correctly "
    "installed on your system. Please contact your System Administrator.";

// What the start-up asks of the rest of the add-in and of the mail client.
// The session wires the real parts; a test hands in a fake.
class StartupParts {
 public:
  virtual ~StartupParts() = default;
  // Whether the starting window has a pane named "OutlookBar".
  virtual bool HasOutlookBar(const Variant& explorer) = 0;
  // The session's translation table (the global clsLanguage), made before
  // any text is shown: the first one takes the language from the user's
  // locale. Every caption, message and status text is translated through it.
  virtual void CreateLanguage() = 0;
  // Whether the component can be made (each is tried on its own).
  virtual bool ComponentLoads(StartupComponent component) = 0;
  // Makes the Redemption current-user object ("Redemption.SafeCurrentUser");
  // raises what making it raised (429 when it is not registered).
  virtual void CreateCurrentUser() = 0;
  // Its Name; and the Windows logon name, taken instead when that name
  // holds "=" or is "unknown".
  virtual std::string CurrentUserName() = 0;
  virtual std::string WindowsUserName() = 0;
  // The add-in's version as the start-up records it ("8.01.0007").
  virtual std::string VersionText() = 0;
  // The client's MAPI namespace, then the session's global objects (the
  // keyboard, the folder collection, the tracer's collections, the
  // open-wrapper collection, the explorer list, ClientObject,
  // clsExplorers). May raise.
  virtual void GetNamespace() = 0;
  virtual void CreateSessionObjects() = 0;
  // Runs a start-up script of the program folder or of the configured
  // scripts folder; a missing script does nothing.
  virtual void RunScript(const std::string& name) = 0;
  // The open-items ID recordset. May raise.
  virtual void CreateOpenItemsRecordset() = 0;
  // Lets the client handle pending messages.
  virtual void DoEvents() = 0;
  // clsCDO's Logon (it reports why it fails), and its log-off.
  virtual bool CdoLogon() = 0;
  virtual void CdoLogoff() = 0;
  // Whether the folder property-page component can be made.
  virtual bool PropertyPageLoads() = 0;
  // Reads the count of hidden items of the default Calendar through
  // Redemption; raises when the CDO library cannot serve it. The CDO
  // session's version, for the message then.
  virtual void VerifyCdo() = 0;
  virtual std::string CdoVersion() = 0;
  // Makes clsGeneral, which reopens the remembered root folder. May raise.
  virtual void CreateGeneral() = 0;
  // Makes the session folder object and starts it (StartQuorvel).
  virtual bool StartFolders() = 0;
  // The recent-items list and the address cache.
  virtual void LoadRecentItems() = 0;
  // Hooks the namespace's and the Inbox's events, then the item windows'.
  virtual void HookNamespace() = 0;
  virtual void HookInbox() = 0;
  virtual void HookInspectors() = 0;
  // Follows other users' changes to the folder set, the parameters and the
  // pick lists of a shared public store (shared_state_follower.h).
  virtual void FollowSharedState() {}
  // The client's explorer windows, in its order, and a window's caption.
  virtual std::vector<Variant> ExplorerWindows() = 0;
  virtual std::string CaptionOf(const Variant& explorer) = 0;
  // Gives a window its wrapper and the product toolbar (SetupMainMenuBar).
  virtual void SetupMainMenuBar(const Variant& explorer, bool isDefault) = 0;
  // The personal contacts' synchronisation at start-up, when its menu was
  // built and the parameter asks for it.
  virtual void SynchronizeContactsOnStartup() = 0;
  // The hub's shut-down (CloseQV).
  virtual void CloseSession() = 0;
};

// What the sequence works with besides the parts above.
struct StartupNeighbours {
  StartupParts& parts;
  runtime::MessageBoxes& boxes;
  runtime::StatusWindow& status;
  // The status text, translated (SetStatusText).
  std::function<void(const std::string&)> statusText;
  // The status window's cancel flag (Cancel sets it).
  bool& cancelFlag;
  // The setting "Logging" and the marker file "logging.txt".
  modQVL::LoggingSwitches& logging;
  runtime::SessionObjects& objects;
  runtime::SessionState& state;
};

// How the last start ended.
enum class StartupOutcome {
  NotRun,             // nothing tried yet
  AlreadyAttempted,   // a start was attempted before: nothing done
  MissingComponent,   // a required component is missing
  NoCurrentUser,      // the Redemption current user could not be made
  Declined,           // "Run" said No, or the user declined the prompt
  LoggingCancelled,   // Cancel on the logging question
  Closed,             // the CDO logon or the CDO check failed: the session was closed
  NotStarted,         // a cancel in the status window, or the session folder
                      // object did not start: the session was closed
  Failed,             // an error was reported and the start ended
  Started,            // the session runs
};

class StartupSequence {
 public:
  explicit StartupSequence(const StartupNeighbours& neighbours) : n_(neighbours) {}

  // oExplorers_NewExplorer: runs the sequence for the starting window.
  StartupOutcome NewExplorer(const Variant& explorer);

  bool StartAttempted() const { return startAttempted_; }
  bool OutlookBarPane() const { return outlookBarPane_; }
  bool PropertyPageAvailable() const { return propertyPage_; }
  // The session's user as the start-up found it.
  const std::string& UserName() const { return userName_; }
  // Set before the parameters load: the loader later sets it from its
  // parameter.
  bool VerifyNonQuorvelFolders() const { return verifyNonQuorvel_; }

 private:
  bool CheckPrerequisites();
  bool CreateCurrentUser();
  bool AskToStart();
  StartupOutcome StartSession(const Variant& explorer);
  void FinishSession(const Variant& explorer);
  void GeneralError(const AutomationError& error);
  void CdoError();
  void ExitSteps();

  StartupNeighbours n_;
  bool startAttempted_ = false;
  bool outlookBarPane_ = false;
  bool propertyPage_ = false;
  bool verifyNonQuorvel_ = false;
  std::string userName_;
};

}  // namespace qv::session
