#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/MathTypes.h"
#include "platform/geometry/Mesh.h"
#include "platform/render/DrawList2D.h"
#include "platform/render/GlProgram.h"
#include "platform/render/GpuCache.h"
#include "platform/render/MipChain.h"
#include "platform/render/RenderQuality.h"
#include "platform/render/Texture.h"

namespace engine {

class Camera;
class Material;
class MeshRenderer;
class ParticleSystem;
struct Particle;

// The OpenGL 3.3 backend. Needs a current context for its whole life (the app's window).
// Each frame: every enabled camera in depth order draws the sky, the opaque renderers, the
// transparent ones and the particles; then the 2D overlays are drawn over the whole screen.
class Renderer {
public:
    struct Stats {
        int drawCalls = 0;
        int quads2D = 0;
        // 3D cameras drawn in the last frame.
        int views = 0;
        std::uint64_t meshUploads = 0;
        // Of those, the ones that sent only a changed vertex range.
        std::uint64_t partialMeshUploads = 0;
        std::uint64_t textureUploads = 0;
    };

    Renderer();
    ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    // Compiles the built-in shaders; false with `error` set when the context cannot.
    bool Initialize(std::string& error);
    // Draws one frame into the current framebuffer of `width` × `height` pixels.
    void Render(int width, int height);
    // Draws one 2D list (the overlays use this too).
    void Draw2D(const DrawList2D& list, int width, int height);
    // The framebuffer as RGBA rows from the top.
    std::vector<std::uint8_t> ReadPixels(int width, int height) const;
    const Stats& stats() const { return stats_; }

private:
    struct GpuMesh {
        std::uint32_t vao = 0, vbo = 0, ebo = 0;
        int indexCount = 0;
        std::size_t vertexCount = 0;  // in the vertex buffer
    };
    using Program = GlProgram;

    void RenderCamera(Camera& camera, int width, int height);
    void RenderShadowMap(const Camera& camera, Vector3& lightDir, Matrix4& lightViewProj, bool& shadowOn);
    void DrawSky(const Matrix4& view, const Matrix4& proj, const Vector3& sunDir);
    void DrawParticles(const Matrix4& view, const Matrix4& viewProj, const Vector3& camPos);
    GpuMesh* MeshFor(const std::shared_ptr<Mesh>& mesh);
    std::uint32_t TextureFor(const std::shared_ptr<Texture>& texture);
    // Levels 1.. of the bound texture, from its pixels.
    void UploadMipLevels(const Texture& texture);
    Program* Program2D(const char* shaderName);
    void EnsureShadowTarget(int size);
    // The lower-resolution target the scene is drawn to before it is scaled up.
    void EnsureSceneTarget(int width, int height);

    bool ready_ = false;
    Program lit_, shadow_, sky_, particle_, sprite_;
    std::map<std::string, Program, std::less<>> custom2D_;
    std::map<std::string, bool, std::less<>> failed2D_;
    int custom2DGeneration_ = -1;
    GpuCache<Mesh, GpuMesh> meshes_;
    GpuCache<Texture, std::uint32_t> textures_;
    // The two levels being made: the one read and the one written.
    MipChain::Level mipScratch_[2];
    std::uint32_t white_ = 0;
    std::uint32_t emptyVao_ = 0;
    std::uint32_t dynVao_ = 0, dynVbo_ = 0;
    std::uint32_t shadowFbo_ = 0, shadowTex_ = 0;
    int shadowSize_ = 0;
    std::uint32_t sceneFbo_ = 0, sceneColor_ = 0, sceneDepth_ = 0;
    int sceneWidth_ = 0, sceneHeight_ = 0;
    // Where the cameras draw this frame: the scene target or the screen (0).
    std::uint32_t targetFbo_ = 0;
    std::string glRenderer_;
    bool software_ = false;
    // Auto until the first frame resolves it.
    RenderQuality::Tier tier_ = RenderQuality::Tier::Auto;
    RenderQuality::Budget budget_;
    std::vector<Camera*> cameras_;
    std::vector<float> scratch_;
    std::vector<std::uint32_t> indexScratch_;
    // Per-frame lists, kept so their storage is reused.
    struct TransparentItem {
        MeshRenderer* renderer;
        float distance;
    };
    struct SortedParticle {
        const Particle* p;
        const ParticleSystem* s;
        float d;
    };
    std::vector<TransparentItem> transparent_;
    std::vector<SortedParticle> particleOrder_;
    Stats stats_;
};

}  // namespace engine
