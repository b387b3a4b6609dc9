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
// An object argument may instead be a reference, resolved when the scene
// loads like `target` (so inside a prefab it is relative to the prefab's
// root, "." being the root itself):
//
//   {"target": ".", "component": "RefillEnergyPopUp", "operation": "RefillWithCash",
//    "objectArgument": "Panel/BuyContent/CashButton"}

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
    // An object, held by reference (the "objectArgument" of scene files).
    static UiArgument object(Ref<GameObject> target);

    bool isNull() const { return json_.empty() && !isObject(); }
    const std::string& jsonText() const { return json_; }  // empty: none, or an object
    bool isObject() const { return object_.id() != ObjectId{}; }
    const Ref<GameObject>& objectRef() const { return object_; }  // null once the object is gone

private:
    std::string json_;
    Ref<GameObject> object_;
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
