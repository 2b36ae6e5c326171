// The standard library's header (standard.h) for a build that compiles its
// code once (QUORVEL_PCH_CODEGEN), with the instances most batches share.
#define QV_SHARED_PCH_CODE
#include "standard.h"
#undef QV_SHARED_PCH_CODE

#include "instances_standard.h"
