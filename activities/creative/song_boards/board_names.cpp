/*
 * Puts one number into a printf pattern, cutting results past 255 characters.
 */
#include "activities/creative/song_boards/board_names.h"

#include <cstdio>

String BoardName(const char* format, int number) {
    char buffer[256];
    std::snprintf(buffer, sizeof buffer, format, number);
    return String(buffer);
}
