// Holding the ending signals over a step that must not be cut in two: a
// signal that comes inside waits, and its handler runs at the end of the step.
#include <signal.h>

#include <csignal>

#include <gtest/gtest.h>

#include "os/signals.h"

namespace peld {
namespace {

volatile std::sig_atomic_t g_seen = 0;
void Note(int sig) { g_seen = sig; }

TEST(EndingSignalsHeld, ASignalInsideIsActedOnAtTheEnd) {
    for (int sig : {SIGTERM, SIGINT, SIGHUP, SIGUSR1}) {
        struct sigaction sa {};
        struct sigaction old {};
        sa.sa_handler = Note;
        sigemptyset(&sa.sa_mask);
        ASSERT_EQ(::sigaction(sig, &sa, &old), 0);
        g_seen = 0;
        {
            EndingSignalsHeld hold;
            ::raise(sig);
            EXPECT_EQ(g_seen, 0) << sig;
        }
        EXPECT_EQ(g_seen, sig);
        ::sigaction(sig, &old, nullptr);
    }
}

}  // namespace
}  // namespace peld
