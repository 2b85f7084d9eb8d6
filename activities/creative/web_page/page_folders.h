#pragma once
// Where saved pages go: the user's documents folder and a new numbered page
// folder inside it (Windows paths of the program's file system).

class Registry;

#include "engine/config/strings.h"

// Created when missing.
String FindDocumentsFolder(Registry& config);
// Numbered one more than the largest number of the page folders already
// there, never one that exists; empty when no folder could be made.
String MakePageFolder(Registry& config);
