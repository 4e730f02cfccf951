#include "combat/RadarSystem.h"

#include <algorithm>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Transform.h"
#include "platform/ui/GUI.h"
#include "platform/ui/UISystem.h"

using namespace engine;

namespace {
// The screen in whole pixels, as the layout rules divide it.
int ScreenWidth() { return static_cast<int>(UISystem::ScreenSize().x); }
int ScreenHeight() { return static_cast<int>(UISystem::ScreenSize().y); }
}  // namespace

void RadarSystem::Start() {
    const float W = static_cast<float>(ScreenWidth());
    const float H = static_cast<float>(ScreenHeight());
    // Grows with the width, but no more than the height allows: on a wide screen the disc
    // would otherwise reach down over the driving pads. Scale keeps the disc's world area.
    const float grow = std::min(W / 960.f, H / 600.f);
    Size = Size * grow;
    Scale = Scale / grow;
    PositionOffset = Vector2(0.f, 163.52f);
    PositionOffset = Vector2(PositionOffset.x * W / 960.f, PositionOffset.y * H / 640.f);
}

void RadarSystem::Update() {
    if (!Player) Player = &gameObject();
    if (Scale <= 0.f) Scale = 1.f;
    const int W = ScreenWidth();
    const int H = ScreenHeight();
    Vector2 base{0.f, 0.f};
    switch (PositionAlignment) {
        case AlignmentOfRadar::None:
        case AlignmentOfRadar::LeftTop: base = {0.f, 0.f}; break;
        case AlignmentOfRadar::RightTop: base = {W - Size, 0.f}; break;
        case AlignmentOfRadar::LeftBot: base = {0.f, H - Size}; break;
        case AlignmentOfRadar::RightBot: base = {W - Size, H - Size}; break;
        case AlignmentOfRadar::MiddleTop: base = {static_cast<float>(W / 2) - 0.5f * Size, 0.f}; break;
        case AlignmentOfRadar::MiddleBot: base = {static_cast<float>(W / 2) - 0.5f * Size, H - Size}; break;
    }
    inposition = base + PositionOffset;
}

Vector2 RadarSystem::ConvertToNavPosition(const Vector3& pos) const {
    if (!Player) return {0.f, 0.f};
    const Vector3 P = Player->transform().position();
    // World x to screen right, world z (forward) to screen up; height is ignored.
    return {inposition.x + ((pos.x - P.x) + Size * Scale * 0.5f) / Scale,
            inposition.y + (Size * Scale * 0.5f - (pos.z - P.z)) / Scale};
}

void RadarSystem::DrawNav(const std::vector<GameObject*>& enemylists, const std::shared_ptr<Texture>& navtexture) {
    if (!Player || !navtexture) return;
    const Vector3 P = Player->transform().position();
    const float s = std::max(Scale, 1.f);
    const float w = static_cast<float>(navtexture->width());
    const float h = static_cast<float>(navtexture->height());
    const float halfWidth = static_cast<float>(navtexture->width() / 2);
    for (GameObject* enemy : enemylists) {
        if (!enemy) continue;
        const Vector3 pos = enemy->transform().position();
        // Distance is in metres: the same range at every resolution.
        if (glm::length(pos - P) > Distance) continue;
        const Vector2 q = ConvertToNavPosition(pos);
        // Keep icons inside the radar's circle.
        if (glm::length(q - centre()) + halfWidth >= Size * 0.5f) continue;
        const float iw = ScaleIndicator * (w / s), ih = ScaleIndicator * (h / s);
        GUI::DrawTexture({q.x - iw * 0.5f, q.y - ih * 0.5f, iw, ih}, navtexture);
    }
}

void RadarSystem::OnGUI() {
    if (!Show) return;
    if (Navtexture.size() < EnemyTag.size() && !warnedTextures_) {
        warnedTextures_ = true;
        Log::Warning("RadarSystem: fewer icon textures than enemy tags; tags without an icon are not shown");
    }
    // Nobody sees the radar: only the sweep, which others read, moves on.
    if (!Engine::FramesDrawn()) {
        if (radarRotate) rotationAngle += 1;
        return;
    }
    // Leave the immediate-mode state as we found it for whoever paints next.
    const Vector4 previousColor = GUI::color();
    GUI::PushMatrix();
    GUI::color(ColorMult);
    const float heading = transform().eulerAngles().y;
    const Vector2 c = centre();
    if (MapRotation) GUI::RotateAroundPivot(-heading, c);
    if (NavBG) GUI::DrawTexture({inposition.x, inposition.y, Size, Size}, NavBG);
    for (std::size_t i = 0; i < EnemyTag.size(); ++i) {
        if (i >= Navtexture.size()) break;
        DrawNav(GameObject::FindGameObjectsWithTag(EnemyTag[i]), Navtexture[i]);
    }
    GUI::RotateAroundPivot(heading, c);
    if (NavCompass) {
        const float W = static_cast<float>(ScreenWidth()), H = static_cast<float>(ScreenHeight());
        const float cw = W / 960.f * NavCompass->width(), ch = H / 640.f * NavCompass->height();
        GUI::DrawTexture({c.x - cw * 0.5f, c.y - ch * 0.5f, cw, ch}, NavCompass);
    }
    if (radarRotate) {
        GUI::BeginGroup({0.f, 0.f, static_cast<float>(ScreenWidth()), static_cast<float>(ScreenHeight())});
        rotationAngle += 1;
        GUI::RotateAroundPivot(static_cast<float>(rotationAngle), c);
        GUI::DrawTexture({inposition.x, inposition.y, Size, Size}, radarRotate);
        GUI::EndGroup();
    }
    GUI::PopMatrix();
    GUI::color(previousColor);
}
