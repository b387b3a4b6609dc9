#include "game/high/pages/Page.h"
#include "eng/side/Side.h"
#include <game/high/Top.h>
#include <SDL.h>
#include <SDL2/SDL_opengl.h>
