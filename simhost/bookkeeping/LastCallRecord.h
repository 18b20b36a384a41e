// What the host notes as it goes, for a process that watches this one from
// outside and must learn, after this one has died, what the effect was
// doing: the command under way and the last host call made in it. Plain
// bytes, so that the record may live in memory the watcher shares, and so
// cheap to keep that every call of a long press notes itself.
#pragma once

#include <cstdint>
#include <string>

namespace simhost {

struct LastCallRecord {
    char command[56];  // the command or routine under way, ending in a NUL; empty before the first
    std::int32_t op;   // the last operation called in that command (an Op), or -1 for none yet
};

// Every host of this process notes into `record` from now on; null stops
// it. The record is cleared.
void NoteCallsInto(LastCallRecord* record);
// The record notes are made into, or null.
LastCallRecord* NotedCalls();

// "AEGP_AddKeyframes in PF_Cmd_USER_CHANGED_PARAM", "no host call yet in
// PF_Cmd_SMART_PRE_RENDER", or "no command sent yet"; `record` may come
// from another process of the same program.
std::string DescribeLastCall(const LastCallRecord& record);

}  // namespace simhost
