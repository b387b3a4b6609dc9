#include "platform/core/FieldCodec.h"

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"

namespace vt {

namespace {
class LiveScene final : public ResolveContext {
public:
    GameObject* object(std::string_view path) const override { return detail::findLive(path, false); }
};
}  // namespace

const ResolveContext& liveScene() {
    static const LiveScene ctx;
    return ctx;
}

std::string detail::describe(const nlohmann::json& j) {
    std::string s = j.dump();
    if (s.size() > 60) s = s.substr(0, 57) + "...";
    return s;
}

void detail::wrongType(const char* expected, const nlohmann::json& j) {
    throw FieldError(std::string("expected ") + expected + ", got " + describe(j));
}

double detail::number(const nlohmann::json& j) {
    if (!j.is_number()) wrongType("a number", j);
    return j.get<double>();
}

nlohmann::json detail::refToJson(const Object* target) {
    if (!target) return nullptr;
    if (const auto* g = dynamic_cast<const GameObject*>(target)) return g->path();
    if (const auto* c = dynamic_cast<const Component*>(target)) return c->gameObject().path() + "#" + c->typeName();
    return nullptr;
}

GameObject& detail::resolveObject(const nlohmann::json& j, const ResolveContext& ctx, std::string* componentType) {
    if (!j.is_string()) wrongType("a reference path", j);
    const std::string text = j.get<std::string>();
    const size_t hash = text.find('#');
    const std::string path = text.substr(0, hash);
    if (componentType) *componentType = hash == std::string::npos ? std::string() : text.substr(hash + 1);
    GameObject* g = ctx.object(path);
    if (!g) throw FieldError("dangling reference: no object at '" + path + "'");
    return *g;
}

Component* detail::findComponent(GameObject& g, std::string_view typeName, bool (*accept)(Component*)) {
    for (const auto& c : g.components())
        if ((typeName.empty() || c->typeName() == typeName) && accept(c.get())) return c.get();
    return nullptr;
}

nlohmann::json FieldCodec<Ref<GameObject>>::toJson(const Ref<GameObject>& r) { return detail::refToJson(r.get()); }

void FieldCodec<Ref<GameObject>>::fromJson(const nlohmann::json& j, Ref<GameObject>& r, const ResolveContext& ctx) {
    if (j.is_null()) {
        r.reset();
        return;
    }
    std::string component;
    GameObject& g = detail::resolveObject(j, ctx, &component);
    if (!component.empty()) throw FieldError("an object reference cannot name a component: " + detail::describe(j));
    r = Ref<GameObject>(&g);
}

}  // namespace vt
