#pragma once
// UiAction: one entry of a button's or pointer trigger's list: a named
// operation run through the registry on a target object. In scene files:
//
//   {"target": "Canvas/Menu", "component": "ButtonCanvasEvents",
//    "operation": "LoadPlay", "argument": 3}
//
// `target` (a path from the scene root) may be left out for the object the
// list sits on; `component` may be left out to run the operation on every
// component of the target that has it; `argument` may be left out for an
// operation without one (an object argument is written as its path).

#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/core/FieldCodec.h"
#include "platform/core/Object.h"

namespace vt {

class GameObject;

struct UiAction {
    Ref<GameObject> target;  // unset: the object the action sits on
    std::string component;   // registered type name; empty: every component with the operation
    std::string operation;
    nlohmann::json argument;  // null: none
};

// Runs the actions, then the plain operation names on `self`. Failures are
// logged with `what` and the object's path; one failing action does not
// stop the rest.
void runUiActions(const std::vector<UiAction>& actions, const std::vector<std::string>& operations, GameObject& self,
                  std::string_view what);

template <> struct FieldCodec<UiAction> {
    static const char* typeName() { return "uiAction"; }
    static nlohmann::json toJson(const UiAction& a);
    static void fromJson(const nlohmann::json& j, UiAction& a, const ResolveContext& ctx);
};

}  // namespace vt
