#pragma once
// The timetable's module kind in the program's table of module makers.

class Registry;

void RegisterTimetableModules(Registry& config);
