#pragma once
// Everything game code needs from the engine core, in one include.

#include "platform/core/Assets.h"
#include "platform/core/Component.h"
#include "platform/core/Engine.h"
#include "platform/core/EventLog.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Prefab.h"
#include "platform/core/Random.h"
#include "platform/core/Registry.h"
#include "platform/core/Routine.h"
#include "platform/core/Settings.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/math/Math.h"
