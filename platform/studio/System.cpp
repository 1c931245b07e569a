/*
 * Loads banks into maps keyed by path or name, answers lookups from those maps and drives the
 * event instances once per frame. loadBankFile checks the whole manifest before it adds anything;
 * an event then belongs to one bank, while buses and parameters are shared and counted per bank,
 * so UnloadBank removes them with their last user. Bank loading, lookups, parameter calls and
 * updates are refused until initialize has succeeded. Setting a parameter only stores its value;
 * update hands the elapsed time to the instances and then lets them apply the current state.
 */
#include "platform/studio/System.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <fstream>
#include <iterator>

#include "platform/FilePath.h"
#include "platform/RegularFile.h"

namespace VLMEngine::Studio
{

namespace
{

// The starting point of the steady clock is arbitrary, so only the difference between two readings
// means anything.
double SteadySeconds()
{
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}

// The parent of a bus path: "bus:/SFX/Steps" -> "bus:/SFX" -> "bus:/"; the master bus has none.
bool ParentBusPath(std::string_view path, std::string_view& parent)
{
    constexpr std::string_view master = "bus:/";
    if (path.size() <= master.size())
        return false;
    const size_t slash = path.rfind('/');
    // In "bus:/SFX" the last slash is at index 4, inside the 5-character prefix, so the parent is
    // the master bus; in "bus:/SFX/Steps" it is at 8, which leaves "bus:/SFX". The result may be a
    // slice of `path`, so it is valid only as long as the text behind that.
    parent = slash < master.size() ? master : path.substr(0, slash);
    return true;
}

bool HasPrefix(std::string_view text, std::string_view prefix)
{
    // substr stops at the end of the text, so a text shorter than the prefix compares unequal
    // instead of being read past its end.
    return text.substr(0, prefix.size()) == prefix;
}

} // namespace

// --- Creation and lifetime ----------------------------------------------------------------------

Result System::create(System** system, uint32_t headerVersion)
{
    if (!system)
        return ErrInvalidParam;
    if (headerVersion != HeaderVersion)
        return ErrHeaderMismatch;
    *system = new System();
    // The caller now owns the system and gives it back through release(); the destructor is
    // private, so outside code cannot delete it.
    return Ok;
}

System::~System()
{
    // Banks go while the output is still open, because unloading stops instances and frees their
    // buffers.
    unloadAll();
    output.Close();
}

// Both refusals come before any member is changed, so a failed call leaves the system as it was.
// The two flag arguments are ignored.
Result System::initialize(int maxChannels, InitFlags, InitFlags, const OutputSettings* extraDriverData)
{
    if (initialized)
        return ErrAlreadyInitialized;
    if (maxChannels < 1)
        return ErrInvalidParam;
    OutputChoice choice = OutputChoice::Automatic;
    clock = nullptr;
    if (extraDriverData)
    {
        clock = extraDriverData->clock;
        choice = extraDriverData->output;
    }
    if (!clock)
        clock = SteadySeconds;
    output.Open(choice, maxChannels);
    // Read after the output has opened, so the time spent opening it does not count as elapsed in
    // the first update.
    lastUpdate = Now();
    initialized = true;
    return Ok;
}

Result System::release()
{
    // No member may be touched after this line; the return value is a constant.
    delete this;
    return Ok;
}

Result System::unloadAll()
{
    // UnloadBank removes the bank it is given from `banks`, which is what ends this loop. The last
    // loaded bank goes first.
    while (!banks.empty())
        UnloadBank(*banks.back());
    return Ok;
}

// Stores the detail and hands the code back, so a caller can fail in a single return statement.
Result System::Fail(Result result, std::string detail)
{
    lastError = std::move(detail);
    return result;
}

double System::Now() const
{
    return clock ? clock() : SteadySeconds();
}

Result System::getOutputKind(OutputKind* kind, int* poolSize) const
{
    if (!initialized)
        return ErrNotInitialized;
    if (!kind)
        return ErrInvalidParam;
    *kind = output.Kind();
    if (poolSize)
        *poolSize = static_cast<int>(output.PoolSize());
    return Ok;
}

// --- The frame update ---------------------------------------------------------------------------

Result System::update()
{
    if (!initialized)
        return ErrNotInitialized;
    const double now = Now();
    const double elapsed = now > lastUpdate ? now - lastUpdate : 0.0; // a clock that steps back adds nothing
    lastUpdate = now;

    // The events map runs in path order, so the pointers are gathered first and sorted by
    // sequence. If "event:/A" holds sequence 7 and "event:/B" holds 3, the instance of B is
    // handled first and gets the first chance at a free source.
    std::vector<EventInstance*> all;
    for (auto& [path, description] : events)
        for (auto& instance : description->instances)
            all.push_back(instance.get());
    std::sort(all.begin(), all.end(),
              [](const EventInstance* a, const EventInstance* b) { return a->sequence < b->sequence; });

    // The time that passed was played under the settings in force until now; the new ones apply from
    // here on. Sources freed by endings go to the oldest instances playing without one.
    for (EventInstance* instance : all)
        instance->Advance(elapsed);
    for (EventInstance* instance : all)
        instance->Apply();
    for (EventInstance* instance : all)
        instance->TryTakeSource();

    // Destroying instances has to wait until the passes above are over, since `all` holds raw
    // pointers to them. A released instance that is still playing stays until an update finds it
    // stopped.
    for (auto& [path, description] : events)
    {
        auto& list = description->instances;
        list.erase(std::remove_if(list.begin(), list.end(),
                                  [](const std::unique_ptr<EventInstance>& instance) {
                                      return instance->released && instance->state == PlaybackState::Stopped;
                                  }),
                   list.end());
    }
    return Ok;
}

// --- Banks --------------------------------------------------------------------------------------

Result System::loadBankFile(std::string_view path, LoadBankFlags, Bank** bank)
{
    // Cleared up front, so that the returns below which give a bare code do not leave the detail
    // of an earlier failure behind.
    lastError.clear();
    if (!initialized)
        return ErrNotInitialized;
    if (!bank || path.empty())
        return ErrInvalidParam;
    const std::filesystem::path file = ToFileSystemPath(path);
    std::error_code error;
    // Resolving the path makes different spellings of one file compare equal. The weak form also
    // accepts a path that does not exist, so a missing file gets as far as the read below and its
    // own error code.
    const std::filesystem::path canonical = std::filesystem::weakly_canonical(file, error);
    for (auto& loaded : banks)
    {
        std::error_code otherError;
        // A failed resolution yields an empty path, and two empty paths would look like the same
        // file; testing `error` rules that match out.
        if (std::filesystem::weakly_canonical(loaded->fileSystemPath, otherError) == canonical && !error)
        {
            *bank = loaded.get();
            return Fail(ErrBankAlreadyLoaded, "'" + std::string(path) + "' is already loaded");
        }
    }

    std::string text;
    std::string why;
    switch (ReadRegularFile(file, text, why))
    {
        case FileReadStatus::Read:
            break;
        case FileReadStatus::Missing:
            return Fail(ErrFileNotFound,
                        "'" + std::string(path) + "': the bank file cannot be opened (" + why + ")");
        case FileReadStatus::Failed:
            return Fail(ErrFileBad,
                        "'" + std::string(path) + "': the bank file cannot be read (" + why + ")");
    }
    BankManifest manifest;
    std::string problem;
    if (!manifest.Parse(text, std::string(path), &problem))
        return Fail(ErrFileBad, problem);

    // An event belongs to one bank; a second definition would leave it unclear which one to use.
    for (size_t i = 0; i < manifest.events.size(); ++i)
    {
        const std::string& eventPath = manifest.events[i].path;
        const auto existing = events.find(eventPath);
        // Searches only the entries before i, so an event does not match itself; for i = 2 it
        // looks at entries 0 and 1.
        const bool twiceHere = std::any_of(manifest.events.begin(), manifest.events.begin() + i,
                                           [&](const BankManifest::Event& e) { return e.path == eventPath; });
        if (existing != events.end())
            return Fail(ErrFileBad, "'" + std::string(path) + "': the event \"" + eventPath +
                                        "\" is already defined by '" + existing->second->bank->path + "'");
        if (twiceHere)
            return Fail(ErrFileBad,
                        "'" + std::string(path) + "': the event \"" + eventPath + "\" is listed twice");
    }

    auto loaded = std::unique_ptr<Bank>(new Bank(*this, std::string(path), file, std::move(manifest)));
    // The reference stays valid when `loaded` is moved into `banks` below: the pointer moves, the
    // Bank does not. From here on the manifest must be read through it, as the local one has been
    // moved from.
    Bank& added = *loaded;
    for (const std::string& busPath : added.manifest.buses)
    {
        // A bus listed twice in one bank is counted once, matching the single decrement in
        // UnloadBank. With two banks defining "bus:/SFX" the count is 2; unloading one leaves 1
        // and keeps the bus.
        if (std::find(added.busPaths.begin(), added.busPaths.end(), busPath) != added.busPaths.end())
            continue;
        BusEntry& entry = buses[busPath];
        if (!entry.bus)
            entry.bus = std::unique_ptr<Bus>(new Bus(*this, busPath));
        ++entry.banks;
        added.busPaths.push_back(busPath);
    }
    for (const BankManifest::Parameter& parameter : added.manifest.parameters)
    {
        const std::string& name = parameter.description.name;
        if (std::find(added.parameterNames.begin(), added.parameterNames.end(), name) !=
            added.parameterNames.end())
            continue;
        auto [it, inserted] = parameters.try_emplace(name);
        if (inserted) // a parameter defined by several banks keeps its first definition
        {
            it->second.description = parameter.description;
            it->second.value = parameter.description.defaultValue;
            it->second.pausesEvents = parameter.pausesEvents;
        }
        // Counted even when another bank's definition was kept, so the parameter outlives the bank
        // that first defined it while this one is loaded.
        ++it->second.banks;
        added.parameterNames.push_back(name);
    }
    for (const BankManifest::Event& info : added.manifest.events)
    {
        events.emplace(info.path,
                       std::unique_ptr<EventDescription>(new EventDescription(*this, added, info)));
        added.eventPaths.push_back(info.path);
    }
    banks.push_back(std::move(loaded));
    *bank = &added;
    return Ok;
}

void System::UnloadBank(Bank& bank)
{
    // Events go first, so their instances are stopped while the buses and parameters still exist.
    for (const std::string& eventPath : bank.eventPaths)
    {
        const auto it = events.find(eventPath);
        if (it != events.end())
            events.erase(it); // the description stops its instances and frees its buffer
    }
    for (const std::string& busPath : bank.busPaths)
    {
        const auto it = buses.find(busPath);
        if (it != buses.end() && --it->second.banks <= 0)
            buses.erase(it);
    }
    for (const std::string& name : bank.parameterNames)
    {
        const auto it = parameters.find(name);
        if (it != parameters.end() && --it->second.banks <= 0)
            parameters.erase(it);
    }
    // This destroys the Bank, so it comes after the loops that read its lists; `bank` is a
    // dangling reference afterwards.
    banks.erase(std::remove_if(banks.begin(), banks.end(),
                               [&](const std::unique_ptr<Bank>& loaded) { return loaded.get() == &bank; }),
                banks.end());
}

// Ends and destroys the instances whether or not they were released, so handles to them are
// invalid afterwards.
void System::DestroyInstancesOf(EventDescription& description)
{
    for (auto& instance : description.instances)
        instance->StopNow();
    description.instances.clear();
}

// --- Lookups ------------------------------------------------------------------------------------

Result System::getBus(std::string_view path, Bus** bus)
{
    lastError.clear();
    if (!initialized)
        return ErrNotInitialized;
    if (!bus)
        return ErrInvalidParam;
    // Unlike getEvent, this lets the bare prefix through, because "bus:/" is itself the path of
    // the master bus.
    if (!HasPrefix(path, "bus:/"))
        return Fail(ErrInvalidPath, "\"" + std::string(path) + "\" is not a bus path (bus:/ and a name)");
    const auto it = buses.find(path);
    if (it == buses.end())
        return Fail(ErrPathNotFound, "no loaded bank defines the bus \"" + std::string(path) + "\"");
    *bus = it->second.bus.get();
    return Ok;
}

Result System::getEvent(std::string_view path, EventDescription** description)
{
    lastError.clear();
    if (!initialized)
        return ErrNotInitialized;
    if (!description)
        return ErrInvalidParam;
    // 7 is the length of "event:/", so a path with nothing after the prefix is refused here.
    if (!HasPrefix(path, "event:/") || path.size() == 7)
        return Fail(ErrInvalidPath,
                    "\"" + std::string(path) + "\" is not an event path (event:/ and a name)");
    const auto it = events.find(path);
    if (it == events.end())
        return Fail(ErrPathNotFound, "no loaded bank defines the event \"" + std::string(path) + "\"");
    *description = it->second.get();
    return Ok;
}

// --- Global parameters --------------------------------------------------------------------------

Result System::setParameterByName(std::string_view name, float value, bool)
{
    lastError.clear();
    if (!initialized)
        return ErrNotInitialized;
    // Tested before clamping, because NaN compares false with both limits and would pass through
    // std::clamp unchanged. Infinities are accepted and end at a limit.
    if (std::isnan(value))
        return Fail(ErrInvalidParam,
                    "the value for the parameter \"" + std::string(name) + "\" is not a number");
    const auto it = parameters.find(name);
    if (it == parameters.end())
        return Fail(ErrParameterNotFound,
                    "no loaded bank defines the parameter \"" + std::string(name) + "\"");
    const ParameterDescription& d = it->second.description;
    it->second.value = std::clamp(value, d.minimum, d.maximum);
    return Ok;
}

// Being const, it leaves lastError alone, so a failure here does not replace an earlier detail.
// Either pointer may be null, but not both.
Result System::getParameterByName(std::string_view name, float* value, float* finalValue) const
{
    if (!initialized)
        return ErrNotInitialized;
    if (!value && !finalValue)
        return ErrInvalidParam;
    const auto it = parameters.find(name);
    if (it == parameters.end())
        return ErrParameterNotFound;
    if (value)
        *value = it->second.value;
    if (finalValue)
        *finalValue = it->second.value;
    return Ok;
}

Result System::getParameterDescriptionByName(std::string_view name, ParameterDescription* description) const
{
    if (!initialized)
        return ErrNotInitialized;
    if (!description)
        return ErrInvalidParam;
    const auto it = parameters.find(name);
    if (it == parameters.end())
        return ErrParameterNotFound;
    *description = it->second.description;
    return Ok;
}

// --- Mixing -------------------------------------------------------------------------------------

bool System::GamePaused() const
{
    return std::any_of(parameters.begin(), parameters.end(),
                       [](const auto& entry)
                       { return entry.second.pausesEvents && entry.second.value >= 0.5f; });
}

// Walks from the bus up to the master. With volumes 0.5 for "bus:/SFX/Steps", 0.8 for "bus:/SFX"
// and 1 for "bus:/", the result is 0.4.
float System::BusChainGain(std::string_view path) const
{
    float gain = 1.0f;
    std::string_view at = path;
    while (true)
    {
        const auto it = buses.find(at);
        if (it != buses.end())
        {
            const Bus& bus = *it->second.bus;
            if (bus.mute)
                return 0.0f;
            gain *= bus.volume;
        }
        std::string_view parent;
        if (!ParentBusPath(at, parent))
            return gain;
        at = parent;
    }
}

// Reads each curve as straight lines between its points, which must be in ascending order, and
// multiplies the factors of the curves together.
float System::CurveGain(const BankManifest::Event& info) const
{
    float gain = 1.0f;
    for (const BankManifest::GainCurve& curve : info.gains)
    {
        const auto it = parameters.find(curve.parameter);
        if (it == parameters.end() || curve.points.empty())
            continue; // a curve on a parameter no bank defines leaves the volume alone
        const float x = it->second.value;
        const auto& points = curve.points;
        // Stays in force when x lies beyond the last point, so the curve is flat past both ends.
        float factor = points.back().second;
        if (x <= points.front().first)
            factor = points.front().second;
        else
            for (size_t i = 1; i < points.size(); ++i)
                if (x <= points[i].first)
                {
                    const auto [x0, g0] = points[i - 1];
                    const auto [x1, g1] = points[i];
                    // Between (0, 1) and (10, 0), x = 2.5 gives 1 + (0 - 1) * 2.5 / 10 = 0.75. The
                    // test keeps the division away from a zero or negative width.
                    factor = x1 > x0 ? g0 + (g1 - g0) * (x - x0) / (x1 - x0) : g1;
                    break;
                }
        gain *= factor;
    }
    return gain;
}

} // namespace VLMEngine::Studio
