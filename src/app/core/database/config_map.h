#pragma once

// The data layer's bulk configuration reads and writes use the records' shape of them.
#include "shared/models/config_map.h"
