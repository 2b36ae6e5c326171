/*
 * Decides whether an item window may open in the running session, and moves the session to another
 * folder root once the user agrees or asks for it. Both public methods check the open wrappers,
 * find the target and current roots, hand over to StartSwitch, then reload the lists and clear the
 * target. The outside work goes through n_, with the steps wrapped separately so that one failing
 * does not stop the next.
 */
#include "addin/session/session_switch.h"

#include "platform/automation/try.h"

namespace qv::session {

namespace {

// "{store}\{folder}" as the question names a root ("}\\{" between the two
// in the question, "\\" inside the braces of the status text).
std::string SwitchRootName(SessionSwitchNeighbours& n, const Variant& root, const char* separator) {
  // The two names are read separately, so a failed read leaves only its own part empty and the
  // text can still be shown.
  std::string store;
  std::string name;
  Try([&] { store = n.StoreName(root); });
  Try([&] { name = n.FolderName(root); });
  return store + separator + name;
}

}  // namespace

bool SessionSwitch::ValidQuorvelSession(const Variant& item, bool wrappersGiven, bool& called) {
  called = true;
  bool result = true;
  // Exits through here turn even an accepted item into false when no explorer is left.
  auto finish = [&] {
    if (Holds([&] { return n_.NoExplorerLeft(); })) result = false;
    return result;
  };

  if (Test([&] { return n_.SwitchButtonDisabled(); }) == Tri::True) return finish();

  // One open wrapper is tolerated here, while SwitchFolders tolerates none. A count of 2 may
  // include closed windows, so it is taken again after the refresh before the item is refused.
  if (Test([&] { return n_.OpenWrapperCount() >= 2; }) == Tri::True) {
    Try([&] { n_.DropClosedWindows(); });
    if (Test([&] { return n_.OpenWrapperCount() >= 2; }) == Tri::True) {
      Try([&] { n_.Notify(kSwitchOthersOpenText); });
      Try([&] { n_.KillLastWrapper(); });
      result = false;
      return finish();
    }
  }

  Variant newRoot = Variant::Nothing();
  Try([&] { newRoot = n_.ItemRoot(item); });
  // An item outside any folder set, or one whose root could not be read, opens without a question.
  if (!newRoot.IsObject() || newRoot.IsNothing()) return finish();
  Variant current = Variant::Nothing();
  Try([&] { current = n_.CurrentRoot(); });
  if (Test([&] { return n_.SameFolder(newRoot, current); }) == Tri::True) return finish();

  const std::string question = "The item you are opening is a member of {" + SwitchRootName(n_, newRoot, "}\\\\{") +
                               "}! You are currently working on {" + SwitchRootName(n_, current, "}\\\\{") +
                               "}. Do you want to switch to the new session of Quorvel now?";
  bool yes = false;
  Try([&] { yes = n_.AskYesNo(question); });
  if (!yes) {
    result = false;
    return finish();
  }

  const bool started = StartSwitch(current, newRoot, true);

  auto sessionLost = [&] {
    Try([&] { n_.CloseSession(); });
    return false;
  };
  if (started || !wrappersGiven) {
    // StartQuorvel can close the session while it runs, so the explorer list is checked before the
    // lists are touched. Only a definite False counts as lost; a failed check carries on.
    if (Test([&] { return n_.ExplorerListExists(); }) == Tri::False) return sessionLost();
    Try([&] { n_.LoadRootLists(); });
    Try([&] { n_.RefillRecentCombo(); });
    Try([&] { n_.SetSingleWrapperAlias(item); });
  } else {
    if (Test([&] { return n_.ExplorerListExists(); }) == Tri::False) return sessionLost();
    Try([&] { n_.KillLastWrapper(); });
    Try([&] { n_.LoadRootLists(); });
  }
  Try([&] { n_.ClearSwitchTarget(); });
  Try([&] { n_.UnloadStatus(); });
  return finish();
}

bool SessionSwitch::StartSwitch(const Variant& current, const Variant& target, bool disableButtonFirst) {
  Try([&] {
    n_.ShowStatus(kSwitchCaption, "Switching from {" + SwitchRootName(n_, current, "\\\\") + "} to {" +
                                      SwitchRootName(n_, target, "\\\\") + "}...");
  });
  if (disableButtonFirst) Try([&] { n_.DisableSwitchButton(); });
  // The order matters: the lists of the old root are saved before the recent list is emptied, and
  // the target is set before StartQuorvel reads it.
  Try([&] { n_.SaveRootLists(); });
  Try([&] { n_.StartEmptyRecentList(); });
  Try([&] { n_.SetSwitchTarget(target); });
  // Stays false when StartQuorvel raises, so an error counts as a start that failed.
  bool started = false;
  Try([&] { started = n_.StartQuorvel(); });
  return started;
}

void SessionSwitch::SwitchFolders(const Variant& given) {
  Variant target = given;
  if (!target.IsObject() || target.IsNothing()) {
    target = Variant::Nothing();
    Try([&] { target = n_.ShownFolderRoot(); });
  }
  // Windows the user closed may still be counted until the refresh.
  if (Test([&] { return n_.OpenWrapperCount() >= 1; }) == Tri::True) {
    Try([&] { n_.DropClosedWindows(); });
    if (Test([&] { return n_.OpenWrapperCount() >= 1; }) == Tri::True) {
      Try([&] { n_.Notify(kSwitchOthersOpenText); });
      return;
    }
  }
  Variant current = Variant::Nothing();
  Try([&] { current = n_.CurrentRoot(); });
  // The button is left alone during the start and disabled below only after success, so a failed
  // switch can be tried again.
  const bool started = StartSwitch(current, target, false);
  // Runs after a failed start too, because StartSwitch has already replaced the recent list with
  // an empty one.
  Try([&] { n_.LoadRootLists(); });
  if (started) {
    Try([&] { n_.RefillRecentCombo(); });
    Try([&] { n_.DisableSwitchButton(); });
  }
  Try([&] { n_.ClearSwitchTarget(); });
  Try([&] { n_.UnloadStatus(); });
}

}  // namespace qv::session
