#include "Page.h"
#include "../Top.h"
#include <SDL.h>
