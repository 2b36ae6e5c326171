/*
 * Publishes form templates, kept as attachments of posts, to a folder, personal or organizational
 * forms registry, and makes each published form the default for new posts in its folder. A post's
 * subject, such as "Contacts.oft", names the folder by alias; the attachment is saved to a
 * temporary file, opened as an item and published through its form description. Both public
 * entries end in the same list loop, which publishes one post at a time and drives the status
 * window; the entries unload that window afterwards. Only the entry that takes a script value asks
 * the user first. A post that fails a check is passed over and not counted, and the loop goes on.
 */
#include "addin/sync/form_publishing.h"

#include <optional>

#include "addin/folders/folder_user_fields.h"
#include "addin/runtime/message_pump.h"
#include "addin/runtime/trace_execution.h"
#include "addin/stores/cls_cdo.h"
#include "addin/stores/session_reads.h"
#include "platform/automation/object.h"
#include "platform/automation/progid.h"
#include "platform/automation/try.h"
#include "platform/automation/vbruntime.h"
#include "platform/outlook/constants.h"
#include "platform/windows/message_box.h"
#include "platform/windows/private_temp_folder.h"

namespace qv::sync {

namespace {

constexpr std::string_view kTemplateExtension = ".oft";
constexpr std::string_view kSystemPrefix = "system ";
constexpr std::int32_t kMessageClassTag = 0x001A001E;

// Every occurrence of `what` (any case) removed.
std::string RemovedNoCase(const std::string& text, std::string_view what) {
  return vb::Replace(text, what, "", 1, -1, vb::CompareMode::Text);
}

bool EndsWithTemplateExtension(const std::string& subject) {
  return subject.size() >= kTemplateExtension.size() &&
         vb::LCase(subject.substr(subject.size() - kTemplateExtension.size())) == kTemplateExtension;
}

std::string SubjectOf(const Variant& item) {
  return ValueOr([&] { return GetMember(item, "Subject").ToString(); }, std::string());
}

// The target is lowered before the comparison, so the kPublishTo constants must be lower case. 0
// stands for an unknown target: PublishQuestion then answers with empty text and PublishOne
// refuses the post.
std::int32_t RegistryOf(const std::string& target) {
  const std::string where = vb::LCase(target);
  if (where == kPublishToFolder) return outlook::olFolderRegistry;
  if (where == kPublishToPersonal) return outlook::olPersonalRegistry;
  if (where == kPublishToOrganization) return outlook::olOrganizationRegistry;
  return 0;
}

}  // namespace

// Empty text for an unknown target is also a signal: PublishForms then neither asks nor publishes.
std::string PublishQuestion(int count, const std::string& target) {
  std::string library;
  switch (RegistryOf(target)) {
    case outlook::olPersonalRegistry:
      library = "Personal Forms Library?";
      break;
    case outlook::olOrganizationRegistry:
      library = "Organizational Forms Library?";
      break;
    case outlook::olFolderRegistry:
      library = "the Quorvel Folders?";
      break;
    default:
      return {};
  }
  return "Publish {" + std::to_string(count) + "} forms to " + library;
}

// Blanks become dots first, because the second replacement looks for ".to." with its dots: "IPM
// Note to Contact" becomes "IPM.Note.to.Contact" and then "IPM.Note.Contact". A result that does
// not begin with "IPM.", an empty one included, gives way to the form's message class.
std::string DefaultPostClass(const std::string& categorySub, const std::string& messageClass) {
  const std::string dotted = vb::Replace(vb::Replace(categorySub, " ", "."), ".to.", ".");
  return dotted.rfind("IPM.", 0) == 0 ? dotted : messageClass;
}

// "System Contacts.oft" gives "System Contacts" and "Contacts"; "Contacts.oft" gives only the
// first, and second is emptied.
void FormAliases(const std::string& subject, std::string& first, std::string& second) {
  first = RemovedNoCase(subject, kTemplateExtension);
  second.clear();
  if (vb::LCase(first).rfind(kSystemPrefix, 0) == 0) second = RemovedNoCase(first, kSystemPrefix);
}

bool FolderPublishingRights::OwnsFolder(const Variant& folder) {
  // Rights that cannot be read count as missing, here and in the method below, so a failed check
  // refuses the form.
  return ValueOr([&] { return rights_.ReadRights(folder).FolderOwner; }, false);
}

bool FolderPublishingRights::AdministersFolderSet() {
  return ValueOr([&] { return cache_.MayWriteFolderCache(); }, false);
}

// Tests where the post lies, not what it contains: its parent must be the folder known as
// kFormsAlias. Any error on the way answers false.
bool FormPublishing::IsTemplatePost(const Variant& item) {
  return ValueOr(
      [&] {
        const Variant forms = n_.model.GetFolderByAlias(kFormsAlias);
        if (!forms.HoldsObject()) return false;
        return n_.model.Services().conversions.IsSameFolderOrItem(GetMember(item, "Parent"), forms);
      },
      false);
}

// Runs after a successful publish and reports nothing back: a default that cannot be written
// leaves the form published and counted. postClass goes under two tags of the folder and, further
// down, into the folder's hidden description message.
void FormPublishing::WriteDefaultPostForm(const Variant& folder, const std::string& postClass,
                                          const std::string& displayName) {
  const Variant utils = ValueOr([&] { return stores::MAPIUtils(n_.objects); }, Variant::Nothing());
  const struct {
    std::int32_t tag;
    const std::string& value;
  } props[] = {{kDefPostMessageClassTag, postClass},
               {kDefPostDisplayNameTag, displayName},
               {kDefPostFormClassTag, postClass}};
  // One property that cannot be written does not keep the next from it.
  for (const auto& p : props) {
    Try([&] { CallMember(utils, "HrSetOneProp", {folder, Variant::Long(p.tag), Variant(p.value), Variant(true)}); });
  }
  Try([&] {
    Variant wrapper(CreateObject("Redemption.MAPIFolder"));
    LetMember(wrapper, "Item", folder);
    const Variant hidden = GetMember(wrapper, "HiddenItems");
    const std::int32_t count = GetMember(hidden, "Count").ToLong();
    for (std::int32_t i = 1; i <= count; ++i) {
      const Variant message = CallMember(hidden, "Item", {Variant::Long(i)});
      // A hidden message whose class cannot be read is passed over like one of another class, so
      // it does not end the search.
      const bool description = ValueOr(
          [&] {
            return CallMember(message, "Fields", {Variant::Long(kMessageClassTag)}).ToString() ==
                   kFormsDescriptionClass;
          },
          false);
      if (!description) continue;
      const std::string held =
          ValueOr([&] { return CallMember(message, "Fields", {Variant::Long(kDefPostFormClassTag)}).ToString(); },
                  std::string());
      // Written only when it differs, so publishing the same class again leaves the message
      // untouched.
      if (held != postClass) {
        CallMember(utils, "HrSetOneProp",
                   {message, Variant::Long(kDefPostFormClassTag), Variant(postClass), Variant(true)});
      }
      // Only the first description message is looked at, whether or not it had to be changed.
      break;
    }
  });
}

// The checks come before anything is saved or opened: subject, target, folder, origin of the post,
// then the user's rights. True means that PublishForm itself succeeded.
bool FormPublishing::PublishOne(const Variant& formItem, const std::string& target) {
  modQVL::ExecutionLog& tracer = n_.model.Services().tracer;
  const std::string subject = SubjectOf(formItem);
  if (!EndsWithTemplateExtension(subject)) return false;
  const std::int32_t registry = RegistryOf(target);
  if (registry == 0) return false;

  std::string alias;
  std::string second;
  FormAliases(subject, alias, second);
  // The full name is tried first, so a folder whose alias really begins with "System " wins over
  // the shortened form.
  stores::FolderClassPtr cls = ValueOr([&] { return n_.model.Find(alias); }, stores::FolderClassPtr());
  if (!cls && !second.empty()) {
    // alias must change together with the lookup, because the template's file name is built from
    // it below.
    alias = second;
    cls = ValueOr([&] { return n_.model.Find(alias); }, stores::FolderClassPtr());
  }
  if (!cls) return false;
  const Variant folder = ValueOr([&] { return cls->Folder(); }, Variant::Nothing());
  if (!folder.HoldsObject()) return false;

  // A form runs its script for everyone who opens the folder's items: only
  // the set's own template posts, and only where the user may put one.
  if (!IsTemplatePost(formItem)) return false;
  // The needed right depends on the registry: ownership for the folder's own, administration of
  // the folder set for the organization's. The personal registry asks for no more than the checks
  // above.
  if (registry == outlook::olFolderRegistry && !n_.rights.OwnsFolder(folder)) return false;
  if (registry == outlook::olOrganizationRegistry && !n_.rights.AdministersFolderSet()) return false;

  modQVL::DoEvents(tracer);
  // Optional, so that the temporary folder can be given up before the end of the method.
  std::optional<win::PrivateTempFolder> temp;
  if (!Try([&] { temp.emplace("qvforms"); })) return false;
  const std::string file = temp->File(modQuorvel::TemplateFileName(alias));
  // Stays Nothing if saving the first attachment or opening the template raises, which ends the
  // attempt below.
  Variant made = Variant::Nothing();
  Try([&] {
    Variant attachment = CallMember(GetMember(formItem, "Attachments"), "Item", {Variant::Long(1)});
    CallMember(attachment, "SaveAsFile", {Variant(file)});
    made = CallMember(n_.objects.Application, "CreateItemFromTemplate", {Variant(file), folder});
  });
  // The file is needed only until the item has been made from it, so the folder goes here, on
  // failure as well.
  temp.reset();
  if (!made.HoldsObject()) return false;

  const Variant description = ValueOr([&] { return GetMember(made, "FormDescription"); }, Variant::Nothing());
  if (!description.HoldsObject()) return false;
  const std::string language = ValueOr([&] { return n_.language ? n_.language() : std::string(); }, std::string());
  // A language that is not set or cannot be read is an empty string, which also counts as not
  // English, so the name is then passed to the translator.
  if (language != "English") {
    Try([&] {
      const std::string shown = GetMember(description, "DisplayName").ToString();
      LetMember(description, "DisplayName", Variant(n_.translator.Translate(shown)));
    });
  }
  // Read again after the translation, so that the status line and the folder's default carry the
  // name the form really has, even if setting it failed.
  const std::string displayName =
      ValueOr([&] { return GetMember(description, "DisplayName").ToString(); }, std::string());
  const std::string postClass =
      DefaultPostClass(ValueOr([&] { return GetMember(description, "CategorySub").ToString(); }, std::string()),
                       ValueOr([&] { return GetMember(description, "MessageClass").ToString(); }, std::string()));
  const std::string folderName = ValueOr([&] { return GetMember(folder, "Name").ToString(); }, std::string());
  Try([&] {
    n_.status.SetStatusLine(
        n_.translator.Translate("Publishing Form {" + displayName + "} to Folder {" + folderName + "}"));
  });
  modQVL::DoEvents(tracer);

  // The converted folder is used only as a condition: without it the method stops before anything
  // is published.
  const Variant cdoFolder =
      ValueOr([&] { return n_.model.Services().conversions.OutlookFolder2MapiFolder(folder); }, Variant::Nothing());
  if (!cdoFolder.HoldsObject()) return false;

  const bool published = Try([&] {
    if (registry == outlook::olFolderRegistry) {
      // Only the folder registry needs to be told which folder; the other two calls pass the
      // registry alone.
      CallMember(description, "PublishForm", {Variant::Long(registry), folder});
    } else {
      CallMember(description, "PublishForm", {Variant::Long(registry)});
    }
  });
  modQVL::DoEvents(tracer);
  // New items of the folder would ask for a form that is not there.
  if (!published) return false;
  WriteDefaultPostForm(folder, postClass, displayName);
  return true;
}

// Leaves the status window loaded; both callers unload it. Window errors are swallowed, so a
// failing display does not stop the publishing.
int FormPublishing::PublishList(const std::vector<Variant>& items, const std::string& target) {
  modQVL::ExecutionLog& tracer = n_.model.Services().tracer;
  const int count = static_cast<int>(items.size());
  Try([&] {
    n_.status.SetCaption(n_.translator.Translate("Publish Forms"));
    n_.status.SetProgress(0, count);
    n_.status.SetStatusLine(n_.translator.Translate("Publishing {" + std::to_string(count) + "} forms..."));
  });
  modQVL::DoEvents(tracer);
  Try([&] { n_.status.ShowModeless(); });
  int published = 0;
  for (int i = 0; i < count; ++i) {
    if (PublishOne(items[static_cast<std::size_t>(i)], target)) ++published;
    // Progress counts posts handled, refused ones included, so it reaches count even when fewer
    // were published.
    Try([&] { n_.status.SetProgress(i + 1, count); });
    modQVL::DoEvents(tracer);
  }
  return published;
}

int FormPublishing::PublishForms(const Variant& formItems, const std::string& target, bool noPrompt) {
  modQVL::ExecutionLog& tracer = n_.model.Services().tracer;
  modQVL::TraceScope trace(tracer, "modQVL", "PublishForms");
  Variant list = formItems;
  if (!list.HoldsObject()) {
    // Without a given list the explorer's selection is taken, provided its first item looks like a
    // template. The others are not tested here; PublishOne refuses those that do not fit.
    Try([&] {
      const Variant selection = GetMember(CallMember(n_.objects.Application, "ActiveExplorer"), "Selection");
      if (GetMember(selection, "Count").ToLong() >= 1 &&
          EndsWithTemplateExtension(SubjectOf(CallMember(selection, "Item", {Variant::Long(1)}))))
        list = selection;
    });
  }
  // The items are collected before the first one is published, so the loop no longer depends on
  // the list or selection. If reading breaks off, those collected so far are still used.
  std::vector<Variant> items;
  Try([&] {
    if (!list.HoldsObject()) return;
    const std::int32_t count = GetMember(list, "Count").ToLong();
    for (std::int32_t i = 1; i <= count; ++i) items.push_back(CallMember(list, "Item", {Variant::Long(i)}));
  });
  int published = 0;
  const std::string question = PublishQuestion(static_cast<int>(items.size()), target);
  if (!items.empty() && !question.empty()) {
    // DefaultButton2 makes No the default answer, so pressing Enter publishes nothing.
    constexpr std::int32_t kAsk = win::mb::YesNo | win::mb::Question | win::mb::DefaultButton2;
    const bool go = noPrompt || runtime::ShowMessage(n_.boxes, question, kAsk) == win::answer::Yes;
    if (go) published = PublishList(items, target);
  }
  // Also reached when nothing was published, hence the test whether the window was loaded at all.
  Try([&] {
    if (n_.status.Loaded()) n_.status.Unload();
  });
  modQVL::DoEvents(tracer);
  return published;
}

// Takes a ready list and asks nothing. An unknown target is not caught up front as in the other
// overload; PublishOne refuses each post and the result is 0.
int FormPublishing::PublishForms(const std::vector<Variant>& templates, const std::string& target) {
  modQVL::TraceScope trace(n_.model.Services().tracer, "modQVL", "PublishForms");
  const int published = PublishList(templates, target);
  Try([&] {
    if (n_.status.Loaded()) n_.status.Unload();
  });
  modQVL::DoEvents(n_.model.Services().tracer);
  return published;
}

}  // namespace qv::sync
