#pragma once
// The shadow module (menushadow/ShadowModuleInterface.h) as the Qt 5 build
// loads it: only when a menu's shadow is first asked for, and only from the
// folder beside the file that holds this code (the style plugin, or a program
// that links the window layer), never from a name searched for in the
// environment: the style runs inside other people's programs. A module that is
// missing, is no library or offers no entry point of this interface is not
// used, and menus go without the compositor's shadow.

#include <QString>

#include "menushadow/ShadowModuleInterface.h"

// Where the module lies beside the file CodeFile (an absolute path); empty when CodeFile is not absolute.
QString ShadowModuleBeside(const QString& CodeFile);

// The entry point of the module at the absolute path Path, loaded now; nullptr, with the reason in Error,
// when it cannot be used. A module once loaded stays loaded.
TMakeModuleShadowRequest LoadShadowModule(const QString& Path, QString& Error);

// The program's module, beside the file that holds this code: loaded at the first call, tried once.
TMakeModuleShadowRequest ProgramShadowModule();
