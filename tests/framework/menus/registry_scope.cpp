/*
 * Builds a read-only or an in-memory registry store and hands it to the scope member; store is
 * declared first so that it exists before scope and outlives it.
 */
#include "tests/framework/menus/registry_scope.h"

#include "platform/registry/registry_store.h"

struct RegistryScope::Parts {
    explicit Parts(bool readOnly)
        : store(readOnly ? std::unique_ptr<RegistryStore>(new ReadOnlyRegistryStore)
                         : std::unique_ptr<RegistryStore>(new MemoryRegistryStore)),
          scope(store.get()) {}
    std::unique_ptr<RegistryStore> store;
    ScopedRegistryStore scope;
};

RegistryScope::RegistryScope(bool readOnly) : parts_(std::make_unique<Parts>(readOnly)) {}

RegistryScope::~RegistryScope() = default;
