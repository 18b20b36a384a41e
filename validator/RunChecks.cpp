/*
 * Runs one check's function, times it with a steady clock, and turns its outcome into a
 * CheckResult. A CheckFailure keeps its own expected and found text, while any other exception
 * also records the plug-in's last host call.
 */
#include "RunChecks.h"

#include <chrono>
#include <exception>

#include "bookkeeping/LastCallRecord.h"

namespace validator {

CheckResult RunCheck(const Check& check, const CheckContext& context) {
    CheckResult result;
    result.name = check.name;
    result.level = check.level;
    // The host notes each call as it goes, in a record of the process's
    // watcher if it has one, else in this one.
    simhost::LastCallRecord own;
    // When a record is already in place, as RunAsChild sets up, calls go there and it is left
    // alone. Otherwise the local record is installed and removed after the run, so no pointer to
    // it outlives this call.
    const bool noting_here = simhost::NotedCalls() == nullptr;
    if (noting_here) simhost::NoteCallsInto(&own);
    const simhost::LastCallRecord& calls = *simhost::NotedCalls();
    const auto started = std::chrono::steady_clock::now();
    try {
        check.run(context);
        result.passed = true;
    } catch (const CheckFailure& failure) {
        result.expected = failure.Expected();
        result.found = failure.Found();
    } catch (const std::exception& error) {
        result.expected = "the check to run to its end";
        result.found = error.what();
        result.last_host_call = simhost::DescribeLastCall(calls);
    } catch (...) {
        result.expected = "the check to run to its end";
        result.found = "an exception of unknown type";
        result.last_host_call = simhost::DescribeLastCall(calls);
    }
    if (noting_here) simhost::NoteCallsInto(nullptr);
    // Measured after the catch blocks, so a failing check's time includes its exception handling.
    result.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    return result;
}

}  // namespace validator
