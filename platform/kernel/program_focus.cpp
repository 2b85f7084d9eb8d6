/*
 * Keeps one process-wide flag, false at start; relaxed ordering publishes no other data.
 */
#include "platform/kernel/program_focus.h"

#include <atomic>

namespace {
std::atomic<bool> active{false};
}  // namespace

void SetProgramActive(bool value) { active.store(value, std::memory_order_relaxed); }
bool IsProgramActive() { return active.load(std::memory_order_relaxed); }
