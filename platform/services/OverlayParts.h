#pragma once
// The pieces the services' full-screen overlays (ads, the web view, the
// games-service pages) are built of: a child rect and a centred label.

#include <string>

#include "platform/core/Core.h"
#include "platform/ui/Ui.h"

namespace vt::overlay {

inline GameObject& child(Engine& engine, const char* name, Transform& parent, Vector2 anchorMin, Vector2 anchorMax,
                         Vector2 position, Vector2 size) {
    GameObject& object = engine.createObject(name, &parent);
    RectTransform& rect = RectTransform::require(object);
    rect.anchorMin = anchorMin;
    rect.anchorMax = anchorMax;
    rect.anchoredPosition = position;
    rect.sizeDelta = size;
    return object;
}

inline Text& label(GameObject& object, std::string text, int size, Color color) {
    Text& t = object.addComponent<Text>();
    t.text = std::move(text);
    t.fontSize = size;
    t.color = color;
    t.alignment = TextAnchor::MiddleCenter;
    t.raycastTarget = false;
    return t;
}

}  // namespace vt::overlay
