#pragma once
#include "eng/mid/Middle.h"
#include "eng/low/Base.h"
#include <SDL.h>
