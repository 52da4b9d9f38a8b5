// The Reviv host library: everything a driver and a host program use.
#pragma once

#include "reviv/base.h"
#include "reviv/options.h"
#include "reviv/view.h"
#include "reviv/geometry.h"
#include "reviv/attributes.h"
#include "reviv/rendition.h"
#include "reviv/actions.h"
#include "reviv/device.h"
#include "reviv/builders.h"
