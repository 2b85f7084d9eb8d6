#pragma once
// The container of the program's own resources, built in at compile time.

#include <cstdint>
#include <span>

std::span<const std::uint8_t> ProgramResourceContainer();
