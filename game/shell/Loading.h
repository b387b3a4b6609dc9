#pragma once
// Loading: the loading scene. Opens the scene named in the hand-off
// `nextlevel` asynchronously and shows the progress.

#include <memory>
#include <string>

#include "platform/core/Behaviour.h"

namespace vt {

class Image;
class Text;
struct AsyncOperation;

class Loading : public Behaviour {
public:
    static inline std::string nextlevel;  // empty means "Menu"; not cleared after use
    static inline Ref<Loading> instance;
    Ref<Image> progressBar;
    Ref<Text> progressText;
    float progress = 0;

    void NextScene();
    // Hands `scene` over and opens the loading scene, which opens it.
    static void openScene(const std::string& scene);

    static void reflect(Reflector<Loading>& r);

private:
    void start() override;
    void update() override;
    std::shared_ptr<AsyncOperation> operation_;
};

}  // namespace vt
