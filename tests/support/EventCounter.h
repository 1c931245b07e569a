#pragma once

// EventCounter: counts the posts of one event while it lives and keeps their payload pointers (valid
// only during the post that carried them; compare them, do not follow them afterwards).

#include <string>
#include <vector>

#include "engine/EventData.h"
#include "engine/EventSubscription.h"

namespace VLMEngine::Testing
{

class EventCounter
{
public:
    explicit EventCounter(const std::string& name) : subscription(name, this, &EventCounter::On) {}

    int count = 0;
    std::vector<const void*> payloads;

private:
    void On(const EventData& event)
    {
        ++count;
        payloads.push_back(event.Address());
    }

    EventSubscription subscription;
};

} // namespace VLMEngine::Testing
