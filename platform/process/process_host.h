#pragma once
// What CreateProcessA and ExitWindowsEx finally ask of the system; tests put
// a recording host in place of the real one.

#include <string>
#include <vector>

#include "platform/kernel/win_types.h"

struct SpawnRequest {
    std::string command_line;       // as the caller gave it (Windows-1250)
    std::string program;            // the Linux file, UTF-8
    std::vector<std::string> argv;  // argv[0] is the program; UTF-8
    std::string directory;          // the Linux folder it starts in
};

class ProcessHost {
  public:
    virtual ~ProcessHost() = default;
    // The started process's id, or -1 with errno set. Id 0 stands for a
    // process that is not watched (it counts as ended).
    virtual int Spawn(const SpawnRequest& request) = 0;
    virtual bool RestartSystem(UINT flags) = 0;
};

// posix_spawn with the caller's environment; never restarts the system.
class SystemProcessHost : public ProcessHost {
  public:
    int Spawn(const SpawnRequest& request) override;
    bool RestartSystem(UINT flags) override;
};

// Keeps every request and starts nothing.
class RecordingProcessHost : public ProcessHost {
  public:
    int Spawn(const SpawnRequest& request) override {
        spawns.push_back(request);
        return 0;
    }
    bool RestartSystem(UINT flags) override {
        restarts.push_back(flags);
        return true;
    }
    std::vector<SpawnRequest> spawns;
    std::vector<UINT> restarts;
};

ProcessHost& CurrentProcessHost();
// Null restores the system's host. The host must outlive its use.
void SetProcessHost(ProcessHost* host);

class ScopedProcessHost {
  public:
    explicit ScopedProcessHost(ProcessHost* host);
    ~ScopedProcessHost();
    ScopedProcessHost(const ScopedProcessHost&) = delete;
    ScopedProcessHost& operator=(const ScopedProcessHost&) = delete;

  private:
    ProcessHost* previous_;
};
