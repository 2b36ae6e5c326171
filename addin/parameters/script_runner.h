#pragma once
// The administrators' VBScript files: ClientObject.ExecuteScript runs the
// function Main of a script file through a new Script Control, handing it the
// item, the global ClientObject, the mail client's Application and the CDO
// session; the start-up sequence runs the fixed scripts of the program
// folder. Each run has a control of its own, so scripts keep no state
// between calls. Every procedure works on the session it is given (the
// global ClientObject, the session-started switch, clsCDO and the parameter
// "VBS Scripts Path" are the session's).
#include <string>

#include "addin/parameters/client_object_members.h"
#include "platform/automation/variant.h"

namespace qv::client_object {
class ClientSession;
}

namespace qv::scripts {

inline constexpr const char* kStartupScript = "Quorvel_Startup.vbs";
inline constexpr const char* kLoadFoldersScript = "Quorvel_LoadFolders.vbs";
inline constexpr const char* kStartupCompleteScript = "Quorvel_StartupComplete.vbs";
// The parameter naming a further folder of script files.
inline constexpr const char* kScriptsPathParameter = "VBS Scripts Path";
inline constexpr const char* kScriptBoxTitle = "Quorvel";

// The file a script name stands for: the name itself when it is a full path
// to a file that exists, else the name's file part in the program folder,
// else (once the session has started) in the folder of "VBS Scripts Path"
// when that is a full path. Empty when none exists. The current directory is
// never searched: a bare or relative name, or a relative scripts folder,
// would run whatever file lies where the process happens to run.
std::string FindScriptFile(client_object::ClientSession& session, const std::string& script);

// ClientObject.ExecuteScript. Results:
//   Empty  no session runs (no global ClientObject);
//   False  no such file, no Script Control, an empty or unreadable file;
//   Long   the error number of code that does not compile (after a box
//          with the description, the file and "Scripting will be disabled!");
//   True   Main failed or does not exist (nothing is reported);
//   else   the value Main returned.
// `item` Nothing or Missing passes Nothing. `parameters` Missing passes four
// arguments to Main; otherwise it is the fifth, by reference, and receives
// what Main left in it. Never raises.
Variant ExecuteScript(client_object::ClientSession& session, const std::string& script, const Variant& item,
                      Variant& parameters);

// The start-up scripts: the program folder path (by reference) as the
// parameters; Quorvel_LoadFolders.vbs gets the array (program folder,
// online, store location).
Variant RunStartupScript(client_object::ClientSession& session);
Variant RunLoadFoldersScript(client_object::ClientSession& session, bool online, const std::string& storeLocation);
Variant RunStartupCompleteScript(client_object::ClientSession& session);

// Adds the ClientObject members ExecuteScript, ExtractDelimited,
// AddScriptGlobals and GetScriptGlobals to the session's member table.
inline constexpr const char* kScriptFamily = "Scripts";
void RegisterScriptMembers(client_object::MemberTableBuilder& members);

}  // namespace qv::scripts
