#include "platform/vehicle/NavMesh.h"

#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>

#include <cmath>

namespace engine {

namespace {
const dtQueryFilter& DefaultFilter() {
    static const dtQueryFilter filter = [] {
        dtQueryFilter f;
        f.setIncludeFlags(0xffff);
        f.setExcludeFlags(0);
        return f;
    }();
    return filter;
}
}  // namespace

NavMesh::NavMesh(dtNavMesh* mesh, dtNavMeshQuery* query) : mesh_(mesh), query_(query) {
    // The thin-column lookup below needs one climbing height for every tile.
    const dtNavMesh& m = *mesh_;
    for (int i = 0; i < m.getMaxTiles(); ++i) {
        const dtMeshTile* tile = m.getTile(i);
        if (!tile || !tile->header) continue;
        if (climb_ < 0.f)
            climb_ = tile->header->walkableClimb;
        else if (climb_ != tile->header->walkableClimb) {
            climb_ = -1.f;
            break;
        }
    }
}

bool NavMesh::Nearest(const Vector3& point, const Vector3& halfExtents, std::uint64_t& ref, Vector3& onMesh) const {
    // Detour ranks a point over a polygon and within climbing height of it before any other,
    // the first such polygon met winning. Every such polygon reaches into a thin column round
    // the point, and the column's polygons are met in the order the whole box meets them, so
    // when the column holds one it is the answer the whole box gives, found among far fewer.
    constexpr float kThin = 0.01f;
    dtPolyRef found = 0;
    float nearest[3];
    if (climb_ >= 0.f && kThin <= halfExtents.x && kThin <= halfExtents.z && climb_ + kThin <= halfExtents.y) {
        const float column[3] = {kThin, climb_ + kThin, kThin};
        bool over = false;
        if (dtStatusSucceed(query_->findNearestPoly(&point.x, column, &filter(), &found, nearest, &over)) && found &&
            over && std::abs(point.y - nearest[1]) - climb_ <= 0.f) {
            ref = found;
            onMesh = Vector3(nearest[0], nearest[1], nearest[2]);
            return true;
        }
        found = 0;
    }
    if (dtStatusFailed(query_->findNearestPoly(&point.x, &halfExtents.x, &filter(), &found, nearest)) || !found)
        return false;
    ref = found;
    onMesh = Vector3(nearest[0], nearest[1], nearest[2]);
    return true;
}

NavMesh::~NavMesh() {
    dtFreeNavMeshQuery(query_);
    dtFreeNavMesh(mesh_);
}

const dtQueryFilter& NavMesh::filter() const { return DefaultFilter(); }

bool NavMesh::SamplePosition(const Vector3& point, const Vector3& halfExtents, Vector3& onMesh) const {
    std::uint64_t ref = 0;
    return Nearest(point, halfExtents, ref, onMesh);
}

std::vector<Vector3> NavMesh::CalculatePath(const Vector3& from, const Vector3& to) const {
    std::vector<Vector3> corners;
    std::uint64_t startRef = 0, endRef = 0;
    Vector3 startAt(0.f), endAt(0.f);
    if (!Nearest(from, searchExtents, startRef, startAt) || !Nearest(to, searchExtents, endRef, endAt)) return corners;
    const float start[3] = {startAt.x, startAt.y, startAt.z};
    float end[3] = {endAt.x, endAt.y, endAt.z};

    constexpr int kMaxPolys = 256;
    dtPolyRef polys[kMaxPolys];
    int polyCount = 0;
    const dtPolyRef first = static_cast<dtPolyRef>(startRef), last = static_cast<dtPolyRef>(endRef);
    if (dtStatusFailed(query_->findPath(first, last, start, end, &filter(), polys, &polyCount, kMaxPolys)) ||
        polyCount == 0)
        return corners;

    // A partial path stops in the last polygon reached: aim at its point nearest the goal.
    if (polys[polyCount - 1] != last) query_->closestPointOnPoly(polys[polyCount - 1], end, end, nullptr);

    constexpr int kMaxCorners = 256;
    float points[kMaxCorners * 3];
    int count = 0;
    if (dtStatusFailed(
            query_->findStraightPath(start, end, polys, polyCount, points, nullptr, nullptr, &count, kMaxCorners)))
        return corners;
    corners.reserve(count);
    for (int i = 0; i < count; ++i) corners.emplace_back(points[i * 3], points[i * 3 + 1], points[i * 3 + 2]);
    return corners;
}

int NavMesh::polygonCount() const {
    int count = 0;
    const dtNavMesh& mesh = *mesh_;
    for (int i = 0; i < mesh.getMaxTiles(); ++i) {
        const dtMeshTile* tile = mesh.getTile(i);
        if (tile && tile->header) count += tile->header->polyCount;
    }
    return count;
}

}  // namespace engine
