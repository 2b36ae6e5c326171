/*
 * Answers both field-list requests with a raised error before reading an argument or touching an
 * item; a caller that wraps each call in Try, as FillAssociation does, carries on with its next
 * step.
 */
#include "addin/links/associated_field_writers.h"

#include "platform/automation/error.h"

namespace qv::links {

void AssociatedFieldWritersNotBuilt::WriteAssociatedFields(const Variant&, const Variant&, const Variant&) {
  Raise(err::ObjectNotSet, "ClientObject", "The copying of a folder class's associated fields is not built yet");
}

void AssociatedFieldWritersNotBuilt::WriteAssociatingFields(const Variant&, const Variant&, const Variant&, bool, bool,
                                                            bool) {
  Raise(err::ObjectNotSet, "ClientObject", "The copying of a folder class's associating fields is not built yet");
}

}  // namespace qv::links
