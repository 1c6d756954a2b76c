/*
 * No-op versions for platforms without a system menu: nothing is added and no message is ever
 * recognised as the command.
 */
#include "systemmenu.h"

void addSystemMenuCommand(QWidget*, int, const QString&)
{
}

bool isSystemMenuCommand(const void*, int)
{
    return false;
}
