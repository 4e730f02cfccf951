/*
 * Registers the picker's fragment source under its shader name and builds materials that keep the
 * ring and square sizes as properties and pack them into each quad.
 */
#include "garage/ColorPickerShader.h"

#include "platform/render/Shader2DRegistry.h"

using namespace engine;

void ColorPickerShader::Register() {
    if (!Shader2DRegistry::Has(kName)) Shader2DRegistry::Register(kName, kFragmentSource);
}

std::shared_ptr<UIMaterial> ColorPickerShader::CreateMaterial(float hueCircleInner, float svSquareSize) {
    Register();
    auto m = std::make_shared<UIMaterial>(kName);
    const int hsv = UIMaterial::PropertyToID("_HSV");
    const int aspect = UIMaterial::PropertyToID("_AspectRatio");
    const int inner = UIMaterial::PropertyToID("_HueCircleInner");
    const int square = UIMaterial::PropertyToID("_SVSquareSize");
    m->SetFloat(inner, hueCircleInner);
    m->SetFloat(square, svSquareSize);
    m->SetFloat(aspect, 1.f);
    // Captures just the four property ids and reads the material it is handed, so later property
    // changes reach the next packed quad and the material holds no reference to itself.
    m->packQuad = [=](const UIMaterial& mat, Quad2D& q) {
        const Vector4 c = mat.GetVector(hsv);
        q.shaderParams = {c.x, c.y, c.z, mat.GetFloat(aspect)};
        q.color = {mat.GetFloat(inner), mat.GetFloat(square), 0.f, q.color.w};
    };
    return m;
}
