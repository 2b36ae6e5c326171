#include "testing/scripted_user.h"

#include <gtest/gtest.h>

namespace qv::testing {

ScriptedUser::ScriptedUser(bool install) : HeadlessPresenter(install) {
  SetFailureHandler([](const std::string& message) { ADD_FAILURE() << message; });
}

}  // namespace qv::testing
