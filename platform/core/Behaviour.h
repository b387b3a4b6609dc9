#pragma once
// The header a component's header includes first. It gives what a component
// declaration needs: Component and Behaviour, Ref<T>, Routine and its
// awaitables (wait, nextFrame, until, ...), the maths value types,
// std::string and std::vector, and declarations of GameObject, Transform
// and Reflector<T>. Component .cpp files include Core.h (or the precise
// headers they use) for the rest.
//
// What may be included here: only the cheap standard headers above and the
// engine headers that keep to them. No JSON (not even json_fwd), fmt, glm,
// <functional>, <memory>, <filesystem>, <cmath> or <algorithm>: some sixty
// headers include this one and every game source file pays for each line.
// Templates that need a complete GameObject stay in GameObject.h.

#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/core/Routine.h"
#include "platform/math/Math.h"

namespace vt {

class GameObject;
class Transform;
template <class T> class Reflector;

}  // namespace vt
