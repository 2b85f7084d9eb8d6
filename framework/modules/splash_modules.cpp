/*
 * Fills the program's maker table with the logo, splash, info and credits kinds, then installs the
 * waiting screens' makers in one call. Registering builds no screen; the lambdas run later, when a
 * module or screen is asked for. It has to run before the first build that needs one of these
 * kinds.
 */
#include "framework/modules/splash_modules.h"

#include "framework/modules/active_waiting_screen.h"
#include "framework/modules/info_screens.h"
#include "framework/modules/module_factory.h"
#include "framework/modules/scroll_credits.h"
#include "framework/modules/splash_screen.h"
#include "framework/modules/waiting_screens.h"
#include "framework/modules/window_hooks.h"

void RegisterSplashModules(Registry& config) {
    ModuleMakers& makers = TheModuleMakers();
    // The logo makers ignore the registry they are handed, since the name, end flags and duration
    // in the arguments are all they use.
    makers.Register(ModuleKind::kPictureLogo,
                    [](Registry&, const ModuleMakerArgs& a) -> RefPtr<Module> {
                        return MakePictureLogo(a.name, a.endFlags, a.duration);
                    });
    makers.Register(ModuleKind::kFilmLogo,
                    [](Registry&, const ModuleMakerArgs& a) -> RefPtr<Module> {
                        return MakeFilmLogo(a.name, a.endFlags, a.duration);
                    });
    makers.Register(ScreenFactoryKind::kPictureSplash,
                    [](Registry&, const ModuleMakerArgs& a) -> RefPtr<ScreenFactory> {
                        return MakeRef<SplashScreenFactory>(MakeRef<PictureFileItem>(a.name),
                                                            a.endFlags, a.duration, a.exitCode,
                                                            a.fillColour, a.text);
                    });
    // The info and credits makers use the registry passed at build time, not the one given to this
    // function.
    makers.Register(ModuleKind::kInfoScreenModule,
                    [](Registry& c, const ModuleMakerArgs& a) -> RefPtr<Module> {
                        return MakeRef<InfoScreenModule>(c, a.name);
                    });
    makers.Register(ModuleKind::kInfoPagesModule,
                    [](Registry& c, const ModuleMakerArgs& a) -> RefPtr<Module> {
                        return MakeRef<InfoPagesModule>(c, a.name);
                    });
    makers.Register(ModuleKind::kScrollCreditsModule,
                    [](Registry& c, const ModuleMakerArgs&) -> RefPtr<Module> {
                        return MakeRef<ScrollCreditsModule>(c);
                    });

    WaitingScreenMakers waiting;
    // The waiting makers take no registry argument, so they keep a copy of this pointer. The
    // registry must therefore outlive them.
    Registry* store = &config;
    waiting.pleaseWait = [store] { return MakePleaseWaitScreen(*store); };
    waiting.levelWait = [store] { return MakeLevelWaitScreen(*store); };
    waiting.activeWaiting = [store](const String& picture, int parameter) -> RefPtr<Screen> {
        return MakeRef<ActiveWaitingScreen>(*store, picture, parameter);
    };
    // The request is phrased as hiding, so false is what shows the cursor.
    waiting.showCursor = [] { RequestCursorHidden(false); };
    SetWaitingScreenMakers(std::move(waiting));
}
