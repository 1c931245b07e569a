#pragma once

#include <glm/vec2.hpp>

namespace VLMEngine
{

// Where the level restarts: one record for the whole run, not one per level controller, since the
// controllers die with their scene and the record must carry the checkpoint across the restart.
// Zero at start; a scene change leaves it alone (the next controller decides what to keep).
struct RespawnRecord
{
    // Where the object "InkWave" stood when the last checkpoint was reached.
    inline static glm::vec2 inkPosition{0.0f, 0.0f};
    // The position the last "Checkpoint" event carried (the checkpoint object's position).
    inline static glm::vec2 checkpointPosition{0.0f, 0.0f};
    // A checkpoint was reached in the current run of the level.
    inline static bool hasCheckpoint = false;
};

} // namespace VLMEngine
