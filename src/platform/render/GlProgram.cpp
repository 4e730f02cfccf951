/*
 * Builds GL programs from shader text and looks up their uniforms. Link sends both stages through
 * Compile, where 0 means failure with the driver's log in `error`, and deletes whatever it had
 * made before returning 0 itself. A GL context must be current for all of it.
 */
#include "platform/render/GlProgram.h"

#include <epoxy/gl.h>

#include "platform/render/BuiltinShaders.h"

namespace engine {

namespace {

GLuint Compile(GLenum type, const std::string& source, std::string& error) {
    GLuint s = glCreateShader(type);
    const char* text = source.c_str();
    glShaderSource(s, 1, &text, nullptr);
    glCompileShader(s);
    GLint ok = 0;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char log[2048] = {};
        glGetShaderInfoLog(s, sizeof log, nullptr, log);
        error = log;
        glDeleteShader(s);
        return 0;
    }
    return s;
}

}  // namespace

std::uint32_t GlProgram::Link(const std::string& vs, const std::string& fs, std::string& error) {
    // GLSL wants its version line before any other code, so `vs` and `fs` must not bring their
    // own.
    const std::string version = epoxy_is_desktop_gl() ? BuiltinShaders::kVersion : BuiltinShaders::kVersionEs;
    GLuint v = Compile(GL_VERTEX_SHADER, version + vs, error);
    if (!v) return 0;
    GLuint f = Compile(GL_FRAGMENT_SHADER, version + fs, error);
    if (!f) {
        glDeleteShader(v);
        return 0;
    }
    GLuint p = glCreateProgram();
    glAttachShader(p, v);
    glAttachShader(p, f);
    glLinkProgram(p);
    // Attached shaders are only marked here and go away with the program, so `p` is all that is
    // left to delete.
    glDeleteShader(v);
    glDeleteShader(f);
    GLint ok = 0;
    glGetProgramiv(p, GL_LINK_STATUS, &ok);
    if (!ok) {
        char log[2048] = {};
        glGetProgramInfoLog(p, sizeof log, nullptr, log);
        error = log;
        glDeleteProgram(p);
        return 0;
    }
    return p;
}

int GlProgram::Uniform(const char* name) {
    auto it = uniforms.find(name);
    if (it != uniforms.end()) return it->second;
    const int loc = glGetUniformLocation(id, name);
    // A missing name caches -1 too. Locations belong to the current `id`, so a new program needs
    // an empty map.
    uniforms.emplace(name, loc);
    return loc;
}

}  // namespace engine
