#pragma once
// engine/math: the numbers under everything else.
//
// FEATURES
//   Vec2, Vec3, Vec4 with dot, cross, reflection, angles and interpolation
//   Quat with Euler degrees applied z, x, y; look, from-to and angle-axis rotations; slerp
//   Mat4, column-major, with TRS, inverse and the two camera projections
//   Color with hex parsing and interpolation
//   Ray: an origin and a direction
//   Clamp, Clamp01, Lerp, InverseLerp, Repeat, PingPong, DeltaAngle, Approximately
//
// DEPENDENCIES
//   the C++ standard library only
#include "engine/math/color.h"
#include "engine/math/matrix.h"
#include "engine/math/quaternion.h"
#include "engine/math/ray.h"
#include "engine/math/scalar.h"
#include "engine/math/vector.h"
