#include "addin/sync/form_publishing.h"

#include <optional>

#include "addin/folders/folder_user_fields.h"
#include "addin/runtime/message_pump.h"
#include "addin/stores/session_reads.h"
#include "platform/automation/object.h"
#include "platform/automation/try.h"
#include "platform/automation/vbruntime.h"
#include "platform/outlook/constants.h"
#include "platform/windows/private_temp_folder.h"

namespace qv::sync {

namespace {

constexpr std::string_view kTemplateExtension = ".oft";
constexpr std::string_view kSystemPrefix = "system ";

}  // namespace

bool FormPublishing::PublishOne(const Variant& templateItem, const std::string& target) {
  const std::string subject = ValueOr([&] { return GetMember(templateItem, "Subject").ToString(); }, std::string());
  if (subject.size() < kTemplateExtension.size() ||
      vb::LCase(subject.substr(subject.size() - kTemplateExtension.size())) != kTemplateExtension)
    return false;
  std::string alias = subject.substr(0, subject.size() - kTemplateExtension.size());
  if (vb::LCase(alias.substr(0, kSystemPrefix.size())) == kSystemPrefix) alias = alias.substr(kSystemPrefix.size());

  std::int32_t registry = 0;
  Variant folder = Variant::Missing();
  const std::string where = vb::LCase(target);
  if (where == kPublishToFolder) {
    registry = outlook::olFolderRegistry;
    folder = ValueOr([&] { return n_.model.Directory().GetFolderByAlias(alias); }, Variant::Nothing());
    if (!folder.HoldsObject()) return false;
  } else if (where == kPublishToPersonal) {
    registry = outlook::olPersonalRegistry;
  } else if (where == kPublishToOrganization) {
    registry = outlook::olOrganizationRegistry;
  } else {
    return false;
  }

  std::optional<win::PrivateTempFolder> temp;
  if (!Try([&] { temp.emplace("qvforms"); })) return false;
  const std::string file = temp->File(modQuorvel::TemplateFileName(alias));
  return Try([&] {
    Variant attachment = CallMember(GetMember(templateItem, "Attachments"), "Item", {Variant::Long(1)});
    CallMember(attachment, "SaveAsFile", {Variant(file)});
    Variant item = CallMember(n_.objects.Application, "CreateItemFromTemplate", {Variant(file)});
    Variant description = GetMember(item, "FormDescription");
    if (registry == outlook::olFolderRegistry) {
      CallMember(description, "PublishForm", {Variant::Long(registry), folder});
    } else {
      CallMember(description, "PublishForm", {Variant::Long(registry)});
    }
  });
}

int FormPublishing::PublishForms(const std::vector<Variant>& templates, const std::string& target) {
  modQVL::ExecutionLog& tracer = n_.model.Services().tracer;
  const int count = static_cast<int>(templates.size());
  Try([&] {
    n_.status.SetProgress(0, count);
    n_.status.ShowModeless();
  });
  int published = 0;
  for (int i = 0; i < count; ++i) {
    const Variant& item = templates[static_cast<std::size_t>(i)];
    const std::string subject = ValueOr([&] { return GetMember(item, "Subject").ToString(); }, std::string());
    Try([&] { n_.status.SetStatusLine(n_.translator.Translate("Publishing Form {" + subject + "}...")); });
    modQVL::DoEvents(tracer);
    if (PublishOne(item, target)) ++published;
    Try([&] { n_.status.SetProgress(i + 1, count); });
  }
  Try([&] { n_.status.Unload(); });
  return published;
}

}  // namespace qv::sync
