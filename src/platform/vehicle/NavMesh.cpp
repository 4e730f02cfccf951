#include "platform/vehicle/NavMesh.h"

#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>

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

NavMesh::NavMesh(dtNavMesh* mesh, dtNavMeshQuery* query) : mesh_(mesh), query_(query) {}

NavMesh::~NavMesh() {
    dtFreeNavMeshQuery(query_);
    dtFreeNavMesh(mesh_);
}

const dtQueryFilter& NavMesh::filter() const { return DefaultFilter(); }

bool NavMesh::SamplePosition(const Vector3& point, const Vector3& halfExtents, Vector3& onMesh) const {
    dtPolyRef ref = 0;
    float nearest[3];
    const dtStatus status = query_->findNearestPoly(&point.x, &halfExtents.x, &filter(), &ref, nearest);
    if (dtStatusFailed(status) || ref == 0) return false;
    onMesh = Vector3(nearest[0], nearest[1], nearest[2]);
    return true;
}

std::vector<Vector3> NavMesh::CalculatePath(const Vector3& from, const Vector3& to) const {
    std::vector<Vector3> corners;
    dtPolyRef startRef = 0, endRef = 0;
    float start[3], end[3];
    if (dtStatusFailed(query_->findNearestPoly(&from.x, &searchExtents.x, &filter(), &startRef, start)) ||
        dtStatusFailed(query_->findNearestPoly(&to.x, &searchExtents.x, &filter(), &endRef, end)) || !startRef ||
        !endRef)
        return corners;

    constexpr int kMaxPolys = 256;
    dtPolyRef polys[kMaxPolys];
    int polyCount = 0;
    if (dtStatusFailed(query_->findPath(startRef, endRef, start, end, &filter(), polys, &polyCount, kMaxPolys)) ||
        polyCount == 0)
        return corners;

    // A partial path stops in the last polygon reached: aim at its point nearest the goal.
    if (polys[polyCount - 1] != endRef) query_->closestPointOnPoly(polys[polyCount - 1], end, end, nullptr);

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
