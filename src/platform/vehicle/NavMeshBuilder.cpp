/*
 * Collects world-space triangles from meshes, boxes, ground quads and colliders, then turns them
 * into a Detour mesh and query wrapped in a NavMesh. The Add methods all end in AddTriangles,
 * which appends to the shared vertices_ and indices_ arrays, so geometry has to be added before
 * Build reads them. Build is const and runs Recast's stages in a fixed order: height field,
 * compact field, regions, contours, polygons, detail mesh. Each stage consumes the result of an
 * earlier one, and a failure logs an error and returns null. The collected triangles stay in place
 * until Clear, so the same builder can bake again with other settings.
 */
#include "platform/vehicle/NavMeshBuilder.h"

#include <DetourNavMesh.h>
#include <DetourNavMeshBuilder.h>
#include <DetourNavMeshQuery.h>
#include <Recast.h>

#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>
#include <string>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Transform.h"
#include "platform/geometry/Mesh.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/ConvexHullCollider.h"
#include "platform/physics/CylinderCollider.h"
#include "platform/physics/MeshCollider.h"
#include "platform/physics/RigidBody.h"
#include "platform/physics/SphereCollider.h"
#include "platform/vehicle/NavMesh.h"

namespace engine {

namespace {

// Recast reports its own failures through the context; pass them on to our log.
class LoggingContext : public rcContext {
public:
    // The flag turns logging on in rcContext; with it off, messages would not reach doLog.
    LoggingContext() : rcContext(true) {}

protected:
    void doLog(const rcLogCategory category, const char* msg, const int) override {
        const std::string text = std::string("NavMeshBuilder: ") + msg;
        if (category == RC_LOG_ERROR)
            Log::Error(text);
        else if (category == RC_LOG_WARNING)
            Log::Warning(text);
        else
            Log::Debug(text);
    }
};

// Ties a Recast object to its matching free function, so the early returns in Build release
// whatever has been allocated so far. Copying is deleted because two owners would free the same
// pointer twice.
template <class T, void (*Free)(T*)>
struct Owned {
    T* ptr;
    explicit Owned(T* p) : ptr(p) {}
    ~Owned() { Free(ptr); }
    Owned(const Owned&) = delete;
    Owned& operator=(const Owned&) = delete;
    T& operator*() const { return *ptr; }
    T* operator->() const { return ptr; }
    explicit operator bool() const { return ptr != nullptr; }
};

// NavMesh's default filter accepts a polygon only if it shares a bit with 0xffff, so a walkable
// polygon needs some non-zero flag.
constexpr unsigned short kWalkableFlag = 1;

}  // namespace

// Triples index this call's own vertices and are shifted to their place in the shared array. With
// 8 vertices already stored, the triple 0, 3, 2 is kept as 8, 11, 10.
void NavMeshBuilder::AddTriangles(const std::vector<Vector3>& vertices, const std::vector<std::uint32_t>& indices,
                                  const Matrix4& localToWorld) {
    // Taken before the loop below appends, since afterwards it would point past the new vertices.
    const int base = static_cast<int>(vertices_.size() / 3);
    for (const Vector3& v : vertices) {
        const Vector4 w = localToWorld * Vector4(v, 1.f);
        vertices_.insert(vertices_.end(), {w.x, w.y, w.z});
    }
    const std::uint32_t count = static_cast<std::uint32_t>(vertices.size());
    int skipped = 0;
    // Testing i + 2 avoids an unsigned wrap on short lists: 7 indices give the triples at 0 and 3,
    // and the last index is dropped.
    for (std::size_t i = 0; i + 2 < indices.size(); i += 3) {
        const std::uint32_t a = indices[i], b = indices[i + 1], c = indices[i + 2];
        // Checked against this call's count, not the whole array; a stray index could otherwise
        // land on a vertex of geometry added later.
        if (a >= count || b >= count || c >= count) {
            ++skipped;
            continue;
        }
        // Recast's upper face is the one whose cross(b - a, c - a) points up, as ours.
        indices_.insert(indices_.end(),
                        {base + static_cast<int>(a), base + static_cast<int>(b), base + static_cast<int>(c)});
    }
    if (skipped > 0)
        Log::Warning("NavMeshBuilder: skipped " + std::to_string(skipped) + " triangles with indices out of range");
    if (indices.size() % 3 != 0)
        Log::Warning("NavMeshBuilder: index count is not a multiple of 3; the rest is ignored");
}

void NavMeshBuilder::AddMesh(const Mesh& mesh, const Matrix4& localToWorld) {
    AddTriangles(mesh.vertices(), mesh.triangles(), localToWorld);
}

void NavMeshBuilder::AddBox(const Vector3& center, const Vector3& size, const Quaternion& rotation) {
    const Vector3 h = size * 0.5f;
    std::vector<Vector3> corners;
    // The bits of i choose the signs: 1 for x, 2 for y, 4 for z. Corner 5 is therefore (+x, -y,
    // +z), and the face table below depends on this numbering.
    for (int i = 0; i < 8; ++i)
        corners.push_back(Vector3((i & 1) ? h.x : -h.x, (i & 2) ? h.y : -h.y, (i & 4) ? h.z : -h.z));
    // Each face wound so that its normal (engine convention) points outwards.
    const std::vector<std::uint32_t> faces = {
        2, 7, 3, 2, 6, 7,  // top (+y)
        0, 5, 4, 0, 1, 5,  // bottom (-y)
        1, 7, 5, 1, 3, 7,  // +x
        0, 6, 2, 0, 4, 6,  // -x
        4, 7, 6, 4, 5, 7,  // +z
        0, 3, 1, 0, 2, 3,  // -z
    };
    // Rotation is applied first and translation second, so the box turns about its own centre and
    // not about the world origin.
    Matrix4 m = glm::translate(Matrix4(1.f), center) * glm::mat4_cast(rotation);
    AddTriangles(corners, faces, m);
}

void NavMeshBuilder::AddGround(const Vector3& center, const Vector2& size) {
    const float hx = size.x * 0.5f, hz = size.y * 0.5f;
    const std::vector<Vector3> corners = {{-hx, 0.f, -hz}, {hx, 0.f, -hz}, {hx, 0.f, hz}, {-hx, 0.f, hz}};
    AddTriangles(corners, {0, 3, 2, 0, 2, 1}, glm::translate(Matrix4(1.f), center));
}

// Returns true only when geometry went in, which is what the callers count. A collider under a
// RigidBody is left out because it can move after the bake.
bool NavMeshBuilder::AddCollider(const Collider& collider) {
    if (!collider.isActiveAndEnabled() || collider.isTrigger() || collider.GetComponentInParent<RigidBody>())
        return false;
    const Transform& t = collider.transform();
    // Mirrored objects have negative scale; the absolute value keeps box sizes positive, as a
    // negative size would turn the faces inside out.
    const Vector3 scale = glm::abs(t.lossyScale());
    const Vector3 center = t.TransformPoint(collider.center());
    if (auto* box = dynamic_cast<const BoxCollider*>(&collider)) {
        AddBox(center, glm::abs(box->size()) * scale, t.rotation());
    } else if (auto* mesh = dynamic_cast<const MeshCollider*>(&collider)) {
        if (!mesh->mesh()) return false;
        // The collider's centre is an offset in local space, so it is applied before the object's
        // matrix and gets scaled and rotated with it.
        AddMesh(*mesh->mesh(), t.localToWorldMatrix() * glm::translate(Matrix4(1.f), collider.center()));
    } else if (auto* sphere = dynamic_cast<const SphereCollider*>(&collider)) {
        // The largest axis decides: radius 0.5 under scale (1, 2, 1) gives a cube of side 2.
        const float d = 2.f * sphere->radius() * std::max({scale.x, scale.y, scale.z});
        AddBox(center, Vector3(d), t.rotation());
    } else if (auto* capsule = dynamic_cast<const CapsuleCollider*>(&collider)) {
        const float d = 2.f * capsule->radius() * std::max(scale.x, scale.z);
        AddBox(center, Vector3(d, std::max(capsule->height(), d) * scale.y, d), t.rotation());
    } else if (auto* cylinder = dynamic_cast<const CylinderCollider*>(&collider)) {
        const float d = 2.f * cylinder->radius() * std::max(scale.x, scale.z);
        AddBox(center, Vector3(d, cylinder->height() * scale.y, d), t.rotation());
    } else if (auto* hull = dynamic_cast<const ConvexHullCollider*>(&collider)) {
        if (hull->points().empty()) return false;
        // The bounds start inverted so that the first point replaces both. The empty check above
        // matters because without a point they would stay that way.
        Vector3 lo(1e30f), hi(-1e30f);
        for (const Vector3& p : hull->points()) {
            lo = glm::min(lo, p);
            hi = glm::max(hi, p);
        }
        // The box is measured in the hull's local axes and then rotated, so it fits a turned hull
        // more closely than a world-aligned box would.
        AddBox(t.TransformPoint(collider.center() + (lo + hi) * 0.5f), (hi - lo) * scale, t.rotation());
    } else {
        return false;
    }
    return true;
}

int NavMeshBuilder::AddStaticColliders(const GameObject& root) {
    int added = 0;
    for (Collider* c : root.GetComponentsInChildren<Collider>())
        if (AddCollider(*c)) ++added;
    return added;
}

// Nothing checks for geometry already stored, so colliders taken in by an earlier call are added a
// second time unless Clear comes between.
int NavMeshBuilder::AddStaticColliders() {
    int added = 0;
    for (Collider* c : GameObject::FindObjectsOfType<Collider>())
        if (AddCollider(*c)) ++added;
    return added;
}

void NavMeshBuilder::Clear() {
    vertices_.clear();
    indices_.clear();
}

std::unique_ptr<NavMesh> NavMeshBuilder::Build() const {
    const Settings& s = settings_;
    if (indices_.empty()) {
        Log::Error("NavMeshBuilder: no triangles were added; no navigation mesh built");
        return nullptr;
    }
    // Written as !(x > 0) so that NaN is refused too. A radius of zero is allowed and simply means
    // no erosion.
    if (!(s.cellSize > 0.f) || !(s.cellHeight > 0.f) || !(s.agentHeight > 0.f) || s.agentRadius < 0.f) {
        Log::Error("NavMeshBuilder: cell size, cell height and agent height must be positive");
        return nullptr;
    }

    LoggingContext ctx;
    const int nverts = static_cast<int>(vertices_.size() / 3);
    const int ntris = static_cast<int>(indices_.size() / 3);

    rcConfig cfg{};
    cfg.cs = s.cellSize;
    cfg.ch = s.cellHeight;
    cfg.walkableSlopeAngle = s.agentMaxSlope;
    // Recast wants whole cells, so rounding goes against the agent: height and radius up, climb
    // down. With the defaults, height 2.0 / 0.2 is 10 cells, climb 0.9 / 0.2 = 4.5 becomes 4, and
    // radius 1.0 / 0.3 = 3.33 becomes 4.
    cfg.walkableHeight = static_cast<int>(std::ceil(s.agentHeight / cfg.ch));
    cfg.walkableClimb = static_cast<int>(std::floor(s.agentMaxClimb / cfg.ch));
    cfg.walkableRadius = static_cast<int>(std::ceil(s.agentRadius / cfg.cs));
    cfg.maxEdgeLen = static_cast<int>(s.edgeMaxLength / cfg.cs);
    cfg.maxSimplificationError = s.edgeMaxError;
    // The region settings are side lengths in cells, squared into areas: 8 gives 64 cells and 20
    // gives 400.
    cfg.minRegionArea = static_cast<int>(s.regionMinSize * s.regionMinSize);
    cfg.mergeRegionArea = static_cast<int>(s.regionMergeSize * s.regionMergeSize);
    // Six is the most vertices Detour accepts per polygon.
    cfg.maxVertsPerPoly = 6;
    // Below 0.9 the distance becomes 0, which turns off detail sampling; the default gives 0.3 * 6
    // = 1.8 world units.
    cfg.detailSampleDist = s.detailSampleDistance < 0.9f ? 0.f : cfg.cs * s.detailSampleDistance;
    cfg.detailSampleMaxError = cfg.ch * s.detailSampleMaxError;
    rcCalcBounds(vertices_.data(), nverts, cfg.bmin, cfg.bmax);
    rcCalcGridSize(cfg.bmin, cfg.bmax, cfg.cs, &cfg.width, &cfg.height);
    // Widened before multiplying, because a grid of 50000 x 50000 would overflow an int. A grid of
    // 4000 x 4000 sits exactly on the limit and still passes.
    if (cfg.width <= 0 || cfg.height <= 0 || static_cast<long long>(cfg.width) * cfg.height > 16'000'000LL) {
        Log::Error("NavMeshBuilder: level bounds give a grid of " + std::to_string(cfg.width) + " x " +
                   std::to_string(cfg.height) + " cells; raise the cell size");
        return nullptr;
    }

    Owned<rcHeightfield, rcFreeHeightField> solid(rcAllocHeightfield());
    if (!solid || !rcCreateHeightfield(&ctx, *solid, cfg.width, cfg.height, cfg.bmin, cfg.bmax, cfg.cs, cfg.ch)) {
        Log::Error("NavMeshBuilder: could not create the height field");
        return nullptr;
    }
    // Zero is Recast's unwalkable area, and the marking call changes only triangles within the
    // slope limit. Steeper ones are still rasterized and so act as obstacles.
    std::vector<unsigned char> areas(ntris, 0);
    rcMarkWalkableTriangles(&ctx, cfg.walkableSlopeAngle, vertices_.data(), nverts, indices_.data(), ntris,
                            areas.data());
    if (!rcRasterizeTriangles(&ctx, vertices_.data(), nverts, indices_.data(), areas.data(), ntris, *solid,
                              cfg.walkableClimb)) {
        Log::Error("NavMeshBuilder: could not rasterize the triangles");
        return nullptr;
    }
    // This filter makes low obstacles walkable again, so it runs first; run after the ledge
    // filter, it could restore spans that one had just cleared.
    rcFilterLowHangingWalkableObstacles(&ctx, cfg.walkableClimb, *solid);
    rcFilterLedgeSpans(&ctx, cfg.walkableHeight, cfg.walkableClimb, *solid);
    rcFilterWalkableLowHeightSpans(&ctx, cfg.walkableHeight, *solid);

    // The steps stop at the first failure and depend on their order: erosion shrinks the walkable
    // area before regions are formed, and the regions are grown from the distance field. The
    // border size is 0 because the level is a single tile.
    Owned<rcCompactHeightfield, rcFreeCompactHeightfield> chf(rcAllocCompactHeightfield());
    if (!chf || !rcBuildCompactHeightfield(&ctx, cfg.walkableHeight, cfg.walkableClimb, *solid, *chf) ||
        !rcErodeWalkableArea(&ctx, cfg.walkableRadius, *chf) || !rcBuildDistanceField(&ctx, *chf) ||
        !rcBuildRegions(&ctx, *chf, 0, cfg.minRegionArea, cfg.mergeRegionArea)) {
        Log::Error("NavMeshBuilder: could not build the walkable regions");
        return nullptr;
    }

    Owned<rcContourSet, rcFreeContourSet> contours(rcAllocContourSet());
    if (!contours || !rcBuildContours(&ctx, *chf, cfg.maxSimplificationError, cfg.maxEdgeLen, *contours)) {
        Log::Error("NavMeshBuilder: could not build the contours");
        return nullptr;
    }
    Owned<rcPolyMesh, rcFreePolyMesh> pmesh(rcAllocPolyMesh());
    if (!pmesh || !rcBuildPolyMesh(&ctx, *contours, cfg.maxVertsPerPoly, *pmesh)) {
        Log::Error("NavMeshBuilder: could not build the polygon mesh");
        return nullptr;
    }
    Owned<rcPolyMeshDetail, rcFreePolyMeshDetail> dmesh(rcAllocPolyMeshDetail());
    if (!dmesh || !rcBuildPolyMeshDetail(&ctx, *pmesh, *chf, cfg.detailSampleDist, cfg.detailSampleMaxError, *dmesh)) {
        Log::Error("NavMeshBuilder: could not build the detail mesh");
        return nullptr;
    }
    if (pmesh->npolys == 0) {
        Log::Error("NavMeshBuilder: the geometry has no walkable area for the agent size");
        return nullptr;
    }
    // Polygons store vertex indices as 16-bit values, with 0xffff reserved to mean no vertex.
    if (pmesh->nverts >= 0xffff) {
        Log::Error("NavMeshBuilder: too many vertices for one tile; raise the cell size");
        return nullptr;
    }
    // Recast leaves the flags at zero, and the query filter would pass over such polygons.
    for (int i = 0; i < pmesh->npolys; ++i) pmesh->flags[i] = pmesh->areas[i] == RC_WALKABLE_AREA ? kWalkableFlag : 0;

    dtNavMeshCreateParams params{};
    params.verts = pmesh->verts;
    params.vertCount = pmesh->nverts;
    params.polys = pmesh->polys;
    params.polyAreas = pmesh->areas;
    params.polyFlags = pmesh->flags;
    params.polyCount = pmesh->npolys;
    params.nvp = pmesh->nvp;
    params.detailMeshes = dmesh->meshes;
    params.detailVerts = dmesh->verts;
    params.detailVertsCount = dmesh->nverts;
    params.detailTris = dmesh->tris;
    params.detailTriCount = dmesh->ntris;
    // These three are in world units, unlike the cell counts in cfg.
    params.walkableHeight = s.agentHeight;
    params.walkableRadius = s.agentRadius;
    params.walkableClimb = s.agentMaxClimb;
    rcVcopy(params.bmin, pmesh->bmin);
    rcVcopy(params.bmax, pmesh->bmax);
    params.cs = cfg.cs;
    params.ch = cfg.ch;
    params.buildBvTree = true;

    unsigned char* data = nullptr;
    int dataSize = 0;
    if (!dtCreateNavMeshData(&params, &data, &dataSize)) {
        Log::Error("NavMeshBuilder: could not create the Detour mesh data");
        return nullptr;
    }
    dtNavMesh* mesh = dtAllocNavMesh();
    // With DT_TILE_FREE_DATA a successful init hands data to the mesh, which frees it; on failure
    // it still belongs to this function and is freed here.
    if (!mesh || dtStatusFailed(mesh->init(data, dataSize, DT_TILE_FREE_DATA))) {
        dtFree(data);
        dtFreeNavMesh(mesh);
        Log::Error("NavMeshBuilder: could not initialise the navigation mesh");
        return nullptr;
    }
    dtNavMeshQuery* query = dtAllocNavMeshQuery();
    // 2048 is the size of the search node pool, which limits how far one path search can spread.
    // From here on, freeing the mesh also frees the tile data.
    if (!query || dtStatusFailed(query->init(mesh, 2048))) {
        dtFreeNavMeshQuery(query);
        dtFreeNavMesh(mesh);
        Log::Error("NavMeshBuilder: could not initialise the navigation query");
        return nullptr;
    }
    Log::Info("NavMeshBuilder: built " + std::to_string(pmesh->npolys) + " polygons from " + std::to_string(ntris) +
              " triangles");
    // The NavMesh takes over both pointers and frees them in its destructor. The Recast objects
    // can go on return, since Detour's tile data is a separate copy.
    return std::make_unique<NavMesh>(mesh, query);
}

}  // namespace engine
