#pragma once
// LoadCurrentGun: the references of one gun's item in the shop's list (its
// share button, lock picture, equip text and price tag). It has no behaviour
// of its own; the shop page reads them.

#include "platform/core/Behaviour.h"

namespace vt {

class Text;

class LoadCurrentGun : public Behaviour {
public:
    Ref<GameObject> fbshare;
    Ref<GameObject> dummy;
    Ref<GameObject> currentGun;
    int gunIndx = 0;
    Ref<GameObject> lockImg;
    Ref<Text> equipText;
    Ref<GameObject> pricebg;

    static void reflect(Reflector<LoadCurrentGun>& r);
};

}  // namespace vt
