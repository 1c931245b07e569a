#include "engine/Settings.h"

#include "data/RapidJsonConfig.h"

#include <rapidjson/document.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <iterator>
#include <optional>
#include <stdexcept>
#include <system_error>
#include <type_traits>

#include "data/JsonObject.h"
#include "data/Serialization.h"
#include "data/UserFolder.h"
#include "engine/Graphics.h"
#include "engine/Sound.h"

namespace VLMEngine
{

namespace
{

constexpr const char* kFile = "Settings.json";

// In the order a file written from scratch lists them, after "Fullscreen".
struct VolumeKey
{
    const char* key;
    const char* bus;
};
constexpr VolumeKey kVolumes[] = {{"MasterVolume", ""}, {"SFXVolume", "SFX"}, {"MusicVolume", "Music"}};

void Say(const std::string& message)
{
    std::fprintf(stderr, "Ossivane: %s\n", message.c_str());
}

// Applies one setting; one of the wrong type is reported and skipped, so the others still apply.
template <typename T, typename Apply>
void ApplySetting(const JsonObject& settings, const char* key, const std::filesystem::path& file, Apply apply)
{
    if (!settings.Has(key))
        return;
    try
    {
        apply(settings.Get<T>(key));
    }
    catch (const std::runtime_error& wrong)
    {
        Say("settings file '" + file.string() + "': " + wrong.what() + "; that setting is ignored");
    }
}

// Overwrites or appends one setting. A stored value of the wrong type is the player's old mistake,
// already reported at start-up: the current value replaces it where it stands.
template <typename T>
void StoreSetting(JsonObject& settings, const char* key, T v)
{
    if (!settings.Has(key))
    {
        settings.Add<T>(key, v);
        return;
    }
    try
    {
        settings.Set<T>(key, v);
    }
    catch (const std::runtime_error&)
    {
        rapidjson::Value& stored = settings.value->FindMember(key)->value;
        if constexpr (std::is_same_v<T, bool>)
            stored.SetBool(v);
        else
            stored.SetDouble(static_cast<double>(v));
    }
}

} // namespace

SettingsTarget& GetSettingsTarget()
{
    static SettingsTarget target{
        [] { return Graphics::fullscreen; },
        &Graphics::SetFullscreen,
        &Sound::GetBusVolume,
        &Sound::SetBusVolume,
    };
    return target;
}

void ReadSettings()
{
    const std::optional<std::filesystem::path> file = GetUserFilePath(kFile);
    if (!file)
        return; // the lack of a per-user folder has been said already

    std::error_code ignored;
    const bool existed = std::filesystem::exists(*file, ignored);
    const bool empty = existed && std::filesystem::is_regular_file(*file, ignored) &&
                       std::filesystem::file_size(*file, ignored) == 0;
    std::string error;
    if (!Serialization::FindDocument(kFile, 1, &error))
    {
        Say("settings file '" + file->string() + "': " + error +
            "; starting with default settings, and the file is left as it is (no settings are saved over "
            "it)");
        return;
    }
    if (!existed)
        Say("no settings file '" + file->string() + "' yet: starting with default settings");
    else if (empty)
        Say("settings file '" + file->string() + "' is empty: starting with default settings");

    const SettingsTarget& target = GetSettingsTarget();
    const JsonObject settings(kFile, 1);
    ApplySetting<bool>(settings, "Fullscreen", *file, [&](bool on) { target.setFullscreen(on); });
    for (const VolumeKey& volume : kVolumes)
        ApplySetting<float>(settings, volume.key, *file,
                            [&](float v)
                            {
                                // The sliders reach 0 to 1 only: a louder volume would be applied, saved
                                // back, and leave the knob off its panel where it cannot be grabbed.
                                const float clamped = v >= 0.0f ? std::min(v, 1.0f) : 0.0f;
                                if (clamped != v)
                                    Say("settings file '" + file->string() + "': \"" + volume.key + "\" " +
                                        std::to_string(v) + " is outside 0 to 1; " + std::to_string(clamped) +
                                        " is used");
                                target.setBusVolume(volume.bus, clamped);
                            });
}

void WriteSettings()
{
    // Without a folder, or over a file that could not be read, nothing is saved (said at start-up).
    std::string ignored;
    if (!Serialization::FindDocument(kFile, 1, &ignored))
        return;

    const SettingsTarget& target = GetSettingsTarget();
    float volumes[std::size(kVolumes)];
    for (size_t i = 0; i < std::size(kVolumes); ++i)
        volumes[i] = target.getBusVolume(kVolumes[i].bus);

    JsonObject settings(kFile, 1);
    StoreSetting<bool>(settings, "Fullscreen", target.getFullscreen());
    for (size_t i = 0; i < std::size(kVolumes); ++i)
    {
        // A negative volume means the bus does not exist: nothing true to store for it.
        if (volumes[i] >= 0.0f)
            StoreSetting<float>(settings, kVolumes[i].key, volumes[i]);
    }
    Serialization::QueueSave(kFile, 1);
}

} // namespace VLMEngine
