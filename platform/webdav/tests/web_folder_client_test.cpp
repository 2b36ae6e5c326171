/*
 * Runs WebFolderClient against a running WebDAV server whose root is a temporary folder, and
 * checks both what a call returned or raised and what the folder holds on disk afterwards. The
 * fixture starts a server without credentials and writes a sample file for the upload and folder
 * tests; the credentials test starts a server of its own, and the address test needs none.
 * RaisedBy turns an expected exception into a value, so its number and description can be checked
 * in turn.
 */
#include "platform/webdav/web_folder_client.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "platform/automation/error.h"
#include "testing/temp_folder.h"
#include "testing/webdav_server.h"

namespace qv::webdav {
namespace {

namespace fs = std::filesystem;

// The error a call raised, or number 0 when it raised none.
template <typename F>
AutomationError RaisedBy(F&& call) {
  // Catches AutomationError alone; an exception of another type passes through and fails the test
  // that made the call.
  try {
    call();
  } catch (const AutomationError& e) {
    return e;
  }
  // No test expects number 0, so a call that succeeds where it should be refused fails the
  // EXPECT_EQ on Number().
  return AutomationError(0, "", "");
}

class WebFolderClientTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // GTEST_SKIP returns from SetUp and keeps the test body from running, so a machine where the
    // server cannot start reports skips, not failures.
    if (!server.Running()) GTEST_SKIP() << server.WhyNot();
    fs::create_directory(root.Path() / "dav");
    local = work.Write("report.pdf", "the report's bytes").string();
  }

  // The order matters: server is built from root's path, and members are destroyed in reverse, so
  // the server goes before the folder it serves.
  qv::testing::TempFolder root{"webdav-root"};
  qv::testing::TempFolder work{"webdav-work"};
  qv::testing::WebDavServer server{root.Path()};
  std::string local;
};

TEST_F(WebFolderClientTest, PutsANewFileOnlyWhereNothingIsYet) {
  WebFolderClient client;
  const std::string url = server.Url() + "/dav/report.pdf";
  EXPECT_FALSE(client.Exists(url));
  client.PutNew(url, local);
  EXPECT_TRUE(client.Exists(url));
  EXPECT_EQ(root.Read("dav/report.pdf"), "the report's bytes");

  // A second file of the name is refused and the first stays as it was.
  const std::string other = work.Write("other.pdf", "other bytes").string();
  // The second file has other bytes than the first, so the read below would show an overwrite even
  // if the right error was raised.
  const AutomationError taken = RaisedBy([&] { client.PutNew(url, other); });
  EXPECT_EQ(taken.Number(), err::FileAlreadyExists);
  EXPECT_EQ(root.Read("dav/report.pdf"), "the report's bytes");
}

TEST_F(WebFolderClientTest, FailuresRaiseWithTheirReason) {
  WebFolderClient client;
  // The parent "missing" was never created under the root, so the server answers 409, which the
  // client turns into number 75 with the status kept in the text.
  const AutomationError noFolder = RaisedBy([&] { client.PutNew(server.Url() + "/missing/report.pdf", local); });
  EXPECT_EQ(noFolder.Number(), 75);
  EXPECT_NE(noFolder.Description().find("409"), std::string::npos) << noFolder.Description();
  EXPECT_FALSE(fs::exists(root.Path() / "missing"));

  // The folder on the server exists here; the local file is what is absent, which PutNew finds out
  // before it sends a request.
  const AutomationError noFile =
      RaisedBy([&] { client.PutNew(server.Url() + "/dav/x.pdf", (work.Path() / "absent.pdf").string()); });
  EXPECT_EQ(noFile.Number(), err::FileNotFound);

  // Nobody listening: the port of a server that has stopped.
  std::string gone;
  {
    qv::testing::TempFolder otherRoot{"webdav-gone"};
    qv::testing::WebDavServer stopped{otherRoot.Path()};
    ASSERT_TRUE(stopped.Running()) << stopped.WhyNot();
    // The address is copied out before the block ends; the server is then destroyed, so the
    // request below meets a closed port and fails in libcurl, without any HTTP status.
    gone = stopped.Url();
  }
  const AutomationError refused = RaisedBy([&] { client.Exists(gone + "/dav/report.pdf"); });
  EXPECT_EQ(refused.Number(), 75);
}

TEST_F(WebFolderClientTest, MakesAFolderKeepsOneThatIsThereAndRefusesOtherThings) {
  WebFolderClient client;
  // Made, then found there: kept with what it holds.
  EXPECT_TRUE(client.MakeFolder(server.Url() + "/dav/Link%20%26%20Co"));
  // The escapes are decoded by the server: %20 is a space and %26 an ampersand, so the folder on
  // disk is "Link & Co".
  ASSERT_TRUE(fs::is_directory(root.Path() / "dav" / "Link & Co"));
  client.PutNew(server.Url() + "/dav/Link%20%26%20Co/report.pdf", local);
  EXPECT_FALSE(client.MakeFolder(server.Url() + "/dav/Link%20%26%20Co"));
  // The same folder with a closing slash must also count as already there, not as a new or an
  // empty name.
  EXPECT_FALSE(client.MakeFolder(server.Url() + "/dav/Link%20%26%20Co/"));
  EXPECT_EQ(root.Read("dav/Link & Co/report.pdf"), "the report's bytes");

  struct Case {
    std::string url;
    const char* why;
    const char* said;  // in the description
  };
  // A plain file named like the folder asked for in the first case: the server refuses the
  // creation, and the follow-up look must not take the file for a folder.
  client.PutNew(server.Url() + "/dav/Bea", local);
  const Case cases[] = {
      {server.Url() + "/dav/Bea", "a file of that name", "other than a folder"},
      {server.Url() + "/missing/Bea", "no parent folder", "409"},
      {server.Url() + "/dav/../Bea", "an address leaving its folder", "step out"},
      {"http://bea:s3cret-pw@" + server.Url().substr(7) + "/dav/Sub", "credentials in the address", "credentials"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    const AutomationError refused = RaisedBy([&] { client.MakeFolder(c.url); });
    EXPECT_EQ(refused.Number(), 75);
    EXPECT_NE(refused.Description().find(c.said), std::string::npos) << refused.Description();
    EXPECT_EQ(refused.Description().find("s3cret-pw"), std::string::npos) << refused.Description();
  }
  // The refusals must leave no trace: the file keeps its bytes and none of the folders asked for
  // appears.
  EXPECT_EQ(root.Read("dav/Bea"), "the report's bytes");
  EXPECT_FALSE(fs::exists(root.Path() / "missing"));
  EXPECT_FALSE(fs::exists(root.Path() / "Bea"));
  EXPECT_FALSE(fs::exists(root.Path() / "dav" / "Sub"));
}

TEST_F(WebFolderClientTest, RefusesAddressesThatLeaveTheFolderOrCarryCredentials) {
  WebFolderClient client;
  const std::string base = server.Url();
  const std::string hostPort = base.substr(std::string("http://").size());
  struct Case {
    std::string url;
    const char* why;
  };
  // The encoded forms matter because a server decodes the path: "%2E%2E%2Fescaped.pdf" looks like
  // one harmless name until it becomes "../escaped.pdf". The ftp and file addresses parse well and
  // fall to the scheme check; the last one does not parse at all.
  const Case cases[] = {
      {base + "/dav/../escaped.pdf", "a dot-dot segment"},
      {base + "/dav/%2e%2e/escaped.pdf", "an encoded dot-dot segment"},
      {base + "/dav/%2E%2E%2Fescaped.pdf", "an encoded dot-dot with an encoded slash"},
      {base + "/dav/..%5Cescaped.pdf", "a dot-dot with an encoded backslash"},
      {base + "/dav/./report.pdf", "a dot segment"},
      {"http://bea:s3cret-pw@" + hostPort + "/dav/report.pdf", "credentials in the address"},
      {"ftp://" + hostPort + "/dav/report.pdf", "another protocol"},
      {"file:///tmp/report.pdf", "a local file"},
      {"not an address", "no address at all"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    // Both the writing and the reading call are tried on each address, since each has to run the
    // check itself.
    const AutomationError put = RaisedBy([&] { client.PutNew(c.url, local); });
    EXPECT_EQ(put.Number(), 75);
    EXPECT_EQ(put.Description().find("s3cret-pw"), std::string::npos) << put.Description();
    const AutomationError look = RaisedBy([&] { client.Exists(c.url); });
    EXPECT_EQ(look.Number(), 75);
  }
  // A dot-dot that got through would have put the file here, one level above "dav".
  EXPECT_FALSE(fs::exists(root.Path() / "escaped.pdf"));
  EXPECT_FALSE(fs::exists(root.Path() / "dav" / "report.pdf"));
}

TEST(WebFolderClientCredentials, ComeFromTheNetrcFileAndAreNeverShown) {
  qv::testing::TempFolder root{"webdav-auth-root"};
  qv::testing::TempFolder work{"webdav-auth-work"};
  qv::testing::WebDavServer server{root.Path(), {"bea", "s3cret-pw"}};
  if (!server.Running()) GTEST_SKIP() << server.WhyNot();
  const std::string local = work.Write("report.pdf", "bytes").string();
  const std::string url = server.Url() + "/report.pdf";

  // An empty netrc file is named on purpose: with no name given libcurl would read the user's own
  // file, and the result would depend on the machine.
  const std::string noEntry = work.Write("empty.netrc", "").string();
  const AutomationError refused = RaisedBy([&] { WebFolderClient({noEntry}).PutNew(url, local); });
  EXPECT_EQ(refused.Number(), 75);
  EXPECT_NE(refused.Description().find("401"), std::string::npos) << refused.Description();
  EXPECT_FALSE(fs::exists(root.Path() / "report.pdf"));

  const std::string wrong = work.Write("wrong.netrc", "machine 127.0.0.1 login bea password not-it\n").string();
  // The entry matches the host but holds a wrong password, which must not turn up in the message.
  const AutomationError denied = RaisedBy([&] { WebFolderClient({wrong}).PutNew(url, local); });
  EXPECT_EQ(denied.Number(), 75);
  EXPECT_EQ(denied.Description().find("not-it"), std::string::npos) << denied.Description();

  const std::string netrc = work.Write("good.netrc", "machine 127.0.0.1 login bea password s3cret-pw\n").string();
  WebFolderClient client({netrc});
  // False means the server answered 404 or 410; failed authentication would have raised, so this
  // also shows that the netrc entry was used.
  EXPECT_FALSE(client.Exists(url));
  client.PutNew(url, local);
  EXPECT_EQ(root.Read("report.pdf"), "bytes");
}

TEST(WebFolderClientAddresses, ShownWithoutCredentialsAndNamesEncoded) {
  // The third case has its "@" in the path, where it is part of a name and must stay. In the last
  // one the password itself holds an "@", so the cut has to be at the last one before the path.
  const std::pair<const char*, const char*> shown[] = {
      {"http://bea:pw@host/dav/a.pdf", "http://host/dav/a.pdf"},
      {"https://bea@host:8080/a", "https://host:8080/a"},
      {"http://host/dav/a@b.pdf", "http://host/dav/a@b.pdf"},
      {"http://host", "http://host"},
      {"http://a:b@c@host/x", "http://host/x"},
  };
  for (const auto& [url, want] : shown) EXPECT_EQ(AddressForMessages(url), want) << url;

  // A "%" in a name becomes "%25", so names go in unencoded. The accented letters are two UTF-8
  // bytes each and give two escapes each.
  const std::pair<const char*, const char*> encoded[] = {
      {"report.pdf", "report.pdf"},
      {"annual report (2).pdf", "annual%20report%20%282%29.pdf"},
      {"a/b\\c?d#e%f", "a%2Fb%5Cc%3Fd%23e%25f"},
      {"Bea's \xC3\xA9t\xC3\xA9.doc", "Bea%27s%20%C3%A9t%C3%A9.doc"},
  };
  for (const auto& [name, want] : encoded) EXPECT_EQ(EncodePathSegment(name), want) << name;
}

}  // namespace
}  // namespace qv::webdav
