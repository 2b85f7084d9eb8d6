#pragma once
// An open registry key that is closed when the test leaves the scope.

#include "platform/registry/winreg.h"

class KeyHolder {
  public:
    KeyHolder() = default;
    ~KeyHolder() { Reset(); }
    KeyHolder(const KeyHolder&) = delete;
    KeyHolder& operator=(const KeyHolder&) = delete;

    PHKEY Out() {
        Reset();
        return &key_;
    }
    HKEY Get() const { return key_; }
    void Reset() {
        if (key_) RegCloseKey(key_);
        key_ = nullptr;
    }

  private:
    HKEY key_ = nullptr;
};
