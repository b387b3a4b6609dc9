#pragma once
#include "game/high/Top.h"
