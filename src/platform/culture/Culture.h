#pragma once

// The culture layer: device conventions for numbers and dates, and text in them that reads back
// even after the player's language has changed.
#include "platform/culture/CompositeFormat.h"
#include "platform/culture/CultureInfo.h"
#include "platform/culture/DateTime.h"
#include "platform/culture/NumberFormat.h"
