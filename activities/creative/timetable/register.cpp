/*
 * Puts a maker for the timetable module into the table; the first and last picture numbers come
 * from the maker's arguments at call time.
 */
#include "activities/creative/timetable/register.h"

#include "activities/creative/timetable/plan_screen.h"
#include "framework/modules/module_factory.h"

void RegisterTimetableModules(Registry& /*config*/) {
    TheModuleMakers().Register(ModuleKind::kPlanModule,
                               [](Registry& config, const ModuleMakerArgs& args) -> RefPtr<Module> {
                                   return MakeRef<PlanModule>(config, args.first, args.last);
                               });
}
