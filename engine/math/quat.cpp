/*
 * Implements rotations as unit quaternions, with degrees at the interface and radians inside. A
 * product applies its right-hand operand first, the order on which fromEuler and its inverse euler
 * both depend. lookRotation and slerp end by normalising, because the other formulas assume unit
 * length. rotateTowards combines angleBetween and slerp to take a limited step.
 */
#include "engine/math/quat.h"

#include <algorithm>
#include <cmath>

#include "engine/math/angles.h"

namespace engine {

// The quaternion holds half the angle: 90 degrees about +y gives about (0, 0.707, 0, 0.707).
Quat Quat::angleAxis(float degrees, Vec3 axis) {
    Vec3 n = axis.normalized();
    float half = degrees * kDegToRad * 0.5f;
    float s = std::sin(half);
    return {n.x * s, n.y * s, n.z * s, std::cos(half)};
}

Quat Quat::fromEuler(Vec3 d) {
    // z first, then x, then y: q = qy * qx * qz.
    return angleAxis(d.y, Vec3::up()) * angleAxis(d.x, Vec3::right()) *
           angleAxis(d.z, Vec3::forward());
}

Quat Quat::lookRotation(Vec3 forward, Vec3 up) {
    Vec3 f = forward.normalized();
    if (f.length() == 0.0f) return identity();
    Vec3 r = cross(up, f).normalized();
    // When up runs along f their cross product vanishes, so +z stands in for up; if f runs along z
    // as well, +x is already perpendicular to it.
    if (r.length() == 0.0f) r = cross(Vec3::forward(), f).normalized();
    if (r.length() == 0.0f) r = Vec3::right();
    Vec3 u = cross(f, r);
    // Rotation matrix with columns r, u, f, converted to a quaternion.
    float m00 = r.x, m01 = u.x, m02 = f.x;
    float m10 = r.y, m11 = u.y, m12 = f.y;
    float m20 = r.z, m21 = u.z, m22 = f.z;
    float trace = m00 + m11 + m22;
    Quat q;
    // Each branch starts from a component well away from zero, with s four times its size, and
    // divides by s for the rest. A half turn about y has trace -1 and m11 = 1, so s = 4 and y = 1.
    if (trace > 0) {
        float s = std::sqrt(trace + 1.0f) * 2.0f;
        q = {(m21 - m12) / s, (m02 - m20) / s, (m10 - m01) / s, 0.25f * s};
    } else if (m00 > m11 && m00 > m22) {
        float s = std::sqrt(1.0f + m00 - m11 - m22) * 2.0f;
        q = {0.25f * s, (m01 + m10) / s, (m02 + m20) / s, (m21 - m12) / s};
    } else if (m11 > m22) {
        float s = std::sqrt(1.0f + m11 - m00 - m22) * 2.0f;
        q = {(m01 + m10) / s, 0.25f * s, (m12 + m21) / s, (m02 - m20) / s};
    } else {
        float s = std::sqrt(1.0f + m22 - m00 - m11) * 2.0f;
        q = {(m02 + m20) / s, (m12 + m21) / s, 0.25f * s, (m10 - m01) / s};
    }
    return q.normalized();
}

float normalizeDegrees(float degrees) {
    float a = std::fmod(degrees, 360.0f);
    if (a < 0) a += 360.0f;
    // A tiny negative angle plus 360 can round to exactly 360, which must read as 0.
    if (a >= 360.0f) a -= 360.0f;
    return a;
}

Vec3 Quat::euler() const {
    // Inverse of q = qy * qx * qz. The forward axis is (cos x sin y, -sin x, cos x cos y); x comes
    // from atan2 of its parts, which stays exact near +-90 degrees where asin does not.
    const float fx = 2.0f * (x * z + w * y);
    const float fy = 2.0f * (y * z - w * x);
    const float fz = 1.0f - 2.0f * (x * x + y * y);
    const float cosX = std::sqrt(fx * fx + fz * fz);
    const float ex = std::atan2(-fy, cosX) * kRadToDeg;
    float ey, ez;
    if (cosX < 2e-4f) {
        // Looking straight up or down: y and z turn about the same axis; fold z into y.
        ey = std::atan2(-2.0f * (x * z - w * y), 1.0f - 2.0f * (y * y + z * z)) * kRadToDeg;
        ez = 0.0f;
    } else {
        ey = std::atan2(fx, fz) * kRadToDeg;
        ez = std::atan2(2.0f * (x * y + w * z), 1.0f - 2.0f * (x * x + z * z)) * kRadToDeg;
    }
    return {normalizeDegrees(ex), normalizeDegrees(ey), normalizeDegrees(ez)};
}

Quat Quat::normalized() const {
    float l = std::sqrt(x * x + y * y + z * z + w * w);
    if (l < 1e-8f) return identity();
    return {x / l, y / l, z / l, w / l};
}

Quat Quat::operator*(const Quat& o) const {
    return {w * o.x + x * o.w + y * o.z - z * o.y, w * o.y - x * o.z + y * o.w + z * o.x,
            w * o.z + x * o.y - y * o.x + z * o.w, w * o.w - x * o.x - y * o.y - z * o.z};
}

Vec3 Quat::operator*(Vec3 v) const {
    // Rotates without building a matrix; this shortened form holds only for a unit quaternion.
    Vec3 q{x, y, z};
    Vec3 t = cross(q, v) * 2.0f;
    return v + t * w + cross(q, t);
}

float dot(const Quat& a, const Quat& b) {
    return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
}

Quat slerp(Quat a, Quat b, float t) {
    float d = dot(a, b);
    // A quaternion and its negative are the same rotation; flipping b picks the shorter arc.
    if (d < 0) {
        b = {-b.x, -b.y, -b.z, -b.w};
        d = -d;
    }
    // Below about 3.6 degrees apart, sin(theta) nears zero and would spoil the division, so the
    // components are blended linearly. This also keeps a dot product rounded above 1 away from
    // acos.
    if (d > 0.9995f) {
        Quat r{a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t,
               a.w + (b.w - a.w) * t};
        return r.normalized();
    }
    float theta = std::acos(d);
    float s = std::sin(theta);
    float wa = std::sin((1 - t) * theta) / s, wb = std::sin(t * theta) / s;
    return Quat{a.x * wa + b.x * wb, a.y * wa + b.y * wb, a.z * wa + b.z * wb, a.w * wa + b.w * wb}
        .normalized();
}

float angleBetween(const Quat& a, const Quat& b) {
    // The dot product is the cosine of half the angle, hence the doubling; the cap at 1 keeps
    // rounding from making acos return NaN.
    float d = std::min(std::fabs(dot(a, b)), 1.0f);
    return 2.0f * std::acos(d) * kRadToDeg;
}

Quat rotateTowards(const Quat& from, const Quat& to, float maxDegrees) {
    const float angle = angleBetween(from, to);
    if (angle <= maxDegrees || angle == 0.0f) return to;
    // The negated test also catches NaN. With 90 degrees to go and a step of 30, slerp gets t =
    // 1/3.
    if (!(maxDegrees > 0.0f)) return from;
    return slerp(from, to, maxDegrees / angle);
}

Quat lookRotationOr(Vec3 forward, const Quat& keep, Vec3 up) {
    // The same length test as in lookRotation, which would answer identity here instead of keep.
    if (forward.normalized().length() == 0.0f) return keep;
    return Quat::lookRotation(forward, up);
}

}  // namespace engine
