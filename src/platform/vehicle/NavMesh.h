#pragma once

#include <cstdint>
#include <vector>

#include "platform/core/MathTypes.h"

class dtNavMesh;
class dtNavMeshQuery;
class dtQueryFilter;

namespace engine {

// A baked navigation mesh (Detour) with a query object for lookups. Built by NavMeshBuilder
// and handed to the NavCrowd system; agents steer on it.
class NavMesh {
public:
    NavMesh(dtNavMesh* mesh, dtNavMeshQuery* query);
    ~NavMesh();
    NavMesh(const NavMesh&) = delete;
    NavMesh& operator=(const NavMesh&) = delete;

    // Nearest point on the mesh within `halfExtents` of `point`; false when there is none.
    bool SamplePosition(const Vector3& point, const Vector3& halfExtents, Vector3& onMesh) const;
    // Corner points of the shortest path (start and end included); empty when no path exists.
    // A partial path ends at the reachable point nearest to `to`.
    std::vector<Vector3> CalculatePath(const Vector3& from, const Vector3& to) const;
    int polygonCount() const;

    dtNavMesh& detourMesh() const { return *mesh_; }
    dtNavMeshQuery& query() const { return *query_; }
    const dtQueryFilter& filter() const;

    // Every lookup searches this far around the point asked for.
    Vector3 searchExtents{2.f, 4.f, 2.f};

    // Detour's nearest polygon within `halfExtents` (its reference and nearest point), first
    // looked for in a thin column round the point.
    bool Nearest(const Vector3& point, const Vector3& halfExtents, std::uint64_t& ref, Vector3& onMesh) const;

private:
    dtNavMesh* mesh_;
    dtNavMeshQuery* query_;
    float climb_ = -1.f;  // the tiles' climbing height; negative when they differ
};

}  // namespace engine
