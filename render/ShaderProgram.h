#pragma once

#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include <GL/glew.h>
#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

namespace VLMEngine
{

// One OpenGL program object built from stage source files. It is linked at most once: building
// again under a linked program compiles and attaches the new stages but keeps the linked code.
// Every call needs the OpenGL context to be current.
class ShaderProgram
{
public:
    using StageFile = std::pair<GLenum, std::string>;

    // Compiles each stage in order (stopping at the first failure), links when not yet linked, then
    // validates. False on any failure, with `log` telling why; a program that linked but did not
    // validate is still usable.
    bool Build(const std::vector<StageFile>& stages);
    bool CompileShaderFromFile(GLenum stage, const std::string& path);
    bool CompileShaderFromString(GLenum stage, const std::string& source);

    // Setters report a name the linked code lacks on standard output, on every call. They do not make
    // the program current: the caller does that first.
    void SetUniformInt(const std::string& name, int value);
    void SetUniformFloat(const std::string& name, float value);
    void SetUniformVec2(const std::string& name, glm::vec2 value);
    void SetUniformVec4(const std::string& name, glm::vec4 value);
    void SetUniformMat4(const std::string& name, const glm::mat4& value);

    // Makes the program current once it is linked; otherwise does nothing.
    void Use() const;

    // Lists of the active attributes and uniforms on standard output, printed after each validation.
    void PrintActiveAttributes() const;
    void PrintActiveUniforms() const;

    GLuint handle = 0;   // 0 until the first stage is compiled
    bool linked = false; // set once the program has linked
    std::string log;     // the last failure, followed by the driver's info log when there is one

    // The location of uniform `name`, negative when the linked code has no such uniform. Locations
    // cannot change once the program has linked, so each name is asked of the driver once and kept
    // from then on; before linking nothing is kept. FindUniform is silent, Location reports a
    // missing name the way the setters do.
    GLint FindUniform(const std::string& name) const;
    GLint Location(const std::string& name) const;

private:
    bool EnsureHandle();

    mutable std::unordered_map<std::string, GLint> locations;
};

} // namespace VLMEngine
