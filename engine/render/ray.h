#pragma once
// Camera rays are plain engine rays.
#include "engine/math/ray.h"
