/*
 * Turns the showing of a wreck shell into a one-off blast: a single puff of 70 fire particles and
 * a ring of thrown pieces. OnEnable lets only an active shell through to Burst, which counts the
 * blast and creates everything as separate objects. Each piece is handed its velocity, spin,
 * ground height and lifetime through its FlyingPart, and nothing here keeps hold of it afterwards.
 */
#include "presentation/WreckBurst.h"

#include <cmath>
#include <memory>
#include <random>

#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/render/Material.h"
#include "platform/render/MeshFactory.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "presentation/FlyingPart.h"
#include "presentation/SurfaceFactory.h"

using namespace engine;

void WreckBurst::OnEnable() {
    // Building the truck adds this to a shell that is then hidden; only its showing is a wreck.
    if (!gameObject().activeInHierarchy()) return;
    Burst();
}

void WreckBurst::Burst() {
    ++bursts_;
    const Vector3 at = transform().position();
    // The truck's own origin sits on the ground under the shell.
    const float ground = transform().parent() ? transform().parent()->position().y : at.y;
    GameObject& blast = GameObject::Create("WreckBlast");
    blast.transform().position(at + Vector3(0.f, 1.f, 0.f));
    auto& fire = blast.AddComponent<ParticleSystem>();
    // With no steady emission and no looping, the Emit call below is the only source of fire.
    fire.emissionRate = 0.f;
    fire.playOnAwake = false;
    fire.loop = false;
    fire.startLifetime = 1.1f;
    fire.startSpeed = 6.f;
    fire.startSize = 1.4f;
    fire.endSizeFactor = 3.f;
    fire.coneAngle = 85.f;
    fire.gravityModifier = -0.15f;
    fire.startColor = {1.f, 0.8f, 0.3f, 1.f};
    fire.endColor = {0.2f, 0.18f, 0.16f, 0.f};
    fire.Emit(70);
    // The delay outlasts the particles' lifetime of 1.1, so the fire has faded before its object
    // goes.
    Destroy(blast, 2.f);

    // The pieces' own random source: the game's is not disturbed by a wreck's looks.
    std::minstd_rand rng(static_cast<std::uint32_t>(std::abs(at.x * 73.f + at.z * 131.f)) + 1u);
    // The generator is seeded from the wreck's x and z, so a wreck at the same spot draws the same
    // numbers again.
    std::uniform_real_distribution<float> unit(0.f, 1.f);
    auto panel = std::make_shared<Material>("Standard", paint);
    auto dark = std::make_shared<Material>("Standard", Vector4(0.1f, 0.09f, 0.09f, 1.f));
    // A thrown wheel shows its tread.
    auto tyre = std::make_shared<Material>("Standard", Vector4(1.f));
    tyre->mainTexture(SurfaceFactory::Get(SurfaceFactory::Surface::Rubber));
    tyre->mainTextureScale({3.f, 1.f});
    // Both meshes, like the three materials, are made once and shared by the pieces.
    auto box = MeshFactory::Box({0.9f, 0.08f, 0.7f});
    auto wheel = MeshFactory::Wheel(0.55f, 0.35f, 14);
    for (int i = 0; i < panels; ++i) {
        // Every fourth piece is a wheel. With 8 pieces, 3 and 7 are wheels, 1 and 5 are painted
        // and the even ones are dark.
        const bool isWheel = i % 4 == 3;
        GameObject& piece = GameObject::Create("WreckPiece");
        piece.transform().position(at + Vector3(unit(rng) - 0.5f, 1.2f + unit(rng), unit(rng) - 0.5f));
        piece.AddComponent<MeshFilter>(isWheel ? wheel : box);
        piece.AddComponent<MeshRenderer>(isWheel ? tyre : (i % 2 ? panel : dark));
        auto& part = piece.AddComponent<FlyingPart>();
        // Each piece gets an equal slice of the circle and strays over at most 0.6 of it, so the
        // ring has no large gap. With 8 pieces a slice is 45 degrees, and piece 2 leaves somewhere
        // between 90 and 117.
        const float angle = 6.2831853f * (static_cast<float>(i) + unit(rng) * 0.6f) / static_cast<float>(panels);
        const float out = 4.f + 5.f * unit(rng);
        part.velocity = {std::cos(angle) * out, 7.f + 6.f * unit(rng), std::sin(angle) * out};
        part.spin = {360.f * (unit(rng) - 0.5f) * 2.f, 540.f * unit(rng), 360.f * (unit(rng) - 0.5f) * 2.f};
        part.groundY = ground + 0.1f;
        part.lifetime = 3.5f + unit(rng);
    }
}
