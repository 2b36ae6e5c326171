#pragma once
// The add-in's session object made over a fresh store's client, not started:
// the ground of the tests that ask the session for the services it builds.
#include <memory>

#include "addin/session/addin_session.h"
#include "platform/mapi/test_support/store_builder.h"
#include "platform/outlook/session.h"
#include "testing/test_environment.h"

namespace qv::session::test {

class AddinSessionTest : public qv::testing::EnvironmentTest {
 protected:
  void SetUp() override {
    store = mapi::testing::CopyOfBuiltStores();
    client = outlook::Session::Create(store.profile);
    addin = std::make_unique<AddinSession>(client->App());
  }
  void TearDown() override {
    addin.reset();
    client.reset();
  }

  mapi::testing::StoreFixture store;
  outlook::SessionPtr client;
  std::unique_ptr<AddinSession> addin;
};

}  // namespace qv::session::test
