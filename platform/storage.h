// Storage, one include for the game: the data folder, whole-file text I/O and the preference
// store, and the reader of the integers in the game's JSON files. Every file is replaced through a
// flushed temporary file of its own and a rename; reads take regular files of a bounded size only;
// a damaged file is kept aside under a name of its own, never replacing an earlier one.
#pragma once

#include "platform/core/storage.h"
