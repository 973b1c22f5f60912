/*
 * Vectors, colours, quaternions and matrices as plain values, with most operations returning a new
 * value. Angles are taken and returned in degrees and converted to radians inside. Rotating a
 * vector, inverting a quaternion and building a matrix all rely on unit-length quaternions, and
 * multiplication does not renormalise its result. Quaternion and matrix products both apply the
 * right-hand operand first. Mat4::TRS joins a position, rotation and scale into the matrix that
 * TransformPoint applies.
 */
#pragma once
// Small value types for positions, rotations and colours, shared by every layer.
#include <cmath>
#include <cstdint>
#include <type_traits>
#if defined(__SSE__)
#include <xmmintrin.h>
#endif

namespace eng {

constexpr float kPi = 3.14159265358979323846f;
constexpr float kDeg2Rad = kPi / 180.0f;
constexpr float kRad2Deg = 180.0f / kPi;

struct Vec2 {
    float x = 0, y = 0;
    constexpr Vec2() = default;
    constexpr Vec2(float x_, float y_) : x(x_), y(y_) {}
    constexpr Vec2 operator+(Vec2 o) const { return {x + o.x, y + o.y}; }
    constexpr Vec2 operator-(Vec2 o) const { return {x - o.x, y - o.y}; }
    constexpr Vec2 operator*(float s) const { return {x * s, y * s}; }
    constexpr Vec2 operator/(float s) const { return {x / s, y / s}; }
    constexpr Vec2 operator-() const { return {-x, -y}; }
    Vec2& operator+=(Vec2 o) {
        x += o.x;
        y += o.y;
        return *this;
    }
    Vec2& operator-=(Vec2 o) {
        x -= o.x;
        y -= o.y;
        return *this;
    }
    // Exact comparison of each member, without a tolerance, so values that differ only by rounding
    // are unequal.
    constexpr bool operator==(const Vec2&) const = default;
    float Length() const { return std::sqrt(x * x + y * y); }
    static float Distance(Vec2 a, Vec2 b) { return (a - b).Length(); }
    // t is not clamped: from 2 to 6, t = 0.5 gives 4 and t = 1.5 gives 8.
    static constexpr Vec2 Lerp(Vec2 a, Vec2 b, float t) { return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t}; }
};

struct Vec3 {
    float x = 0, y = 0, z = 0;
    constexpr Vec3() = default;
    constexpr Vec3(float x_, float y_, float z_) : x(x_), y(y_), z(z_) {}
    constexpr Vec3 operator+(Vec3 o) const { return {x + o.x, y + o.y, z + o.z}; }
    constexpr Vec3 operator-(Vec3 o) const { return {x - o.x, y - o.y, z - o.z}; }
    constexpr Vec3 operator*(float s) const { return {x * s, y * s, z * s}; }
    constexpr Vec3 operator/(float s) const { return {x / s, y / s, z / s}; }
    constexpr Vec3 operator-() const { return {-x, -y, -z}; }
    Vec3& operator+=(Vec3 o) {
        x += o.x;
        y += o.y;
        z += o.z;
        return *this;
    }
    Vec3& operator-=(Vec3 o) {
        x -= o.x;
        y -= o.y;
        z -= o.z;
        return *this;
    }
    Vec3& operator*=(float s) {
        x *= s;
        y *= s;
        z *= s;
        return *this;
    }
    constexpr bool operator==(const Vec3&) const = default;
    constexpr Vec3 Scaled(Vec3 o) const { return {x * o.x, y * o.y, z * o.z}; }
    float Length() const { return std::sqrt(x * x + y * y + z * z); }
    // A zero vector comes back as zero instead of dividing by its length.
    Vec3 Normalized() const {
        float l = Length();
        return l > 0 ? *this / l : Vec3{};
    }
    static constexpr float Dot(Vec3 a, Vec3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
    // The order of the operands sets the sign: x cross y is +z, y cross x is -z.
    static constexpr Vec3 Cross(Vec3 a, Vec3 b) {
        return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
    }
    static float Distance(Vec3 a, Vec3 b) { return (a - b).Length(); }
    static constexpr Vec3 Lerp(Vec3 a, Vec3 b, float t) {
        return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t};
    }
    static constexpr Vec3 Zero() { return {0, 0, 0}; }
    static constexpr Vec3 One() { return {1, 1, 1}; }
    static constexpr Vec3 Up() { return {0, 1, 0}; }
};

struct Color {
    float r = 1, g = 1, b = 1, a = 1;
    constexpr Color() = default;
    constexpr Color(float r_, float g_, float b_, float a_ = 1) : r(r_), g(g_), b(b_), a(a_) {}
    // Member by member, as the default would; views compare colours every frame, so off the
    // compiler's constant path the four are compared at once where the processor can.
    constexpr bool operator==(const Color& o) const {
#if defined(__SSE__)
        // Each equal pair sets one bit of the mask, so 0xF means all four match. The unaligned
        // load is needed because Color is only aligned as a float. Constant evaluation cannot run
        // the intrinsics and takes the plain comparison below.
        if (!std::is_constant_evaluated())
            return _mm_movemask_ps(_mm_cmpeq_ps(_mm_loadu_ps(&r), _mm_loadu_ps(&o.r))) == 0xF;
#endif
        return r == o.r && g == o.g && b == o.b && a == o.a;
    }
    static constexpr Color Lerp(Color x, Color y, float t) {
        return {x.r + (y.r - x.r) * t, x.g + (y.g - x.g) * t, x.b + (y.b - x.b) * t, x.a + (y.a - x.a) * t};
    }
    // 0xRRGGBB
    static constexpr Color FromHex(uint32_t rgb, float a = 1) {
        // 0xFF8000 gives r = 1, g = 128/255, about 0.502, and b = 0. Bits above the low 24 are
        // ignored; alpha comes only from the second argument.
        return {((rgb >> 16) & 0xff) / 255.0f, ((rgb >> 8) & 0xff) / 255.0f, (rgb & 0xff) / 255.0f, a};
    }
};

static_assert(sizeof(Color) == 4 * sizeof(float), "Color is read as four packed floats");

struct Quat {
    float x = 0, y = 0, z = 0, w = 1;
    constexpr Quat() = default;
    constexpr Quat(float x_, float y_, float z_, float w_) : x(x_), y(y_), z(z_), w(w_) {}
    constexpr bool operator==(const Quat&) const = default;
    static constexpr Quat Identity() { return {}; }
    // Euler angles in degrees, applied Z, then X, then Y (yaw last), as engines usually do.
    static Quat Euler(Vec3 deg) {
        // Quaternions hold half angles, hence the 0.5. A yaw of 90 uses the sine and cosine of 45
        // degrees and gives about (0, 0.707, 0, 0.707).
        Vec3 r = deg * (kDeg2Rad * 0.5f);
        float cx = std::cos(r.x), sx = std::sin(r.x);
        float cy = std::cos(r.y), sy = std::sin(r.y);
        float cz = std::cos(r.z), sz = std::sin(r.z);
        return {cy * sx * cz + sy * cx * sz, sy * cx * cz - cy * sx * sz, cy * cx * sz - sy * sx * cz,
                cy * cx * cz + sy * sx * sz};
    }
    static Quat AngleAxis(float deg, Vec3 axis) {
        Vec3 a = axis.Normalized();
        float h = deg * kDeg2Rad * 0.5f, s = std::sin(h);
        return {a.x * s, a.y * s, a.z * s, std::cos(h)};
    }
    // a * b rotates by b first and then by a, so swapping the operands generally changes the
    // result.
    constexpr Quat operator*(Quat q) const {
        return {w * q.x + x * q.w + y * q.z - z * q.y, w * q.y - x * q.z + y * q.w + z * q.x,
                w * q.z + x * q.y - y * q.x + z * q.w, w * q.w - x * q.x - y * q.y - z * q.z};
    }
    // Rotates with two cross products instead of building a matrix. For a yaw of 90 and v = (0, 0,
    // 1), t is about (1.414, 0, 0), t * w adds (1, 0, 0) and the last cross adds (0, 0, -1),
    // giving (1, 0, 0).
    constexpr Vec3 operator*(Vec3 v) const {
        Vec3 u{x, y, z};
        Vec3 t = Vec3::Cross(u, v) * 2.0f;
        return v + t * w + Vec3::Cross(u, t);
    }
    // The conjugate equals the inverse only at unit length.
    constexpr Quat Inverse() const { return {-x, -y, -z, w}; }
    static Quat Slerp(Quat a, Quat b, float t) {
        float d = a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
        // q and -q are the same rotation, so flipping b when the dot product is negative makes the
        // blend take the shorter arc.
        if (d < 0) {
            b = {-b.x, -b.y, -b.z, -b.w};
            d = -d;
        }
        // Nearly equal rotations make sin(th) close to zero, and the division below would lose
        // precision or fail at zero. A straight blend brought back to unit length is close enough
        // here, where th is under about 1.8 degrees.
        if (d > 0.9995f) {
            Quat r{a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t, a.w + (b.w - a.w) * t};
            float l = std::sqrt(r.x * r.x + r.y * r.y + r.z * r.z + r.w * r.w);
            return {r.x / l, r.y / l, r.z / l, r.w / l};
        }
        float th = std::acos(d), s = std::sin(th);
        float wa = std::sin((1 - t) * th) / s, wb = std::sin(t * th) / s;
        return {a.x * wa + b.x * wb, a.y * wa + b.y * wb, a.z * wa + b.z * wb, a.w * wa + b.w * wb};
    }
    // Euler angles in degrees, each in [0, 360), in the Z-X-Y order of Euler().
    Vec3 EulerDegrees() const {
        float sinx = 2.0f * (w * x - y * z);
        // Rounding can push the value slightly past 1 or -1, where asin would return NaN.
        sinx = sinx > 1 ? 1 : (sinx < -1 ? -1 : sinx);
        float ex = std::asin(sinx) * kRad2Deg;
        float ey = std::atan2(2.0f * (w * y + x * z), 1.0f - 2.0f * (x * x + y * y)) * kRad2Deg;
        float ez = std::atan2(2.0f * (w * z + x * y), 1.0f - 2.0f * (x * x + z * z)) * kRad2Deg;
        auto wrap = [](float d) { return d < 0 ? d + 360.0f : d; };
        // asin yields -90 to 90, so a pitch of -30 is returned as 330. A pitch beyond 90 comes
        // back as another set of angles for the same rotation: (100, 0, 0) becomes about (80, 180,
        // 180).
        return {wrap(ex), wrap(ey), wrap(ez)};
    }
    // Yaw about +y in degrees, [0, 360).
    float YawDegrees() const {
        // The same yaw formula as in EulerDegrees, without working out the other two angles.
        float siny = 2.0f * (w * y + z * x), cosy = 1.0f - 2.0f * (x * x + y * y);
        float d = std::atan2(siny, cosy) * kRad2Deg;
        return d < 0 ? d + 360.0f : d;
    }
};

// Column-major 4x4 matrix, as GL expects.
struct Mat4 {
    float m[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    static Mat4 Identity() { return {}; }
    // Columns are stored one after another, so the translation in column 3 sits in m[12] to m[14].
    float& at(int row, int col) { return m[col * 4 + row]; }
    float at(int row, int col) const { return m[col * 4 + row]; }
    Mat4 operator*(const Mat4& o) const {
        Mat4 r;
        for (int c = 0; c < 4; ++c)
            for (int rr = 0; rr < 4; ++rr) {
                float s = 0;
                for (int k = 0; k < 4; ++k) s += at(rr, k) * o.at(k, c);
                r.at(rr, c) = s;
            }
        return r;
    }
    Vec3 TransformPoint(Vec3 p) const {
        float x = at(0, 0) * p.x + at(0, 1) * p.y + at(0, 2) * p.z + at(0, 3);
        float y = at(1, 0) * p.x + at(1, 1) * p.y + at(1, 2) * p.z + at(1, 3);
        float z = at(2, 0) * p.x + at(2, 1) * p.y + at(2, 2) * p.z + at(2, 3);
        float w = at(3, 0) * p.x + at(3, 1) * p.y + at(3, 2) * p.z + at(3, 3);
        // Divides by w for projective matrices. w = 1, the usual case for TRS matrices, needs no
        // division, and w = 0 is returned undivided.
        return w != 0 && w != 1 ? Vec3{x / w, y / w, z / w} : Vec3{x, y, z};
    }
    // Scales first, then rotates, then translates; each rotation column is multiplied by its axis
    // scale. With t = (5, 0, 0), no rotation and scale 2, the point (1, 0, 0) lands on (7, 0, 0).
    static Mat4 TRS(Vec3 t, Quat q, Vec3 s) {
        Mat4 r;
        float xx = q.x * q.x, yy = q.y * q.y, zz = q.z * q.z;
        float xy = q.x * q.y, xz = q.x * q.z, yz = q.y * q.z, wx = q.w * q.x, wy = q.w * q.y, wz = q.w * q.z;
        r.at(0, 0) = (1 - 2 * (yy + zz)) * s.x;
        r.at(0, 1) = 2 * (xy - wz) * s.y;
        r.at(0, 2) = 2 * (xz + wy) * s.z;
        r.at(1, 0) = 2 * (xy + wz) * s.x;
        r.at(1, 1) = (1 - 2 * (xx + zz)) * s.y;
        r.at(1, 2) = 2 * (yz - wx) * s.z;
        r.at(2, 0) = 2 * (xz - wy) * s.x;
        r.at(2, 1) = 2 * (yz + wx) * s.y;
        r.at(2, 2) = (1 - 2 * (xx + yy)) * s.z;
        r.at(0, 3) = t.x;
        r.at(1, 3) = t.y;
        r.at(2, 3) = t.z;
        return r;
    }
};

// NaN fails both comparisons and is returned unchanged.
inline float Clamp01(float v) { return v < 0 ? 0 : (v > 1 ? 1 : v); }
// Not clamped; pass t through Clamp01 first where overshoot is unwanted.
inline float Lerp(float a, float b, float t) { return a + (b - a) * t; }

}  // namespace eng
