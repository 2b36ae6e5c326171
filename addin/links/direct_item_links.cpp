/*
 * Joins two items, A and B, directly to each other. Message class, folder position and folder
 * class decide which side gets a link to the other, and the link fields of that side are rebuilt
 * after the link when the pair asks for saving. Without a pair class the parent fields are filled
 * too, in a fixed order: the link, the folder class's field list, then the bare search key if the
 * key field is still empty.
 */
#include "addin/links/direct_item_links.h"

#include "addin/runtime/addin_objects.h"
#include "addin/runtime/folder_class_face.h"
#include "platform/automation/object.h"
#include "platform/automation/vbruntime.h"

namespace qv::links {

// Derived classes count as contacts too, so "IPM.Contact.Custom" passes and "IPM.Note" does not. A
// Variant without an object is answered with false before its MessageClass is read.
bool IsContactItem(const Variant& item) {
  return item.HoldsObject() && vb::Like(GetMember(item, "MessageClass").ToString(), "IPM.Contact*");
}

void DirectItemLinking::Rebuild(const Variant& item) { n_.linkFields.UpdateQvLinks(item, false, false); }

bool DirectItemLinking::HasField(const Variant& item, const std::string& name) {
  return modQVL::FormFieldExists(n_.tracer, item, name);
}

std::string DirectItemLinking::FieldText(const Variant& item, const std::string& name) {
  return n_.fields.FormFieldValue(item, name, true).Text();
}

void DirectItemLinking::LinkWithoutPairClass(const DirectLinkPair& p) {
  const Variant& a = p.associating;
  const Variant& b = p.associated;
  // Set only when this call adds a link. Two contacts whose link already existed therefore also
  // reach the last block.
  bool linked = false;
  const bool aIsContact = IsContactItem(a);
  const bool bIsContact = IsContactItem(b);

  if (bIsContact && (n_.ancestry.IsAncestorFolder(a, b) || !aIsContact)) {
    if (!n_.records.LinkExistsByID(a, b)) {
      n_.linking.AddLink(a, b);
      linked = true;
    }
    const Variant aClass = n_.folderClasses.FolderClassByAlias(p.associatingAlias, "");
    if (aClass.HoldsObject() && FieldText(a, kParentSearchKeyField).empty()) {
      n_.fieldLists.WriteAssociatedFields(aClass, b, a);
    }
    // The key is read again because the field list just copied may have filled it; the search key
    // goes only into a field that exists and is still empty.
    if (HasField(a, kParentSearchKeyField) && FieldText(a, kParentSearchKeyField).empty()) {
      n_.fields.WriteUserProperty(a, kParentSearchKeyField, Variant(n_.identity.SearchKey(b)));
    }
    if (p.save) Rebuild(a);
  }

  if (aIsContact && (n_.ancestry.IsAncestorFolder(b, a) || !bIsContact)) {
    if (!n_.records.LinkExistsByID(b, a)) {
      n_.linking.AddLink(b, a);
      linked = true;
    }
    const Variant bClass = n_.folderClasses.FolderClassByAlias(p.associatedAlias, "");
    // Looser than the test for A above: the fields are also copied when B holds a different parent
    // key, not only when it holds none.
    if (bClass.HoldsObject() && FieldText(b, kParentSearchKeyField) != n_.identity.SearchKey(a)) {
      n_.fieldLists.WriteAssociatingFields(bClass, b, a, false, true, true);
    }
    if (HasField(b, kParentSearchKeyField) && FieldText(b, kParentSearchKeyField).empty()) {
      n_.fields.WriteUserProperty(b, kParentSearchKeyField, Variant(n_.identity.SearchKey(a)));
      // The parent's name goes only with a parent key written here.
      if (HasField(b, kParentFullNameField)) {
        n_.fields.WriteUserProperty(b, kParentFullNameField, GetMember(a, "FullName"));
      }
    }
    if (p.save) {
      Rebuild(b);
      if (!bIsContact) CallMember(b, "Save");
    }
  }

  if (!linked && aIsContact && bIsContact) {
    n_.linking.AddLink(a, b);
    if (p.save) Rebuild(a);
    n_.linking.AddLink(b, a);
    if (p.save) Rebuild(b);
  }
}

void DirectItemLinking::LinkWithoutAssociationFolder(const DirectLinkPair& p) {
  const Variant& a = p.associating;
  const Variant& b = p.associated;
  if (IsContactItem(b)) {
    Variant aClass = n_.folderClasses.FolderClassByAlias(p.associatingAlias, "");
    if (aClass.HoldsObject()) {
      // Below the top level a class that allows links is dropped to Nothing, which leads to the
      // plain link further down. A class that stays set, and is not caught by the two-contact
      // case, ends without a link.
      if (!n_.folders.IsChildOfSystemRoot(GetMember(aClass, "Folder"))) {
        if (runtime::RequireAddinObject<runtime::FolderClassFace>(aClass).AllowLinks) aClass = Variant::Nothing();
      } else if (n_.folders.IsChildOfSystemRoot(a) && n_.folders.IsChildOfSystemRoot(b) && IsContactItem(a)) {
        n_.linking.AddLink(b, a);
        if (p.save) Rebuild(b);
        n_.linking.AddLink(a, b);
        if (p.save) Rebuild(a);
        return;
      }
    }
    if (!aClass.HoldsObject()) {
      n_.linking.AddLink(a, b);
      if (p.save) Rebuild(a);
    }
    return;
  }
  Variant bClass = n_.folderClasses.FolderClassByAlias(p.associatedAlias, "");
  // As for A, Nothing stands for "may link": either there is no folder class or the class allows
  // links.
  if (bClass.HoldsObject() && runtime::RequireAddinObject<runtime::FolderClassFace>(bClass).AllowLinks) bClass = Variant::Nothing();
  if (!bClass.HoldsObject()) {
    n_.linking.AddLink(b, a);
    if (p.save) Rebuild(b);
  }
}

}  // namespace qv::links
