// A test seam for the system calls whose failures are hard to bring about on
// a real machine (a full disk, an I/O error, a rename refused at the last
// moment): the nth call of a kind fails with a chosen errno, or the process
// is killed there (SIGKILL), so that every such path runs on every machine,
// root or not.
//
// Off, each guarded call costs one test of a flag. Tests arm it in-process
// (ArmFault); the built binary arms it from the environment variable
// PELD_FAULT, read once at start-up (ArmFaultsFromEnvironment), so that kill
// points can be tested on the real process:
//   PELD_FAULT=rename:2:EIO            the second rename fails with EIO
//   PELD_FAULT=write:1:ENOSPC,fsync:3:KILL
//   PELD_FAULT=rename:1:STOP           the process stops itself (SIGSTOP) at
//                                      the first rename and goes on when
//                                      continued: a run held in mid-step
// Kinds: open, write, fsync, rename, fallocate, ftruncate, lock. This is a
// test seam, not a feature: nothing else reads the variable.
#pragma once

namespace peld {

enum class FaultCall { Open, Write, Fsync, Rename, Fallocate, Ftruncate, Lock };
inline constexpr int kFaultCallKinds = 7;

// The errno that kills the process instead of failing the call, and the one
// that stops it there (the call is then made when it is continued).
inline constexpr int kFaultKill = -1;
inline constexpr int kFaultStop = -2;

namespace fault_detail {
extern bool g_armed;
int Next(FaultCall call) noexcept;
}  // namespace fault_detail

// 0 when the call is to be made; else the errno it fails with (the call is
// not made). A kill point does not return.
inline int InjectedFault(FaultCall call) noexcept { return fault_detail::g_armed ? fault_detail::Next(call) : 0; }

// The `nth` call of `call` from now on (1: the next one) fails with `err`, or
// kills the process for kFaultKill, or stops it for kFaultStop. Arming a kind again replaces its point.
void ArmFault(FaultCall call, int nth, int err);
// Disarms every point and sets the counts back to 0.
void ClearFaults();
// The calls of `call` made since the seam was armed or cleared.
int FaultCallsMade(FaultCall call);

// Reads PELD_FAULT; an entry it cannot read is said on standard error and
// ignored. False when the variable holds such an entry.
bool ArmFaultsFromEnvironment();

}  // namespace peld
