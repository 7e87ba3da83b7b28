// Storage, one include for the game: the data folder, whole-file text I/O and the preference
// store, and the reader of the integers in the game's JSON files. Every file is replaced through a
// flushed temporary file and a rename.
#pragma once

#include "platform/core/storage.h"
