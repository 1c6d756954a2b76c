// The window's system menu, where the platform has one (Windows): a
// separator and one command added to it, and the recognition of that
// command among the native messages. Elsewhere both do nothing.
#pragma once

#include <QString>

class QWidget;

void addSystemMenuCommand(QWidget* window, int command, const QString& text);
bool isSystemMenuCommand(const void* nativeMessage, int command);
