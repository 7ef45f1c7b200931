#pragma once
#include "core/base/Level.h"
