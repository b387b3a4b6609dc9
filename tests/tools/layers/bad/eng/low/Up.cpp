#include "eng/low/Base.h"
#include "eng/mid/Middle.h"
#include "../mid/Middle.h"
#   include <SDL2/SDL.h>
