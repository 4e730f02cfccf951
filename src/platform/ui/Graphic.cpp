/*
 * Gives a quad its clip, then applies the material, if any.
 */
#include "platform/ui/Graphic.h"

namespace engine {

void Graphic::Decorate(Quad2D& q, const PaintContext& ctx) const {
    q.clip = ctx.clip;
    if (material_) material_->ApplyTo(q);
}

}  // namespace engine
