/*
 * Keeps two process-wide settings: a sector size, where an override goes before the environment,
 * and a read hook, which ApplyReadHook runs for its caller.
 */
#include "platform/files/file_settings.h"

#include <atomic>
#include <cstdlib>
#include <memory>
#include <mutex>

namespace {

std::atomic<DWORD> g_sector_override{0};
std::mutex g_hook_lock;
std::shared_ptr<const ReadHook> g_hook;
// Reads look here first, so that without a hook they take no lock.
std::atomic<bool> g_has_hook{false};

DWORD SectorSizeFromEnvironment() {
    const char* text = std::getenv("TROVIK_SECTOR_SIZE");
    if (!text) return 512;
    char* end = nullptr;
    const unsigned long v = std::strtoul(text, &end, 10);
    // For a power of two v & (v - 1) is 0, as with 4096 & 4095; 3000 fails this and gives 512.
    if (*end != '\0' || v < 512 || v > 65536 || (v & (v - 1)) != 0) return 512;
    return static_cast<DWORD>(v);
}

}  // namespace

DWORD SectorSizeSetting() {
    const DWORD overridden = g_sector_override.load();
    if (overridden) return overridden;
    // The environment is read once, at the first call without an override.
    static const DWORD from_environment = SectorSizeFromEnvironment();
    return from_environment;
}

void SetSectorSizeSetting(DWORD bytes) { g_sector_override.store(bytes); }

void SetReadHook(ReadHook hook) {
    std::shared_ptr<const ReadHook> next;
    if (hook) next = std::make_shared<const ReadHook>(std::move(hook));
    std::lock_guard<std::mutex> guard(g_hook_lock);
    g_hook = std::move(next);
    g_has_hook.store(g_hook != nullptr, std::memory_order_release);
}

ReadHookResult ApplyReadHook(const ReadHookCall& call) {
    if (!g_has_hook.load(std::memory_order_acquire)) return {};
    std::shared_ptr<const ReadHook> hook;
    {
        std::lock_guard<std::mutex> guard(g_hook_lock);
        // The copied pointer lets the hook run outside the lock and keeps it alive if it is
        // replaced meanwhile.
        hook = g_hook;
    }
    return hook ? (*hook)(call) : ReadHookResult{};
}
