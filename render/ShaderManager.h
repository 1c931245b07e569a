#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include <GL/glew.h>

#include "engine/ISystem.h"
#include "render/ShaderProgram.h"

namespace VLMEngine
{

// The programs the game draws with, by the number they are kept under.
enum class ShaderId : int32_t
{
    BasicColor = 0,
    Font = 1,
    AfterImage = 2,
    InstancedParticles = 3,
    InkWave = 4,
    // Plain sprites drawn many to a draw; made by the draw pass the first time it batches.
    SpriteBatch = 5,
    // The same, for batches whose sprites all show their whole texture untinted and opaque.
    SpriteBatchTextureOnly = 6,
    // The same, for batches whose sprites all show their whole texture.
    SpriteBatchWholeTexture = 7,
};

// Owns every shader program for the run. The table exists before any system starts, so the font and
// particle systems may create their programs before or after this system's Init.
class ShaderManager : public ISystem
{
public:
    ShaderManager() : ISystem("Shader Manager") {}

    // Builds BasicColor, AfterImage and InkWave, in this order.
    void Init() override;

    // Builds the program kept under `id` from the files, each file's stage told by its extension.
    // Raises a runtime error carrying the log and the file names unless the program linked.
    static ShaderProgram* CreateProgram(ShaderId id, const std::vector<std::string>& paths);
    // The program kept under `id`; raises "Shader could not be found" when there is none. The pointer
    // stays valid for the run.
    static ShaderProgram* GetProgram(ShaderId id);
    // The stage for a file's extension ("vert", "frag", "tcont", "teval", "geom", "comp").
    static GLenum GetShaderType(const std::string& path);

    // Programs are never deleted: they live until the process ends.
    inline static std::map<ShaderId, ShaderProgram> programs;
};

} // namespace VLMEngine
