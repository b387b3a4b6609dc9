#pragma once
// MenuAdPageHandler: the house-ad page, a full-screen picture advertising
// another of the maker's apps. The configuration loader puts the first
// house-ad picture into it as soon as that picture arrives.

#include "platform/core/Behaviour.h"

namespace vt {

class Image;

class MenuAdPageHandler : public Behaviour {
public:
    static inline Ref<MenuAdPageHandler> instance;

    Ref<Image> MenuAdImgNew;  // the picture the page shows

    static void reflect(Reflector<MenuAdPageHandler>& r);

private:
    void awake() override;
    void onDestroy() override;
};

}  // namespace vt
