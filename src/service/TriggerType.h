#pragma once
#include "platform/core/TypeDesc.h"

// What an ActionTrigger does when the attendant walks in.
enum class TriggerType : int { OrderPlace = 0, OrderReceived = 1, JustTrigger = 2 };
CAB_ENUM(TriggerType, OrderPlace, OrderReceived, JustTrigger)
