#pragma once
// The views of a folder. Each folder has the standard views of its kind
// (Standard True, not deletable); custom views are hidden messages of class
// "IPM.Microsoft.FolderDesign.NamedView" in the folder, whose PR_SUBJECT is
// the view's name, 0x7002001E its XML, 0x70070003 its type and 0x70080003
// its save option. Applying a view switches the explorers that show the
// folder (BeforeViewSwitch / ViewSwitch).
#include <memory>
#include <string>
#include <vector>

#include "platform/automation/object.h"
#include "platform/mapi/fwd.h"
#include "platform/outlook/session.h"

namespace qv::outlook {

inline constexpr const char* kNamedViewClass = "IPM.Microsoft.FolderDesign.NamedView";

struct ViewData {
  std::string name;
  std::int32_t type = 0;        // OlViewType
  std::int32_t saveOption = 0;  // OlViewSaveOption
  std::string xml;
  bool standard = false;
};

class View : public Object {
 public:
  View(SessionRef session, mapi::FolderPtr folder, ViewData data)
      : session_(std::move(session)), folder_(std::move(folder)), data_(std::move(data)) {}
  std::string TypeName() const override { return "View"; }
  const MemberTable& Members() const override;

  const ViewData& Data() const { return data_; }
  void SetXml(std::string xml) { data_.xml = std::move(xml); }
  void SetName(std::string name);
  // Writes a custom view (standard views keep their XML in memory only).
  void Save();
  // The view becomes the folder's current view in every explorer showing it.
  void Apply();
  void Delete();

 private:
  SessionRef session_;
  mapi::FolderPtr folder_;
  ViewData data_;
  std::string savedName_;
};

class Views : public Object {
 public:
  Views(SessionRef session, mapi::FolderPtr folder) : session_(std::move(session)), folder_(std::move(folder)) {}
  std::string TypeName() const override { return "Views"; }
  const MemberTable& Members() const override;
  std::vector<Variant> Enumerate() override;

  std::vector<ViewData> List() const;
  std::shared_ptr<View> Item(const Variant& indexOrName) const;
  // Add(Name, ViewType, SaveOption): a name in use raises.
  std::shared_ptr<View> Add(const std::string& name, std::int32_t type, std::int32_t saveOption);
  void Remove(const Variant& indexOrName);
  // The folder's current view (the first standard one until another is applied).
  std::shared_ptr<View> Current() const;

  // Standard views of a folder of this container class.
  static std::vector<ViewData> StandardViews(const std::string& containerClass);

 private:
  SessionRef session_;
  mapi::FolderPtr folder_;
};

// The folder's current view name, as Apply and explorers set it; before
// any, the custom view PR_DEFAULT_VIEW_ENTRYID (0x36160102) names, else the
// first standard view of the folder's kind.
std::string CurrentViewName(Session& s, const mapi::Folder& folder);
void SetCurrentViewName(Session& s, const mapi::Folder& folder, const std::string& name);

}  // namespace qv::outlook
