#pragma once
#include "platform/core/TypeDesc.h"

// Declared kind of an order; every kind is served like food.
enum class OrderType : int { Food = 0, Luggage = 1, FirstAd = 2, Emergency = 3, Evacuation = 4 };
CAB_ENUM(OrderType, Food, Luggage, FirstAd, Emergency, Evacuation)
