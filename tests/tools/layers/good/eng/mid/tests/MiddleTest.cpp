#include "game/high/Top.h"
#include "app/Nowhere.h"
#include <SDL.h>
