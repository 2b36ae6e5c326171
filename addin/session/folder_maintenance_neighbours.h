#pragma once
// What the renaming of folders by language and the required folder reach
// through the session: the session's language name, as
// ClientObject.Language gives it; the product's box with captioned buttons;
// the folder's user fields, form publishing and the reconciling of fields.
#include <cstdint>
#include <string>
#include <vector>

#include "addin/folders/custom_field_posts.h"
#include "addin/folders/folder_user_fields.h"
#include "addin/folders/language_folders.h"
#include "addin/folders/required_folder.h"
#include "addin/parameters/language_session.h"
#include "addin/sync/form_publishing.h"
#include "addin/runtime/message_boxes.h"
#include "addin/runtime/show_message.h"

namespace qv::session {

class SessionLanguageFolderName : public folders::SessionLanguageName {
 public:
  explicit SessionLanguageFolderName(modLanguage::LanguageSession& language) : language_(language) {}
  std::string LanguageName() override { return language_.CurrentLanguage(); }

 private:
  modLanguage::LanguageSession& language_;
};

class SessionCaptionedBoxes : public folders::CaptionedMessageBoxes {
 public:
  explicit SessionCaptionedBoxes(modLanguage::ProductMessageBox& boxes) : boxes_(boxes) {}
  std::int32_t ShowMessage(const std::string& prompt, std::int32_t buttons,
                           const std::vector<std::string>& captions) override {
    std::string title = runtime::kProductTitle;
    if (captions.empty()) return boxes_.ShowMessage(prompt, buttons, title);
    return boxes_.ShowMessage(prompt, buttons, title, captions);
  }

 private:
  modLanguage::ProductMessageBox& boxes_;
};

// The required folder's key fields go through the custom fields posts'
// AddFieldToFolder, its form template is published into its folder by the
// synchronisation's PublishForms, and its fields are reconciled with its
// form by FieldExceptions (item-only fields added to the folder, standard
// forms ignored).
class SessionRequiredFolderForms : public folders::RequiredFolderForms {
 public:
  SessionRequiredFolderForms(folders::CustomFieldPosts& posts, sync::FormPublishing& publishing,
                             modQuorvel::FieldVerification& verification)
      : posts_(posts), publishing_(publishing), verification_(verification) {}
  void AddFieldToFolder(const Variant& folder, const std::string& name, std::int32_t type) override {
    posts_.AddFieldToFolder(folder, name, type);
  }
  void PublishFormToFolder(const Variant& templateItem) override {
    publishing_.PublishForms({templateItem}, sync::kPublishToFolder);
  }
  Variant ReconcileFolderFields(const Variant& folder) override {
    modQuorvel::FieldCheckOptions options;
    options.addToFolder = true;
    options.ignoreStdForms = true;
    Variant handed = folder;
    verification_.FieldExceptions(options, handed);
    return handed;
  }

 private:
  folders::CustomFieldPosts& posts_;
  sync::FormPublishing& publishing_;
  modQuorvel::FieldVerification& verification_;
};

}  // namespace qv::session
