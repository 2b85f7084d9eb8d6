#pragma once

class Registry;

// The word teacher's module kinds (first, last): the lesson module with its
// learn and test screens, and the learn-only module.
void RegisterWordTeacherModules(Registry& config);
