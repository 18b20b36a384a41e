/*
 * Drives the plugin's global setup and setdown through a simulated host, and checks what the
 * plugin leaves behind: the version and flags it reports, a 4-byte global block holding its
 * registered plugin id, the exact order of host calls, and its result when the host refuses a
 * handle, a lock, a registration or a suite. Each test gets a Host built from PluginUnderTest
 * whose output template already carries host-set flags. Most tests end with the NothingHeld check.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "Host.h"
#include "support/NothingHeld.h"
#include "support/PluginUnderTest.h"

namespace {

using simhost::Host;
using simhost::Resource;
using simhost::TraceArg;
using Args = std::vector<TraceArg>;

// The fixture presets these in the output template, so the flag checks can tell whether the plugin
// ORs its own bits in or overwrites the field.
constexpr A_long kHostOutFlags = 0x1 | 0x40;     // bits the host had already set
constexpr A_long kHostOutFlags2 = 0x10 | 0x8000;

class GlobalSetup : public ::testing::Test {
protected:
    // The template is filled before any test calls into the plugin, so every entry point in this
    // fixture starts from these preset flags.
    GlobalSetup() : host(PluginUnderTest()) {
        host.OutTemplate().out_flags = kHostOutFlags;
        host.OutTemplate().out_flags2 = kHostOutFlags2;
    }
    void ExpectVersionAndFlags() const {
        EXPECT_EQ(host.OutData().my_version, 0x80601u);
        // The host's bits must survive next to the plugin's own. The failure tests check the same,
        // so version and flags are set whatever fails later.
        EXPECT_EQ(host.OutData().out_flags, kHostOutFlags | 0x02000000);
        EXPECT_EQ(host.OutData().out_flags2, kHostOutFlags2 | 0x00001400);
    }
    Host host;
};

TEST_F(GlobalSetup, ReportsVersionFlagsAndRegisteredId) {
    ASSERT_EQ(host.GlobalSetup(), PF_Err_NONE);
    ExpectVersionAndFlags();
    ASSERT_NE(host.OutData().global_data, nullptr);
    EXPECT_EQ(host.GlobalData(), host.OutData().global_data);
    // Reads the block through the simulated handle store. It holds four bytes, the size the plugin
    // asked for in host_new_handle, and these carry the id the host handed out at registration.
    const std::vector<unsigned char> bytes = host.state().handles().Bytes(host.GlobalData());
    ASSERT_EQ(bytes.size(), 4u);
    A_long stored = 0;
    std::memcpy(&stored, bytes.data(), sizeof(stored));
    EXPECT_EQ(stored, host.state().LastPluginId());
    EXPECT_EQ(host.state().Registrations(), std::vector<std::string>{"Error!"});
    // Zero locks: the plugin unlocks the block before returning, as the call-order test also
    // shows.
    EXPECT_EQ(host.state().handles().Locks(host.GlobalData()), 0);
    EXPECT_TRUE(NothingHeld(host));
}

TEST_F(GlobalSetup, CallsTheHostInOrder) {
    ASSERT_EQ(host.GlobalSetup(), PF_Err_NONE);
    // Acquire the Handle suite, allocate and lock the block, acquire the Utility suite, register,
    // unlock, then release both suites.
    const std::vector<std::string> expected = {
        "AcquireSuite",       "host_new_handle",       "host_lock_handle", "AcquireSuite",
        "AEGP_RegisterWithAEGP", "host_unlock_handle", "ReleaseSuite",     "ReleaseSuite"};
    EXPECT_EQ(host.state().trace().Ops(), expected) << host.state().trace().Describe();
    const Args handle_suite = {TraceArg::Text("PF Handle Suite"), TraceArg::Integer(2)};
    const Args utility_suite = {TraceArg::Text("AEGP Utility Suite"), TraceArg::Integer(7)};
    EXPECT_EQ(host.state().trace().Calls()[0].args, handle_suite);
    // The allocation asks for 4 bytes, the block size checked in the first test.
    EXPECT_EQ(host.state().trace().Calls()[1].args, Args{TraceArg::Integer(4)});
    EXPECT_EQ(host.state().trace().Calls()[3].args, utility_suite);
    EXPECT_EQ(host.state().trace().Calls()[4].args, (Args{TraceArg::Null(), TraceArg::Text("Error!")}));
    // The release pass visits the Utility suite before the Handle suite.
    EXPECT_EQ(host.state().trace().Calls()[6].args, utility_suite);
    EXPECT_EQ(host.state().trace().Calls()[7].args, handle_suite);
}

TEST_F(GlobalSetup, RefusedHandleReturnsInternalStructDamaged) {
    // Fails the first host_new_handle call with code 1. The plugin does not pass that code on but
    // answers PF_Err_INTERNAL_STRUCT_DAMAGED, and it never reaches registration.
    host.state().faults().FailOperation("host_new_handle", 1, 1);
    EXPECT_EQ(host.GlobalSetup(), PF_Err_INTERNAL_STRUCT_DAMAGED);
    ExpectVersionAndFlags();
    EXPECT_EQ(host.OutData().global_data, nullptr);
    EXPECT_TRUE(host.state().Registrations().empty());
    EXPECT_TRUE(NothingHeld(host));
}

TEST_F(GlobalSetup, UnlockableHandleRegistersNothingAndFreesTheBlock) {
    // With the lock refused, the plugin still makes one unlock call and disposes the new block. It
    // reports PF_Err_OUT_OF_MEMORY, not the host's code 1.
    host.state().faults().FailOperation("host_lock_handle", 1, 1);
    EXPECT_EQ(host.GlobalSetup(), PF_Err_OUT_OF_MEMORY);
    ExpectVersionAndFlags();
    EXPECT_EQ(host.OutData().global_data, nullptr);
    EXPECT_TRUE(host.state().Registrations().empty());
    EXPECT_EQ(host.state().trace().Count("host_unlock_handle"), 1u);
    EXPECT_EQ(host.state().trace().Count("host_dispose_handle"), 1u);
    EXPECT_TRUE(NothingHeld(host));
}

TEST_F(GlobalSetup, FailedRegistrationReturnsTheHostsCode) {
    constexpr A_Err kRefused = 37;
    // Unlike the handle failures, a refused registration's own code (37 here) comes back
    // unchanged. The block is still unlocked once.
    host.state().faults().FailOperation("AEGP_RegisterWithAEGP", 1, kRefused);
    EXPECT_EQ(host.GlobalSetup(), kRefused);
    ExpectVersionAndFlags();
    EXPECT_EQ(host.OutData().global_data, nullptr);
    EXPECT_EQ(host.state().trace().Count("host_unlock_handle"), 1u);
    EXPECT_TRUE(NothingHeld(host));
}

TEST_F(GlobalSetup, RefusedSuitesReturn516AndReleaseEverything) {
    struct Case {
        const char* name;
        int version;
    };
    const Case cases[] = {{"PF Handle Suite", 2}, {"AEGP Utility Suite", 7}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh host per case, because the fixture's host would carry the previous case's trace
        // and faults.
        Host fresh(PluginUnderTest());
        fresh.state().faults().RefuseSuite(c.name, c.version);
        EXPECT_EQ(fresh.GlobalSetup(), PF_Err_BAD_CALLBACK_PARAM);
        EXPECT_EQ(fresh.OutData().my_version, 0x80601u);
        EXPECT_EQ(fresh.OutData().global_data, nullptr);
        EXPECT_TRUE(NothingHeld(fresh));
        // The refused acquisition is traced but leaves nothing to release, so releases trail
        // acquisitions by exactly one. Refusing the Handle suite gives 1 acquire and 0 releases;
        // refusing the Utility suite gives 2 and 1.
        EXPECT_EQ(fresh.state().trace().Count("ReleaseSuite") + 1, fresh.state().trace().Count("AcquireSuite"));
    }
}

TEST_F(GlobalSetup, NullTableIsRefusalToo) {
    // The first acquisition returns a null table instead of an error, and the plugin treats it as
    // a refusal. Since it was the first suite, nothing is released.
    host.state().faults().RefuseAcquisition(1, simhost::Refusal::NullTable);
    EXPECT_EQ(host.GlobalSetup(), PF_Err_BAD_CALLBACK_PARAM);
    EXPECT_EQ(host.state().trace().Count("ReleaseSuite"), 0u);
    EXPECT_TRUE(NothingHeld(host));
}

TEST_F(GlobalSetup, SetdownFreesTheBlockOnce) {
    ASSERT_EQ(host.GlobalSetup(), PF_Err_NONE);
    PF_Handle block = host.GlobalData();
    EXPECT_EQ(host.GlobalSetdown(), PF_Err_NONE);
    EXPECT_EQ(host.state().trace().Count("host_dispose_handle"), 1u);
    // Calls()[1] is the disposal that follows the Handle suite acquisition. The block's token id
    // outlives the block, so the traced argument can still be matched against it.
    ASSERT_TRUE(host.state().tokens().IdOf(block).has_value());
    EXPECT_EQ(host.state().trace().Calls()[1].args, Args{TraceArg::Ref(*host.state().tokens().IdOf(block))});
    EXPECT_FALSE(host.state().handles().Exists(block));
    EXPECT_TRUE(NothingHeld(host));
}

TEST_F(GlobalSetup, SetdownWithoutBlockMakesNoHandleCall) {
    // Setdown before any setup, so no global block exists.
    EXPECT_EQ(host.GlobalSetdown(), PF_Err_NONE);
    const std::vector<std::string> expected;  // the handler is built, but nothing is acquired
    EXPECT_EQ(host.state().trace().Ops(), expected);
    EXPECT_TRUE(NothingHeld(host));
}

TEST_F(GlobalSetup, SetdownWithRefusedSuiteReturns516) {
    ASSERT_EQ(host.GlobalSetup(), PF_Err_NONE);
    // The refusal is set after a successful setup, so only setdown's acquisition is refused.
    host.state().faults().RefuseSuite("PF Handle Suite", 2);
    EXPECT_EQ(host.GlobalSetdown(), PF_Err_BAD_CALLBACK_PARAM);
    // Checks the ledger directly instead of NothingHeld: no violations, and no suite left
    // acquired.
    EXPECT_TRUE(host.state().ledger().Violations().empty()) << host.state().ledger().Report();
    EXPECT_EQ(host.state().ledger().Count(Resource::Suite), 0u);
}

}  // namespace
