#pragma once
// Text form descriptions: components read from and written to the class
// library's text form syntax.
//
//   object Form1: TForm1
//     Caption = 'Demo'
//     Menu = MainMenu1
//     object Label1: TLabel
//       Font.Name = 'Tahoma'
//       OnClick = Label1Click
//     end
//     object MainMenu1: TMainMenu
//       object File1: TMenuItem
//         Caption = '&File'
//       end
//     end
//   end
//
// A collection property is written as a list of items: Name = < item ... end >.
//
// Reading creates every nested object by class name (see RegisterClass) with
// the root as its owner, hands it its enclosing object (SetParentComponent),
// applies the properties in the order written through their setters, resolves
// component references by name once the whole text is read, binds events to
// the root's published methods by name, and then calls Loaded on every read
// component, the root last. Bad text raises EReadError ("Line 12: expected '='
// but found 'Caption'") and leaves no component of the read behind. Objects may
// nest 200 levels deep, and a description holds at most 10,000 objects
// (components and collection items). The text is UTF-8, a byte-order mark
// skipped; a carriage return, a line feed or the pair of them ends a line.

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "vcl/Classes.h"

// Reads a description into an existing root (a form loading its own
// description), whose class must be the one the text names. The root takes the
// text's name; its owned components are created. On an error the components
// created by the read are freed and the root keeps its name; property values
// already given to the root stay.
void ReadComponentText(std::string_view Text, TComponent* Root);

// Creates the root by the class name the text gives, owned by Owner (may be
// null), and reads the description into it. On an error nothing is left.
TComponent* CreateComponentFromText(std::string_view Text, TComponent* Owner);

// For text from outside the program, which must not choose what the program
// creates: as CreateComponentFromText, for a description of one component of
// Class (or of a class that inherits from it) holding nothing but properties.
// A root of another class, or an object anywhere inside the root, is refused
// with an EReadError naming its line before any component of it is created.
TComponent* CreateLoneComponentFromText(std::string_view Text, const TClassInfo& Class, TComponent* Owner);

// Writes Root, its stored published properties and its children (GetChildren,
// recursively) with two spaces of indentation per level.
std::string WriteComponentText(TComponent* Root);

// Identifier names for integer values of one property kind, such as the
// colour names of pkColor (clBtnFace). Reading tries each mapping registered
// for the kind on an identifier value; writing saves the first name a mapping
// gives, else the integer. Register before reading, e.g. from a static
// initialiser of the unit that defines the names.
using TIdentToInt = std::function<bool(std::string_view Ident, int64_t& Value)>;
using TIntToIdent = std::function<bool(int64_t Value, std::string& Ident)>;
void RegisterIdentToInt(TPropKind Kind, TIdentToInt ToInt, TIntToIdent ToIdent);
