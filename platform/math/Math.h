#pragma once

// The one header gameplay and engine code include for vector maths: the
// value types, free of glm and <cmath> so component headers stay cheap.
// Matrices (Trs.h) and glm conversions (Glm.h) are included where used.
#include "platform/math/Color.h"
#include "platform/math/Mathf.h"
#include "platform/math/Quaternion.h"
#include "platform/math/Ray.h"
#include "platform/math/Vector2.h"
#include "platform/math/Vector3.h"
#include "platform/math/Vector4.h"
