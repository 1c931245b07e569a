/*
 * Turns GLSL source files into one linked OpenGL program and then feeds uniform values to it by
 * name. Building runs file by file: read the text, compile it, attach the shader to a program
 * object created on first need, then link, validate and print what the linked program exposes.
 * Steps that can fail return false and leave their reason in `log`, which the next failure
 * overwrites. The uniform setters share one lookup, which remembers locations once `linked` is
 * set, so that flag governs both the cache and whether the program can be made current.
 */
#include "render/ShaderProgram.h"

#include <fstream>
#include <iostream>
#include <sstream>

#include <glm/gtc/type_ptr.hpp>

#include "platform/FilePath.h"
#include "platform/RegularFile.h"

namespace VLMEngine
{

namespace
{

// The driver's info log of a shader or program object; empty when it has none.
template <typename GetIv, typename GetLog>
std::string InfoLog(GLuint object, GetIv getIv, GetLog getLog)
{
    GLint length = 0;
    getIv(object, GL_INFO_LOG_LENGTH, &length);
    if (length <= 0)
        return {};
    // The reported length counts the terminating null, while `written` does not. A log of "abc"
    // gives length 4 and written 3, so the final resize drops the null from the string.
    std::string text(static_cast<size_t>(length), '\0');
    GLsizei written = 0;
    getLog(object, length, &written, text.data());
    text.resize(static_cast<size_t>(written));
    return text;
}

const std::string rule(70, '-');

// Prints a table of the program's active attributes or uniforms: where each one is, then its name.
// Attributes and uniforms are queried alike; only the enums and the two query functions differ.
template <typename GetActive, typename GetLocation>
void PrintActive(GLuint program, GLenum maxLengthQuery, GLenum countQuery, const char* heading,
                 GetActive getActive, GetLocation getLocation)
{
    GLint maxLength = 0;
    GLint count = 0;
    glGetProgramiv(program, maxLengthQuery, &maxLength);
    glGetProgramiv(program, countQuery, &count);
    // One buffer sized for the longest name serves every entry. It holds at least one character,
    // so its pointer and size stay valid for a program with no active entries.
    std::string name(static_cast<size_t>(maxLength > 0 ? maxLength : 1), '\0');

    std::cout << heading << "\t|\tName\n" << rule << "\n";
    for (GLint i = 0; i < count; ++i)
    {
        GLsizei length = 0;
        GLint size = 0;
        GLenum type = 0;
        getActive(program, static_cast<GLuint>(i), static_cast<GLsizei>(name.size()), &length, &size, &type,
                  name.data());
        // The buffer still holds the tail of longer names read before, so only the `length`
        // characters just written are taken.
        const std::string active(name.data(), static_cast<size_t>(length));
        // The location can differ from the loop index `i`, and is -1 for built-ins such as
        // gl_VertexID and for members of uniform blocks.
        std::cout << getLocation(program, active.c_str()) << "\t\t" << active << "\n";
    }
    std::cout << rule << std::endl;
}

} // namespace

// -----------------------------------------------------------------------------------------------
// Building
// -----------------------------------------------------------------------------------------------

bool ShaderProgram::Build(const std::vector<StageFile>& stages)
{
    for (const auto& [stage, path] : stages)
    {
        if (!CompileShaderFromFile(stage, path))
            return false;
    }

    if (!linked)
    {
        if (handle == 0)
            return false;
        glLinkProgram(handle);
        GLint status = GL_FALSE;
        glGetProgramiv(handle, GL_LINK_STATUS, &status);
        if (status != GL_TRUE)
        {
            // The query pair must match the kind of object: `handle` names a program, so the
            // program versions are passed here, and the shader versions after a failed compile.
            log = "Failed to link shader program\n" + InfoLog(handle, glGetProgramiv, glGetProgramInfoLog);
            return false;
        }
        // Set before validation, so a program that fails only the validation below can still be
        // used and have its locations kept.
        linked = true;
    }

    if (handle == 0)
        return false;
    // Validation judges the program against the OpenGL state of this moment, so its result may
    // differ under other state.
    glValidateProgram(handle);
    GLint status = GL_FALSE;
    glGetProgramiv(handle, GL_VALIDATE_STATUS, &status);
    if (status != GL_TRUE)
    {
        log = "Failed to validate shader program for current OpenGL context\n" +
              InfoLog(handle, glGetProgramiv, glGetProgramInfoLog);
        return false;
    }
    PrintActiveAttributes();
    PrintActiveUniforms();
    return true;
}

namespace
{

const char* StageName(GLenum stage)
{
    switch (stage)
    {
        case GL_VERTEX_SHADER:
            return "Vertex";
        case GL_FRAGMENT_SHADER:
            return "Fragment";
        case GL_GEOMETRY_SHADER:
            return "Geometry";
        case GL_TESS_CONTROL_SHADER:
            return "Tessellation control";
        case GL_TESS_EVALUATION_SHADER:
            return "Tessellation evaluation";
        default:
            return "Unknown";
    }
}

} // namespace

// Creates the program object on first need rather than at construction, because glCreateProgram
// needs a current context. After a failure `handle` is still 0, so the next call tries again.
bool ShaderProgram::EnsureHandle()
{
    if (handle == 0)
        handle = glCreateProgram();
    if (handle == 0)
    {
        log = "Cannot create program handle";
        return false;
    }
    return true;
}

bool ShaderProgram::CompileShaderFromFile(GLenum stage, const std::string& path)
{
    // The message says which of the program's files is missing or unreadable (a folder in its place).
    std::string text;
    std::string why;
    const FileReadStatus status = ReadRegularFile(ToFileSystemPath(path), text, why);
    // A missing file returns before a program object is created for it.
    if (status == FileReadStatus::Missing)
    {
        log = "File not found: " + path;
        return false;
    }
    if (!EnsureHandle())
        return false;
    if (status != FileReadStatus::Read)
    {
        log = "Error opening file " + path + ": " + why;
        return false;
    }
    // Our sources are a few kilobytes; the driver's compiler would work for minutes on a damaged one
    // of many megabytes, and the game would not answer meanwhile.
    constexpr size_t largestSource = size_t{1} << 20;
    // The limit itself is accepted: 1 << 20 is 1048576 bytes, so a file of that size compiles and
    // one of 1048577 is refused.
    if (text.size() > largestSource)
    {
        log = "Error opening file " + path + ": it holds " + std::to_string(text.size()) +
              " bytes, more than the 1 MiB a shader source may have";
        return false;
    }
    return CompileShaderFromString(stage, text);
}

bool ShaderProgram::CompileShaderFromString(GLenum stage, const std::string& source)
{
    if (!EnsureHandle())
        return false;
    switch (stage)
    {
        case GL_FRAGMENT_SHADER:
        case GL_VERTEX_SHADER:
        case GL_GEOMETRY_SHADER:
        case GL_TESS_EVALUATION_SHADER:
        case GL_TESS_CONTROL_SHADER:
            break;
        default:
            log = "Incorrect shader type";
            return false;
    }

    const GLuint shader = glCreateShader(stage);
    const char* text = source.c_str();
    // With no length array, the driver reads up to the first null character. It copies the text
    // during this call, so `source` need not outlive it.
    glShaderSource(shader, 1, &text, nullptr);
    glCompileShader(shader);
    GLint status = GL_FALSE;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &status);
    if (status != GL_TRUE)
    {
        // The stage that failed; the file names follow in the error that reports it.
        log = std::string(StageName(stage)) + " shader compilation failed\n" +
              InfoLog(shader, glGetShaderiv, glGetShaderInfoLog);
        glDeleteShader(shader); // never attached, so nothing else holds it
        return false;
    }
    // Only a stage that compiled gets attached; stages attached by earlier calls stay on the
    // program when a later one fails.
    glAttachShader(handle, shader);
    return true;
}

// -----------------------------------------------------------------------------------------------
// Uniforms
// -----------------------------------------------------------------------------------------------

GLint ShaderProgram::FindUniform(const std::string& name) const
{
    // A remembered -1 counts as known too, so a name the program lacks costs one driver query, not
    // one per call.
    if (auto known = locations.find(name); known != locations.end())
        return known->second;
    const GLint location = glGetUniformLocation(handle, name.c_str());
    // Before linking the driver answers -1 for every name; keeping that would hide the uniform
    // after a successful link.
    if (linked)
        locations.emplace(name, location);
    return location;
}

GLint ShaderProgram::Location(const std::string& name) const
{
    const GLint location = FindUniform(name);
    if (location < 0)
        std::cout << "Uniform variable " << name << " doesn't exist\n";
    return location;
}

// The location comes from this program, but glUniform writes to whichever program is current. This
// holds for all the setters below: with another program current, the value would not reach this
// one.
void ShaderProgram::SetUniformInt(const std::string& name, int value)
{
    const GLint location = Location(name);
    if (location >= 0)
        glUniform1i(location, value);
}

void ShaderProgram::SetUniformFloat(const std::string& name, float value)
{
    const GLint location = Location(name);
    if (location >= 0)
        glUniform1f(location, value);
}

void ShaderProgram::SetUniformVec2(const std::string& name, glm::vec2 value)
{
    const GLint location = Location(name);
    if (location >= 0)
        glUniform2f(location, value.x, value.y);
}

void ShaderProgram::SetUniformVec4(const std::string& name, glm::vec4 value)
{
    const GLint location = Location(name);
    if (location >= 0)
        glUniform4f(location, value.x, value.y, value.z, value.w);
}

void ShaderProgram::SetUniformMat4(const std::string& name, const glm::mat4& value)
{
    const GLint location = Location(name);
    // GL_FALSE means no transposing: glm stores matrices column by column, which is the order
    // OpenGL reads.
    if (location >= 0)
        glUniformMatrix4fv(location, 1, GL_FALSE, glm::value_ptr(value));
}

void ShaderProgram::Use() const
{
    // When the condition fails, whatever program was current stays current.
    if (handle != 0 && linked)
        glUseProgram(handle);
}

// -----------------------------------------------------------------------------------------------
// Diagnostics
// -----------------------------------------------------------------------------------------------

void ShaderProgram::PrintActiveAttributes() const
{
    PrintActive(handle, GL_ACTIVE_ATTRIBUTE_MAX_LENGTH, GL_ACTIVE_ATTRIBUTES, "Index", glGetActiveAttrib,
                glGetAttribLocation);
}

void ShaderProgram::PrintActiveUniforms() const
{
    PrintActive(handle, GL_ACTIVE_UNIFORM_MAX_LENGTH, GL_ACTIVE_UNIFORMS, "Location", glGetActiveUniform,
                glGetUniformLocation);
}

} // namespace VLMEngine
