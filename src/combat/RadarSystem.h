#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Handle.h"
#include "platform/core/MathTypes.h"
#include "platform/render/Texture.h"

enum class AlignmentOfRadar {
    None = 0,
    LeftTop = 1,
    RightTop = 2,
    LeftBot = 3,
    RightBot = 4,
    MiddleTop = 5,
    MiddleBot = 6
};

// The corner radar: opponents around the player's truck as icons, drawn every painting
// pass with the immediate-mode layer. Laid out for a 960 x 640 screen and scaled at start;
// `Distance` is the detection range in metres.
class RadarSystem : public engine::Component {
public:
    float Size = 400.f;
    float Distance = 100.f;
    float Scale = 1.f;
    float ScaleIndicator = 1.f;
    std::vector<std::string> EnemyTag;
    std::vector<std::shared_ptr<engine::Texture>> Navtexture;
    std::shared_ptr<engine::Texture> NavBG;
    std::shared_ptr<engine::Texture> NavCompass;
    std::shared_ptr<engine::Texture> radarRotate;
    AlignmentOfRadar PositionAlignment = AlignmentOfRadar::None;
    engine::Vector2 PositionOffset{0.f, 0.f};
    bool MapRotation = false;
    engine::Handle<engine::GameObject> Player;
    bool Show = true;
    engine::Vector4 ColorMult{1.f};

    void Start() override;
    void Update() override;
    void OnGUI() override;

    // World position to the screen point on the radar.
    engine::Vector2 ConvertToNavPosition(const engine::Vector3& pos) const;
    void DrawNav(const std::vector<engine::GameObject*>& enemylists,
                 const std::shared_ptr<engine::Texture>& navtexture);

    engine::Vector2 GetInposition() const { return inposition; }
    static int GetRotationAngle() { return rotationAngle; }

private:
    engine::Vector2 centre() const { return inposition + engine::Vector2(Size / 2.f, Size / 2.f); }

    engine::Vector2 inposition{0.f, 0.f};
    bool warnedTextures_ = false;
    static inline int rotationAngle = 0;
};
