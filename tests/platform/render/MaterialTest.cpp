#include <gtest/gtest.h>

#include "platform/core/Engine.h"
#include "platform/render/Material.h"
#include "platform/render/MeshFactory.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"

using namespace engine;

namespace {

TEST(MaterialTest, StoresNamedPropertiesWithNeutralDefaults) {
    Material m("Skybox/Gradient");
    EXPECT_FALSE(m.HasProperty("_Rotation"));
    EXPECT_FLOAT_EQ(m.GetFloat("_Rotation"), 0.f);
    EXPECT_EQ(m.GetColor("_Color"), Vector4(1.f));
    EXPECT_EQ(m.GetTextureScale("_MainTex"), Vector2(1.f));
    EXPECT_EQ(m.GetTexture("_MainTex"), nullptr);

    m.SetFloat("_Rotation", 12.5f);
    m.SetFloat("_Rotation", 13.f);
    m.SetVector("_Tint", {1, 2, 3, 4});
    m.color({0.5f, 0.25f, 0.f, 1.f});
    EXPECT_TRUE(m.HasProperty("_Rotation"));
    EXPECT_FLOAT_EQ(m.GetFloat("_Rotation"), 13.f);
    EXPECT_FLOAT_EQ(m.GetFloat("_rotation"), 0.f);  // names are case-sensitive
    EXPECT_EQ(m.GetVector("_Tint"), Vector4(1, 2, 3, 4));
    EXPECT_EQ(m.GetColor("_Color"), Vector4(0.5f, 0.25f, 0.f, 1.f));
}

TEST(MaterialTest, TextureOffsetAndScaleAreKeptApartPerTexture) {
    Material m;
    auto tex = std::make_shared<Texture>(2, 2);
    m.mainTexture(tex);
    m.SetTextureOffset("_MainTex", {-0.4f, 0.f});
    m.SetTextureScale("_MainTex", {3.f, 2.f});
    m.SetTextureOffset("_MainTex", {-0.6f, 0.1f});
    m.SetTextureScale("_DetailTex", {5.f, 5.f});
    EXPECT_EQ(m.mainTexture(), tex);
    EXPECT_EQ(m.mainTextureOffset(), Vector2(-0.6f, 0.1f));
    EXPECT_EQ(m.mainTextureScale(), Vector2(3.f, 2.f));
    EXPECT_EQ(m.GetTextureOffset("_DetailTex"), Vector2(0.f));
    EXPECT_EQ(m.GetTextureScale("_DetailTex"), Vector2(5.f));
}

TEST(MeshRendererTest, OwnMaterialIsACopyMadeOnceAndSharedOneStaysShared) {
    Engine engine;
    auto shared = std::make_shared<Material>("Standard", Vector4(1, 0, 0, 1));
    GameObject& a = GameObject::Create("a");
    auto& ra = a.AddComponent<MeshRenderer>(shared);
    GameObject& b = GameObject::Create("b");
    auto& rb = b.AddComponent<MeshRenderer>(shared);

    auto own = ra.material();
    EXPECT_NE(own, shared);
    EXPECT_EQ(ra.material(), own);  // made once
    own->mainTextureOffset({0.3f, 0.f});
    own->color({0, 1, 0, 1});
    EXPECT_EQ(shared->mainTextureOffset(), Vector2(0.f));
    EXPECT_EQ(shared->color(), Vector4(1, 0, 0, 1));
    EXPECT_EQ(rb.sharedMaterial(), shared);
    EXPECT_TRUE(ra.hasInstancedMaterial());

    // Assigning a shared material again drops the copy.
    ra.sharedMaterial(shared);
    EXPECT_FALSE(ra.hasInstancedMaterial());
    EXPECT_EQ(ra.sharedMaterial(), shared);

    // A renderer without a material still hands out one to edit.
    GameObject& c = GameObject::Create("c");
    auto& rc = c.AddComponent<MeshRenderer>();
    EXPECT_EQ(rc.sharedMaterial(), nullptr);
    EXPECT_NE(rc.material(), nullptr);
}

TEST(MeshRendererTest, ActiveListFollowsEnableDisableAndDestroy) {
    Engine engine;
    GameObject& go = GameObject::Create("r");
    go.AddComponent<MeshFilter>(MeshFactory::Box(Vector3(2.f)));
    auto& r = go.AddComponent<MeshRenderer>();
    auto has = [&] {
        const auto& list = MeshRenderer::active();
        return std::find(list.begin(), list.end(), &r) != list.end();
    };
    EXPECT_TRUE(has());
    go.SetActive(false);
    EXPECT_FALSE(has());
    go.SetActive(true);
    EXPECT_TRUE(has());
    go.transform().position({10.f, 0.f, 0.f});
    go.transform().localScale({2.f, 1.f, 1.f});
    const Bounds b = r.worldBounds();
    EXPECT_NEAR(b.center.x, 10.f, 1e-5f);
    EXPECT_NEAR(b.extents.x, 2.f, 1e-5f);
    EXPECT_NEAR(b.extents.y, 1.f, 1e-5f);
    Object::Destroy(go);
    engine.Tick(0.02f);
    EXPECT_TRUE(MeshRenderer::active().empty());
}

}  // namespace
