#pragma once
// Shared pieces of the tests of the folder language check and the language
// chooser: rows of "FolderLanguages.xml", fakes of the neighbours the check
// and the chooser reach, and a fixture with French, Italian and English
// tables in the program folder, the session's language French, and a form
// presenter for the chooser.
#include <map>
#include <ostream>
#include <string>
#include <vector>

#include "addin/parameters/folder_language.h"
#include "addin/parameters/folder_language_neighbours.h"
#include "addin/parameters/test_support/language_test_support.h"
#include "platform/forms/headless_presenter.h"

namespace qv::modLanguage::test {

// One row of "FolderLanguages.xml".
struct ChoiceRow {
  std::string address;
  std::string folderId;
  std::string language;
  bool prompt = false;
  bool operator==(const ChoiceRow&) const = default;
};

std::ostream& operator<<(std::ostream& out, const ChoiceRow& r);

class ChoiceRootMarker : public parameters::RootMarkerSource {
 public:
  Variant marker = Variant("the root marker");
  bool findFails = false;
  std::map<std::string, Variant> fields = {{"235471106", Variant("00ABCDEF")}};
  int finds = 0;

  Variant FindRootMarker() override {
    ++finds;
    if (findFails) Raise(err::ObjectNotSet, "FindMessageByKeyField");
    return marker;
  }
  Variant FieldOf(const Variant& message, const std::string& name) override {
    if (!message.IsString() || message.AsString() != "the root marker") Raise(err::ObjectRequired, "MAPIFieldValue");
    auto it = fields.find(name);
    return it == fields.end() ? Variant("") : it->second;
  }
  std::string RootFolderName() override { return "CRM"; }
};

class ChoiceUserAddress : public parameters::UserAddress {
 public:
  std::string address = "jo@example.com";
  std::string UserSMTPAddress() override { return address; }
};

class ChoiceStoreNames : public parameters::StoreNames {
 public:
  std::vector<std::string> calls;
  void InitialiseMAPIStores(bool warnOffline) override {
    calls.push_back(warnOffline ? "stores True" : "stores False");
  }
};

class ChoiceFolderPaths : public parameters::FolderPaths {
 public:
  int forgotten = 0;
  void ForgetFolderPaths() override { ++forgotten; }
};

class ChoiceBars : public parameters::LanguageBars {
 public:
  std::vector<std::string> calls;
  bool explorer = true;
  void SetupOutlookBar(const std::string& root, bool remove) override {
    calls.push_back((remove ? "remove bar " : "build bar ") + root);
  }
  bool RebuildFirstExplorerBars() override {
    if (explorer) calls.push_back("rebuild explorer bars");
    return explorer;
  }
};

class FolderLanguageTest : public LanguageTest {
 protected:
  forms::HeadlessFormPresenter forms{&env.Loop()};
  forms::ScopedFormPresenter installForms{forms};
  ChoiceRootMarker marker;
  ChoiceUserAddress user;
  ChoiceStoreNames stores;
  ChoiceFolderPaths folders;
  ChoiceBars bars;
  parameters::FolderLanguageNeighbours neighbours{marker, user, stores, folders, bars};
  FolderLanguage check{Session(), boxes, translator, status, objects, neighbours, tracer};

  void SetUp() override;
  // Writes the rows as "FolderLanguages.xml", and reads them back.
  void WriteChoices(const std::vector<ChoiceRow>& rows);
  std::vector<ChoiceRow> ReadChoices();
  // The working table's translation of "Open": which language's tables the
  // session reads now.
  std::string OpenTranslated() { return Translate("Open"); }
};

}  // namespace qv::modLanguage::test
