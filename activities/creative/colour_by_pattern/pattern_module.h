#pragma once
// The level module of colour by pattern over the pictures first..last.

#include "framework/modules/level_module.h"

class WzoryKoloryModule : public LevelModule {
  public:
    WzoryKoloryModule(Registry& config, int first, int last, String name)
        : LevelModule(config, first, last), name_(std::move(name)) {}

    // Always the first picture, whatever the value.
    void Start(int value) override;
    const String& Name() const { return name_; }

  protected:
    RefPtr<Screen> CreateItemScreen() override;

  private:
    String name_;
};
