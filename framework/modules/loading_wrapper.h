#pragma once
// Modules that show a waiting screen first and then run the module they wrap,
// started with the value the waiting screen reported. The wrapper's alias is
// registered before each screen of the wrapped module, never before the
// waiting screen.

#include "framework/modules/module.h"

class LoadingWrapper : public Module {
  public:
    LoadingWrapper(Registry& config, RefPtr<ScreenFactory> waitingFactory, RefPtr<Module> wrapped);

    RefPtr<Screen> CreateScreen() override;
    // Shows the waiting screen again; the value is not passed on.
    void Start(int value) override;
    int Advance(int code, int value) override;

    const RefPtr<Module>& Wrapped() const { return wrapped_; }
    const RefPtr<ScreenFactory>& WaitingFactory() const { return waitingFactory_; }
    bool FirstTime() const { return firstTime_; }

  private:
    Registry& config_;
    RefPtr<ScreenFactory> waitingFactory_;
    RefPtr<Module> wrapped_;
    bool firstTime_ = true;
};

// The factory of the installed please-wait screen.
RefPtr<ScreenFactory> MakePleaseWaitFactory();

class PleaseWaitModule : public LoadingWrapper {
  public:
    PleaseWaitModule(Registry& config, RefPtr<Module> wrapped)
        : LoadingWrapper(config, MakePleaseWaitFactory(), std::move(wrapped)) {}
};

// The same role with the active waiting screen, which fades the last frame
// into a picture and hides the pointer meanwhile.
class ActiveWaitingModule : public Module {
  public:
    ActiveWaitingModule(Registry& config, RefPtr<Module> wrapped, const String& picture,
                        int parameter);

    RefPtr<Screen> CreateScreen() override;
    void Start(int value) override;
    int Advance(int code, int value) override;

    const RefPtr<Module>& Wrapped() const { return wrapped_; }
    const String& Picture() const { return picture_; }
    int Parameter() const { return parameter_; }
    bool FirstTime() const { return firstTime_; }

  private:
    Registry& config_;
    RefPtr<Module> wrapped_;
    String picture_;
    int parameter_;
    bool firstTime_ = true;
};
