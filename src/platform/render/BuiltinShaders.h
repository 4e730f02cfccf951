#pragma once

namespace engine {

// The renderer's GLSL sources. They stay within what GLSL ES 3.00 also accepts, apart from
// the version line, which GlProgram puts in front.
struct BuiltinShaders {
    static const char* const kVersion;
    // The same shaders on an OpenGL ES 3.0 context: its version line and the precisions
    // that ES leaves without a default.
    static const char* const kVersionEs;
    static const char* const kLitVS;
    static const char* const kLitFS;
    static const char* const kShadowVS;
    static const char* const kShadowFS;
    static const char* const kSkyVS;
    static const char* const kSkyFS;
    static const char* const kParticleVS;
    static const char* const kParticleFS;
    static const char* const k2DVS;
    static const char* const k2DHeader;
    static const char* const kSpriteFS;
};

}  // namespace engine
