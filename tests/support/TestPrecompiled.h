// Headers nearly every test file includes, compiled once per test build: gtest
// and the engine's everything-include are most of a test file's parse time.
#pragma once
#include "platform/core/Precompiled.h"

#include <gtest/gtest.h>

#include "platform/core/Core.h"
#include "platform/core/GameObject.h"
#include "platform/core/Registry.h"
