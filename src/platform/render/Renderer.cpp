/*
 * Draws a frame with OpenGL: the 3D views of the cameras first, then the 2D overlay lists on top.
 * Render does nothing until Initialize has succeeded. It draws the scene straight to the window or
 * into a smaller framebuffer that is then stretched over it. For each camera, RenderCamera runs
 * the shadow pass, sky, opaque meshes, transparent meshes and particles, in that order. Meshes and
 * textures are uploaded when a pass first needs them or finds them changed. The passes share one
 * float scratch buffer, one dynamic vertex array and GL's global state, so their order matters.
 */
#include "platform/render/Renderer.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>
#include <iterator>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/render/BuiltinShaders.h"
#include "platform/render/Camera.h"
#include "platform/render/GlProgram.h"
#include "platform/render/Light.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Overlay2D.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/QualitySettings.h"
#include "platform/render/RenderQuality.h"
#include "platform/render/RenderSettings.h"
#include "platform/render/Shader2DRegistry.h"

namespace engine {

namespace {

// glUniform calls write to the program in use, so glUseProgram must come before these helpers. glm
// stores matrices column by column, as GL expects, hence no transpose.
void SetMat4(int loc, const Matrix4& m) { glUniformMatrix4fv(loc, 1, GL_FALSE, glm::value_ptr(m)); }
void SetVec3(int loc, const Vector3& v) { glUniform3f(loc, v.x, v.y, v.z); }
void SetVec4(int loc, const Vector4& v) { glUniform4f(loc, v.x, v.y, v.z, v.w); }

}  // namespace

Renderer::Renderer() = default;

Renderer::~Renderer() {
    // Without a completed Initialize no GL call is made, so such an object can be destroyed
    // without a context. Otherwise the context must still be current here.
    if (!ready_) return;
    meshes_.Clear([](GpuMesh& m) {
        glDeleteVertexArrays(1, &m.vao);
        glDeleteBuffers(1, &m.vbo);
        glDeleteBuffers(1, &m.ebo);
    });
    textures_.Clear([](std::uint32_t& t) { glDeleteTextures(1, &t); });
    for (Program* p : {&lit_, &shadow_, &sky_, &particle_, &sprite_}) glDeleteProgram(p->id);
    for (auto& [name, p] : custom2D_) glDeleteProgram(p.id);
    glDeleteTextures(1, &white_);
    glDeleteVertexArrays(1, &emptyVao_);
    glDeleteVertexArrays(1, &dynVao_);
    glDeleteBuffers(1, &dynVbo_);
    // The shadow and scene targets are created on first use, so they may not exist.
    if (shadowFbo_) glDeleteFramebuffers(1, &shadowFbo_);
    if (shadowTex_) glDeleteTextures(1, &shadowTex_);
    if (sceneFbo_) glDeleteFramebuffers(1, &sceneFbo_);
    if (sceneColor_) glDeleteRenderbuffers(1, &sceneColor_);
    if (sceneDepth_) glDeleteRenderbuffers(1, &sceneDepth_);
}

bool Renderer::Initialize(std::string& error) {
    struct Build {
        Program* program;
        const char* vs;
        std::string fs;
        const char* name;
    };
    const Build builds[] = {
        {&lit_, BuiltinShaders::kLitVS, BuiltinShaders::kLitFS, "lit"},
        {&shadow_, BuiltinShaders::kShadowVS, BuiltinShaders::kShadowFS, "shadow"},
        {&sky_, BuiltinShaders::kSkyVS, BuiltinShaders::kSkyFS, "sky"},
        {&particle_, BuiltinShaders::kParticleVS, BuiltinShaders::kParticleFS, "particle"},
        {&sprite_, BuiltinShaders::k2DVS, std::string(BuiltinShaders::k2DHeader) + BuiltinShaders::kSpriteFS, "sprite"},
    };
    // Stops at the first program that fails to link and names it in the error. ready_ is still
    // false then, which keeps Render and Draw2D from drawing.
    for (const auto& b : builds) {
        std::string why;
        b.program->id = GlProgram::Link(b.vs, b.fs, why);
        if (!b.program->id) {
            error = std::string("the ") + b.name + " shader does not build: " + why;
            return false;
        }
    }
    // One opaque white pixel, which TextureFor hands out in place of a missing or unusable
    // texture.
    const std::uint8_t white[4] = {255, 255, 255, 255};
    glGenTextures(1, &white_);
    glBindTexture(GL_TEXTURE_2D, white_);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
    // GL's default minification filter expects mip levels. This texture has only one, so without a
    // plain filter it would be incomplete and not sample as white.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glGenVertexArrays(1, &emptyVao_);
    glGenVertexArrays(1, &dynVao_);
    glGenBuffers(1, &dynVbo_);
    const auto* name = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    // glGetString can return null, and building a std::string from null is undefined.
    glRenderer_ = name ? name : "";
    software_ = RenderQuality::IsSoftwareRenderer(glRenderer_);
    const auto* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    Log::Info("Renderer: " + glRenderer_ + (software_ ? ", a software rasteriser" : "") + "; " +
              (version ? version : "no version"));
    ready_ = true;
    return true;
}

// Returns the GPU copy of a mesh, uploading it first if the cache reports it stale, or null when
// there is nothing to draw. The mesh must not be null. Both the shadow pass and the camera pass
// call this, so whichever comes first pays for the upload. An upload overwrites scratch_ and
// leaves no vertex array bound, so callers bind g.vao afterwards and must not be holding vertices
// of their own in scratch_.
Renderer::GpuMesh* Renderer::MeshFor(const std::shared_ptr<Mesh>& mesh) {
    bool stale = false;
    auto& entry = meshes_.Touch(mesh, stale);
    if (!stale) return entry.gpu.indexCount > 0 ? &entry.gpu : nullptr;
    GpuMesh& g = entry.gpu;
    const auto& v = mesh->vertices();
    const auto& n = mesh->normals();
    const auto& c = mesh->colors();
    const auto& t = mesh->uv();
    // Interleaves vertices [first, end) into the scratch buffer.
    auto interleave = [&](std::size_t first, std::size_t end) {
        // Twelve floats per vertex: position at 0, normal at 3, colour at 6, uv at 10. An array
        // whose length differs from the positions' is ignored as a whole and replaced by a
        // default: normal up, colour white, uv zero.
        scratch_.resize((end - first) * 12);
        for (std::size_t i = first; i < end; ++i) {
            float* o = &scratch_[(i - first) * 12];
            const Vector3 nn = n.size() == v.size() ? n[i] : Vector3(0.f, 1.f, 0.f);
            const Vector4 cc = c.size() == v.size() ? c[i] : Vector4(1.f);
            const Vector2 tt = t.size() == v.size() ? t[i] : Vector2(0.f);
            const float vals[12] = {v[i].x, v[i].y, v[i].z, nn.x, nn.y, nn.z, cc.x, cc.y, cc.z, cc.w, tt.x, tt.y};
            std::memcpy(o, vals, sizeof vals);
        }
    };
    // Edits in place to a range of vertices (a dent) go up as that range alone.
    if (g.vao && g.vertexCount == v.size() && !mesh->wholeChanged()) {
        const VertexRange range = mesh->changedVertices();
        if (!range.empty()) {
            interleave(static_cast<std::size_t>(range.first), static_cast<std::size_t>(range.end()));
            glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
            // The offset is in bytes: a range starting at vertex 10 goes to 10 * 12 * 4 = 480.
            // scratch_ holds the range alone, so its size is the length to write.
            glBufferSubData(GL_ARRAY_BUFFER, static_cast<GLintptr>(range.first) * 12 * sizeof(float),
                            static_cast<GLsizeiptr>(scratch_.size() * sizeof(float)), scratch_.data());
            glBindBuffer(GL_ARRAY_BUFFER, 0);
            ++stats_.partialMeshUploads;
        }
        decltype(meshes_)::Uploaded(entry, *mesh);
        // Tells the mesh that its pending edits are on the GPU. This has to follow the upload,
        // which reads the changed range from the mesh.
        mesh->ChangesUploaded();
        stats_.meshUploads = meshes_.uploadCount();
        return g.indexCount > 0 ? &g : nullptr;
    }
    if (!g.vao) {
        glGenVertexArrays(1, &g.vao);
        glGenBuffers(1, &g.vbo);
        glGenBuffers(1, &g.ebo);
    }
    interleave(0, v.size());
    g.vertexCount = v.size();
    // The vertex array records the element buffer binding and the attribute pointers set below, so
    // it must be bound first. Drawing later needs only g.vao.
    glBindVertexArray(g.vao);
    glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(scratch_.size() * sizeof(float)), scratch_.data(),
                 GL_DYNAMIC_DRAW);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.ebo);
    // Triangles naming vertices that are no longer there (the vertices were replaced by
    // fewer) would make the GPU read past the buffer: those are left out.
    const std::vector<std::uint32_t>* indices = &mesh->triangles();
    // With 4 vertices, triangle (0, 1, 4) is dropped and (0, 2, 3) kept. The filtered list goes
    // into indexScratch_, so the mesh's own triangles stay unchanged. The copy is made only when
    // some index is out of range.
    if (std::any_of(indices->begin(), indices->end(), [&](std::uint32_t i) { return i >= v.size(); })) {
        indexScratch_.clear();
        for (std::size_t i = 0; i + 2 < indices->size(); i += 3) {
            const std::uint32_t* tri = &(*indices)[i];
            if (tri[0] < v.size() && tri[1] < v.size() && tri[2] < v.size())
                indexScratch_.insert(indexScratch_.end(), tri, tri + 3);
        }
        indices = &indexScratch_;
    }
    const auto& idx = *indices;
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(idx.size() * sizeof(std::uint32_t)), idx.data(),
                 GL_DYNAMIC_DRAW);
    const GLsizei stride = 12 * sizeof(float);
    const int sizes[4] = {3, 3, 4, 2};
    std::size_t offset = 0;
    // Attributes 0 to 3 are position, normal, colour and uv. The offset grows by each size, giving
    // 0, 3, 6 and 10 floats, or bytes 0, 12, 24 and 40 in a stride of 48.
    for (GLuint a = 0; a < 4; ++a) {
        glEnableVertexAttribArray(a);
        glVertexAttribPointer(a, sizes[a], GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offset * sizeof(float)));
        offset += static_cast<std::size_t>(sizes[a]);
    }
    glBindVertexArray(0);
    // Counts the indices actually uploaded, after filtering. A mesh left with none returns null
    // and callers skip it.
    g.indexCount = static_cast<int>(idx.size());
    decltype(meshes_)::Uploaded(entry, *mesh);
    mesh->ChangesUploaded();
    stats_.meshUploads = meshes_.uploadCount();
    return g.indexCount > 0 ? &g : nullptr;
}

// Returns a GL texture name that can be bound at once, uploading the image first if it is stale.
// An upload changes the binding of the active texture unit, so callers select the unit beforehand
// and bind the result themselves.
std::uint32_t Renderer::TextureFor(const std::shared_ptr<Texture>& texture) {
    // The pixel array must hold four bytes for each pixel, so 64 x 64 needs 16384. With a shorter
    // one glTexImage2D would read past its end.
    if (!texture || texture->width() <= 0 || texture->height() <= 0 ||
        texture->pixels().size() < static_cast<std::size_t>(texture->width()) * texture->height() * 4)
        return white_;
    bool stale = false;
    auto& entry = textures_.Touch(texture, stale);
    if (stale) {
        if (!entry.gpu) glGenTextures(1, &entry.gpu);
        glBindTexture(GL_TEXTURE_2D, entry.gpu);
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, texture->width(), texture->height(), 0, GL_RGBA, GL_UNSIGNED_BYTE,
                     texture->pixels().data());
        const GLint filter = texture->linearFiltering ? GL_LINEAR : GL_NEAREST;
        // The mipmapped filter set below needs every level down to 1 x 1; with a gap in the chain
        // the texture would be incomplete. Magnification reads only level 0, so it uses the plain
        // filter.
        if (texture->linearFiltering) UploadMipLevels(*texture);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER,
                        texture->linearFiltering ? GL_LINEAR_MIPMAP_LINEAR : GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
        const GLint wrap = texture->repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
        decltype(textures_)::Uploaded(entry, *texture);
        stats_.textureUploads = textures_.uploadCount();
    }
    return entry.gpu;
}

// Fills levels 1 and up of the texture now bound to GL_TEXTURE_2D, each computed from the level
// before, until both sides are 1. A 1 x 1 image gets no further level.
void Renderer::UploadMipLevels(const Texture& texture) {
    int w = texture.width(), h = texture.height();
    const std::uint8_t* pixels = texture.pixels().data();
    for (int level = 1; w > 1 || h > 1; ++level) {
        // Two buffers take turns so that a level is never written over its own source: level 1
        // goes to slot 1 from the image itself, level 2 to slot 0 from slot 1, level 3 to slot 1
        // from slot 0.
        MipChain::Level& next = mipScratch_[level % 2];
        MipChain::Next(pixels, w, h, next);
        glTexImage2D(GL_TEXTURE_2D, level, GL_RGBA8, next.width, next.height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                     next.pixels.data());
        w = next.width;
        h = next.height;
        pixels = next.pixels.data();
    }
}

// Creates the shadow map, or gives the existing one new storage when the size changes; the same
// size returns at once. It leaves the window's framebuffer bound, so the caller must bind its own
// target afterwards.
void Renderer::EnsureShadowTarget(int size) {
    if (size == shadowSize_ && shadowFbo_) return;
    if (!shadowFbo_) glGenFramebuffers(1, &shadowFbo_);
    if (!shadowTex_) glGenTextures(1, &shadowTex_);
    glBindTexture(GL_TEXTURE_2D, shadowTex_);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, size, size, 0, GL_DEPTH_COMPONENT, GL_UNSIGNED_INT, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    // Sampling returns the result of a depth comparison instead of the depth: lit where the
    // reference is not farther than the stored value. With linear filtering GL can blend
    // neighbouring comparisons, which softens the edge.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
    glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo_);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, shadowTex_, 0);
    // Depth only (glDrawBuffers, which OpenGL ES has too).
    const GLenum none = GL_NONE;
    // Draw and read buffers belong to the framebuffer bound at the time, so both are set before it
    // is unbound.
    glDrawBuffers(1, &none);
    glReadBuffer(GL_NONE);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    shadowSize_ = size;
}

// Creates or resizes the off-screen colour and depth buffers for a scaled scene. Renderbuffers are
// enough because the result is only blitted and never sampled. The window's framebuffer is bound
// on return.
void Renderer::EnsureSceneTarget(int width, int height) {
    if (sceneFbo_ && width == sceneWidth_ && height == sceneHeight_) return;
    if (!sceneFbo_) glGenFramebuffers(1, &sceneFbo_);
    if (!sceneColor_) glGenRenderbuffers(1, &sceneColor_);
    if (!sceneDepth_) glGenRenderbuffers(1, &sceneDepth_);
    glBindRenderbuffer(GL_RENDERBUFFER, sceneColor_);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, width, height);
    glBindRenderbuffer(GL_RENDERBUFFER, sceneDepth_);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, width, height);
    glBindRenderbuffer(GL_RENDERBUFFER, 0);
    glBindFramebuffer(GL_FRAMEBUFFER, sceneFbo_);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, sceneColor_);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, sceneDepth_);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    sceneWidth_ = width;
    sceneHeight_ = height;
}

void Renderer::Render(int width, int height) {
    if (!ready_ || width <= 0 || height <= 0) return;
    stats_.drawCalls = 0;
    stats_.quads2D = 0;
    stats_.views = 0;
    // Frees the GL objects of the cache entries that the sweep drops. This runs before any
    // drawing, so no pointer from MeshFor is held across it.
    meshes_.Sweep([](GpuMesh& m) {
        glDeleteVertexArrays(1, &m.vao);
        glDeleteBuffers(1, &m.vbo);
        glDeleteBuffers(1, &m.ebo);
    });
    textures_.Sweep([](std::uint32_t& t) { glDeleteTextures(1, &t); });

    // The tier is worked out again each frame, so a changed setting takes effect on the next one.
    // Resolve never returns Auto; the budget and the log line follow only when the result changes.
    const RenderQuality::Tier tier = RenderQuality::Resolve(RenderQuality::asked(), software_);
    if (tier != tier_) {
        tier_ = tier;
        budget_ = RenderQuality::BudgetFor(tier);
        Log::Info(std::string("Renderer: quality ") + RenderQuality::Name(tier) +
                  (RenderQuality::asked() == RenderQuality::Tier::Auto ? " (auto)" : "") + ", the scene at " +
                  std::to_string(static_cast<int>(std::lround(budget_.sceneScale * 100.f))) + "% of the screen" +
                  (budget_.shadows ? "" : ", no shadows"));
    }
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, width, height);
    // Scissor and depth mask also apply to glClear. Left over from earlier drawing, they would
    // limit the clear to a rectangle or leave the old depth in place.
    glDisable(GL_SCISSOR_TEST);
    glClearColor(0.f, 0.f, 0.f, 1.f);
    glDepthMask(GL_TRUE);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);

    // A camera that fills the screen and clears it hides every camera drawn before it:
    // those are not drawn at all (a cut-scene camera over the follow camera costs one view).
    std::vector<Camera*>& cameras = cameras_;
    cameras = Camera::allCameras();
    // Ends up as the index of the last camera that fills and clears the screen. If cameras 0 and 2
    // of three do so, only camera 2 is drawn. Cameras that clear depth alone or nothing show what
    // lies beneath, so they hide no one. If none qualifies, drawing starts at 0.
    std::size_t first = 0;
    for (std::size_t i = 0; i < cameras.size(); ++i) {
        const CameraClearFlags clear = cameras[i]->clearFlags();
        if (cameras[i]->rect() == Vector4(0.f, 0.f, 1.f, 1.f) &&
            (clear == CameraClearFlags::Skybox || clear == CameraClearFlags::SolidColor))
            first = i;
    }
    // At scale 0.75 a 1280 x 720 window gives a 960 x 540 scene. The lower bound of 1 keeps a tiny
    // window from rounding to an empty target.
    const int sceneWidth = std::max(1, static_cast<int>(std::lround(width * budget_.sceneScale)));
    const int sceneHeight = std::max(1, static_cast<int>(std::lround(height * budget_.sceneScale)));
    // Without cameras there is nothing to scale, and the black clear above stands as the
    // background.
    const bool scaled = first < cameras.size() && (sceneWidth != width || sceneHeight != height);
    // The framebuffer that RenderShadowMap must return to after drawing into its own; 0 is the
    // window.
    targetFbo_ = 0;
    if (scaled) {
        EnsureSceneTarget(sceneWidth, sceneHeight);
        targetFbo_ = sceneFbo_;
        glBindFramebuffer(GL_FRAMEBUFFER, targetFbo_);
        glViewport(0, 0, sceneWidth, sceneHeight);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    }
    for (std::size_t i = first; i < cameras.size(); ++i) {
        RenderCamera(*cameras[i], scaled ? sceneWidth : width, scaled ? sceneHeight : height);
        ++stats_.views;
    }
    if (scaled) {
        // A scissor rectangle would also cut the blit. Only colour is copied, since the overlay
        // draws without a depth test.
        glDisable(GL_SCISSOR_TEST);
        glBindFramebuffer(GL_READ_FRAMEBUFFER, sceneFbo_);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
        glBlitFramebuffer(0, 0, sceneWidth, sceneHeight, 0, 0, width, height, GL_COLOR_BUFFER_BIT, GL_LINEAR);
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        targetFbo_ = 0;
    }

    // Draw2D binds no framebuffer itself, so it relies on the window being bound again by now.
    // Coming after the blit, it draws at full window resolution.
    Overlay2D::ForEach([&](const DrawList2D& list) { Draw2D(list, width, height); });
}

// Draws the scene's depth as seen from the first active directional light. Without such a light
// lightDir keeps the caller's default; with one it is set even if shadows are off, because
// lighting and sky use it too. shadowOn becomes true only when the map was really drawn, and
// lightViewProj is meaningful only then.
void Renderer::RenderShadowMap(const Camera& camera, Vector3& lightDir, Matrix4& lightViewProj, bool& shadowOn) {
    shadowOn = false;
    const Light* sun = nullptr;
    for (const Light* l : Light::active())
        if (l->type() == LightType::Directional) {
            sun = l;
            break;
        }
    if (!sun) return;
    lightDir = glm::normalize(sun->transform().forward());
    if (sun->shadows() == LightShadows::None || !QualitySettings::shadowsAllowed() || !budget_.shadows) return;
    const int size = std::min(QualitySettings::shadowResolution(), budget_.maxShadowResolution);
    const float distance = QualitySettings::shadowDistance();
    if (size <= 0 || distance <= 0.f) return;
    EnsureShadowTarget(size);

    // A square around the part of the view nearest the camera, snapped to texels so the
    // shadows do not crawl as the camera moves.
    const Transform& ct = camera.transform();
    // With a shadow distance of 50 the radius is 25, and the centre lies 20 units ahead of the
    // camera. The map then covers a square 50 units wide, seen along the light.
    const float radius = distance * 0.5f;
    Vector3 center = ct.position() + ct.forward() * radius * 0.8f;
    // LookRotation needs an up vector that is not parallel to the direction, so a nearly vertical
    // light uses forward instead.
    const Quaternion rot = math::LookRotation(lightDir, std::abs(lightDir.y) > 0.99f ? math::Forward() : math::Up());
    // Flips z so that points ahead of the light get negative z, which is what glm::ortho expects
    // of view space.
    const Matrix4 mirror = glm::scale(Matrix4(1.f), Vector3(1.f, 1.f, -1.f));
    Matrix4 view = mirror * glm::inverse(glm::mat4_cast(rot));
    Vector4 lc = view * Vector4(center, 1.f);
    // World size of one shadow texel: 50 units over 2048 texels is about 0.024. Rounding the
    // centre down to whole texels in light space moves the map in whole steps, so still objects
    // keep falling on the same texels.
    const float texel = 2.f * radius / static_cast<float>(size);
    lc.x = std::floor(lc.x / texel) * texel;
    lc.y = std::floor(lc.y / texel) * texel;
    // The box reaches this far before and behind the centre, 200 units for a radius of 25, so
    // casters well outside the lit square towards the light still reach the map.
    const float depthRange = radius * 4.f + 100.f;
    const Matrix4 proj =
        glm::ortho(lc.x - radius, lc.x + radius, lc.y - radius, lc.y + radius, -lc.z - depthRange, -lc.z + depthRange);
    lightViewProj = proj * view;

    glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo_);
    glViewport(0, 0, size, size);
    glDisable(GL_SCISSOR_TEST);
    glDepthMask(GL_TRUE);
    glClear(GL_DEPTH_BUFFER_BIT);
    glEnable(GL_DEPTH_TEST);
    // Both sides of a triangle write depth, so open or single-sided meshes cast shadows from
    // either direction.
    glDisable(GL_CULL_FACE);
    glEnable(GL_POLYGON_OFFSET_FILL);
    // Pushes the stored depth slightly away from the light, more on steep slopes. Without it
    // surfaces would shade themselves in speckles.
    glPolygonOffset(1.5f, 3.f);
    glUseProgram(shadow_.id);
    SetMat4(shadow_.Uniform("uViewProj"), lightViewProj);
    const int modelLoc = shadow_.Uniform("uModel");
    // No test against the camera's view here: an object off screen can still throw its shadow into
    // the picture. Transparent materials cast none, while a renderer without a material does.
    for (MeshRenderer* r : MeshRenderer::active()) {
        if (!r->shadowCasting()) continue;
        const auto& material = r->sharedMaterial();
        if (material && material->transparent()) continue;
        auto mesh = r->mesh();
        if (!mesh) continue;
        GpuMesh* g = MeshFor(mesh);
        if (!g) continue;
        SetMat4(modelLoc, r->transform().localToWorldMatrix());
        glBindVertexArray(g->vao);
        glDrawElements(GL_TRIANGLES, g->indexCount, GL_UNSIGNED_INT, nullptr);
        ++stats_.drawCalls;
    }
    glDisable(GL_POLYGON_OFFSET_FILL);
    // Goes back to the scene's target, which is not the window when the scene is scaled. The
    // viewport is still the shadow map's; RenderCamera sets its own next.
    glBindFramebuffer(GL_FRAMEBUFFER, targetFbo_);
    shadowOn = true;
}

// Draws one camera's view into the current target, whose size is width by height. The shadow pass
// comes first because it changes framebuffer, viewport and scissor, all of which the view then
// sets for itself.
void Renderer::RenderCamera(Camera& camera, int width, int height) {
    Vector3 lightDir = glm::normalize(Vector3(-0.3f, -1.f, 0.4f));
    Matrix4 lightVP(1.f);
    bool shadowOn = false;
    RenderShadowMap(camera, lightDir, lightVP, shadowOn);

    const Vector4 r = camera.rect();
    // The camera's rect is in fractions of the target, with y counted from the bottom as GL does.
    // On 1280 x 720, (0.5, 0, 0.5, 1) becomes x 640, y 0, 640 wide and 720 high. A rect that
    // rounds to nothing is skipped.
    const int vx = static_cast<int>(std::lround(r.x * width)), vy = static_cast<int>(std::lround(r.y * height));
    const int vw = static_cast<int>(std::lround(r.z * width)), vh = static_cast<int>(std::lround(r.w * height));
    if (vw <= 0 || vh <= 0) return;
    glViewport(vx, vy, vw, vh);
    glScissor(vx, vy, vw, vh);
    // glClear ignores the viewport, so the scissor is what keeps this camera's clear inside its
    // own rectangle.
    glEnable(GL_SCISSOR_TEST);
    glDepthMask(GL_TRUE);
    switch (camera.clearFlags()) {
        case CameraClearFlags::Skybox:
        // The sky case clears as well: the sky is drawn without depth, so the depth buffer must be
        // reset separately.
        case CameraClearFlags::SolidColor: {
            const Vector4 bg = camera.backgroundColor();
            glClearColor(bg.x, bg.y, bg.z, 1.f);
            glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
            break;
        }
        case CameraClearFlags::Depth: glClear(GL_DEPTH_BUFFER_BIT); break;
        case CameraClearFlags::Nothing: break;
    }

    const Matrix4 view = camera.worldToCameraMatrix();
    const Matrix4 proj = camera.projectionMatrix(static_cast<float>(vw) / static_cast<float>(vh));
    const Matrix4 viewProj = proj * view;
    const Vector3 camPos = camera.transform().position();
    const float farPlane = camera.effectiveFarClipPlane();

    // lightDir points the way the light travels, so its negative points to the sun.
    if (camera.clearFlags() == CameraClearFlags::Skybox) DrawSky(view, proj, -lightDir);

    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    glFrontFace(GL_CW);  // clockwise triangles face the viewer
    glDisable(GL_BLEND);

    glUseProgram(lit_.id);
    SetMat4(lit_.Uniform("uViewProj"), viewProj);
    SetMat4(lit_.Uniform("uLightVP"), lightVP);
    SetVec3(lit_.Uniform("uCamPos"), camPos);
    // The lit shader takes up to four point lights.
    static constexpr const char* kPointPos[] = {"uPointPos[0]", "uPointPos[1]", "uPointPos[2]", "uPointPos[3]"};
    static constexpr const char* kPointColor[] = {"uPointColor[0]", "uPointColor[1]", "uPointColor[2]",
                                                  "uPointColor[3]"};
    constexpr std::size_t kMaxPoints = std::size(kPointPos);
    const Light* sun = nullptr;
    const Light* points[kMaxPoints] = {};
    std::size_t pointCount = 0;
    // Takes the first directional light, the same choice RenderShadowMap makes, so colour and
    // shadow belong to one light. Point lights fill the slots in active order, and those past the
    // fourth are ignored.
    for (const Light* l : Light::active()) {
        if (l->type() == LightType::Directional && !sun) sun = l;
        if (l->type() == LightType::Point && pointCount < kMaxPoints) points[pointCount++] = l;
    }
    // Without a sun its colour is black, so the default lightDir adds no light of its own.
    const Vector3 sunColor = sun ? Vector3(sun->color()) * sun->intensity() : Vector3(0.f);
    SetVec3(lit_.Uniform("uLightDir"), lightDir);
    SetVec3(lit_.Uniform("uLightColor"), sunColor);
    SetVec3(lit_.Uniform("uAmbient"), Vector3(RenderSettings::ambientLight));
    glUniform1i(lit_.Uniform("uPointCount"), static_cast<int>(pointCount));
    for (std::size_t i = 0; i < pointCount; ++i) {
        // Position and range share one vector, with the range in w.
        SetVec4(lit_.Uniform(kPointPos[i]), Vector4(points[i]->transform().position(), points[i]->range()));
        SetVec4(lit_.Uniform(kPointColor[i]), points[i]->color() * points[i]->intensity());
    }
    glUniform1i(lit_.Uniform("uFog"), RenderSettings::fog ? 1 : 0);
    SetVec3(lit_.Uniform("uFogColor"), Vector3(RenderSettings::fogColor));
    glUniform2f(lit_.Uniform("uFogRange"), RenderSettings::fogStartDistance, RenderSettings::fogEndDistance);
    glUniform1i(lit_.Uniform("uTex"), 0);
    glUniform1i(lit_.Uniform("uShadow"), 1);
    glUniform1f(lit_.Uniform("uShadowStrength"), sun ? sun->shadowStrength() : 0.f);
    glUniform1f(lit_.Uniform("uShadowTexel"), shadowSize_ > 0 ? 1.f / static_cast<float>(shadowSize_) : 0.f);
    // The shadow map sits on unit 1 for the whole pass. Unit 0 must be active again before
    // drawing, because TextureFor and the draw lambda bind to the active unit.
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, shadowOn ? shadowTex_ : 0);
    glActiveTexture(GL_TEXTURE0);

    const int modelLoc = lit_.Uniform("uModel"), normalLoc = lit_.Uniform("uNormalMat");
    const int colorLoc = lit_.Uniform("uColor"), stLoc = lit_.Uniform("uUVST"), unlitLoc = lit_.Uniform("uUnlit");
    const int shadowLoc = lit_.Uniform("uShadowOn");
    const int projLoc = lit_.Uniform("uProjScale"), glossLoc = lit_.Uniform("uGloss");

    std::vector<TransparentItem>& transparent = transparent_;
    transparent.clear();
    // Draws one mesh with the lit program, which must be in use. It sets every per-object uniform
    // each time, since uniforms keep the previous object's values.
    auto draw = [&](MeshRenderer& mr, GpuMesh& g) {
        const auto& mat = mr.sharedMaterial();
        const Matrix4& model = mr.transform().localToWorldMatrix();
        SetMat4(modelLoc, model);
        // The inverse transpose keeps normals perpendicular under uneven scaling. For a scale of
        // (2, 1, 1) it multiplies a normal's x by 0.5, where the model matrix would double it.
        const glm::mat3 normalMat = glm::transpose(glm::inverse(glm::mat3(model)));
        glUniformMatrix3fv(normalLoc, 1, GL_FALSE, glm::value_ptr(normalMat));
        // A renderer without a material is drawn in magenta, which makes it easy to spot.
        SetVec4(colorLoc, mat ? mat->color() : Vector4(1.f, 0.f, 1.f, 1.f));
        const Vector2 off = mat ? mat->mainTextureOffset() : Vector2(0.f);
        const Vector2 scale = mat ? mat->mainTextureScale() : Vector2(1.f);
        glUniform4f(stLoc, off.x, off.y, scale.x, scale.y);
        glUniform1i(unlitLoc, mat && mat->unlit() ? 1 : 0);
        glUniform1f(projLoc, mat ? mat->GetFloat("_ProjScale") : 0.f);
        glUniform1f(glossLoc, mat && mat->HasProperty("_Gloss") ? mat->GetFloat("_Gloss") : 0.25f);
        glUniform1i(shadowLoc, shadowOn && mr.receiveShadows() ? 1 : 0);
        glBindTexture(GL_TEXTURE_2D, TextureFor(mat ? mat->mainTexture() : nullptr));
        glBindVertexArray(g.vao);
        glDrawElements(GL_TRIANGLES, g.indexCount, GL_UNSIGNED_INT, nullptr);
        ++stats_.drawCalls;
    };
    for (MeshRenderer* mr : MeshRenderer::active()) {
        auto mesh = mr->mesh();
        if (!mesh) continue;
        const Bounds b = mr->worldBounds();
        const float distance = glm::length(b.center - camPos);
        // Skips a mesh when the sphere around its bounds lies wholly past the far plane. With a
        // centre at 320, extents of length 17 and a far plane at 300, 303 > 300 is skipped. Only
        // distance is tested here, not direction.
        if (distance - glm::length(b.extents) > farPlane) continue;
        const auto& mat = mr->sharedMaterial();
        if (mat && mat->transparent()) {
            transparent.push_back({mr, distance});
            continue;
        }
        if (GpuMesh* g = MeshFor(mesh)) draw(*mr, *g);
    }
    if (!transparent.empty()) {
        // Blending depends on order, so the farthest goes first. The distance is that of the
        // bounds' centre; large meshes that overlap are ordered by that point alone.
        std::sort(transparent.begin(), transparent.end(),
                  [](const TransparentItem& a, const TransparentItem& b) { return a.distance > b.distance; });
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        // Transparent surfaces are still hidden by opaque ones but write no depth, so they don't
        // cut out what is drawn after them. The mask must be turned on again, or the next depth
        // clear would have no effect.
        glDepthMask(GL_FALSE);
        for (auto& item : transparent)
            if (GpuMesh* g = MeshFor(item.renderer->mesh())) draw(*item.renderer, *g);
        glDepthMask(GL_TRUE);
        glDisable(GL_BLEND);
    }
    DrawParticles(view, viewProj, camPos);
    glBindVertexArray(0);
    glDisable(GL_SCISSOR_TEST);
}

// Fills the viewport with the sky, before the meshes and without touching depth, so everything
// drawn later covers it. It leaves depth test, culling and blending off, and RenderCamera sets all
// three again afterwards.
void Renderer::DrawSky(const Matrix4& view, const Matrix4& proj, const Vector3& sunDir) {
    Matrix4 rotationOnly = view;
    // Drops the camera's position, so the sky turns with the view but never comes nearer.
    rotationOnly[3] = Vector4(0.f, 0.f, 0.f, 1.f);
    const auto& sky = RenderSettings::skybox;
    // Each colour falls back by itself: a sky material that lacks one property still supplies the
    // others, and a null skybox uses all the defaults.
    auto color = [&](const char* name, const Vector3& fallback) {
        return sky && sky->HasProperty(name) ? Vector3(sky->GetColor(name)) : fallback;
    };
    Vector3 horizon = color("_HorizonColor", {0.78f, 0.86f, 0.95f});
    // Pulls the horizon towards the fog so that distant fogged objects blend into it. With the
    // default colours red becomes 0.78 * 0.4 + 0.70 * 0.6 = 0.732.
    if (RenderSettings::fog) horizon = glm::mix(horizon, Vector3(RenderSettings::fogColor), 0.6f);
    glDisable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    glDisable(GL_BLEND);
    glUseProgram(sky_.id);
    SetMat4(sky_.Uniform("uInvViewProj"), glm::inverse(proj * rotationOnly));
    SetVec3(sky_.Uniform("uTop"), color("_TopColor", {0.26f, 0.48f, 0.82f}));
    SetVec3(sky_.Uniform("uHorizon"), horizon);
    SetVec3(sky_.Uniform("uGround"), color("_GroundColor", {0.36f, 0.34f, 0.31f}));
    SetVec3(sky_.Uniform("uSunDir"), glm::normalize(sunDir));
    SetVec3(sky_.Uniform("uSunColor"), {1.f, 0.93f, 0.8f});
    glUniform1f(sky_.Uniform("uRotation"), sky ? sky->GetFloat("_Rotation") : 0.f);
    // The three vertices come without any attributes, but a core profile still needs a vertex
    // array bound to draw.
    glBindVertexArray(emptyVao_);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    ++stats_.drawCalls;
    glDepthMask(GL_TRUE);
}

// Draws the particles of all systems as squares facing the camera, in one call. The depth test is
// still on from RenderCamera, so opaque meshes drawn earlier hide the particles behind them.
void Renderer::DrawParticles(const Matrix4& view, const Matrix4& viewProj, const Vector3& camPos) {
    const auto& systems = ParticleSystem::active();
    if (systems.empty()) return;
    // Camera right and up in world space, from the view matrix rows.
    const Vector3 right(view[0][0], view[1][0], view[2][0]);
    const Vector3 up(view[0][1], view[1][1], view[2][1]);
    scratch_.clear();
    std::vector<SortedParticle>& all = particleOrder_;
    all.clear();
    // Particles of all systems go into one list, so overlapping systems blend correctly with each
    // other. The squared distance sorts the same as the distance and saves a root. The list holds
    // pointers into the systems, good only for this call.
    for (const ParticleSystem* s : systems)
        for (const Particle& p : s->particles())
            all.push_back({&p, s, glm::dot(p.position - camPos, p.position - camPos)});
    if (all.empty()) return;
    std::sort(all.begin(), all.end(), [](const SortedParticle& a, const SortedParticle& b) { return a.d > b.d; });
    const Vector2 corners[6] = {{0, 0}, {0, 1}, {1, 1}, {0, 0}, {1, 1}, {1, 0}};
    for (const auto& item : all) {
        const Vector4 c = item.s->ColorAt(*item.p);
        const float half = item.s->SizeAt(*item.p) * 0.5f;
        for (const Vector2& k : corners) {
            // Maps a corner's 0 or 1 to minus or plus half the size. For size 2, corner (0, 1)
            // lies one unit left of the centre and one unit up.
            const Vector3 pos = item.p->position + right * ((k.x * 2.f - 1.f) * half) + up * ((k.y * 2.f - 1.f) * half);
            scratch_.insert(scratch_.end(), {pos.x, pos.y, pos.z, k.x, k.y, c.x, c.y, c.z, c.w});
        }
    }
    glBindVertexArray(dynVao_);
    glBindBuffer(GL_ARRAY_BUFFER, dynVbo_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(scratch_.size() * sizeof(float)), scratch_.data(),
                 GL_STREAM_DRAW);
    // Nine floats per vertex: position, corner, colour. dynVao_ is shared with Draw2D, whose
    // layout differs, so both set the pointers each time they run.
    const GLsizei stride = 9 * sizeof(float);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, nullptr);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(3 * sizeof(float)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(5 * sizeof(float)));
    // Draw2D enables attribute 3 in this same vertex array. Left on, it would still read with the
    // 2D layout's stride, past the end of this buffer.
    glDisableVertexAttribArray(3);
    glUseProgram(particle_.id);
    SetMat4(particle_.Uniform("uViewProj"), viewProj);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(scratch_.size() / 9));
    ++stats_.drawCalls;
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
}

// Finds the program for a 2D shader name, building it on first use, and never returns null: no
// name, an unknown name or a failed build gives the sprite program. Draw2D keeps the pointer from
// quad to quad, so entries must stay where they are when another shader is added.
Renderer::Program* Renderer::Program2D(const char* shaderName) {
    if (!shaderName || !*shaderName) return &sprite_;
    // When the registry changes, built programs and remembered failures are both dropped, so a
    // shader that was replaced or added late gets a fresh try.
    if (custom2DGeneration_ != Shader2DRegistry::generation()) {
        for (auto& [name, p] : custom2D_) glDeleteProgram(p.id);
        custom2D_.clear();
        failed2D_.clear();
        custom2DGeneration_ = Shader2DRegistry::generation();
    }
    if (auto it = custom2D_.find(shaderName); it != custom2D_.end()) return &it->second;
    if (failed2D_.count(shaderName)) return &sprite_;
    const std::string source = Shader2DRegistry::Source(shaderName);
    std::string why;
    const GLuint id =
        source.empty() ? 0
                       : GlProgram::Link(BuiltinShaders::k2DVS, std::string(BuiltinShaders::k2DHeader) + source, why);
    if (!id) {
        Log::Error(std::string("Renderer: 2D shader '") + shaderName + "' " +
                   (source.empty() ? "is not registered" : "does not build: " + why) + "; drawing it as a sprite");
        // Remembering the failure keeps the build from being repeated, and the error from being
        // logged again, for every quad that uses the name.
        failed2D_[shaderName] = true;
        return &sprite_;
    }
    Program p;
    p.id = id;
    return &custom2D_.emplace(shaderName, std::move(p)).first->second;
}

// Draws a list in window pixels, with the origin at the top left. Quads keep their order, since
// later ones lie over earlier ones; only neighbours with equal state share a draw call.
void Renderer::Draw2D(const DrawList2D& list, int width, int height) {
    if (!ready_ || list.quads().empty() || width <= 0 || height <= 0) return;
    glViewport(0, 0, width, height);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glDepthMask(GL_FALSE);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glBindVertexArray(dynVao_);
    // This buffer must stay bound through the whole loop: flush uploads into whatever is bound.
    // The attribute pointers refer to the buffer itself, so they survive each new upload.
    glBindBuffer(GL_ARRAY_BUFFER, dynVbo_);
    const GLsizei stride = 10 * sizeof(float);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, stride, nullptr);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(2 * sizeof(float)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(4 * sizeof(float)));
    glEnableVertexAttribArray(3);
    glVertexAttribPointer(3, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(6 * sizeof(float)));

    // Quads are batched while texture, shader, parameters and clip stay the same.
    std::vector<float>& batch = scratch_;
    batch.clear();
    Program* program = nullptr;
    std::uint32_t texture = 0;
    // A negative clip width means no clipping. The first quad always differs from the null
    // program, so its state is taken over before any vertex is added, and that first flush does
    // nothing.
    Vector4 clip(0.f, 0.f, -1.f, -1.f), params(0.f);
    auto flush = [&] {
        if (batch.empty() || !program) return;
        glUseProgram(program->id);
        glUniform2f(program->Uniform("uScreen"), static_cast<float>(width), static_cast<float>(height));
        glUniform1i(program->Uniform("uTexture"), 0);
        SetVec4(program->Uniform("uParams"), params);
        glActiveTexture(GL_TEXTURE0);
        glBindTexture(GL_TEXTURE_2D, texture);
        if (clip.z >= 0.f) {
            glEnable(GL_SCISSOR_TEST);
            const int x = static_cast<int>(std::floor(clip.x)), w = static_cast<int>(std::ceil(clip.z));
            const int h = static_cast<int>(std::ceil(clip.w));
            // Clip rectangles count y from the top, the scissor from the bottom. In a 720 high
            // window a clip at y 20 with height 50 gives 720 - 20 - 50 = 650.
            const int y = height - static_cast<int>(std::floor(clip.y)) - h;
            glScissor(x, y, std::max(w, 0), std::max(h, 0));
        } else {
            glDisable(GL_SCISSOR_TEST);
        }
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(batch.size() * sizeof(float)), batch.data(),
                     GL_STREAM_DRAW);
        glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(batch.size() / 10));
        ++stats_.drawCalls;
        batch.clear();
    };
    for (const Quad2D& q : list.quads()) {
        // Only a size of exactly zero is dropped. A negative one draws mirrored, which works
        // because culling is off.
        if (q.size.x == 0.f || q.size.y == 0.f || q.color.w <= 0.f) continue;
        Program* p = Program2D(q.shader);
        // An upload here may rebind the texture unit while a batch is still waiting. That does no
        // harm, as flush binds the batch's own texture.
        const std::uint32_t tex = TextureFor(q.texture);
        const bool customParams = p != &sprite_;
        // The sprite program's quads are not split over differing parameters; for other programs a
        // change starts a new batch, because uParams is one value for the whole draw call.
        if (p != program || tex != texture || q.clip != clip || (customParams && q.shaderParams != params)) {
            flush();
            program = p;
            texture = tex;
            clip = q.clip;
            params = q.shaderParams;
        }
        const float c = std::cos(q.rotationDegrees * math::kDeg2Rad), s = std::sin(q.rotationDegrees * math::kDeg2Rad);
        // Corners run top left, bottom left, bottom right, top right. The order below makes two
        // triangles of them that share the diagonal from corner 0 to corner 2.
        const Vector2 corner[4] = {q.position, q.position + Vector2(0.f, q.size.y), q.position + q.size,
                                   q.position + Vector2(q.size.x, 0.f)};
        const Vector2 local[4] = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
        const int order[6] = {0, 1, 2, 0, 2, 3};
        for (int i : order) {
            Vector2 pt = corner[i];
            if (q.rotationDegrees != 0.f) {
                // Screen y grows downwards, so a positive angle turns counter-clockwise on screen.
                const Vector2 d = pt - q.pivot;
                // At 90 degrees c is 0 and s is 1, so a point one pixel right of the pivot, (1,
                // 0), moves to (0, -1), straight above it.
                pt = q.pivot + Vector2(d.x * c + d.y * s, -d.x * s + d.y * c);
            }
            // The texture coordinate covers the quad's part of the image, while local runs from 0
            // to 1 across the quad itself. Both are sent, ten floats per vertex and sixty per
            // quad.
            const Vector2 uv = q.uvMin + (q.uvMax - q.uvMin) * local[i];
            batch.insert(batch.end(),
                         {pt.x, pt.y, uv.x, uv.y, local[i].x, local[i].y, q.color.x, q.color.y, q.color.z, q.color.w});
        }
        ++stats_.quads2D;
    }
    // The last batch has no following quad to trigger it.
    flush();
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_BLEND);
    glDepthMask(GL_TRUE);
    glBindVertexArray(0);
}

// Copies the lower left width by height pixels of the bound framebuffer, which after Render is the
// window, as RGBA with the top row first. An empty size gives an empty vector.
std::vector<std::uint8_t> Renderer::ReadPixels(int width, int height) const {
    if (width <= 0 || height <= 0) return {};
    std::vector<std::uint8_t> rows(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, rows.data());
    // GL reads from the bottom; images start at the top.
    std::vector<std::uint8_t> flipped(rows.size());
    const std::size_t stride = static_cast<std::size_t>(width) * 4;
    for (int y = 0; y < height; ++y)
        std::memcpy(&flipped[static_cast<std::size_t>(y) * stride],
                    &rows[static_cast<std::size_t>(height - 1 - y) * stride], stride);
    // Blending also changes the alpha stored in the framebuffer, so it is set to opaque; otherwise
    // the image could look see-through.
    for (std::size_t i = 3; i < flipped.size(); i += 4) flipped[i] = 255;
    return flipped;
}

}  // namespace engine
