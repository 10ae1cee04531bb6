/*
 * Implements the rotation and matrix arithmetic behind Quat and Mat4. Angles come in as degrees,
 * are turned into quaternions by AngleAxis and Euler, and reach matrices through TRS, which
 * rotates the three axes. Products apply the right-hand operand first, for quaternions and
 * matrices alike. Rotate and ToEuler expect unit quaternions, which AngleAxis produces.
 */
#include "engine/core/Math.h"

namespace rm {

// The axis may have any length but zero, which gives the identity. 90 degrees about (0, 0, 2)
// gives about (0, 0, 0.707, 0.707).
Quat Quat::AngleAxis(float degrees, Vec3 axis) {
    float len = axis.Length();
    if (len <= 0) return {};
    axis = axis / len;
    float h = degrees * kDeg2Rad * 0.5f;
    float s = std::sin(h);
    return {axis.x * s, axis.y * s, axis.z * s, std::cos(h)};
}

Quat Quat::Euler(Vec3 d) {
    // Applied z first, then x, then y: q = qy * qx * qz.
    Quat qx = AngleAxis(d.x, {1, 0, 0});
    Quat qy = AngleAxis(d.y, {0, 1, 0});
    Quat qz = AngleAxis(d.z, {0, 0, 1});
    return qy * qx * qz;
}

// fmod keeps the sign of its input, so -90 stays -90 and becomes 270 by the added turn.
static float Wrap360(float deg) {
    float r = std::fmod(deg, 360.0f);
    if (r < 0) r += 360.0f;
    if (r >= 359.9995f) r = 0;  // keep 360 - epsilon from reading as 360
    return r;
}

Vec3 Quat::ToEuler() const {
    // Inverse of Euler() for the z-x-y order.
    float sinX = 2.0f * (w * x - y * z);
    // Rounding can push the value just past 1, where asin would return NaN.
    sinX = std::clamp(sinX, -1.0f, 1.0f);
    float ex, ey, ez;
    // Past roughly 89.74 degrees of x the y and z turns share nearly one axis, and the atan2
    // arguments of the other branch shrink towards zero.
    if (std::fabs(sinX) > 0.99999f) {
        // Gimbal lock: fold z into y.
        ex = std::copysign(90.0f, sinX);
        ey = std::atan2(2.0f * (x * z - w * y), 1.0f - 2.0f * (y * y + z * z)) * kRad2Deg;
        ey = -ey;
        ez = 0;
    } else {
        ex = std::asin(sinX) * kRad2Deg;
        ey = std::atan2(2.0f * (x * z + w * y), 1.0f - 2.0f * (x * x + y * y)) * kRad2Deg;
        ez = std::atan2(2.0f * (x * y + w * z), 1.0f - 2.0f * (x * x + z * z)) * kRad2Deg;
    }
    return {Wrap360(ex), Wrap360(ey), Wrap360(ez)};
}

Quat Quat::operator*(const Quat& o) const {
    return {w * o.x + x * o.w + y * o.z - z * o.y, w * o.y - x * o.z + y * o.w + z * o.x,
            w * o.z + x * o.y - y * o.x + z * o.w, w * o.w - x * o.x - y * o.y - z * o.z};
}

Vec3 Quat::Rotate(Vec3 v) const {
    // v' = q v q^-1, expanded.
    Vec3 u{x, y, z};
    auto cross = [](Vec3 a, Vec3 b) {
        return Vec3{a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
    };
    Vec3 t = cross(u, v) * 2.0f;
    return v + t * w + cross(u, t);
}

// Each column is a rotated, scaled axis, so a point is scaled, then rotated, then moved: x = 1
// with scale 2, no rotation and offset 5 lands on 7.
Mat4 Mat4::TRS(Vec3 t, Quat q, Vec3 s) {
    Mat4 r;
    Vec3 cx = q.Rotate({1, 0, 0}) * s.x;
    Vec3 cy = q.Rotate({0, 1, 0}) * s.y;
    Vec3 cz = q.Rotate({0, 0, 1}) * s.z;
    r.m[0][0] = cx.x, r.m[0][1] = cx.y, r.m[0][2] = cx.z, r.m[0][3] = 0;
    r.m[1][0] = cy.x, r.m[1][1] = cy.y, r.m[1][2] = cy.z, r.m[1][3] = 0;
    r.m[2][0] = cz.x, r.m[2][1] = cz.y, r.m[2][2] = cz.z, r.m[2][3] = 0;
    r.m[3][0] = t.x, r.m[3][1] = t.y, r.m[3][2] = t.z, r.m[3][3] = 1;
    return r;
}

Mat4 Mat4::operator*(const Mat4& o) const {
    Mat4 r;
    for (int c = 0; c < 4; ++c)
        for (int row = 0; row < 4; ++row) {
            float v = 0;
            for (int k = 0; k < 4; ++k)
                v += m[k][row] * o.m[c][k];
            r.m[c][row] = v;
        }
    return r;
}

// Assumes the bottom row is 0, 0, 0, 1, so there is no divide by w.
Vec3 Mat4::MultiplyPoint(Vec3 p) const {
    return {m[0][0] * p.x + m[1][0] * p.y + m[2][0] * p.z + m[3][0],
            m[0][1] * p.x + m[1][1] * p.y + m[2][1] * p.z + m[3][1],
            m[0][2] * p.x + m[1][2] * p.y + m[2][2] * p.z + m[3][2]};
}

// Leaves out column 3, so directions ignore the translation.
Vec3 Mat4::MultiplyVector(Vec3 v) const {
    return {m[0][0] * v.x + m[1][0] * v.y + m[2][0] * v.z,
            m[0][1] * v.x + m[1][1] * v.y + m[2][1] * v.z,
            m[0][2] * v.x + m[1][2] * v.y + m[2][2] * v.z};
}

Mat4 Mat4::InverseAffine() const {
    // Invert the 3x3 part by cofactors, then the translation.
    const float a = m[0][0], b = m[1][0], c = m[2][0];
    const float d = m[0][1], e = m[1][1], f = m[2][1];
    const float g = m[0][2], h = m[1][2], i = m[2][2];
    float A = e * i - f * h, B = -(d * i - f * g), C = d * h - e * g;
    float det = a * A + b * B + c * C;
    Mat4 r;
    // Tiny scales count too: 0.00005 on all axes gives a determinant near 1.25e-13.
    if (std::fabs(det) < 1e-12f) return r;  // degenerate (zero scale): identity
    float inv = 1.0f / det;
    float n00 = A * inv, n01 = -(b * i - c * h) * inv, n02 = (b * f - c * e) * inv;
    float n10 = B * inv, n11 = (a * i - c * g) * inv, n12 = -(a * f - c * d) * inv;
    float n20 = C * inv, n21 = -(a * h - b * g) * inv, n22 = (a * e - b * d) * inv;
    // r rows/cols: r.m[col][row]
    r.m[0][0] = n00, r.m[1][0] = n01, r.m[2][0] = n02;
    r.m[0][1] = n10, r.m[1][1] = n11, r.m[2][1] = n12;
    r.m[0][2] = n20, r.m[1][2] = n21, r.m[2][2] = n22;
    Vec3 t{m[3][0], m[3][1], m[3][2]};
    // The offset must be undone in the inverted axes: scale 2 with offset 6 gives 0.5 and -3,
    // which takes 10 back to 2.
    r.m[3][0] = -(n00 * t.x + n01 * t.y + n02 * t.z);
    r.m[3][1] = -(n10 * t.x + n11 * t.y + n12 * t.z);
    r.m[3][2] = -(n20 * t.x + n21 * t.y + n22 * t.z);
    return r;
}

}  // namespace rm
