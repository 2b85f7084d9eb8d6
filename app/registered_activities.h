#pragma once
// Registers the module kinds of every activity built into the program.

class Registry;

void RegisterActivities(Registry& config);
