/*
 * Runs the actions listed on buttons and triggers as operations on components, and reads and
 * writes those actions as JSON. An argument is held as JSON text or as an object reference and
 * becomes an argument array when its action runs. Running an action settles the target object,
 * checks the argument, then picks the component or components to call. A missing target, object
 * argument or component is logged and ends that action, and the rest of the list goes on.
 */
#include "platform/ui/UiAction.h"

#include "platform/core/Core.h"
#include "platform/ui/UiCodecs.h"

namespace vt {

// dump() keeps the JSON type in the text: the number 3 is stored as 3 and the text "3" with its
// quotes, so parsing gives back the same type.
UiArgument::UiArgument(bool value) : json_(nlohmann::json(value).dump()) {}
UiArgument::UiArgument(int value) : json_(nlohmann::json(value).dump()) {}
UiArgument::UiArgument(double value) : json_(nlohmann::json(value).dump()) {}
UiArgument::UiArgument(const char* text) : json_(nlohmann::json(text).dump()) {}
UiArgument::UiArgument(const std::string& text) : json_(nlohmann::json(text).dump()) {}

// The text is stored unparsed, so the caller must pass valid JSON; jsonOf parses it when the
// action is run or written out.
UiArgument UiArgument::fromJsonText(std::string json) {
    UiArgument a;
    a.json_ = std::move(json);
    return a;
}

UiArgument UiArgument::object(Ref<GameObject> target) {
    UiArgument a;
    a.object_ = std::move(target);
    return a;
}

namespace {

// An object argument goes to the operation as its path, the form an object
// parameter reads.
nlohmann::json jsonOf(const UiArgument& a) {
    if (a.isObject()) return FieldCodec<Ref<GameObject>>::toJson(a.objectRef());
    // The null test comes first because parsing empty text throws.
    return a.isNull() ? nlohmann::json(nullptr) : nlohmann::json::parse(a.jsonText());
}

std::string describeTarget(const UiAction& a, const GameObject& self) {
    return a.target ? a.target->path() : self.path();
}

void callOn(Component& c, const std::string& operation, const nlohmann::json& args, const GameObject& self,
            std::string_view what) {
    // Caught around each single call, so the next component or action still gets its turn.
    try {
        callOperation(c, operation, args);
    } catch (const std::exception& e) {
        Log::error("{} of '{}': {}.{} on '{}' failed: {}", what, self.path(), c.typeName(), operation,
                   c.gameObject().path(), e.what());
    }
}

// Every live component of `target` with the operation, gathered first: an
// operation may add components to the object.
std::vector<Component*> componentsWith(GameObject& target, const std::string& operation) {
    std::vector<Component*> out;
    for (const auto& c : target.components())
        if (c->type().operation(operation)) out.push_back(c.get());
    return out;
}

void run(const UiAction& a, GameObject& self, std::string_view what) {
    // A set id whose get() gives null is a target that has gone. Testing the pointer alone would
    // mistake it for an unset target and run the operation on `self`.
    const bool named = a.target.id() != ObjectId{};
    GameObject* target = named ? a.target.get() : &self;
    if (!target) {
        Log::warn("{} of '{}': the target of {} is gone", what, self.path(), a.operation);
        return;
    }
    // isObject() goes by the id and stays true after the object has gone, so the reference itself
    // is tested too.
    if (a.argument.isObject() && !a.argument.objectRef()) {
        Log::warn("{} of '{}': the object argument of {} is gone", what, self.path(), a.operation);
        return;
    }
    // No argument gives [], not [null]; an argument of 3 gives [3].
    const nlohmann::json args =
        a.argument.isNull() ? nlohmann::json::array() : nlohmann::json::array({jsonOf(a.argument)});
    if (!a.component.empty()) {
        Component* c = target->getComponent(a.component);
        if (!c) {
            Log::error("{} of '{}': '{}' has no component {}", what, self.path(), describeTarget(a, self), a.component);
            return;
        }
        callOn(*c, a.operation, args, self, what);
        return;
    }
    const std::vector<Component*> found = componentsWith(*target, a.operation);
    if (found.empty())
        Log::warn("{} of '{}': nothing on '{}' has an operation '{}'", what, self.path(), target->path(), a.operation);
    for (Component* c : found) callOn(*c, a.operation, args, self, what);
}

}  // namespace

void runUiActions(const std::vector<UiAction>& actions, const std::vector<std::string>& operations, GameObject& self,
                  std::string_view what) {
    // Copies: an action may change the lists it came from.
    const std::vector<UiAction> list = actions;
    const std::vector<std::string> names = operations;
    for (const UiAction& a : list) run(a, self, what);
    // A plain name is an action with all else unset, so it runs on each component of `self` that
    // has the operation.
    for (const std::string& op : names) run(UiAction{{}, {}, op, nullptr}, self, what);
}

nlohmann::json FieldCodec<UiAction>::toJson(const UiAction& a) {
    nlohmann::json j = {{"operation", a.operation}};
    if (a.target.id() != ObjectId{}) j["target"] = FieldCodec<Ref<GameObject>>::toJson(a.target);
    if (!a.component.empty()) j["component"] = a.component;
    // The key records the kind of argument: an object is written as its path, which under
    // "argument" would read back as plain text.
    if (!a.argument.isNull()) j[a.argument.isObject() ? "objectArgument" : "argument"] = jsonOf(a.argument);
    return j;
}

// Fills a local action and moves it into `a` at the end, so a throw on the way leaves `a` as it
// was.
void FieldCodec<UiAction>::fromJson(const nlohmann::json& j, UiAction& a, const ResolveContext& ctx) {
    if (!j.is_object()) detail::wrongType("an action {\"target\", \"component\", \"operation\", \"argument\"}", j);
    // Unknown keys are errors, so a misspelt optional key is reported instead of being taken as
    // left out.
    for (const auto& [key, value] : j.items())
        if (key != "target" && key != "component" && key != "operation" && key != "argument" && key != "objectArgument")
            throw FieldError("an action has no key '" + key + "'");
    UiAction out;
    const auto op = j.find("operation");
    if (op == j.end() || !op->is_string() || op->get<std::string>().empty())
        throw FieldError("an action needs an \"operation\" name");
    out.operation = op->get<std::string>();
    if (const auto c = j.find("component"); c != j.end()) FieldCodec<std::string>::fromJson(*c, out.component, ctx);
    if (const auto t = j.find("target"); t != j.end()) FieldCodec<Ref<GameObject>>::fromJson(*t, out.target, ctx);
    // A JSON null counts as no argument, so it may stand beside an "objectArgument" without
    // setting off the check below.
    if (const auto arg = j.find("argument"); arg != j.end() && !arg->is_null())
        out.argument = UiArgument::fromJsonText(arg->dump());
    if (const auto obj = j.find("objectArgument"); obj != j.end()) {
        if (!out.argument.isNull()) throw FieldError("an action takes an \"argument\" or an \"objectArgument\", not both");
        Ref<GameObject> target;
        FieldCodec<Ref<GameObject>>::fromJson(*obj, target, ctx);
        out.argument = UiArgument::object(std::move(target));
    }
    a = std::move(out);
}

}  // namespace vt
