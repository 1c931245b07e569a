#include "engine/Events.h"

#include <deque>
#include <list>
#include <unordered_map>

#include "engine/Trace.h"

namespace VLMEngine
{

namespace
{

// One subscribed handler. Entries of one name live in a list, so positions stay valid while
// other entries come and go, and the list keeps subscription order.
struct Entry
{
    uint64_t id;
    std::unique_ptr<EventHandlerFunction> handler;
    bool removed = false;
};

using EntryList = std::list<Entry>;

struct QueuedEvent
{
    std::string name;
    std::vector<unsigned char> payload;
    const std::type_info* type;
    std::unique_ptr<const std::string> origin; // null when the poster did not say
};

struct Registry
{
    // Folded name -> its handlers. Lists are never erased before Shutdown, so the pointers kept in
    // `byHandle` stay valid (unordered_map never moves its elements).
    std::unordered_map<std::string, EntryList> handlers;
    std::unordered_map<uint64_t, std::pair<EntryList*, EntryList::iterator>> byHandle;
    // Entries unsubscribed while a dispatch was running: erased when the outermost one ends.
    std::vector<std::pair<EntryList*, EntryList::iterator>> graveyard;
    std::deque<QueuedEvent> queue;
    uint64_t nextId = 1;
    int dispatchDepth = 0;
    bool alive = false;
};

// Built on first use, so that a subscription made by a static object's constructor before
// Events::Init still finds the registry.
Registry& GetRegistry()
{
    static Registry registry;
    return registry;
}

void CollectGraveyard(Registry& registry)
{
    for (auto& [list, it] : registry.graveyard)
        list->erase(it);
    registry.graveyard.clear();
}

} // namespace

void Events::Init()
{
    GetRegistry().alive = true;
}

void Events::Update(float)
{
    Registry& registry = GetRegistry();
    // The emptiness test is repeated after each dispatch, so events queued by handlers during the
    // drain are delivered in this same Update, after those queued earlier.
    while (!registry.queue.empty())
    {
        QueuedEvent event = std::move(registry.queue.front());
        registry.queue.pop_front();
        EventData eventData;
        eventData.data = event.payload.data();
        eventData.type = event.type;
        eventData.origin = event.origin != nullptr ? event.origin->c_str() : nullptr;
        DispatchEvent(event.name, eventData);
    }
}

void Events::Shutdown()
{
    Registry& registry = GetRegistry();
    registry.queue.clear();
    registry.graveyard.clear();
    registry.byHandle.clear();
    registry.handlers.clear();
    registry.alive = false;
    EventData::ForgetTraced();
}

std::string Events::FoldName(std::string name)
{
    for (char& c : name)
    {
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
    }
    return name;
}

EventHandle Events::Subscribe(std::string name, void (*function)(const EventData&))
{
    return Register(FoldName(std::move(name)), std::make_unique<CustomEventHandlerFunction<>>(function));
}

EventHandle Events::Register(std::string foldedName, std::unique_ptr<EventHandlerFunction> handler)
{
    Registry& registry = GetRegistry();
    EntryList& list = registry.handlers[std::move(foldedName)];
    const uint64_t id = registry.nextId++;
    list.push_back(Entry{id, std::move(handler)});
    registry.byHandle.emplace(id, std::make_pair(&list, std::prev(list.end())));
    return EventHandle{id};
}

void Events::Unsubscribe(EventHandle handle)
{
    Registry& registry = GetRegistry();
    if (!registry.alive)
        return;
    auto found = registry.byHandle.find(handle.id);
    if (found == registry.byHandle.end())
        return;
    auto [list, it] = found->second;
    registry.byHandle.erase(found);
    if (registry.dispatchDepth > 0)
    {
        // The handler may be the one running now: keep its object until the dispatch unwinds.
        it->removed = true;
        registry.graveyard.emplace_back(list, it);
    }
    else
    {
        list->erase(it);
    }
}

void Events::DispatchEvent(const std::string& foldedName, const EventData& eventData)
{
    Trace::Message("Processing Event: %s", foldedName.c_str());
    Registry& registry = GetRegistry();
    auto found = registry.handlers.find(foldedName);
    if (found == registry.handlers.end())
        return;
    EntryList& list = found->second;
    // The handlers see the name, so that a payload they did not expect can be traced with it.
    EventData named = eventData;
    named.name = &foldedName;

    // Entries are only marked, never erased, while any dispatch runs, and new ones go to the end:
    // so the first `count` entries are exactly those present when this dispatch began.
    struct DepthGuard
    {
        Registry& registry;
        explicit DepthGuard(Registry& r) : registry(r) { ++registry.dispatchDepth; }
        ~DepthGuard()
        {
            if (--registry.dispatchDepth == 0)
                CollectGraveyard(registry);
        }
    } guard(registry);

    size_t count = list.size();
    for (auto it = list.begin(); count > 0 && it != list.end(); ++it, --count)
    {
        if (!it->removed)
            it->handler->Invoke(named);
    }
}

void Events::Enqueue(std::string foldedName, std::vector<unsigned char> payload, const std::type_info& type,
                     const char* origin)
{
    GetRegistry().queue.push_back(
        QueuedEvent{std::move(foldedName), std::move(payload), &type,
                    origin != nullptr ? std::make_unique<const std::string>(origin) : nullptr});
}

bool Events::IsAlive()
{
    return GetRegistry().alive;
}

size_t Events::HandlerCount(const std::string& name)
{
    Registry& registry = GetRegistry();
    auto found = registry.handlers.find(FoldName(name));
    if (found == registry.handlers.end())
        return 0;
    size_t count = 0;
    for (const Entry& entry : found->second)
        count += entry.removed ? 0 : 1;
    return count;
}

std::vector<std::string> Events::SubscribedNames()
{
    std::vector<std::string> names;
    for (const auto& [name, list] : GetRegistry().handlers)
    {
        for (const Entry& entry : list)
        {
            if (!entry.removed)
            {
                names.push_back(name);
                break;
            }
        }
    }
    return names;
}

size_t Events::QueuedCount()
{
    return GetRegistry().queue.size();
}

} // namespace VLMEngine
