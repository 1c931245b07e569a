/*
 * Builds shader programs from files on disk and keeps them in one map under their ids. Init
 * requests three of them; CreateProgram picks a stage for each file, builds inside the map entry
 * and throws if linking failed, while GetProgram only looks up what is already there.
 */
#include "render/ShaderManager.h"

#include <stdexcept>

#include "render/GlContext.h"

namespace VLMEngine
{

void ShaderManager::Init()
{
    // Without a ready OpenGL, Init adds no entries to the map.
    if (!OpenGlReady())
        return;
    CreateProgram(ShaderId::BasicColor,
                  {"../lib/shaders/vertex-shader.vert", "../lib/shaders/basic-color.frag"});
    CreateProgram(ShaderId::AfterImage,
                  {"../lib/shaders/vertex-shader.vert", "../lib/shaders/afterimage.frag"});
    CreateProgram(ShaderId::InkWave, {"../lib/shaders/inkwave.vert", "../lib/shaders/inkwave.frag"});
}

ShaderProgram* ShaderManager::CreateProgram(ShaderId id, const std::vector<std::string>& paths)
{
    // A std::map entry keeps its address as others are added, so returned pointers stay good;
    // building an id again reuses its entry.
    ShaderProgram& program = programs[id];
    std::vector<ShaderProgram::StageFile> stages;
    stages.reserve(paths.size());
    for (const std::string& path : paths)
        stages.emplace_back(GetShaderType(path), path);

    // A program that linked but failed validation is still used.
    program.Build(stages);
    if (program.linked)
        return &program;

    std::string message =
        "Unable to compile/link/validate shader programs\n" + program.log + "\nShader filenames: \n";
    for (const std::string& path : paths)
        message += path + "\n";
    throw std::runtime_error(message);
}

ShaderProgram* ShaderManager::GetProgram(ShaderId id)
{
    // Uses find because operator[] would insert an empty program for an unknown id.
    auto found = programs.find(id);
    if (found == programs.end())
        throw std::runtime_error("Shader could not be found");
    return &found->second;
}

GLenum ShaderManager::GetShaderType(const std::string& path)
{
    // Searching from the end skips the dots of "../", so "../lib/shaders/inkwave.vert" gives
    // "vert"; a path without a dot is compared whole.
    const size_t dot = path.rfind('.');
    const std::string extension = dot == std::string::npos ? path : path.substr(dot + 1);
    if (extension == "vert")
        return GL_VERTEX_SHADER;
    if (extension == "frag")
        return GL_FRAGMENT_SHADER;
    if (extension == "tcont")
        return GL_TESS_CONTROL_SHADER;
    if (extension == "teval")
        return GL_TESS_EVALUATION_SHADER;
    if (extension == "geom")
        return GL_GEOMETRY_SHADER;
    if (extension == "comp")
        return GL_COMPUTE_SHADER;
    throw std::runtime_error("Unrecognized file shader file extension: ." + extension);
}

} // namespace VLMEngine
