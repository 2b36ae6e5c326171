#pragma once
// What a profile says about the public store it works on and the user it
// works as, kept in its settings (application "Quorvel Client", section
// "Profile": "PublicStore", "UserName") so that later starts keep them, and
// the start of a profile new to a shared public store on the folder set
// another user set up there.
#include <string>

#include "host/session_host.h"

namespace qv::mapi {
class Profile;
}
namespace qv::win {
class Settings;
}

namespace qv::host {

struct ProfileIdentity {
  std::string publicStore;  // empty: the profile's own public.qvstore
  std::string user;
};

inline constexpr const char* kClientSettingsApp = "Quorvel Client";
inline constexpr const char* kProfileSection = "Profile";

// The options' values, kept in the settings when given; else those the
// settings keep; else the profile's own public store and $USER ("user"
// without it). A relative store path is taken from the current folder and
// kept whole.
ProfileIdentity SettleProfileIdentity(const SessionSettings& options, win::Settings& settings);
// When the profile's settings name no folder set ("Quorvel", "Startup",
// "RootFolder") and the public store holds exactly one (a folder of All
// Public Folders with the root marker), the settings name that one, as the
// setup wizard would have; true then.
bool JoinSharedFolderSet(mapi::Profile& profile, win::Settings& settings);

}  // namespace qv::host
