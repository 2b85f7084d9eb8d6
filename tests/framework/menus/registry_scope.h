#pragma once
// Installs an in-memory registry store (or a read-only one) for its
// lifetime.

#include <memory>

class RegistryScope {
public:
    explicit RegistryScope(bool readOnly = false);
    ~RegistryScope();
    RegistryScope(const RegistryScope&) = delete;
    RegistryScope& operator=(const RegistryScope&) = delete;

private:
    struct Parts;
    std::unique_ptr<Parts> parts_;
};
