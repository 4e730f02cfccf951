/*
 * Turns textures, rectangles and text into quads and adds them to the UI draw list in call order.
 * The drawing methods fill in a quad in the current group's coordinates, and Emit then applies the
 * group offset, the matrix and the clip. Tint, matrix and groups sit in one static state shared by
 * every caller, so a setting lasts until it is changed or BeginFrame resets it. Pushes and pops,
 * and group begins and ends, must pair up; a surplus pop or end is logged and ignored.
 */
#include "platform/ui/GUI.h"

#include <cmath>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/ui/UISystem.h"

namespace engine {

namespace {
struct GroupState {
    Vector2 offset{0.f};
    // A negative width means no clipping, while a width of zero is a real clip that is empty.
    Vector4 clip{0.f, 0.f, -1.f, -1.f};
};
struct State {
    Vector4 color{1.f};
    glm::mat3 matrix{1.f};
    // Holds saved matrices only; the one in force is kept apart in matrix, so an empty stack is
    // normal.
    std::vector<glm::mat3> matrixStack;
    std::vector<GroupState> groups;
};
State& S() {
    static State s;
    return s;
}
// The third component of 1 makes the translation column count. The result is not divided by its
// own third component, so the matrix has to be affine.
Vector2 Apply(const glm::mat3& m, Vector2 p) {
    const glm::vec3 r = m * glm::vec3(p, 1.f);
    return {r.x, r.y};
}
// With no group open this yields a zero offset and no clip, so callers need no special case.
GroupState CurrentGroup() { return S().groups.empty() ? GroupState{} : S().groups.back(); }
}  // namespace

void GUI::BeginFrame() {
    State& s = S();
    if (!s.groups.empty()) Log::Warning("GUI: a group was left open in the last frame");
    // Cleared rather than replaced, so the stacks keep their storage from frame to frame.
    s.color = Vector4(1.f);
    s.matrix = glm::mat3(1.f);
    s.matrixStack.clear();
    s.groups.clear();
}

DrawList2D& GUI::list() { return Engine::Current().System<UISystem>().drawList(); }

Vector4 GUI::color() { return S().color; }
void GUI::color(const Vector4& c) { S().color = c; }
glm::mat3 GUI::matrix() { return S().matrix; }
void GUI::matrix(const glm::mat3& m) { S().matrix = m; }
// The matrix in force is copied, not reset, so later turns and scalings build on it until the pop.
void GUI::PushMatrix() { S().matrixStack.push_back(S().matrix); }
void GUI::PopMatrix() {
    if (S().matrixStack.empty()) {
        Log::Warning("GUI: PopMatrix without PushMatrix");
        return;
    }
    S().matrix = S().matrixStack.back();
    S().matrixStack.pop_back();
}

void GUI::RotateAroundPivot(float degrees, Vector2 pivot) {
    // Pivots are given in the group's coordinates, like rectangles.
    const Vector2 p = pivot + CurrentGroup().offset;
    const float a = degrees * math::kDeg2Rad;
    const float c = std::cos(a), s = std::sin(a);
    // Column-major: y down, so this turns clockwise on screen.
    glm::mat3 r(c, s, 0.f, -s, c, 0.f, 0.f, 0.f, 1.f);
    glm::mat3 t(1.f), ti(1.f);
    // Column 2 of a glm matrix holds the translation.
    t[2] = glm::vec3(p, 1.f);
    ti[2] = glm::vec3(-p, 1.f);
    // Read from the right: the existing matrix acts first, then the pivot moves to the origin, the
    // turn happens and the pivot moves back. Turning 90 degrees about (10, 10) takes (20, 10) to
    // (10, 20).
    S().matrix = t * r * ti * S().matrix;
}

void GUI::ScaleAroundPivot(Vector2 scale, Vector2 pivot) {
    const Vector2 p = pivot + CurrentGroup().offset;
    glm::mat3 m(scale.x, 0.f, 0.f, 0.f, scale.y, 0.f, 0.f, 0.f, 1.f);
    glm::mat3 t(1.f), ti(1.f);
    t[2] = glm::vec3(p, 1.f);
    ti[2] = glm::vec3(-p, 1.f);
    // Same order as in the rotation, so the pivot stays put: doubling about (100, 100) takes (110,
    // 100) to (120, 100).
    S().matrix = t * m * ti * S().matrix;
}

// The rectangle is relative to the enclosing group, but the stored offset and clip are absolute,
// so drawing needs only the innermost group. Inside a group at (10, 10, 100, 100), a nested (80,
// 0, 50, 50) gets offset (90, 10) and clip (90, 10, 20, 50).
void GUI::BeginGroup(const Vector4& rect) {
    GroupState parent = CurrentGroup();
    GroupState g;
    g.offset = parent.offset + Vector2(rect.x, rect.y);
    Vector4 clip{g.offset.x, g.offset.y, rect.z, rect.w};
    if (parent.clip.z >= 0.f) {
        const float x0 = std::max(clip.x, parent.clip.x), y0 = std::max(clip.y, parent.clip.y);
        const float x1 = std::min(clip.x + clip.z, parent.clip.x + parent.clip.z);
        const float y1 = std::min(clip.y + clip.w, parent.clip.y + parent.clip.w);
        // Groups that do not overlap must end with size zero: a negative width would read as no
        // clip and let their contents show everywhere.
        clip = {x0, y0, std::max(0.f, x1 - x0), std::max(0.f, y1 - y0)};
    }
    g.clip = clip;
    S().groups.push_back(g);
}

void GUI::EndGroup() {
    if (S().groups.empty()) {
        Log::Warning("GUI: EndGroup without BeginGroup");
        return;
    }
    S().groups.pop_back();
}

void GUI::Emit(Quad2D q) {
    const GroupState g = CurrentGroup();
    // The offset goes in before the matrix, which therefore works on absolute points, as the
    // pivots of the rotate and scale calls do.
    q.position += g.offset;
    const glm::mat3& m = S().matrix;
    if (m != glm::mat3(1.f)) {
        // Carry the rectangle's centre through the matrix; the matrix's turn and scale
        // become the quad's rotation and size.
        const Vector2 centre = q.position + q.size * 0.5f;
        const Vector2 c = Apply(m, centre);
        // The first two columns are where the unit x and y axes land: their lengths are the scale
        // factors, and the direction of the first is the turn.
        const Vector2 ax{m[0][0], m[0][1]}, ay{m[1][0], m[1][1]};
        const Vector2 size{q.size.x * glm::length(ax), q.size.y * glm::length(ay)};
        // Quad2D angles turn counter-clockwise on screen; ours turn clockwise.
        q.rotationDegrees = -std::atan2(ax.y, ax.x) * math::kRad2Deg;
        // The position is the corner of the unrotated rectangle around the moved centre, and the
        // quad then turns about that centre. A size of (40, 20) centred on (100, 100) starts at
        // (80, 90).
        q.position = c - size * 0.5f;
        q.size = size;
        q.pivot = c;
    }
    // Clipping is done in untransformed screen space, which is exact for unrotated groups.
    q.clip = g.clip;
    list().Add(std::move(q));
}

void GUI::DrawTexture(const Vector4& rect, const std::shared_ptr<Texture>& texture) {
    DrawTextureWithTexCoords(rect, texture, {0.f, 0.f, 1.f, 1.f});
}

void GUI::DrawTextureWithTexCoords(const Vector4& rect, const std::shared_ptr<Texture>& texture, const Vector4& tc) {
    // A missing texture draws nothing here, whereas DrawRect emits a quad without one on purpose.
    if (!texture) return;
    Quad2D q;
    q.position = {rect.x, rect.y};
    q.size = {rect.z, rect.w};
    q.texture = texture;
    q.uvMin = {tc.x, tc.y};
    q.uvMax = {tc.x + tc.z, tc.y + tc.w};
    q.color = S().color;
    Emit(std::move(q));
}

void GUI::DrawRect(const Vector4& rect, const Vector4& color) {
    Quad2D q;
    q.position = {rect.x, rect.y};
    q.size = {rect.z, rect.w};
    q.color = color * S().color;
    Emit(std::move(q));
}

void GUI::Label(const Vector4& rect, std::string_view text, int fontSize, TextAnchor alignment) {
    auto font = Font::Default();
    if (!font || text.empty()) return;
    // Lines break only at newlines; each is placed by the alignment inside the rectangle.
    std::vector<std::string_view> lines;
    std::size_t start = 0;
    // The loop runs one step past the end so that the last line is stored without a newline. A
    // trailing newline adds an empty line, which counts in the vertical placement.
    for (std::size_t i = 0; i <= text.size(); ++i)
        if (i == text.size() || text[i] == '\n') {
            lines.push_back(text.substr(start, i - start));
            start = i + 1;
        }
    const float size = static_cast<float>(fontSize);
    // The enum value is read as row times three plus column, so 5 means column 2, row 1;
    // reordering the enum would break this.
    const int a = static_cast<int>(alignment);
    font->PlaceGlyphs(lines, size, font->lineHeight() * size, Vector2(rect.z, rect.w), a % 3, a / 3, lines.size(),
                      [&](const Font::Glyph& g, Vector2 topLeft, Vector2 glyphSize) {
                          Quad2D q;
                          q.texture = font->atlas();
                          q.uvMin = g.uvMin;
                          q.uvMax = g.uvMax;
                          q.color = S().color;
                          // Glyph corners arrive relative to the label's rectangle; Emit adds the
                          // group offset later.
                          q.position = Vector2(rect.x, rect.y) + topLeft;
                          q.size = glyphSize;
                          Emit(std::move(q));
                      });
}

}  // namespace engine
