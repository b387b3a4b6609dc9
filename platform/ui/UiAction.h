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

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/FieldCodecFwd.h"
#include "platform/core/Object.h"

namespace vt {

class GameObject;

// The argument of an action: none, or one JSON value, kept as its JSON text
// so that this header (which button headers include) needs no JSON.
class UiArgument {
public:
    UiArgument() = default;
    UiArgument(std::nullptr_t) {}
    UiArgument(bool value);
    UiArgument(int value);
    UiArgument(double value);
    UiArgument(const char* text);
    UiArgument(const std::string& text);
    static UiArgument fromJsonText(std::string json);

    bool isNull() const { return json_.empty(); }
    const std::string& jsonText() const { return json_; }  // empty: none

private:
    std::string json_;
};

struct UiAction {
    Ref<GameObject> target;  // unset: the object the action sits on
    std::string component;   // registered type name; empty: every component with the operation
    std::string operation;
    UiArgument argument;     // null: none
};

// Runs the actions, then the plain operation names on `self`. Failures are
// logged with `what` and the object's path; one failing action does not
// stop the rest.
void runUiActions(const std::vector<UiAction>& actions, const std::vector<std::string>& operations, GameObject& self,
                  std::string_view what);

// The codec is in UiCodecs.h.
template <> struct FieldCodec<UiAction>;

}  // namespace vt
