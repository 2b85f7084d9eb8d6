#pragma once
// Installs an in-memory registry store (or a read-only one) for its
// lifetime.

#include <memory>

#include "platform/registry/registry_store.h"

class RegistryScope {
public:
    explicit RegistryScope(bool readOnly = false)
        : store_(readOnly ? std::unique_ptr<RegistryStore>(new ReadOnlyRegistryStore)
                          : std::unique_ptr<RegistryStore>(new MemoryRegistryStore)),
          scope_(store_.get()) {}

private:
    std::unique_ptr<RegistryStore> store_;
    ScopedRegistryStore scope_;
};
