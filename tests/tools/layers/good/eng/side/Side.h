#pragma once
#include "eng/low/Base.h"
