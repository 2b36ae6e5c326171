/*
 * Turns script calls on ClientObject into calls on the folder-class writer and the folder
 * defaults. Each registered lambda checks the argument count, converts the loose Variant arguments
 * with the helpers below, calls through the shared Link and wraps the result in a Variant. The
 * lambdas hold the Link and not this object, so the member table may outlive it; the destructor
 * clears both pointers, and each member then takes its early exit. The Link doesn't own the writer
 * or the defaults, so both have to outlive this object.
 */
#include "addin/folders/client_folder_classes.h"

#include "addin/parameters/client_object.h"
#include "addin/parameters/client_object_members.h"
#include "platform/automation/object.h"
#include "platform/automation/try.h"

namespace qv::folders {

namespace {

// An object of another type fails the dynamic cast, so callers see one null for no object, Nothing
// and a wrong type alike.
FolderClassPtr ClassesArgClass(const Args& a, std::size_t i) {
  const Variant v = Arg(a, i);
  if (!v.IsObject() || v.IsNothing()) return nullptr;
  return std::dynamic_pointer_cast<clsFolder>(v.AsObject());
}

Variant ClassesObject(const FolderClassPtr& cls) { return cls ? Variant(ObjectPtr(cls)) : Variant::Nothing(); }

// An optional object argument: Nothing when omitted or no object.
Variant ClassesArgObject(const Args& a, std::size_t i) {
  const Variant v = Arg(a, i);
  return v.IsObject() ? v : Variant::Nothing();
}

// The flag is assigned only once ToBool has returned, so a value that fails to convert leaves the
// fallback in place.
bool ClassesArgFlag(const Args& a, std::size_t i, bool fallback) {
  const Variant v = Arg(a, i);
  if (v.IsEmpty() || v.IsMissing()) return fallback;
  bool flag = fallback;
  Try([&] { flag = v.ToBool(); });
  return flag;
}

// Null is kept away from ToString, and a failed conversion leaves the text empty.
std::string ClassesArgText(const Args& a, std::size_t i) {
  std::string text;
  Try([&] {
    const Variant v = Arg(a, i);
    if (!v.IsEmpty() && !v.IsMissing() && !v.IsNull()) text = v.ToString();
  });
  return text;
}

}  // namespace

ClientFolderClasses::ClientFolderClasses(FolderLocationWriter& writer, FolderClassDefaults& defaults)
    : link_(std::make_shared<Link>(Link{&writer, &defaults})) {}

void ClientFolderClasses::RegisterMembers(client_object::MemberTableBuilder& members) const {
  std::shared_ptr<Link> link = link_;
  members.Add(kFolderClassesFamily, [link](MemberTable& t) {
    // The mask 0b1110 sets bits 1 to 3, bit i standing for argument i: message, root and refresh
    // are by reference, the class is not.
    t.Method<ClientObject>(
        "WriteFolderHiddenMessage",
        [link](ClientObject&, Args& a) {
          ArgCount(a, 1, 4, "WriteFolderHiddenMessage");
          FolderClassPtr cls = ClassesArgClass(a, 0);
          if (!link->writer || !cls) return Variant(false);
          Variant message = ClassesArgObject(a, 1);
          Variant root = ClassesArgObject(a, 2);
          const bool refresh = ClassesArgFlag(a, 3, true);
          const bool written = link->writer->WriteFolderHiddenMessage(cls, message, root, refresh);
          // The size tests keep the write-back to slots the script really passed; with one
          // argument a[1] does not exist.
          if (a.size() > 1) a[1] = message;
          if (a.size() > 2) a[2] = root;
          return Variant(written);
        },
        0b1110);
    t.Method<ClientObject>("WriteFoldersMessage", [link](ClientObject&, Args& a) {
      ArgCount(a, 1, 1, "WriteFoldersMessage");
      FolderClassPtr cls = ClassesArgClass(a, 0);
      if (!link->writer || !cls) return Variant(false);
      return Variant(link->writer->WriteFoldersMessage(cls));
    });
    t.Method<ClientObject>("AddFolderClass", [link](ClientObject&, Args& a) {
      ArgCount(a, 1, 1, "AddFolderClass");
      if (!link->defaults) return Variant::Nothing();
      // A null class is handed on here, whereas the two write members above answer False before
      // their call.
      return ClassesObject(link->defaults->AddFolderClass(ClassesArgClass(a, 0)));
    });
    t.Method<ClientObject>("NewFolderClass", [link](ClientObject&, Args& a) {
      ArgCount(a, 0, 0, "NewFolderClass");
      if (!link->defaults) return Variant::Nothing();
      return ClassesObject(link->defaults->NewFolderClass());
    });
    t.Method<ClientObject>("WriteFolderDefaults", [link](ClientObject&, Args& a) {
      ArgCount(a, 0, 1, "WriteFolderDefaults");
      if (!link->defaults) return Variant();
      const Variant given = ClassesArgObject(a, 0);
      // An omitted argument and one that is no object both arrive as Nothing and take the call
      // without a table.
      if (given.IsNothing()) return link->defaults->WriteFolderDefaults();
      auto table = std::dynamic_pointer_cast<ado::Recordset>(given.AsObject());
      // An object that is no recordset holds no rows to store.
      if (!table) return Variant();
      return link->defaults->WriteFolderDefaults(table);
    });
    t.Method<ClientObject>(
        "ResetFolderClass",
        [link](ClientObject&, Args& a) {
          ArgCount(a, 1, 2, "ResetFolderClass");
          if (!link->defaults) return Variant::Nothing();
          return ClassesObject(link->defaults->ResetFolderClass(ClassesArgText(a, 0), ClassesArgFlag(a, 1, true)));
        },
        0b10);
    t.Method<ClientObject>("GetFolderClassDefaults", [link](ClientObject&, Args& a) {
      ArgCount(a, 1, 2, "GetFolderClassDefaults");
      if (!link->defaults) return Variant::Nothing();
      return ClassesObject(link->defaults->GetFolderClassDefaults(ClassesArgText(a, 0), ClassesArgText(a, 1)));
    });
    t.Method<ClientObject>(
        "RestoreFolderDefaults",
        [link](ClientObject&, Args& a) {
          ArgCount(a, 0, 2, "RestoreFolderDefaults");
          if (!link->defaults) return Variant();
          FolderClassPtr cls = ClassesArgClass(a, 1);
          // The defaults get a null pointer unless the script passed a second argument. With two,
          // they get the address of cls, which may itself hold null, and what it holds afterwards
          // goes back into a[1].
          link->defaults->RestoreFolderDefaults(ClassesArgFlag(a, 0, true), a.size() > 1 ? &cls : nullptr);
          if (a.size() > 1) a[1] = ClassesObject(cls);
          return Variant();
        },
        0b10);
  });
}

ClientFolderClasses::~ClientFolderClasses() {
  link_->writer = nullptr;
  link_->defaults = nullptr;
}

}  // namespace qv::folders
