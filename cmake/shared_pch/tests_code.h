// The tests' header (tests.h) for a build that compiles its code once
// (QUORVEL_PCH_CODEGEN), with the instances most test batches share: the
// standard library's and those of the automation layer's value type.
#define QV_SHARED_PCH_CODE
#include "tests.h"
#undef QV_SHARED_PCH_CODE

#include "instances_standard.h"

template class std::vector<qv::Variant>;
template class std::map<std::string, qv::Variant>;
template class std::shared_ptr<qv::Object>;
