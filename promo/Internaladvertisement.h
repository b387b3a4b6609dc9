#pragma once
// Internaladvertisement: a tile on a page promoting one of the maker's other
// apps from the remote document's more-games list. It reads the list each
// time it is enabled, and hides itself while there is nothing to show.

#include <string>
#include <vector>

#include "platform/core/Behaviour.h"

namespace vt {

class Image;

class Internaladvertisement : public Behaviour {
public:
    enum class Games { Game1 = 0, Game2 = 1, Game3 = 2, Game4 = 3, Game5 = 4 };

    Ref<Image> Gameimage;
    Games Advertisementgames = Games::Game1;  // which entry of the list this tile shows
    std::vector<std::string> Gamenavigationlinks;  // empty: five times the setting promo_tile_link
    int Gameindexvalue = 0;

    void Click();

    static void reflect(Reflector<Internaladvertisement>& r);

private:
    void awake() override;
    void onEnable() override;
    void show();
};

}  // namespace vt
