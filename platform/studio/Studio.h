#pragma once

// The studio layer in one include: the system, banks, buses, events, their instances, the result
// codes and their texts.
#include "platform/studio/Bank.h"
#include "platform/studio/Bus.h"
#include "platform/studio/EventDescription.h"
#include "platform/studio/EventInstance.h"
#include "platform/studio/Result.h"
#include "platform/studio/StudioTypes.h"
#include "platform/studio/System.h"
