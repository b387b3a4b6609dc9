#include "eng/low/Base.h"
