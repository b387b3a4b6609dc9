/*
 * Turns scene and prefab JSON into trees of ObjectDesc. A text first goes through SceneStream,
 * which fills the descriptions straight from the characters; if that gives up, the text is parsed
 * into a JSON document and parseObject walks it, which also produces the error messages. Both
 * readers share the helpers that apply overrides, move references and name places, and both fetch
 * nested prefabs by name through loadPrefabDesc, which can lead back into either reader. Parsed
 * prefabs sit in one cache behind a mutex, and a per-thread set of names being loaded stops
 * cycles. An instance starts as a copy of the cached description, and what the file writes on it
 * is laid over that copy in a fixed order.
 */
#include "platform/core/SceneData.h"

#include <array>
#include <atomic>
#include <cstring>
#include <future>
#include <map>
#include <mutex>
#include <optional>
#include <set>

#include "platform/core/Assets.h"
#include "platform/core/EngineImpl.h"
#include "platform/core/JsonRead.h"
#include "platform/core/Prefab.h"
#include "platform/core/Registry.h"

namespace vt {

// Walks the whole subtree on each call, the object itself included, so a leaf gives 1. The readers
// below keep their running totals in parsedCount instead of calling this.
size_t ObjectDesc::count() const {
    size_t n = 1;
    for (const auto& c : children) n += c.count();
    return n;
}

namespace {

using nlohmann::json;

// Says which file is being read and how its paths work. `file` is the label that starts each place
// in a message. With `prefabFile` set, the file's root has the empty path and field values are
// stored as relative.
struct ParseContext {
    std::string file;
    bool prefabFile = false;  // references are relative to the file's root object
};

// An empty side adds no slash: "" and "Gun" give "Gun", "Ship" and "Gun" give "Ship/Gun". The
// empty path of a scene's top level or a prefab's root can therefore be passed as the parent
// without a special case.
std::string joinPath(const std::string& a, const std::string& b) {
    if (a.empty()) return b;
    if (b.empty()) return a;
    std::string out;
    out.reserve(a.size() + 1 + b.size());
    out.append(a).append(1, '/').append(b);
    return out;
}

// Built once per object of every load: one allocation, no temporaries.
std::string place(const ParseContext& ctx, const std::string& path) {
    static constexpr std::string_view kOpen = ": object '", kRoot = "<root>";
    const std::string_view shown = path.empty() ? kRoot : std::string_view(path);
    std::string out;
    // The extra 1 is the closing quote. Path "Ship/Gun" in "scenes/a.json" gives: scenes/a.json:
    // object 'Ship/Gun'.
    out.reserve(ctx.file.size() + kOpen.size() + shown.size() + 1);
    out.append(ctx.file).append(kOpen).append(shown).append(1, '\'');
    return out;
}

[[noreturn]] void fail(const std::string& where, const std::string& what) { throw SceneError(where + ": " + what); }

// Turns the codec's FieldError, which knows neither file nor object, into a SceneError that names
// the place and the key.
Vector3 readVector(const json& j, const std::string& where, const char* key) {
    Vector3 v;
    try {
        FieldCodec<Vector3>::fromJson(j, v, liveScene());
    } catch (const FieldError& e) {
        fail(where, std::string("field '") + key + "': " + e.what());
    }
    return v;
}

template <class T> T readValue(const json& j, const std::string& where, const char* key) {
    T v{};
    try {
        FieldCodec<T>::fromJson(j, v, liveScene());
    } catch (const FieldError& e) {
        fail(where, std::string("field '") + key + "': " + e.what());
    }
    return v;
}

// Which field values hold reference paths, by their codec's type name.
bool isReferenceType(const std::string& t) {
    return t == "object" || t == "component" || t == "list of object" || t == "list of component";
}

// Button and pointer actions name their target object (and an object argument) inside each entry.
bool holdsActionTargets(const std::string& t) { return t == "uiAction" || t == "list of uiAction"; }

// Puts `prefix` before the path part and leaves the "#Type" part alone. With prefix "Ship",
// "Gun#Light" becomes "Ship/Gun#Light", "." becomes "Ship" and "#Light" becomes "Ship#Light". When
// prefix and path are both empty the path is written as ".", so the root still has a spelling.
std::string prefixRef(const std::string& prefix, const std::string& ref) {
    const size_t hash = ref.find('#');
    std::string path = ref.substr(0, hash);
    const std::string type = hash == std::string::npos ? "" : ref.substr(hash);
    if (path == ".") path.clear();
    std::string full = joinPath(prefix, path);
    if (full.empty()) full = ".";
    return full + type;
}

// Moves the root-relative references of an embedded prefab under `prefix`:
// relative to the enclosing prefab's root, or from the scene root.
void rebaseReferences(ObjectDesc& d, const std::string& prefix, bool intoScene) {
    for (auto& c : d.components)
        for (auto& f : c.fields) {
            // A field that is not relative already counts from the scene root, so a second prefix
            // would point it at the wrong object.
            if (!f.relative) continue;
            const FieldInfo* info = c.type->field(f.name);
            if (info && isReferenceType(info->typeName)) {
                if (f.value.is_string()) f.value = prefixRef(prefix, f.value.get<std::string>());
                else if (f.value.is_array())
                    for (auto& item : f.value)
                        if (item.is_string()) item = prefixRef(prefix, item.get<std::string>());
            } else if (info && holdsActionTargets(info->typeName)) {
                // Takes one action entry. Anything that is not an object, and any target that is
                // not a string, is left as it was read.
                auto rebaseTarget = [&](json& action) {
                    if (!action.is_object()) return;
                    for (const char* key : {"target", "objectArgument"})
                        if (action.contains(key) && action[key].is_string())
                            action[key] = prefixRef(prefix, action[key].get<std::string>());
                };
                if (f.value.is_array())
                    for (auto& item : f.value) rebaseTarget(item);
                else rebaseTarget(f.value);
            }
            // Inside a prefab file the value stays relative, so the next enclosing instance moves
            // it again; in a scene this was the last move. A reference "Barrel" in a prefab placed
            // at "Turret" becomes "Turret/Barrel", and when that enclosing prefab is placed at
            // "Fleet/Ship" in a scene it becomes "Fleet/Ship/Turret/Barrel" and is no longer
            // relative.
            f.relative = !intoScene;
        }
    for (auto& child : d.children) rebaseReferences(child, prefix, intoScene);
}

// `origin` is empty when the component is written on the object itself, else
// the place of the override that reaches into it.
void applyComponent(ObjectDesc& d, json& j, const ParseContext& ctx, const std::string& where,
                    const std::string& origin = {}) {
    // Works on a mutable document because field values are moved out of it further down;
    // afterwards `j` still has its keys, but the field values are spent.
    if (!j.is_object()) fail(where, "a component must be an object, got " + detail::describe(j));
    // One pass over the keys; the first unknown one (in key order) is the one reported.
    json* typeValue = nullptr;
    json* enabled = nullptr;
    json* fields = nullptr;
    for (auto& [key, value] : j.get_ref<json::object_t&>()) {
        if (key == "type") typeValue = &value;
        else if (key == "enabled") enabled = &value;
        else if (key == "fields") fields = &value;
        else fail(where, "unknown component key '" + key + "'");
    }
    if (!typeValue || !typeValue->is_string()) fail(where, "a component needs a \"type\"");
    const std::string& typeName = typeValue->get_ref<const std::string&>();
    const TypeInfo* type = Registry::find(typeName);
    // A type without a factory cannot be used in a file, with Transform as the one exception.
    // SceneStream::component applies the same test, and the two must stay in step.
    if (!type || (!type->factory && typeName != "Transform")) fail(where, "unknown component type '" + typeName + "'");
    const std::string compWhere = where + ", component '" + typeName + "'";

    // A component of a type the prefab already has overrides that one's fields.
    ComponentDesc* target = nullptr;
    for (auto& c : d.components)
        if (c.type == type) target = &c;
    if (!target) {
        d.components.push_back({type, true, {}});
        // Taken after the push, which may have moved the vector's elements. Nothing is added to
        // d.components from here on, so the pointer holds until the end.
        target = &d.components.back();
    }
    // Without an "enabled" key the component keeps its state: true when it was just added,
    // otherwise what the prefab gave it.
    if (enabled) target->enabled = readValue<bool>(*enabled, compWhere, "enabled");
    if (!fields) return;
    if (!fields->is_object()) fail(compWhere, "\"fields\" must be an object");
    auto& members = fields->get_ref<json::object_t&>();
    target->fields.reserve(target->fields.size() + members.size());
    for (auto& [name, value] : members) {
        if (!type->field(name)) fail(compWhere + ", field '" + name + "'", "unknown field");
        FieldDesc* existing = nullptr;
        for (auto& f : target->fields)
            if (f.name == name) existing = &f;
        // The whole entry is replaced, not just its value. The new value was written in this file,
        // so its relative flag and origin must be this file's too; the flag left by the prefab
        // could be the wrong one. Replacing in place also keeps the field's position in the list.
        if (existing) *existing = FieldDesc{name, std::move(value), ctx.prefabFile, origin};
        else target->fields.push_back({name, std::move(value), ctx.prefabFile, origin});
    }
}

ObjectDesc parseObject(json& j, const ParseContext& ctx, const std::string& parentPath, bool fileRoot);

// The object-level keys that a scene may set on an object or a prefab instance.
struct ObjectKeys {
    // Each pointer refers into the JSON being read, so the document must outlive this struct. Null
    // means the key was not written, which applyObjectKeys treats as "leave the value alone".
    const json* name = nullptr;
    const json* tag = nullptr;
    const json* layer = nullptr;
    const json* active = nullptr;
    const json* position = nullptr;
    const json* rotation = nullptr;
    const json* scale = nullptr;
    const json* dontDestroyOnLoad = nullptr;

    // Notes `value` when `key` is one of them (overrides cannot set dontDestroyOnLoad).
    bool take(const std::string& key, const json& value, bool withDontDestroy) {
        const json** slot = nullptr;
        if (key == "name") slot = &name;
        else if (key == "tag") slot = &tag;
        else if (key == "layer") slot = &layer;
        else if (key == "active") slot = &active;
        else if (key == "position") slot = &position;
        else if (key == "rotation") slot = &rotation;
        else if (key == "scale") slot = &scale;
        else if (withDontDestroy && key == "dontDestroyOnLoad") slot = &dontDestroyOnLoad;
        // False tells the caller that the key is not one of these: parseObject then tries its own
        // keys, while applyOverrides reports an error.
        if (!slot) return false;
        *slot = &value;
        return true;
    }
};

// Only keys that were written change `d`. On a prefab instance the others keep the prefab's
// values, so the prefab must be copied in before this runs.
void applyObjectKeys(ObjectDesc& d, const ObjectKeys& k, const std::string& where) {
    if (k.name) d.name = readValue<std::string>(*k.name, where, "name");
    if (k.tag) d.tag = readValue<std::string>(*k.tag, where, "tag");
    if (k.layer) {
        d.layer = readValue<int>(*k.layer, where, "layer");
        if (d.layer < 0 || d.layer > 31) fail(where, "field 'layer': must be 0 to 31");
    }
    if (k.active) d.active = readValue<bool>(*k.active, where, "active");
    if (k.position) d.position = readVector(*k.position, where, "position");
    if (k.rotation) d.rotation = readVector(*k.rotation, where, "rotation");
    if (k.scale) d.scale = readVector(*k.scale, where, "scale");
    if (k.dontDestroyOnLoad) d.dontDestroyOnLoad = readValue<bool>(*k.dontDestroyOnLoad, where, "dontDestroyOnLoad");
}

// Follows the path one name at a time and returns null as soon as a name is missing. An empty path
// returns `d` itself. Among siblings with the same name the first one is taken, and there is no
// going back: if the first "A" has no child "B", "A/B" is not found even when a second "A" has
// one.
ObjectDesc* findDescendant(ObjectDesc& d, std::string_view path) {
    ObjectDesc* cur = &d;
    while (cur && !path.empty()) {
        const size_t s = path.find('/');
        const std::string_view part = path.substr(0, s);
        ObjectDesc* next = nullptr;
        for (auto& c : cur->children)
            if (c.name == part) {
                next = &c;
                break;
            }
        cur = next;
        // For "A/B" the first round looks up "A" and leaves "B"; the second finds no slash, so the
        // path becomes empty and the loop ends.
        path = s == std::string_view::npos ? std::string_view() : path.substr(s + 1);
    }
    return cur;
}

// Applies overrides in key order, each looked up in the tree as the earlier ones left it, so an
// override that changes a name affects the lookup of later keys.
void applyOverrides(ObjectDesc& d, json& overrides, const ParseContext& ctx, const std::string& where) {
    if (!overrides.is_object()) fail(where, "\"overrides\" must be an object of \"path\" or \"path#Type\" keys");
    for (auto& [key, value] : overrides.get_ref<json::object_t&>()) {
        const size_t hash = key.find('#');
        const std::string sub = key.substr(0, hash);
        // Both "." and an empty path mean the object that carries the overrides, so "#Light"
        // reaches a component on that object itself.
        ObjectDesc* target = findDescendant(d, sub == "." ? "" : sub);
        const std::string overWhere = where + ", override '" + key + "'";
        if (!target) fail(overWhere, "no object '" + sub + "' inside this one");
        if (hash == std::string::npos) {
            if (!value.is_object()) fail(overWhere, "must be an object");
            ObjectKeys over;
            for (const auto& [k, v] : value.items())
                if (!over.take(k, v, false)) fail(overWhere, "unknown key '" + k + "'");
            applyObjectKeys(*target, over, overWhere);
        } else {
            // Rebuilds the entry in the form applyComponent reads: "Gun#Light" with {...} becomes
            // type "Light" with fields {...} on the object "Gun". A component type the target
            // lacks is therefore added, not refused. The value is moved, so the overrides are
            // spent afterwards.
            json component{{"type", key.substr(hash + 1)}, {"fields", std::move(value)}};
            applyComponent(*target, component, ctx, overWhere, overWhere);
        }
    }
}

ObjectDesc parseObject(json& j, const ParseContext& ctx, const std::string& parentPath, bool fileRoot) {
    if (!j.is_object())
        fail(place(ctx, joinPath(parentPath, "GameObject")), "an object must be a JSON object, got " + detail::describe(j));
    // One pass over the keys; the first unknown one (in key order) is the one reported.
    ObjectKeys keys;
    json* prefabValue = nullptr;
    json* components = nullptr;
    json* children = nullptr;
    json* overrides = nullptr;
    // Only noted during the pass, because the message needs the object's name, which may come
    // later in the key order.
    const std::string* unknown = nullptr;
    for (auto& [key, value] : j.get_ref<json::object_t&>()) {
        if (keys.take(key, value, true)) continue;
        if (key == "prefab") prefabValue = &value;
        else if (key == "components") components = &value;
        else if (key == "children") children = &value;
        else if (key == "overrides") overrides = &value;
        else if (!unknown) unknown = &key;
    }
    static const std::string kDefaultName = "GameObject";
    // A provisional place from the name as written, used for errors until the prefab is loaded. A
    // name that is not a string falls back to the default here, and applyObjectKeys then rejects
    // it.
    std::string where = place(ctx, joinPath(parentPath, keys.name && keys.name->is_string()
                                                            ? keys.name->get_ref<const std::string&>()
                                                            : kDefaultName));
    if (unknown) fail(where, "unknown key '" + *unknown + "'");

    ObjectDesc d;
    bool instance = false;
    if (prefabValue) {
        const std::string prefab = readValue<std::string>(*prefabValue, where, "prefab");
        try {
            // A full copy, because the cached description is const and shared by all instances of
            // the prefab.
            d = *detail::loadPrefabDesc(prefab);
        } catch (const SceneError& e) {
            // Adds the place of the instance to the prefab's own error, so with nested prefabs the
            // message shows the chain from the outer file inwards.
            fail(where, std::string("prefab '") + prefab + "': " + e.what());
        }
        instance = true;
    }
    applyObjectKeys(d, keys, where);
    // Uses d.name, not the key, since an instance without a "name" takes the prefab's. The root of
    // a prefab file has an empty path, which makes the paths below it relative to the root.
    const std::string path = (ctx.prefabFile && fileRoot) ? std::string() : joinPath(parentPath, d.name);
    where = place(ctx, ctx.prefabFile && fileRoot ? d.name : path);
    d.where = where;
    // Must come after the keys, because the path contains the final name, and before the
    // components. Fields written in this file already count from this file's root, and in a prefab
    // file they carry the relative flag, so they would be prefixed by mistake if they were added
    // first.
    if (instance) rebaseReferences(d, path, !ctx.prefabFile);

    if (components) {
        if (!components->is_array()) fail(where, "\"components\" must be a list");
        d.components.reserve(d.components.size() + components->size());
        for (auto& c : *components) applyComponent(d, c, ctx, where);
    }
    // Runs after the components, so an override wins over a component entry for the same field,
    // and before the children, so it can reach only objects that came with the prefab, not those
    // listed under "children" here.
    if (overrides) applyOverrides(d, *overrides, ctx, where);
    if (children) {
        if (!children->is_array()) fail(where, "\"children\" must be a list");
        d.children.reserve(d.children.size() + children->size());
        for (auto& c : *children) {
            d.children.push_back(parseObject(c, ctx, path, false));
            // For an instance, d.parsedCount already holds the prefab's objects. Checking after
            // each child stops a tree that is too large before its remaining children are
            // expanded.
            d.parsedCount += d.children.back().parsedCount;
            if (d.parsedCount > kMaxSceneObjects)
                fail(where, "expands to more than " + std::to_string(kMaxSceneObjects) + " objects");
        }
    }
    return d;
}

// ---- the streaming reader -----------------------------------------------------

// Reads scene and prefab text straight into descriptions, with no document
// in between: only field values become JSON values. It takes only what the
// document path above accepts, and gives the same description; on anything
// else (any error, a repeated key, a limit reached, a prefab instance whose
// place is not known yet) it gives up, and the document path reads the text
// again, so every error, message and limit stays exactly that path's.
struct GiveUp {};

// Scene lists this long are read by two threads.
constexpr size_t kSplitBytes = 64 * 1024;

using namespace std::string_view_literals;

// Reads one text once, from front to back. It keeps views and references into the text and the
// context, so both must outlive it. When scene() or prefab() returns false, `out` may be partly
// filled and has to be overwritten.
class SceneStream {
public:
    SceneStream(std::string_view text, const ParseContext& ctx, bool twoThreads = false)
        : in_(text.data(), text.data() + text.size()), ctx_(ctx), twoThreads_(twoThreads) {}

    // The three exception types all mean the same here: false, with the message dropped. Other
    // exceptions pass through to the caller.
    bool scene(SceneDesc& out) {
        try {
            readScene(out);
            return true;
        } catch (const GiveUp&) {
        } catch (const SceneError&) {
        } catch (const FieldError&) {
        }
        return false;
    }

    bool prefab(ObjectDesc& out) {
        try {
            // A non-null pointer to an empty string means "the parent's path is known and empty",
            // which object() tells apart from null, "not known yet".
            static const std::string kTop;
            object(out, &kTop, true, 1);
            end();
            return true;
        } catch (const GiveUp&) {
        } catch (const SceneError&) {
        } catch (const FieldError&) {
        }
        return false;
    }

private:
    // A component read but not yet applied. The "prefab" key may come after "components", and
    // merging needs the prefab's components in place first. `enabled` is optional so that merge
    // can tell an unwritten value from a written true.
    struct PendingComponent {
        const TypeInfo* type = nullptr;
        std::optional<bool> enabled;
        std::vector<FieldDesc> fields;
    };

    static void need(bool ok) {
        if (!ok) throw GiveUp{};
    }

    void end() {
        in_.skipSpace();
        need(in_.atEnd());
    }

    // The next key of an object (after its '{' or a ','), or false at its end.
    bool key(std::string& k, bool first) {
        if (first) {
            if (in_.take('}')) return false;  // {}
        } else {
            if (in_.take('}')) return false;
            need(in_.take(','));
        }
        // Requiring a quote right after the comma also turns away a trailing comma, as in
        // {"a":1,}.
        need(in_.next() == '"');
        k.clear();
        need(in_.string(k));
        need(in_.take(':'));
        in_.skipSpace();
        return true;
    }

    // Array items: true before each, false after the last.
    bool item(bool first) {
        if (first) return !in_.take(']');
        if (in_.take(']')) return false;
        need(in_.take(','));
        in_.skipSpace();
        return true;
    }

    // `seen` has one bit for each key of the object being read. A second occurrence gives up
    // rather than letting one of the two values win here.
    static void once(unsigned& seen, unsigned bit) {
        need(!(seen & bit));
        seen |= bit;
    }

    std::string text() {
        need(in_.next() == '"');
        std::string s;
        need(in_.string(s));
        return s;
    }

    json value(int depth) {
        json v;
        need(in_.value(v, depth));
        return v;
    }

    // [x, y, z] as FieldCodec<Vector3> reads it, without making the list.
    Vector3 vector3(int depth) {
        // `depth` is the nesting of the object that holds the key, so the list itself is one
        // deeper. The value must be a list of exactly three numbers.
        need(depth + 1 <= kMaxJsonDepth && in_.take('['));
        float xyz[3];
        for (int i = 0; i < 3; ++i) {
            if (i > 0) need(in_.take(','));
            in_.skipSpace();
            json n;
            need(in_.value(n, depth + 1) && n.is_number());
            xyz[i] = detail::floatNumber(n);  // a FieldError past float range: the document path reports it
        }
        need(in_.take(']'));
        return {xyz[0], xyz[1], xyz[2]};
    }

    void readScene(SceneDesc& out) {
        need(in_.take('{'));
        unsigned seen = 0;
        std::string k;
        for (bool first = true; key(k, first); first = false) {
            if (k == "name"sv) {
                once(seen, 1);
                out.name = text();
            } else if (k == "objects"sv) {
                once(seen, 2);
                need(in_.take('['));
                static const std::string kTop;
                // A long list is read in two halves, the second on a worker.
                std::vector<ObjectDesc> tail;
                // Declared after `tail` so that it is destroyed first. The destructor of a future
                // from std::async waits for the task, so if the first half throws, the worker has
                // finished before the vector it writes to goes away.
                std::future<bool> second;
                const char* split = nullptr;
                const char* close = nullptr;
                if (twoThreads_ && in_.limit() - in_.position() >= static_cast<ptrdiff_t>(kSplitBytes))
                    findSplit(in_.position() - 1, split, close);
                if (split)
                    second = std::async(std::launch::async, [this, split, close, &tail] {
                        // Covers the text after the comma at `split` up to, but not including, the
                        // list's closing bracket.
                        SceneStream rest(std::string_view(split + 1, static_cast<size_t>(close - split - 1)), ctx_);
                        // Both readers add to one counter, so the object limit holds for the sum
                        // of the halves and not for each alone.
                        rest.objects_ = objects_;
                        return rest.rootsToEnd(tail);
                    });
                for (bool f = true; item(f); f = false) {
                    out.roots.emplace_back();
                    // Depth 3: the scene object is 1, its list 2 and a root object 3.
                    object(out.roots.back(), &kTop, false, 3);
                    out.objectCount += out.roots.back().parsedCount;
                    if (!split) continue;
                    in_.skipSpace();
                    // The comma at `split` has not been consumed yet, so the cursor rests exactly
                    // on it once the last object of the first half is read.
                    if (in_.position() != split) continue;
                    // Waits for the worker. A false result abandons the whole scene, and the
                    // document path reads it from the start.
                    need(second.get());
                    out.roots.reserve(out.roots.size() + tail.size());
                    for (auto& r : tail) {
                        out.objectCount += r.parsedCount;
                        out.roots.push_back(std::move(r));
                    }
                    split = nullptr;
                    // Jumps to the closing bracket, so the next item() call ends the loop. The
                    // tail was appended after the first half, which keeps the roots in file order.
                    in_.seek(close);
                }
                need(!split);  // the first half ended where the scan said
            } else {
                throw GiveUp{};
            }
        }
        need(seen & 2);
        end();
    }

    // Root objects separated by commas up to the end of the text: the
    // second half of a scene's list.
    bool rootsToEnd(std::vector<ObjectDesc>& out) {
        try {
            static const std::string kTop;
            // At least one object must follow the split comma, so a list that ends in a comma
            // gives up here as well.
            do {
                in_.skipSpace();
                out.emplace_back();
                object(out.back(), &kTop, false, 3);
            } while (in_.take(','));
            end();
            return true;
        } catch (const GiveUp&) {
        } catch (const SceneError&) {
        } catch (const FieldError&) {
        }
        return false;
    }

    // Finds, from the '[' at `open`, a comma between two items past the
    // middle of the list, by brackets and strings alone, and takes the list
    // to end where the scene does (its last key). Either guess is checked
    // when the halves are read: the first must end at the comma, the second
    // at the end of the list. Leaves `split` null when there is none.
    void findSplit(const char* open, const char*& split, const char*& close) const {
        const char* end = in_.limit();
        const char* last = end;
        // Steps `last` back over white space and then over the character `c`, or reports that
        // something else stands there. Used from the end of the text, it moves `last` onto the
        // list's closing bracket.
        const auto back = [&](char c) {
            while (last > open && (last[-1] == ' ' || last[-1] == '\n' || last[-1] == '\r' || last[-1] == '\t')) --last;
            if (last == open || last[-1] != c) return false;
            --last;
            return true;
        };
        if (!back('}') || !back(']')) return;
        // With one-character items, "[A,B,C,D]" has its closing bracket at offset 8, so the middle
        // is 4. The comma there becomes the split: A and B go to the first half, C and D to the
        // second.
        const char* middle = open + (last - open) / 2;
        static const auto kinds = [] {
            std::array<unsigned char, 256> k{};
            k['"'] = 1;
            k['{'] = k['['] = 2;
            k['}'] = k[']'] = 3;
            k[','] = 4;
            return k;
        }();
        int depth = 0;
        for (const char* p = open; p < last; ++p) {
            switch (kinds[static_cast<unsigned char>(*p)]) {
                case 0: break;
                case 1: {
                    // To the closing quote: one not escaped by an odd run of backslashes.
                    const char* q = p + 1;
                    for (;;) {
                        q = static_cast<const char*>(std::memchr(q, '"', static_cast<size_t>(last - q)));
                        // No closing quote before the end of the list, so there is no split and
                        // the list is read by one thread.
                        if (!q) return;
                        const char* b = q;
                        while (b > p + 1 && b[-1] == '\\') --b;
                        // An even run means the backslashes escape each other and the quote ends
                        // the string; after an odd run the quote itself is escaped and the search
                        // goes on. The run is counted back no further than the opening quote.
                        if ((q - b) % 2 == 0) break;
                        ++q;
                    }
                    p = q;
                    break;
                }
                case 2: ++depth; break;
                case 3:
                    if (--depth <= 0) return;  // the list ended before its middle
                    break;
                default:
                    // The opening bracket makes the depth 1, so only commas between items have
                    // this depth; those inside an object or a nested list are deeper.
                    if (depth == 1 && p >= middle) {
                        split = p;
                        close = last;
                        return;
                    }
            }
        }
    }

    // One object at nesting `depth`. `parentPath` is null while the parent's
    // own path is not known yet (its name comes after its children, as in
    // documents written with sorted keys); places are then filled in by the
    // first ancestor whose path is known.
    void object(ObjectDesc& d, const std::string* parentPath, bool fileRoot, int depth) {
        need(depth <= kMaxJsonDepth && in_.take('{'));
        // fetch_add returns the old value, hence the + 1 for the new total. Counting before the
        // object is read stops an oversized list at the limit instead of after it.
        need(objects_->fetch_add(1) + 1 <= kMaxSceneObjects);
        enum : unsigned {
            kName = 1, kTag = 2, kLayer = 4, kActive = 8, kPosition = 16, kRotation = 32, kScale = 64,
            kDontDestroy = 128, kPrefab = 256, kComponents = 512, kChildren = 1024, kOverrides = 2048,
        };
        const bool rootOfPrefab = ctx_.prefabFile && fileRoot;
        unsigned seen = 0;
        // Values wait in locals until the closing brace. Keys come in any order, and a "prefab"
        // key replaces the whole of `d`, which would wipe out anything stored there earlier.
        std::string name, tag, prefab;
        json layer, overrides;
        Vector3 position, rotation, scale;
        bool active = true, dontDestroy = false;
        std::vector<PendingComponent> components;
        std::vector<ObjectDesc> children;
        std::string path;  // known once the name is, when the parent's is
        bool pathKnown = false;
        std::string k;
        for (bool first = true; key(k, first); first = false) {
            if (k == "name"sv) {
                once(seen, kName);
                name = text();
            } else if (k == "tag"sv) {
                once(seen, kTag);
                tag = text();
            } else if (k == "layer"sv) {
                once(seen, kLayer);
                layer = value(depth);
            } else if (k == "active"sv) {
                once(seen, kActive);
                need(in_.boolean(active));
            } else if (k == "position"sv) {
                once(seen, kPosition);
                position = vector3(depth);
            } else if (k == "rotation"sv) {
                once(seen, kRotation);
                rotation = vector3(depth);
            } else if (k == "scale"sv) {
                once(seen, kScale);
                scale = vector3(depth);
            } else if (k == "dontDestroyOnLoad"sv) {
                once(seen, kDontDestroy);
                need(in_.boolean(dontDestroy));
            } else if (k == "prefab"sv) {
                once(seen, kPrefab);
                prefab = text();
            } else if (k == "components"sv) {
                once(seen, kComponents);
                need(depth + 1 <= kMaxJsonDepth && in_.take('['));
                for (bool f = true; item(f); f = false) component(components, depth + 2);
            } else if (k == "children"sv) {
                once(seen, kChildren);
                // The name settles the path unless a prefab's name is to be
                // taken; with a prefab and no name yet, it is not known.
                if (parentPath && !pathKnown && (rootOfPrefab || (seen & kName))) {
                    path = rootOfPrefab ? std::string() : joinPath(*parentPath, name);
                    pathKnown = true;
                }
                need(depth + 1 <= kMaxJsonDepth && in_.take('['));
                for (bool f = true; item(f); f = false) {
                    children.emplace_back();
                    // With a null parent path, a child that uses a prefab or overrides gives up,
                    // because both need the full path. Plain children are read as usual and get
                    // their places later.
                    object(children.back(), pathKnown ? &path : nullptr, false, depth + 2);
                }
            } else if (k == "overrides"sv) {
                once(seen, kOverrides);
                overrides = value(depth);
            } else {
                throw GiveUp{};
            }
        }

        // What the document path does, in its order: the prefab, the keys,
        // the prefab's references moved, components, overrides, children.
        if (seen & kPrefab) {
            // Its references move by the path, and the path must be known now.
            need(parentPath != nullptr);
            std::shared_ptr<const ObjectDesc> p = detail::loadPrefabDesc(prefab);
            // The instance itself was counted at its opening brace, so a prefab of 5 objects adds
            // 4. The rest of the line is the new total after that addition.
            need(objects_->fetch_add(p->parsedCount - 1) + p->parsedCount - 1 <= kMaxSceneObjects);
            d = *p;
        }
        if (seen & kName) d.name = std::move(name);
        if (seen & kTag) d.tag = std::move(tag);
        if (seen & kLayer) {
            // The place is left empty because an error here is caught in scene(), prefab() or
            // rootsToEnd() and its text is never shown.
            d.layer = readValue<int>(layer, std::string(), "layer");
            need(d.layer >= 0 && d.layer <= 31);
        }
        if (seen & kActive) d.active = active;
        if (seen & kPosition) d.position = position;
        if (seen & kRotation) d.rotation = rotation;
        if (seen & kScale) d.scale = scale;
        if (seen & kDontDestroy) d.dontDestroyOnLoad = dontDestroy;
        if (parentPath) {
            const std::string ownPath = rootOfPrefab ? std::string() : joinPath(*parentPath, d.name);
            // Children read before the name was known have no places yet.
            need(!pathKnown || ownPath == path);
            path = ownPath;
            // A prefab's root shows its name here, although its path for references is empty.
            d.where = place(ctx_, rootOfPrefab ? d.name : path);
        } else {
            // Overrides name their place in what they store.
            need(!(seen & kOverrides));
        }
        if (seen & kPrefab) rebaseReferences(d, path, !ctx_.prefabFile);
        d.components.reserve(d.components.size() + components.size());
        for (auto& c : components) merge(d, std::move(c));
        if (seen & kOverrides) applyOverrides(d, overrides, ctx_, d.where);
        d.children.reserve(d.children.size() + children.size());
        for (auto& c : children) {
            // Children count on top of the objects that came with the prefab, as in parseObject.
            d.parsedCount += c.parsedCount;
            d.children.push_back(std::move(c));
        }
        // Runs only where the path is known. Below an object whose path is unknown, places stay
        // empty until an ancestor with a known path reaches them.
        if (parentPath) fillPlaces(d, path);
    }

    // Places of the objects below `d` that were read before their path was known.
    void fillPlaces(ObjectDesc& d, std::string& path) {
        // `path` is one buffer shared by the whole walk: each child appends its name and the
        // buffer is cut back to this length afterwards. "Ship" grows to "Ship/Gun" and returns to
        // "Ship" for the next child.
        const size_t base = path.size();
        for (auto& c : d.children) {
            // A child that has a place either came from a prefab, whose places name the prefab's
            // file, or was read with its path known. In both cases its subtree is already filled.
            if (!c.where.empty()) continue;
            // The same rule as joinPath: no slash when either side is empty.
            if (base > 0 && !c.name.empty()) path += '/';
            path += c.name;
            c.where = place(ctx_, path);
            fillPlaces(c, path);
            path.resize(base);
        }
    }

    void component(std::vector<PendingComponent>& out, int depth) {
        need(depth <= kMaxJsonDepth && in_.take('{'));
        PendingComponent c;
        std::string typeName;
        unsigned seen = 0;
        std::string k;
        for (bool first = true; key(k, first); first = false) {
            if (k == "type"sv) {
                once(seen, 1);
                typeName = text();
            } else if (k == "enabled"sv) {
                once(seen, 2);
                bool on = true;
                need(in_.boolean(on));
                c.enabled = on;
            } else if (k == "fields"sv) {
                once(seen, 4);
                need(depth + 1 <= kMaxJsonDepth && in_.take('{'));
                // Gathered in a list kept between components, then moved to one of the right size.
                std::string f;
                scratch_.clear();
                for (bool ff = true; key(f, ff); ff = false) {
                    // A repeated field name gives up, as repeated keys do elsewhere in this
                    // reader.
                    for (const auto& earlier : scratch_) need(earlier.name != f);
                    scratch_.push_back({f, value(depth + 1), ctx_.prefabFile, {}});
                }
                c.fields.reserve(scratch_.size());
                for (auto& field : scratch_) c.fields.push_back(std::move(field));
            } else {
                throw GiveUp{};
            }
        }
        // The type can only be checked after the loop: with sorted keys "type" comes after
        // "fields", so the fields are read before their type is known.
        need(seen & 1);
        c.type = Registry::find(typeName);
        need(c.type && (c.type->factory || typeName == "Transform"));
        for (const auto& f : c.fields) need(c.type->field(f.name) != nullptr);
        // The document path takes fields in key order.
        for (size_t i = 1; i < c.fields.size(); ++i)
            for (size_t j = i; j > 0 && c.fields[j].name < c.fields[j - 1].name; --j) std::swap(c.fields[j], c.fields[j - 1]);
        out.push_back(std::move(c));
    }

    // As applyComponent: a type the object already has takes the new values.
    static void merge(ObjectDesc& d, PendingComponent&& c) {
        ComponentDesc* target = nullptr;
        for (auto& existing : d.components)
            if (existing.type == c.type) target = &existing;
        if (!target) {
            // Field names within one component are already known to be unique, so a new component
            // can take the list whole. An unwritten "enabled" means true.
            d.components.push_back({c.type, c.enabled.value_or(true), std::move(c.fields)});
            return;
        }
        if (c.enabled) target->enabled = *c.enabled;
        for (auto& f : c.fields) {
            FieldDesc* existing = nullptr;
            for (auto& e : target->fields)
                if (e.name == f.name) existing = &e;
            // Replaces the relative flag together with the value, as applyComponent does, since
            // the new value was written in this file.
            if (existing) *existing = std::move(f);
            else target->fields.push_back(std::move(f));
        }
    }

    detail::JsonCursor in_;
    const ParseContext& ctx_;
    bool twoThreads_ = false;
    // Objects read so far, shared by both halves of a split list.
    std::atomic<size_t> ownCount_{0};
    // Starts at this reader's own counter. readScene points the second half's reader at the first
    // one's counter before any object is read.
    std::atomic<size_t>* objects_ = &ownCount_;
    // Emptied but not freed between components, so its capacity is reused. One list is enough
    // because components do not nest: field values are read as plain JSON.
    std::vector<FieldDesc> scratch_;
};

// `label` stands for the file in the message, so errors show "prefabs/..." or "scenes/..." and not
// the full path on disk.
std::string readText(const std::filesystem::path& file, const std::string& label) {
    std::optional<std::string> bytes = Assets::readBytes(file);
    if (!bytes) throw SceneError(label + ": cannot be read");
    return std::move(*bytes);
}

json parseText(const std::string& text, const std::string& label) {
    try {
        return readJson(std::string_view(text));
    } catch (const JsonReadError& e) {
        throw SceneError(label + ": not valid JSON: " + e.what());
    }
}

// Counts texts the streaming reader gave up on, prefabs as well as scenes, whether or not the
// document path then succeeds. Atomic because prefabs can be loaded from several threads.
std::atomic<size_t> g_readByDocument{0};

// Parsed prefabs by name; the asynchronous loader reads them from its worker.
struct PrefabCache {
    // Guards both maps. It is held for a lookup or a store, not while a prefab is parsed, because
    // parsing can come back to loadPrefabDesc for a nested prefab and std::mutex cannot be locked
    // twice by one thread.
    std::mutex mutex;
    std::map<std::string, std::shared_ptr<const ObjectDesc>> descs;
    std::map<std::string, std::shared_ptr<const Prefab>> prefabs;
};

// Prefabs being parsed by this thread, to catch one that contains itself.
thread_local std::set<std::string> t_loading;

PrefabCache& prefabCache() {
    static PrefabCache c;
    return c;
}

}  // namespace

// Returns the cached description or reads the prefab's file. Two threads that miss the same name
// at once both parse it, and the later store stays in the cache while each caller keeps a valid
// result. A failed load stores nothing, so the next call reads the file again.
std::shared_ptr<const ObjectDesc> detail::loadPrefabDesc(const std::string& name) {
    auto& cache = prefabCache();
    {
        std::lock_guard lock(cache.mutex);
        if (auto it = cache.descs.find(name); it != cache.descs.end()) return it->second;
    }
    if (t_loading.size() >= static_cast<size_t>(kMaxPrefabDepth))
        throw SceneError("prefab '" + name + "': prefabs nested more than " + std::to_string(kMaxPrefabDepth) + " deep");
    // If A holds B and B holds A, the second request for A finds its name still in the set and
    // throws instead of recursing without end.
    if (!t_loading.insert(name).second) throw SceneError("prefab '" + name + "' contains itself");
    // Takes the name out again on return and on a throw. It is created only after the insert
    // succeeded, so a detected cycle does not remove the entry of the outer load. The removal also
    // lets the document path ask for a nested prefab again after the streaming reader gave up on
    // the same text.
    struct Done {
        const std::string& n;
        ~Done() { t_loading.erase(n); }
    } done{name};
    // Subfolders are allowed, so "ships/Scout" reads prefabs/ships/Scout.json. The empty test
    // comes first because front() needs at least one character.
    if (name.empty() || name.find("..") != std::string::npos || name.front() == '/')
        throw SceneError("bad prefab name '" + name + "'");
    const auto file = Assets::path("prefabs/" + name + ".json");
    const std::string label = "prefabs/" + name + ".json";
    const std::string text = readText(file, label);
    const ParseContext ctx{label, true};
    auto parsed = std::make_shared<ObjectDesc>();
    if (!SceneStream(text, ctx).prefab(*parsed)) {
        ++g_readByDocument;
        // Parses the same text a second time; the assignment below replaces whatever the streaming
        // reader left in *parsed.
        json doc = parseText(text, label);
        *parsed = parseObject(doc, ctx, "", true);
    }
    std::shared_ptr<const ObjectDesc> desc = std::move(parsed);
    std::lock_guard lock(cache.mutex);
    cache.descs[name] = desc;
    return desc;
}

size_t detail::scenesReadByDocument() { return g_readByDocument.load(); }

// Drops only the cache's own shares. Descriptions and prefabs still held elsewhere stay alive, and
// later loads read the files again.
void detail::clearPrefabCache() {
    auto& cache = prefabCache();
    std::lock_guard lock(cache.mutex);
    cache.descs.clear();
    cache.prefabs.clear();
}

PrefabRef PrefabRef::load(const std::string& name) {
    auto& cache = prefabCache();
    {
        std::lock_guard lock(cache.mutex);
        if (auto it = cache.prefabs.find(name); it != cache.prefabs.end()) return PrefabRef(it->second);
    }
    // Built with the mutex released, since loadPrefabDesc locks the same one. If it throws,
    // nothing is stored.
    auto prefab = std::make_shared<const Prefab>(name, detail::loadPrefabDesc(name));
    std::lock_guard lock(cache.mutex);
    cache.prefabs[name] = prefab;
    return PrefabRef(prefab);
}

// An empty reference is written as null, and fromJson reads null back as an empty reference.
nlohmann::json FieldCodec<PrefabRef>::toJson(const PrefabRef& p) {
    return p ? nlohmann::json(p.name()) : nlohmann::json(nullptr);
}

void FieldCodec<PrefabRef>::fromJson(const nlohmann::json& j, PrefabRef& p, const ResolveContext&) {
    if (j.is_null()) {
        p = {};
        return;
    }
    if (!j.is_string()) detail::wrongType("a prefab name", j);
    // Loading the prefab here means a missing or broken file shows up while the field is read. The
    // error becomes a FieldError so that callers such as readValue, which catch that type, can add
    // the field and the place.
    try {
        p = PrefabRef::load(j.get<std::string>());
    } catch (const SceneError& e) {
        throw FieldError(e.what());
    }
}

ObjectDesc parsePrefab(const nlohmann::json& doc, const std::string& fileLabel) {
    // parseObject moves field values out of the document it reads, so the caller's const document
    // is copied first. The result does not go into the prefab cache.
    json copy = doc;
    return parseObject(copy, ParseContext{fileLabel, true}, "", true);
}

SceneDesc parseScene(const nlohmann::json& doc, const std::string& fileLabel) {
    json copy = doc;
    // std::move selects the overload below; passing `copy` as it is would call this function
    // again.
    return parseScene(std::move(copy), fileLabel);
}

// Consumes the field values inside `doc`, but leaves the document object itself with the caller.
SceneDesc parseScene(nlohmann::json&& doc, const std::string& fileLabel) {
    if (!doc.is_object()) throw SceneError(fileLabel + ": a scene must be a JSON object");
    for (const auto& [key, value] : doc.items())
        if (key != "name" && key != "objects") throw SceneError(fileLabel + ": unknown key '" + key + "'");
    SceneDesc scene;
    if (doc.contains("name")) scene.name = readValue<std::string>(doc["name"], fileLabel, "name");
    if (!doc.contains("objects") || !doc["objects"].is_array()) throw SceneError(fileLabel + ": needs an \"objects\" list");
    ParseContext ctx{fileLabel, false};
    scene.roots.reserve(doc["objects"].size());
    for (auto& o : doc["objects"]) {
        scene.roots.push_back(parseObject(o, ctx, "", false));
        scene.objectCount += scene.roots.back().parsedCount;
        // parseObject limits the children under one root; this check limits the sum over all
        // roots.
        if (scene.objectCount > kMaxSceneObjects)
            throw SceneError(fileLabel + ": expands to more than " + std::to_string(kMaxSceneObjects) + " objects");
    }
    return scene;
}

SceneDesc parseSceneFile(const std::filesystem::path& file) {
    json spent;
    return parseSceneFile(file, spent);
}

// `spent` receives the used-up document when the document path had to run, which leaves its
// destruction to the caller; when the streaming reader succeeds it is not touched.
SceneDesc parseSceneFile(const std::filesystem::path& file, nlohmann::json& spent, bool twoThreads) {
    const std::string label = "scenes/" + file.filename().string();
    const std::string text = readText(file, label);
    SceneDesc scene;
    // The temporary ParseContext lives until the end of this whole condition, which covers the
    // scene() call that refers to it.
    if (!SceneStream(text, ParseContext{label, false}, twoThreads).scene(scene)) {
        ++g_readByDocument;
        spent = parseText(text, label);
        // Overwrites anything the streaming reader had already put into `scene`, so a half-read
        // list cannot mix with the new one.
        scene = parseScene(std::move(spent), label);
    }
    scene.file = file;
    // Covers both a missing name and one written as an empty string: "level1.json" gives "level1".
    if (scene.name.empty()) scene.name = file.stem().string();
    return scene;
}

}  // namespace vt
