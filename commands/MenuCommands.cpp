/*
 * Dispatches a menu index to its command and passes the result through; an unknown index does
 * nothing and gives 0.
 */
#include "plugin/MenuCommands.h"

#include "commands/CenterCommand.h"
#include "commands/DialogCommand.h"
#include "commands/SimpleCommand.h"

int RunMenuCommand(int index, DocumentHandle doc) {
    switch (index) {
        case 0: return RunDialogCommand(doc);
        case 1: return RunSimpleCommand(doc);
        case 2: return RunCenterCommand(doc);
        default: return 0;
    }
}
