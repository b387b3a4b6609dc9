#pragma once
#include "eng/mid/Middle.h"
#include "eng/side/Side.h"
#include <SDL2/SDL_opengl.h>
