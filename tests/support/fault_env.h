// Failing system calls on purpose, for tests: puts a table of its own in
// place of the program's system calls (os/system_calls) in which the nth call
// of a kind fails with a chosen errno, kills the process (SIGKILL, as a power
// cut would) or stops it (SIGSTOP: a run held in mid-step, going on when
// continued). In-process tests arm it with ArmFault; the test program
// peld_faults, the program with this table in it, arms it from PELD_FAULT
// before main:
//   PELD_FAULT=rename:2:EIO            the second rename fails with EIO
//   PELD_FAULT=write:1:ENOSPC,fsync:3:KILL
//   PELD_FAULT=rename:1:STOP
// Kinds: open (opens of channels and of the files a replacement makes), read
// (reads of channels), write, fsync, rename, fallocate, ftruncate, lock (the
// flock of the name lock and of a replacement's temporary file), delete (the
// erase step's removals).
#pragma once

#include <string_view>

namespace peld {

enum class FaultCall { Open, Read, Write, Fsync, Rename, Fallocate, Ftruncate, Lock, Delete };
inline constexpr int kFaultCallKinds = 9;

// The errno that kills the process instead of failing the call, and the one
// that stops it there (the call is then made when it is continued).
inline constexpr int kFaultKill = -1;
inline constexpr int kFaultStop = -2;

// The `nth` call of `call` from now on (1: the next one) fails with `err`, or
// kills the process for kFaultKill, or stops it for kFaultStop. Arming a kind
// again replaces its point. The failing table is in use from here on.
void ArmFault(FaultCall call, int nth, int err);
// Disarms every point, sets the counts back to 0 and puts the real calls back.
void ClearFaults();

// Counts one call of `call`: 0 when it is to be made; else the errno it fails
// with (the call is not made). A kill point does not return.
int InjectedFault(FaultCall call) noexcept;

// Arms the points of `value` (entries KIND:NTH:ERRNO|KILL|STOP, by commas); an
// entry it cannot read is said on standard error and skipped. False when
// there is such an entry.
bool ArmFaults(std::string_view value);
// The same for the value of PELD_FAULT, when it is set.
bool ArmFaultsFromEnvironment();

}  // namespace peld
