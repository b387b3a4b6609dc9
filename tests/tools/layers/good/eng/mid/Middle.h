#pragma once
#  include "eng/low/Base.h"
#include <sqlite3ext.h>
