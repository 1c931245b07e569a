#pragma once

#include <string>

namespace VLMEngine
{

// The per-user settings file "Settings.json": full screen and the three bus volumes ("Fullscreen",
// "MasterVolume", "SFXVolume", "MusicVolume"; every key optional, other keys kept as they are).
// ReadSettings applies the stored values at the end of start-up; WriteSettings stores the current ones
// after the player changed one, and the file is written at the next Serialization Update.
//
// Neither ever stops the game: a missing, empty, unreadable or broken file, or no per-user folder,
// leaves the default settings, with one line on standard error. A broken or unreadable file is left as
// it is (nothing is saved over it), and a setting of the wrong type is ignored while the others apply.
void ReadSettings();
void WriteSettings();

// Where the settings come from and go to: the window and the sound buses. Tests point these elsewhere.
struct SettingsTarget
{
    bool (*getFullscreen)();
    void (*setFullscreen)(bool fullscreen);
    float (*getBusVolume)(const std::string& busKey);             // negative: no such bus
    int (*setBusVolume)(const std::string& busKey, float volume); // the master bus is ""
};
SettingsTarget& GetSettingsTarget();

} // namespace VLMEngine
