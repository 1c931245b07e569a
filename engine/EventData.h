#pragma once

// What every event handler receives. The payload's type is fixed by the event's name; handlers
// must not keep the address, since a posted payload often lives only for the call.
struct EventData
{
    void* data = nullptr;
};
