#pragma once
// Asset names with a number in them.

#include "engine/config/strings.h"

String BoardName(const char* format, int number);
