#pragma once
#include "platform/engine/World.h"
