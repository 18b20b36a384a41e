#include "bookkeeping/LastCallRecord.h"

#include <algorithm>
#include <cstring>

#include "services/Operations.h"

namespace simhost {

namespace {

// One per process, as the watcher watches a process: a host reaches it
// from any command without a context of its own.
LastCallRecord*& Noted() {
    static LastCallRecord* noted = nullptr;
    return noted;
}

}  // namespace

void NoteCallsInto(LastCallRecord* record) {
    if (record != nullptr) {
        std::memset(record, 0, sizeof(*record));
        record->op = -1;
    }
    Noted() = record;
}

LastCallRecord* NotedCalls() { return Noted(); }

std::string DescribeLastCall(const LastCallRecord& record) {
    const std::string command(record.command, std::find(record.command, record.command + sizeof(record.command), '\0'));
    if (command.empty()) return "no command sent yet";
    if (record.op < 0 || static_cast<std::size_t>(record.op) >= kOperationCount) {
        return "no host call yet in " + command;
    }
    return std::string(OpName(static_cast<Op>(record.op))) + " in " + command;
}

}  // namespace simhost
