/*
 * Turns pointer presses into messages for sprite buttons. Each update first lets go of the held
 * button when the pointer comes up, then, on a press with nothing held, casts a ray for the
 * collider under the pointer and hands its object to press. That highlights the object, stores it
 * in `currentButton` for release to restore, and sends its ClaimButton's message, if it has one,
 * through sendMessage.
 */
#include "game/shell/ButtonEventCaller.h"

#include "game/shell/ClaimButton.h"
#include "platform/core/Camera.h"
#include "platform/core/Core.h"
#include "platform/input/Input.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/visual/MeshRenderer.h"

namespace vt {
namespace {

// Like a message to the object: every component that has the operation runs
// it; none has to.
void sendMessage(GameObject& receiver, const std::string& message) {
    // The takers are gathered before anything runs, because an operation may add or remove
    // components and so change the list being walked.
    std::vector<Ref<Component>> takers;
    for (const auto& c : receiver.components())
        if (c->type().operation(message)) takers.emplace_back(c.get());
    for (const Ref<Component>& c : takers) {
        if (!c) continue;  // an earlier taker removed it
        if (c->type().operation(message)->arity != 0) {
            Log::error("sprite button message '{}' to '{}': {}.{} takes arguments, the message gives none", message,
                       receiver.path(), c->typeName(), message);
            continue;
        }
        // An exception from one taker is logged here, so the remaining takers still get the
        // message and update is not cut short.
        try {
            callOperation(*c, message, nlohmann::json::array());
        } catch (const std::exception& e) {
            Log::error("sprite button message '{}' to '{}': {} threw: {}", message, receiver.path(), c->typeName(),
                       e.what());
        }
    }
}

}  // namespace

void ButtonEventCaller::reflect(Reflector<ButtonEventCaller>& r) {
    r.field("cam", &ButtonEventCaller::cam);
    r.field("currentButton", &ButtonEventCaller::currentButton);
    r.field("buttonState", &ButtonEventCaller::buttonState);
    r.field("defaultScale", &ButtonEventCaller::defaultScale);
    r.field("clickScale", &ButtonEventCaller::clickScale);
    r.field("defaultColor", &ButtonEventCaller::defaultColor);
    r.field("clickColor", &ButtonEventCaller::clickColor);
}

void ButtonEventCaller::update() {
    // Release comes before the press check, so a frame with both an up and a down can free the old
    // button and take a new one.
    if (Input::getMouseButtonUp(0)) release();
    if (Input::getMouseButtonDown(0) && !currentButton)
        if (GameObject* hit = objectUnderPointer()) press(*hit);
}

// The buttons lie in a flat world seen through `cam`: the collider under the
// pointer is the first one on the camera's ray through it.
GameObject* ButtonEventCaller::objectUnderPointer() const {
    if (!cam) return nullptr;
    const Ray ray = cam->screenPointToRay(Input::mousePosition());
    const auto hit = Physics::raycast(ray.origin, ray.direction);
    if (!hit || !hit->collider) return nullptr;
    return &hit->collider->gameObject();
}

void ButtonEventCaller::release() {
    buttonState = false;
    if (!currentButton) return;
    // The same test as in press picks what to undo: a mesh renderer gets `defaultColor`, whatever
    // its colour was before, and anything else gets the scale saved at the press.
    if (auto* sprite = currentButton->getComponent<MeshRenderer>()) sprite->setColor(defaultColor);
    else currentButton->transform().setLocalScale(defaultScale);
    currentButton.reset();
}

void ButtonEventCaller::press(GameObject& button) {
    buttonState = true;
    currentButton = Ref<GameObject>(button);
    if (auto* sprite = button.getComponent<MeshRenderer>()) {
        sprite->setColor(clickColor);
    } else {
        // Saved on every press, since release restores from it: a button at scale 1 grows to 1.1
        // and returns to 1.
        defaultScale = button.transform().localScale();
        clickScale = defaultScale + Vector3{0.1f, 0.1f, 0.1f};
        button.transform().setLocalScale(clickScale);
    }
    // Any collider can be held and highlighted; without a ClaimButton it just sends nothing.
    const auto* claim = button.getComponent<ClaimButton>();
    if (!claim) return;
    GameObject& receiver = claim->messageToOther ? *claim->messageToOther : gameObject();
    sendMessage(receiver, claim->MethodToCall);
}

}  // namespace vt
