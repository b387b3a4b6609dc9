#include "promo/PromoModule.h"

#include "platform/core/Registry.h"
#include "promo/AdManager.h"

namespace vt {

void registerPromoModule() {
    Registry::add<AdManager>("AdManager");
}

}  // namespace vt
