/*
 * Puts the parameter and pick-list functions within reach of callers that name a ClientObject
 * member and pass an argument array. Each handler checks the argument count, turns positions into
 * typed values with the two helpers, calls the store or pick-list function on the object's
 * context, and copies in/out values back into the array.
 */
#include "addin/parameters/parameter_members.h"

#include "addin/parameters/client_object.h"
#include "addin/parameters/client_object_members.h"
#include "addin/parameters/client_session.h"
#include "addin/parameters/parameter_store.h"
#include "addin/parameters/pick_lists.h"

namespace qv::parameters {

namespace {

// The fallback serves both an argument beyond the end of the array and one passed as missing.
bool FlagArg(const Args& a, std::size_t i, bool fallback) {
  const Variant v = Arg(a, i, Variant(fallback));
  return v.IsMissing() ? fallback : v.ToBool();
}

std::string MemberTextArg(const Args& a, std::size_t i) {
  const Variant v = Arg(a, i, Variant(std::string()));
  return v.IsMissing() || v.IsEmpty() ? std::string() : v.ToString();
}

void AddMembers(MemberTable& t) {
  t.Method<ClientObject>(
      "GetParameter",
      [](ClientObject& c, Args& a) {
        // The count is checked first because a[0] is then read without a size test.
        ArgCount(a, 1, 7, "GetParameter");
        ParameterRead read;
        read.defaultValue = Arg(a, 1, Variant::Missing());
        read.createParameter = FlagArg(a, 2, false);
        read.removeCRLF = FlagArg(a, 3, true);
        read.translate = FlagArg(a, 5, true);
        // Index 4 is counted but not read, so the positions jump from 3 to 5.
        read.useCachedRS = FlagArg(a, 6, true);
        Variant value = c.Context().Parameters().GetParameter(a[0].ToString(), read);
        // The in/out arguments go back to the caller's variables.
        if (a.size() > 1) a[1] = read.defaultValue;
        // GetParameter clears createParameter when the item is absent and the store is offline,
        // and clears translate in a multi-language session, so callers can see False where they
        // passed True.
        if (a.size() > 2) a[2] = Variant(read.createParameter);
        if (a.size() > 5) a[5] = Variant(read.translate);
        return value;
      },
      0x7EU);
  t.Method<ClientObject>("PickListExistsByName", [](ClientObject& c, Args& a) {
    ArgCount(a, 1, 1, "PickListExistsByName");
    return Variant(PickListExistsByName(c.Context(), a[0].ToString()));
  });
  t.Method<ClientObject>(
      "GetPickListItemByCode",
      [](ClientObject& c, Args& a) {
        ArgCount(a, 2, 4, "GetPickListItemByCode");
        std::string delimiter = MemberTextArg(a, 2), format = MemberTextArg(a, 3);
        const std::string text =
            GetPickListItemByCode(c.Context(), a[0].ToString(), a[1].ToString(), delimiter, format);
        // A delimiter passed as missing or Empty comes back as text, since the local string
        // replaces it.
        if (a.size() > 2) a[2] = Variant(delimiter);
        return Variant(text);
      },
      0xCU);
  // FillPickListFromFolder(cListControl, sFolderAlias, [sBoundColumn],
  // [bSorted], [sRestrict], [sDataColumn]): sDataColumn comes back.
  t.Method<ClientObject>(
      "FillPickListFromFolder",
      [](ClientObject& c, Args& a) {
        ArgCount(a, 2, 6, "FillPickListFromFolder");
        Variant control = a[0];
        std::string dataColumn = MemberTextArg(a, 5);
        FillPickListFromFolder(c.Context(), control, a[1].ToString(), MemberTextArg(a, 2), FlagArg(a, 3, false),
                               MemberTextArg(a, 4), dataColumn);
        // The size test keeps a call with fewer than six arguments from writing past the array.
        if (a.size() > 5) a[5] = Variant(dataColumn);
        return Variant();
      },
      0x20U);
  // FillPickList(cListControl, sPickList, [bSorted], [sRestriction]).
  t.Method<ClientObject>("FillPickList", [](ClientObject& c, Args& a) {
    ArgCount(a, 2, 4, "FillPickList");
    Variant control = a[0];
    FillPickList(c.Context(), control, a[1].ToString(), FlagArg(a, 2, false), MemberTextArg(a, 3));
    return Variant();
  });
}

}  // namespace

void RegisterParameterMembers(client_object::MemberTableBuilder& members) { members.Add(kParameterFamily, AddMembers); }

}  // namespace qv::parameters
