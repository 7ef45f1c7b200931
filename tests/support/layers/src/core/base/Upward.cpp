// A base file that reaches up for a window: the layer check refuses it.
#include "core/base/Level.h"
#include "gui/kit/Window.h"
