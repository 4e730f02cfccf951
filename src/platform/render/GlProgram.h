#pragma once

#include <cstdint>
#include <map>
#include <string>

namespace engine {

// A linked GLSL program and its uniform locations, looked up once each.
struct GlProgram {
    std::uint32_t id = 0;
    std::map<std::string, int, std::less<>> uniforms;
    int Uniform(const char* name);

    // Compiles and links the two stages behind the version line; 0 with `error` set on failure.
    static std::uint32_t Link(const std::string& vs, const std::string& fs, std::string& error);
};

}  // namespace engine
