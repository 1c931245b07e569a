#include "engine/Sound.h"

namespace VLMEngine
{

// Stands silent until the sound layer lands: no event, no bus.
int Sound::Play(const std::string&, const std::string&, bool)
{
    return 1;
}
int Sound::Stop(const std::string&, const std::string&)
{
    return 1;
}
void Sound::StopAll() {}
int Sound::SetBusVolume(const std::string&, float)
{
    return 1;
}
float Sound::GetBusVolume(const std::string&)
{
    return -1.0f;
}
bool Sound::SetBusMute(const std::string&, bool)
{
    return false;
}
void Sound::SetGlobalParameter(const std::string&, float) {}

} // namespace VLMEngine
