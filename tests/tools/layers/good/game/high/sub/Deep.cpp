#include "game/high/Top.h"
#include <SDL2/SDL_video.h>
