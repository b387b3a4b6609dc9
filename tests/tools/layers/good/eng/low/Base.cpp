#include "Base.h"
#include "eng/low/Base.h"
