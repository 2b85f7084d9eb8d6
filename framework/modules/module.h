#pragma once
// The program's flow is a tree of modules. A module builds screens, is
// started with an int and is told how each of its screens ended; its answer
// tells the caller whether to go on (0), that it is done (1), or that it and
// its parent are done (2).

#include <functional>

#include "engine/config/ref_counted.h"
#include "engine/config/strings.h"
#include "framework/scene/screen.h"

class Registry;

// Answers of Module::Advance.
inline constexpr int kModuleGoOn = 0;
inline constexpr int kModuleDone = 1;
inline constexpr int kModuleParentDone = 2;

class Module : public RefCounted {
  public:
    // The module's next screen, or null.
    virtual RefPtr<Screen> CreateScreen() = 0;
    // (Re)start; the base does nothing.
    virtual void Start(int value);
    // The base answers the code unchanged.
    virtual int Advance(int code, int value);

    void SetAlias(const String& alias, const String& target);
    const String& Alias() const { return alias_; }
    const String& AliasTarget() const { return aliasTarget_; }
    // Registers the alias with the store and as a path substitution of the
    // program's file system; nothing without an alias. The main window's
    // ClearAliases drops both at the next screen switch.
    void ApplyAlias(Registry& config);

  private:
    String alias_;
    String aliasTarget_;
};

class ScreenFactory : public RefCounted {
  public:
    virtual RefPtr<Screen> CreateScreen() = 0;
};

using ScreenBuilder = std::function<RefPtr<Screen>()>;

class FunctionScreenFactory : public ScreenFactory {
  public:
    explicit FunctionScreenFactory(ScreenBuilder builder) : builder_(std::move(builder)) {}
    RefPtr<Screen> CreateScreen() override;

  private:
    ScreenBuilder builder_;
};

// A module whose screen comes from its own builder; its screen's code is its
// answer. The name is the activity's section or data-folder word.
class ScreenModule : public Module {
  public:
    ScreenModule() = default;
    explicit ScreenModule(const String& name) : name_(name) {}
    RefPtr<Screen> CreateScreen() override { return BuildScreen(); }
    const String& Name() const { return name_; }

  protected:
    virtual RefPtr<Screen> BuildScreen() = 0;

  private:
    String name_;
};

class ScreenFactoryModule : public Module {
  public:
    explicit ScreenFactoryModule(RefPtr<ScreenFactory> factory) : factory_(std::move(factory)) {}
    RefPtr<Screen> CreateScreen() override;
    const RefPtr<ScreenFactory>& Factory() const { return factory_; }

  private:
    RefPtr<ScreenFactory> factory_;
};

// A logo step: a splash screen factory made by MakePictureLogo or MakeFilmLogo.
class LogoModule : public ScreenFactoryModule {
  public:
    using ScreenFactoryModule::ScreenFactoryModule;
};

// Gives a plain screen of the application's size that ends on its first
// frame with code 1 and value 0.
class EmptyScreenModule : public Module {
  public:
    RefPtr<Screen> CreateScreen() override;
};
