#include "app/Generated.h"
#include <sqlite3.h>
