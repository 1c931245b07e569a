/*
 * Loads the banks, buses and events named by a GUID list into static tables, then plays, stops and
 * cleans up event instances from those tables. Init fills banks, buses and events in list order;
 * Play makes instances from events and files them in playing, where Stop, StopAll and Update find
 * them again to release them. Volume and mute calls look their bus up in buses. Load failures
 * leave Init as a SoundError, while failures in StopAll and Shutdown end the process. Init must
 * run first, since Play finds nothing in empty tables.
 */
#include "engine/Sound.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "engine/SoundError.h"
#include "engine/SoundGuidList.h"
#include "engine/Trace.h"
#include "platform/FilePath.h"

namespace VLMEngine
{

Studio::System* Sound::studioSystem = nullptr;
std::vector<Studio::Bank*> Sound::banks;
std::map<std::string, Studio::Bus*> Sound::buses;
std::map<std::string, Studio::EventDescription*> Sound::events;
std::unordered_multimap<std::string, Studio::EventInstance*> Sound::playing;
std::string Sound::assetFolder = "..\\Resources\\Assets\\";
const Studio::OutputSettings* Sound::outputSettings = nullptr;

namespace
{

constexpr int Channels = 32;

// SoundError::Message fills these in with an int code and then a string, so each needs %d before
// %s; the newline at the end is cut off there.
constexpr const char* SystemCreateError = "FMOD System Create error! (%d) %s\n";
constexpr const char* SystemInitializeError = "FMOD System Initialize error! (%d) %s\n";
constexpr const char* BankLoadError = "FMOD Bank Load error! (%d) %s\n";
constexpr const char* SampleDataError = "FMOD Bank Load Sample Data error! (%d) %s\n";
constexpr const char* BusLoadError = "FMOD Bus Load error! (%d) %s\n";
constexpr const char* EventsLoadError = "FMOD Events Load error! (%d) %s\n";

SoundError MakeError(const char* format, Studio::Result result, std::string detail = {})
{
    return SoundError{format, result, Studio::ErrorString(result), std::move(detail)};
}

// A failure while stopping everything or shutting down: the sound state can no longer be trusted, so
// the program ends, but not silently.
[[noreturn]] void EndProgram(const char* format, Studio::Result result)
{
    Trace::Message(format, static_cast<int>(result), Studio::ErrorString(result));
    std::fprintf(stderr, "Ossivane: fatal error: %s\n", MakeError(format, result).Message().c_str());
    // std::exit does not unwind the stack, so main's catch blocks and its ShutdownSystems call are
    // not reached from here.
    std::exit(-1);
}

// Reads the next line of the list; a malformed line raises `format` (the error of the group being
// read) naming the line. False at the end of the list.
bool NextLine(SoundGuidList& list, SoundGuidList::Line& line, const char* format)
{
    std::string problem;
    switch (list.Next(line, &problem))
    {
        case SoundGuidList::Status::Read:
            return true;
        case SoundGuidList::Status::End:
            return false;
        case SoundGuidList::Status::Malformed:
            break;
    }
    // Only a malformed line gets here. Next has already put the list's path and line number in
    // front of the problem text, so WhereInList is not needed.
    throw MakeError(format, Studio::ErrFileBad, problem);
}

std::string WhereInList(const SoundGuidList& list, const SoundGuidList::Line& line)
{
    return "'" + list.Path() + "' line " + std::to_string(line.number);
}

} // namespace

// --- Start-up -----------------------------------------------------------------------------------

void Sound::Init()
{
    Studio::Result result = Studio::System::create(&studioSystem, Studio::HeaderVersion);
    if (result != Studio::Ok)
    {
        // Cleared so that Update, SetGlobalParameter and Shutdown treat the system as absent after
        // a failed create.
        studioSystem = nullptr;
        throw MakeError(SystemCreateError, result);
    }
    result = studioSystem->initialize(Channels, Studio::InitNormal, Studio::InitNormal, outputSettings);
    if (result != Studio::Ok)
        throw MakeError(SystemInitializeError, result);

    Studio::OutputKind output = Studio::OutputKind::Silent;
    studioSystem->getOutputKind(&output);
    // Having no settings at all counts as automatic. Where another output was chosen, such as the
    // silent one, a missing device gets no notice.
    const bool automatic = !outputSettings || outputSettings->output == Studio::OutputChoice::Automatic;
    if (automatic && output != Studio::OutputKind::Device)
        std::fprintf(stderr, "Ossivane: no sound device could be opened; the game runs without sound\n");

    SoundGuidList list;
    const std::string listPath = assetFolder + "/Sound/Build/GUIDs.txt";
    SoundGuidList::Line line;
    std::string why;
    if (!list.Open(listPath, &why))
    {
        Trace::Message("No sound list '%s': the game runs without sound", listPath.c_str());
        // A list that is simply not there means a build without sound; one that is there but cannot
        // be read is a fault the player should hear about.
        if (!why.empty())
            std::fprintf(stderr,
                         "Ossivane: the sound list '%s' cannot be read (%s); the game runs without sound\n",
                         listPath.c_str(), why.c_str());
        // The studio system stays up with no events loaded: Play then returns 1 and the bus calls
        // report a missing bus, so callers need no special case.
        return;
    }
    if (!NextLine(list, line, BankLoadError))
    {
        std::fprintf(stderr, "Ossivane: the sound list '%s' holds no line; the game runs without sound\n",
                     listPath.c_str());
        return;
    }

    // The list comes grouped: banks, then buses, then events. Each group reads while its kind holds
    // and hands the line it stopped at to the next; any other kind ends the reading where it stands.
    while (line.kind == SoundGuidList::Kind::Bank)
    {
        // The bank name comes from data: it must stay inside the bank folder.
        if (!IsSafeRelativeName(line.name, true))
            throw MakeError(BankLoadError, Studio::ErrInvalidPath,
                            WhereInList(list, line) + ": the bank name \"" + line.name +
                                "\" must be a relative name inside the bank folder");
        const std::string bankPath = assetFolder + "/Sound/Build/Desktop/" + line.name + ".bank";
        Studio::Bank* bank = nullptr;
        result = studioSystem->loadBankFile(bankPath, Studio::LoadBankNormal, &bank);
        if (result != Studio::Ok)
            throw MakeError(BankLoadError, result,
                            WhereInList(list, line) + ": " + studioSystem->lastErrorDetail());
        // Stored before the sample data is loaded, so that Shutdown still unloads this bank if the
        // next step throws.
        banks.push_back(bank);
        result = bank->loadSampleData();
        if (result != Studio::Ok)
            throw MakeError(SampleDataError, result,
                            WhereInList(list, line) + ": " + studioSystem->lastErrorDetail());
        // Keeps the line just handled for the message below, whatever NextLine does to line.
        const SoundGuidList::Line last = line;
        if (!NextLine(list, line, BankLoadError))
            throw MakeError(BankLoadError, Studio::ErrFileBad,
                            WhereInList(list, last) +
                                ": the list ends after its bank lines; its buses and events are missing");
    }
    while (line.kind == SoundGuidList::Kind::Bus)
    {
        Studio::Bus* bus = nullptr;
        // The lookup takes the full path, the table the name without its prefix: bus:/SFX is
        // stored as SFX and bus:/ under the empty key. Banks are loaded first because the studio
        // system resolves paths from loaded banks.
        result = studioSystem->getBus(line.path, &bus);
        if (result != Studio::Ok)
            throw MakeError(BusLoadError, result,
                            WhereInList(list, line) + ": " + studioSystem->lastErrorDetail());
        buses.emplace(line.name, bus); // a key already present keeps its first bus
        const SoundGuidList::Line last = line;
        if (!NextLine(list, line, BusLoadError))
            throw MakeError(BusLoadError, Studio::ErrFileBad,
                            WhereInList(list, last) +
                                ": the list ends after its bus lines; its events are missing");
    }
    while (line.kind == SoundGuidList::Kind::Event)
    {
        Studio::EventDescription* description = nullptr;
        result = studioSystem->getEvent(line.path, &description);
        if (result != Studio::Ok)
            throw MakeError(EventsLoadError, result,
                            WhereInList(list, line) + ": " + studioSystem->lastErrorDetail());
        events.emplace(line.name, description); // a key already present keeps its first event
        // Ending after an event is a normal finish, unlike in the two loops above.
        if (!NextLine(list, line, EventsLoadError))
            return;
    }
    // Reached when a line fits no group that is still open: after a bank, a bus and an event,
    // another bank line stops the reading and is not loaded.
    Trace::Message("Sound list reading ended at line %d", line.number);
    // A list whose first line is of no kind read here (cut short, not a GUID list at all) loads
    // nothing, as one without lines does.
    if (banks.empty())
        std::fprintf(
            stderr, "Ossivane: the sound list '%s' names no bank at its start; the game runs without sound\n",
            listPath.c_str());
}

// --- Playing ------------------------------------------------------------------------------------

int Sound::Play(const std::string& eventKey, const std::string& owner, bool newInstance)
{
    Trace::Message("%s is attempting to play %s", owner.c_str(), eventKey.c_str());
    // Stop builds its key the same way: event SFX/SFX_Collectible with owner Player gives
    // SFX/SFX_Collectible_Player. The two must stay alike or Stop finds nothing.
    const std::string instanceKey = eventKey + "_" + owner;
    const auto kept = playing.find(instanceKey);
    // A kept entry is started again without consulting the event table. If several instances share
    // the key, find yields one of them and the others are left alone.
    if (kept != playing.end() && !newInstance)
    {
        kept->second->start();
        return 0;
    }
    const auto event = events.find(eventKey);
    if (event == events.end())
    {
        Trace::Message("Sound %s Not Found!", eventKey.c_str());
        return 1;
    }
    Studio::EventInstance* instance = nullptr;
    if (event->second->createInstance(&instance) != Studio::Ok)
        return 1;
    // From here playing holds the instance until Update finds it stopped, or Stop, StopAll or
    // Shutdown removes it. With newInstance the key may already be present, and the multimap then
    // keeps both.
    playing.emplace(instanceKey, instance);
    instance->start();
    return 0;
}

int Sound::Stop(const std::string& eventKey, const std::string& owner)
{
    Trace::Message("%s is attempting to stop %s", owner.c_str(), eventKey.c_str());
    const auto [first, last] = playing.equal_range(eventKey + "_" + owner);
    if (first == last)
    {
        Trace::Message("Sound %s Not Found!", eventKey.c_str());
        return 1;
    }
    for (auto it = first; it != last; ++it)
    {
        it->second->stop(Studio::StopMode::Immediate);
        it->second->release();
    }
    // The pointers were released in the loop, so the entries must go before Update walks the table
    // and asks them for their state.
    playing.erase(first, last);
    return 0;
}

// Unlike Stop, this checks each result and ends the program on the first failure. The table is
// emptied only after the loop, as clearing it inside would invalidate the iteration.
void Sound::StopAll()
{
    for (auto& [key, instance] : playing)
    {
        Studio::Result result = instance->stop(Studio::StopMode::Immediate);
        if (result != Studio::Ok)
            EndProgram("FMOD Instance Stop Error! (%d) %s\n", result);
        result = instance->release();
        if (result != Studio::Ok)
            EndProgram("FMOD Instance Release Error! (%d) %s\n", result);
    }
    playing.clear();
}

// --- Buses and parameters -----------------------------------------------------------------------

int Sound::SetBusVolume(const std::string& busKey, float volume)
{
    Trace::Message("%s bus's volume is being change to %f", busKey.c_str(), static_cast<double>(volume));
    const auto bus = buses.find(busKey);
    if (bus == buses.end())
    {
        Trace::Message("bus %s Not Found!", busKey.c_str());
        return 1;
    }
    // A negative or undefined volume (a missing bus reads as -1, and a settings file may carry that)
    // is refused: the bus keeps what it had.
    if (!std::isfinite(volume) || volume < 0.0f || bus->second->setVolume(volume) != Studio::Ok)
    {
        // Zero passes and there is no upper limit here, so 1.5 goes on to the studio layer, while
        // -1 and NaN are stopped before setVolume is called.
        Trace::Message("bus %s volume %f refused", busKey.c_str(), static_cast<double>(volume));
        return 2;
    }
    return 0;
}

// The sign tells a missing bus (-1) from a failed read (0), but a result of 0 may also be a bus
// that really is at zero.
float Sound::GetBusVolume(const std::string& busKey)
{
    const auto bus = buses.find(busKey);
    if (bus == buses.end())
    {
        Trace::Message("bus %s Not Found!", busKey.c_str());
        return -1.0f;
    }
    float volume = 0.0f;
    const Studio::Result result = bus->second->getVolume(&volume);
    if (result != Studio::Ok)
    {
        Trace::Message("FMOD Volume Get Error! (%d) %s\n", static_cast<int>(result),
                       Studio::ErrorString(result));
        return 0.0f;
    }
    return volume;
}

bool Sound::SetBusMute(const std::string& busKey, bool mute)
{
    const auto bus = buses.find(busKey);
    if (bus == buses.end())
    {
        Trace::Message("bus %s Not Found!", busKey.c_str());
        return false;
    }
    bus->second->setMute(mute);
    if (studioSystem)
        studioSystem->update();
    return true;
}

int Sound::SetGlobalParameter(const std::string& name, float value)
{
    // Before Init and after Shutdown there is no system to call, so the not-initialised code
    // stands in for the layer's own result.
    const Studio::Result result =
        studioSystem ? studioSystem->setParameterByName(name, value, false) : Studio::ErrNotInitialized;
    if (result != Studio::Ok)
        Trace::Message("FMOD Parameter Set Error! (%d) %s\n", static_cast<int>(result),
                       Studio::ErrorString(result));
    return result;
}

// --- Frame and shut-down ------------------------------------------------------------------------

void Sound::Update(float)
{
    if (!studioSystem)
        return;
    // Runs before the states are read, so that an instance that ends in this update can be
    // released in the same frame.
    studioSystem->update();
    for (auto it = playing.begin(); it != playing.end();)
    {
        // Starts as Playing, so an instance whose query writes nothing is kept.
        Studio::PlaybackState state = Studio::PlaybackState::Playing;
        it->second->getPlaybackState(&state);
        if (state == Studio::PlaybackState::Stopped)
        {
            it->second->release();
            it = playing.erase(it);
        }
        else
            ++it;
    }
}

// Takes things down in order of dependence: instances, banks, then the system itself. A call
// before Init, or a second one, returns at once because the pointer is null.
void Sound::Shutdown()
{
    if (!studioSystem)
        return;
    for (auto& [key, description] : events)
    {
        const Studio::Result result = description->releaseAllInstances();
        if (result != Studio::Ok)
            EndProgram("FMOD Events Unload error! (%d) %s\n", result);
    }
    playing.clear(); // every instance is gone with its description's release
    for (Studio::Bank* bank : banks)
    {
        const Studio::Result result = bank->unload();
        if (result != Studio::Ok)
            EndProgram("FMOD Bank Unload error! (%d) %s\n", result);
    }
    // These tables hold bare pointers into the system, so they are emptied with it. Otherwise a
    // later Init would append to stale banks and keep the old buses and events, since emplace does
    // not replace an entry.
    banks.clear();
    buses.clear();
    events.clear();
    Studio::Result result = studioSystem->unloadAll();
    if (result != Studio::Ok)
        EndProgram("FMOD System Unload error! (%d) %s\n", result);
    result = studioSystem->release();
    if (result != Studio::Ok)
        EndProgram("FMOD System Release error! (%d) %s\n", result);
    studioSystem = nullptr;
}

} // namespace VLMEngine
