#pragma once

// The shared "back" now lives with the widgets, so the dialog screens use it too.
#include "ui/widgets/escapekey.h"
