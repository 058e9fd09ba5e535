/*
 * Holds the one shared options record, all zero until first filled.
 */
#include "options/CommandOptions.h"

CommandOptions gCommandOptions;
