/*
 * Turns floor and obstacle boxes into a single-tile Detour navigation mesh by way of Recast, then
 * answers nearest-point, path and random-point queries on it. Boxes are checked, drawn into a
 * voxel heightfield, reduced to polygons and packed into a byte block, which adopt() wraps in a
 * mesh, a query object and an area index. restore() joins that path at adopt(), with bytes that
 * packed() gave out. The queries share the state behind data_, and without a mesh they report
 * nothing found. data_ is replaced as the last step of a successful adopt(), so a failed build or
 * restore leaves the previous mesh in use.
 */
#include "engine/navigation/nav_mesh.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <string>

#include "DetourAlloc.h"
#include "DetourCommon.h"
#include "DetourNavMeshBuilder.h"
#include "Recast.h"
#include "engine/math/angles.h"
#include "engine/navigation/impl/nav_mesh_data.h"

namespace engine {
namespace {

using impl::DtPoint;
using impl::NavMeshData;

// Must not exceed Detour's DT_VERTS_PER_POLYGON: dtCreateNavMeshData refuses wider polygons, and
// randomPoint sizes its buffers by that constant.
constexpr int kMaxVertsPerPoly = 6;
// Beyond this the build would take more memory and time than any level here needs; a level
// that hits it wants a coarser cell size.
constexpr double kMaxGridCells = 16.0 * 1024 * 1024;
// Size of the search's node pool. A search that runs out of nodes ends with a partial result,
// which findPath reports as no path.
constexpr int kQueryNodes = 4096;
// A longer corridor is cut at this length, so its last polygon is not the destination's and
// findPath returns false.
constexpr int kMaxPathPolys = 4096;
constexpr int kMaxCorners = 512;

// Keeps Recast's last error message, so a failed build can say why.
class BuildContext : public rcContext {
public:
    // Stays empty when the failing step logged nothing; recastError then names the step alone.
    std::string lastError;

protected:
    // A later error overwrites an earlier one; warnings and progress messages are dropped.
    void doLog(const rcLogCategory category, const char* msg, const int len) override {
        if (category == RC_LOG_ERROR && msg && len > 0) lastError.assign(msg, std::size_t(len));
    }
};

// Recast objects own arrays that have to go through the matching rcFree function, not delete. The
// overload is picked by pointer type, so one deleter serves each RecastPtr and the early returns
// in build() free what was made so far.
struct RecastDeleter {
    void operator()(rcHeightfield* p) const { rcFreeHeightField(p); }
    void operator()(rcCompactHeightfield* p) const { rcFreeCompactHeightfield(p); }
    void operator()(rcContourSet* p) const { rcFreeContourSet(p); }
    void operator()(rcPolyMesh* p) const { rcFreePolyMesh(p); }
    void operator()(rcPolyMeshDetail* p) const { rcFreePolyMeshDetail(p); }
};
template <class T>
using RecastPtr = std::unique_ptr<T, RecastDeleter>;

// A box's corner (signs of -1 or +1 per axis) in world space.
Vec3 boxCorner(const NavBox& box, float sx, float sy, float sz) {
    // Scales the signs to a local offset, then turns it about the vertical axis. With half extents
    // 2 by 1 and a yaw of 90 degrees, the corner (+1, +1) has the local offset (2, 1) and lands at
    // x + 1, z - 2 from the centre.
    const float yaw = box.yawDegrees * kDegToRad;
    const float c = std::cos(yaw), s = std::sin(yaw);
    const float lx = sx * box.halfExtents.x, lz = sz * box.halfExtents.z;
    return {box.centre.x + lx * c + lz * s, box.centre.y + sy * box.halfExtents.y,
            box.centre.z - lx * s + lz * c};
}

// Undoes the rotation of boxCorner and compares in the box's own axes; the two must keep the same
// sign convention. At 90 degrees the offset (1, -2) turns back into (2, 1). Points on the edge
// count as inside, and height is ignored.
bool footprintContains(const NavBox& box, float x, float z) {
    const float yaw = box.yawDegrees * kDegToRad;
    const float c = std::cos(yaw), s = std::sin(yaw);
    const float dx = x - box.centre.x, dz = z - box.centre.z;
    const float lx = dx * c - dz * s, lz = dx * s + dz * c;
    return std::fabs(lx) <= box.halfExtents.x && std::fabs(lz) <= box.halfExtents.z;
}

// Returns the first problem found, naming the box by kind and index. A floor may have zero height,
// since its top face is enough to walk on; an obstacle may be flat in any direction.
Status boxError(const NavBox& box, const char* kind, std::size_t index, bool needsArea) {
    std::string where = std::string(kind) + " " + std::to_string(index) + ": ";
    // Comes before the sign tests because NaN compares false with everything and would slip
    // through them.
    if (!isFinite(box.centre) || !isFinite(box.halfExtents) || !std::isfinite(box.yawDegrees))
        return Status::failure(where + "centre, half extents and yaw must be finite numbers");
    const Vec3& h = box.halfExtents;
    if (h.x < 0 || h.y < 0 || h.z < 0)
        return Status::failure(where + "half extents must not be negative");
    if (needsArea && (h.x == 0 || h.z == 0))
        return Status::failure(where + "a floor needs a top face of some area");
    return Status::success();
}

Status settingsError(const NavMeshSettings& s) {
    const float values[] = {s.agentRadius,  s.agentHeight,  s.maxClimb,      s.maxSlopeDegrees,
                            s.cellSize,     s.cellHeight,   s.minRegionArea, s.mergeRegionArea,
                            s.maxEdgeError, s.maxEdgeLength};
    // The range tests below are false for NaN, so non-finite values have to be turned away first.
    for (float v : values)
        if (!std::isfinite(v))
            return Status::failure("settings: every value must be a finite number");
    if (!isFinite(s.queryHalfExtents))
        return Status::failure("settings: every value must be a finite number");
    // makeConfig divides by both, so zero must not get past here.
    if (s.cellSize <= 0 || s.cellHeight <= 0)
        return Status::failure("settings: cell size and height must be > 0");
    if (s.agentHeight <= 0) return Status::failure("settings: agent height must be > 0");
    if (s.agentRadius < 0 || s.maxClimb < 0)
        return Status::failure("settings: agent radius and climb must be >= 0");
    if (s.maxSlopeDegrees <= 0 || s.maxSlopeDegrees >= 90)
        return Status::failure("settings: the walkable slope must lie between 0 and 90 degrees");
    if (s.minRegionArea < 0 || s.mergeRegionArea < 0 || s.maxEdgeError <= 0 || s.maxEdgeLength < 0)
        return Status::failure(
            "settings: region areas and edge length must be >= 0, edge error > 0");
    const Vec3& q = s.queryHalfExtents;
    if (q.x <= 0 || q.y <= 0 || q.z <= 0)
        return Status::failure("settings: query extents must be > 0");
    return Status::success();
}

// Joins the step to Recast's own message, as in "building regions failed: ..." followed by the
// logged text.
Status recastError(const char* step, const BuildContext& ctx) {
    std::string message = std::string(step) + " failed";
    if (!ctx.lastError.empty()) message += ": " + ctx.lastError;
    return Status::failure(message);
}

// Recast's configuration in cells, from the settings in metres.
rcConfig makeConfig(const NavMeshSettings& s) {
    rcConfig cfg{};
    cfg.cs = s.cellSize;
    cfg.ch = s.cellHeight;
    cfg.walkableSlopeAngle = s.maxSlopeDegrees;
    // Rounding goes against the agent: height and radius up, climb down, so the mesh does not
    // promise room or steps the agent lacks. With cells 0.25 high, a 1.8 m agent needs 8 cells
    // (7.2 rounded up) and a 0.4 m climb gives 1 (1.6 rounded down).
    cfg.walkableHeight = int(std::ceil(s.agentHeight / s.cellHeight));
    cfg.walkableClimb = int(std::floor(s.maxClimb / s.cellHeight));
    cfg.walkableRadius = int(std::ceil(s.agentRadius / s.cellSize));
    // In cells, cut to a whole number. Recast takes 0 as no limit, so a length below one cell also
    // leaves long edges unsplit.
    cfg.maxEdgeLen = int(s.maxEdgeLength / s.cellSize);
    cfg.maxSimplificationError = s.maxEdgeError;
    const float cellArea = s.cellSize * s.cellSize;
    // Square metres become a cell count: 2 square metres at a cell size of 0.25 is 2 / 0.0625 = 32
    // cells. The cap comes before the cast because converting a float beyond int's range is
    // undefined.
    cfg.minRegionArea = int(std::min(s.minRegionArea / cellArea, 1e8f));
    cfg.mergeRegionArea = int(std::min(s.mergeRegionArea / cellArea, 1e8f));
    cfg.maxVertsPerPoly = kMaxVertsPerPoly;
    // The two detail values are in world units, unlike the cell counts above.
    cfg.detailSampleDist = s.cellSize * 6.0f;
    cfg.detailSampleMaxError = s.cellHeight;
    return cfg;
}

// A height in the heightfield's span units, clamped to the field.
float spanUnits(float y, const rcHeightfield& hf) {
    // Height of the whole field in cells. With the bottom at 1 and cells 0.25 high, y = 2 gives 4;
    // anything below the field gives 0 and anything above it gives this top.
    const float top = (hf.bmax[1] - hf.bmin[1]) / hf.ch;
    return std::clamp((y - hf.bmin[1]) / hf.ch, 0.0f, top);
}

// Adds the solid span [smin, smax] to every cell whose centre lies inside the box's footprint.
// Rasterised faces alone leave a closed box hollow, and the floor inside a tall box would then
// count as open space.
bool fillColumns(BuildContext& ctx, rcHeightfield& hf, const NavBox& box, int smin, int smax,
                 unsigned char area, int mergeThreshold) {
    // A body thinner than a cell can round to an empty span. That is no failure, as the callers
    // have already drawn the box's faces.
    if (smax <= smin) return true;
    // Grows a rectangle around the four turned corners, so that the loops below visit just the
    // cells near the box.
    float minX = box.centre.x, maxX = minX, minZ = box.centre.z, maxZ = minZ;
    for (float sx : {-1.0f, 1.0f})
        for (float sz : {-1.0f, 1.0f}) {
            const Vec3 c = boxCorner(box, sx, 1.0f, sz);
            minX = std::min(minX, c.x), maxX = std::max(maxX, c.x);
            minZ = std::min(minZ, c.z), maxZ = std::max(maxZ, c.z);
        }
    // Rounds with floor because a plain cast would pull -0.5 up to cell 0. The ends are then
    // clamped to the grid; a box wholly beside it gets a first index above the last, and the loops
    // do not run.
    const int x0 = std::max(0, int(std::floor((minX - hf.bmin[0]) / hf.cs)));
    const int x1 = std::min(hf.width - 1, int(std::floor((maxX - hf.bmin[0]) / hf.cs)));
    const int z0 = std::max(0, int(std::floor((minZ - hf.bmin[2]) / hf.cs)));
    const int z1 = std::min(hf.height - 1, int(std::floor((maxZ - hf.bmin[2]) / hf.cs)));
    for (int z = z0; z <= z1; ++z)
        for (int x = x0; x <= x1; ++x) {
            const float cx = hf.bmin[0] + (float(x) + 0.5f) * hf.cs;
            const float cz = hf.bmin[2] + (float(z) + 0.5f) * hf.cs;
            // The rectangle around a turned box also covers cells outside its footprint, which
            // must stay open.
            if (!footprintContains(box, cx, cz)) continue;
            // The narrowing casts keep their values: the callers' heights come from spanUnits,
            // clamped to the field, and build() refuses fields of RC_SPAN_MAX_HEIGHT cells or
            // more. Recast merges the span with those it touches or overlaps in the column.
            if (!rcAddSpan(&ctx, hf, x, z, (unsigned short)smin, (unsigned short)smax, area,
                           mergeThreshold))
                return false;
        }
    return true;
}

// Splits the quad along the diagonal from q[0] to q[2], so the corners must go round its edge in
// order. Either direction will do: the area is passed in, not worked out from the face's normal.
bool rasterizeQuad(BuildContext& ctx, rcHeightfield& hf, const Vec3 (&q)[4], unsigned char area,
                   int mergeThreshold) {
    const float v[4][3] = {{q[0].x, q[0].y, q[0].z},
                           {q[1].x, q[1].y, q[1].z},
                           {q[2].x, q[2].y, q[2].z},
                           {q[3].x, q[3].y, q[3].z}};
    return rcRasterizeTriangle(&ctx, v[0], v[1], v[2], area, hf, mergeThreshold) &&
           rcRasterizeTriangle(&ctx, v[0], v[2], v[3], area, hf, mergeThreshold);
}

// The floor's walkable top face, over a solid body.
bool rasterizeFloor(BuildContext& ctx, rcHeightfield& hf, const NavBox& box, int climb) {
    const Vec3 top[4] = {boxCorner(box, -1, 1, -1), boxCorner(box, 1, 1, -1),
                         boxCorner(box, 1, 1, 1), boxCorner(box, -1, 1, 1)};
    if (!rasterizeQuad(ctx, hf, top, RC_WALKABLE_AREA, climb)) return false;
    // The body reaches up to where the face's span starts, so the two merge into one.
    const int smin = int(std::floor(spanUnits(box.centre.y - box.halfExtents.y, hf)));
    // Rounded down on purpose. A top at 9.99 units gives the face the span [9, 10] and ends the
    // body at 9, where the two touch and merge.
    const int smax = int(std::floor(spanUnits(box.centre.y + box.halfExtents.y, hf)));
    return fillColumns(ctx, hf, box, smin, smax, RC_WALKABLE_AREA, climb);
}

// Every face of the obstacle (so that boxes thinner than a cell still block) and its body.
// A merge threshold of 0 keeps the obstacle unwalkable even where its top is within a step
// of the floor.
bool rasterizeObstacle(BuildContext& ctx, rcHeightfield& hf, const NavBox& box) {
    const Vec3 c[8] = {boxCorner(box, -1, -1, -1), boxCorner(box, 1, -1, -1),
                       boxCorner(box, 1, -1, 1),   boxCorner(box, -1, -1, 1),
                       boxCorner(box, -1, 1, -1),  boxCorner(box, 1, 1, -1),
                       boxCorner(box, 1, 1, 1),    boxCorner(box, -1, 1, 1)};
    // Indices into c: 0 to 3 run round the bottom and 4 to 7 round the top in the same order, so i
    // + 4 lies right above i. The rows are bottom, top and the four sides; reordering c would
    // twist the quads.
    const int faces[6][4] = {{0, 1, 2, 3}, {4, 5, 6, 7}, {0, 1, 5, 4},
                             {1, 2, 6, 5}, {2, 3, 7, 6}, {3, 0, 4, 7}};
    for (const auto& f : faces) {
        const Vec3 quad[4] = {c[f[0]], c[f[1]], c[f[2]], c[f[3]]};
        if (!rasterizeQuad(ctx, hf, quad, RC_NULL_AREA, 0)) return false;
    }
    const float bottom = spanUnits(box.centre.y - box.halfExtents.y, hf);
    const float top = spanUnits(box.centre.y + box.halfExtents.y, hf);
    // spanUnits has clamped both values, so a box wholly below the field reads top 0 and one above
    // it reads bottom at the ceiling. Without this return, the minimum of one cell below would
    // turn a box under the field into a block at [0, 1].
    if (top <= 0.0f || bottom >= (hf.bmax[1] - hf.bmin[1]) / hf.ch) return true;  // out of range
    const int smin = int(std::floor(bottom));
    // Rounds outward and keeps at least one cell, so a flat obstacle still blocks: bottom and top
    // both at 5 give the span [5, 6].
    const int smax = std::max(int(std::ceil(top)), smin + 1);
    return fillColumns(ctx, hf, box, smin, smax, RC_NULL_AREA, 0);
}

// Walkable polygons with the running total of their areas, for randomPoint.
void indexPolygons(NavMeshData& data) {
    // Fills polys and cumulativeArea side by side: entry i of the one belongs to entry i of the
    // other. Areas of 3 and 1 are stored as 3 and 4, which lets randomPoint find a polygon by
    // binary search.
    const dtNavMesh& mesh = *data.mesh;
    float total = 0.0f;
    for (int t = 0; t < mesh.getMaxTiles(); ++t) {
        const dtMeshTile* tile = mesh.getTile(t);
        // A tile slot without a header is empty.
        if (!tile || !tile->header) continue;
        const dtPolyRef base = mesh.getPolyRefBase(tile);
        for (int i = 0; i < tile->header->polyCount; ++i) {
            const dtPoly& poly = tile->polys[i];
            if (poly.getType() != DT_POLYTYPE_GROUND || !(poly.flags & impl::kWalkableFlag))
                continue;
            float area = 0.0f;
            const float* a = &tile->verts[poly.verts[0] * 3];
            // Cuts the convex polygon into a fan of triangles from its first vertex. dtTriArea2D
            // gives twice the horizontal area, so a 1 by 1 square counts as 2; the factor is the
            // same throughout and cancels out when randomPoint scales by the total.
            for (int j = 2; j < poly.vertCount; ++j) {
                const float* b = &tile->verts[poly.verts[j - 1] * 3];
                const float* c = &tile->verts[poly.verts[j] * 3];
                area += std::fabs(dtTriArea2D(a, b, c));
            }
            if (area <= 0.0f) continue;
            total += area;
            // A Detour reference is the tile's base with the polygon's index in the low bits.
            data.polys.push_back(base | dtPolyRef(i));
            data.cumulativeArea.push_back(total);
        }
    }
}

// Brings a caller's random number into [0, 1): 1 becomes the largest float below it, negative
// values and NaN become 0.
float clampUnit(float v) {
    if (!(v >= 0.0f)) return 0.0f;  // also NaN
    return std::min(v, std::nextafter(1.0f, 0.0f));
}

// A single static instance, so that settings() can return a reference even when there is no mesh.
const NavMeshSettings& defaultSettings() {
    static const NavMeshSettings settings;
    return settings;
}

}  // namespace

NavMesh::NavMesh() = default;
NavMesh::~NavMesh() = default;
// Moving takes data_ along; the source is left without a mesh and answers as one that was not
// built.
NavMesh::NavMesh(NavMesh&&) noexcept = default;
NavMesh& NavMesh::operator=(NavMesh&&) noexcept = default;

const NavMeshSettings& NavMesh::settings() const {
    return data_ ? data_->settings : defaultSettings();
}

// Counts the polygons in the index, which leaves out unwalkable ones and those without area.
int NavMesh::polygonCount() const {
    return data_ ? int(data_->polys.size()) : 0;
}

// Checks the settings and boxes before any Recast work, then runs a chain in which each stage
// reads the result of the one before. The order of the stages is therefore fixed.
Status NavMesh::build(const NavMeshSource& source) {
    const NavMeshSettings& settings = source.settings;
    if (Status e = settingsError(settings); !e) return e;
    if (source.floors.empty())
        return Status::failure("no walkable floor to build the navigation mesh on");
    for (std::size_t i = 0; i < source.floors.size(); ++i)
        if (Status e = boxError(source.floors[i], "floor", i, true); !e) return e;
    for (std::size_t i = 0; i < source.obstacles.size(); ++i)
        if (Status e = boxError(source.obstacles[i], "obstacle", i, false); !e) return e;

    rcConfig cfg = makeConfig(settings);

    // Bounds: the floors' top faces, a cell of margin around them, and room above the highest
    // floor for the agent's clearance.
    float bmin[3] = {std::numeric_limits<float>::max(), std::numeric_limits<float>::max(),
                     std::numeric_limits<float>::max()};
    // lowest(), not min(): min() is the smallest positive float and would be wrong for floors at
    // negative coordinates.
    float bmax[3] = {std::numeric_limits<float>::lowest(), std::numeric_limits<float>::lowest(),
                     std::numeric_limits<float>::lowest()};
    // Obstacles do not widen the bounds; what sticks out beyond the floors is clipped when drawn.
    for (const NavBox& floor : source.floors) {
        for (float sx : {-1.0f, 1.0f})
            for (float sz : {-1.0f, 1.0f}) {
                const Vec3 c = boxCorner(floor, sx, 1.0f, sz);
                bmin[0] = std::min(bmin[0], c.x), bmax[0] = std::max(bmax[0], c.x);
                bmin[2] = std::min(bmin[2], c.z), bmax[2] = std::max(bmax[2], c.z);
            }
        bmin[1] = std::min(bmin[1], floor.centre.y - floor.halfExtents.y);
        bmax[1] = std::max(bmax[1], floor.centre.y + floor.halfExtents.y);
    }
    for (int axis : {0, 2}) bmin[axis] -= cfg.cs, bmax[axis] += cfg.cs;
    // A flat face rasterises to the span boundary above it, a whole cell above the face when
    // it lies on a boundary. Placing the first floor's top just below a boundary makes the
    // mesh lie on it (and on every floor at a whole number of cells from it).
    const float firstTop = source.floors[0].centre.y + source.floors[0].halfExtents.y;
    // The extra cell keeps the new bottom below the old one despite the 0.01 shift. With the first
    // top at 0, the bottom at -1 and cells of 0.25, this gives 5 and the bottom moves to -1.2475.
    // The top then sits at 4.99 cells, its span ends at 5, and the mesh lies at 0.0025.
    const float cellsBelow = std::ceil((firstTop - bmin[1]) / cfg.ch) + 1.0f;
    bmin[1] = firstTop - (cellsBelow - 0.01f) * cfg.ch;
    bmax[1] += settings.agentHeight + 2.0f * cfg.ch;

    // Computed in double before any cast to int, so a huge extent is refused with a message
    // instead of overflowing the grid size.
    const double cellsX = std::ceil(double(bmax[0] - bmin[0]) / cfg.cs);
    const double cellsZ = std::ceil(double(bmax[2] - bmin[2]) / cfg.cs);
    // The limit equals a grid of 4096 by 4096, or 1024 m a side at a cell size of 0.25. Written as
    // a negated comparison so that NaN is refused too.
    if (!(cellsX * cellsZ <= kMaxGridCells))
        return Status::failure("the floors span " + std::to_string(long(cellsX)) + " x " +
                               std::to_string(long(cellsZ)) +
                               " cells, too many: use a larger cell size");
    // Recast keeps span heights in narrow bit fields, and taller values would not fit in them.
    if (!(double(bmax[1] - bmin[1]) / cfg.ch < RC_SPAN_MAX_HEIGHT))
        return Status::failure(
            "the floors span too great a height for the cell height: use a larger one");
    rcVcopy(cfg.bmin, bmin);
    rcVcopy(cfg.bmax, bmax);
    rcCalcGridSize(cfg.bmin, cfg.bmax, cfg.cs, &cfg.width, &cfg.height);

    BuildContext ctx;
    RecastPtr<rcHeightfield> solid(rcAllocHeightfield());
    if (!solid || !rcCreateHeightfield(&ctx, *solid, cfg.width, cfg.height, cfg.bmin, cfg.bmax,
                                       cfg.cs, cfg.ch))
        return recastError("creating the heightfield", ctx);
    // Floors first: a span merged into a higher one takes the higher one's area only if it was
    // added earlier, so obstacles must come after the floors they stand on.
    for (const NavBox& floor : source.floors)
        if (!rasterizeFloor(ctx, *solid, floor, cfg.walkableClimb))
            return recastError("rasterising a floor", ctx);
    for (const NavBox& obstacle : source.obstacles)
        if (!rasterizeObstacle(ctx, *solid, obstacle))
            return recastError("rasterising an obstacle", ctx);

    // No low-hanging-obstacle pass: it would turn low obstacles into steps.
    rcFilterLedgeSpans(&ctx, cfg.walkableHeight, cfg.walkableClimb, *solid);
    // Takes the walkable mark from spans with too little open height above them, such as floor
    // beneath a low-hanging obstacle.
    rcFilterWalkableLowHeightSpans(&ctx, cfg.walkableHeight, *solid);

    RecastPtr<rcCompactHeightfield> compact(rcAllocCompactHeightfield());
    if (!compact ||
        !rcBuildCompactHeightfield(&ctx, cfg.walkableHeight, cfg.walkableClimb, *solid, *compact))
        return recastError("compacting the heightfield", ctx);
    // The later stages read the compact copy, so the larger field's memory can go before they
    // allocate.
    solid.reset();
    // Pulls the walkable area back from walls and edges by the agent's radius, so the mesh covers
    // where the agent's centre may be. It has to come before the distance field and regions, which
    // are built from what is left.
    if (cfg.walkableRadius > 0 && !rcErodeWalkableArea(&ctx, cfg.walkableRadius, *compact))
        return recastError("eroding the walkable area", ctx);
    // rcBuildRegions grows its regions from this field and needs it built first. The 0 passed
    // there is the border size; a single tile has no neighbours to overlap.
    if (!rcBuildDistanceField(&ctx, *compact)) return recastError("the distance field", ctx);
    if (!rcBuildRegions(&ctx, *compact, 0, cfg.minRegionArea, cfg.mergeRegionArea))
        return recastError("building regions", ctx);

    RecastPtr<rcContourSet> contours(rcAllocContourSet());
    if (!contours ||
        !rcBuildContours(&ctx, *compact, cfg.maxSimplificationError, cfg.maxEdgeLen, *contours))
        return recastError("tracing contours", ctx);
    // Made early because the same outcome can surface at three points: no contours, no polygons,
    // or an empty index in adopt().
    const std::string nothingWalkable =
        "the floors leave no walkable area for an agent of radius " +
        std::to_string(settings.agentRadius) + " m and height " +
        std::to_string(settings.agentHeight) + " m";
    if (contours->nconts == 0) return Status::failure(nothingWalkable);

    RecastPtr<rcPolyMesh> polyMesh(rcAllocPolyMesh());
    if (!polyMesh || !rcBuildPolyMesh(&ctx, *contours, cfg.maxVertsPerPoly, *polyMesh))
        return recastError("building polygons", ctx);
    if (polyMesh->npolys == 0) return Status::failure(nothingWalkable);
    // Vertex indices are 16 bits wide with 0xffff marking an unused slot, so dtCreateNavMeshData
    // would refuse this many; checking here gives a clearer message.
    if (polyMesh->nverts >= 0xffff)
        return Status::failure("the navigation mesh has too many vertices");
    RecastPtr<rcPolyMeshDetail> detail(rcAllocPolyMeshDetail());
    if (!detail || !rcBuildPolyMeshDetail(&ctx, *polyMesh, *compact, cfg.detailSampleDist,
                                          cfg.detailSampleMaxError, *detail))
        return recastError("building the detail mesh", ctx);
    // Recast leaves the flags for the caller to set. Without kWalkableFlag, indexPolygons would
    // skip every polygon and adopt() would fail.
    for (int i = 0; i < polyMesh->npolys; ++i)
        polyMesh->flags[i] = polyMesh->areas[i] == RC_WALKABLE_AREA ? impl::kWalkableFlag : 0;

    // Zeroed at the start, so fields not set below, such as off-mesh connections and tile
    // coordinates, mean none or 0.
    dtNavMeshCreateParams params{};
    params.verts = polyMesh->verts;
    params.vertCount = polyMesh->nverts;
    params.polys = polyMesh->polys;
    params.polyAreas = polyMesh->areas;
    params.polyFlags = polyMesh->flags;
    params.polyCount = polyMesh->npolys;
    params.nvp = polyMesh->nvp;
    params.detailMeshes = detail->meshes;
    params.detailVerts = detail->verts;
    params.detailVertsCount = detail->nverts;
    params.detailTris = detail->tris;
    params.detailTriCount = detail->ntris;
    // Detour wants these in world units, so they come from the settings and not from the cell
    // counts in cfg.
    params.walkableHeight = settings.agentHeight;
    params.walkableRadius = settings.agentRadius;
    params.walkableClimb = settings.maxClimb;
    rcVcopy(params.bmin, polyMesh->bmin);
    rcVcopy(params.bmax, polyMesh->bmax);
    params.cs = cfg.cs;
    params.ch = cfg.ch;
    // The bounding-volume tree lets box lookups such as findNearestPoly skip most of the tile's
    // polygons.
    params.buildBvTree = true;
    unsigned char* tileData = nullptr;
    int tileSize = 0;
    if (!dtCreateNavMeshData(&params, &tileData, &tileSize))
        return Status::failure("packing the navigation mesh failed");

    // Hands over ownership of tileData; it must not be touched or freed here afterwards.
    return adopt(tileData, tileSize, settings, nothingWalkable);
}

// Takes over `tileData` (freed on failure too) as the mesh.
Status NavMesh::adopt(unsigned char* tileData, int tileSize, const NavMeshSettings& settings,
                      const std::string& nothingWalkable) {
    // Everything is assembled in this local object, so an early return drops it and leaves data_
    // as it was.
    auto data = std::make_shared<NavMeshData>();
    data->mesh.reset(dtAllocNavMesh());
    if (!data->mesh) {
        dtFree(tileData);
        return Status::failure("out of memory for the navigation mesh");
    }
    // DT_TILE_FREE_DATA makes the mesh free the bytes when it is destroyed, but only once init has
    // succeeded. Hence the dtFree here on failure, and none in the later returns, where it would
    // free them twice.
    if (dtStatusFailed(data->mesh->init(tileData, tileSize, DT_TILE_FREE_DATA))) {
        dtFree(tileData);
        return Status::failure("loading the navigation mesh failed");
    }
    data->query.reset(dtAllocNavMeshQuery());
    if (!data->query || dtStatusFailed(data->query->init(data->mesh.get(), kQueryNodes)))
        return Status::failure("setting up navigation queries failed");
    data->settings = settings;
    indexPolygons(*data);
    if (data->polys.empty()) return Status::failure(nothingWalkable);
    // The switch to the new mesh. Another holder of the old shared data keeps it alive.
    data_ = std::move(data);
    return Status::success();
}

std::vector<uint8_t> NavMesh::packed() const {
    if (!data_) return {};
    // The cast picks the public const getTile; the non-const overload is private to dtNavMesh.
    // Slot 0 is the one tile there is, as the mesh was initialised from a single block.
    const dtMeshTile* tile = static_cast<const dtNavMesh&>(*data_->mesh).getTile(0);
    if (!tile || !tile->data || tile->dataSize <= 0) return {};
    return std::vector<uint8_t>(tile->data, tile->data + tile->dataSize);
}

namespace {

// Rounds up to a multiple of 4, as Detour pads its sections: 5 becomes 8, and 8 stays 8.
int align4(long long n) {
    return static_cast<int>((n + 3) & ~3LL);
}

// Whether the header's counts describe exactly `size` bytes, laid out as the mesh expects, so
// that nothing the mesh points into lies outside them.
bool fitsExactly(const dtMeshHeader& h, size_t size) {
    const int counts[] = {h.vertCount,       h.polyCount,      h.maxLinkCount, h.detailMeshCount,
                          h.detailVertCount, h.detailTriCount, h.bvNodeCount,  h.offMeshConCount};
    // Negative counts could cancel out others in the sum below. The cap of about 16 million
    // entries keeps each section's byte size within the int that align4 returns.
    for (int c : counts)
        if (c < 0 || c > (1 << 24)) return false;
    const long long total =
        align4(sizeof(dtMeshHeader)) + align4(sizeof(float) * 3LL * h.vertCount) +
        align4(sizeof(dtPoly) * static_cast<long long>(h.polyCount)) +
        align4(sizeof(dtLink) * static_cast<long long>(h.maxLinkCount)) +
        align4(sizeof(dtPolyDetail) * static_cast<long long>(h.detailMeshCount)) +
        align4(sizeof(float) * 3LL * h.detailVertCount) + align4(4LL * h.detailTriCount) +
        align4(sizeof(dtBVNode) * static_cast<long long>(h.bvNodeCount)) +
        align4(sizeof(dtOffMeshConnection) * static_cast<long long>(h.offMeshConCount));
    return total == static_cast<long long>(size);
}

}  // namespace

Status NavMesh::restore(const std::vector<uint8_t>& bytes, const NavMeshSettings& settings) {
    // The lower bound makes the header copy below stay inside the bytes; the upper one keeps the
    // size within the int that Detour takes.
    if (bytes.size() < sizeof(dtMeshHeader) || bytes.size() > (1u << 30))
        return Status::failure("not a navigation mesh");
    dtMeshHeader header;
    std::memcpy(&header, bytes.data(), sizeof header);
    // Data written with the other byte order fails here too, since its magic number reads
    // reversed.
    if (header.magic != DT_NAVMESH_MAGIC || header.version != DT_NAVMESH_VERSION)
        return Status::failure("a navigation mesh of another kind or version");
    if (!fitsExactly(header, bytes.size()))
        return Status::failure("a navigation mesh cut short or padded");
    // Has to come from dtAlloc, because adopt() and the mesh release it with dtFree. A private
    // copy is needed as Detour writes its polygon links into the block.
    auto* tileData =
        static_cast<unsigned char*>(dtAlloc(static_cast<int>(bytes.size()), DT_ALLOC_PERM));
    if (!tileData) return Status::failure("out of memory for the navigation mesh");
    std::memcpy(tileData, bytes.data(), bytes.size());
    // The packed bytes hold no query extents, so the caller's settings supply them for later
    // lookups.
    return adopt(tileData, static_cast<int>(bytes.size()), settings,
                 "the mesh has no walkable polygon");
}

std::optional<Vec3> NavMesh::nearestPoint(const Vec3& point) const {
    if (!data_ || !isFinite(point)) return std::nullopt;
    dtPolyRef ref = 0;
    float nearest[3];
    // Half sizes of the search box around the point. Finding no polygon in it can still count as
    // success in Detour, so the reference is tested against 0 as well.
    const DtPoint extents(data_->settings.queryHalfExtents);
    if (dtStatusFailed(data_->query->findNearestPoly(DtPoint(point), extents, &data_->filter, &ref,
                                                     nearest)) ||
        ref == 0)
        return std::nullopt;
    return impl::fromDetour(nearest);
}

bool NavMesh::findPath(const Vec3& from, const Vec3& to, std::vector<Vec3>& corners) const {
    // Cleared before any check, so a false return leaves no corners from an earlier call.
    corners.clear();
    if (!data_ || !isFinite(from) || !isFinite(to)) return false;
    // The method is const, yet the search writes to the query's node pool, so paths on one mesh
    // must not be searched from several threads at once.
    dtNavMeshQuery& query = *data_->query;
    const DtPoint extents(data_->settings.queryHalfExtents);
    dtPolyRef startRef = 0, endRef = 0;
    float start[3], end[3];
    query.findNearestPoly(DtPoint(from), extents, &data_->filter, &startRef, start);
    query.findNearestPoly(DtPoint(to), extents, &data_->filter, &endRef, end);
    if (!startRef || !endRef) return false;

    // First the corridor of polygons from start to end; findStraightPath then pulls a string
    // through it to get the corners.
    std::vector<dtPolyRef> polys(kMaxPathPolys);
    int polyCount = 0;
    const dtStatus status = query.findPath(startRef, endRef, start, end, &data_->filter,
                                           polys.data(), &polyCount, kMaxPathPolys);
    // A partial result stops short of `to`: unreachable, or too far for the search.
    if (dtStatusFailed(status) || (status & DT_PARTIAL_RESULT) || polyCount == 0 ||
        polys[std::size_t(polyCount - 1)] != endRef)
        return false;

    std::vector<float> points(kMaxCorners * 3);
    int pointCount = 0;
    if (dtStatusFailed(query.findStraightPath(start, end, polys.data(), polyCount, points.data(),
                                              nullptr, nullptr, &pointCount, kMaxCorners)) ||
        pointCount == 0)
        return false;
    corners.reserve(std::size_t(pointCount));
    for (int i = 0; i < pointCount; ++i) corners.push_back(impl::fromDetour(&points[i * 3]));
    return true;
}

std::optional<Vec3> NavMesh::randomPoint(const std::function<float()>& uniform01) const {
    if (!data_ || data_->polys.empty() || !uniform01) return std::nullopt;
    // Picks a polygon with a chance in proportion to its area. With totals 3 and 4, a draw of 0.5
    // gives 2 and the first polygon; 0.8 gives 3.2 and the second. upper_bound sends a pick of
    // exactly 3 to the second, so the ranges do not overlap.
    const float pick = clampUnit(uniform01()) * data_->cumulativeArea.back();
    const auto it =
        std::upper_bound(data_->cumulativeArea.begin(), data_->cumulativeArea.end(), pick);
    // Keeps the index in range should rounding put the pick at the total, where upper_bound
    // returns the end.
    const std::size_t index =
        std::min(std::size_t(it - data_->cumulativeArea.begin()), data_->polys.size() - 1);
    const dtPolyRef ref = data_->polys[index];

    const dtMeshTile* tile = nullptr;
    const dtPoly* poly = nullptr;
    // The variant without checks will do, as indexPolygons made the reference from this same mesh.
    data_->mesh->getTileAndPolyByRefUnsafe(ref, &tile, &poly);
    float verts[DT_VERTS_PER_POLYGON * 3];
    float scratch[DT_VERTS_PER_POLYGON];
    for (int j = 0; j < poly->vertCount; ++j)
        dtVcopy(&verts[j * 3], &tile->verts[poly->verts[j] * 3]);
    // Drawn in separate statements so that the order is fixed; as arguments of one call it would
    // be unspecified, and a seeded generator could give different points.
    const float s = clampUnit(uniform01());
    const float t = clampUnit(uniform01());
    float point[3];
    dtRandomPointInConvexPoly(verts, poly->vertCount, scratch, s, t, point);
    // The polygon is only a flat approximation; the detail mesh gives the height closer to the
    // floor. If that lookup fails, the polygon's own height stays.
    float height = point[1];
    if (dtStatusSucceed(data_->query->getPolyHeight(ref, point, &height))) point[1] = height;
    return impl::fromDetour(point);
}

// Adds up the segments between neighbouring corners: (0,0,0), (3,0,0), (3,0,4) gives 3 + 4 = 7. An
// empty list or a single corner gives 0.
float pathLength(const std::vector<Vec3>& corners) {
    float length = 0.0f;
    for (std::size_t i = 1; i < corners.size(); ++i) length += distance(corners[i - 1], corners[i]);
    return length;
}

}  // namespace engine
