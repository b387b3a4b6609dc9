#pragma once
// MoreGamesHandler: the more-games page's list of promoted apps. The
// configuration loader fills its entries once every more-games picture has
// been fetched; the page itself shows one entry at a time.

#include <vector>

#include "platform/core/Behaviour.h"

namespace vt {

class Image;

class MoreGamesHandler : public Behaviour {
public:
    static inline Ref<MoreGamesHandler> instance;

    std::vector<Ref<Image>> MGList;  // the page's entries, each showing one picture
    bool IsCreatedMGList = false;
    int MgListCount = 0;

    // Entry i shows more-games picture i; never more entries than the page has.
    void CreateMGList(int count);
    // Shows the page with the next promoted app (across runs); only once a picture has arrived.
    void Open();
    void Close();
    void MGBtnClick(int index);

    static void reflect(Reflector<MoreGamesHandler>& r);

private:
    void awake() override;
    void onDestroy() override;
};

}  // namespace vt
