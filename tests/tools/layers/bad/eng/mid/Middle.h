#pragma once
#include "eng/low/Base.h"
#include <sqlite3.h>
#include <game/high/Top.h>
