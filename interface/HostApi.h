// The host's functions as the plug-in holds them: one table, bound by name
// from the host's module when the host initialises the plug-in.
#pragma once

#include "interface/HostInterface.h"

#define VOSSIMER_HOST_FIELD_CALLED(name)            name##Function name;
#define VOSSIMER_HOST_FIELD_HELD(name)              HostFunction name;
#define VOSSIMER_HOST_FIELD(name, inJapanese, kind) VOSSIMER_HOST_FIELD_##kind(name)

// The bound host functions, one field per name. Written by BindHostApi
// (plugin/HostBinding, from MQInit); read by every part that reaches the
// host. All null until the first binding.
struct HostApi {
    VOSSIMER_HOST_FUNCTIONS(VOSSIMER_HOST_FIELD)
};

#undef VOSSIMER_HOST_FIELD
#undef VOSSIMER_HOST_FIELD_HELD
#undef VOSSIMER_HOST_FIELD_CALLED

extern HostApi gHostApi;
