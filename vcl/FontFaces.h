#pragma once
// Faces that the stored forms name but fontconfig does not offer. Debian's
// fonts-wine package ships Tahoma, Tahoma Bold and MS Sans Serif with the
// metrics of the faces the forms were laid out in, in a folder of its own;
// they are registered with Qt for the running application, so that captions
// measure as they were designed. Where the files are missing, fonts keep
// falling back to installed faces (vcl/Graphics).

// Where fonts-wine puts its faces.
inline constexpr const char* kFormFaceFolder = "/usr/share/wine/fonts";

// Registers the faces found in kFormFaceFolder with Qt, once per GUI
// application; without one it does nothing, so that a later call can. Font
// lookups call it, so that our own programs have the faces from their first
// text on.
void RegisterFormFaces();

// Keeps the faces out of the program from now on: for code that runs inside
// another program (the Qt style), which should gain no fonts it did not ask
// for. Its forms' faces then fall back like any face that is not installed.
// Program-wide; called from the GUI thread.
void LeaveFormFacesUnregistered();
