// Linked into peld_faults beside the program's own main: the points of
// PELD_FAULT are armed before main runs (support/fault_env.h).
#include "support/fault_env.h"

namespace {

const bool g_armed = (peld::ArmFaultsFromEnvironment(), true);

}  // namespace
