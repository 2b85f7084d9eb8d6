/*
 * Ties two module kinds to functions that build them on request, with args.first and args.last as
 * the range of levels. The makers capture nothing: the registry a module keeps is the one handed
 * over with the request, not the one given here.
 */
#include "activities/learning/word_teacher/register.h"

#include "activities/learning/word_teacher/teacher_modules.h"
#include "framework/modules/module_factory.h"

void RegisterWordTeacherModules(Registry& /*config*/) {
    TheModuleMakers().Register(ModuleKind::kTeachTestModule,
                               [](Registry& config, const ModuleMakerArgs& args) {
                                   return RefPtr<Module>(
                                       MakeRef<TeachTestModule>(config, args.first, args.last));
                               });
    TheModuleMakers().Register(ModuleKind::kTeacherMenuModule,
                               [](Registry& config, const ModuleMakerArgs& args) {
                                   return RefPtr<Module>(
                                       MakeRef<TeacherMenuModule>(config, args.first, args.last));
                               });
}
