#pragma once

// The data layer's bulk configuration reads and writes use the records' shape of them.
#include "core/records/config_map.h"
