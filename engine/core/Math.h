/*
 * Small value types for positions, colours, rotations and affine transforms, with the constants
 * and interpolation helpers they share. They are plain copies without hidden state, and their
 * defaults are usable values: zero vectors, opaque white, no rotation and the identity matrix.
 * Angles cross the interface in degrees; the radian constants serve the trigonometry inside.
 * Simple arithmetic is inline here, while the longer quaternion and matrix work is in Math.cpp.
 */
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace rm {

inline constexpr float kPi = 3.14159265358979323846f;
inline constexpr float kDeg2Rad = kPi / 180.0f;
inline constexpr float kRad2Deg = 180.0f / kPi;

struct Vec2 {
    float x = 0, y = 0;
    constexpr Vec2() = default;
    constexpr Vec2(float x_, float y_) : x(x_), y(y_) {}
    constexpr Vec2 operator+(Vec2 o) const { return {x + o.x, y + o.y}; }
    constexpr Vec2 operator-(Vec2 o) const { return {x - o.x, y - o.y}; }
    constexpr Vec2 operator*(float s) const { return {x * s, y * s}; }
    // There is no check for zero, so the caller must rule it out, as Quat::AngleAxis does before
    // it normalises.
    constexpr Vec2 operator/(float s) const { return {x / s, y / s}; }
    // Compares exactly, without tolerance, so values reached by different arithmetic may differ.
    constexpr bool operator==(const Vec2&) const = default;
    float Length() const { return std::sqrt(x * x + y * y); }
};

struct Vec3 {
    float x = 0, y = 0, z = 0;
    constexpr Vec3() = default;
    // The default z lets two numbers make a point in the z = 0 plane.
    constexpr Vec3(float x_, float y_, float z_ = 0) : x(x_), y(y_), z(z_) {}
    constexpr Vec3 operator+(Vec3 o) const { return {x + o.x, y + o.y, z + o.z}; }
    constexpr Vec3 operator-(Vec3 o) const { return {x - o.x, y - o.y, z - o.z}; }
    constexpr Vec3 operator-() const { return {-x, -y, -z}; }
    constexpr Vec3 operator*(float s) const { return {x * s, y * s, z * s}; }
    constexpr Vec3 operator/(float s) const { return {x / s, y / s, z / s}; }
    Vec3& operator+=(Vec3 o) { return *this = *this + o; }
    Vec3& operator-=(Vec3 o) { return *this = *this - o; }
    constexpr bool operator==(const Vec3&) const = default;
    constexpr Vec2 xy() const { return {x, y}; }
    float Length() const { return std::sqrt(x * x + y * y + z * z); }
    static constexpr Vec3 Scale(Vec3 a, Vec3 b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }
    static float Distance(Vec3 a, Vec3 b) { return (a - b).Length(); }
    // `t` is not clamped: 0 gives a, 1 gives b, and values outside that range run past the ends.
    static constexpr Vec3 Lerp(Vec3 a, Vec3 b, float t) { return a + (b - a) * t; }
    static constexpr Vec3 Zero() { return {0, 0, 0}; }
    static constexpr Vec3 One() { return {1, 1, 1}; }
};

// RGBA, each channel 0..1 (values outside are allowed while animating).
struct Color {
    float r = 1, g = 1, b = 1, a = 1;
    constexpr Color() = default;
    constexpr Color(float r_, float g_, float b_, float a_ = 1) : r(r_), g(g_), b(b_), a(a_) {}
    constexpr bool operator==(const Color&) const = default;
    constexpr Color WithAlpha(float alpha) const { return {r, g, b, alpha}; }
    static constexpr Color Lerp(Color x, Color y, float t) {
        return {x.r + (y.r - x.r) * t, x.g + (y.g - x.g) * t, x.b + (y.b - x.b) * t,
                x.a + (y.a - x.a) * t};
    }
    static constexpr Color White() { return {1, 1, 1, 1}; }
    static constexpr Color Black() { return {0, 0, 0, 1}; }
    static constexpr Color Clear() { return {0, 0, 0, 0}; }
    // From 0xRRGGBB (opaque).
    static constexpr Color Hex(uint32_t rgb, float alpha = 1) {
        // 0xFF8000 gives r = 1, g = 128 / 255, about 0.502, and b = 0. Bits above the lowest 24
        // are ignored; alpha comes only from the parameter.
        return {((rgb >> 16) & 0xff) / 255.0f, ((rgb >> 8) & 0xff) / 255.0f, (rgb & 0xff) / 255.0f,
                alpha};
    }
};

struct Quat {
    float x = 0, y = 0, z = 0, w = 1;
    static Quat Identity() { return {}; }
    static Quat AngleAxis(float degrees, Vec3 axis);
    // Euler angles in degrees, applied in the order z, then x, then y (the commercial
    // engine's convention, so authored rotations mean the same here).
    static Quat Euler(Vec3 degrees);
    Vec3 ToEuler() const;  // degrees, each in [0, 360)
    // (a * b).Rotate(v) equals a.Rotate(b.Rotate(v)) for unit quaternions, so operand order
    // matters.
    Quat operator*(const Quat& o) const;
    Vec3 Rotate(Vec3 v) const;
    // The conjugate equals the inverse only at unit length; nothing is normalised here.
    Quat Inverse() const { return {-x, -y, -z, w}; }
};

// Column-major 4x4 affine matrix: m[col][row].
struct Mat4 {
    // Each inner brace is one column, so the translation sits in m[3][0] to m[3][2].
    float m[4][4] = {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}};
    static Mat4 Identity() { return {}; }
    static Mat4 TRS(Vec3 t, Quat r, Vec3 s);
    Mat4 operator*(const Mat4& o) const;
    Vec3 MultiplyPoint(Vec3 p) const;
    Vec3 MultiplyVector(Vec3 v) const;
    Mat4 InverseAffine() const;
};

inline float Clamp01(float v) {
    return std::clamp(v, 0.0f, 1.0f);
}
// Unclamped: Lerp(10, 20, 1.5) gives 25. Pass `t` through Clamp01 first where overshoot is
// unwanted.
inline float Lerp(float a, float b, float t) {
    return a + (b - a) * t;
}

}  // namespace rm
